#include "reconciliation/OrdenCeldas.h"

namespace conciliacion {

OrdenCeldas::OrdenCeldas() { colacion_.setCaseSensitivity(Qt::CaseInsensitive); }

bool OrdenCeldas::menor(Clase clase, const QString& a, const QString& b) const {
    switch (clase) {
    case Clase::Codigo:
        return a < b;
    case Clase::Fecha:
        return menorPorClave(fecha(a), fecha(b), a, b);
    case Clase::Periodo:
        return menorPorClave(periodo(a), periodo(b), a, b);
    case Clase::Texto:
        break;
    }
    return colacion_.compare(a, b) < 0;
}

template <typename Clave>
bool OrdenCeldas::menorPorClave(const std::optional<Clave>& a, const std::optional<Clave>& b,
                                const QString& textoA, const QString& textoB) const {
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
    for (qsizetype guion = texto.indexOf(u'-'); guion >= 0; guion = texto.indexOf(u'-', guion + 1)) {
        const auto desde = fechaOVacia(texto.left(guion));
        const auto hasta = fechaOVacia(texto.mid(guion + 1));
        if (desde && hasta) return Periodo(*desde, *hasta);
    }
    return std::nullopt;
}

}  // namespace conciliacion
