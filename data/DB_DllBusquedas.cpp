// The session object's row lookups (ExisteEnTabla, DatosTabla) and its
// test of whether a table exists.

#include "data/DB_Dll.h"

#include "data/LiteralesSql.h"
#include "data/NombresDB_Dll.h"
#include "data/SentenciasBusqueda.h"
#include "platform/Dialogos.h"
#include "platform/Pasos.h"

namespace datos {

namespace {

// Abort / Retry / Ignore with the critical icon.
constexpr int BotonesPredeterminados = estilo::AbortarReintentarIgnorar | estilo::Critico;

}  // namespace

// ---- Row lookups and table test ------------------------------------------------

bool DB_Dll::ExisteEnTabla(
    const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* Lrcs,
    const ado::Variant& Tipodato, const QString& Condicion, bool SoloLectura) {
    // The statement gets the synonyms applied here; the Oracle dictionary is applied further on,
    // and only when no recordset is passed in.
    const QString sentencia =
        SS_TSinonimos(SentenciasBusqueda::existeEnTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion));
    // Runs on this session's own connection.
    return existeEnTablaComun(sentencia, Lrcs, SoloLectura, true, gCnn());
}

// Builds the statement without synonyms or the Oracle dictionary and runs it on the main session's
// connection.
bool DB_Dll::ExisteEnTablaST(
    const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* Lrcs,
    const ado::Variant& Tipodato, const QString& Condicion, bool SoloLectura) {
    const QString sentencia = SentenciasBusqueda::existeEnTablaST(Tabla, ValorBuscado, Campo, Tipodato, Condicion);
    return existeEnTablaComun(sentencia, Lrcs, SoloLectura, false, principal().gCnn());
}

// Answers true when the opened result has at least one row, meaning BOF is false after opening. If
// opening fails, the answer stays false, and each error goes to the operator box, whose answer
// becomes the error treatment's result.
bool DB_Dll::existeEnTablaComun(
    const QString& sentencia, ado::Recordset* Lrcs, bool SoloLectura, bool traducirOracle, ado::Connection& conexion) {
    bool existe = false;
    const plataforma::TratamientoDeError tratar = [&](const RuntimeError& error) { return avisoOperador(error); };
    // Without a caller recordset, a local forward-only, read-only one is opened, tested and
    // closed.
    if (!Lrcs) {
        // A recordset of its own, gone when the answer is known.
        ado::Recordset propio;
        ejecutarPasos(
            {
                [&] {
                    propio.Open(
                        traducirOracle ? ORACLE_Dicc(sentencia) : sentencia, conexion, ado::cursor::ForwardOnly,
                        ado::bloqueo::ReadOnly, -1);
                },
                [&] { existe = !propio.BOF(); },
                [&] {
                    // Checking State first avoids closing a recordset that never opened because an
                    // earlier step failed.
                    if (propio.State() != ado::estado::Cerrado) propio.Close();
                },
            },
            tratar);
        return existe;
    }
    // The caller's recordset stays open on the row found.
    ejecutarPasos(
        {
            [&] {
                // The caller's recordset may still hold an earlier result, so it is closed before
                // being reopened on the new statement.
                if (Lrcs->State() != ado::estado::Cerrado) Lrcs->Close();
            },
            [&] {
                // With SoloLectura false, the recordset keeps the cursor and lock types it already
                // had, so the caller can set them before the call.
                if (SoloLectura)
                    Lrcs->Open(sentencia, conexion, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
                else
                    Lrcs->Open(sentencia, conexion, Lrcs->CursorType(), Lrcs->LockType());
            },
            [&] { existe = !Lrcs->BOF(); },
        },
        tratar);
    return existe;
}

// Shows the error text with Abort/Retry/Ignore and the critical icon, and returns the button
// pressed.
int DB_Dll::avisoOperador(const RuntimeError& error) {
    return dialogos_.mensaje(error.Description(), BotonesPredeterminados, QStringLiteral("Aviso al Operador"));
}

// Returns the text of CampoDevuelto from the first matching row. It returns an empty text when
// there is no row, when gOpenFlag is false, or when an error is ignored.
ado::Variant DB_Dll::DatosTabla(
    const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto, const QString& Campo,
    const ado::Variant& Tipodato, const QString& Condicion, bool UsaTrim, bool IgnoraError) {
    QString resultado;
    const plataforma::TratamientoDeError tratar = [&](const RuntimeError& error) {
        // With IgnoraError, any failure ends the lookup silently with an empty result and no box.
        if (IgnoraError) {
            resultado.clear();
            return Abandonar;
        }
        return avisoOperador(error);
    };
    ado::Recordset filas;
    QString sentencia;
    // If building or opening the statement fails, the lookup returns at once with the result still
    // empty.
    if (!ejecutarPaso(
            [&] {
                sentencia = SentenciasBusqueda::datosTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim);
                AbrirRecordset(sentencia, filas, &gCnn());
            },
            tratar))
        return resultado;
    // A cleared gOpenFlag means no usable result, so an empty text is returned before the
    // recordset is touched.
    if (!gOpenFlag) return QString();
    // 4.-5.
    ejecutarPasos(
        {
            [&] { resultado = filas.BOF() ? QString() : utilidades_.valor(filas.Fields(CampoDevuelto)); },
            [&] { CierraRecordset(filas); },
        },
        tratar);
    return resultado;
}

// Trims the name and searches the connection's table schema for it. Errors go to the main
// session's handler under the name "VerificaCampos".
bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    bool existe = false;
    const QString buscada = recortar(Tabla);
    ado::Recordset tablas;
    ejecutarPasos(
        {
            [&] { tablas = gCnn().OpenSchema(ado::esquema::Tablas); },
            [&] { existe = hayTabla(tablas, buscada); },
        },
        [&](const RuntimeError& error) {
            return principal().TratamientoErrores(error, std::nullopt, QStringLiteral("VerificaCampos"));
        });
    return existe;
}

bool DB_Dll::hayTabla(ado::Recordset& tablas, const QString& buscada) {
    // Views and every owner's objects count too.
    return hayEnCatalogo(tablas, QStringLiteral("TABLE_NAME"), buscada);
}

// Walks from the current row to EOF and stops at the first match, so the list is left on the
// matching row. Both sides are trimmed and compared without regard to case, so " Clientes "
// matches "CLIENTES". An empty list (BOF) gives false.
bool DB_Dll::hayEnCatalogo(ado::Recordset& lista, const QString& columna, const QString& buscado) {
    if (lista.BOF()) return false;
    for (; !lista.EOF_(); lista.MoveNext()) {
        const QString nombre = recortar(utilidades_.valor(lista.Fields(columna)));
        if (nombre.compare(buscado, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace datos
