#pragma once

#include <QString>

namespace datos {
class DB_Dll;
}

namespace prueba {

// The first column of the first row the statement answers, through the
// session's AbrirRecordset (its synonyms, rewriting and error treatment);
// "<cerrado>" when the call left the recordset closed, "<sin fila>" when it
// answered none.
QString primerValor(datos::DB_Dll& sesion, const QString& sentencia);

}  // namespace prueba
