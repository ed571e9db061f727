/*
 * Checks that ado::DialectoSqlite::reescribir turns SQL Server statement text into the exact
 * SQLite text expected, one parameterized Google Test case per row of two tables of input and
 * output pairs. The first suite uses a dialect built with no arguments. The second builds the
 * dialect with a catalogue callback that reports each column's type, so the rows can show which
 * date literals change only once a column is known to hold dates. Every comparison covers the
 * whole string, spacing included.
 */
#include "ConexionDePrueba.h"

#include "platform/ado/DialectoSqlite.h"
#include "platform/ado/Recordset.h"

#include <QLocale>

namespace {

// One test row: the statement as written for SQL Server and the exact text expected back. Both are
// UTF-8 C strings, read with QString::fromUtf8 so that rows such as the one with 'ñandú' keep
// their non-ASCII characters.
struct Reescritura {
    const char* entrada;
    const char* salida;
};

// Exact texts: what the program writes for SQL Server, and what reaches SQLite.
const Reescritura reescrituras[] = {
    // table hints, in any spacing and case
    {"select  top 1 * from AUX_ERR  with(nolock) ", "select * from AUX_ERR LIMIT 1   "},
    {"SELECT * FROM T WITH (NOLOCK) WHERE A = 1", "SELECT * FROM T  WHERE A = 1"},
    {"SELECT * FROM T with ( nolock , rowlock ) , U (NOLOCK)", "SELECT * FROM T  , U "},
    {"SELECT 'with(nolock)' FROM T", "SELECT 'with(nolock)' FROM T"},
    // TOP moves to the end of its own (sub)query
    {"SELECT TOP 10 A FROM T ORDER BY A", "SELECT A FROM T ORDER BY A LIMIT 10"},
    {"SELECT DISTINCT TOP (5) A FROM T", "SELECT DISTINCT A FROM T LIMIT 5"},
    {"SELECT A FROM T WHERE B IN (SELECT TOP 1 B FROM U ORDER BY C) AND D = 1",
     "SELECT A FROM T WHERE B IN (SELECT B FROM U ORDER BY C LIMIT 1) AND D = 1"},
    {"SELECT TOP 100 PERCENT A FROM T ORDER BY A", "SELECT A FROM T ORDER BY A"},
    {"SELECT TOP 3 A FROM T;", "SELECT A FROM T LIMIT 3;"},
    // names and functions
    {"SELECT [Codigo], [Desc ripcion] FROM [dbo].[MA_CUENTAS]",
     "SELECT \"Codigo\", \"Desc ripcion\" FROM \"MA_CUENTAS\""},
    // the owner goes from qualified names, never from literals, quoted names
    // or another database's names
    {"SELECT b.IdFamilia FROM dbo.V_TA_FAMILIAS b", "SELECT b.IdFamilia FROM V_TA_FAMILIAS b"},
    {"select * from DBO.T join Dbo . U on T.A = U.A", "select * from T join U on T.A = U.A"},
    {"SELECT A FROM [DBO].T WHERE B IN (SELECT B FROM dbo.[U V])",
     "SELECT A FROM T WHERE B IN (SELECT B FROM \"U V\")"},
    {"UPDATE dbo.T SET A = 1 WHERE EXISTS (SELECT 1 FROM dbo.U)", "UPDATE T SET A = 1 WHERE EXISTS (SELECT 1 FROM U)"},
    {"SELECT 'dbo.T', \"dbo.T\", [dbo.T] FROM T", "SELECT 'dbo.T', \"dbo.T\", \"dbo.T\" FROM T"},
    {"SELECT dbo, a.dbo FROM base.dbo.T a, dbo_x.U", "SELECT dbo, a.dbo FROM base.dbo.T a, dbo_x.U"},
    {"SELECT ISNULL(A, 0), LEN(B), SUBSTRING(C, 1, 2) FROM T",
     "SELECT IFNULL(A, 0), LENGTH(RTRIM(B)), SUBSTR(C, 1, 2) FROM T"},
    // "+" joins texts where a literal text shows it, and adds where a number does
    {"SELECT A + ' - ' + [B] FROM T WHERE C = N'x' + RTRIM(D)",
     "SELECT A || ' - ' || \"B\" FROM T WHERE C = 'x' || RTRIM(D)"},
    {"SELECT '1' + 1, A + B, 'a+b', T.A + (B + 'c') FROM T", "SELECT '1' + 1, A + B, 'a+b', T.A || (B || 'c') FROM T"},
    {"SELECT Charindex('-', Codigo) FROM T", "SELECT INSTR(Codigo, '-') FROM T"},
    {"SELECT CHARINDEX('.', SUBSTRING(C, CHARINDEX('-', C), 9)) FROM T",
     "SELECT INSTR(SUBSTR(C, INSTR(C, '-'), 9), '.') FROM T"},
    {"SELECT CHARINDEX('a', B, 3) FROM T", "SELECT CHARINDEX('a', B, 3) FROM T"},
    {"SELECT GETDATE()", "SELECT datetime('now', 'localtime')"},
    {"SELECT 'ISNULL(x)', N'ñandú' FROM T", "SELECT 'ISNULL(x)', 'ñandú' FROM T"},
    // a name never closed keeps every character: its last one (here a quote) used to go
    {"SELECT [Codigo FROM T WHERE A = 'x'", "SELECT \"Codigo FROM T WHERE A = 'x'\""},
    {"SELECT [a]]", "SELECT \"a]\""},
    {"SELECT \"a\"\"", "SELECT \"a\"\"\""},
    // dates in the workstation's order, only where compared
    {"SELECT * FROM T WHERE Fecha >= '05/03/2024' AND Fecha < '6/3/2024'",
     "SELECT * FROM T WHERE Fecha >= '2024-03-05' AND Fecha < '2024-03-06'"},
    {"SELECT * FROM T WHERE Fecha BETWEEN '01/02/2024' AND '29/02/2024 23:59:59'",
     "SELECT * FROM T WHERE Fecha BETWEEN '2024-02-01' AND '2024-02-29 23:59:59'"},
    {"SELECT * FROM T WHERE F IN ('01/02/2024', '02/02/2024') AND G = '03/02/2024'",
     "SELECT * FROM T WHERE F IN ('2024-02-01', '2024-02-02') AND G = '2024-02-03'"},
    {"SELECT * FROM T WHERE F <> '31/12/2023' OR F != '30/12/2023'",
     "SELECT * FROM T WHERE F <> '2023-12-31' OR F != '2023-12-30'"},
    {"INSERT INTO T (Motivo, Fecha) VALUES ('05/03/2024', '05/03/2024')",
     "INSERT INTO T (Motivo, Fecha) VALUES ('05/03/2024', '05/03/2024')"},
    // a text function's result is compared as text: an account code shaped
    // like a date ("9.9.05", "1.1.01") stays what it is
    {"SELECT D FROM T WHERE LTRIM(RTRIM(C)) IN ('9.9.05', '1.1.01') AND F = '01/02/2024'",
     "SELECT D FROM T WHERE LTRIM(RTRIM(C)) IN ('9.9.05', '1.1.01') AND F = '2024-02-01'"},
    {"SELECT D FROM T WHERE LTRIM(RTRIM(C)) = '9.9.05' OR UPPER(D) <> '1/2/24' OR F IN ('01/02/2024')",
     "SELECT D FROM T WHERE LTRIM(RTRIM(C)) = '9.9.05' OR UPPER(D) <> '1/2/24' OR F IN ('2024-02-01')"},
    {"UPDATE T SET Motivo = '05/03/2024' WHERE Fecha = '05/03/2024'",
     "UPDATE T SET Motivo = '05/03/2024' WHERE Fecha = '2024-03-05'"},
    {"SELECT * FROM T WHERE F = '2024-03-05' AND G = '31/02/2024' AND H = 'abc'",
     "SELECT * FROM T WHERE F = '2024-03-05' AND G = '31/02/2024' AND H = 'abc'"},
    {"SELECT * FROM T WHERE A = 1 AND B BETWEEN 1 AND 2 AND C = 'x' AND D > '01/01/2024'",
     "SELECT * FROM T WHERE A = 1 AND B BETWEEN 1 AND 2 AND C = 'x' AND D > '2024-01-01'"},
};

// Google Test finds this overload by argument-dependent lookup, since it sits in the same unnamed
// namespace as Reescritura. It prints only the input statement when a case fails, instead of a raw
// byte dump of the struct.
void PrintTo(const Reescritura& r, std::ostream* os) { *os << r.entrada; }

// Empty fixture; it exists only to carry Reescritura as the parameter type for the suite built
// from reescrituras.
class Dialecto : public ::testing::TestWithParam<Reescritura> {};

}  // namespace

