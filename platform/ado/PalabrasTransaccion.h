#pragma once

#include <QString>

namespace ado {

// What a statement says of the transaction, read the one way the whole layer
// reads it: "BEGIN TRAN[SACTION] [name]" and "SET TRANSACTION" begin one,
// "COMMIT [TRAN|TRANSACTION|WORK] [name]" confirms it, "ROLLBACK ..." undoes
// it; anything else is no transaction word. The text is taken as it comes,
// without case: a caller that allows extra blanks simplifies it first, and
// one that does not (a statement that kept a line feed at its end is no
// transaction word there) passes it whole.
enum class OrdenTransaccion { Ninguna, Comenzar, Confirmar, Deshacer };

OrdenTransaccion ordenDeTransaccion(const QString& sentencia);

}  // namespace ado
