/*
 * Wraps one ODBC connection handle. The constructor allocates the handle on the environment, sets
 * a login time-out and connects with the connection text in the driver's text form. The destructor
 * rolls back a transaction that manual mode may have left open, then disconnects. For engines that
 * keep the statement time-out as a session setting, it also tracks what the session has taken.
 * tiempoEnSesion installs the statement writer, ajustesPara lists what a statement must send
 * first, ajustesTomados records it, and terminarTransaccion forgets it when a transaction that
 * carried it may have been undone. enManual_ and ajustadaEnTransaccion_ connect these two parts.
 */
#include "platform/ado/odbc/ConexionOdbc.h"

#include "platform/ado/odbc/FormaTexto.h"

#include <array>
#include <utility>

namespace ado::odbc {

ConexionOdbc::ConexionOdbc(
    const EntornoOdbc& entorno, const QString& cadena, long segundosEsperaConexion, const VerificadorOdbc& verificar)
    : h_(ManejadorOdbc<SQL_HANDLE_DBC>::asignar(entorno.get())), textos_(verificar.textos()) {
    const VerificadorOdbc conectar = verificar.alConectar();
    // With no connection handle, the allocation failure is checked against the environment handle,
    // which holds its diagnostics.
    if (!h_) conectar(SQL_ERROR, SQL_HANDLE_ENV, entorno.get());
    // Without a login time-out a server that accepts the connection and never
    // answers would hold the program for ever.
    SQLSetConnectAttr(
        h_.get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(segundosEsperaConexion)),
        0);
    // The text may carry a password: no copy of it stays behind.
    const SQLRETURN rc = segunTextos(textos_, SQLDriverConnectW, SQLDriverConnect, [&](auto llamada, auto forma) {
        auto texto = forma.argumento(cadena);
        const SQLRETURN r =
            llamada(h_.get(), nullptr, texto.puntero(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        // The copy is erased before conectar checks the result, so a failed connection leaves no
        // copy behind either.
        texto.borrar();
        return r;
    });
    conectar(rc, SQL_HANDLE_DBC, h_.get());
}

ConexionOdbc::~ConexionOdbc() {
    // Without a handle there is nothing to end or disconnect.
    if (!h_) return;
    if (enManual_) SQLEndTran(SQL_HANDLE_DBC, h_.get(), SQL_ROLLBACK);
    SQLDisconnect(h_.get());
}

SQLRETURN ConexionOdbc::fijar(SQLINTEGER atributo, SQLULEN valor) {
    return SQLSetConnectAttr(h_.get(), atributo, reinterpret_cast<SQLPOINTER>(valor), 0);
}

void ConexionOdbc::fijarEntero(SQLINTEGER atributo, SQLULEN valor, const VerificadorOdbc& verificar) {
    verificar(fijar(atributo, valor), SQL_HANDLE_DBC, h_.get());
}

bool ConexionOdbc::intentarEntero(SQLINTEGER atributo, SQLULEN valor) { return SQL_SUCCEEDED(fijar(atributo, valor)); }

void ConexionOdbc::tiempoEnSesion(SentenciaDeTiempo sentencia, QStringList preparacion) {
    sentenciaDeTiempo_ = std::move(sentencia);
    preparacion_ = std::move(preparacion);
    olvidarAjustes();
}

// Example: before any statement, tiempoDeSesion_ is -1, so a 30-second request gets preparacion_
// plus the 30-second setting. The next 30-second request gets nothing, and a later 0-second
// request gets only the 0-second setting.
QStringList ConexionOdbc::ajustesPara(long segundos) const {
    QStringList ajustes;
    if (!sentenciaDeTiempo_) return ajustes;
    if (tiempoDeSesion_ < 0) ajustes << preparacion_;
    if (segundos != tiempoDeSesion_) ajustes << sentenciaDeTiempo_(segundos);
    return ajustes;
}

void ConexionOdbc::ajustesTomados(long segundos) {
    tiempoDeSesion_ = segundos;
    // Records that the settings rode inside an open manual transaction, whose rollback would undo
    // them.
    if (enManual_) ajustadaEnTransaccion_ = true;
}

void ConexionOdbc::olvidarAjustes() { tiempoDeSesion_ = -1; }

SQLULEN ConexionOdbc::entero(SQLINTEGER atributo) const {
    SQLULEN valor = 0;
    // A failed read is reported as 0, the same as an attribute the driver lacks.
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(h_.get(), atributo, &valor, sizeof valor, nullptr))) return 0;
    return valor;
}

void ConexionOdbc::fijarTexto(SQLINTEGER atributo, const QString& valor, const VerificadorOdbc& verificar) {
    segunTextos(textos_, SQLSetConnectAttrW, SQLSetConnectAttr, [&](auto llamada, auto forma) {
        auto texto = forma.argumento(valor);
        verificar(llamada(h_.get(), atributo, texto.puntero(), SQL_NTS), SQL_HANDLE_DBC, h_.get());
    });
}

QString ConexionOdbc::informacion(SQLUSMALLINT tipo) const {
    return segunTextos(textos_, SQLGetInfoW, SQLGetInfo, [&](auto llamada, auto forma) {
        using Forma = decltype(forma);
        std::array<typename Forma::Caracter, 512> texto{};
        SQLSMALLINT largo = 0;
        // The buffer length is given in bytes, as SQLGetInfo expects for either form.
        if (!SQL_SUCCEEDED(llamada(h_.get(), tipo, texto.data(), sizeof texto, &largo))) return QString();
        return Forma::leer(texto.data());
    });
}

void ConexionOdbc::confirmacionAutomatica(bool activa, const VerificadorOdbc& verificar) {
    fijarEntero(SQL_ATTR_AUTOCOMMIT, activa ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF, verificar);
    // Set only once fijarEntero has returned, after the driver's answer was checked.
    enManual_ = !activa;
}

void ConexionOdbc::terminarTransaccion(bool confirmar, const VerificadorOdbc& verificar) {
    // The mark is cleared first, so the next transaction starts unmarked whichever way this one
    // ends.
    const bool ajustada = std::exchange(ajustadaEnTransaccion_, false);
    try {
        verificar(
            SQLEndTran(SQL_HANDLE_DBC, h_.get(), confirmar ? SQL_COMMIT : SQL_ROLLBACK), SQL_HANDLE_DBC, h_.get());
    } catch (...) {
        // When the end failed, it is unknown whether the settings survived, so they are made again
        // before the next statement.
        if (ajustada) olvidarAjustes();
        throw;
    }
    // A commit keeps the settings. A rollback undid those taken inside the transaction.
    if (ajustada && !confirmar) olvidarAjustes();
}

}  // namespace ado::odbc
