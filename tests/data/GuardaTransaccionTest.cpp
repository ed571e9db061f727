// The transaction guard on a real database of the embedded engine: what it
// sends on each way out of its scope, what it leaves committed, and the
// record of the failure each step answers.

#include "SesionDePrueba.h"

#include "data/GuardaTransaccion.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// How the caller leaves the guard's scope after sending the batch.
enum class Salida { Confirmando, Deshaciendo, Lanzando, PerdiendoLaConexion };

struct CasoGuarda {
    const char* nombre;
    const char* sentencias;  // after "BEGIN TRANSACTION", CR between them (the trace keeps a batch on one line)
    Salida salida;
    const char* despuesDelLote;  // what follows the batch, "|" between statements
    long confirmadas;            // rows of T another connection sees; -1: not read
    long nativoLote;             // the batch's failure; 0: none
    long nativoConfirmacion;     // the COMMIT's failure; 0: none (or not sent)
};

void PrintTo(const CasoGuarda& c, std::ostream* os) { *os << c.nombre; }

const CasoGuarda casos[] = {
    {"Confirmada", "INSERT INTO T (A) VALUES (1)", Salida::Confirmando, "COMMIT TRANSACTION", 1, 0, 0},
    {"DeshechaUnaSolaVez", "INSERT INTO T (A) VALUES (1)", Salida::Deshaciendo, "ROLLBACK TRANSACTION", 0, 0, 0},
    // A failure between the batch and its end: the guard rolls back as the
    // failure leaves its scope.
    {"UnaSalidaPorExcepcionLaDeshace", "INSERT INTO T (A) VALUES (1)", Salida::Lanzando, "ROLLBACK TRANSACTION", 0, 0,
     0},
    {"UnLoteRechazadoSeDeshace", "INSERT INTO T (A) VALUES (1)\rINSERT INTO T (A) VALUES (1)", Salida::Lanzando,
     "ROLLBACK TRANSACTION", 0, 2627, 0},
    {"UnaConfirmacionRechazadaSeDeshace", "INSERT INTO T (A) VALUES (1)\rINSERT INTO HIJO (PADRE) VALUES (99)",
     Salida::Confirmando, "COMMIT TRANSACTION|ROLLBACK TRANSACTION", 0, 0, 547},
    // A lost connection took the transaction with it: the new one has
    // nothing to roll back.
    {"PerdidaNoEnviaNada", "INSERT INTO T (A) VALUES (1)", Salida::PerdiendoLaConexion, "", -1, 0, 0},
};

class GuardaTransaccion : public SesionDePrueba, public ::testing::WithParamInterface<CasoGuarda> {
protected:
    void SetUp() override {
        SesionDePrueba::SetUp();
        if (HasFatalFailure()) return;
        abrir();
        if (HasFatalFailure()) return;
        for (const char* sentencia :
             {"CREATE TABLE T (A INTEGER PRIMARY KEY)", "CREATE TABLE PADRE (ID INTEGER PRIMARY KEY)",
              "CREATE TABLE HIJO (PADRE INTEGER REFERENCES PADRE (ID) DEFERRABLE INITIALLY DEFERRED)"})
            crear(QString::fromLatin1(sentencia));
        olvidarTraza();
    }
};

long nativo(const std::optional<ado::FallaDeDatos>& falla) { return falla ? falla->error().NativeError : 0; }

TEST_P(GuardaTransaccion, EnviaLoQueCadaSalidaPide) {
    const CasoGuarda& caso = GetParam();
    const QString lote = datos::GuardaTransaccion::lote(QStringLiteral("\r"), QString::fromUtf8(caso.sentencias));
    std::optional<ado::FallaDeDatos> fallaLote, fallaConfirmacion;
    try {
        datos::GuardaTransaccion transaccion(*db);
        fallaLote = transaccion.comenzar(lote);
        switch (caso.salida) {
            case Salida::Confirmando: fallaConfirmacion = transaccion.confirmar(); break;
            case Salida::Deshaciendo: transaccion.deshacer(); break;
            case Salida::Lanzando: throw std::runtime_error("a failure after the batch");
            case Salida::PerdiendoLaConexion: transaccion.abandonar(); break;
        }
    } catch (const std::runtime_error&) {}

    const QString despues = QString::fromUtf8(caso.despuesDelLote);
    EXPECT_EQ(trazadas(), QStringList{lote} + (despues.isEmpty() ? QStringList() : despues.split(u'|')));
    EXPECT_EQ(nativo(fallaLote), caso.nativoLote);
    EXPECT_EQ(nativo(fallaConfirmacion), caso.nativoConfirmacion);
    if (fallaLote) {
        EXPECT_EQ(fallaLote->Number(), plataforma::numero::ViolacionIntegridad);
    }
    if (caso.confirmadas >= 0) {
        EXPECT_EQ(confirmado(QStringLiteral("SELECT COUNT(*) FROM T")), caso.confirmadas);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, GuardaTransaccion, ::testing::ValuesIn(casos), [](const auto& caso) {
    return std::string(caso.param.nombre);
});

}  // namespace
