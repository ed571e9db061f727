/*
 * Exercises the database layer that follows ADO's Connection, Recordset and Errors over an
 * embedded SQLite file. Most tests start from the fixture's open connection cnn_, whose database's
 * MA_CUENTAS table holds three accounts. The tests open connections from SQLOLEDB-style connection
 * texts, run statements written in the SQL Server dialect and check the run-time error numbers,
 * SQL states and native numbers reported, the errors list that each new command resets, and the
 * rows and types read back. EntornoFijado and HusoHorario change the program folder, the SQL
 * Server driver, the busy wait, the statement trace and TZ for one test's duration. The final two
 * tests call the error classification functions directly, with no database.
 */
#include "ConexionDePrueba.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/EntornoTemporal.h"

#include "platform/RuntimeError.h"
#include "platform/ado/BaseEmbebida.h"
#include "platform/ado/FallaDeDatos.h"
#include "platform/ado/MensajesFalla.h"
#include "platform/ado/Recordset.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <ctime>
#include <functional>
#include <optional>

using prueba::ConexionDePrueba;
namespace numero = plataforma::numero;

namespace {

// Runs `accion` and answers the number of the run-time error it raised (0
// when none).
long numeroDeError(const std::function<void()>& accion) {
    // Only plataforma::RuntimeError is caught, and its number returned. Any other exception
    // escapes and fails the test, and a normal return answers 0.
    try {
        accion();
    } catch (const plataforma::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

// The workstation's time zone for the life of the object.
class HusoHorario {
public:
    // EntornoTemporal sets TZ, and tzset() makes the C library reread it so local-time conversions
    // follow the new zone at once. The destructor first resets the optional, which restores the
    // variable, and only then calls tzset(). In the other order the library would keep the test's
    // zone after the object is gone.
    explicit HusoHorario(const QString& zona) : variable_(std::in_place, "TZ", zona) { tzset(); }
    ~HusoHorario() {
        variable_.reset();
        tzset();
    }
    HusoHorario(const HusoHorario&) = delete;
    HusoHorario& operator=(const HusoHorario&) = delete;

private:
    std::optional<prueba::EntornoTemporal> variable_;
};

}  // namespace

class Conexion : public ConexionDePrueba {
protected:
    // EXPECT_FALSE records a missing row, and an empty Variant is then returned instead of reading
    // Fields on EOF, which would raise SinRegistroActual and abort the test.
    ado::Variant unico(const QString& consulta) {
        ado::Recordset rs;
        rs.Open(consulta, cnn_);
        EXPECT_FALSE(rs.EOF_()) << consulta.toStdString();
        return rs.EOF_() ? ado::Variant() : rs.Fields(0L).Value();
    }
    long cuenta(const QString& tablaYCondicion) {
        // The argument is the table plus an optional WHERE clause, e.g. "MA_CUENTAS WHERE Codigo =
        // '7.1'" becomes "SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo = '7.1'". The single value
        // is read back through aEntero.
        return static_cast<long>(unico(QStringLiteral("SELECT COUNT(*) FROM ") + tablaYCondicion).aEntero());
    }
};

// --- Opening ------------------------------------------------------------

TEST_F(Conexion, UnaBaseInexistenteNoSeCreaYFallaComoConexion) {
    // Opening a database name with no file raises FallaProveedor. The connection keeps exactly one
    // record, with state 08001, a description naming "NOEXISTE.db", and stays closed. Opening also
    // must not create the file.
    ado::Connection otra;
    try {
        otra.Open(textoConexion(QStringLiteral("NOEXISTE")));
        FAIL() << "opened a missing database";
    } catch (const plataforma::RuntimeError& e) {
        EXPECT_EQ(e.Number(), numero::FallaProveedor);
    }
    ASSERT_EQ(otra.errors().Count(), 1);
    EXPECT_EQ(otra.errors().Item(0).SQLState, QStringLiteral("08001"));
    EXPECT_EQ(otra.errors().Item(0).Number, numero::FallaProveedor);
    EXPECT_TRUE(otra.errors().Item(0).Description.contains(QStringLiteral("NOEXISTE.db")));
    EXPECT_EQ(otra.State(), ado::estado::Cerrado);
    EXPECT_FALSE(QFile::exists(carpeta_.filePath(QStringLiteral("NOEXISTE.db"))));
}

// What is missing is told apart, each with what to do: the folder the
// server names (relative to the program's folder too: "./nodemo" is a
// folder, not a SQL Server without its driver), the database's file in a
// folder that is there, and the driver of a SQL Server.
TEST_F(Conexion, CadaFaltaSeExplicaPorLoQueFalta) {
    // With the program folder set to carpeta_, relative server names resolve there. A missing
    // relative or absolute folder, an existing folder without the database's file, and a backslash
    // name taken as a SQL Server instance each fail with FallaProveedor. MensajesFalla::conDetalle
    // must turn the first record into a text beginning with that case's explanation. The
    // two-second timeout bounds the driver case.
    const prueba::EntornoFijado programa([&](plataforma::Entorno& e) { e.carpeta = carpeta_.path(); });
    const struct {
        const char* caso;
        QString servidor;
        QString base;
        const char* explicacion;
    } casos[] = {
        {"carpeta relativa", QStringLiteral("./nodemo"), QStringLiteral("EMPRESA"),
         "No existe la carpeta de las bases de datos"},
        {"carpeta relativa honda", QStringLiteral("datos/central"), QStringLiteral("EMPRESA"),
         "No existe la carpeta de las bases de datos"},
        {"carpeta absoluta", carpeta_.filePath(QStringLiteral("no-esta")), QStringLiteral("EMPRESA"),
         "No existe la carpeta de las bases de datos"},
        {"archivo de la base", carpeta_.path(), QStringLiteral("NOEXISTE"), "No existe la base de datos indicada"},
        {"controlador", QStringLiteral("srv\\ZANTAR"), QStringLiteral("EMPRESA"),
         "Falta en este equipo el controlador ODBC"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ado::Connection otra;
        otra.setConnectionTimeout(2);
        EXPECT_EQ(
            numeroDeError([&] {
                otra.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=sa;Pwd=x;")
                              .arg(caso.servidor, caso.base));
            }),
            numero::FallaProveedor);
        ASSERT_GE(otra.errors().Count(), 1);
        const auto explicada = ado::MensajesFalla::conDetalle(otra.errors().Item(0));
        ASSERT_TRUE(explicada.has_value()) << otra.errors().Item(0).Description.toStdString();
        EXPECT_TRUE(explicada->startsWith(QString::fromUtf8(caso.explicacion))) << explicada->toStdString();
    }
    // Looking for "./nodemo" must not create it as a side effect.
    EXPECT_FALSE(QDir(carpeta_.filePath(QStringLiteral("nodemo"))).exists());
}

// The database is a plain file of the server's folder, and a database file:
// a path in its name, an empty file or one of another kind is refused at the
// opening with one connection error, and no file is touched.
TEST_F(Conexion, UnNombreQueEsRutaOUnArchivoQueNoEsBaseSeRechazanAlAbrir) {
    // The server folder holds three .db files that are not databases: VACIA.db is empty, TEXTO.db
    // is semicolon-separated text, and CORTA.db holds only the short text "SQLite format".
    const QString servidor = carpeta_.filePath(QStringLiteral("servidor"));
    ASSERT_TRUE(QDir().mkpath(servidor));
    const auto escribir = [&](const QString& nombre, const QByteArray& contenido) {
        QFile f(QDir(servidor).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    };
    escribir(QStringLiteral("VACIA.db"), {});
    escribir(QStringLiteral("TEXTO.db"), "Codigo;Descripcion\n1;Caja\n");
    escribir(QStringLiteral("CORTA.db"), "SQLite format");
    const QString empresa = carpeta_.filePath(QStringLiteral("EMPRESA.db"));
    const qint64 tamanoEmpresa = QFileInfo(empresa).size();
    // The cases mix names carrying a path (parent-relative with either slash, or absolute) with
    // the three non-database files. Each must fail to open with one 08001 record whose description
    // contains the name as given.
    const QString casos[] = {
        QStringLiteral("../EMPRESA"),  carpeta_.filePath(QStringLiteral("EMPRESA")),
        QStringLiteral("..\\EMPRESA"), QStringLiteral("VACIA"),
        QStringLiteral("TEXTO"),       QStringLiteral("CORTA"),
    };
    for (const QString& base : casos) {
        SCOPED_TRACE(base.toStdString());
        ado::Connection otra;
        EXPECT_EQ(
            numeroDeError([&] {
                otra.Open(
                    QStringLiteral("PROVIDER=SQLOLEDB;Server=") + servidor + QStringLiteral(";Database =") + base +
                    QStringLiteral(";UId=sa;Pwd=x;"));
            }),
            numero::FallaProveedor);
        EXPECT_EQ(otra.State(), ado::estado::Cerrado);
        ASSERT_EQ(otra.errors().Count(), 1);
        EXPECT_EQ(otra.errors().Item(0).SQLState, QStringLiteral("08001"));
        EXPECT_TRUE(otra.errors().Item(0).Description.contains(base))
            << otra.errors().Item(0).Description.toStdString();
    }
    // Nothing was written by the refused openings: the empty file is still empty and EMPRESA.db,
    // reachable through "../EMPRESA", keeps its size.
    EXPECT_EQ(QFileInfo(QDir(servidor).filePath(QStringLiteral("VACIA.db"))).size(), 0);
    EXPECT_EQ(QFileInfo(empresa).size(), tamanoEmpresa);
}

// With the program folder set to carpeta_'s parent and the server given as carpeta_'s bare name,
// the open succeeds only if a relative server is resolved against the program folder rather than
// the working directory. ConnectionString answers the text exactly as passed, not the resolved
// path.
TEST_F(Conexion, UnaCarpetaRelativaSeBuscaEnLaCarpetaDelPrograma) {
    QDir padre(carpeta_.path());
    padre.cdUp();
    const prueba::EntornoFijado programa([&](plataforma::Entorno& e) { e.carpeta = padre.path(); });
    const QString relativa = QFileInfo(carpeta_.path()).fileName();
    ado::Connection otra;
    otra.Open(
        QStringLiteral("PROVIDER=SQLOLEDB;Server=") + relativa + QStringLiteral(";Database =EMPRESA;UId=sa;Pwd=x;"));
    EXPECT_EQ(otra.State(), ado::estado::Abierto);
    EXPECT_EQ(
        otra.ConnectionString(),
        QStringLiteral("PROVIDER=SQLOLEDB;Server=") + relativa + QStringLiteral(";Database =EMPRESA;UId=sa;Pwd=x;"));
}

// The driver name is set to one that does not exist, so the backslash server goes to the driver
// lookup and must fail within the two-second timeout.
TEST_F(Conexion, UnServidorQueNoEsCarpetaVaAlControladorDeSqlServer) {
    // No SQL Server driver is installed here: the opening must fail with a
    // provider error, never hang or crash.
    const prueba::EntornoFijado controlador(
        [](plataforma::Entorno& e) { e.controladorSqlServer = QStringLiteral("Controlador Que No Existe"); });
    ado::Connection otra;
    otra.setConnectionTimeout(2);
    EXPECT_EQ(
        numeroDeError(
            [&] { otra.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=srv\\ZANTAR;Database =X;UId=a;Pwd=b;")); }),
        numero::FallaProveedor);
    EXPECT_GE(otra.errors().Count(), 1);
    EXPECT_EQ(otra.State(), ado::estado::Cerrado);
}

// Misuse raises a state error rather than reaching the engine. Opening the already open cnn_
// raises ObjetoAbierto. Moving or closing a never-opened recordset raises ObjetoCerrado. Reopening
// an open one raises ObjetoAbierto, and an unknown field name or index 99 raises
// ElementoNoEncontrado.
TEST_F(Conexion, ErroresDeEstadoDelPropioObjeto) {
    EXPECT_EQ(numeroDeError([&] { cnn_.Open(textoConexion()); }), numero::ObjetoAbierto);
    ado::Recordset rs;
    EXPECT_EQ(numeroDeError([&] { rs.MoveNext(); }), numero::ObjetoCerrado);
    EXPECT_EQ(numeroDeError([&] { rs.Close(); }), numero::ObjetoCerrado);
    rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS"), cnn_);
    EXPECT_EQ(numeroDeError([&] { rs.Open(QStringLiteral("SELECT 1"), cnn_); }), numero::ObjetoAbierto);
    EXPECT_EQ(numeroDeError([&] { rs.Fields(QStringLiteral("NoEsta")); }), numero::ElementoNoEncontrado);
    EXPECT_EQ(numeroDeError([&] { rs.Fields(99L); }), numero::ElementoNoEncontrado);

    // After Close, a second Close raises ObjetoCerrado, while Execute and Recordset::Open raise
    // ConexionCerrada. Only the last of these lands on the list, which is why Item(1) is out of
    // range.
    cnn_.Close();
    EXPECT_EQ(numeroDeError([&] { cnn_.Close(); }), numero::ObjetoCerrado);
    EXPECT_EQ(numeroDeError([&] { cnn_.Execute(QStringLiteral("SELECT 1")); }), numero::ConexionCerrada);
    ado::Recordset otro;
    EXPECT_EQ(numeroDeError([&] { otro.Open(QStringLiteral("SELECT 1"), cnn_); }), numero::ConexionCerrada);
    // The rows already read stay readable: the recordset is client-side.
    EXPECT_EQ(rs.RecordCount(), 3);
    // The closed connection's refusal is the list's only record.
    ASSERT_EQ(cnn_.errors().Count(), 1);
    EXPECT_EQ(cnn_.errors().Item(0).Number, numero::ConexionCerrada);
    EXPECT_EQ(numeroDeError([&] { cnn_.errors().Item(1); }), numero::ElementoNoEncontrado);
}

// --- Typed fields ---------------------------------------------------------

TEST_F(Conexion, CamposConSuTipoYValor) {
    // Rows come in Codigo order: 1.1.01, then 1.1.02 ("Banco Nación"), then 2.1.01, whose Saldo
    // and Alta are null. Each listed field is checked for its declared ADO type and its value. The
    // alias Copia keeps Saldo's Numeric type. Codigo's defined size of 15 is read through the
    // lower-case name "codigo".
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT Codigo, Descripcion, Saldo, Alta, Activa, Saldo AS Copia FROM MA_CUENTAS "
                       "ORDER BY Codigo"),
        cnn_);
    ASSERT_EQ(rs.RecordCount(), 3);
    struct Esperado {
        const char* campo;
        int tipo;
        ado::Variant valor;
    };
    const ado::Variant nulo;
    // Importe values are built from ten-thousandths, as the constructor's name states. Both Alta
    // values fall on 2024-03-05, one at midnight and one at 10:20:30, which the date queries
    // further down depend on.
    const std::vector<std::vector<Esperado>> filas = {
        {{"Codigo", ado::tipo::VarChar, ado::Variant("1.1.01")},
         {"Descripcion", ado::tipo::VarChar, ado::Variant("Caja; pesos")},
         {"Saldo", ado::tipo::Numeric, ado::Variant(ado::Importe::desdeDiezmilesimos(12345678))},
         {"Alta", ado::tipo::DBTimeStamp, ado::Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)))},
         {"Activa", ado::tipo::Boolean, ado::Variant(true)},
         {"Copia", ado::tipo::Numeric, ado::Variant(ado::Importe::desdeDiezmilesimos(12345678))}},
        {{"Descripcion", ado::tipo::VarChar, ado::Variant("Banco Nación")},
         {"Saldo", ado::tipo::Numeric, ado::Variant(ado::Importe::desdeDiezmilesimos(-1))},
         {"Alta", ado::tipo::DBTimeStamp, ado::Variant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)))}},
        {{"Saldo", ado::tipo::Numeric, nulo},
         {"Alta", ado::tipo::DBTimeStamp, nulo},
         {"Activa", ado::tipo::Boolean, ado::Variant(false)}},
    };
    for (const auto& fila : filas) {
        ASSERT_FALSE(rs.EOF_());
        for (const Esperado& e : fila) {
            SCOPED_TRACE(e.campo);
            EXPECT_EQ(rs.Fields(QString::fromLatin1(e.campo)).Type(), e.tipo);
            EXPECT_EQ(rs[QString::fromLatin1(e.campo)], e.valor);
        }
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.Fields(QStringLiteral("codigo")).DefinedSize(), 15);
}

