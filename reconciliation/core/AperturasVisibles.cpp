/*
 * Builds the SQL fragments every read of the log starts from, so each view hides the same rows.
 */
#include "reconciliation/core/AperturasVisibles.h"

namespace conciliacion {

// LEFT joins keep an opening whose header or account is missing, leaving condicion to decide.
QString AperturasVisibles::origen() {
    return QStringLiteral(
        " FROM MV_CONCILIACION_OPEN O with(nolock) "
        "LEFT JOIN MV_CONCILIACION_CAB C with(nolock) ON C.IDCONCILIACION = O.IDCONCILIACION "
        "LEFT JOIN MA_CUENTAS M with(nolock) ON M.CODIGO = C.Cuenta");
}

QString AperturasVisibles::condicion() {
    // Hidden only when the restricted chart knows the code but MA_CUENTAS did not join it.
    return QStringLiteral(
        "(M.CODIGO IS NOT NULL OR NOT EXISTS (SELECT 1 FROM @Admin_MA_CUENTAS R with(nolock) "
        "WHERE R.CODIGO = C.Cuenta))");
}

QString AperturasVisibles::soloVisibles() { return origen() + QStringLiteral(" WHERE ") + condicion(); }

}  // namespace conciliacion
