// The session object's statements: opening a result, running a command,
// closing a result, and what a lost connection makes of each.

#include "data/DB_Dll.h"

#include "data/NombresDB_Dll.h"
#include "data/Sinonimos.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/MensajesFalla.h"

namespace datos {

namespace {

// A statement the engine could not read (syntax, an unknown name), as
// opposed to one that failed as it ran. Without a diagnostic the failure
// came from the rewriting, which reads the text.
bool esErrorDeEscritura(const ado::Errors& errores) {
    if (errores.Count() == 0) return true;
    const QString& estado = errores.Item(0).SQLState;
    return estado.startsWith(QLatin1String("42")) || estado.startsWith(QLatin1String("37"));
}

}  // namespace

// ---- AbrirRecordset ---------------------------------------------------------

void DB_Dll::AbrirRecordset(
    const QString& SentenciaSQL, ado::Recordset& Lrcs, const ConexionActiva& Conexionactiva, long CursorType,
    long LockType, long Options, bool ConvOracle) {
    QString sentencia = SentenciaSQL;
    AbrirRecordset(sentencia, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(
    QString& SentenciaSQL, ado::Recordset& Lrcs, const ConexionActiva& Conexionactiva, long CursorType, long LockType,
    long Options, bool ConvOracle) {
    int intento = 1;
    QString fuente;
    ejecutarPasos(
        {
            [&] { CierraRecordset(Lrcs); },
            [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
            [&] { fuente = fuenteDeRecordset(SentenciaSQL, ConvOracle); },
            [&] { abrirEn(Lrcs, fuente, Conexionactiva, CursorType, LockType, Options); },
        },
        [&](const RuntimeError& error) { return tratarFallaConsulta(error, intento); });
}

void DB_Dll::AbrirFlujo(const QString& SentenciaSQL, ado::Flujo& flujo, ado::Flujo::Filas filas) {
    int intento = 1;
    QString fuente;
    ejecutarPasos(
        {
            [&] { flujo.Close(); },
            [&] { fuente = fuenteDeRecordset(SS_TSinonimos(SentenciaSQL), true); },
            [&] { flujo.Open(fuente, gCnn(), filas); },
        },
        [&](const RuntimeError& error) { return tratarFallaConsulta(error, intento); });
}

QString DB_Dll::fuenteDeRecordset(const QString& conSinonimos, bool ConvOracle) {
    const bool oracle = gCnn().ConnectionString().indexOf(QStringLiteral("ORACLE"), 0, Qt::CaseInsensitive) > 0;
    return oracle && ConvOracle ? ORACLE_Dicc(conSinonimos) : conSinonimos;
}

void DB_Dll::abrirEn(
    ado::Recordset& Lrcs, const QString& fuente, const ConexionActiva& conexion, long CursorType, long LockType,
    long Options) {
    if (const auto* otra = std::get_if<ado::Connection*>(&conexion); otra && *otra) {
        Lrcs.Open(fuente, **otra, CursorType, LockType, Options);
    } else if (const auto* texto = std::get_if<QString>(&conexion)) {
        Lrcs.Open(fuente, *texto, CursorType, LockType, Options);
    } else {
        Lrcs.Open(fuente, gCnn(), CursorType, LockType, Options);
    }
}

namespace {

bool esNumeroDeConexionPerdida(long numeroError) {
    return numeroError == numero::FallaProveedor || numeroError == numero::ConexionCerrada;
}

}  // namespace

bool DB_Dll::ConexionPerdida() const {
    const ado::Errors& errores = gCnn().errors();
    return errores.Count() > 0 && esNumeroDeConexionPerdida(errores.Item(0).Number);
}

int DB_Dll::tratarFallaConsulta(const RuntimeError& error, int& intento) {
    const bool conexionPerdida = esNumeroDeConexionPerdida(error.Number()) && gCnn().errors().Count() > 0;
    // The reconnection clears the connection's list: the box explains the
    // failure by what the engine said of it.
    const ado::Errors diagnosticos = gCnn().errors();
    if (conexionPerdida) {
        // 1.-3. Reconnect; a user who gives up ends the program.
        if (!ReconectarTrasPerdida()) return Abandonar;
        // One silent repetition per call.
        ++intento;
        if (intento < 3) return RepetirPaso;
    }
    return tratarErrores(error, diagnosticos, std::nullopt, QStringLiteral("AbrirRecordset"));
}

bool DB_Dll::ReconectarTrasPerdida() {
    ReintentaConectar();
    if (gOpenFlag) return true;
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) return true;
        const int respuestaUsuario = dialogos_.mensaje(
            mensajeConexionPerdida(), estilo::SiNo | estilo::Critico, QStringLiteral("AVISO AL OPERADOR"));
        if (respuestaUsuario != respuesta::Si) {
            terminarPrograma();
            return false;
        }
    }
}

QString DB_Dll::mensajeConexionPerdida() {
    const DB_Dll& sesion = principal();
    return crlf() + crlf() + crlf() + QStringLiteral("Se perdio la conexion con la base de datos ") + sesion.gDBName +
           crlf() + QStringLiteral(" Servidor ") + sesion.gServidor + crlf() + crlf() +
           QStringLiteral("Elija SI para reintentar conectarse") + crlf() +
           QStringLiteral("Elija NO para cerrar la aplicacion") + crlf() + crlf() + crlf();
}

// ---- EjecutaConsultaSQL / EjecutaConsultaRSQL --------------------------------

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
    ejecutarComando(SentenciaSQL, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
    QString sentencia = SentenciaSQL;
    ejecutarComando(sentencia, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
    ejecutarComando(SentenciaSQL, RecordsAffected, Lrcs, true);
}

void DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
    QString sentencia = SentenciaSQL;
    ejecutarComando(sentencia, RecordsAffected, Lrcs, true);
}

void DB_Dll::ejecutarComando(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs, bool avisarFallas) {
    if (alEjecutarComando) alEjecutarComando(SentenciaSQL);
    ejecutarPasos(
        {
            [&] { SentenciaSQL = marcasTratadas(SentenciaSQL); },
            [&] { enviarComando(SentenciaSQL, RecordsAffected, Lrcs); },  // 2.-3.
        },
        [&](const RuntimeError& error) {
            // Never reported to the caller: the provider errors stay in gCnn.
            // A truncation among them stays too: through ODBC a text too long
            // for its column fails the whole statement (nothing is written),
            // so clearing it would report a lost change as done.
            if (avisarFallas) avisarFallaComando(error, SentenciaSQL);
            return Abandonar;
        });
}

QString DB_Dll::marcasTratadas(const QString& SentenciaSQL) {
    // Scripts that rebuild objects get the synonyms; every other statement
    // reaches the real tables.
    const bool recreaObjetos =
        contiene(SentenciaSQL, QStringLiteral("DROP")) && contiene(SentenciaSQL, QStringLiteral("CREATE")) &&
        !contiene(SentenciaSQL, QStringLiteral("DELETE")) && !contiene(SentenciaSQL, QStringLiteral("@ADMIN_"));
    return recreaObjetos ? SS_TSinonimos(SentenciaSQL) : Sinonimos::sinMarcas(SentenciaSQL);
}

void DB_Dll::enviarComando(QString& SentenciaSQL, long* RecordsAffected, ado::Recordset* Lrcs) {
    if (contiene(gCnn().ConnectionString(), QStringLiteral("ORACLE"))) {
        long propios = 0;
        (void)EjecutarScriptOracle(SentenciaSQL, RecordsAffected ? *RecordsAffected : propios);
        return;
    }
    ado::Recordset resultado = gCnn().Execute(SentenciaSQL, RecordsAffected, -1);
    if (Lrcs) *Lrcs = std::move(resultado);
}

void DB_Dll::avisarFallaComando(const RuntimeError& error, const QString& SentenciaSQL) {
    switch (error.Number()) {
        case numero::FallaProveedor:
        case numero::ViolacionIntegridad:
        case numero::TablaInexistente: return;
        case numero::ErrorSintaxis:
            // The number of every failing command: only a statement written wrong
            // stays silent, as the number meant before.
            if (esErrorDeEscritura(gCnn().errors())) return;
            break;
        default: break;
    }
    if (contiene(SentenciaSQL, QStringLiteral("TRANS"))) return;
    dialogos_.mensaje(
        ado::MensajesFalla::conDetalle(error, gCnn().errors()).value_or(error.Description()),
        estilo::SoloAceptar | estilo::Critico, QStringLiteral("Aviso al operador!!!"));
}

// ---- CierraRecordset --------------------------------------------------------

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
    ejecutarPaso(
        [&] {
            if (LrcsTemp.State() != ado::estado::Cerrado) LrcsTemp.Close();
        },
        [&](const RuntimeError& error) -> int {
            if (error.Number() == numero::NoPermitido) {
                // A pending edit: drop it and close, whatever else fails.
                ejecutarSaltandoErrores({
                    [&] { LrcsTemp.CancelUpdate(); },
                    [&] {
                        if (LrcsTemp.State() != ado::estado::Cerrado) LrcsTemp.Close();
                    },
                });
                return Abandonar;
            }
            return TratamientoErrores(error, std::nullopt, QStringLiteral("CierraRecordset"));
        });
}

void DB_Dll::QConsulta(
    const QString& /*TB*/, const ado::Variant& /*Rsp*/, const QString& /*Cl1*/, const QString& /*Cl2*/,
    const QString& /*CmpDisplay*/, const ado::Variant& /*SQLWHERE*/) {}

void DB_Dll::QGridConsulta(
    const QString& /*Sentencia*/, const QString& /*CampoDevuelto1*/, const QString& /*gCnnString*/,
    const ado::Variant& /*CampoDevuelto2*/, const ado::Variant& /*CampoDevuelto3*/) {}

}  // namespace datos
