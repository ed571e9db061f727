#pragma once

#include "platform/ado/odbc/TextoOdbc.h"

namespace ado::odbc {

// The two forms a text takes between the layer and a driver (see Textos):
// the characters of its buffers, the argument a call reads, the C type of a
// value and the way back to a QString.
struct FormaAncha {
    using Caracter = SQLWCHAR;
    using Argumento = TextoAncho;
    static constexpr SQLSMALLINT tipoC = SQL_C_WCHAR;
    static Argumento argumento(const QString& texto) { return Argumento(texto); }
    // `largo` in characters; up to the terminating zero when negative.
    static QString leer(const Caracter* texto, qsizetype largo = -1) { return desdeAncho(texto, largo); }
};

struct FormaUtf8 {
    using Caracter = SQLCHAR;
    using Argumento = TextoEstrecho;
    static constexpr SQLSMALLINT tipoC = SQL_C_CHAR;
    static Argumento argumento(const QString& texto) { return Argumento(texto); }
    static QString leer(const Caracter* texto, qsizetype largo = -1) {
        return QString::fromUtf8(reinterpret_cast<const char*>(texto), largo);
    }
};

// Where the driver's form is chosen, so that a call with texts is written
// once: `cuerpo` is a generic lambda that receives the form (FormaAncha or
// FormaUtf8) and, in the second overload, the ODBC function of that form too
// (`ancha`, the ...W one, or `estrecha`). Every call inside it still goes
// through the caller's checks.
template <class Cuerpo>
decltype(auto) segunTextos(Textos textos, Cuerpo&& cuerpo) {
    if (textos == Textos::Anchos) return cuerpo(FormaAncha{});
    return cuerpo(FormaUtf8{});
}

template <class Ancha, class Estrecha, class Cuerpo>
decltype(auto) segunTextos(Textos textos, Ancha ancha, Estrecha estrecha, Cuerpo&& cuerpo) {
    if (textos == Textos::Anchos) return cuerpo(ancha, FormaAncha{});
    return cuerpo(estrecha, FormaUtf8{});
}

}  // namespace ado::odbc
