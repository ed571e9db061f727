/*
 * Gives SQLite its share of the rewriting: names go in double quotes, ISNULL and SUBSTRING take
 * SQLite's names, and in an INSERT or UPDATE a text literal stored into a column whose declared
 * type mentions a date or time is rewritten from the workstation's regional order to ISO text.
 * fechasAlmacenadas finds the statement's kind and table, then hands the tokens after the table
 * name to fechasInsertadas or fechasAsignadas. Those two match each literal to its column and ask
 * esColumnaFecha, which depends on the tipoDeclarado_ callback. fechaIso does the conversion and
 * gives nothing back when the literal is not a date or is already ISO.
 */
#include "platform/ado/DialectoSqlite.h"

#include "platform/ado/FormatoRegional.h"

#include <QRegularExpression>
#include <QStringList>

namespace ado {

using Clase = LexicoSql::Clase;

// Any double quote inside is doubled, so the name a"b becomes "a""b".
QString DialectoSqlite::nombreCitado(const QString& interior) const {
    return u'"' + QString(interior).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Every other function keeps its name, and nullopt says so.
std::optional<QString> DialectoSqlite::funcionRenombrada(const Token& t) const {
    if (t.es("ISNULL")) return QStringLiteral("IFNULL");
    if (t.es("SUBSTRING")) return QStringLiteral("SUBSTR");
    return std::nullopt;
}

std::optional<QString> DialectoSqlite::fechaIso(const QString& literal) {
    // Only a quoted literal of three numeric parts separated by "/", "." or "-" qualifies,
    // optionally followed by a time as h:mm or h:mm:ss.
    static const QRegularExpression forma(
        QStringLiteral(R"(^'\s*\d{1,4}[/.-]\d{1,2}[/.-]\d{1,4}(\s+\d{1,2}:\d{2}(:\d{2})?)?\s*'$)"));
    if (!forma.match(literal).hasMatch()) return std::nullopt;
    // Drops the quotes and the blanks inside them before the date is read.
    const QString interior = literal.mid(1, literal.size() - 2).trimmed();
    // ISO text is already what SQLite compares; only the regional order moves.
    if (QDate::fromString(interior.left(10), Qt::ISODate).isValid()) return std::nullopt;
    // An invalid reading leaves the caller's literal unchanged, through value_or.
    const QDateTime f = FormatoRegional::leerFechaHora(interior);
    if (!f.isValid()) return std::nullopt;
    return u'\'' + FormatoRegional::textoIso(f) + u'\'';
}

// Without the callback no column counts as a date. The match is a case-insensitive substring, so
// "datetime" and "timestamp" both qualify.
bool DialectoSqlite::esColumnaFecha(const QString& tabla, const QString& columna) const {
    if (!tipoDeclarado_) return false;
    const QString tipo = tipoDeclarado_(tabla, columna);
    return tipo.contains(QLatin1String("date"), Qt::CaseInsensitive) ||
           tipo.contains(QLatin1String("time"), Qt::CaseInsensitive);
}

void DialectoSqlite::fechasInsertadas(Tokens& tokens, qsizetype i, const QString& tabla) const {
    // INSERT INTO tabla (columnas) VALUES (valores)[, (valores)...]
    const auto n = static_cast<qsizetype>(tokens.size());
    // An INSERT without a column list has VALUES here instead of "(", so nothing is changed.
    if (i >= n || !tokens[i].simbolo("(")) return;
    QStringList columnas;
    const qsizetype finColumnas = cierre(tokens, i);
    // nombreSimple leaves j on the name's last token, so an owner-qualified or quoted column name
    // counts as a single position.
    for (qsizetype j = siguiente(tokens, i); j < finColumnas; j = siguiente(tokens, j)) {
        if (tokens[j].simbolo(",")) continue;
        columnas << nombreSimple(tokens, j);
    }
    qsizetype j = siguiente(tokens, finColumnas);
    if (j >= n || !tokens[j].es("VALUES")) return;
    for (j = siguiente(tokens, j); j < n && tokens[j].simbolo("("); j = siguiente(tokens, j)) {
        const qsizetype finValores = cierre(tokens, j);
        int posicion = 0, nivel = 0;
        // nivel counts nested parentheses, so a comma inside a call's arguments does not move
        // posicion and a literal inside a call is never converted. For example, in (1, 'x') the
        // literal 'x' is at posicion 1 and is checked against columnas[1].
        for (qsizetype k = j + 1; k < finValores; ++k) {
            if (tokens[k].simbolo("(")) ++nivel;
            if (tokens[k].simbolo(")")) --nivel;
            if (nivel == 0 && tokens[k].simbolo(",")) ++posicion;
            if (nivel == 0 && tokens[k].clase == Clase::Cadena && posicion < columnas.size() &&
                esColumnaFecha(tabla, columnas[posicion]))
                tokens[k].texto = fechaIso(tokens[k].texto).value_or(tokens[k].texto);
        }
        j = siguiente(tokens, finValores);
        // Another tuple follows only after a comma; anything else ends the statement's values.
        if (j >= n || !tokens[j].simbolo(",")) return;
    }
}

void DialectoSqlite::fechasAsignadas(Tokens& tokens, qsizetype i, const QString& tabla) const {
    // UPDATE tabla SET columna = 'valor', ... [WHERE ...]
    const auto n = static_cast<qsizetype>(tokens.size());
    if (i >= n || !tokens[i].es("SET")) return;
    for (qsizetype j = siguiente(tokens, i); j < n && !tokens[j].es("WHERE") && !tokens[j].es("FROM");
         j = siguiente(tokens, j)) {
        // A parenthesised part, such as a subquery, is skipped whole.
        if (tokens[j].simbolo("(")) {
            j = cierre(tokens, j);
            continue;
        }
        if (tokens[j].clase != Clase::Palabra && tokens[j].clase != Clase::Nombre) continue;
        const QString columna = nombreSimple(tokens, j);
        const qsizetype igual = siguiente(tokens, j);
        const qsizetype valor = siguiente(tokens, igual);
        if (igual >= n || !tokens[igual].simbolo("=") || valor >= n || tokens[valor].clase != Clase::Cadena) continue;
        const qsizetype despues = siguiente(tokens, valor);
        // A literal is converted only when it is the entire value, meaning a comma, WHERE or the
        // end follows it. A literal in 'a' + col stays as it is.
        const bool literalSolo = despues >= n || tokens[despues].simbolo(",") || tokens[despues].es("WHERE");
        if (literalSolo && esColumnaFecha(tabla, columna))
            tokens[valor].texto = fechaIso(tokens[valor].texto).value_or(tokens[valor].texto);
        j = valor;
    }
}

void DialectoSqlite::fechasAlmacenadas(Tokens& tokens) const {
    if (!tipoDeclarado_) return;
    const auto n = static_cast<qsizetype>(tokens.size());
    // Starting from -1 makes the first token checked the statement's first one.
    qsizetype i = siguiente(tokens, -1);
    if (i >= n) return;
    const bool insertar = tokens[i].es("INSERT");
    if (!insertar && !tokens[i].es("UPDATE")) return;
    i = siguiente(tokens, i);
    if (insertar && i < n && tokens[i].es("INTO")) i = siguiente(tokens, i);
    const QString tabla = nombreSimple(tokens, i);
    if (tabla.isEmpty()) return;
    // Steps past the table name to the column list or to SET.
    i = siguiente(tokens, i);
    if (insertar)
        fechasInsertadas(tokens, i, tabla);
    else
        fechasAsignadas(tokens, i, tabla);
}

}  // namespace ado
