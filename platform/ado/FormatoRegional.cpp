/*
 * Formats dates, times and amounts the way the workstation writes them, and reads them back. The
 * current date format comes from PatronFecha::vigente(). leerFechaHora cuts a text at its first
 * blank or "T", tries the date in ISO form before the workstation's, and then reads the time with
 * a short list of Qt formats. leerFechaEscrita reads a typed date by splitting its digits in the
 * order ordenFecha() gives. cifrasHora builds the digits that textoHora and textoFechaHora copy,
 * so it is never called for an invalid time.
 */
#include "platform/ado/FormatoRegional.h"

#include "platform/ado/PatronFecha.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <array>

namespace ado {

namespace {

// Counts how many times the character at `desde` repeats from there: 2 for "dd/MM" at 0. It
// returns 0 when `desde` is the end of the text.
qsizetype largoDeRacha(const QString& texto, qsizetype desde) {
    qsizetype fin = desde;
    while (fin < texto.size() && texto[fin] == texto[desde]) ++fin;
    return fin - desde;
}

// The widened form of one run of a repeated format letter.
QString rachaEnsanchada(QChar letra, qsizetype largo) {
    // "d" becomes "dd", "M" becomes "MM", and both "y" and "yy" become "yyyy". Longer runs such as
    // "MMM" and separators are kept as they are.
    if (letra == u'd' && largo == 1) return QStringLiteral("dd");
    if (letra == u'M' && largo == 1) return QStringLiteral("MM");
    if (letra == u'y' && largo <= 2) return QStringLiteral("yyyy");
    return QString(largo, letra);
}

// The padded format rejects "5/3/2024", but "d/M/yyyy" accepts it, because Qt's "d" and "M" take
// one or two digits.
QDate leerFechaRegional(const QString& texto) {
    // The day and month may come with one or two digits; the widened format
    // wants two, so the padded form is tried after the literal one.
    QDate fecha = QDate::fromString(texto, FormatoRegional::formatoFecha());
    if (fecha.isValid()) return fecha;
    QString corto = FormatoRegional::formatoFecha();
    corto.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
    return QDate::fromString(texto, corto);
}

// Where the date of a date-and-time text ends: at its first blank or "T";
// -1 when it has neither.
qsizetype finDeFecha(const QString& texto) {
    // Takes the earlier of the two cuts: "2024-03-05T10:00" gives 10. When one of them is absent
    // (-1), the other one is used.
    const qsizetype blanco = texto.indexOf(u' ');
    const qsizetype t = texto.indexOf(u'T');
    return blanco < 0 ? t : t < 0 ? blanco : std::min(blanco, t);
}

// hh:mm:ss of a valid time, written digit by digit (a result writes one per
// cell); what QTime::toString(formatoHora()) writes.
std::array<char16_t, 9> cifrasHora(QTime hora) {
    // The nine slots hold two digits and a colon for each part, so 9:05:07 gives "09:05:07:".
    // Callers copy only the first 8 or 5 slots, so the last colon is never shown.
    std::array<char16_t, 9> texto{};
    const std::array<int, 3> partes = {hora.hour(), hora.minute(), hora.second()};
    for (std::size_t i = 0; i < partes.size(); ++i) {
        texto[i * 3] = char16_t(u'0' + partes[i] / 10);
        texto[i * 3 + 1] = char16_t(u'0' + partes[i] % 10);
        texto[i * 3 + 2] = u':';
    }
    return texto;
}

QTime leerHora(const QString& texto) {
    // The first format that gives a valid time wins, in this order. For example, "9:05" fails the
    // first three formats and is read by "h:mm".
    for (const char* formato : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm", "hh:mm:ss.zzz"}) {
        QTime hora = QTime::fromString(texto, QString::fromLatin1(formato));
        if (hora.isValid()) return hora;
    }
    return {};
}

}  // namespace

// Walks the format run by run, so "d/M/yy" becomes "dd/MM/yyyy". A quoted literal is copied with
// its quotes, and an unclosed quote copies the rest of the text unchanged.
QString FormatoRegional::ensancharFormato(const QString& formato) {
    QString resultado;
    for (qsizetype i = 0; i < formato.size();) {
        if (formato[i] == u'\'') {  // quoted literal text passes unchanged
            qsizetype fin = formato.indexOf(u'\'', i + 1);
            fin = fin < 0 ? formato.size() : fin + 1;
            resultado += formato.mid(i, fin - i);
            i = fin;
            continue;
        }
        qsizetype largo = largoDeRacha(formato, i);
        resultado += rachaEnsanchada(formato[i], largo);
        i += largo;
    }
    return resultado;
}

QString FormatoRegional::formatoFecha() { return PatronFecha::vigente().formato(); }

QString FormatoRegional::ordenFecha() { return PatronFecha::vigente().orden(); }

// Keeps the first appearance of each part outside quotes, with "M" counted as "m": "yyyy-MM-dd"
// gives "ymd". The closing quote turns `literal` off and is then skipped because it is not a date
// letter.
QString FormatoRegional::ordenDe(const QString& formato) {
    QString orden;
    bool literal = false;
    for (const QChar letra : formato) {
        if (letra == u'\'') literal = !literal;
        if (literal) continue;
        const QChar parte = letra == u'M' ? QChar(u'm') : letra;
        if ((parte == u'd' || parte == u'm' || parte == u'y') && !orden.contains(parte)) orden += parte;
    }
    // A format that does not name the three parts (none Qt ships) is read
    // day first, as the suite's workstations write dates.
    return orden.size() == 3 ? orden : QStringLiteral("dmy");
}

// Only the first character of the locale's decimal point is used, and "." is used when the locale
// gives none.
QChar FormatoRegional::separadorDecimal() {
    const QString punto = QLocale().decimalPoint();
    return punto.isEmpty() ? QChar(u'.') : punto[0];
}

QString FormatoRegional::textoFecha(const QDate& fecha) { return PatronFecha::vigente().escribir(fecha); }

QString FormatoRegional::textoHora(QTime hora, bool conSegundos) {
    if (!hora.isValid()) return {};
    const std::array<char16_t, 9> cifras = cifrasHora(hora);
    // Copies 8 digits and colons for "14:30:00", or 5 for "14:30".
    return QString(reinterpret_cast<const QChar*>(cifras.data()), conSegundos ? 8 : 5);
}

QString FormatoRegional::textoFechaHora(const QDateTime& fechaHora) {
    return textoFechaHora(FechaHora{fechaHora.date(), fechaHora.time()});
}

QString FormatoRegional::textoFechaHora(const FechaHora& fechaHora) {
    QString texto = textoFecha(fechaHora.fecha);
    const QTime hora = fechaHora.hora;
    // A time that is exactly midnight to the second adds nothing. The reserve covers the blank
    // plus eight characters, and an invalid time appends no digits.
    if (hora.hour() != 0 || hora.minute() != 0 || hora.second() != 0) {
        const std::array<char16_t, 9> cifras = cifrasHora(hora);
        texto.reserve(texto.size() + 9);
        texto += u' ';
        texto.append(reinterpret_cast<const QChar*>(cifras.data()), hora.isValid() ? 8 : 0);
    }
    return texto;
}

QString FormatoRegional::textoIso(const QDateTime& fechaHora) {
    return textoIso(FechaHora{fechaHora.date(), fechaHora.time()});
}

QString FormatoRegional::textoIso(const FechaHora& fechaHora) {
    const QTime hora = fechaHora.hora;
    // Milliseconds do not count, so 00:00:00.500 is still written as the date alone.
    const bool medianoche = hora.hour() == 0 && hora.minute() == 0 && hora.second() == 0;
    QString texto = fechaHora.fecha.toString(QStringLiteral("yyyy-MM-dd"));
    if (!medianoche) texto += u' ' + textoHora(hora);
    return texto;
}

QDateTime FormatoRegional::leerFechaHora(const QString& texto) {
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty()) return {};
    QString parteFecha = limpio;
    QString parteHora;
    const qsizetype corte = finDeFecha(limpio);
    // A cut at position 0 would leave an empty date, so in that case the whole text is read as the
    // date.
    if (corte > 0) {
        parteFecha = limpio.left(corte);
        parteHora = limpio.mid(corte + 1).trimmed();
    }
    QDate fecha = QDate::fromString(parteFecha, Qt::ISODate);
    if (!fecha.isValid()) fecha = leerFechaRegional(parteFecha);
    if (!fecha.isValid()) return {};
    // A date with no time reads as midnight. If a time is present but cannot be read, the whole
    // text is rejected, not only the time.
    if (parteHora.isEmpty()) return QDateTime(fecha, QTime(0, 0));
    const QTime hora = leerHora(parteHora);
    return hora.isValid() ? QDateTime(fecha, hora) : QDateTime();
}

