#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ado {

// A date and a time of day as a database cell or a text writes them, not a
// moment of the workstation's clock: making a QDateTime asks the system for
// its time zone rules (a look at the zone file each time), which would cost
// a large result more than reading it. The moment is made only when asked.
struct FechaHora {
    QDate fecha;  // invalid for no date
    QTime hora;   // midnight for a date alone

    static FechaHora de(const QDateTime& momento) {
        if (!momento.isValid()) return {};
        return {momento.date(), momento.time()};
    }
    bool valida() const { return fecha.isValid(); }
    QDateTime momento() const { return valida() ? QDateTime(fecha, hora.isValid() ? hora : QTime(0, 0)) : QDateTime(); }

    friend bool operator==(const FechaHora&, const FechaHora&) = default;
};

}  // namespace ado
