#include "platform/ado/odbc/VerificadorOdbc.h"

#include "platform/ado/FallaDeDatos.h"
#include "platform/ado/odbc/FormaTexto.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace ado::odbc {

namespace {

// Drivers prefix their messages with the components that passed them on
// ("[unixODBC][Driver Manager]", "[SQLite]"); ADO's descriptions carry the
// message alone.
QString sinPrefijos(QString mensaje) {
    while (mensaje.startsWith(u'[')) {
        const qsizetype cierre = mensaje.indexOf(u']');
        if (cierre < 0) break;
        mensaje.remove(0, cierre + 1);
    }
    return mensaje.trimmed();
}

// One diagnostic record: false past the last one. The message is read at its
// whole length (an engine's message may quote a whole statement). The first
// buffer holds what the usual drivers keep of a message: psqlODBC keeps 4,096
// characters, and says nothing when a smaller buffer cuts one. While a driver
// does say it cut the message (SQL_SUCCESS_WITH_INFO, or a length that does
// not fit), the record is read again into a buffer at least twice as large,
// up to the largest length a SQLSMALLINT can give.
bool leerRegistro(SQLSMALLINT tipoManejador, SQLHANDLE manejador, SQLSMALLINT registro, Textos textos, Error& e) {
    return segunTextos(textos, SQLGetDiagRecW, SQLGetDiagRec, [&](auto llamada, auto forma) {
        using Forma = decltype(forma);
        constexpr std::size_t mayor = 32767;
        std::array<typename Forma::Caracter, 6> estado{};
        std::vector<typename Forma::Caracter> mensaje(4096);
        SQLINTEGER nativo = 0;
        for (;;) {
            SQLSMALLINT largo = 0;
            const SQLRETURN rc = llamada(
                tipoManejador, manejador, registro, estado.data(), &nativo, mensaje.data(),
                static_cast<SQLSMALLINT>(mensaje.size()), &largo);
            if (!SQL_SUCCEEDED(rc)) return false;
            const bool cortado = rc == SQL_SUCCESS_WITH_INFO || static_cast<std::size_t>(largo) >= mensaje.size();
            if (!cortado || mensaje.size() >= mayor) break;
            const std::size_t pedido = std::max(static_cast<std::size_t>(largo) + 1, 2 * mensaje.size());
            mensaje.assign(std::min(pedido, mayor), typename Forma::Caracter{});
        }
        e.SQLState = Forma::leer(estado.data());
        e.Description = sinPrefijos(Forma::leer(mensaje.data()));
        e.NativeError = nativo;
        return true;
    });
}

}  // namespace

std::vector<Error> VerificadorOdbc::diagnosticos(SQLSMALLINT tipoManejador, SQLHANDLE manejador, Textos textos) {
    std::vector<Error> lista;
    Error e;
    for (SQLSMALLINT registro = 1; leerRegistro(tipoManejador, manejador, registro, textos, e); ++registro)
        lista.push_back(std::exchange(e, Error{}));
    return lista;
}

SQLRETURN VerificadorOdbc::operator()(SQLRETURN rc, SQLSMALLINT tipoManejador, SQLHANDLE manejador) const {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return rc;
    std::vector<Error> lista =
        rc == SQL_INVALID_HANDLE ? std::vector<Error>{} : diagnosticos(tipoManejador, manejador, textos_);
    if (lista.empty())
        lista.push_back(Error{0, QStringLiteral("Error no especificado"), QStringLiteral("HY000"), 0, {}});
    for (Error& e : lista) {
        if (normalizar_) normalizar_(e);
        e.Number = alConectar_ ? plataforma::numero::FallaProveedor : numeroAdoDeSqlState(e.SQLState);
        e.Source = origen_;
        errores_.Add(e);
    }
    throw FallaDeDatos(lista.front());
}

void VerificadorOdbc::fallar(Error error) const {
    error.Source = origen_;
    errores_.Add(error);
    throw FallaDeDatos(std::move(error));
}

}  // namespace ado::odbc
