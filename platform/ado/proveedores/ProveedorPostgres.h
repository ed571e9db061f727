#pragma once

#include "platform/ado/Proveedor.h"

namespace ado {

// PostgreSQL through the psqlODBC driver, usually reached through a data
// source. The program's statements, written for SQL Server, run one by one,
// each rewritten for the server (DialectoPostgres);
// the server's errors (psqlODBC reports the native number 1 for all of them)
// get SQL Server's states and native numbers from their real SQLSTATE; names
// the program writes unquoted are the server's lower-case names.
class ProveedorPostgres : public Proveedor {
public:
    // Only through a data source (ProveedorOrigenDatos): raises IM002.
    QString cadenaOdbc(
        const TextoConexion& texto, const QString& usuario, const QString& contrasena,
        const QStringList& controladoresInstalados) const override;
    QString origen() const override { return QStringLiteral("PostgreSQL"); }
    void conectado(odbc::ConexionOdbc& conexion, const odbc::VerificadorOdbc& verificar, long segundosEspera) override;
    void normalizar(Error& error) const override;
    bool ejecutaPorSentencias() const override { return true; }
    // psqlODBC takes a query's whole result before the first row unless it
    // reads it from a cursor (its Use Declare/Fetch), FilasPorTramo rows per
    // trip. A data source that reads every query so keeps its own setting.
    static constexpr SQLULEN FilasPorTramo = 10000;
    // Those two settings, psqlODBC's own connection attributes (its header
    // is not installed): SQL_ATTR_PGOPT_USE_DECLAREFETCH, SQL_ATTR_PGOPT_FETCH.
    static constexpr SQLINTEGER UsarCursor = 65539;
    static constexpr SQLINTEGER FilasPorLectura = 65541;
    SQLULEN filasPorTramo() const override { return tramos_ ? FilasPorTramo : 0; }
    void leerPorTramos(odbc::ConexionOdbc& conexion, bool activos) const override;
    QString reescribir(const QString& sentencia, const TipoDeclarado& tipoDeclarado) const override;
    // The server answers the lower-case names it folded ("descripcion"):
    // a column the statement names gets the name as written there
    // ("DESCRIPCION"), as SQL Server answers it.
    void nombrarColumnas(TablaDatos& resultado, const QString& sentencia) const override;
    // Without a trip to the server's catalogue for every table a connection
    // reads: the program's tables have no domains.
    odbc::Descripcion descripcion() const override { return odbc::Descripcion::DelResultado; }
    // The server reads uncommitted as committed: asked for the one, a session
    // at the other is there already. psqlODBC knows the session's level from
    // its connection, without asking the server again.
    bool enAislamiento(odbc::ConexionOdbc& conexion, SQLULEN nivel) const override;
    // A connection stays on its database: the session's DefaultDatabase is
    // the one it was opened on.
    bool admiteBaseActual() const override { return false; }
    // Its collations are deterministic unless one is created otherwise:
    // texts that sort alike are still equal only when their bytes are.
    // Not always: a database may create a nondeterministic collation (one
    // that ignores letter case or accents) and give it to a column.
    bool comparaTextosExactamente() const override { return true; }
    QString citar(const QString& identificador) const override;
    QString nombreEnCatalogo(const QString& nombre) const override;

private:
    bool tramos_ = false;
};

}  // namespace ado
