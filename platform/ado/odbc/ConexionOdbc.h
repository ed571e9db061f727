#pragma once

#include "platform/ado/odbc/EntornoOdbc.h"
#include "platform/ado/odbc/ManejadorOdbc.h"
#include "platform/ado/odbc/VerificadorOdbc.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ado::odbc {

// One live ODBC connection: connected on construction, disconnected (any open
// transaction rolled back) on destruction. Move-only through its handle. Its
// texts travel as the checks it is opened with say (Textos).
class ConexionOdbc {
public:
    // Raises through `verificar` when the driver refuses.
    ConexionOdbc(
        const EntornoOdbc& entorno, const QString& cadena, long segundosEsperaConexion,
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
    // An attribute of the driver's own, which another driver may not have:
    // false when the driver refuses it.
    bool intentarEntero(SQLINTEGER atributo, SQLULEN valor);
    // A whole-number attribute as the driver keeps it; 0 when it has none.
    SQLULEN entero(SQLINTEGER atributo) const;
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
    // `preparacion`, the session's other settings (one statement each), is
    // made before the first statement of the program.
    using SentenciaDeTiempo = std::function<QString(long segundos)>;
    void tiempoEnSesion(SentenciaDeTiempo sentencia, QStringList preparacion = {});
    // What the session must take before a statement that wants `segundos`
    // (0 or more) of time-out: the settings not made yet and the time-out when it differs
    // from the last one taken; none when the engine has no such settings.
    // The statement carries them in front of its own text, in the same trip,
    // and tells when they were taken (ajustesTomados): on a failure they were
    // undone with it and stay to be made.
    QStringList ajustesPara(long segundos) const;
    void ajustesTomados(long segundos);
    // Whether the statement itself is to carry its time-out.
    bool tiempoPropio() const { return !sentenciaDeTiempo_; }
    // A setting made inside a transaction goes with it: after a rollback, or
    // an end whose answer was lost, the session's settings are made again.
    void terminarTransaccion(bool confirmar, const VerificadorOdbc& verificar);

private:
    SQLRETURN fijar(SQLINTEGER atributo, SQLULEN valor);
    void olvidarAjustes();

    ManejadorOdbc<SQL_HANDLE_DBC> h_;
    Textos textos_;
    bool enManual_ = false;  // autocommit off: a transaction may be open
    SentenciaDeTiempo sentenciaDeTiempo_;
    // What the session last took; -1: nothing yet, its other settings
    // (preparacion_) not made either, as they are taken together.
    long tiempoDeSesion_ = -1;
    QStringList preparacion_;
    bool ajustadaEnTransaccion_ = false;
};

}  // namespace ado::odbc
