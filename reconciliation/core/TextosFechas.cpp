#include "reconciliation/core/TextosFechas.h"

#include <limits>

namespace conciliacion {

namespace {

// No date has this day: it is null's key.
const QPair<qint64, int> ClaveNulo(std::numeric_limits<qint64>::min(), 0);

}  // namespace

void TextosFechas::vaciar() {
    fechas_.clear();
    periodos_.clear();
}

std::optional<TextosFechas::Clave> TextosFechas::clave(const ado::Variant& valor) {
    if (valor.esNulo()) return ClaveNulo;
    const auto* f = std::get_if<ado::FechaHora>(&valor.crudo());
    if (!f || !f->valida()) return std::nullopt;
    return Clave(f->fecha.toJulianDay(), f->hora.isValid() ? f->hora.msecsSinceStartOfDay() : -1);
}

QString TextosFechas::texto(const ado::Variant& valor) {
    const std::optional<Clave> k = clave(valor);
    if (!k) return valor.texto();
    if (*k == ClaveNulo) return {};
    auto hallado = fechas_.constFind(*k);
    if (hallado == fechas_.constEnd()) hallado = fechas_.insert(*k, valor.texto());
    return *hallado;
}

QString TextosFechas::periodo(const ado::Variant& desde, const ado::Variant& hasta) {
    const std::optional<Clave> a = clave(desde);
    const std::optional<Clave> b = clave(hasta);
    if (!a || !b) return texto(desde) + u'-' + texto(hasta);
    const QPair<Clave, Clave> k(*a, *b);
    auto hallado = periodos_.constFind(k);
    if (hallado == periodos_.constEnd()) hallado = periodos_.insert(k, texto(desde) + u'-' + texto(hasta));
    return *hallado;
}

}  // namespace conciliacion