// Each case builds a new dialect without a catalogue, so no column is known to be a date column.
// EXPECT_EQ compares the full text, so leftover spaces count: removing "with(nolock)" from the
// first row leaves trailing blanks that the expected text must match.
TEST_P(Dialecto, ReescribeExactamente) {
    EXPECT_EQ(
        ado::DialectoSqlite().reescribir(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().salida));
}

// ValuesIn makes one test per element of reescrituras, in array order. Adding a row to the array
// is enough to add a case.
INSTANTIATE_TEST_SUITE_P(Sentencias, Dialecto, ::testing::ValuesIn(reescrituras));

namespace {

// With the catalogue at hand: only the date columns of the target table get
// the ISO form of a stored date.
const Reescritura almacenadas[] = {
    {"INSERT INTO MV_X (Motivo, [Fecha], Alta) VALUES ('05/03/2024', '05/03/2024 10:20', '2024-01-02')",
     "INSERT INTO MV_X (Motivo, \"Fecha\", Alta) VALUES ('05/03/2024', '2024-03-05 10:20:00', '2024-01-02')"},
    {"insert into dbo.MV_X (Fecha, Motivo) values ('01/02/2024', 'a'), ('02/02/2024', '03/02/2024')",
     "insert into MV_X (Fecha, Motivo) values ('2024-02-01', 'a'), ('2024-02-02', '03/02/2024')"},
    {"UPDATE MV_X SET Motivo = '05/03/2024', Fecha = '06/03/2024' WHERE Fecha < '07/03/2024'",
     "UPDATE MV_X SET Motivo = '05/03/2024', Fecha = '2024-03-06' WHERE Fecha < '2024-03-07'"},
    {"UPDATE OTRA SET Fecha = '06/03/2024'", "UPDATE OTRA SET Fecha = '06/03/2024'"},
    {"INSERT INTO MV_X (Fecha) SELECT '05/03/2024'", "INSERT INTO MV_X (Fecha) SELECT '05/03/2024'"},
};

// A separate fixture, so these rows run only against the dialect built with the catalogue callback
// and not against the plain one.
class DialectoConCatalogo : public ::testing::TestWithParam<Reescritura> {};

}  // namespace

