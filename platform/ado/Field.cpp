/*
 * Field's Value reads through valor_, its pointer into the recordset's current row, and raises
 * 3021 while that pointer is null. setValue hands the assignment to the owning Recordset.
 */
#include "platform/ado/Field.h"

#include "platform/RuntimeError.h"
#include "platform/ado/FallasAdo.h"
#include "platform/ado/Recordset.h"

namespace ado {

const Variant& Field::Value() const {
    if (!valor_) fallas::sinRegistroActual(QStringLiteral("ADODB.Field"));
    return *valor_;
}

void Field::setValue(const Variant& v) {
    // A field without an owner raises NoPermitido; every further check is left to
    // Recordset::asignarCampo.
    if (!dueno_)
        throw plataforma::RuntimeError(
            plataforma::numero::NoPermitido, QStringLiteral("No se permite la operación en este contexto."),
            QStringLiteral("ADODB.Field"));
    dueno_->asignarCampo(*this, v);
}

}  // namespace ado
