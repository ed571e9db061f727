#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace ado {

// Cuts a SQL text into tokens, keeping every character: joined again the
// tokens give back the text. Quoted literals ('...'), quoted names ("..." and
// [...]) and comments are tokens of their own, so nothing inside them is taken
// for a keyword.
class LexicoSql {
public:
    enum class Clase { Espacio, Comentario, Palabra, Numero, Cadena, Nombre, Simbolo };
    struct Token {
        Clase clase;
        QString texto;
        bool es(const char* palabra) const;  // a word, ignoring case
        bool simbolo(const char* s) const { return clase == Clase::Simbolo && texto == QLatin1String(s); }
        bool significativo() const { return clase != Clase::Espacio && clase != Clase::Comentario; }
    };

    static std::vector<Token> separar(const QString& texto);
    // Each token in turn as `cada(clase, inicio, fin)`, without copying it
    // out: for a pass that reads few of them (a statement may hold thousands
    // of literals).
    template <typename Cada>
    static void recorrer(const QString& texto, Cada&& cada) {
        Clase clase = Clase::Simbolo;
        for (qsizetype i = 0; i < texto.size();) {
            const qsizetype fin = finDeToken(texto, i, clase);
            cada(clase, i, fin);
            i = fin;
        }
    }
    // Where the token that starts at `inicio` ends, and its class.
    static qsizetype finDeToken(const QString& texto, qsizetype inicio, Clase& clase);
    static QString unir(const std::vector<Token>& tokens);
    // The first token after `i` that is neither blank nor comment; the
    // tokens' count when none is (-1 for `i` asks from the first).
    static qsizetype siguiente(const std::vector<Token>& tokens, qsizetype i);

    // The text with `cambiar` applied to each stretch between quoted
    // literals ('...'), the literals kept as written: a rewriting of names
    // never touches a value the user typed.
    static QString fueraDeCadenas(const QString& texto, const std::function<QString(const QString&)>& cambiar);
    // The text with every quoted literal left out, to look for names in.
    static QString sinCadenas(const QString& texto);
    // The text ends inside a quoted piece or a "/* ... */" comment that was
    // never closed: whatever is written after it would become part of it.
    static bool terminaAbierto(const QString& texto);
};

}  // namespace ado