// A field is found by its name whatever the letter case, accented letters
// included, and blanks around the name asked for; of two equal names, the
// first.
TEST_F(Conexion, UnCampoSeHallaPorNombreSinDistinguirMayusculas) {
    // Lookup ignores letter case, accented capitals included, and trims blanks around the
    // asked-for name. "Ǆ" is found by both of its other case forms, "ǆ" and "ǅ". Of the duplicate
    // names A and a, the first (value 3) wins.
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT 1 AS \"Año\", 2 AS \"Descripción\", 3 AS A, 4 AS a, 5 AS \"ÑANDÚ\", 6 AS \"Ǆ\""), cnn_);
    const std::pair<const char*, long long> casos[] = {
        {"Año", 1}, {"AÑO", 1}, {"año", 1},   {"DESCRIPCIÓN", 2}, {"descripción", 2},
        {"a", 3},   {" A ", 3}, {"ñandú", 5}, {"ǆ", 6},           {"ǅ", 6},
    };
    for (const auto& [nombre, valor] : casos) EXPECT_EQ(rs[QString::fromUtf8(nombre)].aEntero(), valor) << nombre;
    // Accents are not folded ("Ano" does not find "Año"). An empty name and an inner blank ("A A")
    // find nothing.
    for (const char* ausente : {"Ano", "Descripcion", "B", "", "A A"})
        EXPECT_EQ(numeroDeError([&] { rs.Fields(QString::fromUtf8(ausente)); }), numero::ElementoNoEncontrado)
            << ausente;
}

