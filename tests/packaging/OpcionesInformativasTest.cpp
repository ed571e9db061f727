// "quintaro --help" and "quintaro --version" answer on standard output and end
// with 0, without a display and without opening anything; options that are
// wrong end the program with 2 and the usage before anything opens; any
// other command line still starts the program.

#include "session/core/OpcionesInformativas.h"
#include "tests/support/Ordenes.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using prueba::correr;
using prueba::Resultado;

// No display at all: a program that tried to open a window would fail.
QProcessEnvironment sinPantalla() {
    // Starts from the test's own environment, so PATH and every other setting still reach the
    // program; only the two display variables are taken out.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("DISPLAY"));
    entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With xcb forced and both display variables gone, Qt has no display to connect to, so a
    // program that built its window before answering would fail instead of passing.
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return entorno;
}

// One informative case: the single argument given to the program, and a text its standard output
// must contain.
struct CasoInformativo {
    const char* argumento;
    const char* contiene;
};

// Stateless fixture; gtest runs the test once per CasoInformativo listed in the instantiation.
class OpcionesInformativasRespuesta : public ::testing::TestWithParam<CasoInformativo> {};

TEST_P(OpcionesInformativasRespuesta, ContestaEnLaSalidaYTerminaBien) {
    // Runs the built executable with only the case's argument and the display-less environment, so
    // the answer must come from the real start-up path and not from a direct call.
    const Resultado r =
        correr(QStringLiteral(QUINTARO_PROGRAMA), {QString::fromLatin1(GetParam().argumento)}, sinPantalla(), 30);
    // Exit code 0 and the expected text are checked separately, and each failure prints the whole
    // output so a wrong answer shows what was printed.
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(QString::fromUtf8(GetParam().contiene))) << r.salida.toStdString();
}

// --version must print "quintaro " followed by the build's version, and --help and -h must both
// print the help, each checked through a different marker.
INSTANTIATE_TEST_SUITE_P(
    Casos, OpcionesInformativasRespuesta,
    ::testing::Values(
        CasoInformativo{"--version", "quintaro " QUINTARO_VERSION}, CasoInformativo{"--help", "@Password=CLAVE"},
        CasoInformativo{"-h", "QUINTARO_TRAZA_SQL"}),
    [](const auto& caso) {
        // Strips the leading dashes to make a valid gtest name: for "--version" argumento[1] is
        // '-', so two characters are skipped, giving "version"; for "-h" it is 'h', so one is
        // skipped, giving "h".
        return std::string(caso.param.argumento[1] == '-' ? caso.param.argumento + 2 : caso.param.argumento + 1);
    });

// The help names every session parameter and every variable the program reads.
TEST(OpcionesInformativasAyuda, NombraLosParametrosYLasVariables) {
    // Calls ayuda() in process, without the executable, so this checks the text itself.
    // "@Password=-" is listed beside "@Password=" because finding the shorter text does not prove
    // the dash form is mentioned.
    const QString ayuda = sesion::OpcionesInformativas::ayuda();
    for (const char* nombre :
         {"@Server=",
          "@DbName=",
          "@Usuario=",
          "@Password=",
          "@Password=-",
          "@Caja=",
          "--demo",
          "--exportar-historial",
          "--desde",
          "--hasta",
          "--vigentes",
          "--mas-de",
          "QUINTARO_CARPETA",
          "QUINTARO_PASSWORD",
          "QUINTARO_TRAZA_SQL",
          "QUINTARO_ESPERA_ESCRITURA_MS",
          "QUINTARO_VERIFICAR_CERTIFICADO",
          "QUINTARO_DRIVER_SQLSERVER",
          "QUINTARO_DRIVER_ORACLE",
          "QUINTARO_DRIVER_ACCESS",
          "QUINTARO_DEMO_SQL",
          "LANG"})
        EXPECT_TRUE(ayuda.contains(QString::fromLatin1(nombre))) << nombre;
}

// The export's options each have their line in the help.
TEST(OpcionesInformativasAyuda, ExplicaLasOpcionesDeLaExportacion) {
    // Runs the executable so the lines checked are what --help really prints; ASSERT stops here
    // because the content checks mean nothing if the program failed.
    const Resultado r = correr(QStringLiteral(QUINTARO_PROGRAMA), {QStringLiteral("--help")}, sinPantalla(), 30);
    ASSERT_EQ(r.codigo, 0) << r.salida.toStdString();
    // Each expected text starts with a newline and two spaces, so the option must open its own
    // indented line in the help and not merely appear inside another sentence.
    for (const char* linea :
         {"\n  --exportar-historial ARCHIVO.xlsx\n", "\n  --desde dd/mm/aaaa ", "\n  --hasta dd/mm/aaaa "})
        EXPECT_TRUE(r.salida.contains(QString::fromLatin1(linea))) << linea;
}

