#pragma once

#include "platform/ado/Variant.h"

#include <QHash>
#include <QPair>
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
    // A date-time as its day and its millisecond of the day (-1 for an
    // invalid time, which writes apart from midnight); null has a key of its
    // own. Nothing for a value that is no valid date-time: it is written each
    // time, as it comes.
    using Clave = QPair<qint64, int>;
    static std::optional<Clave> clave(const ado::Variant& valor);

    QHash<Clave, QString> fechas_;
    QHash<QPair<Clave, Clave>, QString> periodos_;
};

}  // namespace conciliacion
