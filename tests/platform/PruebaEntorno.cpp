#include "platform/Entorno.h"
#include "platform/ado/TrazaSql.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/EntornoTemporal.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

using plataforma::Entorno;

struct CasoVariable {
    const char* variable;
    const char* valor;
    std::function<QString(const Entorno&)> leido;
    const char* esperado;
};

QString texto(long n) { return QString::number(n); }
QString texto(bool b) { return b ? QStringLiteral("si") : QStringLiteral("no"); }

// How each value a workstation may write is taken: blanks around a folder or
// a driver's name are not part of it, a wait counts only as a positive
// number, the certificate check only as "1"; a trace file's name is taken
// as written.
TEST(Entorno, CadaVariableSeLeeComoLaUsaElPrograma) {
    const CasoVariable casos[] = {
        {"QUINTARO_CARPETA", "  /srv/quintaro/ ", [](const Entorno& e) { return e.carpeta; }, "/srv/quintaro/"},
        {"QUINTARO_TRAZA_SQL", " /tmp/traza.sql", [](const Entorno& e) { return e.trazaSql; }, " /tmp/traza.sql"},
        {"QUINTARO_ESPERA_ESCRITURA_MS", " 300 ", [](const Entorno& e) { return texto(e.esperaEscrituraMs); }, "300"},
        {"QUINTARO_ESPERA_ESCRITURA_MS", "0", [](const Entorno& e) { return texto(e.esperaEscrituraMs); }, "0"},
        {"QUINTARO_ESPERA_ESCRITURA_MS", "-50", [](const Entorno& e) { return texto(e.esperaEscrituraMs); }, "0"},
        {"QUINTARO_ESPERA_ESCRITURA_MS", "diez", [](const Entorno& e) { return texto(e.esperaEscrituraMs); }, "0"},
        {"QUINTARO_VERIFICAR_CERTIFICADO", " 1 ", [](const Entorno& e) { return texto(e.verificarCertificado); }, "si"},
        {"QUINTARO_VERIFICAR_CERTIFICADO", "si", [](const Entorno& e) { return texto(e.verificarCertificado); }, "no"},
        {"QUINTARO_DRIVER_SQLSERVER", " FreeTDS ", [](const Entorno& e) { return e.controladorSqlServer; }, "FreeTDS"},
        {"QUINTARO_DRIVER_ORACLE", "Oracle 21 ", [](const Entorno& e) { return e.controladorOracle; }, "Oracle 21"},
        {"QUINTARO_DRIVER_ACCESS", " MDBTools", [](const Entorno& e) { return e.controladorAccess; }, "MDBTools"},
        {"QUINTARO_DEMO_SQL", "/opt/demo-sql", [](const Entorno& e) { return e.scriptsDemo; }, "/opt/demo-sql"},
        {"XDG_DATA_HOME", "/home/ana/datos", [](const Entorno& e) { return e.datosUsuario; }, "/home/ana/datos"},
        {"XDG_STATE_HOME", "/home/ana/estado", [](const Entorno& e) { return e.estadoUsuario; }, "/home/ana/estado"},
        {"HOME", "/home/ana", [](const Entorno& e) { return e.casa; }, "/home/ana"},
    };
    for (const CasoVariable& c : casos) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.valor);
        const prueba::EntornoTemporal variable(c.variable, QString::fromUtf8(c.valor));
        EXPECT_EQ(c.leido(Entorno::delProceso()), QString::fromUtf8(c.esperado));
    }
}

// The station's user: USER, or LOGNAME where the session sets only that one.
TEST(Entorno, ElUsuarioEsUserOLogname) {
    const prueba::EntornoTemporal logname("LOGNAME", QStringLiteral("jperez"));
    {
        const prueba::EntornoTemporal user("USER", QStringLiteral("mgomez"));
        EXPECT_EQ(Entorno::delProceso().usuario, QStringLiteral("mgomez"));
    }
    const prueba::EntornoTemporal sinUser("USER", QString());
    EXPECT_EQ(Entorno::delProceso().usuario, QStringLiteral("jperez"));
}

// Once read, the settings hold: a variable changed while the program runs
// does not move the trace to another file.
TEST(Entorno, LoLeidoAlArrancarSigueAunqueCambieLaVariable) {
    QTemporaryDir carpeta;
    const QString leida = carpeta.filePath(QStringLiteral("leida.sql"));
    const QString cambiada = carpeta.filePath(QStringLiteral("cambiada.sql"));
    const prueba::EntornoFijado entorno([&](Entorno& e) { e.trazaSql = leida; });
    const prueba::EntornoTemporal variable("QUINTARO_TRAZA_SQL", cambiada);
    ado::TrazaSql::anotar(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(QFile::exists(leida));
    EXPECT_FALSE(QFile::exists(cambiada));
}

}  // namespace
