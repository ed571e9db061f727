#pragma once

#include "platform/ado/odbc/EntornoOdbc.h"
#include "platform/ado/odbc/ManejadorOdbc.h"
#include "platform/ado/odbc/VerificadorOdbc.h"

#include <QString>
#include <functional>

namespace ado::odbc {

// One live ODBC connection: connected on construction, disconnected (any open
// transaction rolled back) on destruction. Move-only through its handle. Its
// texts travel as the checks it is opened with say (Textos).
class ConexionOdbc {
public:
    // Raises through `verificar` when the driver refuses.
    ConexionOdbc(const EntornoOdbc& entorno, const QString& cadena, long segundosEsperaConexion,
                 const VerificadorOdbc& verificar);
    ~ConexionOdbc();
    ConexionOdbc(ConexionOdbc&&) noexcept = default;
    ConexionOdbc& operator=(ConexionOdbc&&) = delete;
    ConexionOdbc(const ConexionOdbc&) = delete;
    ConexionOdbc& operator=(const ConexionOdbc&) = delete;

    SQLHDBC get() const { return h_.get(); }
    // How its driver takes texts, as the checks it was opened with say.
    Textos textos() const { return textos_; }

    void fijarEntero(SQLINTEGER atributo, SQLULEN valor, const VerificadorOdbc& verificar);
    void fijarTexto(SQLINTEGER atributo, const QString& valor, const VerificadorOdbc& verificar);
    // A text answer of SQLGetInfo (SQL_DBMS_NAME, SQL_DBMS_VER, ...); "" when
    // the driver has none.
    QString informacion(SQLUSMALLINT tipo) const;
    void confirmacionAutomatica(bool activa, const VerificadorOdbc& verificar);

    // An engine that keeps the statements' time-out as a setting of the
    // session (PostgreSQL): `sentencia` writes the statement that sets it.
    // psqlODBC sends such a statement itself, a round trip of its own,
    // whenever a statement's time-out differs from the last one it sent, and
    // its own catalogue lookups run with none: a session that alternated
    // between the two paid two extra round trips for every lookup.
    using SentenciaDeTiempo = std::function<QString(long segundos)>;
    void tiempoEnSesion(SentenciaDeTiempo sentencia) { sentenciaDeTiempo_ = std::move(sentencia); }
    // The time-out a new statement is to carry itself: `segundos` as asked,
    // or none when the session keeps it (set first when it differs from
    // what the session last took).
    long tiempoParaSentencia(long segundos, const VerificadorOdbc& verificar);
    void terminarTransaccion(bool confirmar, const VerificadorOdbc& verificar);

private:
    ManejadorOdbc<SQL_HANDLE_DBC> h_;
    Textos textos_;
    bool enManual_ = false;  // autocommit off: a transaction may be open
    SentenciaDeTiempo sentenciaDeTiempo_;
    long tiempoDeSesion_ = -1;  // what the session last took; -1: not set yet
};

}  // namespace ado::odbc