// The dialect is built once per case with a callback that answers a table and column name with a
// type name. Every other combination is reported as text, so its literals must stay untouched.
TEST_P(DialectoConCatalogo, ReescribeLasFechasDeColumnasDeFecha) {
    // The names are compared by exact, case-sensitive equality. Only MV_X.Fecha and MV_X.Alta come
    // back as "datetime". In the first row, Motivo is reported as varchar(250), so its
    // '05/03/2024' stays as written. Fecha turns '05/03/2024 10:20' into '2024-03-05 10:20:00',
    // with seconds added. Alta already holds '2024-01-02' and is left as is.
    const ado::DialectoSqlite dialecto([](const QString& tabla, const QString& columna) {
        const bool fecha =
            tabla == QLatin1String("MV_X") && (columna == QLatin1String("Fecha") || columna == QLatin1String("Alta"));
        // Every other column, including any column of OTRA, gets "varchar(250)". This is why the
        // UPDATE OTRA row expects its date literal unchanged.
        return fecha ? QStringLiteral("datetime") : QStringLiteral("varchar(250)");
    });
    // Same full-text comparison as the plain suite. The INSERT … SELECT row expects no change even
    // though Fecha is a date column, because its value comes from a SELECT rather than a VALUES
    // list.
    EXPECT_EQ(dialecto.reescribir(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().salida));
}

// One case per element of almacenadas. The shared Sentencias prefix does not clash, since each
// fixture has its own name.
INSTANTIATE_TEST_SUITE_P(Sentencias, DialectoConCatalogo, ::testing::ValuesIn(almacenadas));
