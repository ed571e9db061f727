// The data layer against a real PostgreSQL server reached through a data
// source and Debian's psqlODBC driver.

#include "tests/support/BasePostgres.h"
#include "ConexionDePrueba.h"

#include "platform/RuntimeError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionInterna.h"
#include "platform/ado/DialectoPostgres.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/proveedores/ProveedorOrigenDatos.h"
#include "platform/ado/proveedores/ProveedorPostgres.h"
#include "platform/ado/proveedores/ProveedorSqlite.h"
#include "platform/ado/BaseEmbebida.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <typeinfo>

namespace numero = plataforma::numero;

namespace {

// Applied through psql before the tests: the names are in lower case as the server folds them, one
// column keeps its quoted upper case and hyphen, and the two accounts are 1.1.01 (balance 10.5,
// created 2024-03-05) and 1.1.02 (balance 0, created 2024-03-06). Most expected values below are
// counted from these rows; the rewriting suite adds two movements on top.
const char* const esquemaDePrueba = R"sql(
CREATE TABLE ma_cuentas (
  codigo varchar(15) NOT NULL PRIMARY KEY,
  descripcion varchar(60) NOT NULL,
  saldo numeric(18,4) DEFAULT 0,
  alta timestamp,
  activa smallint DEFAULT 1
);
CREATE TABLE mv_movimientos (
  id serial PRIMARY KEY,
  cuenta varchar(15) NOT NULL REFERENCES ma_cuentas (codigo),
  importe numeric(18,4) NOT NULL,
  "DEBE-HABER" varchar(1),
  motivo varchar(10)
);
INSERT INTO ma_cuentas (codigo, descripcion, saldo, alta) VALUES ('1.1.01', 'Caja', 10.5, '2024-03-05');
INSERT INTO ma_cuentas (codigo, descripcion, saldo, alta) VALUES ('1.1.02', 'Banco', 0, '2024-03-06');
CREATE VIEW v_cuentas AS SELECT codigo, descripcion FROM ma_cuentas;
)sql";

// Statements as the program writes them for SQL Server, exactly what reaches
// the server, and the first value the server answers.
struct Reescritura {
    // The statement as the program writes it for SQL Server.
    const char* entrada;
    // The exact text DialectoPostgres::reescribir must produce, blanks included: a dropped
    // with(nolock) leaves its surrounding spaces behind.
    const char* salida;
    // The first column of the first row, compared as text; a null pointer skips the comparison.
    const char* valor;
};

// Google Test names each row by its input statement instead of dumping the struct's bytes.
void PrintTo(const Reescritura& r, std::ostream* os) { *os << r.entrada; }

