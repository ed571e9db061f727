/*
 * Turns values into text for SQL statements: doubled quotes for string literals, date and time
 * format patterns, and numbers read from text or written as text with "." as the decimal point.
 */
#include "data/LiteralesSql.h"

#include "platform/FuncionesBasicas.h"

namespace datos {

QString comillasSql(const QString& texto) {
    QString resultado = texto;
    // it's becomes it''s, ready to sit between single quotes.
    return resultado.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

// Qt reads "mm" as minutes, hence "MM" for the month in these patterns.
QString formatoFechaHoraQt() { return QStringLiteral("dd/MM/yy hh:mm"); }
QString formatoFechaQt() { return QStringLiteral("dd/MM/yy"); }
QString formatoHoraQt() { return QStringLiteral("hh:mm"); }

}  // namespace datos

namespace datos {

QString recortar(const QString& texto) { return plataforma::sinBlancosExtremos(texto); }

// Skips leading blanks, then takes one sign, ASCII digits and at most one ".", stopping at the
// first other character: " -12.5kg" gives -12.5, "1,5" gives 1, "1.2.3" gives 1.2, and text with
// no digit (".", "abc") gives 0.
double valorNumerico(const QString& texto) {
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto.at(i).isSpace()) ++i;
    const qsizetype inicio = i;
    if (i < n && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+'))) ++i;
    bool hayDigitos = false;
    bool hayPunto = false;
    for (; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            hayDigitos = true;
        } else if (c == QLatin1Char('.') && !hayPunto) {
            hayPunto = true;
        } else {
            break;
        }
    }
    if (!hayDigitos) return 0.0;
    return texto.mid(inicio, i - inicio).toDouble();
}

QString numeroSql(double numero) {
    // 15 significant digits: what a double holds reliably.
    return QString::number(numero, 'g', 15);
}

}  // namespace datos
