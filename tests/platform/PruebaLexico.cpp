// The passes that look only for the quoted literals of a statement (the
// synonyms' and the journal lines' search) against the same pass over its
// tokens: the stretches between literals, the literals kept as written, on
// texts where a quote hides in a comment, a quoted name or a doubled quote,
// and where a literal is never closed.

#include "platform/ado/LexicoSql.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using ado::LexicoSql;

// What each pass means, written over the tokens.
QString sinCadenasPorTokens(const QString& texto) {
    QString resultado;
    for (const LexicoSql::Token& t : LexicoSql::separar(texto))
        if (t.clase != LexicoSql::Clase::Cadena) resultado += t.texto;
    return resultado;
}

QString marcarPorTokens(const QString& texto) {
    QString resultado, tramo;
    for (const LexicoSql::Token& t : LexicoSql::separar(texto)) {
        if (t.clase != LexicoSql::Clase::Cadena) {
            tramo += t.texto;
            continue;
        }
        resultado += u'<' + tramo + u'>' + t.texto;
        tramo.clear();
    }
    return resultado + u'<' + tramo + u'>';
}

const char* const Textos[] = {
    "",
    "SELECT 1",
    "'solo'",
    "SELECT * FROM MA_CUENTAS WHERE CODIGO IN ('1.1','1.2','O''Brien')",
    "'a''b''' , 'c'",
    "SELECT '--no es comentario' -- 'tampoco es literal'\nFROM T",
    "SELECT /* 'dentro' */ [una 'columna'], \"otra 'más'\" FROM T WHERE X = 'ñandú'",
    "UPDATE T SET A = 'sin cerrar",
    "SELECT 'a''",
    "INSERT INTO T VALUES ('x'),('y'),(''),('''')",
};

TEST(LexicoSqlLiterales, CadaPasadaDiceLoMismoQueSusTokens) {
    for (const char* c : Textos) {
        const QString texto = QString::fromUtf8(c);
        EXPECT_EQ(LexicoSql::sinCadenas(texto), sinCadenasPorTokens(texto)) << c;
        EXPECT_EQ(
            LexicoSql::fueraDeCadenas(texto, [](const QString& tramo) { return u'<' + tramo + u'>'; }),
            marcarPorTokens(texto))
            << c;
    }
}

TEST(LexicoSqlLiterales, RecorrerDaLosMismosTokensSinCopiarlos) {
    for (const char* c : Textos) {
        const QString texto = QString::fromUtf8(c);
        QStringList partes;
        QList<LexicoSql::Clase> clases;
        LexicoSql::recorrer(texto, [&](LexicoSql::Clase clase, qsizetype inicio, qsizetype fin) {
            partes << texto.mid(inicio, fin - inicio);
            clases << clase;
        });
        const std::vector<LexicoSql::Token> tokens = LexicoSql::separar(texto);
        ASSERT_EQ(qsizetype(tokens.size()), partes.size()) << c;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(partes[qsizetype(i)], tokens[i].texto) << c;
            EXPECT_EQ(clases[qsizetype(i)], tokens[i].clase) << c;
        }
        EXPECT_EQ(partes.join(QString()), texto) << c;
    }
}

}  // namespace
