/*
 * Cuts SQL command text into statements in one of two modes. Literal mode searches the raw text,
 * ignoring case, for the listed keywords and skips hits that start inside single-quoted values.
 * Its separar takes the first statement, then repeats on the rest and shifts the offsets. Embedded
 * mode tokenizes with LexicoSql and walks the significant tokens, tracking parenthesis depth and
 * BEGIN/CASE...END depth and recording cut positions. Each span between cuts is trimmed, and empty
 * spans are dropped. limpiar is a separate pre-pass that callers apply before cutting.
 */
#include "platform/ado/SeparadorSentencias.h"

#include "platform/FuncionesBasicas.h"
#include "platform/ado/LexicoSql.h"

#include <vector>

namespace ado {

namespace {

using Token = LexicoSql::Token;

// Which characters of `texto` lie inside a quoted value ('...', with ''
// standing for a quote): a keyword there is part of a value the user typed.
std::vector<bool> dentroDeComillas(const QString& texto) {
    // Quote characters stay false. In a'b''c'd, b and c are true and a and d are false, because
    // the pair '' closes and reopens.
    std::vector<bool> dentro(static_cast<std::size_t>(texto.size()), false);
    bool abierta = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'\'')
            abierta = !abierta;  // '' closes and reopens: still inside
        else
            dentro[static_cast<std::size_t>(i)] = abierta;
    }
    return dentro;
}

// The first keyword at or after `desde` outside a quoted value; -1 when none.
qsizetype primeraPalabraClave(const QString& texto, qsizetype desde) {
    // Each keyword's earliest occurrence outside quotes is found, and the smallest across all
    // keywords wins. In INSERT INTO t VALUES ('fallo en update del lunes') DELETE FROM t, the
    // quoted update is skipped and DELETE is found.
    const std::vector<bool> dentro = dentroDeComillas(texto);
    qsizetype menor = -1;
    for (const QString& clave : SeparadorSentencias::palabrasClave()) {
        qsizetype p = texto.indexOf(clave, desde, Qt::CaseInsensitive);
        while (p >= 0 && dentro[static_cast<std::size_t>(p)]) p = texto.indexOf(clave, p + 1, Qt::CaseInsensitive);
        if (p >= 0 && (menor < 0 || p < menor)) menor = p;
    }
    return menor;
}

QString reemplazar(QString texto, const char* de, const char* a) {
    return texto.replace(QLatin1String(de), QLatin1String(a), Qt::CaseInsensitive);
}

// The significant tokens that follow position i, up to `cuantos`.
std::vector<const Token*> proximos(const std::vector<Token>& tokens, std::size_t i, std::size_t cuantos) {
    // Tokens that are not significant are skipped and do not count toward cuantos.
    std::vector<const Token*> lista;
    for (std::size_t j = i + 1; j < tokens.size() && lista.size() < cuantos; ++j)
        if (tokens[j].significativo()) lista.push_back(&tokens[j]);
    return lista;
}

bool esTran(const Token* t) { return t && (t->es("TRAN") || t->es("TRANSACTION")); }

bool empiezaConExist(const Token* t) {
    // The prefix test also accepts EXISTS.
    return t && t->clase == LexicoSql::Clase::Palabra &&
           t->texto.startsWith(QLatin1String("EXIST"), Qt::CaseInsensitive);
}

// Whether the word at i starts a statement, by the keywords of the embedded
// mode.
bool iniciaSentencia(const std::vector<Token>& tokens, std::size_t i) {
    const Token& t = tokens[i];
    const auto sig = proximos(tokens, i, 2);
    const Token* uno = sig.size() > 0 ? sig[0] : nullptr;
    const Token* dos = sig.size() > 1 ? sig[1] : nullptr;
    // SET, BEGIN and IF start a statement only in the forms below, so the SET of UPDATE t SET x =
    // 1 causes no cut.
    if (t.es("INSERT") || t.es("DELETE") || t.es("UPDATE") || t.es("CREATE") || t.es("DROP") || t.es("ALTER") ||
        t.es("GRANT") || t.es("COMMIT") || t.es("ROLLBACK"))
        return true;
    if (t.es("SET")) return uno && (uno->es("TRANSACTION") || uno->es("NOCOUNT"));
    if (t.es("BEGIN")) return esTran(uno);
    if (t.es("IF")) return empiezaConExist(uno) || (uno && uno->es("NOT") && empiezaConExist(dos));
    return false;
}

