// Which statements begin, confirm or undo a transaction, read the one way
// both the embedded engine's runner and the statement-by-statement path
// read them.

#include "platform/ado/PalabrasTransaccion.h"

#include <gtest/gtest.h>

namespace {

using ado::OrdenTransaccion;

struct Caso {
    const char* sentencia;
    OrdenTransaccion orden;
};

const Caso casos[] = {
    {"BEGIN TRANSACTION", OrdenTransaccion::Comenzar},
    {"begin tran", OrdenTransaccion::Comenzar},
    {"BEGIN TRAN Apertura", OrdenTransaccion::Comenzar},
    {"SET TRANSACTION", OrdenTransaccion::Comenzar},
    {"COMMIT", OrdenTransaccion::Confirmar},
    {"COMMIT TRANSACTION", OrdenTransaccion::Confirmar},
    {"Commit Work", OrdenTransaccion::Confirmar},
    {"ROLLBACK", OrdenTransaccion::Deshacer},
    {"ROLLBACK TRAN Apertura", OrdenTransaccion::Deshacer},
    // a line feed kept at the end is no transaction word: the caller that
    // allows blanks simplifies the text first
    {"COMMIT\n", OrdenTransaccion::Ninguna},
    {"ROLLBACK\n", OrdenTransaccion::Ninguna},
    {"SET TRANSACTION ISOLATION LEVEL READ COMMITTED", OrdenTransaccion::Ninguna},
    {"BEGIN", OrdenTransaccion::Ninguna},
    {"COMMIT TRAN a b", OrdenTransaccion::Ninguna},
    {"UPDATE T SET C = 'COMMIT'", OrdenTransaccion::Ninguna},
    {"", OrdenTransaccion::Ninguna},
};

TEST(PalabrasTransaccion, CadaSentenciaDiceLoQuePideALaTransaccion) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencia);
        EXPECT_EQ(ado::ordenDeTransaccion(QString::fromLatin1(c.sentencia)), c.orden);
    }
}

}  // namespace
