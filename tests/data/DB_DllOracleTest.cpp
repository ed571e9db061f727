// The session's Oracle paths on a session whose connection text names Oracle
// while the database is the embedded one: what reaches the connection (the
// statement trace, before the embedded engine's own rewriting) and what comes
// back. The table carries a column called ROWNUM, so the ROWNUM conditions
// made from a TOP run here too.

#include "SesionDePrueba.h"

#include "data/ActualizarDatoScript.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

namespace {

namespace estilo = plataforma::estilo;

// Fixture that opens the embedded database as a plain session and builds NUMERADA with three rows.
// It then reopens that database as an Oracle session, so every test below starts from the same
// table, and the tests expect the statement trace to hold only what they themselves send.
class DB_DllOracleSesion : public SesionDePrueba {
protected:
    // Each step can fail fatally. Returning on HasFatalFailure keeps later steps from running
    // against a session that never opened or a table that was never built.
    void SetUp() override {
        SesionDePrueba::SetUp();
        if (HasFatalFailure()) return;
        abrir();
        if (HasFatalFailure()) return;
        // The row values feed the cases. A's Nombre 'Aa-b' has length 4 and its dash at 3. B's
        // 'B-b-b' has its dash at 2. C's 'Ccc' has none. Only A has a NULL Nota, and Largo starts
        // NULL in every row. The ROWNUM column maps 1, 2, 3 to C, A, B.
        for (const char* sentencia : {
                 "CREATE TABLE NUMERADA (ROWNUM INTEGER, Codigo VARCHAR(10), Nombre VARCHAR(30), "
                 "Nota VARCHAR(10), Largo INTEGER)",
                 "INSERT INTO NUMERADA (ROWNUM, Codigo, Nombre, Nota) VALUES (1, 'C', 'Ccc', 'x')",
                 "INSERT INTO NUMERADA (ROWNUM, Codigo, Nombre, Nota) VALUES (2, 'A', 'Aa-b', NULL)",
                 "INSERT INTO NUMERADA (ROWNUM, Codigo, Nombre, Nota) VALUES (3, 'B', 'B-b-b', 'y')",
             })
            crear(QString::fromUtf8(sentencia));
        if (HasFatalFailure()) return;
        // The switch to Oracle comes only after the table exists.
        abrirComoOracle();
    }

    // Every row's fields, "," between fields and "|" between rows.
    static QString filas(ado::Recordset& rs) {
        QStringList lineas;
        // A closed recordset, as after an aborted open, reads as "(cerrado)" rather than an empty
        // string, so a failed open can't pass for a query that found no rows.
        if (rs.State() == ado::estado::Cerrado) return QStringLiteral("(cerrado)");
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList campos;
            // Fields go through texto(), so a NULL shows as an empty field. In "A,,4|B,B," that
            // gives A's NULL Nota and B's NULL Largo.
            for (long i = 0; i < rs.FieldCount(); ++i) campos << rs.Fields(i).Value().texto();
            lineas << campos.join(u',');
        }
        return lineas.join(u'|');
    }

    // Reads back through the connection object itself rather than through the session's
    // AbrirRecordset, and is used to check what earlier statements left in the table.
    QString leer(const QString& consulta) {
        ado::Recordset rs;
        rs.Open(consulta, db->gCnn());
        return filas(rs);
    }
};

// One query case: the text handed to AbrirRecordset, the single statement expected in the trace,
// and the expected rows in filas' format.
struct CasoConsulta {
    const char* nombre;
    const char* sentencia;
    const char* enviada;  // the text the connection received
    const char* filas;
};

// In TopYOrderBy the condition ROWNUM <= 2 lands before ORDER BY and is tested against the table's
// ROWNUM column. Rows 1 and 2 are C and A, sorted to "A|C", so B is left out even though it sorts
// before C. In MarcaQuitadaAntes the "@Admin_" mark is dropped before the rewrite turns [Codigo]
// into "Codigo".
const CasoConsulta casosConsulta[] = {
    {"CorchetesYLen", "SELECT [Codigo], LEN(Nombre) FROM NUMERADA WHERE Codigo = 'A'",
     "SELECT \"Codigo\", LENGTH(Nombre) FROM NUMERADA WHERE Codigo = 'A'", "A,4"},
    {"Substring", "SELECT SUBSTRING(Nombre, 1, 2) FROM NUMERADA WHERE Codigo = 'B'",
     "SELECT SUBSTR(Nombre, 1, 2) FROM NUMERADA WHERE Codigo = 'B'", "B-"},
    {"TopYOrderBy", "SELECT TOP 2 Codigo FROM NUMERADA ORDER BY Codigo",
     "SELECT  Codigo FROM NUMERADA    WHERE ROWNUM <= 2  ORDER BY Codigo", "A|C"},
    // INSTR takes the searched text first: with the arguments in SQL
    // Server's order every position would be 0.
    {"CharindexDevuelveLaPosicion", "SELECT Codigo, CHARINDEX('-', Nombre) FROM NUMERADA ORDER BY Codigo",
     "SELECT Codigo, InStr(Nombre, '-') FROM NUMERADA ORDER BY Codigo", "A,3|B,2|C,0"},
    {"VacioEsNulo", "SELECT Codigo FROM NUMERADA WHERE Nota = '' ORDER BY Codigo",
     "SELECT Codigo FROM NUMERADA WHERE Nota  IS NULL  ORDER BY Codigo", "A"},
    {"MarcaQuitadaAntes", "SELECT [Codigo] FROM @Admin_NUMERADA WHERE ROWNUM = 1",
     "SELECT \"Codigo\" FROM NUMERADA WHERE ROWNUM = 1", "C"},
};

