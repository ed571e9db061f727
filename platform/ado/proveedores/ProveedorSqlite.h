#pragma once

#include "platform/ado/Proveedor.h"

#include <memory>
#include <optional>
#include <sys/types.h>

struct sqlite3;

namespace ado {

// The embedded engine: a SQL Server connection text whose server names a
// folder opens "<database>.db" in it through the SQLite ODBC driver. The
// statements, written for SQL Server, are rewritten for SQLite one by one,
// and SQLite's errors are given SQL Server's states and native numbers.
class ProveedorSqlite : public Proveedor {
public:
    explicit ProveedorSqlite(QString carpeta) : carpeta_(std::move(carpeta)) {}

    QString cadenaOdbc(
        const TextoConexion& texto, const QString& usuario, const QString& contrasena,
        const QStringList& controladoresInstalados) const override;
    QString origen() const override { return QStringLiteral("SQLite"); }
    // Debian's sqliteodbc has only the narrow calls, and keeps their UTF-8.
    odbc::Textos textos() const override { return odbc::Textos::Utf8; }
    // Puts the database in write-ahead-log mode.
    void conectado(odbc::ConexionOdbc& conexion, const odbc::VerificadorOdbc& verificar, long segundosEspera) override;
    // BEGIN IMMEDIATE ... COMMIT or ROLLBACK, sent by the layer itself.
    void comenzarTransaccion(
        odbc::ConexionOdbc& conexion, const odbc::VerificadorOdbc& verificar, long segundosEspera) const override;
    void terminarTransaccion(
        odbc::ConexionOdbc& conexion, bool confirmar, const odbc::VerificadorOdbc& verificar,
        long segundosEspera) const override;
    // The file must still be the one opened, and writable: a file deleted
    // or replaced under the program would take the write into a file nobody
    // will see again, or into another database.
    void antesDeEscribir(const odbc::VerificadorOdbc& verificar) const override;
    void antesDeLeer(const odbc::VerificadorOdbc& verificar) const override;
    bool escrituraBloqueada(odbc::ConexionOdbc& conexion) const override;
    // The driver itself would wait twice its time-out for a lock that is
    // not given back.
    void esperarEscritura(const odbc::VerificadorOdbc& verificar) const override;
    void normalizar(Error& error) const override;
    bool ejecutaPorSentencias() const override { return true; }
    QString reescribir(const QString& sentencia, const TipoDeclarado& tipoDeclarado) const override;
    void ajustarColumna(odbc::DescripcionColumna& columna, const TipoDeclarado& tipoDeclarado) const override;
    bool admiteBaseActual() const override { return false; }
    bool admiteAislamiento() const override { return false; }
    // Unless a column says otherwise, and an expression (LTRIM(RTRIM(x)))
    // says nothing, texts compare as their bytes.
    bool comparaTextosExactamente() const override { return true; }
    // The collation an expression compares with is always the bytes'.
    bool comparaTextosSiempreExactamente() const override { return true; }
    QString citar(const QString& identificador) const override { return u'"' + identificador + u'"'; }

    // The driver registered for SQLite 3 ("SQLite" names a library that
    // Debian does not ship).
    static QString controladorSqlite() { return QStringLiteral("SQLite3"); }
    // The ODBC connection string for a database file; `crear` lets the
    // driver create a missing file.
    static QString cadenaArchivo(const QString& archivo, bool crear);
    // A database name that names a file of the folder: not empty, no path.
    static bool esNombreDeBase(const QString& base);
    // The file begins with SQLite's header (an empty file does not).
    static bool esArchivoSqlite(const QString& archivo);

    // Gives the leftovers of a session on a read-only copy of the file (its
    // "-wal" and "-shm" kept read-only) the file's own write permission once
    // the file itself is writable again: the engine would take the whole
    // database for read-only.
    static void repararRestos(const QString& archivo);

private:
    // Raises `nativo` when the file at the path is not the one opened.
    void exigirElMismoArchivo(const odbc::VerificadorOdbc& verificar, long nativo) const;
    // The file as the connection opened it: device and inode.
    struct Identidad {
        dev_t dispositivo = 0;
        ino_t nodo = 0;
    };
    static std::optional<Identidad> identidadDe(const QString& archivo);
    void abrirSonda();

    struct CierreSonda {
        void operator()(sqlite3* base) const;
    };

    QString carpeta_;
    // The database file the connection string names and the write wait it
    // gives the driver; set with it.
    mutable QString archivo_;
    mutable long esperaMs_ = EsperaEscrituraMs;
    std::optional<Identidad> abierto_;
    // A connection of the engine's own to the same file, which never waits:
    // it asks for the write lock without touching the driver's busy wait.
    std::unique_ptr<sqlite3, CierreSonda> sonda_;
};

}  // namespace ado