// Worked values from the schema: LEN('Caja' + '  ') becomes LENGTH(RTRIM(...)) and gives 4;
// SUBSTRING('1.1.01', 3, 10) is '1.01', whose first '.' is at 2; money 10.5 times 2 gives 21; for
// 1.1.02 the balance 0 plus 1 gives 1 because 'a+b' differs from 'ab'; the movements' sum is 100
// for D less 30 for H, 70. The lookup row keeps the view's accounts whose shorter code sorts
// before, and returns 1.1.02 first in descending order.
const Reescritura reescrituras[] = {
    {"SELECT TOP 1 [Codigo] FROM dbo.[MA_CUENTAS] with(nolock) ORDER BY Codigo DESC",
     "SELECT \"codigo\" FROM \"ma_cuentas\"  ORDER BY Codigo DESC LIMIT 1", "1.1.02"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo IN (SELECT TOP 1 Codigo FROM MA_CUENTAS (nolock) ORDER BY Codigo)",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo IN (SELECT Codigo FROM MA_CUENTAS  ORDER BY Codigo LIMIT 1)", "1"},
    {"SELECT TOP 100 PERCENT Descripcion FROM V_CUENTAS ORDER BY Codigo",
     "SELECT Descripcion FROM V_CUENTAS ORDER BY Codigo", "Caja"},
    {"SELECT ISNULL(MAX(Motivo), 'nada') FROM MV_MOVIMIENTOS",
     "SELECT COALESCE(MAX(Motivo), 'nada') FROM MV_MOVIMIENTOS", "nada"},
    // SQL Server's LEN does not count trailing blanks
    {"SELECT LEN(Descripcion + '  ') FROM MA_CUENTAS WHERE Codigo = '1.1.01'",
     "SELECT LENGTH(RTRIM(Descripcion || '  ')) FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "4"},
    {"SELECT Charindex('.', SUBSTRING(Codigo, 3, 10)) FROM MA_CUENTAS WHERE Codigo = '1.1.01'",
     "SELECT STRPOS(SUBSTRING(Codigo, 3, 10), '.') FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "2"},
    // "+" joins texts where a literal text shows it; numbers still add
    {"SELECT RTRIM(Codigo) + ' - ' + [Descripcion] FROM MA_CUENTAS a WHERE a.Codigo = '1.1.01'",
     "SELECT RTRIM(Codigo) || ' - ' || \"descripcion\" FROM MA_CUENTAS a WHERE a.Codigo = '1.1.01'", "1.1.01 - Caja"},
    {"SELECT N'Cuenta ' + (Codigo + ':') + N'ñ' FROM MA_CUENTAS WHERE Codigo = '1.1.02'",
     "SELECT 'Cuenta ' || (Codigo || ':') || 'ñ' FROM MA_CUENTAS WHERE Codigo = '1.1.02'", "Cuenta 1.1.02:ñ"},
    {"SELECT Saldo + 1 FROM MA_CUENTAS WHERE Codigo = '1.1.02' AND 'a+b' <> 'a' + 'b' + ''",
     "SELECT Saldo + 1 FROM MA_CUENTAS WHERE Codigo = '1.1.02' AND 'a+b' <> 'a' || 'b' || ''", "1"},
    // CONVERT and the type names
    {"SELECT CONVERT(NVARCHAR, Alta, 103) FROM MA_CUENTAS WHERE Codigo = '1.1.01'",
     "SELECT TO_CHAR(Alta, 'DD/MM/YYYY') FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "05/03/2024"},
    {"SELECT CONVERT(INT, '12') + 1", "SELECT CAST('12' AS INT) + 1", "13"},
    {"SELECT '1' + 1", "SELECT '1' + 1", "2"},
    {"SELECT CONVERT(VARCHAR(8), Alta, 112) FROM MA_CUENTAS WHERE Codigo = '1.1.01'",
     "SELECT TO_CHAR(Alta, 'YYYYMMDD') FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "20240305"},
    {"SELECT CONVERT(money, Saldo) * 2 FROM MA_CUENTAS WHERE Codigo = '1.1.01'",
     "SELECT CAST(Saldo AS NUMERIC(19,4)) * 2 FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "21"},
    {"SELECT 'like x' AS [Desc ripcion], 2 AS [a]]b]", "SELECT 'like x' AS \"Desc ripcion\", 2 AS \"a]b\"", "like x"},
    {"SELECT CONVERT(nvarchar(10), Saldo) + '$' FROM MA_CUENTAS WHERE Codigo = '1.1.01'",
     "SELECT CAST(Saldo AS VARCHAR(10)) || '$' FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "10.5000$"},
    {"SELECT CASE WHEN CONVERT(datetime, '05/03/2024', 103) = '2024-03-05' THEN 1 ELSE 0 END",
     "SELECT CASE WHEN CAST(TO_TIMESTAMP('05/03/2024', 'DD/MM/YYYY') AS TIMESTAMP) = '2024-03-05' THEN 1 ELSE 0 END",
     "1"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE CAST(Alta AS datetime) = CONVERT(smalldatetime, '2024-03-05')",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE CAST(Alta AS TIMESTAMP) = CAST('2024-03-05' AS TIMESTAMP)", "1"},
    // day-first dates are the session's, letter case is not compared
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta >= '05/03/2024' AND Alta < '06/03/2024'",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta >= '05/03/2024' AND Alta < '06/03/2024'", "1"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion like 'caja%' OR Descripcion NOT LIKE '%AN%'",
     "SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion ILIKE 'caja%' OR Descripcion NOT ILIKE '%AN%'", "1"},
    {"SELECT CASE WHEN GETDATE() > '01/01/2000' THEN 1 ELSE 0 END",
     "SELECT CASE WHEN LOCALTIMESTAMP > '01/01/2000' THEN 1 ELSE 0 END", "1"},
    // names that keep their quotes, and the lookup tree's statement
    {"SELECT SUM(CASE WHEN [DEBE-HABER]='D' THEN IMPORTE ELSE IMPORTE*-1 END) AS SALDO FROM MV_MOVIMIENTOS "
     "WHERE CUENTA='1.1.01'",
     "SELECT SUM(CASE WHEN \"DEBE-HABER\"='D' THEN IMPORTE ELSE IMPORTE*-1 END) AS SALDO FROM MV_MOVIMIENTOS "
     "WHERE CUENTA='1.1.01'",
     "70"},
    {"SELECT     TOP 100 PERCENT Codigo, Descripcion, (SELECT     TOP 1 Codigo FROM dbo.V_CUENTAS a  "
     " Where a.Codigo < b.Codigo And (Len(LTrim(RTrim(a.Codigo))) < Len(LTrim(RTrim(b.Codigo)))) "
     " ORDER BY Codigo DESC) AS [relative] FROM dbo.V_CUENTAS b Where Codigo<>'' ORDER BY Codigo DESC",
     "SELECT Codigo, Descripcion, (SELECT Codigo FROM V_CUENTAS a  "
     " Where a.Codigo < b.Codigo And (LENGTH(RTRIM(LTrim(RTrim(a.Codigo)))) < LENGTH(RTRIM(LTrim(RTrim(b.Codigo))))) "
     " ORDER BY Codigo DESC LIMIT 1) AS \"relative\" FROM V_CUENTAS b Where Codigo<>'' ORDER BY Codigo DESC",
     "1.1.02"},
    {"SELECT 'dbo.X + [y]', \"Codigo\" FROM MA_CUENTAS WHERE \"Codigo\" = '1.1.01'",
     "SELECT 'dbo.X + [y]', \"codigo\" FROM MA_CUENTAS WHERE \"codigo\" = '1.1.01'", "dbo.X + [y]"},
    // a backslash goes in an escape string, read the same whatever the
    // session's reading of a plain literal; kept apart from a word before it
    {R"(SELECT 'a\'' UNION SELECT codigo FROM ma_cuentas --')",
     R"(SELECT E'a\\'' UNION SELECT codigo FROM ma_cuentas --')", R"(a\' UNION SELECT codigo FROM ma_cuentas --)"},
    {R"(SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion LIKE'%\%' AND N'\'='\')",
     R"(SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion ILIKE E'%\\%' AND E'\\'=E'\\')", "0"},
};

// One database serves every row of the suite: it is built by the first SetUp and kept in a static
// member until the suite ends, while each test opens its own connection. The rows only read, so no
// row changes what another row reads.
class PostgresDialectoEnElServidor : public ::testing::TestWithParam<Reescritura> {
protected:
    void SetUp() override {
        QUINTARO_EXIGIR_POSTGRES();
        // Later rows find the database already built and skip straight to opening the connection.
        if (!pg_) {
            pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_dialecto"), false);
            ASSERT_TRUE(pg_->valida()) << pg_->error().toStdString();
            QString salida;
            // Schema plus two movements on 1.1.01, 100 on D and 30 on H, which the SUM row turns
            // into 70.
            ASSERT_TRUE(pg_->psql(
                QString::fromUtf8(esquemaDePrueba) +
                    QStringLiteral("INSERT INTO mv_movimientos (cuenta, importe, \"DEBE-HABER\") "
                                   "VALUES ('1.1.01', 100, 'D'), ('1.1.01', 30, 'H');"),
                &salida))
                << salida.toStdString();
        }
        cnn_.Open(pg_->textoConexion());
    }
    // Releases the shared database after the last row rather than after each test.
    static void TearDownTestSuite() { pg_.reset(); }

    static std::unique_ptr<prueba::BasePostgres> pg_;
    ado::Connection cnn_;
};

std::unique_ptr<prueba::BasePostgres> PostgresDialectoEnElServidor::pg_;

// The error a call raised and the connection's list after it.
struct Falla {
    // The number of the RuntimeError the call raised; it stays 0 when nothing was thrown.
    long numero = 0;
    // SQLSTATE and native number of the first record on the connection's list, left empty and 0
    // when the list is empty.
    QString estado;
    long nativo = 0;
    // How many records the list held after the call.
    long registros = 0;
};

// Runs the call and catches only RuntimeError, so any other exception still fails the test. The
// connection's list is read afterwards in every case, which lets a test see the diagnostics of a
// failure the call reported without throwing.
Falla fallaDe(ado::Connection& cnn, const std::function<void()>& accion) {
    Falla f;
    try {
        accion();
    } catch (const plataforma::RuntimeError& e) {
        f.numero = e.Number();
    }
    f.registros = cnn.errors().Count();
    if (f.registros > 0) {
        f.estado = cnn.errors().Item(0).SQLState;
        f.nativo = cnn.errors().Item(0).NativeError;
    }
    return f;
}

// Unlike the rewriting suite, each test gets a database of its own with the schema alone and no
// movements, so a test may change rows, add triggers or alter the database's settings.
class Postgres : public ::testing::Test {
protected:
    void SetUp() override {
        QUINTARO_EXIGIR_POSTGRES();
        pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_plataforma"), false);
        ASSERT_TRUE(pg_->valida()) << pg_->error().toStdString();
        QString salida;
        ASSERT_TRUE(pg_->psql(QString::fromUtf8(esquemaDePrueba), &salida)) << salida.toStdString();
        cnn_.Open(pg_->textoConexion());
    }

    // Reads the first field of the first row; a query without rows fails the test and returns an
    // empty Variant so the caller's comparison still runs.
    ado::Variant unico(const QString& consulta) {
        ado::Recordset rs;
        rs.Open(consulta, cnn_);
        EXPECT_FALSE(rs.EOF_()) << consulta.toStdString();
        return rs.EOF_() ? ado::Variant() : rs.Fields(0L).Value();
    }
    // A connection text in SQL Server's form in which the server name is what chooses the data
    // source; database, user and password are the test database's.
    QString textoCon(const QString& servidor) const {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + servidor + QStringLiteral(";Database =") + pg_->base() +
               QStringLiteral(";UId=") + pg_->usuario() + QStringLiteral(";Pwd=") + pg_->clave() + u';';
    }

    std::unique_ptr<prueba::BasePostgres> pg_;
    ado::Connection cnn_;
};

}  // namespace

// --- Data source and engine ------------------------------------------------

// The server's message is read whole: here it quotes a value of 3,000
// characters, more than a buffer of 2,048 would hold and as much as the
// driver keeps of a message (4,096).
TEST_F(Postgres, ElMensajeDelServidorLlegaEntero) {
    // 3,000 characters plus an end marker: the message can only contain the whole value if it
    // arrived to its last characters.
    const QString valor = QString(3000, u'x') + QStringLiteral("FIN");
    const Falla f = fallaDe(cnn_, [&] { cnn_.Execute(QStringLiteral("SELECT CAST('%1' AS integer)").arg(valor)); });
    ASSERT_GE(f.registros, 1);
    // On failure the description's length shows where it was cut.
    EXPECT_TRUE(cnn_.errors().Item(0).Description.contains(valor)) << cnn_.errors().Item(0).Description.size();
}

TEST_F(Postgres, ElOrigenDeDatosLlevaAlMotorQueInformaElControlador) {
    // A SQLite data source beside the server's: the engine the driver names
    // decides, not the data source's name.
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("lite.db"));
    // A small SQLite database holding one row with 7, for the data source added below.
    ado::crearBaseEmbebida(archivo, {QStringLiteral("CREATE TABLE T (A int); INSERT INTO T VALUES (7);")});
    // The data source is added to the ini file named by ODBCINI, in the same file as the server's,
    // with the SQLite driver pointed at that database.
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::Append | QIODevice::Text));
    ini.write(QStringLiteral("\n[QUINTARO_LITE]\nDriver=SQLite3\nDatabase=%1\n").arg(archivo).toUtf8());
    ini.close();

    struct Caso {
        QString servidor;
        QString consulta;  // in SQL Server's dialect
        const std::type_info& motor;
        QString valor;
    };
    // The server's data source is tried under its own name and again in lower case, and the SQLite
    // source under a lower-case name while its section is in upper case; the SQLite row also sends
    // SQL Server's TOP and with(nolock), which only reach that engine rewritten for it.
    const Caso casos[] = {
        {pg_->origenDatos(), QStringLiteral("SELECT version()"), typeid(ado::ProveedorPostgres),
         QStringLiteral("PostgreSQL")},
        {pg_->origenDatos().toLower(), QStringLiteral("SELECT current_database()"), typeid(ado::ProveedorPostgres),
         pg_->base()},
        {QStringLiteral("quintaro_lite"), QStringLiteral("SELECT TOP 1 A FROM dbo.T with(nolock)"),
         typeid(ado::ProveedorSqlite), QStringLiteral("7")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.servidor.toStdString());
        ado::Connection cnn;
        cnn.Open(textoCon(c.servidor));
        // A connection opened through a data source holds a ProveedorOrigenDatos; the engine it
        // reports, not the data source's name, must be the one the driver names.
        const auto* origen = dynamic_cast<const ado::ProveedorOrigenDatos*>(cnn.interna().proveedor.get());
        ASSERT_NE(origen, nullptr);
        EXPECT_EQ(typeid(origen->motor()), c.motor);
        ado::Recordset rs;
        rs.Open(c.consulta, cnn);
        // startsWith because version() answers a longer text that begins with the product's name.
        EXPECT_TRUE(rs.Fields(0L).Value().texto().startsWith(c.valor)) << rs.Fields(0L).Value().texto().toStdString();
    }
}

TEST_F(Postgres, LasFechasSeLeenConElDiaPrimero) {
    // '05/03/2024' only means 5 March when the day is read first.
    EXPECT_EQ(
        unico(QStringLiteral("SELECT CAST('05/03/2024' AS timestamp)")),
        ado::Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    // '31/12/2023' has no month 31, so it only parses day first.
    cnn_.Execute(QStringLiteral("UPDATE ma_cuentas SET alta = '31/12/2023 10:20:30' WHERE codigo = '1.1.02'"));
    EXPECT_EQ(
        unico(QStringLiteral("SELECT alta FROM ma_cuentas WHERE codigo = '1.1.02'")),
        ado::Variant(QDateTime(QDate(2023, 12, 31), QTime(10, 20, 30))));
    // Also after reconnecting: the setting belongs to the session.
    cnn_.Close();
    // A fresh session must get the same day-first setting, since it does not outlive the session.
    cnn_.Open(pg_->textoConexion());
    // Month first, 3 April would also take the 5th of March.
    EXPECT_EQ(
        unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas WHERE alta < '04/03/2024'")).texto(),
        QStringLiteral("1"));
}

// A database that keeps the old reading of a backslash in a literal: the
// session sets the standard one, and a literal holding a backslash reads
// back as written even when the session's setting is the old one again.
TEST_F(Postgres, UnaBarraEnUnTextoSeLeeComoSeEscribioConCualquierLectura) {
    QString salida;
    // From now on every new session on this database starts with the old reading of a backslash.
    ASSERT_TRUE(pg_->psql(
        QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(pg_->base()), &salida))
        << salida.toStdString();
    // Reconnecting is what makes the database's setting apply; the SHOW then proves the connection
    // put the standard reading back.
    cnn_.Close();
    cnn_.Open(pg_->textoConexion());
    EXPECT_EQ(unico(QStringLiteral("SHOW standard_conforming_strings")).texto(), QStringLiteral("on"));
    // Texts with quotes, backslashes, doubled backslashes, dollar quoting, escape sequences and
    // characters outside ASCII, each written so that a misread literal would end early or change.
    const QString textos[] = {
        QStringLiteral("a\\'; DELETE FROM ma_cuentas --"),
        QStringLiteral("\\"),
        QStringLiteral("x\\\\'' OR 1=1 --"),
        QStringLiteral("$$inj$$ \\n \\x41 \\u0041"),
        QStringLiteral("\u2019 \u02bc \uff07"),
    };
    for (const char* lectura : {"on", "off"}) {
        // Set directly on the session, behind the connection's back, to try both readings.
        cnn_.Execute(QStringLiteral("SET standard_conforming_strings = ") + QLatin1String(lectura));
        for (const QString& texto : textos) {
            SCOPED_TRACE(std::string(lectura) + " " + texto.toStdString());
            // The literal is built the way the program builds one, doubling only the single quote;
            // the backslash is left as written for the connection to deal with.
            const QString literal = u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
            // Each text must come back unchanged, and used in a WHERE it must match none of the
            // accounts.
            EXPECT_EQ(unico(QStringLiteral("SELECT ") + literal + QStringLiteral(" AS T")).texto(), texto);
            EXPECT_EQ(
                unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas WHERE descripcion = ") + literal).texto(),
                QStringLiteral("0"));
        }
    }
    // The accounts are still there, so no text ran as a statement of its own.
    EXPECT_GT(unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")).texto().toInt(), 0);
}

// --- Errors ----------------------------------------------------------------

TEST_F(Postgres, LosErroresDelServidorLlevanLosNumerosDeSqlServer) {
    struct Caso {
        const char* sentencia;
        long numero;
        const char* estado;
        long nativo;
    };
    // Duplicate key, an account that does not exist for the reference, a null amount, 'demasiado
    // largo' at 15 characters for varchar(10), division by zero, 100000 beyond smallint, then a
    // missing table, a missing column and a misspelt keyword; each must raise the program's number
    // with SQL Server's state and native number.
    const Caso casos[] = {
        {"INSERT INTO ma_cuentas (codigo, descripcion) VALUES ('1.1.01', 'otra')", numero::ViolacionIntegridad, "23000",
         2627},
        {"INSERT INTO mv_movimientos (cuenta, importe) VALUES ('9.9.99', 1)", numero::ViolacionIntegridad, "23000",
         547},
        {"INSERT INTO mv_movimientos (cuenta, importe) VALUES ('1.1.01', NULL)", numero::ViolacionIntegridad, "23000",
         515},
        {"INSERT INTO mv_movimientos (cuenta, importe, motivo) VALUES ('1.1.01', 1, 'demasiado largo')",
         numero::ErrorSintaxis, "22001", 8152},
        // A failure as the statement runs is an error in the command, never
        // a lost connection that the session would answer by reconnecting.
        {"SELECT 1 / 0", numero::ErrorSintaxis, "22012", 8134},
        {"SELECT CAST(100000 AS SMALLINT)", numero::ErrorSintaxis, "22003", 8115},
        {"SELECT * FROM no_existe", numero::TablaInexistente, "42S02", 208},
        {"SELECT no_existe FROM ma_cuentas", numero::ErrorSintaxis, "42S22", 207},
        {"SELEC 1", numero::ErrorSintaxis, "42000", 102},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencia);
        // Each statement runs on the same connection, so the fixture's connection must still
        // answer after each failure.
        const Falla f = fallaDe(cnn_, [&] { cnn_.Execute(QString::fromUtf8(c.sentencia)); });
        EXPECT_EQ(f.numero, c.numero);
        EXPECT_EQ(f.estado, QString::fromUtf8(c.estado));
        EXPECT_EQ(f.nativo, c.nativo);
        ASSERT_GE(f.registros, 1);
        const QString descripcion = cnn_.errors().Item(0).Description;
        // The description must not keep a leading "ERROR" nor "Error while" wording in front of
        // the server's words.
        EXPECT_FALSE(descripcion.startsWith(QLatin1String("ERROR"))) << descripcion.toStdString();
        EXPECT_FALSE(descripcion.contains(QLatin1String("Error while"))) << descripcion.toStdString();
    }
}

TEST_F(Postgres, ElTiempoDeEsperaTerminaLaSentencia) {
    // One second against a sixty-second sleep: the statement is cut off, not the connection.
    cnn_.setCommandTimeout(1);
    const Falla f = fallaDe(cnn_, [&] { cnn_.Execute(QStringLiteral("SELECT pg_sleep(60)")); });
    EXPECT_EQ(f.numero, numero::TiempoAgotado);
    EXPECT_EQ(f.estado, QStringLiteral("HYT00"));
    // The connection goes on.
    cnn_.setCommandTimeout(30);
    EXPECT_EQ(unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")).texto(), QStringLiteral("2"));
}

// --- A lost connection -------------------------------------------------------

TEST_F(Postgres, UnaConexionTerminadaSeInformaYSeReabre) {
    // The server process of this connection is ended from another connection, so cnn_ learns of it
    // only at its next statement.
    const QString pid = unico(QStringLiteral("SELECT pg_backend_pid()")).texto();
    ado::Connection otra;
    otra.Open(pg_->textoConexion());
    otra.Execute(QStringLiteral("SELECT pg_terminate_backend(") + pid + u')');

    // The loss is reported as a provider failure whose SQLSTATE is in class 08.
    const Falla f = fallaDe(cnn_, [&] { unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")); });
    EXPECT_EQ(f.numero, numero::FallaProveedor);
    EXPECT_GE(f.registros, 1);
    EXPECT_TRUE(f.estado.startsWith(QLatin1String("08"))) << f.estado.toStdString();

    // The closed connection reopens with its own connection text and the user and password passed
    // apart.
    cnn_.Close();
    cnn_.Open(cnn_.ConnectionString(), pg_->usuario(), pg_->clave());
    EXPECT_EQ(unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")).texto(), QStringLiteral("2"));
}

TEST_F(Postgres, ElServidorDetenidoSeInformaYAlVolverSeReabre) {
    // While the server is down, the query fails and so does the attempt to reopen, which leaves
    // the connection closed.
    ASSERT_TRUE(prueba::BasePostgres::pararServidor());
    const Falla caida = fallaDe(cnn_, [&] { unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")); });
    const Falla reapertura = fallaDe(cnn_, [&] {
        cnn_.Close();
        cnn_.Open(cnn_.ConnectionString(), pg_->usuario(), pg_->clave());
    });
    // The server is started again before the results are checked.
    ASSERT_TRUE(prueba::BasePostgres::arrancarServidor());
    EXPECT_EQ(caida.numero, numero::FallaProveedor);
    EXPECT_GE(caida.registros, 1);
    EXPECT_EQ(reapertura.numero, numero::FallaProveedor);
    EXPECT_EQ(cnn_.State(), ado::estado::Cerrado);

    // Once the server is back, reopening with the same texts works and the schema's two accounts
    // are there.
    cnn_.Open(cnn_.ConnectionString(), pg_->usuario(), pg_->clave());
    EXPECT_EQ(unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")).texto(), QStringLiteral("2"));
}

// --- Transactions in command texts ----------------------------------------------

TEST_F(Postgres, LasSentenciasDeTransaccionDelTextoSonLasDeLaConexion) {
    cnn_.setIsolationLevel(ado::aislamiento::LecturaNoConfirmada);  // as the session's start sets it
    // The first statements are separated only by line feeds after BEGIN TRANSACTION; the
    // connection takes that begin as its own transaction, which stays open for the statements
    // after it.
    cnn_.Execute(
        QStringLiteral("BEGIN TRANSACTION\n"
                       "INSERT INTO ma_cuentas (codigo, descripcion) VALUES ('2.1.01', 'a');\n"
                       "UPDATE ma_cuentas SET saldo = 1 WHERE codigo = '1.1.01'"));
    // A failing statement inside the transaction undoes itself alone, as on
    // SQL Server: the caller still decides.
    const Falla f = fallaDe(cnn_, [&] {
        // Repeats the key inserted inside the open transaction, so it fails with the duplicate
        // key's native number while the transaction continues.
        cnn_.Execute(QStringLiteral("INSERT INTO ma_cuentas (codigo, descripcion) VALUES ('2.1.01', 'b')"));
    });
    EXPECT_EQ(f.nativo, 2627);
    cnn_.Execute(QStringLiteral("UPDATE ma_cuentas SET saldo = 2 WHERE codigo = '1.1.02'"));
    cnn_.Execute(QStringLiteral("COMMIT TRANSACTION"));
    // Three rows: 2.1.01 from the insert, 1.1.01 with balance 1 and 1.1.02 with balance 2, all
    // kept by the COMMIT in the text.
    EXPECT_EQ(
        unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas WHERE codigo = '2.1.01' OR saldo IN (1, 2)")).texto(),
        QStringLiteral("3"));

    // Begin, delete and rollback in one text separated by semicolons: the rollback undoes the
    // delete, so the three rows remain.
    cnn_.Execute(
        QStringLiteral("BEGIN TRANSACTION; DELETE FROM ma_cuentas WHERE codigo = '2.1.01'; "
                       "ROLLBACK TRANSACTION"));
    EXPECT_EQ(unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")).texto(), QStringLiteral("3"));
}

// --- Names the server folded ----------------------------------------------------

TEST_F(Postgres, ElCatalogoEncuentraLosNombresComoLosEscribeElPrograma) {
    struct Caso {
        long esquema;
        QStringList restricciones;
        const char* columna;
        const char* valor;
    };
    // Restrictions in OLE DB order, catalogue, schema, table and column, written as the program
    // writes them; the first two rows must find the server's lower-case names, the third the
    // quoted name as it was created.
    const Caso casos[] = {
        {ado::esquema::Tablas, {{}, {}, QStringLiteral("MA_CUENTAS")}, "TABLE_NAME", "ma_cuentas"},
        {ado::esquema::Columnas,
         {{}, {}, QStringLiteral("MA_CUENTAS"), QStringLiteral("Descripcion")},
         "COLUMN_NAME",
         "descripcion"},
        {ado::esquema::Columnas,
         {{}, {}, QStringLiteral("MV_MOVIMIENTOS"), QStringLiteral("DEBE-HABER")},
         "COLUMN_NAME",
         "DEBE-HABER"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.restricciones.join(u',').toStdString());
        // Exactly one row must answer each lookup.
        ado::Recordset rs = cnn_.OpenSchema(c.esquema, c.restricciones);
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs[QString::fromUtf8(c.columna)].texto(), QString::fromUtf8(c.valor));
        rs.MoveNext();
        EXPECT_TRUE(rs.EOF_());
    }
}

TEST_F(Postgres, UnRecordsetActualizableEscribeEnLaTablaPorSuClave) {
    ado::Recordset rs;
    // A keyset cursor with optimistic locking writes its changes back to the table.
    rs.Open(
        QStringLiteral("SELECT Codigo, Descripcion, Saldo FROM MA_CUENTAS WHERE Codigo = '1.1.01'"), cnn_,
        ado::cursor::Keyset, ado::bloqueo::Optimistic);
    ASSERT_FALSE(rs.EOF_());
    // The field is named in another letter case than the statement gives it.
    rs.Fields(QStringLiteral("DESCRIPCION")).setValue(ado::Variant(QStringLiteral("Caja chica")));
    rs.Update();
    // A new row with only code and description; the count of three shows the insert reached the
    // table.
    rs.AddNew();
    rs.Fields(QStringLiteral("Codigo")).setValue(ado::Variant(QStringLiteral("3.1.01")));
    rs.Fields(QStringLiteral("Descripcion")).setValue(ado::Variant(QStringLiteral("Capital")));
    rs.Update();
    rs.Close();
    EXPECT_EQ(
        unico(QStringLiteral("SELECT descripcion FROM ma_cuentas WHERE codigo = '1.1.01'")).texto(),
        QStringLiteral("Caja chica"));
    EXPECT_EQ(unico(QStringLiteral("SELECT COUNT(*) FROM ma_cuentas")).texto(), QStringLiteral("3"));
    // Keyed on the primary key alone: another column changed meanwhile does
    // not hide the row.
    rs.Open(
        QStringLiteral("SELECT codigo, descripcion FROM ma_cuentas WHERE codigo = '1.1.02'"), cnn_, ado::cursor::Keyset,
        ado::bloqueo::Optimistic);
    // Another statement changes the description after the recordset read the row; the write below
    // still finds the row, because only the code picks it out.
    cnn_.Execute(QStringLiteral("UPDATE ma_cuentas SET descripcion = 'Banco 2' WHERE codigo = '1.1.02'"));
    rs.Fields(QStringLiteral("descripcion")).setValue(ado::Variant(QStringLiteral("Banco 3")));
    rs.Update();
    EXPECT_EQ(
        unico(QStringLiteral("SELECT descripcion FROM ma_cuentas WHERE codigo = '1.1.02'")).texto(),
        QStringLiteral("Banco 3"));
}

// A write through the recordset is a prepared statement, which cannot carry
// the session's settings in front of its text: a time-out changed since the
// last statement is set before it, in a statement of its own. The table's
// trigger makes the write last longer than that time-out.
TEST_F(Postgres, UnaEscrituraPorClaveLlevaElTiempoDeEsperaQueSeLePide) {
    QString salida;
    // Every update of an account now sleeps five seconds inside the server.
    ASSERT_TRUE(pg_->psql(
        QStringLiteral("CREATE FUNCTION lenta() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN PERFORM pg_sleep(5); RETURN NEW; END $$; "
                       "CREATE TRIGGER lenta BEFORE UPDATE ON ma_cuentas "
                       "FOR EACH ROW EXECUTE FUNCTION lenta();"),
        &salida))
        << salida.toStdString();
    // The recordset opens with a time-out of 0 and gets 1 only afterwards, so the time-out is one
    // changed since the last statement.
    cnn_.setCommandTimeout(0);
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE Codigo = '1.1.01'"), cnn_, ado::cursor::Keyset,
        ado::bloqueo::Optimistic);
    ASSERT_FALSE(rs.EOF_());
    cnn_.setCommandTimeout(1);
    rs.Fields(QStringLiteral("Descripcion")).setValue(ado::Variant(QStringLiteral("Caja chica")));
    // Five seconds of trigger outlast the one-second time-out, so the keyed write must end as a
    // time-out.
    const Falla f = fallaDe(cnn_, [&] { rs.Update(); });
    EXPECT_EQ(f.numero, numero::TiempoAgotado);
    EXPECT_EQ(f.estado, QStringLiteral("HYT00"));
}

// --- The rewriting of SQL Server's statements ------------------------------------

TEST_P(PostgresDialectoEnElServidor, LaSentenciaReescritaCorreEnElServidor) {
    const Reescritura& r = GetParam();
    // The rewritten text is compared exactly, then the original statement goes through the
    // connection, which rewrites it itself, and must answer the expected value.
    EXPECT_EQ(ado::DialectoPostgres().reescribir(QString::fromUtf8(r.entrada)), QString::fromUtf8(r.salida));
    ado::Recordset rs;
    rs.Open(QString::fromUtf8(r.entrada), cnn_);
    ASSERT_FALSE(rs.EOF_());
    if (r.valor) {
        EXPECT_EQ(rs.Fields(0L).Value().texto(), QString::fromUtf8(r.valor));
    }
}

// One test per row of reescrituras.
INSTANTIATE_TEST_SUITE_P(Sentencias, PostgresDialectoEnElServidor, ::testing::ValuesIn(reescrituras));

// psqlODBC writes a numeric value with the C library's decimal point, which
// the workstation's settings make a comma: the amount must still come back
// as an amount, with its decimals, not as that text.
// The server's columns are described from the result itself, with no trip
// to the catalogue: each type comes with the ADO type, size and value ADO
// gives it.
TEST_F(Postgres, CadaTipoLlegaConSuTipoAdoYSuValor) {
    // A domain over date, so the third row shows a column typed by a domain described as the date
    // it rests on.
    cnn_.Execute(QStringLiteral("CREATE DOMAIN fecha_propia AS date"));
    struct Caso {
        const char* expresion;
        int tipo;
        long tamano;
        const char* texto;  // as the list would show it
    };
    // Dates report a size of 16 and numeric(18,4) a size of 19; the texts follow the workstation's
    // settings, day first and a decimal comma, so 12.5 shows as "12,5" and the timestamp's .25
    // seconds do not show.
    const Caso casos[] = {
        {"CAST('2024-03-05' AS date)", ado::tipo::DBDate, 16, "05/03/2024"},
        {"CAST('2024-03-05 10:20:30.25' AS timestamp)", ado::tipo::DBTimeStamp, 16, "05/03/2024 10:20:30"},
        {"CAST('2024-03-05' AS fecha_propia)", ado::tipo::DBDate, 16, "05/03/2024"},
        {"CAST(12.5 AS numeric(18,4))", ado::tipo::Numeric, 19, "12,5"},
        {"CAST('abc' AS varchar(10))", ado::tipo::VarWChar, 10, "abc"},
        {"CAST(7 AS integer)", ado::tipo::Integer, 4, "7"},
        {"CAST(7 AS smallint)", ado::tipo::SmallInt, 2, "7"},
        {"CAST(7 AS bigint)", ado::tipo::BigInt, 8, "7"},
        {"CAST(1.5 AS double precision)", ado::tipo::Double, 8, "1,5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expresion);
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT %1 AS V").arg(QString::fromLatin1(c.expresion)), cnn_);
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.Fields(0L).Type(), c.tipo);
        EXPECT_EQ(rs.Fields(0L).DefinedSize(), c.tamano);
        EXPECT_EQ(rs.Fields(0L).Value().texto(), QString::fromUtf8(c.texto));
    }
    // A time of day alone keeps its time.
    EXPECT_EQ(unico(QStringLiteral("SELECT CAST('10:20:30' AS time)")).aFechaHora().time(), QTime(10, 20, 30));
}

TEST_F(Postgres, LosImportesLleganComoImportesConSusDecimales) {
    // The test only means something where the decimal point is a comma; elsewhere it stops here.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT CAST(1742750.75 AS NUMERIC(18,4)) AS A, SUM(x) AS B "
                       "FROM (VALUES (CAST(0.5 AS NUMERIC(18,4))), (CAST(2 AS NUMERIC(18,4)))) AS t(x)"),
        cnn_);
    // A is 1742750.75 as written; B is the sum 0.5 + 2, that is 2.5; both must be amounts, not
    // texts.
    for (const auto& [campo, esperado] : {std::pair{"A", 1742750.75}, std::pair{"B", 2.5}}) {
        const ado::Variant valor = rs.Fields(QString::fromLatin1(campo)).Value();
        EXPECT_EQ(valor.tipo(), ado::Variant::Tipo::Importe) << campo << " " << valor.texto().toStdString();
        EXPECT_DOUBLE_EQ(valor.aDouble(), esperado) << campo;
    }
}

// As ADO, a text whose statements give several results opens the first;
// the statements after it run as well.
TEST_F(Postgres, UnTextoDeVariosResultadosAbreElPrimero) {
    ado::Recordset rs;
    // The first UPDATE gives no rows, so the first result is the SELECT of 1.1.01; the later
    // SELECT and UPDATE still run.
    rs.Open(
        QStringLiteral("UPDATE MA_CUENTAS SET Activa = 0 WHERE Codigo = '1.1.02';\r\n"
                       "SELECT Codigo FROM MA_CUENTAS WHERE Codigo = '1.1.01';\r\n"
                       "SELECT Descripcion, Saldo FROM MA_CUENTAS ORDER BY Codigo;\r\n"
                       "UPDATE MA_CUENTAS SET Activa = 0 WHERE Codigo = '1.1.01'"),
        cnn_);
    ASSERT_EQ(rs.State(), ado::estado::Abierto);
    ASSERT_EQ(rs.FieldCount(), 1);
    EXPECT_EQ(rs.Fields(0L).Name(), QStringLiteral("Codigo"));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(0L).Value().texto(), QStringLiteral("1.1.01"));
    // Both updates ran: 1.1.02 by the first statement and 1.1.01 by the last, so two accounts are
    // inactive.
    EXPECT_EQ(unico(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE Activa = 0")).texto(), QStringLiteral("2"));
}

TEST_F(Postgres, LasColumnasSeLlamanComoLasEscribeLaSentencia) {
    // The bracketed column name must reach the server as the quoted name it was created with.
    cnn_.Execute(
        QStringLiteral("INSERT INTO MV_MOVIMIENTOS (Cuenta, Importe, [DEBE-HABER]) VALUES ('1.1.01', 5, 'D')"));
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT C.CODIGO, [Descripcion], Saldo * 2 AS Doble, m.[DEBE-HABER], m.id "
                       "FROM MA_CUENTAS c JOIN mv_movimientos m ON m.Cuenta = c.Codigo"),
        cnn_);
    QStringList nombres;
    for (long i = 0; i < rs.FieldCount(); ++i) nombres << rs.Fields(i).Name();
    // Each name as the statement spells it: the table prefix dropped, brackets taken off and the
    // alias kept, not the lower case the server folds names to.
    EXPECT_EQ(
        nombres, (QStringList{
                     QStringLiteral("CODIGO"), QStringLiteral("Descripcion"), QStringLiteral("Doble"),
                     QStringLiteral("DEBE-HABER"), QStringLiteral("id")}));
}
