#include "platform/ado/odbc/VerificadorOdbc.h"

#include "platform/ado/FallaDeDatos.h"
#include "platform/ado/odbc/FormaTexto.h"

#include <array>
#include <utility>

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

// One diagnostic record: false past the last one.
bool leerRegistro(SQLSMALLINT tipoManejador, SQLHANDLE manejador, SQLSMALLINT registro, Textos textos, Error& e) {
    return segunTextos(textos, SQLGetDiagRecW, SQLGetDiagRec, [&](auto llamada, auto forma) {
        using Forma = decltype(forma);
        std::array<typename Forma::Caracter, 6> estado{};
        std::array<typename Forma::Caracter, 2048> mensaje{};
        SQLINTEGER nativo = 0;
        SQLSMALLINT largo = 0;
        if (!SQL_SUCCEEDED(llamada(tipoManejador, manejador, registro, estado.data(), &nativo, mensaje.data(),
                                   static_cast<SQLSMALLINT>(mensaje.size()), &largo)))
            return false;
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
