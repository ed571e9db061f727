// "quintaro --help" and "quintaro --version" answer on standard output and end
// with 0, without a display and without opening anything; any other command
// line still starts the program.

#include "session/core/OpcionesInformativas.h"
#include "support/Ordenes.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

using prueba::correr;
using prueba::Resultado;

// No display at all: a program that tried to open a window would fail.
QProcessEnvironment sinPantalla() {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("DISPLAY"));
    entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return entorno;
}

struct CasoInformativo {
    const char* argumento;
    const char* contiene;
};

class OpcionesInformativasRespuesta : public ::testing::TestWithParam<CasoInformativo> {};

TEST_P(OpcionesInformativasRespuesta, ContestaEnLaSalidaYTerminaBien) {
    const Resultado r = correr(QStringLiteral(QUINTARO_PROGRAMA), {QString::fromLatin1(GetParam().argumento)},
                               sinPantalla(), 30);
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QString::fromUtf8(GetParam().contiene))) << r.salida.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, OpcionesInformativasRespuesta,
                         ::testing::Values(CasoInformativo{"--version", "quintaro " QUINTARO_VERSION},
                                           CasoInformativo{"--help", "@Password=CLAVE"},
                                           CasoInformativo{"-h", "QUINTARO_TRAZA_SQL"}),
                         [](const auto& caso) {
                             return std::string(caso.param.argumento[1] == '-' ? caso.param.argumento + 2
                                                                               : caso.param.argumento + 1);
                         });

// The help names every session parameter and every variable the program reads.
TEST(OpcionesInformativasAyuda, NombraLosParametrosYLasVariables) {
    const QString ayuda = sesion::OpcionesInformativas::ayuda();
    for (const char* nombre : {"@Server=", "@DbName=", "@Usuario=", "@Password=", "@Password=-", "@Caja=",
                               "--demo", "--exportar-historial", "--desde", "--hasta", "QUINTARO_CARPETA", "QUINTARO_PASSWORD", "QUINTARO_TRAZA_SQL", "QUINTARO_ESPERA_ESCRITURA_MS",
                               "QUINTARO_VERIFICAR_CERTIFICADO", "QUINTARO_DRIVER_SQLSERVER",
                               "QUINTARO_DRIVER_ORACLE", "QUINTARO_DRIVER_ACCESS", "QUINTARO_DEMO_SQL", "LANG"})
        EXPECT_TRUE(ayuda.contains(QString::fromLatin1(nombre))) << nombre;
}

// The suite's command line is no informative option: the program starts.
TEST(OpcionesInformativasAyuda, LaLineaDelMenuNoEsUnaOpcionInformativa) {
    EXPECT_FALSE(sesion::OpcionesInformativas::respuesta(
                     {QStringLiteral("@Server=SRV;@DbName=EMP;@Usuario=jperez;@Password=--help")})
                     .has_value());
    EXPECT_FALSE(sesion::OpcionesInformativas::respuesta({QStringLiteral("--demo")}).has_value());
    EXPECT_FALSE(sesion::OpcionesInformativas::respuesta({}).has_value());
}

}  // namespace