namespace {

// "10022024" as "10/02/2024" in the workstation's order: two digits for day
// and month, the rest (four or two) for the year.
QString separarCifras(const QString& cifras, const QString& orden) {
    // Eight digits leave four for the year and six leave two. For example, "100224" with "dmy"
    // gives "10/02/24".
    const qsizetype largoAnio = cifras.size() - 4;
    QStringList partes;
    qsizetype desde = 0;
    for (const QChar parte : orden) {
        const qsizetype largo = parte == u'y' ? largoAnio : 2;
        partes << cifras.mid(desde, largo);
        desde += largo;
    }
    return partes.join(u'/');
}

}  // namespace

QDate FormatoRegional::leerFechaEscrita(const QString& texto) {
    QString limpio = texto.trimmed();
    const QString orden = ordenFecha();
    static const QRegularExpression soloCifras(QStringLiteral(R"(^(\d{6}|\d{8})$)"));
    // Texts of digits alone are given "/" separators first, so they then match the general pattern
    // below.
    if (soloCifras.match(limpio).hasMatch()) limpio = separarCifras(limpio, orden);
    static const QRegularExpression patron(QStringLiteral(R"(^(\d{1,4})[/.-](\d{1,4})[/.-](\d{1,4})$)"));
    const QRegularExpressionMatch partes = patron.match(limpio);
    if (!partes.hasMatch()) return {};
    int dia = 0, mes = 0, anio = -1;
    for (int i = 0; i < 3; ++i) {
        const QString digitos = partes.captured(i + 1);
        const QChar parte = orden[i];
        if (parte == u'y') {
            // A two-digit year maps 30 through 99 to 1930–1999 and 00 through 29 to 2000–2029. For
            // example, 24 gives 1930 + 94 = 2024, and 29 gives 2029.
            if (digitos.size() == 2)
                anio = 1930 + (digitos.toInt() + 70) % 100;
            else if (digitos.size() == 4)
                anio = digitos.toInt();
        } else if (digitos.size() <= 2) {
            (parte == u'd' ? dia : mes) = digitos.toInt();
        }
    }
    // A year of one or three digits leaves `anio` at -1, which gives an invalid date. A day or
    // month of three or more digits stays 0, which Qt's QDate also rejects.
    return anio < 0 ? QDate() : QDate(anio, mes, dia);
}

}  // namespace ado
