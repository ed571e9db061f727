#include "platform/ado/PatronFecha.h"

#include "platform/ado/FormatoRegional.h"

#include <QStringList>
#include <optional>

namespace ado {

namespace {

// A locale whose short date names the month ("d MMM yyyy", the C locale of a
// machine without regional settings) would give a date text that the
// suite's programs and the engines cannot read back: its dates are written
// with digits, in the locale's order, joined by "/".
QString formatoDe(const QLocale& regional) {
    const QString delLocale = regional.dateFormat(QLocale::ShortFormat);
    if (!delLocale.contains(QStringLiteral("MMM"))) return FormatoRegional::ensancharFormato(delLocale);
    QStringList partes;
    for (const QChar parte : FormatoRegional::ordenDe(delLocale))
        partes
            << (parte == u'd'   ? QStringLiteral("dd")
                : parte == u'm' ? QStringLiteral("MM")
                                : QStringLiteral("yyyy"));
    return partes.join(u'/');
}

void escribirCifras(char16_t*& destino, int valor, int cifras) {
    for (int i = cifras - 1; i >= 0; --i, valor /= 10) destino[i] = char16_t(u'0' + valor % 10);
    destino += cifras;
}

}  // namespace

PatronFecha::PatronFecha(const QLocale& regional)
    : regional_(regional),
      formato_(formatoDe(regional)),
      orden_(FormatoRegional::ordenDe(formato_)),
      cifrasAscii_(regional.zeroDigit() == QStringLiteral("0")) {
    analizarCampos();
}

const PatronFecha& PatronFecha::vigente() {
    thread_local std::optional<PatronFecha> guardado;
    const QLocale regional;
    if (!guardado || guardado->regional_ != regional) guardado.emplace(regional);
    return *guardado;
}

// "dd", "MM" and "yyyy" once each, one character between them ("dd/MM/yyyy",
// "MM/dd/yyyy", "dd.MM.yyyy"); any other shape leaves numerico() false.
void PatronFecha::analizarCampos() {
    qsizetype i = 0;
    std::array<bool, 3> vistos{};
    for (int n = 0; n < 3; ++n) {
        const QStringView resto = QStringView(formato_).mid(i);
        Campo campo;
        qsizetype largo;
        if (resto.startsWith(u"dd") && !resto.startsWith(u"ddd")) {
            campo = Campo::Dia, largo = 2;
        } else if (resto.startsWith(u"MM") && !resto.startsWith(u"MMM")) {
            campo = Campo::Mes, largo = 2;
        } else if (resto.startsWith(u"yyyy") && !resto.startsWith(u"yyyyy")) {
            campo = Campo::Anio, largo = 4;
        } else {
            return;
        }
        if (vistos[int(campo)]) return;
        vistos[int(campo)] = true;
        campos_[n] = campo;
        i += largo;
        if (n == 2) break;
        if (i >= formato_.size()) return;
        const QChar separador = formato_[i];
        if (separador.isLetterOrNumber() || separador == u'\'' || separador.isSpace()) return;
        separadores_[n] = separador.unicode();
        ++i;
    }
    numerico_ = i == formato_.size();
}

QString PatronFecha::escribir(QDate fecha) const {
    // The locale's own writing covers what the direct one leaves out: other
    // digits, years of other than four digits, patterns of another shape.
    if (numerico_ && cifrasAscii_ && fecha.isValid() && fecha.year() >= 1 && fecha.year() <= 9999)
        return escribirDirecto(fecha);
    return regional_.toString(fecha, formato_);
}

QString PatronFecha::escribirDirecto(QDate fecha) const {
    std::array<char16_t, 10> texto{};
    char16_t* c = texto.data();
    for (int n = 0; n < 3; ++n) {
        switch (campos_[n]) {
            case Campo::Dia: escribirCifras(c, fecha.day(), 2); break;
            case Campo::Mes: escribirCifras(c, fecha.month(), 2); break;
            case Campo::Anio: escribirCifras(c, fecha.year(), 4); break;
        }
        if (n < 2) *c++ = separadores_[n];
    }
    return QString(reinterpret_cast<const QChar*>(texto.data()), c - texto.data());
}

}  // namespace ado
