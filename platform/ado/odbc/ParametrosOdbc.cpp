/*
 * Collects a statement's parameters and binds them. agregar turns each Variant into a Parametro
 * that holds the value in the C form it will be bound with. vincular then binds every Parametro in
 * the order added, from position 1, and settles texts to the statement's text form. The bound
 * pointers point into the stored Parametro objects, so the list must not grow between vincular and
 * execution.
 */
#include "platform/ado/odbc/ParametrosOdbc.h"

#include "platform/ado/FormatoRegional.h"

namespace ado::odbc {

namespace {

// An overload set built from lambdas, for std::visit.
template <class... F>
struct Visitante : F... {
    using F::operator()...;
};
template <class... F>
Visitante(F...) -> Visitante<F...>;

// A date-and-time column the engine itself understands takes the moment as
// a timestamp: no text in a date order the server might read otherwise.
bool vaComoMomento(const ParametrosOdbc::Destino& destino) {
    return !destino.fechaEnTexto && (destino.tipoSql == SQL_TYPE_TIMESTAMP || destino.tipoSql == SQL_DATETIME);
}

// The fraction stays zero (m{}), so milliseconds are not sent.
SQL_TIMESTAMP_STRUCT momentoDe(const FechaHora& f) {
    const QDate d = f.fecha;
    const QTime t = f.hora;
    SQL_TIMESTAMP_STRUCT m{};
    m.year = static_cast<SQLSMALLINT>(d.year());
    m.month = static_cast<SQLUSMALLINT>(d.month());
    m.day = static_cast<SQLUSMALLINT>(d.day());
    m.hour = static_cast<SQLUSMALLINT>(t.hour());
    m.minute = static_cast<SQLUSMALLINT>(t.minute());
    m.second = static_cast<SQLUSMALLINT>(t.second());
    return m;
}

}  // namespace

void ParametrosOdbc::agregar(const Variant& valor, const Destino& destino) {
    // A null sets only the indicator. It goes on as a text whose indicator prepararTexto leaves at
    // SQL_NULL_DATA.
    Parametro p;
    p.destino = destino;
    std::visit(
        Visitante{
            [&](std::monostate) { p.indicador = SQL_NULL_DATA; },
            [&](bool b) {
                p.esTexto = false;
                p.tipoC = SQL_C_BIT;
                p.bit = b ? 1 : 0;
                p.indicador = 0;
            },
            [&](std::int64_t n) {
                p.esTexto = false;
                p.tipoC = SQL_C_SBIGINT;
                p.entero = n;
                p.indicador = 0;
            },
            [&](double d) {
                p.esTexto = false;
                p.tipoC = SQL_C_DOUBLE;
                p.doble = d;
                p.indicador = 0;
            },
            [&](Importe i) { p.texto = i.texto(u'.'); },
            [&](const QString& s) { p.texto = s; },
            [&](const FechaHora& f) {
                if (!vaComoMomento(destino)) {
                    // With fechaEnTexto set, or any other SQL type, the date goes as ISO text.
                    p.texto = FormatoRegional::textoIso(f);
                    return;
                }
                p.esTexto = false;
                p.tipoC = SQL_C_TYPE_TIMESTAMP;
                p.momento = momentoDe(f);
                p.indicador = 0;
            },
        },
        valor.crudo());
    // Texts leave their C type and indicator to prepararTexto, chosen only when binding.
    lista_.push_back(std::move(p));
}

// A text goes as the statement's driver takes texts: UTF-16 through
// SQL_C_WCHAR, or UTF-8 through SQL_C_CHAR. Answers its length in bytes (the
// indicator's unit).
SQLLEN ParametrosOdbc::prepararTexto(Parametro& p, Textos textos) {
    SQLLEN bytes = 0;
    if (textos == Textos::Anchos) {
        p.tipoC = SQL_C_WCHAR;
        // Counted in UTF-16 units: with a 2-byte SQLWCHAR, "año" is 3 units and 6 bytes.
        bytes = static_cast<SQLLEN>(p.texto.size() * sizeof(SQLWCHAR));
    } else {
        p.tipoC = SQL_C_CHAR;
        // The UTF-8 copy is kept in the Parametro so the bound pointer stays valid until
        // execution.
        p.utf8 = p.texto.toUtf8();
        bytes = p.utf8.size();
    }
    if (p.indicador != SQL_NULL_DATA) p.indicador = bytes;
    return bytes;
}

void ParametrosOdbc::vincular(SentenciaOdbc& sentencia) {
    SQLUSMALLINT posicion = 1;
    for (Parametro& p : lista_) {
        // Fixed-size C types take a buffer length of 0.
        const SQLLEN largo = p.esTexto ? prepararTexto(p, sentencia.textos()) : 0;
        void* dato = p.tipoC == SQL_C_SBIGINT          ? static_cast<void*>(&p.entero)
                     : p.tipoC == SQL_C_DOUBLE         ? static_cast<void*>(&p.doble)
                     : p.tipoC == SQL_C_BIT            ? static_cast<void*>(&p.bit)
                     : p.tipoC == SQL_C_TYPE_TIMESTAMP ? static_cast<void*>(&p.momento)
                     : p.tipoC == SQL_C_WCHAR          ? static_cast<void*>(p.texto.data())
                                                       : static_cast<void*>(p.utf8.data());
        // A text's column size counts its characters (its bytes in UTF-8).
        SQLULEN tamano = p.destino.tamano;
        if (p.esTexto) {
            // Example: "año" is 4 bytes in UTF-8, so a declared size of 3 is raised to 4.
            const auto unidades = static_cast<SQLULEN>(p.tipoC == SQL_C_WCHAR ? p.texto.size() : p.utf8.size());
            if (tamano < unidades) tamano = unidades;
        }
        // The column size is never passed as 0, for instance for an empty text with no declared
        // size.
        if (tamano == 0) tamano = 1;
        sentencia.vincular(
            posicion++, p.tipoC, p.destino.tipoSql, tamano, p.destino.decimales, dato, largo, &p.indicador);
    }
}

}  // namespace ado::odbc
