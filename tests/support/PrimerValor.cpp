/*
 * Reads one value through the session's own recordset path, closing the recordset only when the
 * call left it open.
 */
#include "tests/support/PrimerValor.h"

#include "data/DB_Dll.h"

namespace prueba {

QString primerValor(datos::DB_Dll& sesion, const QString& sentencia) {
    ado::Recordset rs;
    sesion.AbrirRecordset(sentencia, rs);
    if (rs.State() == ado::estado::Cerrado) return QStringLiteral("<cerrado>");
    const QString valor = rs.EOF_() ? QStringLiteral("<sin fila>") : rs.Fields(0L).Value().texto();
    sesion.CierraRecordset(rs);
    return valor;
}

}  // namespace prueba
