#pragma once

#include <QString>
#include <vector>

#include "platform/ado/LexicoSql.h"

namespace consultas {

// A new database search (F5 in a lookup window, list or tree): the loaded
// statement narrowed by one more condition on the searched column. The
// condition goes before the statement's ordering or grouping part, so the
// rows keep their order; repeated searches add " and " conditions.
class BusquedaEnBase {
public:
    // How the typed text must occur in the column.
    enum class Coincidencia {
        EmpiezaCon,       // 'text%': "*" already turned into "%" by the window
        Contiene,         // '%text%'
        PalabrasEnOrden,  // '%w1%w2%': every typed word, in the typed order
    };

    struct Resultado {
        QString SQL;         // the narrowed statement
        QString ParteOrden;  // the ordering (or grouping) part it kept at its end
    };

    // The typed text only ever goes in as a quoted value. A statement that
    // ends inside an unclosed quote or comment cannot be narrowed safely:
    // RuntimeError.
    static Resultado agregarCondicion(
        const QString& SQL, const QString& columna, const QString& texto, Coincidencia coincidencia);

private:
    // The statement cut where the condition goes, read from its own words.
    struct Partes {
        QString base;                             // up to the grouping or ordering part
        QString orden;                            // that part, to the end
        bool conWhere = false;                    // the base has a WHERE of its own
        bool terminaEnComentarioDeLinea = false;  // the base ends inside "-- ..."
    };
    static Partes partes(const QString& SQL);
    static bool terminaEnComentarioDeLinea(const std::vector<ado::LexicoSql::Token>& tokens);
    static QString patron(const QString& texto, Coincidencia coincidencia);
    // "stk_ma_articulos." or "v_ma_articulos." when the statement names the
    // article views' columns that way (the column alone would be ambiguous).
    static QString prefijoArticulos(const QString& base);
};

}  // namespace consultas
