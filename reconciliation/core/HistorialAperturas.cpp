/*
 * Reads the log of momentary openings in pages keyed by ID. Each page's statement combines the
 * visibility clause, an ID cursor, the user prefix and the state, and is capped by TOP except on
 * Oracle connections. leer calls leerPagina until enough rows pass the filter; leerPagina turns
 * each streamed row into a Fila, advances ultimoId_ and drops rows whose day falls outside the
 * date range. ultimoId_, terminado_ and fallo_ persist across calls, so each call of leer
 * continues where the last one stopped, and after a failure nothing more is read.
 */
#include "reconciliation/core/HistorialAperturas.h"

#include "reconciliation/core/AperturasVisibles.h"

#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Flujo.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/Dialogos.h"
#include "session/utility_component/Utilidades.h"

namespace conciliacion {

namespace {

// Where the log writes the machine after the user's name.
const QString SeparadorPuesto = QStringLiteral(" en PC:");

// Wildcards typed in the user box are looked for as themselves.
QString patronDePrefijo(const QString& texto) {
    QString patron;
    for (const QChar c : texto.toUpper()) {
        // Each LIKE wildcard, and '!' itself, is preceded by '!', the ESCAPE character the
        // condition declares; the text is uppercased to match UPPER(O.USUARIO). So "m_g" becomes
        // "M!_G%", which matches only names that start with M_G.
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[') patron += u'!';
        patron += c;
    }
    return patron + u'%';
}

}  // namespace

QStringList HistorialAperturas::encabezados() {
    return {QStringLiteral("CONCILIACION"), QStringLiteral("CUENTA"),  QStringLiteral("DESCRIPCION"),
            QStringLiteral("FECHA"),        QStringLiteral("USUARIO"), QStringLiteral("MOTIVO"),
            QStringLiteral("ESTADO")};
}

HistorialAperturas::HistorialAperturas(datos::DB_Dll& db, const utilidades::Utilidades& utilidades, Filtro filtro)
    : db_(db),
      utilidades_(utilidades),
      filtro_(std::move(filtro)),
      // Oracle's dialect limits by ROWNUM, which counts the rows before
      // ORDER BY: a page there would not be the first rows by ID, and the
      // next page would pass rows over. There the log is read in one go.
      sinLimite_(db.gConnString.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive)) {}

QString HistorialAperturas::nombreDeUsuario(const QString& usuarioYPuesto) {
    // Without the separator the whole text is the name: "mgomez en PC:CONTAB-01" and "mgomez" both
    // give "MGOMEZ".
    const qsizetype corte = usuarioYPuesto.indexOf(SeparadorPuesto, 0, Qt::CaseInsensitive);
    return (corte < 0 ? usuarioYPuesto : usuarioYPuesto.left(corte)).trimmed().toUpper();
}

QString HistorialAperturas::condiciones(qint64 despuesDe) const {
    // Each page starts after the last ID read; with ORDER BY O.ID, consecutive pages neither
    // repeat nor skip rows.
    QString donde = QStringLiteral(" AND O.ID > ") + QString::number(despuesDe);
    const QString usuario = filtro_.usuario.trimmed();
    if (!usuario.isEmpty())
        donde += QStringLiteral(" AND UPPER(O.USUARIO) LIKE '") + datos::comillasSql(patronDePrefijo(usuario)) +
                 QStringLiteral("' ESCAPE '!'");
    if (filtro_.estado == Estado::Vigentes) donde += QStringLiteral(" AND O.ESTADO = 1");
    if (filtro_.estado == Estado::Cerradas) donde += QStringLiteral(" AND (O.ESTADO <> 1 OR O.ESTADO IS NULL)");
    return donde;
}

QString HistorialAperturas::sentencia(qint64 despuesDe, int cantidad) const {
    // The column order is what leerPagina reads by index, 0 (ID) through 7 (ESTADO).
    const QString limite = sinLimite_ ? QString() : QStringLiteral("TOP ") + QString::number(cantidad) + u' ';
    return QStringLiteral("SELECT ") + limite +
           QStringLiteral(
               "O.ID, O.IDCONCILIACION, C.Cuenta, M.DESCRIPCION, O.FECHA, O.USUARIO, O.MOTIVO, "
               "CASE WHEN O.ESTADO=1 THEN 'ABIERTA' ELSE 'FINALIZADA' END AS ESTADO") +
           AperturasVisibles::soloVisibles() + condiciones(despuesDe) + QStringLiteral(" ORDER BY O.ID");
}

bool HistorialAperturas::enElRango(const QDate& dia) const {
    // With no bound every row passes, even one whose moment cannot be read; with either bound,
    // such a row is dropped.
    if (!filtro_.desde.isValid() && !filtro_.hasta.isValid()) return true;
    if (!dia.isValid()) return false;
    return (!filtro_.desde.isValid() || dia >= filtro_.desde) && (!filtro_.hasta.isValid() || dia <= filtro_.hasta);
}

bool HistorialAperturas::leer(int cantidad, QList<Fila>& destino) {
    int pasaron = 0;
    // pasaron adds up across the pages of this call, so a filter that rejects most rows keeps
    // reading pages until cantidad rows pass or the log ends.
    while (!terminado_ && !fallo_ && pasaron < cantidad)
        if (!leerPagina(cantidad, destino, pasaron)) fallo_ = true;
    return !fallo_;
}

// The page is read as it arrives: a page of the whole log is never held but
// as the rows that pass.
bool HistorialAperturas::leerPagina(int cantidad, QList<Fila>& destino, int& pasaron) {
    ado::Flujo flujo;
    db_.AbrirFlujo(sentencia(ultimoId_, cantidad), flujo);
    // A statement that did not open counts as a failure, so leer sets fallo_.
    if (flujo.State() != ado::estado::Abierto) return false;
    const utilidades::Utilidades& u = utilidades_;
    int leidas = 0;
    try {
        // leidas counts every row read, kept or dropped, because continue still runs ++leidas.
        for (; flujo.siguiente(); ++leidas) {
            Fila fila;
            fila.id = flujo.valor(0).texto().toLongLong();
            // The cursor is set before the range check, so a row dropped by date still advances
            // it; otherwise the next page would read that row again.
            ultimoId_ = fila.id;
            fila.fecha = u.valor(flujo.valor(4)).trimmed();
            const auto momento = fechas_.leer(fila.fecha);
            fila.dia = momento ? momento->fecha : QDate();
            fila.hora = momento ? momento->hora : QTime();
            if (!enElRango(fila.dia)) continue;
            fila.conciliacion = u.valor(flujo.valor(1)).trimmed();
            fila.cuenta = u.valor(flujo.valor(2)).trimmed();
            fila.descripcion = u.valor(flujo.valor(3)).trimmed();
            fila.usuario = u.valor(flujo.valor(5)).trimmed();
            fila.motivo = u.valor(flujo.valor(6));
            fila.estado = u.valor(flujo.valor(7));
            destino.append(std::move(fila));
            ++pasaron;
        }
    } catch (const plataforma::RuntimeError& error) {
        db_.TratamientoErrores(
            error, plataforma::estilo::SoloAceptar | plataforma::estilo::Critico, QStringLiteral("HistorialAperturas"));
        return false;
    }
    // A page shorter than cantidad means the log has ended. Without TOP, the single statement
    // returns the rest of the log; if that reaches cantidad rows, the next page after ultimoId_
    // comes back empty and sets terminado_.
    if (leidas < cantidad) terminado_ = true;
    return true;
}

}  // namespace conciliacion
