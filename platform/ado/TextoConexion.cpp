/*
 * Parses a connection text of "key=value" pieces separated by ";" into an ordered list of pairs,
 * and writes values so that such a parse gives them back unchanged. The constructor walks the text
 * one piece at a time and hands each value to leerValor. leerValor takes a value wrapped in braces
 * literally, with "}}" standing for one "}", and escrito applies that rule in reverse. Key lookups
 * in valor, contiene and otros ignore case. valor honours the order of the keys asked for,
 * contiene tells whether any of them is present, and otros returns the pairs whose keys are not
 * among those known.
 */
#include "platform/ado/TextoConexion.h"

namespace ado {

namespace {

// False for an empty list of keys.
bool esUnaDe(const QString& clave, const QStringList& claves) {
    for (const QString& c : claves)
        if (clave.compare(c, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// When no ";" follows, the end of the text closes the pair, so the last pair needs no trailing
// ";".
qsizetype finDelPar(const QString& texto, qsizetype desde) {
    const qsizetype puntoYComa = texto.indexOf(u';', desde);
    return puntoYComa < 0 ? texto.size() : puntoYComa;
}

}  // namespace

// Duplicate keys are all kept, in text order. A piece with an empty key is dropped, but its value
// is still read so that a braced ";" does not split it. Example: "Driver={a;b}; Uid = x ;" gives
// ("Driver","a;b") and ("Uid","x").
TextoConexion::TextoConexion(const QString& texto) {
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        const qsizetype puntoYComa = finDelPar(texto, inicio);
        // This "=" may belong to a later piece; the comparison with puntoYComa below catches that
        // case.
        const qsizetype igual = texto.indexOf(u'=', inicio);
        // A piece without "=" names nothing.
        if (igual < 0 || igual > puntoYComa) {
            inicio = puntoYComa + 1;
            continue;
        }
        const QString clave = texto.mid(inicio, igual - inicio).trimmed();
        qsizetype fin = 0;
        const QString valor = leerValor(texto, igual + 1, fin);
        if (!clave.isEmpty()) pares_.emplace_back(clave, valor);
        // fin is the ";" or the end after the value, so a ";" inside braces has already been
        // passed over.
        inicio = fin + 1;
    }
}

// Sets fin to the index of the ";" (or the text's length) that ends the value's pair. Leading
// blanks before a brace are skipped. Example: "{a}}b}" gives "a}b".
QString TextoConexion::leerValor(const QString& texto, qsizetype desde, qsizetype& fin) {
    qsizetype i = desde;
    while (i < texto.size() && texto[i].isSpace()) ++i;
    if (i < texto.size() && texto[i] == u'{') {
        QString valor;
        for (qsizetype j = i + 1; j < texto.size(); ++j) {
            if (texto[j] != u'}') {
                valor += texto[j];
                continue;
            }
            if (j + 1 < texto.size() && texto[j + 1] == u'}') {
                valor += u'}';
                ++j;
                continue;
            }
            // Whatever stands between the closing brace and the ";" is not
            // part of the value.
            fin = finDelPar(texto, j + 1);
            return valor;
        }
        // A brace never closed is no quoting: the value is read as written.
    }
    // Unbraced, or a brace never closed: the value runs from desde to the next ";", trimmed, and
    // keeps the brace as written.
    fin = finDelPar(texto, desde);
    return texto.mid(desde, fin - desde).trimmed();
}

// Braces are needed when the value holds a character the parser treats specially, or has edge
// blanks that trimming would lose. Example: "a}b" becomes "{a}}b}". An empty value is returned as
// it is.
QString TextoConexion::escrito(const QString& valor) {
    const bool ambiguo = valor.contains(u';') || valor.contains(u'=') || valor.contains(u'{') || valor.contains(u'}') ||
                         (!valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace()));
    if (!ambiguo) return valor;
    return u'{' + QString(valor).replace(u'}', QStringLiteral("}}")) + u'}';
}

// The first key of claves that is present wins, whatever its place in the text. Among duplicates
// the first pair wins. Returns an empty string when none is present.
QString TextoConexion::valor(const QStringList& claves) const {
    for (const QString& c : claves)
        for (const auto& [clave, valor] : pares_)
            if (clave.compare(c, Qt::CaseInsensitive) == 0) return valor;
    return {};
}

bool TextoConexion::contiene(const QStringList& claves) const {
    for (const auto& par : pares_)
        if (esUnaDe(par.first, claves)) return true;
    return false;
}

// Keeps text order and duplicates.
std::vector<std::pair<QString, QString>> TextoConexion::otros(const QStringList& conocidas) const {
    std::vector<std::pair<QString, QString>> resto;
    for (const auto& par : pares_)
        if (!esUnaDe(par.first, conocidas)) resto.push_back(par);
    return resto;
}

}  // namespace ado
