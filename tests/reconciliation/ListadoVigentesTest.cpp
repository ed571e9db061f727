// "quintaro --vigentes": the built program run as the controller's scheduled
// check runs it, with no display, on a copy of the demo company with
// confidentiality on. The lines on standard output, what an ordinary user is
// kept from, the --mas-de limit, and the exit codes that tell "none", "some",
// a bad command line and a check that could not be made apart.

#include "data/DB_Dll.h"
#include "tests/support/SentenciaDemo.h"
#include "tests/support/AperturasDePrueba.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/Ordenes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ListadoVigentes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        ASSERT_TRUE(base_.valida()) << base_.error().toStdString();
        ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR='SI' WHERE CLAVE='SS_CONFIDENCIALIDAD'"));
        for (const QString& sentencia : aperturas_.insercion(QStringLiteral("char")).split(u';', Qt::SkipEmptyParts))
            ejecutar(sentencia);
    }

    void ejecutar(const QString& sentencia) {
        ASSERT_EQ(prueba::ejecutarEnDemo(base_, sentencia).toStdString(), "") << sentencia.toStdString();
    }

    // "<base>" stands for the copy's command line as `usuario`, "<otra-base>"
    // for one naming a database that does not exist.
    prueba::Corrida correr(const QStringList& argumentos, const QString& usuario = prueba::CopiaDemo::usuario()) const {
        QStringList reales;
        for (const QString& a : argumentos) {
            if (a == QStringLiteral("<base>"))
                reales << base_.lineaComandos(usuario);
            else if (a == QStringLiteral("<otra-base>"))
                reales << base_.lineaComandos().replace(prueba::CopiaDemo::baseDatos(), QStringLiteral("NO_EXISTE"));
            else
                reales << a;
        }
        return prueba::correrComoTarea(QStringLiteral(QUINTARO_PROGRAMA), reales, carpeta_.path());
    }

    static QStringList lineas(const QString& salida) { return salida.split(u'\n', Qt::SkipEmptyParts); }

    QTemporaryDir carpeta_;
    prueba::CopiaDemo base_;
    prueba::AperturasDePrueba aperturas_;
};

struct CasoListado {
    const char* nombre;
    const char* usuario;        // of the session; nullptr: "--demo", the demo company as built
    QStringList opciones;       // after --vigentes
    QList<int> conciliaciones;  // the lines expected, in log order
    bool cerrarTodas = false;   // every opening finished first
};

void PrintTo(const CasoListado& c, std::ostream* os) { *os << c.nombre; }

class ListadoVigentesCasos : public ListadoVigentes, public ::testing::WithParamInterface<CasoListado> {};

