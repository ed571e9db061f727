/*
 * Checks how ado::Proveedor::elegir picks a provider from an ADO-style connection text, and how
 * that provider's cadenaOdbc turns the text, a separate user and password, and the list of
 * installed drivers into an ODBC connection string. It also covers TextoConexion's reading and
 * quoting of values, choices taken from the workstation through prueba::EntornoFijado, routing
 * through ODBC data sources, and the date order set by the locale. It checks the batch sent after
 * connecting by tracing statements on a live embedded-engine connection, and Postgres name
 * folding. Some tests change process-wide state (environment variables, the default QLocale) and
 * put it back before they end.
 */
#include "ConexionDePrueba.h"
#include "tests/support/EntornoFijado.h"

#include "platform/ado/FallaDeDatos.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ado/odbc/ConexionOdbc.h"
#include "platform/ado/Proveedor.h"
#include "platform/ado/TextoConexion.h"
#include "platform/ado/proveedores/ProveedorJet.h"
#include "platform/ado/proveedores/ProveedorPostgres.h"
#include "platform/ado/proveedores/ProveedorOracle.h"
#include "platform/ado/proveedores/ProveedorOrigenDatos.h"
#include "platform/ado/proveedores/ProveedorSqlServer.h"
#include "platform/ado/proveedores/ProveedorSqlite.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <typeinfo>

namespace {

// One row of the parameterized translation test: a label, the ADO text, the installed driver
// names, the user and password passed apart from the text, and the exact ODBC string expected.
struct Traduccion {
    const char* caso;
    const char* textoAdo;
    // Installed driver names; list order does not set preference: ms17 lists FreeTDS first, yet
    // its cases expect Driver 17.
    QStringList instalados;
    // Empty means the UId in the text is used; a non-empty value replaces it, as in the "usuario
    // aparte" case.
    const char* usuario;
    const char* contrasena;
    const char* cadenaOdbc;
};

// Lets gtest name each parameter by its label in failure output instead of dumping the struct's
// bytes.
void PrintTo(const Traduccion& t, std::ostream* os) { *os << t.caso; }

// With both driver 18 and FreeTDS installed, the cases expect driver 18 and
// TrustServerCertificate=yes.
const QStringList ms18 = {
    QStringLiteral("SQLite3"), QStringLiteral("ODBC Driver 18 for SQL Server"), QStringLiteral("FreeTDS")};
const QStringList ms17 = {QStringLiteral("FreeTDS"), QStringLiteral("ODBC Driver 17 for SQL Server")};
// No Microsoft driver here, so the FreeTDS form is expected: port as its own Port pair plus
// ClientCharset=UTF-8.
const QStringList tds = {QStringLiteral("SQLite3"), QStringLiteral("FreeTDS")};

// The connection texts exactly as the program builds them.
const Traduccion traducciones[] = {
    {"instancia con el driver 17", "PROVIDER=SQLOLEDB;Server=SRV\\ZANTAR;Database =EMP01;UId=jperez;Pwd=secreto;", ms17,
     "", "", "Driver={ODBC Driver 17 for SQL Server};Server=SRV\\ZANTAR;Database=EMP01;UID=jperez;PWD=secreto;"},
    {"puerto con el driver 18", "PROVIDER=SQLOLEDB;Server=srv:1500;Database =EMP01;UId=u;Pwd=p;", ms18, "", "",
     "Driver={ODBC Driver 18 for SQL Server};Server=srv,1500;Database=EMP01;UID=u;PWD=p;TrustServerCertificate=yes;"},
    {"puerto con FreeTDS", "PROVIDER=SQLOLEDB;Server=srv:1500;Database =EMP01;UId=u;Pwd=p;", tds, "", "",
     "Driver={FreeTDS};Server=srv;Port=1500;Database=EMP01;UID=u;PWD=p;ClientCharset=UTF-8;"},
    {"contrasena con punto y coma", "PROVIDER=SQLOLEDB;Server=(local);Database =E;UId=u;Pwd=a}b;", ms17, "", "",
     "Driver={ODBC Driver 17 for SQL Server};Server=localhost;Database=E;UID=u;PWD={a}}b};"},
    {"usuario aparte y extras", "PROVIDER=SQLOLEDB;Server=srv;Database =E;UId=;Pwd=;Application Name=QZ;", ms17, "ana",
     "x;y", "Driver={ODBC Driver 17 for SQL Server};Server=srv;Database=E;UID=ana;PWD={x;y};Application Name=QZ;"},
    {"cifrado elegido", "Provider=SQLOLEDB;Data Source=srv;Initial Catalog=E;User Id=u;Password=p;Encrypt=no", ms18, "",
     "", "Driver={ODBC Driver 18 for SQL Server};Server=srv;Database=E;UID=u;PWD=p;Encrypt=no;"},
    {"usuario y contrasena entre llaves", "PROVIDER=SQLOLEDB;Server=srv;Database =E;UId={a;b};Pwd={p=1;{x}}} ;", ms17,
     "", "", "Driver={ODBC Driver 17 for SQL Server};Server=srv;Database=E;UID={a;b};PWD={p=1;{x}}};"},
    {"oracle",
     "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;",
     {QStringLiteral("SQLite3"), QStringLiteral("Oracle 19 ODBC driver")},
     "",
     "",
     "Driver={Oracle 19 ODBC driver};DBQ=ORCL;UID=u;PWD=p;"},
};

// Empty fixture; each Traduccion row runs through the single TEST_P below.
class ProveedoresTraducciones : public ::testing::TestWithParam<Traduccion> {};

}  // namespace

