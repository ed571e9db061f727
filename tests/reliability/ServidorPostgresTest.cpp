// The control script of the private PostgreSQL server
// (scripts/servidor-postgres.sh) on a cluster of its own in a temporary
// folder: the whole life of a cluster, what it lets in, and the folders it
// refuses to touch.

#include "tests/support/BasePostgres.h"
#include "tests/support/Ordenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The path is joined by string-literal concatenation, so QUINTARO_RAIZ_FUENTE must expand to a
// string literal; the tests run the script found under that root.
const QString Script = QStringLiteral(QUINTARO_RAIZ_FUENTE "/scripts/servidor-postgres.sh");

using prueba::correr;
using prueba::Resultado;

// Runs the script through bash with exactly two arguments, the action and the folder; callers read
// the exit code from codigo and the combined text from salida.
Resultado controlar(const QString& accion, const QString& carpeta) {
    return correr(QStringLiteral("bash"), {Script, accion, carpeta});
}

// True when /usr/lib/postgresql holds at least one subfolder of any name; a missing folder lists
// nothing and gives false.
bool hayServidorInstalado() {
    return !QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

class ServidorPostgresPrivado : public ::testing::Test {
protected:
    void SetUp() override {
        // With no server installed, the suite is skipped unless BasePostgres::exigido() demands
        // it; FAIL() returns from SetUp, so the skip is not reached in that case.
        if (!hayServidorInstalado()) {
            if (prueba::BasePostgres::exigido()) {
                FAIL() << "No hay servidor PostgreSQL instalado";
            }
            GTEST_SKIP() << "No hay servidor PostgreSQL instalado";
        }
        ASSERT_TRUE(raiz_.isValid());
        // Run as root, the server runs as postgres, who must reach the folder.
        ASSERT_TRUE(QFile::setPermissions(raiz_.path(), QFile::permissions(raiz_.path()) | QFile::ExeOther));
    }
    void TearDown() override {
        // Stops only a folder where a cluster was initialised (datos/PG_VERSION exists). Tests
        // that already removed it, never made one, or built a plain datos folder without that file
        // are left alone.
        if (QFileInfo::exists(cluster() + QStringLiteral("/datos/PG_VERSION")))
            controlar(QStringLiteral("detener"), cluster());
    }

    QString cluster() const { return raiz_.filePath(QStringLiteral("cluster")); }

    // The variables the script wrote, by name.
    QMap<QString, QString> entorno() const {
        // Keeps only lines of the form export NAME=value, with the value taken raw and unquoted. A
        // repeated name keeps the later value. A missing file gives an empty map, so every value()
        // is empty and the checks fail instead of crashing.
        QMap<QString, QString> variables;
        QFile f(cluster() + QStringLiteral("/entorno"));
        if (!f.open(QIODevice::ReadOnly)) return variables;
        static const QRegularExpression linea(QStringLiteral("^export (\\w+)=(.*)$"));
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const auto m = linea.match(l);
            if (m.hasMatch()) variables.insert(m.captured(1), m.captured(2));
        }
        return variables;
    }

    // One value through psql over TCP on the loopback, with a password.
    Resultado consultar(const QString& puerto, const QString& usuario, const QString& clave, const QString& sql) const {
        // PGPASSWORD carries the password in the child's environment. PGCONNECT_TIMEOUT bounds
        // each attempt against a stopped server to 5 seconds. -X skips the user's psqlrc, and -A
        // -t print the bare value, such as "t".
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PGPASSWORD"), clave);
        e.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("5"));
        return correr(
            QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-h"),
             QStringLiteral("127.0.0.1"), QStringLiteral("-p"), puerto, QStringLiteral("-U"), usuario,
             QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"), sql},
            e);
    }

    // Every cluster lives in raiz_/cluster and is removed with the temporary folder when the
    // fixture ends.
    QTemporaryDir raiz_;
};

