/*
 * Caches the written form of dates and periods under a numeric key, so each distinct value is
 * turned into text once per load. vaciar clears both tables.
 */
#include "reconciliation/core/TextosFechas.h"

#include <limits>

namespace conciliacion {

namespace {

// The day above the bits of the millisecond (1 to 86,400,000; 0 for an
// invalid time). No date's key has every bit set: that one is null's.
constexpr int BitsDelMomento = 28;
constexpr quint64 ClaveNulo = std::numeric_limits<quint64>::max();

}  // namespace

void TextosFechas::vaciar() {
    fechas_.clear();
    periodos_.clear();
}

std::optional<TextosFechas::Clave> TextosFechas::clave(const ado::Variant& valor) {
    if (valor.esNulo()) return ClaveNulo;
    const auto* f = std::get_if<ado::FechaHora>(&valor.crudo());
    if (!f || !f->valida()) return std::nullopt;
    const qint64 dia = f->fecha.toJulianDay();
    // Only days that fit in 32 bits are keyed. Shifted past the 28 bits of the moment, they stay
    // below 2^60 and so never reach the null key.
    if (dia < 0 || dia >= (qint64(1) << 32)) return std::nullopt;
    // One is added to the millisecond so that midnight, 1, differs from an invalid time, 0.
    const int momento = f->hora.isValid() ? f->hora.msecsSinceStartOfDay() + 1 : 0;
    return (quint64(dia) << BitsDelMomento) | quint64(momento);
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
    // A side without a key leaves the period uncached, and it is written anew on each call.
    if (!a || !b) return texto(desde) + u'-' + texto(hasta);
    const Periodo k{*a, *b};
    auto hallado = periodos_.constFind(k);
    if (hallado == periodos_.constEnd()) hallado = periodos_.insert(k, texto(desde) + u'-' + texto(hasta));
    return *hallado;
}

}  // namespace conciliacion
