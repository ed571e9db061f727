/*
 * Tests sesion::MenuExes, the menu's way of starting another program with the current session.
 * colaDeParametros builds the argument text from Global, rutaDelPrograma resolves a menu
 * designation to a path, and MenuExes starts the program and reports failures through dialogs. The
 * MenuExesLanzador fixture fills Global with a session, points the program folder at a temporary
 * directory and scripts the dialog answers. crearEco writes a shell script there that records its
 * arguments, so tests read back what the started program received and parse it with
 * LineaComandos::leer.
 */
#include "session/core/MenuExes.h"

#include "tests/support/EntornoFijado.h"
#include "platform/Dialogos.h"
#include "session/core/Global.h"
#include "session/core/LineaComandos.h"
#include "tests/support/DialogosGuion.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using sesion::Global;

// A session as the suite's menu hands it over, in a program folder of the
// test's own.
class MenuExesLanzador : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test at once if the temporary folder could not be created, since every path
        // below depends on it.
        ASSERT_TRUE(carpeta.isValid());
        global.DB.gServidor = QStringLiteral("SRV01");
        global.DB.gDBName = QStringLiteral("ZANTAR_DEMO");
        global.DB.gUsuario = QStringLiteral("mgomez");
        global.DB.gUserPassWord = QStringLiteral("demo");
        global.gUsuarioLogeado = QStringLiteral("MGOMEZ");
        // Padded on purpose: the started program must read it back trimmed as "3".
        global.gCaja = QStringLiteral("   3");
    }

    // Ends in a slash so program names can be appended directly.
    QString carpetaPrograma() const { return carpeta.path() + u'/'; }

    // A program of the folder that writes the argument text it receives
    // into <itself>.args.
    QString crearEco(const QString& nombre) const {
        const QString ruta = carpetaPrograma() + nombre;
        QFile eco(ruta);
        EXPECT_TRUE(eco.open(QIODevice::WriteOnly));
        // Writes to a .tmp file and then renames it, so argumentosRecibidos never reads a
        // half-written .args file. "$*" joins the received arguments with single blanks.
        eco.write("#!/bin/sh\nprintf '%s' \"$*\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
        eco.close();
        // Without the owner-execute bit the script could not be started.
        eco.setPermissions(eco.permissions() | QFileDevice::ExeOwner);
        return ruta;
    }

    // What the started program wrote; empty when it wrote nothing in time.
    static QString argumentosRecibidos(const QString& programa) {
        QFile salida(programa + QStringLiteral(".args"));
        // The started program runs on its own, so the result is polled every 20 ms for at most 30
        // s.
        const QDeadlineTimer limite(30000);
        while (!salida.exists() && !limite.hasExpired()) QThread::msleep(20);
        // If the file never appeared, open fails and the empty result makes the test's comparison
        // fail.
        return salida.open(QIODevice::ReadOnly) ? QString::fromUtf8(salida.readAll()) : QString();
    }

    QTemporaryDir carpeta;
    // Redirects the platform's program folder to the temporary directory while the fixture lives.
    // It is declared after carpeta because members are built in declaration order, so the
    // directory exists first.
    prueba::EntornoFijado carpetaDelPrograma{[&](plataforma::Entorno& e) { e.carpeta = carpeta.path(); }};
    prueba::DialogosGuion dialogos;
    // Built after dialogos, which it is handed by reference.
    Global global{dialogos};
};

TEST_F(MenuExesLanzador, LaColaLlevaLaSesionEnElFormatoDeLaSuite) {
    // Exact text expected: each item is preceded by "; ", keys have mixed case, and the extra
    // parameter comes in the middle. The UsuarioLogeado key is blank-padded and caja is passed
    // untrimmed.
    EXPECT_EQ(
        sesion::colaDeParametros(global, QStringLiteral("001")),
        QStringLiteral(" ; @server=SRV01; @dbname=ZANTAR_DEMO; @usuario=mgomez; @Password=demo; "
                       "@ParametroAdicional=001; kemo@ ; @UsuarioLogeado = MGOMEZ; @Caja=   3;"));
}

struct CasoRuta {
    const char* designacion;
    bool enLaCarpeta;
    const char* ruta;
};

TEST_F(MenuExesLanzador, LaRutaSaleDeLaDesignacion) {
    // A SHELL: prefix in any case is stripped. A bare name is looked up in the program folder,
    // while a drive path or an absolute path is used as is.
    const CasoRuta casos[] = {
        {"SHELL:PROGX", true, "PROGX"},
        {"shell:progx", true, "progx"},
        {"SHELL:C:\\APPS\\PROGY", false, "C:\\APPS\\PROGY"},
        {"SHELL:/opt/apps/progy", false, "/opt/apps/progy"},
        {"PROGZ", true, "PROGZ"},
    };
    // Streams the designation so a failing row identifies itself.
    for (const CasoRuta& c : casos)
        EXPECT_EQ(
            sesion::rutaDelPrograma(QString::fromLatin1(c.designacion), QStringLiteral("/inst/")),
            (c.enLaCarpeta ? QStringLiteral("/inst/") : QString()) + QString::fromLatin1(c.ruta))
            << c.designacion;
}

// The started program reads the session back with start-up's own parser.
struct CasoInicio {
    const char* nombre;
    const char* designacion;  // %1: the program's full path
    // Value passed in; MenuExes takes it by reference and may change it.
    const char* parametro;
    // What parametro must hold after the call.
    const char* parametroDespues;
    const char* contrasena;
    // What leer recovers from the received line, which can differ from the password sent.
    const char* contrasenaLeida;
};

