#include "lookup/core/BusquedaEnBase.h"

#include "data/LiteralesSql.h"
#include "platform/FuncionesBasicas.h"
#include "platform/RuntimeError.h"
#include "platform/ado/LexicoSql.h"

#include <vector>

namespace consultas {

namespace {

using ado::LexicoSql;
using Tokens = std::vector<LexicoSql::Token>;

// The next token after `i` that is neither blank nor comment; `fin` when none.
size_t siguienteSignificativo(const Tokens& tokens, size_t i) {
    for (++i; i < tokens.size(); ++i)
        if (tokens[i].significativo()) return i;
    return tokens.size();
}

}  // namespace

// Only the statement's own words count: a search typed earlier sits in the
// statement as a quoted value, and a "where", "order by" or "group by" written
// inside it (or inside a comment or a subquery) must not move the cut, or the
// next search text would land outside its quotes and run as SQL.
BusquedaEnBase::Partes BusquedaEnBase::partes(const QString& SQL) {
    const Tokens tokens = LexicoSql::separar(SQL);
    Partes p;
    qsizetype posicion = 0, orden = -1, grupo = -1;
    int profundidad = 0;
    for (size_t i = 0; i < tokens.size(); posicion += tokens[i].texto.size(), ++i) {
        const LexicoSql::Token& t = tokens[i];
        if (t.simbolo("("))
            ++profundidad;
        else if (t.simbolo(")"))
            profundidad = std::max(0, profundidad - 1);
        if (profundidad > 0 || t.clase != LexicoSql::Clase::Palabra) continue;
        const size_t siguiente = siguienteSignificativo(tokens, i);
        const bool seguidoDeBy = siguiente < tokens.size() && tokens[siguiente].es("by");
        if (grupo < 0 && t.es("group") && seguidoDeBy)
            grupo = posicion;
        else if (orden < 0 && t.es("order") && seguidoDeBy)
            orden = posicion;
        else if (t.es("where") && grupo < 0 && orden < 0)
            p.conWhere = true;
    }
    // A grouping part carries any ordering after it: the condition goes
    // before both.
    const qsizetype corte = grupo >= 0 ? grupo : orden;
    p.base = corte < 0 ? SQL : SQL.left(corte);
    p.orden = corte < 0 ? QString() : SQL.mid(corte);
    p.terminaEnComentarioDeLinea = terminaEnComentarioDeLinea(LexicoSql::separar(p.base));
    return p;
}

// "-- ..." runs to the line's end: a condition written after it would be
// part of the comment, and the search would narrow nothing.
bool BusquedaEnBase::terminaEnComentarioDeLinea(const std::vector<ado::LexicoSql::Token>& tokens) {
    for (auto t = tokens.rbegin(); t != tokens.rend(); ++t) {
        if (t->clase == LexicoSql::Clase::Espacio) {
            if (t->texto.contains(u'\n')) return false;
            continue;
        }
        return t->clase == LexicoSql::Clase::Comentario && t->texto.startsWith(QLatin1String("--"));
    }
    return false;
}

BusquedaEnBase::Resultado BusquedaEnBase::agregarCondicion(
    const QString& SQL, const QString& columna, const QString& texto, Coincidencia coincidencia) {
    if (LexicoSql::terminaAbierto(SQL))
        throw plataforma::RuntimeError(
            plataforma::numero::ErrorSintaxis,
            QStringLiteral("La sentencia de la consulta termina dentro de un texto o un "
                           "comentario sin cerrar: no se le puede agregar la búsqueda."),
            QStringLiteral("BusquedaEnBase"));
    const Partes p = partes(SQL);
    const QString union_ = p.conWhere ? QStringLiteral(" and ") : QStringLiteral(" where ");
    Resultado r;
    r.ParteOrden = p.orden;
    r.SQL = p.base + (p.terminaEnComentarioDeLinea ? QStringLiteral("\n") : QString()) + union_ +
            prefijoArticulos(p.base) + columna + QStringLiteral(" like '") +
            datos::comillasSql(patron(texto, coincidencia)) + QStringLiteral("' ") + r.ParteOrden;
    return r;
}

QString BusquedaEnBase::patron(const QString& texto, Coincidencia coincidencia) {
    switch (coincidencia) {
        case Coincidencia::EmpiezaCon: return texto + u'%';
        case Coincidencia::Contiene: return u'%' + texto + u'%';
        case Coincidencia::PalabrasEnOrden: return u'%' + QString(texto).replace(u' ', u'%') + u'%';
    }
    return texto;
}

// Looked for in the statement's own text, not in the values searched before.
QString BusquedaEnBase::prefijoArticulos(const QString& base) {
    const QString propio = LexicoSql::sinCadenas(base);
    if (plataforma::contiene(propio, QStringLiteral("v_ma_articulos."))) return QStringLiteral("v_ma_articulos.");
    if (plataforma::contiene(propio, QStringLiteral("stk_ma_articulos."))) return QStringLiteral("stk_ma_articulos.");
    return {};
}

}  // namespace consultas