// An empty result is at BOF and EOF together, and reading or moving in it raises
// SinRegistroActual. On three rows, MoveLast lands on 2.1.01 and two MovePrevious land on 1.1.01.
// A third MovePrevious leaves the cursor before the first row (BOF without EOF), and one more
// raises. MoveFirst recovers, and a moved-from recordset's position carries to its new owner.
TEST_F(Conexion, RecorridoYLimitesDelCursor) {
    ado::Recordset vacio;
    vacio.Open(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = 0"), cnn_);
    EXPECT_TRUE(vacio.BOF());
    EXPECT_TRUE(vacio.EOF_());
    EXPECT_EQ(vacio.RecordCount(), 0);
    EXPECT_EQ(numeroDeError([&] { vacio.Fields(0L).Value(); }), numero::SinRegistroActual);
    EXPECT_EQ(numeroDeError([&] { vacio.MoveNext(); }), numero::SinRegistroActual);

    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT Codigo FROM MA_CUENTAS ORDER BY Codigo"), cnn_);
    rs.MoveLast();
    EXPECT_EQ(rs[QStringLiteral("Codigo")].texto(), QStringLiteral("2.1.01"));
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs[QStringLiteral("Codigo")].texto(), QStringLiteral("1.1.01"));
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(numeroDeError([&] { rs.MovePrevious(); }), numero::SinRegistroActual);
    rs.MoveFirst();
    EXPECT_EQ(rs[QStringLiteral("Codigo")].texto(), QStringLiteral("1.1.01"));
    ado::Recordset movido = std::move(rs);
    EXPECT_EQ(movido[QStringLiteral("Codigo")].texto(), QStringLiteral("1.1.01"));
}

// --- Errors -------------------------------------------------------------

namespace {

// One expected failure: the statement, the ADO number, the engine's native number and the SQL
// state. PrintTo makes googletest show the statement, not bytes, when naming a failing parameter.
struct FallaEsperada {
    const char* sentencia;
    long numero;
    long nativo;
    const char* sqlState;
};

void PrintTo(const FallaEsperada& f, std::ostream* os) { *os << f.sentencia; }

// A duplicate Codigo expects native 2627. A missing account and a zero amount in MV_MOVIMIENTOS
// both expect 547, and a NULL Descripcion 515, all under state 23000. An over-long Motivo expects
// 8152 with state 22001 yet the number ErrorSintaxis. A missing table reports 208 even behind
// with(nolock).
const FallaEsperada fallas[] = {
    {"INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'Otra')", numero::ViolacionIntegridad, 2627,
     "23000"},
    {"INSERT INTO MV_MOVIMIENTOS (Cuenta, Importe) VALUES ('9.9.99', 10)", numero::ViolacionIntegridad, 547, "23000"},
    {"INSERT INTO MV_MOVIMIENTOS (Cuenta, Importe) VALUES ('1.1.01', 0)", numero::ViolacionIntegridad, 547, "23000"},
    {"INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('3', NULL)", numero::ViolacionIntegridad, 515, "23000"},
    {"SELECT * FROM TABLA_QUE_NO_ESTA with(nolock)", numero::TablaInexistente, 208, "42S02"},
    {"UPDATE TABLA_QUE_NO_ESTA SET A = 1", numero::TablaInexistente, 208, "42S02"},
    {"SELEC * FROM MA_CUENTAS", numero::ErrorSintaxis, 102, "42000"},
    {"INSERT INTO MV_MOVIMIENTOS (Cuenta, Importe, Motivo) VALUES ('1.1.01', 5, "
     "'un motivo demasiado largo para el disparador de prueba')",
     numero::ErrorSintaxis, 8152, "22001"},
    // A function the engine lacks, which the engine reports without a class
    // of its own: a failing command, not a lost connection.
    {"SELECT NO_HAY_TAL(Codigo) FROM MA_CUENTAS", numero::ErrorSintaxis, 1, "HY000"},
};

class ConexionClasificacion : public ConexionDePrueba, public ::testing::WithParamInterface<FallaEsperada> {};

}  // namespace

// Besides the three numbers, the description must be non-empty and must not start with '[', and
// Source must be "SQLite" for every statement in the table.
TEST_P(ConexionClasificacion, CadaFallaTraeLosNumerosDeSqlServer) {
    const FallaEsperada& f = GetParam();
    EXPECT_EQ(numeroDeError([&] { cnn_.Execute(QString::fromUtf8(f.sentencia)); }), f.numero);
    ASSERT_GE(cnn_.errors().Count(), 1);
    const ado::Error& e = cnn_.errors().Item(0);
    EXPECT_EQ(e.Number, f.numero);
    EXPECT_EQ(e.NativeError, f.nativo);
    EXPECT_EQ(e.SQLState, QString::fromLatin1(f.sqlState));
    EXPECT_FALSE(e.Description.isEmpty());
    EXPECT_FALSE(e.Description.startsWith(u'['));
    EXPECT_EQ(e.Source, QStringLiteral("SQLite"));
}

