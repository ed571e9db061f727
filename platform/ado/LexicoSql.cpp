/*
 * Cuts SQL text into classed pieces: blanks, comments, quoted literals, quoted names, numbers,
 * words and symbols. finDeToken decides where one piece ends and what it is. The other functions
 * build on LexicoSql::recorrer, which reports each piece by class and bounds. From it they collect
 * tokens, rebuild text, change or drop only what lies outside string literals, and tell whether a
 * text ends inside an unclosed quote or block comment.
 */
#include "platform/ado/LexicoSql.h"

namespace ado {

namespace {

// "@", "#" and "$" count as word characters, so names such as @id or #tmp stay a single word.
bool letraDePalabra(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

// End of a quoted piece that starts at `i` and closes with `cierre`; a doubled
// closing character stands for itself. An unclosed piece runs to the end.
qsizetype finCitado(const QString& t, qsizetype i, QChar cierre) {
    // Scanning starts after the opening character. In 'it''s', the doubled quote is skipped as a
    // pair, and the end falls just past the final quote.
    qsizetype j = i + 1;
    while (j < t.size()) {
        if (t[j] == cierre) {
            if (j + 1 < t.size() && t[j + 1] == cierre) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return t.size();
}

// A quoted piece, as cut by finCitado, ends with its own closing character
// (not with the first half of a doubled one).
bool citadoCerrado(const QString& t, QChar cierre) {
    // Scanning starts at 1 so that the opening quote is not taken as the close. For example,
    // "'ab'" is closed, while "'ab''" ends inside a doubled quote and is open.
    for (qsizetype j = 1; j < t.size(); ++j) {
        if (t[j] != cierre) continue;
        if (j + 1 < t.size() && t[j + 1] == cierre) {
            ++j;
            continue;
        }
        return true;
    }
    return false;
}

// Digits and dots are taken together, so "1.2.3" is one piece. An exponent is taken only when a
// digit follows the "e" and its optional sign: "1.5e-3x" stops before "x", while "1e" stops before
// "e".
qsizetype finNumero(const QString& t, qsizetype i) {
    qsizetype j = i;
    while (j < t.size() && (t[j].isDigit() || t[j] == u'.')) ++j;
    if (j < t.size() && (t[j] == u'e' || t[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < t.size() && (t[k] == u'+' || t[k] == u'-')) ++k;
        if (k < t.size() && t[k].isDigit()) {
            j = k;
            while (j < t.size() && t[j].isDigit()) ++j;
        }
    }
    return j;
}

bool operadorDoble(const QString& t, qsizetype i) {
    // Any pair not listed here falls back to a one-character symbol in finDeToken.
    if (i + 1 >= t.size()) return false;
    const QStringView par = QStringView(t).mid(i, 2);
    return par == QLatin1String("<=") || par == QLatin1String(">=") || par == QLatin1String("<>") ||
           par == QLatin1String("!=") || par == QLatin1String("||");
}

// Each quoted literal ('...') of the text in turn, by where it begins and
// ends, without cutting the rest into tokens of their own.
template <typename Literal>
void recorrerLiterales(const QString& t, Literal&& literal) {
    LexicoSql::recorrer(t, [&](LexicoSql::Clase clase, qsizetype inicio, qsizetype fin) {
        // Only single-quoted literals are passed on. Quoted names in "..." or [...] are treated
        // like the rest of the text.
        if (clase == LexicoSql::Clase::Cadena) literal(inicio, fin);
    });
}

}  // namespace

qsizetype LexicoSql::finDeToken(const QString& t, qsizetype i, Clase& clase) {
    // The caller must pass `i` inside the text. A lone "-" before a digit, as in "-5", is a
    // symbol, and the digits form a separate number.
    const QChar c = t[i];
    clase = Clase::Simbolo;
    qsizetype fin = i + 1;
    if (c.isSpace()) {
        clase = Clase::Espacio;
        while (fin < t.size() && t[fin].isSpace()) ++fin;
    } else if (c == u'-' && i + 1 < t.size() && t[i + 1] == u'-') {
        clase = Clase::Comentario;
        // A line comment stops before its newline, so the newline starts the next piece, which is
        // a blank.
        fin = t.indexOf(u'\n', i);
        fin = fin < 0 ? t.size() : fin;
    } else if (c == u'/' && i + 1 < t.size() && t[i + 1] == u'*') {
        clase = Clase::Comentario;
        fin = t.indexOf(QLatin1String("*/"), i + 2);
        // An unclosed block comment runs to the end of the text. terminaAbierto relies on this.
        fin = fin < 0 ? t.size() : fin + 2;
    } else if (c == u'\'') {
        clase = Clase::Cadena;
        fin = finCitado(t, i, u'\'');
    } else if (c == u'"') {
        clase = Clase::Nombre;
        fin = finCitado(t, i, u'"');
    } else if (c == u'[') {
        clase = Clase::Nombre;
        fin = finCitado(t, i, u']');
    } else if (c.isDigit()) {
        clase = Clase::Numero;
        fin = finNumero(t, i);
    } else if (letraDePalabra(c)) {
        clase = Clase::Palabra;
        while (fin < t.size() && letraDePalabra(t[fin])) ++fin;
    } else if (operadorDoble(t, i)) {
        fin = i + 2;
    }
    return fin;
}

bool LexicoSql::Token::es(const char* palabra) const {
    // Only words match, compared without regard to case. A quoted name such as [SELECT] never
    // matches.
    return clase == Clase::Palabra && texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

std::vector<LexicoSql::Token> LexicoSql::separar(const QString& t) {
    std::vector<Token> tokens;
    recorrer(t, [&](Clase clase, qsizetype inicio, qsizetype fin) {
        tokens.push_back({clase, t.mid(inicio, fin - inicio)});
    });
    return tokens;
}

qsizetype LexicoSql::siguiente(const std::vector<Token>& tokens, qsizetype i) {
    // Returns tokens.size() when no significant token follows `i`.
    for (qsizetype j = i + 1; j < static_cast<qsizetype>(tokens.size()); ++j)
        if (tokens[std::size_t(j)].significativo()) return j;
    return static_cast<qsizetype>(tokens.size());
}

QString LexicoSql::unir(const std::vector<Token>& tokens) {
    QString texto;
    for (const Token& t : tokens) texto += t.texto;
    return texto;
}

QString LexicoSql::fueraDeCadenas(const QString& texto, const std::function<QString(const QString&)>& cambiar) {
    QString resultado;
    resultado.reserve(texto.size());
    qsizetype tramo = 0;  // where the stretch after the last literal begins
    recorrerLiterales(texto, [&](qsizetype inicio, qsizetype fin) {
        // `cambiar` gets every stretch between literals, including empty ones, and once more for
        // the tail. "a='x' b" calls it with "a=" and " b" and keeps "'x'" as written.
        resultado += cambiar(texto.mid(tramo, inicio - tramo));
        resultado += QStringView(texto).mid(inicio, fin - inicio);
        tramo = fin;
    });
    return resultado + cambiar(texto.mid(tramo));
}

QString LexicoSql::sinCadenas(const QString& texto) {
    QString resultado;
    resultado.reserve(texto.size());
    qsizetype tramo = 0;
    recorrerLiterales(texto, [&](qsizetype inicio, qsizetype fin) {
        // Literals are dropped together with their quotes: "a='x'" becomes "a=".
        resultado += QStringView(texto).mid(tramo, inicio - tramo);
        tramo = fin;
    });
    resultado += QStringView(texto).mid(tramo);
    return resultado;
}

bool LexicoSql::terminaAbierto(const QString& texto) {
    const std::vector<Token> tokens = separar(texto);
    if (tokens.empty()) return false;
    const QString& ultimo = tokens.back().texto;
    // Only the last piece can be open, because an unclosed quote or comment runs to the end of the
    // text.
    switch (tokens.back().clase) {
        case Clase::Cadena:
        case Clase::Nombre: {
            const QChar apertura = ultimo.front();
            return !citadoCerrado(ultimo, apertura == u'[' ? QChar(u']') : apertura);
        }
        case Clase::Comentario:
            return ultimo.startsWith(QLatin1String("/*")) &&
                   (ultimo.size() < 4 || !ultimo.endsWith(QLatin1String("*/")));
        default: return false;
    }
}

}  // namespace ado