// CASE and a BEGIN that is not a transaction's open a block closed by END.
bool abreBloque(const std::vector<Token>& tokens, std::size_t i) {
    // BEGIN TRAN has no END, so counting it as a block would keep everything after it uncut.
    if (tokens[i].es("CASE")) return true;
    const auto sig = proximos(tokens, i, 1);
    return tokens[i].es("BEGIN") && !esTran(sig.empty() ? nullptr : sig.front());
}

bool tras(const Token* anterior) {
    // A keyword after these words belongs to the current statement, as in ON DELETE CASCADE or
    // AFTER INSERT.
    return anterior && (anterior->es("AFTER") || anterior->es("BEFORE") || anterior->es("OF") || anterior->es("FOR") ||
                        anterior->es("ON") || anterior->es("INSTEAD"));
}

bool cierraNocount(const Token* anterior, const Token* penultimo, const Token& t) {
    // SET NOCOUNT is complete once its ON or OFF is read.
    return penultimo && penultimo->es("SET") && anterior->es("NOCOUNT") && (t.es("ON") || t.es("OFF"));
}

// A statement's text without white space or a closing ";" at its ends.
QString recortado(const QString& texto) {
    QString t = texto.trimmed();
    while (t.endsWith(u';')) t = t.chopped(1).trimmed();
    return t;
}

}  // namespace

const QStringList& SeparadorSentencias::palabrasClave() {
    static const QStringList claves = {QStringLiteral("INSERT "),         QStringLiteral("DELETE "),
                                       QStringLiteral("UPDATE "),         QStringLiteral("CREATE "),
                                       QStringLiteral("DROP "),           QStringLiteral("ALTER "),
                                       QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"),
                                       QStringLiteral("ROLLBACK"),        QStringLiteral("IF NOT EXIST"),
                                       QStringLiteral("IF EXIST"),        QStringLiteral("GRANT ")};
    return claves;
}

QString SeparadorSentencias::limpiar(const QString& texto) {
    // The longer forms are replaced before the shorter ones. Replacing BEGIN TRANS first would
    // turn BEGIN TRANSACTION into SET TRANSACTIONACTION. The GO patterns run before the line ends
    // are turned into blanks, since they rely on them.
    QString t = reemplazar(texto, "SET NOCOUNT ON", "");
    t = reemplazar(t, "SET NOCOUNT OFF", "");
    t = reemplazar(t, " GO ", " ");
    t = reemplazar(t, "\r\nGO ", " ");
    t = reemplazar(t, "\r\nGO ", " ");
    t = reemplazar(t, "\r\nGO\r\n", " ");
    t = reemplazar(t, "\r\n", " ");
    t = reemplazar(t, "\r", " ");
    t = reemplazar(t, "BEGIN TRANSACTION", "SET TRANSACTION");
    t = reemplazar(t, "BEGIN TRANS", "SET TRANSACTION");
    t = reemplazar(t, "COMMIT TRANSACTION", "COMMIT");
    t = reemplazar(t, "COMMIT TRANS", "COMMIT");
    t = reemplazar(t, "ROLLBACK TRANSACTION", "ROLLBACK");
    t = reemplazar(t, "ROLLBACK TRANS", "ROLLBACK");
    return t;
}