// The caller that catches the failure has its whole record, the one the list
// holds first, without reading the list again.
TEST_P(ConexionClasificacion, LaFallaLanzadaTraeSuRegistro) {
    // The thrown FallaDeDatos must carry the same native number, state, description and source as
    // the list's first record, and its own Number and Description must agree with them.
    const FallaEsperada& f = GetParam();
    try {
        cnn_.Execute(QString::fromUtf8(f.sentencia));
        ADD_FAILURE() << "the statement ran";
    } catch (const ado::FallaDeDatos& falla) {
        ASSERT_GE(cnn_.errors().Count(), 1);
        const ado::Error& primero = cnn_.errors().Item(0);
        EXPECT_EQ(falla.error().NativeError, f.nativo);
        EXPECT_EQ(falla.error().SQLState, QString::fromLatin1(f.sqlState));
        EXPECT_EQ(falla.error().Description, primero.Description);
        EXPECT_EQ(falla.error().Source, primero.Source);
        EXPECT_EQ(falla.Number(), f.numero);
        EXPECT_EQ(falla.Description(), primero.Description);
    }
}

INSTANTIATE_TEST_SUITE_P(Fallas, ConexionClasificacion, ::testing::ValuesIn(fallas));

// The failing insert is repeated before each follow-up, so each way of starting a command is
// checked on a list holding exactly one error. The list must be empty after the follow-up even
// though none of them reads the failure.
TEST_F(Conexion, LaListaDeErroresEsDelUltimoComandoSolamente) {
    const QString falla = QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'x')");
    // Each way of starting a command forgets the failure before it.
    const std::vector<std::pair<const char*, std::function<void()>>> siguientes = {
        {"Execute", [&] { cnn_.Execute(QStringLiteral("UPDATE MA_CUENTAS SET Activa = 1 WHERE 1 = 0")); }},
        {"Recordset::Open",
         [&] {
             ado::Recordset rs;
             rs.Open(QStringLiteral("SELECT 1"), cnn_);
         }},
        {"OpenSchema", [&] { cnn_.OpenSchema(ado::esquema::Tablas); }},
    };
    for (const auto& [nombre, accion] : siguientes) {
        SCOPED_TRACE(nombre);
        EXPECT_NE(numeroDeError([&] { cnn_.Execute(falla); }), 0);
        EXPECT_EQ(cnn_.errors().Count(), 1);
        accion();
        EXPECT_EQ(cnn_.errors().Count(), 0);
    }
}

// A control character in a statement never reaches the engine, whichever
// way the statement is sent: the refusal is on the list, as an engine's
// would be, for the callers of a command; tabs and line breaks are blanks.
TEST_F(Conexion, UnCaracterDeControlNoLlegaAlMotor) {
    // Each of four control characters, NUL included, is sent through both Execute and
    // Recordset::Open. The failure must be a FallaDeDatos with state 22021 and one list record.
    // The exception is copied into an optional so the checks run outside the catch block.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> envios = {
        {"Execute", [&](const QString& s) { cnn_.Execute(s); }},
        {"Recordset::Open",
         [&](const QString& s) {
             ado::Recordset rs;
             rs.Open(s, cnn_);
         }},
    };
    for (const auto& [nombre, enviar] : envios) {
        for (const QChar control : {QChar(0), QChar(1), QChar(0x1b), QChar(0x1f)}) {
            SCOPED_TRACE(std::string(nombre) + " " + std::to_string(control.unicode()));
            const QString sentencia =
                QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'a") + control + QStringLiteral("' WHERE 1 = 0");
            std::optional<ado::FallaDeDatos> falla;
            try {
                enviar(sentencia);
            } catch (const ado::FallaDeDatos& f) {
                falla = f;
            }
            ASSERT_TRUE(falla.has_value());
            EXPECT_EQ(falla->error().SQLState, QStringLiteral("22021"));
            EXPECT_EQ(cnn_.errors().Count(), 1);
        }
        // Tab, CR and LF inside a literal are accepted, and a successful command also empties the
        // list left by the last refusal.
        enviar(QStringLiteral("SELECT 'a\tb\r\nc' AS T"));
        EXPECT_EQ(cnn_.errors().Count(), 0) << nombre;
    }
}

// --- Command texts ------------------------------------------------------

