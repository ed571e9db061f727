// The lookups' database search: a statement (the part before the first NUL
// byte) narrowed by a typed text (the rest). Whatever the text, the statement
// outside its quoted values is the same as for a plain word: the text never
// becomes part of the SQL.
#include "Entrada.h"
#include "lookup/core/BusquedaEnBase.h"
#include "platform/RuntimeError.h"
#include "platform/ado/LexicoSql.h"

using ado::LexicoSql;
using consultas::BusquedaEnBase;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const fuzz::Eleccion e = fuzz::elegir(datos, largo);
    const qsizetype nul = e.resto.indexOf('\0');
    const QString sql = QString::fromUtf8(nul < 0 ? e.resto : e.resto.left(nul));
    const QString texto = nul < 0 ? QString() : QString::fromUtf8(e.resto.mid(nul + 1));
    const auto coincidencia = static_cast<BusquedaEnBase::Coincidencia>(e.opcion % 3);
    const QString columna = QStringLiteral("DESCRIPCION");
    try {
        const QString conTexto = BusquedaEnBase::agregarCondicion(sql, columna, texto, coincidencia).SQL;
        const QString conPalabra =
            BusquedaEnBase::agregarCondicion(sql, columna, QStringLiteral("x"), coincidencia).SQL;
        fuzz::exigir(
            LexicoSql::sinCadenas(conTexto) == LexicoSql::sinCadenas(conPalabra), "the typed text left its quotes",
            conTexto);
        fuzz::exigir(!LexicoSql::terminaAbierto(conTexto), "the narrowed statement ends open", conTexto);
        // Narrowed again, as a second F5 does.
        const QString otraVez = BusquedaEnBase::agregarCondicion(conTexto, columna, texto, coincidencia).SQL;
        const QString otraVezPalabra =
            BusquedaEnBase::agregarCondicion(conPalabra, columna, QStringLiteral("x"), coincidencia).SQL;
        fuzz::exigir(
            LexicoSql::sinCadenas(otraVez) == LexicoSql::sinCadenas(otraVezPalabra),
            "the typed text left its quotes on the second search", otraVez);
    } catch (const plataforma::RuntimeError&) {
        fuzz::exigir(LexicoSql::terminaAbierto(sql), "a closed statement was refused", sql);
    }
    return 0;
}