// The list of openings in force has its usage and its lines in the help: a
// job's author needs the separator and every exit code from there.
TEST(OpcionesInformativasAyuda, ExplicaElListadoDeVigentes) {
    // ASSERT stops the test on a failed run, as the previous test does, before any text is
    // checked.
    const Resultado r = correr(QStringLiteral(QUINTARO_PROGRAMA), {QStringLiteral("--help")}, sinPantalla(), 30);
    ASSERT_EQ(r.codigo, 0) << r.salida.toStdString();
    // Besides the usage and the two option lines, the phrases pin the tab separator and the exit
    // codes 0, 1 and 3 that a scheduled job must be able to read from the help.
    for (const char* texto :
         {"\n     quintaro --vigentes [--mas-de N]\n", "\n  --vigentes ", "\n  --mas-de N ",
          "separados por un tabulador", "0 si no hay ninguna", "1 si hay alguna", "3 si no pudo"})
        EXPECT_TRUE(r.salida.contains(QString::fromUtf8(texto))) << texto;
}

// One refused command line: its gtest name, the arguments, and the reason that must be the first
// line of standard error.
struct CasoRechazado {
    const char* nombre;
    QStringList argumentos;
    const char* motivo;
};

// Lets gtest show a failing case by its name instead of dumping the bytes of a struct that holds a
// QStringList.
void PrintTo(const CasoRechazado& c, std::ostream* os) { *os << c.nombre; }

class OpcionesInformativasRechazo : public ::testing::TestWithParam<CasoRechazado> {};

// Refused before anything opens: exit 2, the reason and the usage on
// standard error, nothing on standard output, no workbook and no window
// (there is no display to open one on).
TEST_P(OpcionesInformativasRechazo, TerminaConDosYElUsoEnLaSalidaDeErrores) {
    // A fresh folder per case is both the working directory and QUINTARO_CARPETA, so any workbook
    // the program wrote would land where the last check looks.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QProcess programa;
    QProcessEnvironment entorno = sinPantalla();
    entorno.insert(QStringLiteral("QUINTARO_CARPETA"), carpeta.path() + u'/');
    programa.setProcessEnvironment(entorno);
    programa.setWorkingDirectory(carpeta.path());
    programa.start(QStringLiteral(QUINTARO_PROGRAMA), GetParam().argumentos);
    // waitForFinished returns false when 30000 ms pass first; the ASSERT stops the case rather
    // than reading a process that is still running.
    ASSERT_TRUE(programa.waitForFinished(30000));
    const QString errores = QString::fromLocal8Bit(programa.readAllStandardError());
    // NormalExit rules out a crash, so exit code 2 must be one the program returned itself.
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 2) << errores.toStdString();
    // The reason must be the very first line: for "--zzz", standard error must begin with "Opción
    // desconocida: --zzz." and a newline.
    EXPECT_TRUE(errores.startsWith(QString::fromUtf8(GetParam().motivo) + u'\n')) << errores.toStdString();
    EXPECT_TRUE(errores.contains(QStringLiteral("\nUso: quintaro ["))) << errores.toStdString();
    EXPECT_TRUE(programa.readAllStandardOutput().isEmpty());
    // Several cases name the relative x.xlsx, which resolves inside this working directory, so an
    // empty list shows that no export ran.
    EXPECT_EQ(QDir(carpeta.path()).entryList({QStringLiteral("*.xlsx")}), QStringList());
}

