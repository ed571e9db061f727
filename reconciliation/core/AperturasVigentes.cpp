/*
 * Collects the openings read from the log into a hash keyed by identifier without trailing blanks,
 * keeping each reconciliation's first opening, and tracks the count and the oldest readable moment
 * among visible ones. Every row goes through agregar before the texts are asked for: textoAyuda
 * reads the hash, while the panel texts read only the count and the oldest.
 */
#include "reconciliation/core/AperturasVigentes.h"

#include "platform/ado/FormatoRegional.h"

namespace conciliacion {

namespace {

// Identifiers compare as the database compares these codes: trailing blanks
// do not count.
QString sinBlancosFinales(const QString& texto) {
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1) == u' ') --fin;
    return texto.left(fin);
}

}  // namespace

QString AperturasVigentes::clave(const QString& idConciliacion) { return sinBlancosFinales(idConciliacion); }

void AperturasVigentes::agregar(
    const QString& idConciliacion, const QString& fecha, const QString& usuario, const QString& motivo, bool visible) {
    if (!visible) {
        // A hidden opening keeps only its presence: it is not counted and never becomes the
        // oldest, so contiene finds it while textoAyuda returns empty.
        guardarPrimera(idConciliacion, Apertura{{}, {}, {}, {}, {}, false});
        return;
    }
    Apertura apertura{fecha.trimmed(), usuario.trimmed(), motivo.trimmed(), {}, {}, true};
    if (const auto leida = fechas_.leer(apertura.fecha)) {
        apertura.dia = leida->fecha;
        apertura.hora = leida->hora;
    }
    // Every visible row is counted, a repeated reconciliation too, although only its first opening
    // is stored.
    ++cantidad_;
    // A moment that cannot be read is never taken for the oldest while one
    // that can be read is there.
    const auto antesQue = [](const Apertura& a, const Apertura& b) {
        // A readable day beats an unreadable text either way; between two readable ones the
        // earlier day wins, then the earlier time; two unreadable ones compare false, so the first
        // stays.
        if (a.dia.isValid() != b.dia.isValid()) return a.dia.isValid();
        return a.dia.isValid() && (a.dia < b.dia || (a.dia == b.dia && a.hora < b.hora));
    };
    // The comparison is strict: an equal moment leaves the earlier row as the oldest.
    if (!masAntigua_ || antesQue(apertura, *masAntigua_)) masAntigua_ = apertura;
    guardarPrimera(idConciliacion, std::move(apertura));
}

// The first opening of a reconciliation is the one kept; one lookup.
void AperturasVigentes::guardarPrimera(const QString& idConciliacion, Apertura&& apertura) {
    const qsizetype antes = porConciliacion_.size();
    // operator[] inserts a default entry only for a new key; the size growing shows that, and only
    // then is the opening moved in, so later ones leave the first untouched.
    Apertura& lugar = porConciliacion_[clave(idConciliacion)];
    if (porConciliacion_.size() != antes) lugar = std::move(apertura);
}

bool AperturasVigentes::contiene(const QString& idConciliacion) const {
    return porConciliacion_.contains(clave(idConciliacion));
}

QString AperturasVigentes::hace(const QDate& desde, const QDate& hoy) {
    const qint64 dias = desde.daysTo(hoy);
    // Today, or a date after today (negative days), reads "hoy".
    if (dias <= 0) return QStringLiteral("hoy");
    if (dias == 1) return QStringLiteral("hace 1 día");
    return QStringLiteral("hace %1 días").arg(dias);
}

// The day as the list writes dates; a time that is none leaves the blank
// alone, as its text always has.
QString AperturasVigentes::momentoVisible(const Apertura& apertura) {
    // An unreadable text is shown as stored, and desde then adds no days.
    if (!apertura.dia.isValid()) return apertura.fecha;
    using ado::FormatoRegional;
    return FormatoRegional::textoFecha(apertura.dia) + u' ' + FormatoRegional::textoHora(apertura.hora, false);
}

QString AperturasVigentes::desde(const Apertura& apertura, const QDate& hoy) {
    QString texto = QStringLiteral("desde ") + momentoVisible(apertura);
    if (apertura.dia.isValid()) texto += QStringLiteral(", ") + hace(apertura.dia, hoy);
    return texto;
}

QString AperturasVigentes::textoAyuda(const QString& idConciliacion, const QDate& hoy) const {
    const auto apertura = porConciliacion_.constFind(clave(idConciliacion));
    // A hidden opening gives no tooltip, though contiene still reports it.
    if (apertura == porConciliacion_.constEnd() || !apertura->visible) return {};
    QString texto = desde(*apertura, hoy) + QStringLiteral(", ") + apertura->usuario;
    if (!apertura->motivo.isEmpty()) texto += QStringLiteral(": ") + apertura->motivo;
    return texto;
}

QString AperturasVigentes::textoPanel() const {
    if (cantidad_ == 0 || !masAntigua_) return QStringLiteral("Sin aperturas vigentes");
    const QString dia =
        masAntigua_->dia.isValid() ? ado::FormatoRegional::textoFecha(masAntigua_->dia) : masAntigua_->fecha;
    return QStringLiteral("Vigentes: %1, desde ").arg(cantidad_) + dia;
}

QString AperturasVigentes::textoAyudaPanel(const QDate& hoy) const {
    if (cantidad_ == 0 || !masAntigua_) return QStringLiteral("Sin aperturas vigentes");
    const QString antigua = masAntigua_->dia.isValid()
                                ? QStringLiteral("desde ") + momentoVisible(*masAntigua_) + QStringLiteral(" (") +
                                      hace(masAntigua_->dia, hoy) + QStringLiteral(")")
                                : QStringLiteral("desde ") + masAntigua_->fecha;
    if (cantidad_ == 1) return QStringLiteral("1 apertura vigente, ") + antigua;
    return QStringLiteral("Aperturas vigentes: %1, la más antigua ").arg(cantidad_) + antigua;
}

}  // namespace conciliacion