TEST_F(Conexion, UnaTransaccionAbiertaEnUnTextoSeDeshaceEnOtro) {
    // One text opens a transaction and runs two CRLF-separated inserts. The second's literal
    // contains the word "update", and both rows must still be counted (2). A later, separate
    // Execute of ROLLBACK must undo them, so the transaction outlives the text that opened it.
    cnn_.Execute(QStringLiteral(
        "BEGIN TRANSACTION\r\n"
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('5.1', 'a')\r\n"
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('5.2', 'error en el update del lunes')\r\n"));
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Codigo LIKE '5.%'")), 2);
    cnn_.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Codigo LIKE '5.%'")), 0);

    // BEGIN TRAN sharing a line with its INSERT, and a lower-case "commit tran", must both be
    // recognised. A fresh connection then seeing 6.1 shows the row was committed.
    cnn_.Execute(QStringLiteral("BEGIN TRAN INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('6.1', 'b')"));
    cnn_.Execute(QStringLiteral("commit tran"));
    ado::Connection otra;  // committed: another connection sees it
    otra.Open(textoConexion());
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE Codigo = '6.1'"), otra);
    EXPECT_FALSE(rs.EOF_());
}

TEST_F(Conexion, ElPrimerFalloDetieneElTextoYDejaSusErrores) {
    // Statements are separated by bare CRs, with a run of them after BEGIN. The duplicate '1.1.01'
    // stops the text: 7.1 is in, 7.2 never runs, and the list holds the one error with native
    // 2627.
    const QString texto = QStringLiteral(
        "BEGIN TRANSACTION \r\r\r"
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('7.1', 'antes')\r"
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'duplicada')\r"
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('7.2', 'despues')\r");
    EXPECT_EQ(numeroDeError([&] { cnn_.Execute(texto); }), numero::ViolacionIntegridad);
    ASSERT_EQ(cnn_.errors().Count(), 1);
    EXPECT_EQ(cnn_.errors().Item(0).NativeError, 2627);
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Codigo = '7.1'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Codigo = '7.2'")), 0);
    // The transaction stays open for the caller's ROLLBACK.
    cnn_.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Codigo = '7.1'")), 0);
}

// COMMIT TRANSACTION written in a text with no open transaction fails from the engine with native
// 3902. The CommitTrans and RollbackTrans calls refuse it themselves with SinTransaccion.
// BeginTrans answers level 1, a nested BeginTrans raises TransaccionActiva, and the rollback
// brings back the deleted row, leaving the count at 3.
TEST_F(Conexion, TransaccionesSinAbrirSonErrores) {
    EXPECT_NE(numeroDeError([&] { cnn_.Execute(QStringLiteral("COMMIT TRANSACTION")); }), 0);
    ASSERT_EQ(cnn_.errors().Count(), 1);
    EXPECT_EQ(cnn_.errors().Item(0).NativeError, 3902);
    EXPECT_EQ(numeroDeError([&] { cnn_.CommitTrans(); }), numero::SinTransaccion);
    EXPECT_EQ(numeroDeError([&] { cnn_.RollbackTrans(); }), numero::SinTransaccion);
    EXPECT_EQ(cnn_.BeginTrans(), 1);
    EXPECT_EQ(numeroDeError([&] { cnn_.BeginTrans(); }), numero::TransaccionActiva);
    cnn_.Execute(QStringLiteral("DELETE FROM MA_CUENTAS WHERE Codigo = '2.1.01'"));
    cnn_.RollbackTrans();
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS")), 3);
}

// Two workstations on one file. A transaction that reads before it writes
// holds the write lock from its start: the other workstation's write waits
// the bounded busy time and fails with the time-out error, while the
// transaction's own write, made after its read, goes through and is kept.
// (Taking the lock only at the first write, the transaction's snapshot would
// be stale once the other write committed, and its write would fail.)
TEST_F(Conexion, UnaTransaccionQueLeyoPrimeroEscribeAunqueOtroPuestoEscribaEntretanto) {
    // The 300 ms busy wait is set only while both connections open and restored right after, so
    // the value taken at Open is what applies later. The other connection's insert must fail with
    // TiempoAgotado and native 1222 after that wait. The transaction's own insert and commit then
    // succeed, and the retried insert goes through, giving two '8.%' rows.
    prueba::EntornoFijado esperaBreve([](plataforma::Entorno& e) { e.esperaEscrituraMs = 300; });
    ado::Connection puesto;
    puesto.Open(textoConexion());
    ado::Connection otroPuesto;
    otroPuesto.Open(textoConexion());
    esperaBreve.restaurar();

    puesto.BeginTrans();
    ado::Recordset leido;
    leido.Open(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS"), puesto);
    EXPECT_EQ(leido.Fields(0L).Value().aEntero(), 3);

    const long falla = numeroDeError([&] {
        otroPuesto.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('8.2', 'del otro')"));
    });
    EXPECT_EQ(falla, numero::TiempoAgotado);
    ASSERT_EQ(otroPuesto.errors().Count(), 1);
    EXPECT_EQ(otroPuesto.errors().Item(0).NativeError, 1222);

    puesto.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('8.1', 'del puesto')"));
    puesto.CommitTrans();
    otroPuesto.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('8.2', 'del otro')"));
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Codigo LIKE '8.%'")), 2);
}

TEST_F(Conexion, ExecuteDevuelveFilasYCuentaLasAfectadas) {
    // Starting at -5 shows the count was written. SET NOCOUNT ON sharing a text with the UPDATE
    // must not hide the two '1.%' rows changed. A SELECT returns an open recordset, and a DELETE
    // returns a closed one.
    long afectadas = -5;
    cnn_.Execute(QStringLiteral("SET NOCOUNT ON UPDATE MA_CUENTAS SET Activa = 1 WHERE Codigo LIKE '1.%'"), &afectadas);
    EXPECT_EQ(afectadas, 2);
    ado::Recordset rs = cnn_.Execute(QStringLiteral("SELECT TOP 1 Codigo FROM MA_CUENTAS ORDER BY Codigo DESC"));
    ASSERT_EQ(rs.State(), ado::estado::Abierto);
    EXPECT_EQ(rs[QStringLiteral("Codigo")].texto(), QStringLiteral("2.1.01"));
    EXPECT_EQ(cnn_.Execute(QStringLiteral("DELETE FROM AUX_ERR")).State(), ado::estado::Cerrado);
}

// A text's total counts every statement; the last statement's own count
// (what a guard on its UPDATE reads) is that statement's alone, also when a
// trigger changed rows of its own, and -1 when it reported none.
TEST_F(Conexion, LaUltimaSentenciaCuentaSoloSusFilas) {
    // The trigger adds one to CONTADOR for every updated MA_CUENTAS row, so counting trigger work
    // would inflate the numbers. Case two updates 1 row and then all 3: total 4, last 3, with the
    // closing COMMIT not replacing the last count. Case one gives 2 then 0, so total 2 and last 0.
    // CREATE TABLE gives 0 and 0. A SELECT gives -1.
    cnn_.Execute(QStringLiteral("CREATE TABLE CONTADOR (N INTEGER)"));
    cnn_.Execute(QStringLiteral("INSERT INTO CONTADOR (N) VALUES (0)"));
    cnn_.Execute(
        QStringLiteral("CREATE TRIGGER TR_CUENTA AFTER UPDATE ON MA_CUENTAS BEGIN UPDATE CONTADOR SET N = N + 1; END"));
    struct Caso {
        const char* texto;
        long total;
        long ultima;
    };
    const Caso casos[] = {
        {"UPDATE MA_CUENTAS SET Activa = 1 WHERE Codigo LIKE '1.%'\r\nUPDATE MA_CUENTAS SET Activa = 1 WHERE Codigo = "
         "'no hay'",
         2, 0},
        {"BEGIN TRANSACTION\r\nUPDATE MA_CUENTAS SET Activa = 0 WHERE Codigo = '2.1.01'\r\nUPDATE MA_CUENTAS SET "
         "Activa = 1 "
         "WHERE Codigo LIKE '%'\r\nCOMMIT TRANSACTION",
         4, 3},
        {"UPDATE MA_CUENTAS SET Activa = 1 WHERE Codigo = '1.1.01'", 1, 1},
        {"CREATE TABLE SIN_FILAS (X INTEGER)", 0, 0},
    };
    for (const Caso& c : casos) {
        long total = -5;
        cnn_.Execute(QString::fromUtf8(c.texto), &total);
        EXPECT_EQ(total, c.total) << c.texto;
        EXPECT_EQ(cnn_.FilasUltimaSentencia(), c.ultima) << c.texto;
    }
    cnn_.Execute(QStringLiteral("SELECT Codigo FROM MA_CUENTAS"));
    EXPECT_EQ(cnn_.FilasUltimaSentencia(), -1);
}

// As ADO, a text whose statements give several results opens the first;
// the statements after it run as well.
TEST_F(Conexion, UnTextoDeVariosResultadosAbreElPrimero) {
    // The first result is the one-column SELECT of 1.1.01. The two-column SELECT after it is not
    // returned, yet both UPDATEs run. Recordset::Open and Execute must give the same first result.
    // Running the text twice still leaves exactly two rows with Activa = 0, as the updates repeat
    // the same change.
    const QString texto = QStringLiteral(
        "UPDATE MA_CUENTAS SET Activa = 0 WHERE Codigo = '1.1.02';\r\n"
        "SELECT Codigo FROM MA_CUENTAS WHERE Codigo = '1.1.01';\r\n"
        "SELECT Descripcion, Saldo FROM MA_CUENTAS ORDER BY Codigo;\r\n"
        "UPDATE MA_CUENTAS SET Activa = 0 WHERE Codigo = '2.1.01'");
    const auto primerResultado = [](ado::Recordset& rs) {
        ASSERT_EQ(rs.State(), ado::estado::Abierto);
        ASSERT_EQ(rs.FieldCount(), 1);
        EXPECT_EQ(rs.Fields(0L).Name(), QStringLiteral("Codigo"));
        EXPECT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Fields(0L).Value().texto(), QStringLiteral("1.1.01"));
    };
    ado::Recordset abierto;
    abierto.Open(texto, cnn_);
    primerResultado(abierto);
    ado::Recordset ejecutado = cnn_.Execute(texto);
    primerResultado(ejecutado);
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Activa = 0")), 2);
}

// --- The SQL Server dialect on the real engine ----------------------------

namespace {

struct Consulta {
    const char* sentencia;
    const char* resultado;  // the first column of the first row, as text
};

void PrintTo(const Consulta& c, std::ostream* os) { *os << c.sentencia; }

// Literals are day first. With Alta at 05/03/2024 00:00 and 10:20:30: BETWEEN the 5th and 6th
// counts 2, ">= 10:00" counts 1, and "= '05/03/2024'" counts the midnight row only. "'5/3/2024'"
// without leading zeros reads the same day. LEN ignores trailing blanks, so "Caja; pesos" plus
// three blanks is still 11. SUBSTRING('1.1.01', 3, 10) is '1.01', whose '.' is at position 2.
const Consulta consultas[] = {
    {"SELECT TOP 1 Codigo FROM MA_CUENTAS with(nolock) ORDER BY Codigo DESC", "2.1.01"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WITH (NOLOCK) WHERE Alta BETWEEN '05/03/2024' AND '06/03/2024'", "2"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta >= '05/03/2024 10:00:00'", "1"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta IN ('05/03/2024', '07/03/2024')", "1"},
    // a day is its midnight, as in SQL Server: one row at midnight, one later
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta = '05/03/2024'", "1"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta <= '5/3/2024'", "1"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta > '05/03/2024'", "1"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Alta < '05/03/2024 10:20:31'", "2"},
    {"SELECT ISNULL(Saldo, 0) FROM MA_CUENTAS WHERE Codigo = '2.1.01'", "0"},
    {"SELECT LEN([Descripcion]) FROM [MA_CUENTAS] WHERE [Codigo] = '1.1.01'", "11"},
    {"SELECT LEN(Descripcion + '   ') FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "11"},
    {"SELECT Codigo + ' ' + Descripcion FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "1.1.01 Caja; pesos"},
    {"SELECT CHARINDEX('.', SUBSTRING(Codigo, 3, 10)) FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "2"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo IN (SELECT TOP 2 Codigo FROM MA_CUENTAS ORDER BY Codigo)", "2"},
    {"SELECT CASE WHEN GETDATE() > '01/01/2000' THEN 1 ELSE 0 END", "1"},
    {"SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion = N'Banco Nación'", "1"},
    {"SELECT TOP 100 PERCENT Descripcion FROM V_CUENTAS ORDER BY Codigo", "Caja; pesos"},
    // owner-qualified names, as the lookup tree's statement writes them
    {"SELECT     TOP 100 PERCENT Codigo, Descripcion, (SELECT     TOP 1 Codigo FROM dbo.V_CUENTAS a  "
     " Where a.Codigo < b.Codigo And (Len(LTrim(RTrim(a.Codigo))) < Len(LTrim(RTrim(b.Codigo)))) "
     " ORDER BY Codigo DESC) AS [relative] FROM dbo.V_CUENTAS b Where Codigo<>'' ORDER BY Codigo DESC",
     "2.1.01"},
    {"SELECT [Descripcion] FROM [dbo].[MA_CUENTAS] WITH (NOLOCK) WHERE Codigo = '1.1.02'", "Banco Nación"},
    {"SELECT COUNT(*) FROM DBO.MA_CUENTAS c INNER JOIN dbo.V_CUENTAS v ON v.Codigo = c.Codigo", "3"},
};

class ConexionDialectoEnLaBase : public ConexionDePrueba, public ::testing::WithParamInterface<Consulta> {};

}  // namespace

// Each parameter needs at least one row, and its first column, read as text, must equal the
// expected string.
TEST_P(ConexionDialectoEnLaBase, LaSentenciaCorreEnElMotorEmbebido) {
    ado::Recordset rs;
    rs.Open(QString::fromUtf8(GetParam().sentencia), cnn_);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0L).Value().texto(), QString::fromUtf8(GetParam().resultado));
}

INSTANTIATE_TEST_SUITE_P(Consultas, ConexionDialectoEnLaBase, ::testing::ValuesIn(consultas));

// A day-first literal is stored as ISO only in the date column Fecha, while Motivo keeps
// '05/03/2024' as typed. The WHERE on Motivo with '05/03/2024 10:00' therefore matches nothing and
// Motivo is unchanged. The final concatenation shows Fecha as "2024-03-07" beside Motivo's
// "07/03/2024".
TEST_F(Conexion, LasFechasDelPuestoSeGuardanIsoSoloEnColumnasDeFecha) {
    cnn_.Execute(
        QStringLiteral("INSERT INTO MV_MOVIMIENTOS (Cuenta, Importe, Fecha, Motivo) "
                       "VALUES ('1.1.01', 1, '05/03/2024 10:20:30', '05/03/2024')"));
    cnn_.Execute(QStringLiteral("UPDATE MV_MOVIMIENTOS SET Motivo = '06/03/2024' WHERE Motivo = '05/03/2024 10:00'"));
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT Fecha, Motivo FROM MV_MOVIMIENTOS WHERE Fecha BETWEEN '05/03/2024' AND '06/03/2024'"),
        cnn_);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs[QStringLiteral("Fecha")], ado::Variant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))));
    EXPECT_EQ(rs[QStringLiteral("Motivo")].texto(), QStringLiteral("05/03/2024"));
    cnn_.Execute(QStringLiteral("UPDATE MV_MOVIMIENTOS SET Fecha = '07/03/2024', Motivo = '07/03/2024'"));
    EXPECT_EQ(
        unico(QStringLiteral("SELECT Fecha || ' ' || Motivo FROM MV_MOVIMIENTOS")).texto(),
        QStringLiteral("2024-03-07 07/03/2024"));
}