// Cases cover unknown options, also after a menu line or among valid ones; repeated options;
// options used without the one they belong to; missing values at the end or before another option
// ("--hasta" then "--demo" counts as missing); and --vigentes together with the export.
INSTANTIATE_TEST_SUITE_P(
    Casos, OpcionesInformativasRechazo,
    ::testing::Values(
        CasoRechazado{"Desconocida", {"--zzz"}, "Opción desconocida: --zzz."},
        CasoRechazado{
            "DesconocidaConElMenu", {"@Server=SRV;@DbName=EMP;@Usuario=jperez", "--zzz"}, "Opción desconocida: --zzz."},
        CasoRechazado{
            "MalEscrita",
            {"--exportar-historial", "x.xlsx", "--hsata", "30/04/2024", "--demo"},
            "Opción desconocida: --hsata."},
        CasoRechazado{
            "Repetida",
            {"--exportar-historial", "x.xlsx", "--desde", "01/04/2024", "--desde", "02/04/2024", "--demo"},
            "La opción --desde está repetida."},
        CasoRechazado{
            "ArchivoRepetido",
            {"--exportar-historial", "x.xlsx", "--exportar-historial", "y.xlsx", "--demo"},
            "La opción --exportar-historial está repetida."},
        CasoRechazado{
            "PeriodoSinExportacion",
            {"--desde", "01/04/2024", "--demo"},
            "--desde solo se usa con --exportar-historial."},
        CasoRechazado{
            "FinSinExportacion", {"--demo", "--hasta", "30/04/2024"}, "--hasta solo se usa con --exportar-historial."},
        CasoRechazado{"SinValorAlFinal", {"--exportar-historial", "x.xlsx", "--desde"}, "Falta el valor de --desde."},
        CasoRechazado{
            "SinValorAntesDeOtra",
            {"--exportar-historial", "x.xlsx", "--hasta", "--demo"},
            "Falta el valor de --hasta."},
        CasoRechazado{"DiasSinVigentes", {"--mas-de", "3", "--demo"}, "--mas-de solo se usa con --vigentes."},
        CasoRechazado{
            "DiasConLaExportacion",
            {"--exportar-historial", "x.xlsx", "--mas-de", "3", "--demo"},
            "--mas-de solo se usa con --vigentes."},
        CasoRechazado{
            "VigentesConLaExportacion",
            {"--vigentes", "--exportar-historial", "x.xlsx", "--demo"},
            "--vigentes no se usa con --exportar-historial."},
        CasoRechazado{
            "VigentesRepetida", {"--vigentes", "--demo", "--vigentes"}, "La opción --vigentes está repetida."},
        CasoRechazado{
            "DiasRepetidos",
            {"--vigentes", "--mas-de", "3", "--mas-de", "4", "--demo"},
            "La opción --mas-de está repetida."},
        CasoRechazado{"DiasSinValor", {"--vigentes", "--demo", "--mas-de"}, "Falta el valor de --mas-de."},
        CasoRechazado{"DiasSinValorAntesDeOtra", {"--vigentes", "--mas-de", "--demo"}, "Falta el valor de --mas-de."},
        CasoRechazado{
            "PeriodoConVigentes",
            {"--vigentes", "--desde", "01/04/2024", "--demo"},
            "--desde solo se usa con --exportar-historial."}),
    [](const ::testing::TestParamInfo<CasoRechazado>& caso) { return std::string(caso.param.nombre); });

// The suite's command line is no informative option: the program starts.
TEST(OpcionesInformativasAyuda, LaLineaDelMenuNoEsUnaOpcionInformativa) {
    // respuesta must give an empty optional for a menu line whose password text is "--help", for
    // --demo alone and for no arguments, so none of these is answered and ended.
    EXPECT_FALSE(sesion::OpcionesInformativas::respuesta(
                     {QStringLiteral("@Server=SRV;@DbName=EMP;@Usuario=jperez;@Password=--help")})
                     .has_value());
    EXPECT_FALSE(sesion::OpcionesInformativas::respuesta({QStringLiteral("--demo")}).has_value());
    EXPECT_FALSE(sesion::OpcionesInformativas::respuesta({}).has_value());
}

// Neither the menu's line (a password may begin with dashes) nor Qt's own
// one-dash options are options to refuse.
TEST(OpcionesInformativasAyuda, NoRechazaLaLineaDelMenuNiLasOpcionesDeQt) {
    // rechazo must accept a menu line whose password is "--zzz", Qt's one-dash "-style fusion"
    // with its value, and an export whose period is followed by a menu line.
    for (const QStringList& argumentos :
         {QStringList{QStringLiteral("@Server=SRV;@DbName=EMP;@Usuario=jperez;@Password=--zzz")},
          QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--demo")},
          QStringList{
              QStringLiteral("--exportar-historial"), QStringLiteral("x.xlsx"), QStringLiteral("--desde"),
              QStringLiteral("01/04/2024"), QStringLiteral("@Server=SRV;@Usuario=u")}})
        EXPECT_FALSE(sesion::OpcionesInformativas::rechazo(argumentos).has_value())
            << argumentos.join(u' ').toStdString();
}

}  // namespace
