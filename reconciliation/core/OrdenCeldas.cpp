/*
 * Turns a cell's text into a sort key once, through clave(), and compares two keys with menor().
 * Dates and periods are read with the platform's date reader. Codes compare in plain code-unit
 * order. Any other text, and any tie, compares with a case-insensitive collator.
 */
#include "reconciliation/core/OrdenCeldas.h"

namespace conciliacion {

OrdenCeldas::OrdenCeldas() { colacion_.setCaseSensitivity(Qt::CaseInsensitive); }

OrdenCeldas::Clave OrdenCeldas::clave(Clase clase, const QString& texto) const {
    Clave c{clase, std::nullopt, texto};
    if (clase == Clase::Fecha) {
        if (const std::optional<QDate> d = fecha(texto)) c.fechas = Periodo(*d, *d);
    } else if (clase == Clase::Periodo) {
        c.fechas = periodo(texto);
    }
    return c;
}

// Both keys must come from the same column, since only a's class picks the comparison.
bool OrdenCeldas::menor(const Clave& a, const Clave& b) const {
    switch (a.clase) {
        case Clase::Codigo: return a.texto < b.texto;
        case Clase::Fecha:
        case Clase::Periodo: return menorPorClave(a.fechas, b.fechas, a.texto, b.texto);
        case Clase::Texto: break;
    }
    return colacion_.compare(a.texto, b.texto) < 0;
}

template <typename Valor>
bool OrdenCeldas::menorPorClave(
    const std::optional<Valor>& a, const std::optional<Valor>& b, const QString& textoA, const QString& textoB) const {
    // Two read values that differ decide the order. Otherwise the order falls to the text, so two
    // unreadable dates, or two equal ones, still order by what they show.
    if (a && b && *a != *b) return *a < *b;
    if (a.has_value() != b.has_value()) return a.has_value();
    return colacion_.compare(textoA, textoB) < 0;
}

std::optional<QDate> OrdenCeldas::fecha(const QString& texto) const {
    const auto leida = lector_.leer(texto.trimmed());
    if (!leida) return std::nullopt;
    return leida->fecha;
}

// Inside a period an empty side stands for a NULL date.
std::optional<std::optional<QDate>> OrdenCeldas::fechaOVacia(const QString& texto) const {
    if (texto.trimmed().isEmpty()) return std::optional<QDate>();
    const std::optional<QDate> leida = fecha(texto);
    if (!leida) return std::nullopt;
    return leida;
}

// "desde-hasta": a workstation that writes its dates with "-" has more than
// one, so the first split where both sides read is the one.
std::optional<OrdenCeldas::Periodo> OrdenCeldas::periodo(const QString& texto) const {
    // Each dash is tried from the left. A lone "-" gives a period with both dates empty.
    for (qsizetype guion = texto.indexOf(u'-'); guion >= 0; guion = texto.indexOf(u'-', guion + 1)) {
        const auto desde = fechaOVacia(texto.left(guion));
        const auto hasta = fechaOVacia(texto.mid(guion + 1));
        if (desde && hasta) return Periodo(*desde, *hasta);
    }
    return std::nullopt;
}

}  // namespace conciliacion
