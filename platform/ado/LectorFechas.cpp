#include "platform/ado/LectorFechas.h"

#include "platform/ado/FormatoRegional.h"

#include <QDateTime>

namespace ado {

namespace {

// Reads `minimo` to `maximo` ASCII digits at `c`, leaving `c` after them;
// -1 when there are fewer or more. (Straight over the characters: this runs
// for every cell of a large grid.)
int leerDigitos(const char16_t*& c, const char16_t* fin, int minimo, int maximo) {
    int valor = 0;
    int leidos = 0;
    for (; c != fin && *c >= u'0' && *c <= u'9'; ++c) {
        if (++leidos > maximo) return -1;
        valor = valor * 10 + (*c - u'0');
    }
    return leidos < minimo ? -1 : valor;
}

// A text the engine's ISO reading could take ("2024-03-05", "2024/03/05"):
// four characters, a punctuation mark, two, another one. Such texts are left
// to leerFechaHora, which tries the ISO form before the workstation's.
bool podriaSerIso(QStringView fecha) { return fecha.size() >= 10 && fecha[4].isPunct() && fecha[7].isPunct(); }

}  // namespace

LectorFechas::LectorFechas() : patron_(PatronFecha::vigente()) {}

std::optional<LectorFechas::FechaHora> LectorFechas::leer(const QString& texto) const {
    if (std::optional<FechaHora> leida = leerDirecto(QStringView(texto).trimmed())) return leida;
    const QDateTime general = FormatoRegional::leerFechaHora(texto);
    if (!general.isValid()) return std::nullopt;
    return FechaHora{general.date(), general.time()};
}

// The date, then where leerFechaHora cuts the text (a blank or a "T") the
// time; unset whenever either part is not of a shape read here.
std::optional<LectorFechas::FechaHora> LectorFechas::leerDirecto(QStringView texto) const {
    const char16_t* c = texto.utf16();
    const char16_t* fin = c + texto.size();
    std::optional<QDate> dia = leerFechaIso(c, fin);
    if (!dia) dia = leerFechaDirecta(c, fin);
    if (!dia) return std::nullopt;
    if (c != fin && *c != u' ' && *c != u'T') return std::nullopt;
    const QStringView hora = c == fin ? QStringView() : QStringView(c + 1, fin).trimmed();
    if (hora.isEmpty()) return FechaHora{*dia, QTime(0, 0)};
    const std::optional<QTime> momento = leerHoraDirecta(hora);
    if (!momento) return std::nullopt;
    return FechaHora{*dia, *momento};
}

// Day and month with one or two digits, the year with four, in the
// workstation's order and with its separators; an existing date.
std::optional<QDate> LectorFechas::leerFechaDirecta(const char16_t*& c, const char16_t* fin) const {
    using Campo = PatronFecha::Campo;
    if (!patron_.numerico()) return std::nullopt;
    const std::array<Campo, 3>& campos = patron_.campos();
    const char16_t* inicio = c;
    std::array<int, 3> valores{};
    for (int n = 0; n < 3; ++n) {
        const bool anio = campos[n] == Campo::Anio;
        valores[int(campos[n])] = leerDigitos(c, fin, anio ? 4 : 1, anio ? 4 : 2);
        if (valores[int(campos[n])] < 0) return std::nullopt;
        if (n == 2) break;
        if (c == fin || *c != patron_.separadores()[n]) return std::nullopt;
        ++c;
    }
    if (podriaSerIso(QStringView(inicio, c))) return std::nullopt;
    const QDate fecha(valores[int(Campo::Anio)], valores[int(Campo::Mes)], valores[int(Campo::Dia)]);
    if (!fecha.isValid()) return std::nullopt;
    return fecha;
}

// yyyy-MM-dd, as the engines keep and return dates, followed by the end, a
// blank or a "T"; `c` is left after it. Unset, with `c` untouched, for any
// other text and for a date that does not exist (which leerFechaHora then
// tries in the workstation's order).
std::optional<QDate> LectorFechas::leerFechaIso(const char16_t*& c, const char16_t* fin) {
    const char16_t* p = c;
    const int anio = leerDigitos(p, fin, 4, 4);
    if (anio < 0 || p == fin || *p++ != u'-') return std::nullopt;
    const int mes = leerDigitos(p, fin, 2, 2);
    if (mes < 0 || p == fin || *p++ != u'-') return std::nullopt;
    const int dia = leerDigitos(p, fin, 2, 2);
    if (dia < 0 || (p != fin && *p != u' ' && *p != u'T')) return std::nullopt;
    const QDate fecha(anio, mes, dia);
    if (!fecha.isValid()) return std::nullopt;
    c = p;
    return fecha;
}

// hh:mm:ss, two digits each, a time that exists.
std::optional<QTime> LectorFechas::leerHoraDirecta(QStringView texto) {
    const char16_t* c = texto.utf16();
    const char16_t* fin = c + texto.size();
    std::array<int, 3> valores{};
    for (int n = 0; n < 3; ++n) {
        valores[n] = leerDigitos(c, fin, 2, 2);
        if (valores[n] < 0) return std::nullopt;
        if (n < 2 && (c == fin || *c++ != u':')) return std::nullopt;
    }
    if (c != fin) return std::nullopt;
    const QTime hora(valores[0], valores[1], valores[2]);
    if (!hora.isValid()) return std::nullopt;
    return hora;
}

}  // namespace ado
