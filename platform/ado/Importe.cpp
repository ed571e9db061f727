#include "platform/ado/Importe.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ado {

namespace {

// The parts of a written number: sign, all digits in order, how many of them
// stand before the decimal separator, and a power of ten to apply.
struct NumeroEscrito {
    bool negativo = false;
    QString digitos;
    qsizetype enteros = 0;
    int exponente = 0;
};

// Far beyond any amount's digits either way: a larger exponent reads as this
// one, which decides the same (an overflow, or nothing left of the number).
constexpr int kExponenteTope = 100000;

// The exponent's value; `i` past it.
bool leerExponente(const QString& t, qsizetype& i, int& exponente) {
    const qsizetype largo = Importe::largoExponente(t, i);
    if (largo == 0) return i >= t.size() || (t[i] != u'e' && t[i] != u'E');
    const qsizetype fin = i + largo;
    ++i;
    bool negativo = false;
    if (t[i] == u'+' || t[i] == u'-') negativo = t[i++] == u'-';
    int valor = 0;
    for (; i < fin; ++i)
        if (valor < kExponenteTope) valor = valor * 10 + t[i].digitValue();
    exponente = negativo ? -valor : valor;
    return true;
}

std::optional<NumeroEscrito> descomponer(const QString& texto, QChar separador) {
    const QString t = texto.trimmed();
    NumeroEscrito n;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) n.negativo = t[i++] == u'-';
    while (i < t.size() && t[i].isDigit()) n.digitos += t[i++];
    n.enteros = n.digitos.size();
    if (i < t.size() && t[i] == separador) {
        ++i;
        while (i < t.size() && t[i].isDigit()) n.digitos += t[i++];
    }
    if (n.digitos.isEmpty() || !leerExponente(t, i, n.exponente) || i != t.size()) return std::nullopt;
    return n;
}

// Ten-thousandths of the number, rounded half away from zero; nothing when
// they lie outside the 64-bit range (the most negative count included, as
// SQL Server's money holds it).
std::optional<std::int64_t> diezmilesimosDe(const NumeroEscrito& n) {
    const qsizetype enteros = n.enteros + n.exponente;
    const std::uint64_t limite =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (n.negativo ? 1 : 0);
    auto digito = [&](qsizetype posicion) -> unsigned {
        return posicion >= 0 && posicion < n.digitos.size() ? unsigned(n.digitos[posicion].digitValue()) : 0;
    };
    // Leading zeros add nothing: skipping them keeps a long run of them, or a
    // large exponent, to a few steps.
    qsizetype primero = 0;
    while (primero < n.digitos.size() && n.digitos[primero] == u'0') ++primero;
    if (primero == n.digitos.size()) return 0;
    std::uint64_t valor = 0;
    // Digits from the first one through the fourth decimal.
    for (qsizetype p = primero; p < enteros + 4; ++p) {
        if (__builtin_mul_overflow(valor, 10u, &valor) || __builtin_add_overflow(valor, digito(p), &valor) ||
            valor > limite)
            return std::nullopt;
    }
    if (digito(enteros + 4) >= 5 && ++valor > limite) return std::nullopt;
    return n.negativo ? static_cast<std::int64_t>(0 - valor) : static_cast<std::int64_t>(valor);
}

}  // namespace

qsizetype Importe::largoExponente(const QString& texto, qsizetype desde) {
    qsizetype i = desde;
    if (i >= texto.size() || (texto[i] != u'e' && texto[i] != u'E')) return 0;
    ++i;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) ++i;
    const qsizetype digitos = i;
    while (i < texto.size() && texto[i].isDigit()) ++i;
    return i == digitos ? 0 : i - desde;
}

bool Importe::leer(const QString& texto, QChar separadorDecimal, Importe& resultado) {
    const auto numero = descomponer(texto, separadorDecimal);
    if (!numero) return false;
    const auto valor = diezmilesimosDe(*numero);
    if (!valor) return false;
    resultado = desdeDiezmilesimos(*valor);
    return true;
}

Importe Importe::desdeDouble(double v) {
    // Through the shortest text of the double, so that 0.1 stays 0.1 and a
    // half past the fourth decimal rounds the way it reads.
    Importe resultado;
    if (!std::isfinite(v) || !leer(QString::number(v, 'g', 15), u'.', resultado)) return {};
    return resultado;
}

QString Importe::texto(QChar separadorDecimal) const {
    const bool negativo = d_ < 0;
    // Unsigned, so that the smallest value has a magnitude too.
    const std::uint64_t magnitud = negativo ? 0 - static_cast<std::uint64_t>(d_) : static_cast<std::uint64_t>(d_);
    QString texto = QString::number(magnitud / 10000);
    QString decimales = QStringLiteral("%1").arg(magnitud % 10000, 4, 10, QChar(u'0'));
    while (decimales.endsWith(u'0')) decimales.chop(1);
    if (!decimales.isEmpty()) texto += separadorDecimal + decimales;
    return negativo ? u'-' + texto : texto;
}

}  // namespace ado