// A row inserted straight into a rebuilt database with a day-first timestamp must read back as 5
// March 2024 10:20:30.
TEST_F(Conexion, UnaFechaGuardadaEnElOrdenDelPuestoSeLeeBien) {
    // The driver alone would read it month first.
    ado::crearBaseEmbebida(
        carpeta_.filePath(QStringLiteral("EMPRESA.db")),
        {QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Alta) "
                        "VALUES ('9', 'x', '05/03/2024 10:20:30');")});
    EXPECT_EQ(
        unico(QStringLiteral("SELECT Alta FROM MA_CUENTAS WHERE Codigo = '9'")),
        ado::Variant(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))));
}

// A script that fails names the statement and keeps the engine's record.
TEST_F(Conexion, UnGuionQueFallaNombraLaSentenciaYGuardaSuRegistro) {
    // A failing script statement surfaces as a FallaDeDatos with state 23000, a non-zero native
    // number and ViolacionIntegridad. Its description ends with "\nEn: " followed by the
    // statement, semicolon included.
    const QString sentencia = QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'x')");
    try {
        ado::crearBaseEmbebida(carpeta_.filePath(QStringLiteral("EMPRESA.db")), {sentencia + u';'});
        FAIL() << "the script ran";
    } catch (const ado::FallaDeDatos& falla) {
        EXPECT_EQ(falla.error().SQLState, QStringLiteral("23000"));
        EXPECT_NE(falla.error().NativeError, 0);
        EXPECT_EQ(falla.Number(), numero::ViolacionIntegridad);
        EXPECT_TRUE(falla.Description().endsWith(QStringLiteral("\nEn: ") + sentencia + u';'))
            << falla.Description().toStdString();
    }
}

// A date cell shows the date and time the database holds, whatever the
// workstation's clock would make of them: before 1970, after 2038, and the
// hours a change to summer time skips or repeats where the workstation is.
TEST_F(Conexion, UnaFechaSeMuestraComoEstaGuardadaEnCualquierHuso) {
    // TZ is Europe/Madrid for the whole test. A value at midnight is shown as the date alone. The
    // 'T' separator and the day-first order are both accepted. The invalid 2024-02-30 is shown as
    // stored and not compared as a FechaHora. The two hours around the clock changes must come
    // back unchanged.
    const HusoHorario madrid(QStringLiteral("Europe/Madrid"));
    const struct {
        const char* guardada;
        const char* mostrada;
        QDate fecha;
        QTime hora;
    } casos[] = {
        {"1899-12-30", "30/12/1899", QDate(1899, 12, 30), QTime(0, 0)},
        {"1969-12-31 23:59:59", "31/12/1969 23:59:59", QDate(1969, 12, 31), QTime(23, 59, 59)},
        {"1970-01-01 00:00:00", "01/01/1970", QDate(1970, 1, 1), QTime(0, 0)},
        {"2038-01-19 03:14:08", "19/01/2038 03:14:08", QDate(2038, 1, 19), QTime(3, 14, 8)},
        {"2100-02-28T12:00:00", "28/02/2100 12:00:00", QDate(2100, 2, 28), QTime(12, 0)},
        {"2024-03-31 02:30:00", "31/03/2024 02:30:00", QDate(2024, 3, 31), QTime(2, 30)},   // skipped in Madrid
        {"2024-10-27 02:30:00", "27/10/2024 02:30:00", QDate(2024, 10, 27), QTime(2, 30)},  // lived twice
        {"31/03/2024 02:30:00", "31/03/2024 02:30:00", QDate(2024, 3, 31), QTime(2, 30)},   // the workstation's order
        {"2024-02-30", "2024-02-30", QDate(), QTime()},                                     // no date: shown as stored
    };
    // Codes are zero-padded to two digits (n = 1 gives '9.01', n = 9 gives '9.09'), so ORDER BY
    // Codigo returns the rows in insertion order, matching the loop over casos.
    int n = 0;
    for (const auto& c : casos)
        cnn_.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Alta) VALUES ('9.%1', 'x', '%2')")
                         .arg(++n, 2, 10, QLatin1Char('0'))
                         .arg(QString::fromLatin1(c.guardada)));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT Alta FROM MA_CUENTAS WHERE Codigo LIKE '9.%' ORDER BY Codigo"), cnn_);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardada);
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs[QStringLiteral("Alta")].texto(), QString::fromLatin1(c.mostrada));
        if (c.fecha.isValid()) {
            EXPECT_EQ(rs[QStringLiteral("Alta")], ado::Variant(ado::FechaHora{c.fecha, c.hora}));
        }
        rs.MoveNext();
    }
}

