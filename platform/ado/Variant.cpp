/*
 * Converts a Variant's held value to text, double, whole number, fixed-point amount, Boolean or
 * date-time, following the run-time's conversion rules. Each conversion visits the variant with an
 * overload set built by Visitante. Alternatives with no rule of their own go through a catch-all
 * that converts via aDouble. Date-times become numbers as days since origenFechas, with the time
 * of day as the fraction of a day, and fechaDeDias turns such numbers back. Text counts only for
 * its leading numeric part, read by parteNumericaInicial, which accepts "." or the workstation's
 * decimal separator.
 */
#include "platform/ado/Variant.h"

#include "platform/ado/FormatoRegional.h"

#include <cmath>

namespace ado {

namespace {

const QDate origenFechas(1899, 12, 30);  // day 0 of the run-time's date serial numbers

// Merges several lambdas into one overload set for std::visit. The deduction guide below lets it
// be built from lambdas without naming their types.
template <class... F>
struct Visitante : F... {
    using F::operator()...;
};
template <class... F>
Visitante(F...) -> Visitante<F...>;

// The leading numeric part of a text, written with "." as separator: blanks,
// a sign, digits, a decimal separator ("." or the workstation's) and digits,
// an exponent. "" when the text does not start with a number.
QString parteNumericaInicial(const QString& texto) {
    const QChar regional = FormatoRegional::separadorDecimal();
    // Example, with "," as the workstation's separator: " -12,5kg" gives "-12.5", and "abc" gives
    // "".
    QString numero;
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace()) ++i;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) numero += texto[i++];
    bool hayDigitos = false;
    while (i < texto.size() && texto[i].isDigit()) {
        numero += texto[i++];
        hayDigitos = true;
    }
    if (i < texto.size() && (texto[i] == u'.' || texto[i] == regional)) {
        numero += u'.';
        ++i;
        while (i < texto.size() && texto[i].isDigit()) {
            numero += texto[i++];
            hayDigitos = true;
        }
    }
    // A lone sign or separator with no digits gives "", which later converts as 0.
    if (!hayDigitos) return {};
    // The exponent is copied as written, for the length Importe::largoExponente measures from i.
    return numero + texto.mid(i, ado::Importe::largoExponente(texto, i));
}

// Example: 1900-01-01 12:00 is 2 days plus 0.5, giving 2.5.
double diasDesdeOrigen(const FechaHora& f) {
    const double dias = static_cast<double>(origenFechas.daysTo(f.fecha));
    return dias + f.hora.msecsSinceStartOfDay() / 86400000.0;
}

// A non-finite number gives an invalid QDateTime.
QDateTime fechaDeDias(double dias) {
    if (!std::isfinite(dias)) return {};
    // floor keeps the fraction positive for negative serials. Example: -1.25 gives -2 days and
    // 0.75 of a day, which is 1899-12-28 18:00.
    const double enteros = std::floor(dias);
    // A fraction that rounds up to a full day is carried into the next day by addMSecs.
    const auto ms = static_cast<int>(std::llround((dias - enteros) * 86400000.0));
    return QDateTime(origenFechas.addDays(static_cast<qint64>(enteros)), QTime(0, 0)).addMSecs(ms);
}

QString textoDoble(double d) {
    // Up to 15 significant digits. toUpper writes the exponent as "E" (1e20 gives "1E+20"), and
    // the separator replacement turns 0.5 into "0,5" on a "," workstation.
    QString texto = QString::number(d, 'g', 15).toUpper();
    texto.replace(u'.', FormatoRegional::separadorDecimal());
    return texto;
}

// The run-time's True is -1.
constexpr std::int64_t enteroDeBooleano(bool b) { return b ? -1 : 0; }

}  // namespace