TEST_F(ServidorPostgresPrivado, IniciaParaArrancaYDetieneElMismoCluster) {
    // "iniciar" must both start the server and write the entorno file that every later check
    // reads.
    const Resultado iniciado = controlar(QStringLiteral("iniciar"), cluster());
    ASSERT_EQ(iniciado.codigo, 0) << iniciado.salida.toStdString();

    const auto variables = entorno();
    EXPECT_EQ(variables.value(QStringLiteral("QUINTARO_PG_USUARIO")), QStringLiteral("quintaro"));
    EXPECT_EQ(variables.value(QStringLiteral("QUINTARO_PG_CLAVE")), QStringLiteral("quintaro"));
    EXPECT_EQ(variables.value(QStringLiteral("QUINTARO_PG_DATOS")), cluster());
    EXPECT_EQ(
        QFileInfo(variables.value(QStringLiteral("QUINTARO_PG_CONTROL"))).canonicalFilePath(),
        QFileInfo(Script).canonicalFilePath());
    // The port is known only from that file; a missing or non-numeric value gives 0 from toInt()
    // and stops the test here.
    const QString puerto = variables.value(QStringLiteral("QUINTARO_PG_PUERTO"));
    ASSERT_GT(puerto.toInt(), 0) << puerto.toStdString();

    // The login is a superuser with its password; a wrong one is refused.
    Resultado r = consultar(
        puerto, QStringLiteral("quintaro"), QStringLiteral("quintaro"),
        QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"));
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_EQ(r.salida.trimmed(), QStringLiteral("t"));
    // A wrong password must fail, so connections over TCP are checked by password and not let in
    // freely.
    EXPECT_NE(
        consultar(puerto, QStringLiteral("quintaro"), QStringLiteral("otra"), QStringLiteral("SELECT 1")).codigo, 0);
    // Loopback only, the socket inside the folder.
    r = consultar(
        puerto, QStringLiteral("quintaro"), QStringLiteral("quintaro"),
        QStringLiteral(
            "SELECT current_setting('listen_addresses') || ' ' || current_setting('unix_socket_directories')"));
    EXPECT_EQ(r.salida.trimmed(), QStringLiteral("127.0.0.1 ") + cluster());

    // Stopped and started again: the same port, the data kept.
    ASSERT_EQ(
        consultar(
            puerto, QStringLiteral("quintaro"), QStringLiteral("quintaro"),
            QStringLiteral("CREATE TABLE quedo (x int)"))
            .codigo,
        0);
    // The table was made before the stop, so the COUNT after the restart succeeds only if the data
    // survived on the same port.
    r = controlar(QStringLiteral("parar"), cluster());
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_NE(
        consultar(puerto, QStringLiteral("quintaro"), QStringLiteral("quintaro"), QStringLiteral("SELECT 1")).codigo,
        0);
    EXPECT_EQ(controlar(QStringLiteral("parar"), cluster()).codigo, 0);  // already stopped
    r = controlar(QStringLiteral("arrancar"), cluster());
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_EQ(controlar(QStringLiteral("arrancar"), cluster()).codigo, 0);  // already running
    r = consultar(
        puerto, QStringLiteral("quintaro"), QStringLiteral("quintaro"), QStringLiteral("SELECT COUNT(*) FROM quedo"));
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();

    // A second cluster is never started over the first.
    EXPECT_NE(controlar(QStringLiteral("iniciar"), cluster()).codigo, 0);
    // After the refused second "iniciar", the running server must still answer.
    EXPECT_EQ(
        consultar(puerto, QStringLiteral("quintaro"), QStringLiteral("quintaro"), QStringLiteral("SELECT 1")).codigo,
        0);

    r = controlar(QStringLiteral("detener"), cluster());
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    // "detener" removes the whole folder, and afterwards nothing answers on the port.
    EXPECT_FALSE(QFileInfo::exists(cluster()));
    EXPECT_NE(
        consultar(puerto, QStringLiteral("quintaro"), QStringLiteral("quintaro"), QStringLiteral("SELECT 1")).codigo,
        0);
}

// "detener" removes only what the script made.
struct CasoCarpeta {
    const char* nombre;
    const char* archivo;  // a file put in the folder first ("" for none)
    bool crear;           // whether the folder exists
    int codigo;           // the script's exit code
    bool queda;           // the folder is still there afterwards
};

// Only a folder that is empty or absent counts as fully stopped, with exit 0 and nothing left. Any
// file the script did not make gives exit 1 and keeps the folder.
const CasoCarpeta casosCarpeta[] = {
    {"ConArchivosAjenos", "informe.txt", true, 1, true},
    {"ConDatosQueNoSonCluster", "datos", true, 1, true},
    {"Vacia", "", true, 0, false},
    {"Inexistente", "", false, 0, false},
};

class ServidorPostgresDetenerCarpeta : public ServidorPostgresPrivado,
                                       public ::testing::WithParamInterface<CasoCarpeta> {};

TEST_P(ServidorPostgresDetenerCarpeta, SoloBorraLoQueElScriptHizo) {
    const CasoCarpeta& caso = GetParam();
    if (caso.crear) {
        ASSERT_TRUE(QDir().mkpath(cluster()));
    }
    const QString archivo = QString::fromUtf8(caso.archivo);
    // "datos" is a marker, not a file name: it builds a datos folder holding a file but no
    // PG_VERSION, a data folder that is not a cluster.
    if (archivo == QStringLiteral("datos")) {
        ASSERT_TRUE(QDir().mkpath(cluster() + QStringLiteral("/datos")));
        QFile f(cluster() + QStringLiteral("/datos/valioso.txt"));
        // Opening with WriteOnly creates the empty file; the QFile closes it when it leaves scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    } else if (!archivo.isEmpty()) {
        QFile f(cluster() + u'/' + archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    const Resultado r = controlar(QStringLiteral("detener"), cluster());

    EXPECT_EQ(r.codigo, caso.codigo) << r.salida.toStdString();
    EXPECT_EQ(QFileInfo::exists(cluster()), caso.queda);
}

INSTANTIATE_TEST_SUITE_P(
    Carpetas, ServidorPostgresDetenerCarpeta, ::testing::ValuesIn(casosCarpeta),
    [](const auto& c) { return std::string(c.param.nombre); });

// As root the cluster belongs to postgres: a folder that postgres cannot
// reach is refused at once, with the reason, instead of a half-made cluster.
TEST_F(ServidorPostgresPrivado, ComoRootRechazaUnaCarpetaQuePostgresNoAlcanza) {
    // Only a root run makes the script give the cluster to postgres, so the check cannot happen
    // otherwise.
    if (getuid() != 0) GTEST_SKIP() << "Solo corriendo como root";
    const QString cerrada = raiz_.filePath(QStringLiteral("cerrada"));
    ASSERT_TRUE(QDir().mkpath(cerrada));
    // The permissions are owner-only, so postgres, who is not the owner, cannot enter the folder
    // that holds adentro.
    ASSERT_TRUE(QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString adentro = cerrada + QStringLiteral("/cluster");

    const Resultado r = controlar(QStringLiteral("iniciar"), adentro);

    EXPECT_EQ(r.codigo, 1) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("El usuario postgres no puede entrar en ") + adentro))
        << r.salida.toStdString();
    // The refusal leaves nothing behind, not even the empty target folder.
    EXPECT_FALSE(QFileInfo::exists(adentro));
}

TEST_F(ServidorPostgresPrivado, UnaOrdenMalEscritaNoHaceNada) {
    // The four orders are: no arguments, a missing folder, an unknown action, and one argument too
    // many. Each must exit 2 with a usage text and create no cluster folder, so TearDown never
    // runs "detener" here.
    const QStringList ordenes[] = {
        {},
        {QStringLiteral("iniciar")},
        {QStringLiteral("borrar"), cluster()},
        {QStringLiteral("iniciar"), cluster(), QStringLiteral("de_mas")}};
    for (const QStringList& orden : ordenes) {
        // The script path goes first, then the order as given, so an empty order runs the script
        // with no arguments at all.
        const Resultado r = correr(QStringLiteral("bash"), QStringList{Script} + orden);
        EXPECT_EQ(r.codigo, 2) << orden.join(u' ').toStdString() << ": " << r.salida.toStdString();
        EXPECT_TRUE(r.salida.contains(QStringLiteral("uso:"))) << r.salida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(cluster()));
    }
}

}  // namespace