// --- Catalogue ----------------------------------------------------------

TEST_F(Conexion, OpenSchemaListaTablasYVistas) {
    // The table list must carry the four catalogue columns. MA_CUENTAS is TABLE and V_CUENTAS is
    // VIEW.
    ado::Recordset rs = cnn_.OpenSchema(ado::esquema::Tablas);
    for (const char* campo : {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"})
        EXPECT_NO_THROW(rs.Fields(QString::fromLatin1(campo))) << campo;
    QMap<QString, QString> tipos;
    for (; !rs.EOF_(); rs.MoveNext())
        tipos.insert(rs[QStringLiteral("TABLE_NAME")].texto(), rs[QStringLiteral("TABLE_TYPE")].texto());
    EXPECT_EQ(tipos.value(QStringLiteral("MA_CUENTAS")), QStringLiteral("TABLE"));
    EXPECT_EQ(tipos.value(QStringLiteral("V_CUENTAS")), QStringLiteral("VIEW"));

    // Restrictions go as catalog, schema, table and column, with empty entries not filtering. The
    // columns of MA_CUENTAS must come in the expected order.
    ado::Recordset columnas =
        cnn_.OpenSchema(ado::esquema::Columnas, {QStringLiteral("EMPRESA"), {}, QStringLiteral("MA_CUENTAS"), {}});
    QStringList nombres;
    for (; !columnas.EOF_(); columnas.MoveNext()) nombres << columnas[QStringLiteral("COLUMN_NAME")].texto();
    EXPECT_EQ(nombres, (QStringList{"Codigo", "Descripcion", "Saldo", "Alta", "Activa"}));
}

// --- Updatable recordsets -------------------------------------------------

TEST_F(Conexion, AddNewInsertaSoloLoAsignadoYConservaLosPredeterminados) {
    // A SQL-Server-style text with "top 1", "with(nolock)" and extra blanks opens updatable
    // (Dynamic, Optimistic). AddNew assigns four fields, SQL as an explicit null. Estado is never
    // assigned, so reading back 7 shows the column default was kept. Id 1 is the first generated
    // key.
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), cnn_, ado::cursor::Dynamic,
        ado::bloqueo::Optimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Proceso")).setValue(QStringLiteral("quintaro"));
    rs.Fields(QStringLiteral("Error")).setValue(2627);
    rs.Fields(QStringLiteral("Descripcion")).setValue(QStringLiteral("Violación de 'clave'; duplicada"));
    rs.Fields(QStringLiteral("SQL")).setValue(ado::Variant::nulo());
    EXPECT_TRUE(rs.EditandoFila());
    rs.Update();
    EXPECT_FALSE(rs.EditandoFila());
    rs.Close();

    ado::Recordset leido;
    leido.Open(QStringLiteral("SELECT * FROM AUX_ERR"), cnn_);
    ASSERT_EQ(leido.RecordCount(), 1);
    EXPECT_EQ(leido[QStringLiteral("Proceso")].texto(), QStringLiteral("quintaro"));
    EXPECT_EQ(leido[QStringLiteral("Error")].aEntero(), 2627);
    EXPECT_EQ(leido[QStringLiteral("Descripcion")].texto(), QStringLiteral("Violación de 'clave'; duplicada"));
    EXPECT_TRUE(leido[QStringLiteral("SQL")].esNulo());
    EXPECT_EQ(leido[QStringLiteral("Estado")].aEntero(), 7);  // its default
    EXPECT_EQ(leido[QStringLiteral("Id")].aEntero(), 1);
}

// Changing fields of the current row without AddNew, then Update, writes to the row with Codigo
// 1.1.02 only. 1.1.01 keeps its description, and exactly one row has the new one.
TEST_F(Conexion, UpdateCambiaLaFilaPorSuClavePrimaria) {
    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = '1.1.02'"), cnn_, ado::cursor::Keyset,
        ado::bloqueo::Optimistic);
    rs.Fields(QStringLiteral("Saldo")).setValue(ado::Importe::desdeDiezmilesimos(987654321));
    rs.Fields(QStringLiteral("Descripcion")).setValue(QStringLiteral("Banco Provincia"));
    rs.Update();
    EXPECT_EQ(
        unico(QStringLiteral("SELECT Saldo FROM MA_CUENTAS WHERE Codigo = '1.1.02'")).aImporte(),
        ado::Importe::desdeDiezmilesimos(987654321));
    EXPECT_EQ(
        unico(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE Codigo = '1.1.01'")).texto(),
        QStringLiteral("Caja; pesos"));
    EXPECT_EQ(cuenta(QStringLiteral("MA_CUENTAS WHERE Descripcion = 'Banco Provincia'")), 1);
}

// A pending AddNew makes Close raise NoPermitido. CancelUpdate drops the new row, leaving the
// recordset empty at BOF and EOF, and nothing reaches AUX_ERR. On an existing row, CancelUpdate
// brings back the value read.
TEST_F(Conexion, UnaFilaPendienteImpideCerrarHastaCancelarla) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX_ERR"), cnn_, ado::cursor::Dynamic, ado::bloqueo::Optimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Proceso")).setValue(QStringLiteral("x"));
    EXPECT_EQ(numeroDeError([&] { rs.Close(); }), numero::NoPermitido);
    rs.CancelUpdate();
    EXPECT_TRUE(rs.EOF_() && rs.BOF());
    rs.Close();
    EXPECT_EQ(cuenta(QStringLiteral("AUX_ERR")), 0);

    ado::Recordset cambio;
    cambio.Open(
        QStringLiteral("SELECT * FROM MA_CUENTAS ORDER BY Codigo"), cnn_, ado::cursor::Keyset,
        ado::bloqueo::Optimistic);
    cambio.Fields(QStringLiteral("Descripcion")).setValue(QStringLiteral("otra"));
    cambio.CancelUpdate();
    EXPECT_EQ(cambio[QStringLiteral("Descripcion")].texto(), QStringLiteral("Caja; pesos"));
    cambio.Close();
}

// Opened with the default cursor and lock, the recordset refuses both a field assignment and
// AddNew with NoPermitido.
TEST_F(Conexion, UnRecordsetDeSoloLecturaNoAceptaCambios) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS"), cnn_);
    EXPECT_EQ(numeroDeError([&] { rs.Fields(0L).setValue(QStringLiteral("x")); }), numero::NoPermitido);
    EXPECT_EQ(numeroDeError([&] { rs.AddNew(); }), numero::NoPermitido);
}

// A failing Update puts the engine's record, native 2627, on the connection's list and keeps the
// row pending. CancelUpdate is therefore needed before Close, which a pending row would refuse.
TEST_F(Conexion, UnUpdateQueFallaDejaSusErroresYLaFilaPendiente) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM MA_CUENTAS"), cnn_, ado::cursor::Dynamic, ado::bloqueo::Optimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Codigo")).setValue(QStringLiteral("1.1.01"));
    rs.Fields(QStringLiteral("Descripcion")).setValue(QStringLiteral("repetida"));
    EXPECT_EQ(numeroDeError([&] { rs.Update(); }), numero::ViolacionIntegridad);
    ASSERT_EQ(cnn_.errors().Count(), 1);
    EXPECT_EQ(cnn_.errors().Item(0).NativeError, 2627);
    EXPECT_TRUE(rs.EditandoFila());
    rs.CancelUpdate();
    rs.Close();
}