class MenuExesInicioDeOtroPrograma : public MenuExesLanzador, public ::testing::WithParamInterface<CasoInicio> {};

TEST_P(MenuExesInicioDeOtroPrograma, RecibeLaSesionQueSuInicioLee) {
    const CasoInicio& c = GetParam();
    const QString programa = crearEco(QStringLiteral("eco"));
    global.DB.gUserPassWord = QString::fromLatin1(c.contrasena);
    QString parametro = QString::fromLatin1(c.parametro);
    std::int32_t proceso = 0;

    // %1 becomes the script's full path, used by the RutaCompleta row; other rows have no %1 and
    // are unchanged.
    sesion::MenuExes(global, QString::fromLatin1(c.designacion).arg(programa), parametro, proceso);

    EXPECT_EQ(parametro, QString::fromLatin1(c.parametroDespues));
    EXPECT_NE(proceso, 0);
    // The streamed message is evaluated only when the expectation fails, so front() runs only on a
    // non-empty list.
    EXPECT_TRUE(dialogos.mensajes().empty()) << dialogos.mensajes().front().texto.toStdString();
    const QString recibido = argumentosRecibidos(programa);
    // The program must get exactly the queue text, and leer must then recover the whole session
    // from it.
    EXPECT_EQ(recibido, sesion::colaDeParametros(global, parametro));
    const sesion::LineaComandos::Parametros leidos = sesion::LineaComandos::leer(recibido);
    EXPECT_EQ(leidos.servidor, QStringLiteral("SRV01"));
    EXPECT_EQ(leidos.baseDatos, QStringLiteral("ZANTAR_DEMO"));
    EXPECT_EQ(leidos.usuario, QStringLiteral("mgomez"));
    EXPECT_EQ(leidos.contrasena, QString::fromLatin1(c.contrasenaLeida));
    EXPECT_EQ(leidos.caja, QStringLiteral("3"));
    EXPECT_EQ(leidos.parametroAdicional, QString::fromLatin1(c.parametroDespues));
    EXPECT_EQ(leidos.usuarioLogeado, QStringLiteral("MGOMEZ"));
}

// "CLI 001" is sent and kept only from the blank on, leaving "001". "de;mo" arrives intact but
// leer cuts it at the semicolon.
const CasoInicio casosInicio[] = {
    {"DeLaCarpetaConShell", "SHELL:eco", "001", "001", "demo", "demo"},
    {"DeLaCarpetaSinShell", "eco", "001", "001", "demo", "demo"},
    {"RutaCompleta", "SHELL:%1", "001", "001", "demo", "demo"},
    {"ParametroConBlancoSeEnviaDesdeElBlanco", "SHELL:eco", "CLI 001", "001", "demo", "demo"},
    {"ContrasenaConPuntoYComaLaCortaElQueLee", "eco", "X", "X", "de;mo", "de"},
};

INSTANTIATE_TEST_SUITE_P(
    Casos, MenuExesInicioDeOtroPrograma, ::testing::ValuesIn(casosInicio),
    [](const ::testing::TestParamInfo<CasoInicio>& caso) { return std::string(caso.param.nombre); });

TEST_F(MenuExesLanzador, UnProgramaQueNoExisteVaAlTratamientoYConIgnorarAvisa) {
    // After the error dialog, Ignorar leads to a second, critical "not implemented" message;
    // proceso stays 0.
    dialogos.responder(plataforma::respuesta::Ignorar);
    QString parametro = QStringLiteral("1");
    std::int32_t proceso = 0;
    sesion::MenuExes(global, QStringLiteral("NOEXISTE"), parametro, proceso);
    EXPECT_EQ(proceso, 0);
    ASSERT_EQ(dialogos.mensajes().size(), 2u);
    EXPECT_TRUE(dialogos.mensajes()[0].titulo.contains(QStringLiteral("MenuExes")))
        << dialogos.mensajes()[0].titulo.toStdString();
    const auto& aviso = dialogos.mensajes()[1];
    EXPECT_EQ(aviso.texto, QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
    EXPECT_EQ(aviso.estilo, plataforma::estilo::Critico);
    EXPECT_EQ(aviso.titulo, QStringLiteral("Atención"));
}

TEST_F(MenuExesLanzador, UnProgramaQueNoExisteConAbortarTerminaSinAviso) {
    // Abortar ends after the single error dialog and leaves proceso untouched, so the 7 survives.
    dialogos.responder(plataforma::respuesta::Abortar);
    QString parametro = QStringLiteral("1");
    std::int32_t proceso = 7;
    sesion::MenuExes(global, QStringLiteral("NOEXISTE"), parametro, proceso);
    EXPECT_EQ(proceso, 7);
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
}

TEST_F(MenuExesLanzador, ReintentarVuelveAIntentarElInicio) {
    // Two answers are queued: the retry attempts the start again, it fails again, and the second
    // dialog's Abortar ends it, giving two messages.
    dialogos.responder(plataforma::respuesta::Reintentar);
    dialogos.responder(plataforma::respuesta::Abortar);
    QString parametro = QStringLiteral("1");
    std::int32_t proceso = 0;
    sesion::MenuExes(global, QStringLiteral("NOEXISTE"), parametro, proceso);
    EXPECT_EQ(dialogos.mensajes().size(), 2u);
}

}  // namespace