// An invalid date-time is written as "".
QString Variant::texto() const {
    return std::visit(
        Visitante{
            [](std::monostate) { return QString(); },
            [](bool b) { return b ? QStringLiteral("Verdadero") : QStringLiteral("Falso"); },
            [](std::int64_t n) { return QString::number(n); },
            [](double d) { return textoDoble(d); },
            [](ado::Importe i) { return i.texto(FormatoRegional::separadorDecimal()); },
            [](const QString& s) { return s; },
            [](const FechaHora& f) { return f.valida() ? FormatoRegional::textoFechaHora(f) : QString(); },
        },
        v_);
}

double Variant::aDouble() const {
    return std::visit(
        Visitante{
            [](std::monostate) { return 0.0; },
            [](bool b) { return static_cast<double>(enteroDeBooleano(b)); },
            [](std::int64_t n) { return static_cast<double>(n); },
            [](double d) { return d; },
            [](ado::Importe i) { return i.aDouble(); },
            [](const QString& s) { return parteNumericaInicial(s).toDouble(); },
            [](const FechaHora& f) { return f.valida() ? diasDesdeOrigen(f) : 0.0; },
        },
        v_);
}

// An Importe is rounded from its ten-thousandths: 25000 (2.5) gives 2 and 35000 gives 4. Other
// values go through aDouble and nearbyint, which rounds half to even under the default rounding
// mode. A non-finite double gives 0.
std::int64_t Variant::aEntero() const {
    return std::visit(
        Visitante{
            [](std::monostate) -> std::int64_t { return 0; },
            [](bool b) { return enteroDeBooleano(b); },
            [](std::int64_t n) { return n; },
            [](ado::Importe i) {
                // Half to even, as the run-time rounds to a whole number.
                return static_cast<std::int64_t>(
                    std::nearbyint(static_cast<long double>(i.diezmilesimos()) / 10000.0L));
            },
            [this](const auto&) {
                const double d = aDouble();
                return std::isfinite(d) ? static_cast<std::int64_t>(std::nearbyint(d)) : std::int64_t{0};
            },
        },
        v_);
}

// Whole numbers and Booleans are scaled to ten-thousandths, so True gives -1. Double and date-time
// go through Importe::desdeDouble.
ado::Importe Variant::aImporte() const {
    return std::visit(
        Visitante{
            [](std::monostate) { return ado::Importe(); },
            [](bool b) { return ado::Importe::desdeDiezmilesimos(enteroDeBooleano(b) * 10000); },
            [](std::int64_t n) { return ado::Importe::desdeDiezmilesimos(n * 10000); },
            [](ado::Importe i) { return i; },
            [](const QString& s) {
                ado::Importe i;
                // parteNumericaInicial always writes "." as separator, so "." is the one passed
                // here. Text it cannot read gives a default Importe.
                return ado::Importe::leer(parteNumericaInicial(s), u'.', i) ? i : ado::Importe();
            },
            [this](const auto&) { return ado::Importe::desdeDouble(aDouble()); },
        },
        v_);
}

// Text equal to Verdadero/True or Falso/False, in any case and trimmed, decides directly. Other
// text counts by its numeric value: "2" is true, while "0" and "abc" are false.
bool Variant::aBooleano() const {
    if (const auto* s = std::get_if<QString>(&v_)) {
        const QString t = s->trimmed();
        if (t.compare(QStringLiteral("Verdadero"), Qt::CaseInsensitive) == 0 ||
            t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QStringLiteral("Falso"), Qt::CaseInsensitive) == 0 ||
            t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    if (const auto* b = std::get_if<bool>(&v_)) return *b;
    return aDouble() != 0.0;
}

// A Boolean gives an invalid date-time rather than a day serial. Numbers count as day serials, so
// 1.5 gives 1899-12-31 12:00.
QDateTime Variant::aFechaHora() const {
    return std::visit(
        Visitante{
            [](std::monostate) { return QDateTime(); },
            [](const FechaHora& f) { return f.momento(); },
            [](const QString& s) { return FormatoRegional::leerFechaHora(s); },
            [](bool) { return QDateTime(); },
            [this](const auto&) { return fechaDeDias(aDouble()); },
        },
        v_);
}

}  // namespace ado