std::optional<SeparadorSentencias::Tramo> SeparadorSentencias::siguienteLiteral(const QString& texto) const {
    // Text before the first keyword is dropped.
    const qsizetype inicio = primeraPalabraClave(texto, 0);
    if (inicio < 0) return std::nullopt;
    // The search starts one past inicio, so the statement's own keyword is not found again.
    qsizetype fin = primeraPalabraClave(texto, inicio + 1);
    if (fin < 0) fin = texto.size();
    return Tramo{inicio, fin, plataforma::sinBlancosExtremos(texto.mid(inicio, fin - inicio))};
}

std::vector<SeparadorSentencias::Tramo> SeparadorSentencias::separarEmbebido(const QString& texto) const {
    const std::vector<Token> tokens = LexicoSql::separar(texto);
    // The first cut at 0 makes any text before the first keyword a statement of its own.
    std::vector<qsizetype> cortes{0};  // where each statement begins
    int parentesis = 0, bloques = 0;
    const Token* anterior = nullptr;
    const Token* penultimo = nullptr;
    qsizetype posicion = 0;
    // posicion is token i's offset, summed from the lengths of all earlier tokens, significant or
    // not.
    for (std::size_t i = 0; i < tokens.size(); posicion += tokens[i].texto.size(), ++i) {
        const Token& t = tokens[i];
        if (!t.significativo()) continue;
        // A stray ")" cannot push the depth below zero.
        if (t.simbolo("("))
            ++parentesis;
        else if (t.simbolo(")"))
            parentesis = std::max(0, parentesis - 1);
        else if (parentesis == 0 && abreBloque(tokens, i))
            ++bloques;
        else if (parentesis == 0 && t.es("END") && bloques > 0)
            --bloques;
        else if (parentesis == 0 && bloques == 0 && t.simbolo(";"))
            cortes.push_back(posicion + 1);
        else if (parentesis == 0 && bloques == 0 && !tras(anterior) && iniciaSentencia(tokens, i))
            cortes.push_back(posicion);
        // Both trackers are cleared so the next token is not seen as following ON. Otherwise tras
        // would refuse an INSERT right after SET NOCOUNT ON.
        if (cierraNocount(anterior, penultimo, t)) {
            // SET NOCOUNT ON is whole at its ON: what follows starts afresh.
            cortes.push_back(posicion + t.texto.size());
            anterior = penultimo = nullptr;
            continue;
        }
        penultimo = anterior;
        anterior = &t;
    }
    cortes.push_back(texto.size());
    std::vector<Tramo> tramos;
    // Adjacent cuts give empty spans. In SET NOCOUNT ON; INSERT ..., the span holding only ";"
    // trims to nothing and is dropped.
    for (std::size_t k = 0; k + 1 < cortes.size(); ++k) {
        const QString sentencia = recortado(texto.mid(cortes[k], cortes[k + 1] - cortes[k]));
        if (!sentencia.isEmpty()) tramos.push_back({cortes[k], cortes[k + 1], sentencia});
    }
    return tramos;
}

std::optional<SeparadorSentencias::Tramo> SeparadorSentencias::siguiente(const QString& texto) const {
    if (modo_ == Modo::Literal) return siguienteLiteral(texto);
    // In embedded mode the whole text is split and only the first statement is kept.
    auto tramos = separarEmbebido(texto);
    if (tramos.empty()) return std::nullopt;
    return tramos.front();
}

std::vector<SeparadorSentencias::Tramo> SeparadorSentencias::separar(const QString& texto) const {
    if (modo_ == Modo::Embebido) return separarEmbebido(texto);
    std::vector<Tramo> tramos;
    qsizetype base = 0;
    QString resto = texto;
    // resto starts at the previous statement's end, which is where the next keyword was found, and
    // base turns offsets in resto back into offsets in texto.
    while (auto tramo = siguienteLiteral(resto)) {
        tramos.push_back({base + tramo->inicio, base + tramo->fin, tramo->sentencia});
        base += tramo->fin;
        resto = resto.mid(tramo->fin);
    }
    return tramos;
}

}  // namespace ado
