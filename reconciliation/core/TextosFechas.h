#pragma once

#include "platform/ado/Variant.h"

#include <QHash>
#include <QString>
#include <optional>

namespace conciliacion {

// The texts of one load's dates and periods. A list repeats a few dozen
// dates over thousands of rows: each distinct date or period is written once
// in the workstation's format and its text shared by every row that shows
// it. Emptied at the start of every load, so a change of the regional
// settings shows in the next one.
class TextosFechas {
public:
    void vaciar();
    // The value as the run-time writes it, empty for null.
    QString texto(const ado::Variant& valor);
    // "desde-hasta", each side as texto() writes it.
    QString periodo(const ado::Variant& desde, const ado::Variant& hasta);

private:
    // A date-time as one number, its day and its millisecond of the day (an
    // invalid time, which writes apart from midnight, has a number of its
    // own); null has a key of its own. Nothing for a value that is no valid
    // date-time, or whose day is before the calendar's first: it is written
    // each time, as it comes. Rows look their dates up by the thousand: a
    // key is hashed as one word.
    using Clave = quint64;
    static std::optional<Clave> clave(const ado::Variant& valor);
    struct Periodo {
        Clave desde;
        Clave hasta;
        friend bool operator==(Periodo a, Periodo b) { return a.desde == b.desde && a.hasta == b.hasta; }
        friend size_t qHash(Periodo p, size_t semilla) {
            return ::qHash(p.desde ^ (p.hasta * 0x9E3779B97F4A7C15ULL), semilla);
        }
    };

    QHash<Clave, QString> fechas_;
    QHash<Periodo, QString> periodos_;
};

}  // namespace conciliacion
