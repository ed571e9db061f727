/*
 * Checks how MensajesFalla::conDetalle turns an engine's diagnostic into a message for the user: a
 * sentence naming the cause, then "Detalle:" with the engine's text, its SQLSTATE and its native
 * number. A parameterised table feeds one diagnostic per row and expects either that opening
 * sentence or no message at all. A second test passes a raised RuntimeError together with the list
 * of diagnostics and checks which record, if any, gets explained. A fixture built on
 * ConexionDePrueba then provokes real failures on the embedded engine and explains the first
 * diagnostic each leaves on its connection.
 */
#include "ConexionDePrueba.h"
#include "tests/support/EntornoFijado.h"

#include "platform/RuntimeError.h"
#include "platform/ado/MensajesFalla.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <unistd.h>

namespace {

using ado::MensajesFalla;

// One row of the table: the pair a provider reports and the sentence the message must open with.
struct Caso {
    const char* sqlState;
    long nativo;
    const char* comienzo;  // "" when the table does not know it
};

// Google Test calls this to name a parameter in its output, so a failing row shows as "HYT00/1222"
// rather than as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.sqlState << '/' << c.nativo; }

// Each engine's diagnostic as its provider hands it over.
const Caso casos[] = {
    {"HYT00", 1222, "Otro puesto está escribiendo en la base de datos"},  // SQL Server, embedded engine
    {"55P03", 0, "Otro puesto está escribiendo en la base de datos"},     // PostgreSQL
    {"HY000", 3906, "La base de datos es de solo lectura"},
    {"25006", 0, "La base de datos es de solo lectura"},
    {"HY000", 1105, "No queda espacio en el disco de la base de datos"},
    {"53100", 0, "No queda espacio en el disco de la base de datos"},
    {"08001", 4060, "No existe la base de datos indicada"},
    {"HY000", 4060, "No existe la base de datos indicada"},
    {"3D000", 0, "No existe la base de datos indicada"},
    {"HY000", 5120, "El archivo de la base de datos fue borrado, movido o reemplazado"},
    {"IM002", 0, "Falta en este equipo el controlador ODBC"},
    {"28000", 18456, "El servidor rechazó el usuario o la contraseña"},
    {"08S01", 0, "Se perdió la conexión con la base de datos"},
    {"57P01", 0, "Se perdió la conexión con la base de datos"},  // PostgreSQL, server shut down
    {"08003", 0, "Se perdió la conexión con la base de datos"},
    {"08001", 0, "No se pudo conectar con la base de datos"},
    // what the program handles itself: a wrong statement, a duplicate key,
    // a query time-out that is no lock
    {"42000", 102, ""},
    {"23000", 2627, ""},
    {"HYT00", 0, ""},
};

// Empty fixture; each row of casos reaches the test through GetParam.
class MensajesFallaTabla : public ::testing::TestWithParam<Caso> {};

TEST_P(MensajesFallaTabla, NombraLaCausaYDejaElTextoDelMotorComoDetalle) {
    const Caso& c = GetParam();
    // Only the state and the native number change from row to row; the description is fixed so the
    // end of the message can be checked literally.
    const ado::Error error{0, QStringLiteral("texto del motor"), QString::fromLatin1(c.sqlState), c.nativo, {}};
    const auto texto = MensajesFalla::conDetalle(error);
    // An empty opening marks a pair the table must leave alone; any text returned anyway is
    // printed.
    if (*c.comienzo == '\0') {
        EXPECT_FALSE(texto.has_value()) << texto.value_or(QString()).toStdString();
        return;
    }
    ASSERT_TRUE(texto.has_value());
    EXPECT_TRUE(texto->startsWith(QString::fromUtf8(c.comienzo))) << texto->toStdString();
    // For the row HYT00/1222 the message must end with "Detalle: texto del motor (HYT00, 1222)",
    // so the engine's words and both numbers survive after the cause.
    EXPECT_TRUE(texto->endsWith(QStringLiteral("Detalle: texto del motor (%1, %2)").arg(c.sqlState).arg(c.nativo)))
        << texto->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, MensajesFallaTabla, ::testing::ValuesIn(casos));

// Only the diagnostic that raised the error is explained: a run-time error
// of the program's own, raised after an old diagnostic, keeps its text.
TEST(MensajesFalla, SoloExplicaElDiagnosticoQueLevantoElError) {
    ado::Errors diagnosticos;
    // One stored diagnostic with the lock's pair: the error whose text matches its description is
    // explained, one with another number and text is not, and an empty list explains nothing.
    diagnosticos.Add({0, QStringLiteral("database is locked"), QStringLiteral("HYT00"), 1222, {}});
    EXPECT_TRUE(
        MensajesFalla::conDetalle(plataforma::RuntimeError(1, QStringLiteral("database is locked")), diagnosticos));
    EXPECT_FALSE(MensajesFalla::conDetalle(plataforma::RuntimeError(5, QStringLiteral("otra cosa")), diagnosticos));
    EXPECT_FALSE(MensajesFalla::conDetalle(plataforma::RuntimeError(5, QStringLiteral("x")), ado::Errors()));

    // a driver that joins its records: the first one the table knows explains it
    ado::Errors varios;
    // Two records a driver reports together; the raised error's text is their descriptions joined
    // by "; ". HY000 with native 0 is no row of the table, so the sentence must come from the
    // second record.
    varios.Add({0, QStringLiteral("terminating connection"), QStringLiteral("HY000"), 0, {}});
    varios.Add({0, QStringLiteral("The connection has been lost"), QStringLiteral("08S01"), 0, {}});
    const auto texto = MensajesFalla::conDetalle(
        plataforma::RuntimeError(1, QStringLiteral("terminating connection; The connection has been lost")), varios);
    ASSERT_TRUE(texto);
    EXPECT_TRUE(texto->startsWith(QStringLiteral("Se perdió la conexión"))) << texto->toStdString();
}

// The engine's real failures reach the table with the numbers it knows.
class MensajesFallaDelMotor : public prueba::ConexionDePrueba {
protected:
    // The explanation of the first diagnostic `accion` leaves on `cnn`.
    static QString explicacionDe(ado::Connection& cnn, const std::function<void()>& accion) {
        // Only RuntimeError is swallowed: the diagnostic is read from the connection's list after
        // the call, whether or not it threw.
        try {
            accion();
        } catch (const plataforma::RuntimeError&) {}
        // Returned instead of a message, so a failing startsWith shows that nothing failed at all.
        if (cnn.errors().Count() == 0) return QStringLiteral("(sin error)");
        // When the table has no sentence, the engine's own description is returned, so a failing
        // expectation prints what the engine said.
        return MensajesFalla::conDetalle(cnn.errors().Item(0)).value_or(cnn.errors().Item(0).Description);
    }
    static constexpr const char* insercion = "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('9.9', 'x')";
};

TEST_F(MensajesFallaDelMotor, OtroPuestoEscribiendo) {
    // The short wait for a write is in force while both connections open and is put back once they
    // are open, so the blocked insert gives up after about 200 ms.
    prueba::EntornoFijado esperaBreve([](plataforma::Entorno& e) { e.esperaEscrituraMs = 200; });
    ado::Connection puesto;
    puesto.Open(textoConexion());
    ado::Connection otroPuesto;
    otroPuesto.Open(textoConexion());
    esperaBreve.restaurar();
    // The other workstation opens a transaction and writes, so it still holds the database when
    // the insert below arrives.
    otroPuesto.BeginTrans();
    otroPuesto.Execute(QStringLiteral("UPDATE MA_CUENTAS SET Activa = 1"));
    const QString texto = explicacionDe(puesto, [&] { puesto.Execute(QString::fromLatin1(insercion)); });
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Otro puesto está escribiendo en la base de datos")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("database is locked"))) << texto.toStdString();
    // Ends the other transaction so nothing stays pending on the fixture's database.
    otroPuesto.RollbackTrans();
}

TEST_F(MensajesFallaDelMotor, ArchivoDeSoloLectura) {
    if (::geteuid() == 0) GTEST_SKIP() << "a file's mode does not stop the superuser from writing";
    // The fixture's connection is closed before the file's mode changes, so only the connection
    // opened afterwards reaches the file.
    cnn_.Close();
    const QString archivo = QDir(carpeta_.path()).filePath(QStringLiteral("EMPRESA.db"));
    // The owner may read but not write: the open still has to succeed, and the insert is what
    // fails.
    ASSERT_TRUE(QFile::setPermissions(archivo, QFile::ReadOwner | QFile::ReadUser));
    ado::Connection lectora;
    lectora.Open(textoConexion());
    const QString texto = explicacionDe(lectora, [&] { lectora.Execute(QString::fromLatin1(insercion)); });
    EXPECT_TRUE(texto.startsWith(QStringLiteral("La base de datos es de solo lectura"))) << texto.toStdString();
    lectora.Close();
    // Gives the owner write access back before the fixture ends.
    QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(MensajesFallaDelMotor, BaseQueNoExiste) {
    ado::Connection otra;
    // The failure comes from Open itself; the message must also name the database asked for.
    const QString texto = explicacionDe(otra, [&] { otra.Open(textoConexion(QStringLiteral("NO_ESTA"))); });
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No existe la base de datos indicada"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NO_ESTA"))) << texto.toStdString();
}

// The program's own folder of databases, named relatively as the demo names
// it: a database missing there is missing, not a SQL Server without driver.
TEST_F(MensajesFallaDelMotor, BaseQueFaltaEnUnaCarpetaRelativa) {
    // The program's folder becomes the test folder, with a trailing slash; a "demo" folder inside
    // it holds a copy of the database under another name, so Server=demo names an existing folder
    // in which EMPRESA.db is missing.
    prueba::EntornoFijado programa([this](plataforma::Entorno& e) { e.carpeta = carpeta_.path() + u'/'; });
    ado::Connection otra;
    ASSERT_TRUE(QDir(carpeta_.path()).mkpath(QStringLiteral("demo")));
    ASSERT_TRUE(QFile::copy(
        QDir(carpeta_.path()).filePath(QStringLiteral("EMPRESA.db")),
        QDir(carpeta_.path()).filePath(QStringLiteral("demo/ESTADISTICAS.db"))));
    const QString texto = explicacionDe(otra, [&] {
        otra.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=demo;Database =EMPRESA;UId=u;Pwd=p;"));
    });
    // The folder setting is put back as soon as the open has been tried.
    programa.restaurar();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No existe la base de datos indicada"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("SQL Server"))) << texto.toStdString();
}

}  // namespace
