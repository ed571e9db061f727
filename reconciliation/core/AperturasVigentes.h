#pragma once

#include "platform/ado/LectorFechas.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <QString>
#include <optional>

namespace conciliacion {

// The momentary openings in force (ESTADO = 1) as one read of the log found
// them: per reconciliation, since when, by whom and why; and what they tell
// the list's rows and the status bar.
//
// The log keeps the moment as text in the form of the workstation that wrote
// it; it is read with the workstation's date rules, and a text they cannot
// read is shown as written, without the days it has been open.
class AperturasVigentes {
public:
    struct Apertura {
        QString fecha;    // as stored
        QString usuario;  // "MGOMEZ en PC:CONTA3"
        QString motivo;
        QDate dia;  // invalid when the text is not a date
        QTime hora;
        // False for one of an account the user may not see: nothing more
        // of it is kept.
        bool visible = true;
    };

    // One opening read from the log, in the log's order (ID). A
    // reconciliation with more than one opening in force is open since its
    // first one. An opening whose account the session's user may not see
    // (`visible` false) still makes its reconciliation momentarily open, but
    // tells nothing more: no tooltip, and the panel does not count it.
    void agregar(
        const QString& idConciliacion, const QString& fecha, const QString& usuario, const QString& motivo,
        bool visible = true);

    bool contiene(const QString& idConciliacion) const;
    int cantidad() const { return cantidad_; }

    // "desde 04/03/2024 10:44, hace 12 días, MGOMEZ en PC:CONTA3: Revisión de
    // los pagos"; empty for a reconciliation without an opening in force.
    // `hoy` is the workstation's date.
    QString textoAyuda(const QString& idConciliacion, const QDate& hoy) const;

    // The status bar's panel, short enough to leave the banner its room:
    // "Vigentes: 3, desde 08/04/2024", or "Sin aperturas vigentes"; and its
    // tooltip, which says
    // it whole: "Aperturas vigentes: 3, la más antigua desde 08/04/2024 16:40
    // (hace 12 días)".
    QString textoPanel() const;
    QString textoAyudaPanel(const QDate& hoy) const;

    // "hoy", "hace 1 día", "hace 12 días".
    static QString hace(const QDate& desde, const QDate& hoy);

private:
    static QString clave(const QString& idConciliacion);
    void guardarPrimera(const QString& idConciliacion, Apertura&& apertura);
    static QString momentoVisible(const Apertura& apertura);
    static QString desde(const Apertura& apertura, const QDate& hoy);

    // Every reconciliation momentarily open, those of accounts the user may
    // not see too: a row of the list asks once.
    QHash<QString, Apertura> porConciliacion_;
    std::optional<Apertura> masAntigua_;
    // The workstation's date rules, taken once for the whole read: a load
    // may bring thousands of openings.
    ado::LectorFechas fechas_;
    int cantidad_ = 0;
};

}  // namespace conciliacion