// Exactly the lines expected, nothing on standard error, and 1 when there
// is one, 0 when there is none.
TEST_P(ListadoVigentesCasos, ListaLasQueCorrespondenYLoDiceEnElCodigo) {
    const CasoListado& caso = GetParam();
    if (caso.cerrarTodas) ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_OPEN SET ESTADO = 0"));
    QStringList argumentos{QStringLiteral("--vigentes")};
    argumentos << caso.opciones << (caso.usuario ? QStringLiteral("<base>") : QStringLiteral("--demo"));
    const prueba::Corrida r = correr(argumentos, QString::fromLatin1(caso.usuario ? caso.usuario : ""));
    const QDateTime ahora = QDateTime::currentDateTime();

    EXPECT_EQ(r.codigo, caso.conciliaciones.isEmpty() ? 0 : 1) << r.errores.toStdString();
    EXPECT_EQ(r.errores, QString());
    EXPECT_EQ(lineas(r.salida), aperturas_.lineas(caso.conciliaciones, ahora));
    if (caso.conciliaciones.isEmpty()) {
        EXPECT_EQ(r.salida, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ListadoVigentesCasos,
    ::testing::Values(
        CasoListado{"ElAdministradorLasVeTodas", "mgomez", {}, {3, 9, 16, 2}},
        CasoListado{"ElUsuarioComunNoVeLaConfidencial", "jperez", {}, {3, 9, 2}},
        CasoListado{"MasDeTresDias", "mgomez", {"--mas-de", "3"}, {3, 9, 16}},
        // Open for a day and two hours: more than one day, though one whole day.
        CasoListado{"MasDeUnDiaCuentaLasHoras", "mgomez", {"--mas-de", "1"}, {3, 9, 16, 2}},
        CasoListado{"MasDeDosDias", "jperez", {"--mas-de", "2"}, {3, 9}},
        CasoListado{"MasDeCeroDias", "mgomez", {"--mas-de", "0"}, {3, 9, 16, 2}},
        CasoListado{"NingunaTanVieja", "mgomez", {"--mas-de", "100000"}, {}},
        CasoListado{"NingunaVigente", "mgomez", {}, {}, true}, CasoListado{"LaDemostracion", nullptr, {}, {3, 9}}),
    [](const ::testing::TestParamInfo<CasoListado>& caso) { return std::string(caso.param.nombre); });

struct CasoFallido {
    const char* nombre;
    QStringList argumentos;  // "<base>", "<otra-base>": see correr()
    const char* antes;       // a statement run on the copy first, or ""
    int codigo;
    const char* motivo;  // the start of standard error
};

void PrintTo(const CasoFallido& c, std::ostream* os) { *os << c.nombre; }

class ListadoVigentesFallido : public ListadoVigentes, public ::testing::WithParamInterface<CasoFallido> {};

// Never a list: a bad command line ends with 2 and the usage, a check that
// could not be made with 3 and its reason in one line, so that the job
// cannot take either for "none" or "some".
TEST_P(ListadoVigentesFallido, TerminaConSuCodigoYDiceElMotivo) {
    const CasoFallido& caso = GetParam();
    if (*caso.antes) ejecutar(QString::fromLatin1(caso.antes));
    const prueba::Corrida r = correr(caso.argumentos);
    EXPECT_EQ(r.codigo, caso.codigo) << r.errores.toStdString();
    EXPECT_EQ(r.salida, QString());
    const QString motivo = QString::fromUtf8(caso.motivo).replace(QStringLiteral("<servidor>"), base_.servidor());
    EXPECT_TRUE(r.errores.startsWith(motivo)) << r.errores.toStdString();
    if (caso.codigo == 2) {
        EXPECT_TRUE(r.errores.contains(QStringLiteral("\nUso: quintaro ["))) << r.errores.toStdString();
    } else {
        EXPECT_EQ(r.errores.count(u'\n'), 1) << r.errores.toStdString();
        for (const char* ajeno : {"Desea Intentarlo", "Error de Conexion", "[ERROR]"})
            EXPECT_FALSE(r.errores.contains(QString::fromLatin1(ajeno))) << r.errores.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ListadoVigentesFallido,
    ::testing::Values(
        CasoFallido{
            "MasDeQueNoEsUnNumero",
            {"--vigentes", "--mas-de", "tres", "<base>"},
            "",
            2,
            "El valor de --mas-de no es un número entero de días, 0 o más: tres.\n"},
        CasoFallido{
            "MasDeNegativo",
            {"--vigentes", "--mas-de", "-1", "<base>"},
            "",
            2,
            "El valor de --mas-de no es un número entero de días, 0 o más: -1.\n"},
        CasoFallido{
            "MasDeConDecimales",
            {"--vigentes", "--mas-de", "2,5", "<base>"},
            "",
            2,
            "El valor de --mas-de no es un número entero de días, 0 o más: 2,5.\n"},
        CasoFallido{"SinSesion", {"--vigentes"}, "", 2, "Faltan los parámetros de la sesión (@Server y @Usuario).\n"},
        CasoFallido{
            "BaseInexistente",
            {"--vigentes", "<otra-base>"},
            "",
            3,
            "No se pudo abrir la sesión en la base NO_EXISTE del servidor <servidor>"},
        CasoFallido{
            "LecturaFallida",
            {"--vigentes", "<base>"},
            "ALTER TABLE MV_CONCILIACION_OPEN RENAME TO MV_CONCILIACION_OPEN_OTRA",
            3,
            "No se pudieron leer las aperturas vigentes de la base "}),
    [](const ::testing::TestParamInfo<CasoFallido>& caso) { return std::string(caso.param.nombre); });

}  // namespace