// Worked example: "Server=srv:1500" becomes "Server=srv,1500" for the Microsoft drivers but
// "Server=srv;Port=1500" for FreeTDS. The spaced key "Database =" comes out as "Database".
// "(local)" becomes localhost. A password "a}b" is written "{a}}b}", and a separate password "x;y"
// becomes "{x;y}". Extra pairs such as Application Name or Encrypt=no are carried through; the
// Encrypt case gets no TrustServerCertificate.
TEST_P(ProveedoresTraducciones, ElTextoAdoLlegaAlControladorComoLoEspera) {
    const Traduccion& t = GetParam();
    const ado::TextoConexion texto(QString::fromUtf8(t.textoAdo));
    // The provider is chosen from the text alone; no data sources are passed here.
    const auto proveedor = ado::Proveedor::elegir(texto);
    EXPECT_EQ(
        proveedor->cadenaOdbc(texto, QString::fromUtf8(t.usuario), QString::fromUtf8(t.contrasena), t.instalados),
        QString::fromUtf8(t.cadenaOdbc));
}

// Runs the test once per row of traducciones, named by PrintTo's label.
INSTANTIATE_TEST_SUITE_P(Textos, ProveedoresTraducciones, ::testing::ValuesIn(traducciones));

// Driver 18's certificate check: relaxed unless the workstation asks for it.
TEST(ProveedoresCertificadoDelServidor, SeVerificaSoloSiLaVariableLoPide) {
    const ado::TextoConexion texto(QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;Database =E;UId=u;Pwd=p;"));
    const auto proveedor = ado::Proveedor::elegir(texto);
    // Unset, "0" or empty keep TrustServerCertificate=yes; "1", even padded with spaces, drops it.
    const struct {
        const char* valor;
        bool relajado;
    } casos[] = {{nullptr, true}, {"0", true}, {"", true}, {"1", false}, {" 1 ", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(sin variable)");
        // The variable is set or removed before the snapshot below is taken, so each case sees
        // only its own value.
        if (c.valor)
            qputenv("QUINTARO_VERIFICAR_CERTIFICADO", c.valor);
        else
            qunsetenv("QUINTARO_VERIFICAR_CERTIFICADO");
        // read as start-up reads it
        const prueba::EntornoFijado leido([](plataforma::Entorno& e) { e = plataforma::Entorno::delProceso(); });
        // qputenv alone changes only the process environment. This case relies on the Entorno
        // snapshot that EntornoFijado rebuilt from delProceso(), which lasts until the end of this
        // iteration.
        const QString cadena = proveedor->cadenaOdbc(texto, QString(), QString(), ms18);
        EXPECT_EQ(cadena.contains(QStringLiteral("TrustServerCertificate=yes")), c.relajado) << cadena.toStdString();
    }
    // Removed so later tests do not inherit the last case's "1".
    qunsetenv("QUINTARO_VERIFICAR_CERTIFICADO");
}

// A value between braces is read whole, "}}" standing for "}"; the pairs
// after it are read as usual.
TEST(ProveedoresTextoConexion, UnValorEntreLlavesSeLeeEntero) {
    // Each case gives a raw text and the values Pwd and UId must read as.
    struct Caso {
        const char* texto;
        const char* pwd;
        const char* uid;
    };
    // Worked cases: "{}}}" reads "}" because "}}" inside braces is one brace. "{abc}resto" keeps
    // only "abc". A brace never closed is kept as written. Spaces around a braced value are
    // dropped, but spaces inside it (" a ") stay. A segment without '=' is skipped without
    // disturbing later pairs.
    const Caso casos[] = {
        {"Pwd={a;b}}c};UId=u;", "a;b}c", "u"},
        {"Pwd= {x=y} ;UId= u ;", "x=y", "u"},
        {"Pwd={ a };UId=u", " a ", "u"},
        {"UId={};Pwd={}}}", "}", ""},
        {"Pwd=a}b;UId=u;", "a}b", "u"},
        // a brace never closed is no quoting
        {"Pwd={abc;UId=u;", "{abc", "u"},
        {"Pwd={abc}resto;UId=u;", "abc", "u"},
        {"sin igual;Pwd=p;UId=u", "p", "u"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const ado::TextoConexion texto(QString::fromUtf8(c.texto));
        // valor takes a list of key names; one name is enough here.
        EXPECT_EQ(texto.valor({QStringLiteral("Pwd")}), QString::fromUtf8(c.pwd));
        EXPECT_EQ(texto.valor({QStringLiteral("UId")}), QString::fromUtf8(c.uid));
    }
}

// Round trip: whatever escrito writes, valor must read back unchanged, even when it holds
// separators, braces, edge spaces, nothing at all, or non-ASCII letters.
TEST(ProveedoresTextoConexion, LoEscritoSeLeeComoEra) {
    const char* valores[] = {"a;b", "x=y", "{z}", "}", "{", " lead", "trail ", "}};{{", "plain", "", "ñandú"};
    for (const char* v : valores) {
        const QString valor = QString::fromUtf8(v);
        SCOPED_TRACE(v);
        const QString escrito = ado::TextoConexion::escrito(valor);
        const ado::TextoConexion texto(
            QStringLiteral("UId=") + escrito + QStringLiteral(";Pwd=") + escrito + QStringLiteral(";Server=srv;"));
        EXPECT_EQ(texto.valor({QStringLiteral("UId")}), valor);
        EXPECT_EQ(texto.valor({QStringLiteral("Pwd")}), valor);
        // The quoted values must end where they should, leaving the following Server pair intact.
        EXPECT_EQ(texto.valor({QStringLiteral("Server")}), QStringLiteral("srv"));
    }
    // An ordinary value is written as it is.
    EXPECT_EQ(ado::TextoConexion::escrito(QStringLiteral("secreto")), QStringLiteral("secreto"));
    // A lone closing brace is enough to force quoting, with the brace doubled.
    EXPECT_EQ(ado::TextoConexion::escrito(QStringLiteral("a}b")), QStringLiteral("{a}}b}"));
}

// With only the embedded engine's driver installed, neither a SQL Server nor an Oracle text finds
// a driver.
TEST(Proveedores, SinControladorInstaladoLaAperturaFallaConSuRegistro) {
    const ado::TextoConexion sql(QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;Database =E;UId=u;Pwd=p;"));
    const ado::TextoConexion oracle(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=u;Password=p;"));
    for (const ado::TextoConexion* texto : {&sql, &oracle}) {
        try {
            // Expected to throw before returning a string.
            ado::Proveedor::elegir(*texto)->cadenaOdbc(*texto, {}, {}, {QStringLiteral("SQLite3")});
            // Reached only if no exception was thrown.
            ADD_FAILURE() << "a driver was found";
        } catch (const ado::FallaDeDatos& e) {
            // IM002 is the ODBC state for a data source or driver not found.
            EXPECT_EQ(e.error().SQLState, QStringLiteral("IM002"));
            EXPECT_EQ(e.Number(), plataforma::numero::FallaProveedor);
        }
    }
}

// The driver named in the workstation's settings is used as given, even though it is not in the
// installed list.
TEST(Proveedores, LaVariableDeEntornoEligeOtroControlador) {
    const prueba::EntornoFijado controlador(
        [](plataforma::Entorno& e) { e.controladorSqlServer = QStringLiteral("Mi Controlador"); });
    const ado::TextoConexion texto(QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;Database =E;UId=u;Pwd=p;"));
    EXPECT_TRUE(ado::Proveedor::elegir(texto)
                    ->cadenaOdbc(texto, {}, {}, ms18)
                    .startsWith(QLatin1String("Driver={Mi Controlador};")));
}

// The provider follows the Provider keyword and, for SQLOLEDB, whether Server is an absolute path.
TEST(Proveedores, CadaTextoEligeSuProveedor) {
    // Supplies a folder that really exists for the first case.
    QTemporaryDir carpeta;
    const auto elegido = [](const QString& t) { return ado::Proveedor::elegir(ado::TextoConexion(t)); };
    // An existing absolute folder as Server selects the embedded engine.
    EXPECT_TRUE(dynamic_cast<ado::ProveedorSqlite*>(
        elegido(QStringLiteral("PROVIDER=SQLOLEDB;Server=") + carpeta.path() + QStringLiteral(";Database =E;")).get()));
    // An absolute path names no SQL Server, even when its folder is gone.
    EXPECT_TRUE(dynamic_cast<ado::ProveedorSqlite*>(
        elegido(QStringLiteral("PROVIDER=SQLOLEDB;Server=") + carpeta.path() + QStringLiteral("/no;Database =E;"))
            .get()));
    // A plain host name selects SQL Server.
    EXPECT_TRUE(dynamic_cast<ado::ProveedorSqlServer*>(
        elegido(QStringLiteral("PROVIDER=SQLOLEDB;Server=no-es-carpeta;Database =E;")).get()));
    EXPECT_TRUE(dynamic_cast<ado::ProveedorOracle*>(
        elegido(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;")).get()));
    // Both Jet versions map to the same provider.
    EXPECT_TRUE(dynamic_cast<ado::ProveedorJet*>(
        elegido(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =c:\\a.mdb;")).get()));
    EXPECT_TRUE(dynamic_cast<ado::ProveedorJet*>(
        elegido(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.3.51;Data Source =c:\\a.mdb;")).get()));

    // An empty file is enough for the Jet translation below.
    const QString mdb = carpeta.filePath(QStringLiteral("datos.mdb"));
    QFile(mdb).open(QIODevice::WriteOnly);
    const ado::TextoConexion jet(
        QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =") + mdb +
        QStringLiteral(";User Id=admin;Password=;"));
    // Only the file reaches the driver as DBQ; the text's User Id and empty Password are dropped.
    EXPECT_EQ(
        ado::Proveedor::elegir(jet)->cadenaOdbc(jet, {}, {}, {QStringLiteral("MDBTools")}),
        QStringLiteral("Driver={MDBTools};DBQ=") + mdb + u';');
}

// A name relative to the program's folder is the embedded engine's only when
// the folder it names holds the database's file: ".", "(local)" and a name
// that matches a folder of the program's by chance ("Styles") are SQL
// Servers, and reach the driver as SQL Server names.
TEST(Proveedores, SoloUnaCarpetaConElArchivoDeLaBaseEsElMotorEmbebido) {
    // Plays the program's folder: Styles is empty, and demo alone holds EMP.db.
    QTemporaryDir programa;
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("Styles")));
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("demo")));
    QFile(programa.filePath(QStringLiteral("demo/EMP.db"))).open(QIODevice::WriteOnly);
    // elegir resolves relative Server names against this folder while the snapshot lives.
    const prueba::EntornoFijado carpetaPrograma([&](plataforma::Entorno& e) { e.carpeta = programa.path(); });
    struct Caso {
        QString servidor;
        QString base;
        const char* cadenaSqlServer;  // "" when the embedded engine takes it
    };
    // Worked: "demo" with EMP finds demo/EMP.db, so the embedded engine takes it, and " demo " is
    // trimmed to the same. "demo" with OTRA has no file and goes to SQL Server. So does
    // "../demo/EMP" as the base. "." and "(local)" become localhost.
    const Caso casos[] = {
        {QStringLiteral("."), QStringLiteral("EMP"), "Server=localhost;Database=EMP;"},
        {QStringLiteral("(local)"), QStringLiteral("EMP"), "Server=localhost;Database=EMP;"},
        {QStringLiteral("Styles"), QStringLiteral("EMP"), "Server=Styles;Database=EMP;"},
        {QStringLiteral("demo"), QStringLiteral("OTRA"), "Server=demo;Database=OTRA;"},
        {QStringLiteral("demo"), QStringLiteral("../demo/EMP"), "Server=demo;Database=../demo/EMP;"},
        {QStringLiteral("demo"), QStringLiteral("EMP"), ""},
        {QStringLiteral(" demo "), QStringLiteral("EMP"), ""},
        // no SQL Server is named by an absolute path: the engine reports the
        // missing file itself
        {programa.filePath(QStringLiteral("demo")), QStringLiteral("OTRA"), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.servidor + u'/' + c.base).toStdString());
        const ado::TextoConexion texto(
            QStringLiteral("PROVIDER=SQLOLEDB;Server=") + c.servidor + QStringLiteral(";Database =") + c.base +
            QStringLiteral(";"));
        const auto proveedor = ado::Proveedor::elegir(texto);
        // An empty expected string marks a case for the embedded engine; there is no ODBC string
        // to compare.
        if (*c.cadenaSqlServer == '\0') {
            EXPECT_TRUE(dynamic_cast<ado::ProveedorSqlite*>(proveedor.get()));
            continue;
        }
        // ASSERT stops the test so the cast result is never used as null below.
        ASSERT_TRUE(dynamic_cast<ado::ProveedorSqlServer*>(proveedor.get()));
        EXPECT_EQ(
            proveedor->cadenaOdbc(texto, {}, {}, ms17).toStdString(),
            "Driver={ODBC Driver 17 for SQL Server};" + std::string(c.cadenaSqlServer));
    }
}

TEST(Proveedores, UnServidorQueNombraUnOrigenDeDatosConectaPorEl) {
    // Data sources as name and driver; the second one uses the embedded engine's driver.
    const std::vector<ado::odbc::EntornoOdbc::OrigenDatos> origenes = {
        {QStringLiteral("QUINTARO_PG"), QStringLiteral("PostgreSQL Unicode")},
        {QStringLiteral("Local Lite"), QStringLiteral("SQLite3")},
    };
    struct Caso {
        const char* textoAdo;
        const char* cadenaOdbc;  // "" when the text does not reach a data source
    };
    // Server names match ignoring case and edge spaces. In "Pwd=a;b;", only "a" is the password
    // and "b" is a segment without '='. Empty UId and Pwd are left out. The embedded engine's data
    // source drops Database. A near name, an empty server, or an Oracle text never routes to a
    // data source.
    const Caso casos[] = {
        {"PROVIDER=SQLOLEDB;Server=quintaro_pg;Database =EMP01;UId=u;Pwd=a;b;",
         "DSN=QUINTARO_PG;Database=EMP01;UID=u;PWD=a;"},
        {"PROVIDER=SQLOLEDB;Server= QUINTARO_PG ;Database =EMP01;UId=;Pwd=;", "DSN=QUINTARO_PG;Database=EMP01;"},
        // a SQLite data source names its file: the session's database would replace it
        {"PROVIDER=SQLOLEDB;Server=local lite;Database =EMP01;UId=u;Pwd=p;", "DSN=Local Lite;UID=u;PWD=p;"},
        {"PROVIDER=SQLOLEDB;Server=QUINTARO_PG2;Database =EMP01;", ""},
        {"PROVIDER=SQLOLEDB;Server=;Database =EMP01;", ""},
        {"Provider=OraOLEDB.Oracle.1;Data Source=QUINTARO_PG;User Id=u;Password=p;", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.textoAdo);
        const ado::TextoConexion texto(QString::fromUtf8(c.textoAdo));
        // This overload also takes the known data sources to match against Server.
        const auto proveedor = ado::Proveedor::elegir(texto, origenes);
        const auto* origen = dynamic_cast<const ado::ProveedorOrigenDatos*>(proveedor.get());
        // ASSERT stops the case when the choice itself is wrong, so origen is never dereferenced
        // when unexpected.
        ASSERT_EQ(origen != nullptr, *c.cadenaOdbc != '\0');
        if (origen) {
            // An empty installed list is passed: a data source carries its own driver.
            EXPECT_EQ(origen->cadenaOdbc(texto, {}, {}, {}), QString::fromUtf8(c.cadenaOdbc));
        }
    }
}

// motorPara maps the DBMS name the driver reports to an engine provider; a name it does not know,
// like Informix, gets the SQL Server one.
TEST(Proveedores, ElMotorDelOrigenDeDatosSaleDelNombreQueDaElControlador) {
    struct Caso {
        const char* dbms;
        const std::type_info& motor;
    };
    const Caso casos[] = {
        {"PostgreSQL", typeid(ado::ProveedorPostgres)},
        {"SQLite", typeid(ado::ProveedorSqlite)},
        {"Microsoft SQL Server", typeid(ado::ProveedorSqlServer)},
        {"Informix", typeid(ado::ProveedorSqlServer)},
    };
    for (const Caso& c : casos) {
        const auto motor = ado::ProveedorOrigenDatos::motorPara(QString::fromUtf8(c.dbms));
        // typeid on the dereferenced pointer compares the dynamic type, not the pointer's static
        // type.
        EXPECT_EQ(typeid(*motor), c.motor) << c.dbms;
    }
    // PostgreSQL's address lives in a data source: alone, it is not reachable.
    const ado::TextoConexion texto(QStringLiteral("PROVIDER=SQLOLEDB;Server=srv;Database =E;"));
    try {
        // Postgres reached directly, without a data source, must throw IM002 even with its driver
        // installed.
        ado::ProveedorPostgres().cadenaOdbc(texto, {}, {}, {QStringLiteral("PostgreSQL Unicode")});
        ADD_FAILURE() << "a connection string without a data source";
    } catch (const ado::FallaDeDatos& e) {
        EXPECT_EQ(e.error().SQLState, QStringLiteral("IM002"));
    }
}

// SQL Server reads a date literal in the order its session's DATEFORMAT
// says, which by default follows the login's language; the program writes
// them in the workstation's order.
TEST(Proveedores, ElOrdenDeLasFechasEsElDeLaEstacion) {
    // Worked: en_US writes month first, giving mdy; sv_SE and ja_JP put the year first, giving
    // ymd; the three European locales give dmy.
    const std::pair<const char*, const char*> casos[] = {
        {"es_AR", "SET DATEFORMAT dmy"}, {"es_ES", "SET DATEFORMAT dmy"}, {"de_DE", "SET DATEFORMAT dmy"},
        {"en_US", "SET DATEFORMAT mdy"}, {"sv_SE", "SET DATEFORMAT ymd"}, {"ja_JP", "SET DATEFORMAT ymd"},
    };
    // The default locale is process-wide; it is saved here and restored after the loop.
    const QLocale antes;
    for (const auto& [localidad, sentencia] : casos) {
        QLocale::setDefault(QLocale(QString::fromLatin1(localidad)));
        EXPECT_EQ(ado::ProveedorSqlServer::ordenDeFechas().toStdString(), sentencia) << localidad;
    }
    QLocale::setDefault(antes);
}

// What the provider sends once the driver has connected, seen through the
// statement trace on a live connection (of the embedded engine's driver,
// which refuses SQL Server's statement: the opening then fails): one batch
// that turns the row counts on (a server whose "user options" turn NOCOUNT
// on would report no changed rows) and gives the date order. An engine
// reached through a data source gets it only when the driver reports SQL
// Server.
TEST(Proveedores, TrasConectarSqlServerPideLasCuentasDeFilasYElOrdenDeLasFechasUnaVez) {
    QTemporaryDir carpeta;
    const QString traza = carpeta.filePath(QStringLiteral("traza.sql"));
    // Each statement sent is written to this file while the snapshot lives.
    const prueba::EntornoFijado trazaSql([&](plataforma::Entorno& e) { e.trazaSql = traza; });
    const QLocale antes;
    // es_AR, so the batch must end in "SET DATEFORMAT dmy".
    QLocale::setDefault(QLocale(QStringLiteral("es_AR")));
    ado::Errors errores;
    const ado::odbc::VerificadorOdbc verificar(errores, {}, QStringLiteral("prueba"), ado::odbc::Textos::Utf8);
    const ado::odbc::EntornoOdbc entorno;
    // A real connection to the embedded engine's driver gives a working connection to trace on.
    ado::odbc::ConexionOdbc conexion(
        entorno, ado::ProveedorSqlite::cadenaArchivo(carpeta.filePath(QStringLiteral("x.db")), true), 5, verificar);
    // Reads and deletes the trace so each step sees only its own statements; if no file exists,
    // the result is an empty list.
    const auto trazado = [&] {
        QFile f(traza);
        const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        QFile::remove(traza);
        return texto.split(u'\n', Qt::SkipEmptyParts);
    };
    // Exactly one traced line ending in both statements: one batch, not two separate calls.
    const auto esLaPreparacion = [](const QStringList& lineas) {
        return lineas.size() == 1 && lineas[0].endsWith(QStringLiteral(" SET NOCOUNT OFF; SET DATEFORMAT dmy"));
    };

    EXPECT_EQ(ado::ProveedorSqlServer::preparacionDeSesion(), QStringLiteral("SET NOCOUNT OFF; SET DATEFORMAT dmy"));
    // The embedded engine's driver refuses the batch, so conectado throws, but the trace still
    // records what was sent.
    EXPECT_THROW(ado::ProveedorSqlServer().conectado(conexion, verificar, 5), plataforma::RuntimeError);
    EXPECT_TRUE(esLaPreparacion(trazado()));
    // A data source whose driver reports SQL Server sends the same batch.
    EXPECT_THROW(
        ado::ProveedorOrigenDatos::motorPara(QStringLiteral("Microsoft SQL Server"))->conectado(conexion, verificar, 5),
        plataforma::RuntimeError);
    EXPECT_TRUE(esLaPreparacion(trazado()));
    // Although motorPara gives a ProveedorSqlServer for Informix, its conectado sends nothing and
    // does not throw.
    EXPECT_NO_THROW(
        ado::ProveedorOrigenDatos::motorPara(QStringLiteral("Informix"))->conectado(conexion, verificar, 5));
    EXPECT_TRUE(trazado().isEmpty());

    QLocale::setDefault(antes);
}

// Plain identifiers of letters, digits and underscores are lower-cased. Names holding '-' or a
// space keep their case. citar wraps the catalog name in double quotes.
TEST(Proveedores, PostgresLeeLosNombresSinComillasEnMinusculas) {
    const ado::ProveedorPostgres pg;
    const std::pair<const char*, const char*> casos[] = {
        {"MA_CUENTAS", "ma_cuentas"},
        {"IdFamilia", "idfamilia"},
        {"DEBE-HABER", "DEBE-HABER"},
        {"Desc ripcion", "Desc ripcion"},
        {"_x1", "_x1"},
    };
    for (const auto& [escrito, catalogo] : casos) {
        EXPECT_EQ(pg.nombreEnCatalogo(QString::fromUtf8(escrito)), QString::fromUtf8(catalogo));
        EXPECT_EQ(pg.citar(QString::fromUtf8(escrito)), u'"' + QString::fromUtf8(catalogo) + u'"');
    }
}
