// The session object's statement rewriting: synonyms, the Oracle
// dictionary and the scripts run a statement at a time.

#include "data/DB_Dll.h"

#include "data/DiccionarioOracle.h"
#include "data/NombresDB_Dll.h"
#include "data/Sinonimos.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/PalabrasTransaccion.h"
#include "platform/ado/SeparadorSentencias.h"

namespace datos {

namespace {

// The provider's notice that a command returned no result set.
constexpr long AvisoSinResultados = 265929;

// Runs the connection's transaction call a cleaned statement stands for and
// answers true; false for any other statement. A statement that kept a lone
// LF at its end is no transaction statement.
bool llamadaDeTransaccion(ado::Connection& cnn, const QString& sentencia) {
    switch (ado::ordenDeTransaccion(sentencia)) {
        case ado::OrdenTransaccion::Comenzar: (void)cnn.BeginTrans(); return true;
        case ado::OrdenTransaccion::Confirmar: cnn.CommitTrans(); return true;
        case ado::OrdenTransaccion::Deshacer: cnn.RollbackTrans(); return true;
        case ado::OrdenTransaccion::Ninguna: break;
    }
    return false;
}

// A run whose only diagnostic is the no-result notice counts as clean.
void quitarAvisoSinResultados(ado::Errors& errores) {
    if (errores.Count() == 1 && errores.Item(0).Number == AvisoSinResultados) errores.Clear();
}

}  // namespace

// ---- Statement rewriting ------------------------------------------------------

QString DB_Dll::SS_TSinonimos(const QString& SQL) {
    // The confidentiality setting is the company's, kept on the main session.
    return Sinonimos::aplicar(SQL, {gEsAdmin, principal().gConfidencialidad, plataforma::nombreEjecutable()});
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor) {
    if (!contiene(gConnString, QStringLiteral("ORACLE"))) return Valor;
    return DiccionarioOracle(utilidades_).traducir(Valor);
}

QString DB_Dll::DepurarSentencia(QString& sentencia) {
    if (contiene(sentencia, QStringLiteral("SET NOCOUNT")) || contiene(sentencia, QStringLiteral("IF NOT EXIST")))
        sentencia.clear();
    return sentencia;
}

// Oracle takes one statement per call and knows neither the batch words nor
// the transaction statements: the text is cleaned, cut at the statement
// keywords and run piece by piece, the transaction statements as the
// connection's own calls. The caller's variable is consumed as the pieces
// run, so after a failure it holds the text from the failing statement on.
// No error treatment here: the first failure ends the run and reaches
// EjecutaConsultaSQL, which leaves the provider errors in gCnn.
QString DB_Dll::EjecutarScriptOracle(QString& SentenciaSQL, long& RecordsAffected) {
    const ado::SeparadorSentencias separador(ado::SeparadorSentencias::Modo::Literal);
    SentenciaSQL = ado::SeparadorSentencias::limpiar(SentenciaSQL);
    while (const auto tramo = separador.siguiente(SentenciaSQL)) {
        if (!llamadaDeTransaccion(gCnn(), tramo->sentencia)) ejecutarSentenciaOracle(tramo->sentencia, RecordsAffected);
        SentenciaSQL = SentenciaSQL.mid(tramo->fin);
    }
    quitarAvisoSinResultados(gCnn().errors());
    return QString();
}

void DB_Dll::ejecutarSentenciaOracle(const QString& sentencia, long& RecordsAffected) {
    QString depurada = traducidaParaGuion(sentencia);
    depurada = DepurarSentencia(depurada);
    if (depurada.trimmed().isEmpty()) return;
    long filas = 0;
    (void)gCnn().Execute(depurada, &filas, -1);
    RecordsAffected += filas;
}

// Callers of a command learn of a failure only from the connection's error
// list, and a statement the rewriting could not read (a quote left open,
// often by a cut inside a quoted value) never reaches the provider: its error
// goes on the list too, or the batch would count as done and be committed
// without its statements.
QString DB_Dll::traducidaParaGuion(const QString& sentencia) {
    try {
        return ORACLE_Dicc(sentencia);
    } catch (const RuntimeError& error) {
        gCnn().errors().Clear();
        gCnn().errors().Add({error.Number(), error.Description(), QString(), 0, error.Source()});
        throw;
    }
}

}  // namespace datos
