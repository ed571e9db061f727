#pragma once

#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ado {

namespace esquema {
inline constexpr long Columnas = 4;  // adSchemaColumns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ...
inline constexpr long Tablas = 20;   // adSchemaTables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
}  // namespace esquema
namespace aislamiento {
inline constexpr long LecturaNoConfirmada = 256;  // adXactReadUncommitted
inline constexpr long LecturaConfirmada = 4096;   // adXactReadCommitted
}  // namespace aislamiento

class Proveedor;

// A database connection with ADO's shape, over unixODBC.
//
// The connection text keeps ADO's form ("PROVIDER=SQLOLEDB;Server=...;"); the
// provider it names turns it into an ODBC connection string and, for the
// engines that do not speak SQL Server's dialect (the embedded engine, a
// server that names a folder, and PostgreSQL reached through a data source),
// cuts a command text into its statements and rewrites each one just before
// it reaches the driver.
//
// Errors() holds the diagnostics of the most recent command, query or opening:
// it is cleared when one starts. A failing call also raises
// plataforma::RuntimeError with ADO's number.
//
// When the environment variable QUINTARO_TRAZA_SQL names a file, every
// statement text handed to the connection (Execute, and the queries of
// recordsets opened on it) is appended to that file with a timestamp, as the
// caller wrote it.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open(
        const QString& textoConexion, const QString& usuario = {}, const QString& contrasena = {},
        long options = -1);  // 3705 when open
    void Close();            // 3704 when closed
    long State() const;

    // Runs a command (or several: on the embedded engine and on PostgreSQL a
    // text of several statements runs one by one, its transaction statements becoming the
    // connection's own calls, and the first failure stops it). Returns the
    // rows of the last statement that produced any, else a closed recordset.
    Recordset Execute(const QString& texto, long* registrosAfectados = nullptr, long options = -1);

    // The rows the last statement of the most recent Execute changed, as its
    // engine reported them; -1 when it reported none. registrosAfectados is
    // the sum over the text, where SQL Server also counts the rows its
    // triggers changed; this is one statement's own count (the last count
    // of the text: SQL Server reports a trigger's counts before the count
    // of the statement that fired it).
    long FilasUltimaSentencia() const { return filasUltimaSentencia_; }

    QString ConnectionString() const;
    void setConnectionString(const QString& texto);
    long CursorLocation() const;
    void setCursorLocation(long c);
    long CommandTimeout() const;  // seconds, applied to every statement; 30 at first
    void setCommandTimeout(long segundos);
    long ConnectionTimeout() const;  // login time-out in seconds; 15 at first
    void setConnectionTimeout(long segundos);
    long IsolationLevel() const;
    void setIsolationLevel(long nivel);
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString& base);

    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // The catalogue: esquema::Tablas (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
    // TABLE_TYPE, DESCRIPTION; tables, views and system tables alike) or
    // esquema::Columnas (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
    // ...). `restricciones` are ADO's: catalogue, schema, table and type or
    // column; an empty one restricts nothing.
    Recordset OpenSchema(long esquema, const QStringList& restricciones = {});

    // For tests of a COMMIT whose answer is lost: asked each time the
    // connection is about to confirm a transaction. The link then breaks
    // before the COMMIT reaches the engine (the transaction is lost with the
    // connection) or after the engine confirmed it, before its answer
    // arrived (the transaction stays); either way the connection is closed
    // and the COMMIT fails with a communication-link error (08S01).
    enum class Corte { Ninguno, AntesDeConfirmar, TrasConfirmar };
    void setCorteAlConfirmar(std::function<Corte()> corte);

    // Called with true when a write is about to wait for another
    // workstation's write, and with false once it no longer waits (done or
    // failed). The embedded engine alone can tell beforehand.
    void setAvisoEspera(std::function<void(bool esperando)> aviso);

    // Whether the open connection's engine takes texts for equal only when
    // they are the same characters (false when closed: nothing is known).
    bool comparaTextosExactamente() const;
    // And whether that holds whatever the database declares (see Proveedor).
    bool comparaTextosSiempreExactamente() const;

    Errors& errors() { return errors_; }
    const Errors& errors() const { return errors_; }

    // For the recordsets: the live ODBC connection and its provider.
    struct Interna;
    Interna& interna();

private:
    Errors errors_;
    long filasUltimaSentencia_ = -1;
    std::unique_ptr<Interna> d_;
};

}  // namespace ado