class DB_DllOracleConsulta : public DB_DllOracleSesion, public ::testing::WithParamInterface<CasoConsulta> {};

TEST_P(DB_DllOracleConsulta, SeReescribeAlAbrirYElLlamadorGuardaElTextoSinReescribir) {
    const CasoConsulta& caso = GetParam();
    QString sentencia = QString::fromUtf8(caso.sentencia);
    ado::Recordset rs;

    // The call uses its default arguments, which rewrite the text; compare the call that passes
    // false further down. The text goes in by reference, and the test checks afterwards what was
    // left in the caller's variable.
    db->AbrirRecordset(sentencia, rs);

    EXPECT_EQ(trazadas(), QStringList{QString::fromUtf8(caso.enviada)});
    EXPECT_EQ(filas(rs), QString::fromUtf8(caso.filas));
    // The caller's variable holds the text after the synonyms only.
    EXPECT_EQ(sentencia, QString::fromUtf8(caso.sentencia).remove(QStringLiteral("@Admin_")));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// The lambda turns each case's nombre into the test's name, so a failure names the case, for
// example Casos/DB_DllOracleConsulta.SeReescribe.../TopYOrderBy.
INSTANTIATE_TEST_SUITE_P(Casos, DB_DllOracleConsulta, ::testing::ValuesIn(casosConsulta), [](const auto& caso) {
    return std::string(caso.param.nombre);
});

TEST_F(DB_DllOracleSesion, SinConversionSeEnviaElTextoDeLosSinonimos) {
    QString sentencia = QStringLiteral("SELECT TOP 1 [Codigo] FROM @Admin_NUMERADA WHERE Codigo = 'A'");
    ado::Recordset rs;

    // With the last argument false, the session sends TOP and the brackets as written and only
    // drops the "@Admin_" mark, both in the trace and in the caller's variable. The result "A"
    // shows the embedded engine runs that unrewritten text.
    db->AbrirRecordset(sentencia, rs, {}, 0, 1, -1, false);

    const QString sinMarca = QStringLiteral("SELECT TOP 1 [Codigo] FROM NUMERADA WHERE Codigo = 'A'");
    EXPECT_EQ(trazadas(), QStringList{sinMarca});
    EXPECT_EQ(sentencia, sinMarca);
    EXPECT_EQ(filas(rs), QStringLiteral("A"));
}

TEST_F(DB_DllOracleSesion, UnaComillaSinParLlegaAlTratamientoDeErrores) {
    // The quote opened before A is never closed, so the text can't be split into literals.
    QString sentencia = QStringLiteral("SELECT Codigo FROM NUMERADA WHERE Codigo = 'A");
    ado::Recordset rs;

    db->AbrirRecordset(sentencia, rs);

    // ASSERT rather than EXPECT, so the [0] lookups below run only when exactly one message was
    // shown.
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_TRUE(dialogos.mensajes()[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (5) ")))
        << dialogos.mensajes()[0].texto.toStdString();
    EXPECT_TRUE(dialogos.mensajes()[0].titulo.startsWith(QStringLiteral("AbrirRecordset - ")));
    EXPECT_EQ(dialogos.mensajes()[0].estilo, estilo::AbortarReintentarIgnorar | estilo::Critico);
    // Abort: nothing was sent and the recordset stays closed.
    EXPECT_TRUE(trazadas().isEmpty());
    EXPECT_EQ(rs.State(), ado::estado::Cerrado);
}

TEST_F(DB_DllOracleSesion, LosComandosSeReescribenSentenciaPorSentencia) {
    // The lines are separated by CRLF. Only the two UPDATEs show up in the trace, each rewritten
    // on its own. LEN followed by a blank and then "(" also becomes LENGTH(.
    QString texto = QStringLiteral(
        "BEGIN TRANSACTION\r\n"
        "UPDATE NUMERADA SET Nota = SUBSTRING(Nombre, 1, 1) WHERE [Codigo] = 'B'\r\n"
        "UPDATE NUMERADA SET Largo = LEN (Nombre) WHERE Codigo = 'A'\r\n"
        "COMMIT TRANSACTION");
    long afectadas = 0;

    db->EjecutaConsultaSQL(texto, &afectadas);

    EXPECT_EQ(
        trazadas(), (QStringList{
                        QStringLiteral("UPDATE NUMERADA SET Nota = SUBSTR(Nombre, 1, 1) WHERE \"Codigo\" = 'B'"),
                        QStringLiteral("UPDATE NUMERADA SET Largo = LENGTH(Nombre) WHERE Codigo = 'A'"),
                    }));
    EXPECT_EQ(db->gCnn().errors().Count(), 0);
    // Each UPDATE touches one row, B then A, so the count adds up to 2.
    EXPECT_EQ(afectadas, 2);
    // EjecutaConsultaSQL empties the caller's text once it has run.
    EXPECT_TRUE(texto.isEmpty());
    // A's Largo is 4, the length of 'Aa-b', and its Nota stays NULL. B's Nota is 'B', the first
    // character of 'B-b-b', and its Largo stays NULL.
    EXPECT_EQ(
        leer(QStringLiteral("SELECT Codigo, Nota, Largo FROM NUMERADA WHERE Codigo IN ('A', 'B') ORDER BY Codigo")),
        QStringLiteral("A,,4|B,B,"));
}

TEST_F(DB_DllOracleSesion, ExisteEnTablaReescribeSuConsultaPropiaYNoLaDelLlamador) {
    // The key " C " is sent trimmed as 'C', and the column is trimmed with LTRIM(RTRIM()). The TOP
    // 1 of the method's own query becomes the condition "AND ROWNUM <= 1" after the WHERE clause.
    EXPECT_TRUE(db->ExisteEnTabla(QStringLiteral("NUMERADA"), QStringLiteral(" C ")));
    EXPECT_EQ(
        trazadas(), QStringList{QStringLiteral(
                        "SELECT   * FROM NUMERADA with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='C'  AND ROWNUM <= 1  ")});
    // Empties the trace so the second call's trace is checked on its own.
    olvidarTraza();

    ado::Recordset rs;
    // Passing a column name and a recordset gives a query whose TOP 1 reaches the trace
    // unrewritten. The recordset is left positioned on the found row, so its Nombre can be read
    // afterwards.
    EXPECT_TRUE(db->ExisteEnTabla(QStringLiteral("NUMERADA"), QStringLiteral("A"), QStringLiteral("Codigo"), &rs));
    EXPECT_EQ(
        trazadas(),
        QStringList{QStringLiteral("SELECT TOP 1  * FROM NUMERADA with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='A'")});
    EXPECT_EQ(rs.Fields(QStringLiteral("Nombre")).Value().texto(), QStringLiteral("Aa-b"));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// A statement whose quote is never closed cannot be rewritten, so it never
// runs; the batch must count as failed and be undone, not committed with
// the statements before it.
TEST_F(DB_DllOracleSesion, UnLoteQueNoSePuedeReescribirSeDeshaceYSeInforma) {
    // Outputs of GActualizarDatoScript, filled in through references.
    bool huboError = false;
    long numero = 0;
    QString enviada, mensaje;

    // The first statement is valid. In the second, the quote before x pairs with the one after
    // "Codigo =", which leaves the quote after A open.
    datos::GActualizarDatoScript(
        *db,
        {QStringLiteral("INSERT INTO NUMERADA (ROWNUM, Codigo) VALUES (4, 'D')"),
         QStringLiteral("UPDATE NUMERADA SET Nota = 'x y WHERE Codigo = 'A'")},
        huboError, numero, false, false, enviada, mensaje, false);

    EXPECT_TRUE(huboError);
    EXPECT_TRUE(mensaje.contains(QStringLiteral("argumento no válido"))) << mensaje.toStdString();
    // A count of "0" shows the INSERT that ran before the failing statement did not stay in the
    // table.
    EXPECT_EQ(leer(QStringLiteral("SELECT COUNT(*) FROM NUMERADA WHERE Codigo = 'D'")), QStringLiteral("0"));
    // An empty result means A's Nota is still NULL, so the UPDATE never took effect.
    EXPECT_EQ(leer(QStringLiteral("SELECT Nota FROM NUMERADA WHERE Codigo = 'A'")), QString());
}

// ---- A session that is not an Oracle one -------------------------------------------

class DB_DllOracleSesionComun : public SesionDePrueba {};

// On a session that isn't an Oracle one, ORACLE_Dicc returns every text unchanged, including one
// with an unclosed quote, and AbrirRecordset sends TOP exactly as written.
TEST_F(DB_DllOracleSesionComun, ElTextoQuedaComoEstaAunConTop) {
    abrir();
    for (const char* texto :
         {"SELECT TOP 1 * FROM MA_CUENTAS WHERE Codigo = ''", "LEN",
          "SELECT CHARINDEX('-', [Codigo]) FROM MA_CUENTAS WHERE F = '01/02/2024'",
          "SELECT * FROM MA_CUENTAS WHERE Codigo = 'A"}) {
        EXPECT_EQ(db->ORACLE_Dicc(QString::fromUtf8(texto)), QString::fromUtf8(texto));
    }
    QString sentencia = QStringLiteral("SELECT TOP 1 Codigo FROM MA_CUENTAS ORDER BY Codigo");
    ado::Recordset rs;
    db->AbrirRecordset(sentencia, rs);
    EXPECT_EQ(trazadas(), QStringList{sentencia});
}

}  // namespace