// Given a connection text instead of a Connection, the recordset opens one of its own. COUNT(*)
// reads the fixture's three accounts.
TEST_F(Conexion, UnRecordsetAbreSuPropiaConexionDesdeUnTexto) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM MA_CUENTAS"), textoConexion());
    EXPECT_EQ(rs[QStringLiteral("N")].aEntero(), 3);
    rs.Close();
}

// --- Statement trace ----------------------------------------------------

TEST_F(Conexion, LaTrazaGuardaCadaSentenciaComoLaEscribioElLlamador) {
    // The trace file is set before otra opens. Three calls are traced, including the failing
    // "SELEC mal". Each entry starts at a line start with a millisecond timestamp and a blank.
    // Texts are cut from one match's end to the next match's start, and the last one to just
    // before the final newline. The CRLF inside the UPDATE must survive verbatim.
    const QString archivo = carpeta_.filePath(QStringLiteral("traza.txt"));
    const prueba::EntornoFijado traza([&](plataforma::Entorno& e) { e.trazaSql = archivo; });
    ado::Connection otra;
    otra.Open(textoConexion());
    const QString consulta = QStringLiteral("SELECT TOP 1 * FROM MA_CUENTAS with(nolock)");
    const QString comando = QStringLiteral("UPDATE MA_CUENTAS SET Activa = 1\r\nWHERE Codigo = '1.1.01'");
    ado::Recordset rs;
    rs.Open(consulta, otra);
    otra.Execute(comando);
    EXPECT_NE(numeroDeError([&] { otra.Execute(QStringLiteral("SELEC mal")); }), 0);

    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString contenido = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(contenido.contains(QStringLiteral("secreto")));
    // One entry per statement call: a timestamp, a blank and the text (which
    // may span lines).
    const QRegularExpression entrada(QStringLiteral(R"((?:^|\n)(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) )"));
    QStringList textos;
    auto it = entrada.globalMatch(contenido);
    QList<QRegularExpressionMatch> marcas;
    while (it.hasNext()) marcas << it.next();
    for (qsizetype i = 0; i < marcas.size(); ++i) {
        const qsizetype desde = marcas[i].capturedEnd();
        const qsizetype hasta = i + 1 < marcas.size() ? marcas[i + 1].capturedStart() : contenido.size() - 1;
        textos << contenido.mid(desde, hasta - desde);
    }
    EXPECT_TRUE(contenido.endsWith(u'\n'));
    EXPECT_EQ(textos, (QStringList{consulta, comando, QStringLiteral("SELEC mal")}));
}

// --- Building databases ----------------------------------------------------

TEST_F(Conexion, UnGuionQueFallaSeInformaConSuSentencia) {
    // The script's second statement names a missing table. The error must be TablaInexistente, and
    // its description must quote that statement.
    try {
        ado::crearBaseEmbebida(
            carpeta_.filePath(QStringLiteral("OTRA.db")),
            {QStringLiteral("CREATE TABLE A (X INT);\nINSERT INTO NOESTA VALUES (1);\n")});
        FAIL() << "the script ran";
    } catch (const plataforma::RuntimeError& e) {
        EXPECT_EQ(e.Number(), numero::TablaInexistente);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("INSERT INTO NOESTA")));
    }
}

// 5000 'ñ' plus "fin" are written through an updatable recordset. The text must come back whole,
// not cut where a read buffer would end.
TEST_F(Conexion, UnTextoLargoVuelveEntero) {
    const QString largo = QString(5000, u'ñ') + QStringLiteral("fin");  // several pieces of the driver's buffer
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX_ERR"), cnn_, ado::cursor::Dynamic, ado::bloqueo::Optimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("SQL")).setValue(largo);
    rs.Update();
    rs.Close();
    EXPECT_EQ(unico(QStringLiteral("SELECT SQL FROM AUX_ERR")).texto(), largo);
}

// The number follows the SQL state: 08001 and 08S01 map to FallaProveedor, 23000 to
// ViolacionIntegridad, 42S02 to TablaInexistente, and HYT00 to TiempoAgotado. 42S22, 42000 and
// 37000, like every other state listed, map to ErrorSintaxis.
TEST(ConexionNumerosAdo, SeTomanDeLaClaseDelEstadoSql) {
    const std::pair<const char*, long> casos[] = {
        {"08001", numero::FallaProveedor},
        {"08S01", numero::FallaProveedor},
        {"23000", numero::ViolacionIntegridad},
        {"42S02", numero::TablaInexistente},
        {"42S22", numero::ErrorSintaxis},
        {"42000", numero::ErrorSintaxis},
        {"37000", numero::ErrorSintaxis},
        {"HYT00", numero::TiempoAgotado},
        // Only a connection failure carries the unspecified failure, which
        // makes the session reconnect; every other failing command gets
        // SQLOLEDB's number for an error in a command.
        {"22001", numero::ErrorSintaxis},
        {"22012", numero::ErrorSintaxis},
        {"22003", numero::ErrorSintaxis},
        {"40001", numero::ErrorSintaxis},
        {"24000", numero::ErrorSintaxis},
        {"25000", numero::ErrorSintaxis},
        {"HY000", numero::ErrorSintaxis},
        {"HY008", numero::ErrorSintaxis},
    };
    for (const auto& [estado, esperado] : casos)
        EXPECT_EQ(ado::numeroAdoDeSqlState(QString::fromLatin1(estado)), esperado) << estado;
}

// The diagnostics drivers give for a failed connection attempt, in the order
// they give them: a server that never answered is unreachable whatever state
// comes first; one that answered and refused is not.
TEST(ConexionNumerosAdo, UnServidorInalcanzableSeReconoceEnCualquierRegistro) {
    // Each record is built from a state and a message, with number FallaProveedor, native 0 and an
    // empty source. A lone HYT00 counts as unreachable. A 28000 login refusal does not, even after
    // a warning. Neither does a missing driver (IM002) or an empty list.
    struct Caso {
        const char* quien;
        std::vector<std::pair<const char*, const char*>> registros;  // state, message
        bool inalcanzable;
    };
    const Caso casos[] = {
        {"driver 18, sin respuesta",
         {{"HYT00", "Login timeout expired"},
          {"08001", "TCP Provider: Error code 0x2749"},
          {"08001", "A network-related or instance-specific error has occurred while establishing a connection"}},
         true},
        {"driver 18, nombre desconocido", {{"08001", "TCP Provider: Error code 0x2AF9"}}, true},
        {"driver 18, solo el tiempo", {{"HYT00", "Login timeout expired"}}, true},
        {"FreeTDS",
         {{"08S01", "Unable to connect: Adaptive Server is unavailable or does not exist"},
          {"08001", "Unable to connect to data source"}},
         true},
        {"psqlODBC, puerto sin servidor", {{"08001", "Connection refused"}}, true},
        {"inicio de sesion rechazado", {{"28000", "Login failed for user 'ana'."}}, false},
        {"rechazo tras un aviso", {{"01S00", "Invalid connection string attribute"}, {"28000", "Login failed"}}, false},
        {"base que el servidor no abre",
         {{"08004", "Cannot open database \"X\" requested by the login."}, {"28000", "Login failed"}},
         false},
        {"sin controlador", {{"IM002", "Data source name not found"}}, false},
        {"sin registros", {}, false},
    };
    for (const Caso& c : casos) {
        ado::Errors errores;
        for (const auto& [estado, mensaje] : c.registros)
            errores.Add(
                ado::Error{numero::FallaProveedor, QString::fromUtf8(mensaje), QString::fromLatin1(estado), 0, {}});
        EXPECT_EQ(ado::servidorInalcanzable(errores), c.inalcanzable) << c.quien;
    }
}
