#pragma once

#include "platform/ado/FechaHora.h"
#include "platform/ado/PatronFecha.h"

#include <QChar>
#include <QDate>
#include <QTime>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace ado {

// Reads many texts in a row as FormatoRegional::leerFechaHora reads them, for
// a job that tries every cell of a large grid. The workstation's date format
// is taken once, when the reader is made. The shapes a grid of dates holds
// (day, month and year as digits in the workstation's order, or the engines'
// yyyy-MM-dd, optionally followed by hh:mm:ss) are read directly; every other
// text, and any text whose direct reading is in doubt, goes to leerFechaHora
// itself, so both always give the same date and time of day.
//
// The answer is the date and the time the text writes, not a moment of the
// workstation's clock: making one asks the system for its time zone rules
// (a look at the zone file each time), which would cost a large grid more
// than reading it.
class LectorFechas {
public:
    using FechaHora = ado::FechaHora;

    LectorFechas();

    // The date and time the text writes; unset when it is neither a date nor
    // a date and a time.
    std::optional<FechaHora> leer(const QString& texto) const;

private:
    std::optional<FechaHora> leerDirecto(QStringView texto) const;
    std::optional<QDate> leerFechaDirecta(const char16_t*& c, const char16_t* fin) const;
    static std::optional<QDate> leerFechaIso(const char16_t*& c, const char16_t* fin);
    static std::optional<QTime> leerHoraDirecta(QStringView texto);

    // The workstation's format; when it is not three numeric fields (a
    // month name, quoted text) only ISO texts are read directly.
    PatronFecha patron_;
};

}  // namespace ado
