/*
 * Creates an embedded database file and runs set-up scripts against it over ODBC.
 * crearBaseEmbebida makes the folder, creates the file, opens a connection through the SQLite
 * provider and lets the provider finish the session's set-up. It then cuts each script into
 * statements with GuionSqlite and runs them in order. The first failure stops everything, and the
 * failing statement is added to the error.
 */
#include "platform/ado/BaseEmbebida.h"

#include "platform/ArchivoPropio.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Errors.h"
#include "platform/ado/FallaDeDatos.h"
#include "platform/ado/GuionSqlite.h"
#include "platform/ado/odbc/ConexionOdbc.h"
#include "platform/ado/odbc/EntornoOdbc.h"
#include "platform/ado/odbc/SentenciaOdbc.h"
#include "platform/ado/odbc/VerificadorOdbc.h"
#include "platform/ado/proveedores/ProveedorSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ado {

namespace {

// An entry is read as a file only when it is one line, ends in ".sql" in any case and names an
// existing file. Anything else is run as SQL text itself, including the name of a .sql file that
// is not there.
QString textoDelGuion(const QString& entrada) {
    const bool esArchivo = !entrada.contains(u'\n') &&
                           entrada.trimmed().endsWith(QLatin1String(".sql"), Qt::CaseInsensitive) &&
                           QFileInfo(entrada.trimmed()).isFile();
    if (!esArchivo) return entrada;
    QFile archivo(entrada.trimmed());
    if (!archivo.open(QIODevice::ReadOnly))
        throw plataforma::RuntimeError(
            plataforma::numero::FallaProveedor, QStringLiteral("No se puede leer el guion %1").arg(entrada));
    // The file's bytes are decoded as UTF-8.
    return QString::fromUtf8(archivo.readAll());
}

// A new database is its owner's alone, and so are its -wal and -shm, which
// the engine creates with the database file's mode. An existing file stays
// as it is.
void crearArchivo(const QString& archivoDb) {
    plataforma::ArchivoPropio archivo(archivoDb);
    // WriteOnly with Append creates a missing file without truncating an existing one, and nothing
    // is written to it.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append))
        throw plataforma::RuntimeError(
            plataforma::numero::FallaProveedor,
            QStringLiteral("No se puede crear la base %1: %2").arg(archivoDb, archivo.errorString()));
}

}  // namespace

void crearBaseEmbebida(const QString& archivoDb, const QStringList& scripts) {
    // The folder must exist before crearArchivo can create the file in it.
    QDir().mkpath(QFileInfo(archivoDb).absolutePath());
    crearArchivo(archivoDb);
    Errors errores;
    const ProveedorSqlite proveedor{QFileInfo(archivoDb).absolutePath()};
    const odbc::VerificadorOdbc verificar(
        errores, [&proveedor](Error& e) { proveedor.normalizar(e); }, proveedor.origen(), proveedor.textos());
    const odbc::EntornoOdbc entorno;
    odbc::ConexionOdbc conexion(entorno, ProveedorSqlite::cadenaArchivo(archivoDb, true), 15, verificar);
    // A second provider for the same folder completes the session's set-up, as
    // Connection::Interna::abrir does after opening.
    ProveedorSqlite(QFileInfo(archivoDb).absolutePath()).conectado(conexion, verificar, 15);
    for (const QString& guion : scripts) {
        for (const QString& sentencia : GuionSqlite::sentencias(textoDelGuion(guion))) {
            try {
                odbc::SentenciaOdbc s(conexion, verificar, 0);
                s.ejecutar(sentencia);
            } catch (const FallaDeDatos& e) {
                // The statement that failed goes with the engine's record,
                // which keeps its SQLSTATE and native number.
                Error conSentencia = e.error();
                // For example, "no such table: x" becomes "no such table: x\nEn: SELECT * FROM x".
                conSentencia.Description += QStringLiteral("\nEn: ") + sentencia;
                throw FallaDeDatos(std::move(conSentencia));
            }
        }
    }
}

}  // namespace ado
