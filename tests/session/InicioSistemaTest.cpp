/*
 * Runs sesion::InicioSistema end to end on a copy of the demo databases. Each test feeds it a
 * command line through lineaComandos and counts calls to terminarPrograma instead of ending the
 * process. It then checks what the session opened, which messages the scripted dialogs recorded
 * and how often the program was ended. The cases cover normal starts and the demo-mode line. They
 * also cover confidentiality when the settings or the queries file fail, and lines without server
 * or user. The rest cover unreachable or invalid databases, an Oracle server, and how errors
 * thrown during start-up are handled.
 */
#include "tests/support/EntornoFijado.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/Dialogos.h"
#include "session/core/AccesoSinDialogo.h"
#include "session/demo/BaseDemo.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A program folder of its own, the demo databases, the scripted user and the
// global module, with the end of the program counted instead of done.
class InicioSistemaArranque : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        ASSERT_TRUE(programa.isValid());
        // Replacing terminarPrograma lets a test see that start-up ended the program, and how many
        // times, without the test process exiting.
        global.terminarPrograma = [this] { ++terminaciones; };
    }

    void iniciar(const QString& linea) {
        global.lineaComandos = [linea] { return linea; };
        sesion::InicioSistema(global, 3);
    }

    // Ends in "/" because the expected paths below append file names straight to it.
    QString carpetaPrograma() const { return programa.path() + QLatin1Char('/'); }

    // Joins all message texts, one per line, for the failure output of the assertions.
    std::string mensajes() const {
        std::string todos;
        for (const auto& m : dialogos.mensajes()) todos += m.texto.toStdString() + "\n";
        return todos;
    }

    // Checks the connection state as well as the flag, since the flag can stay set with no open
    // connection (see DialogoQueFalla).
    bool sesionAbierta() { return global.DB.gOpenFlag && global.DB.gCnn().State() == ado::estado::Abierto; }

    prueba::CopiaDemo demo;
    QTemporaryDir programa;
    // Declared after programa, so the temporary folder already exists when the lambda points the
    // platform's program folder at it.
    prueba::EntornoFijado carpeta{[&](plataforma::Entorno& e) { e.carpeta = programa.path(); }};
    prueba::DialogosGuion dialogos;
    // Built after dialogos, which it receives at construction.
    sesion::Global global{dialogos};
    int terminaciones = 0;
};

TEST_F(InicioSistemaArranque, AbreLaSesionYDejaLosValoresDelModulo) {
    iniciar(demo.lineaComandos());

    EXPECT_EQ(terminaciones, 0);
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
    ASSERT_TRUE(sesionAbierta());
    EXPECT_EQ(global.DB.gServidor, demo.servidor());
    EXPECT_EQ(global.DB.gDBName, QStringLiteral("ZANTAR_DEMO"));
    EXPECT_EQ(global.DB.gUsuario, QStringLiteral("mgomez"));
    EXPECT_TRUE(global.DB.gEsAdmin);
    EXPECT_EQ(global.gUsuarioLogeado, QStringLiteral("mgomez"));
    EXPECT_EQ(global.gCaja, QStringLiteral("1"));
    EXPECT_EQ(global.gTimeOut, 360);
    // The command timeout follows gTimeOut.
    EXPECT_EQ(global.DB.gCnn().CommandTimeout(), 360);
    EXPECT_EQ(global.DB.gCnn().IsolationLevel(), 256);
    // Built from the database, user and password the session opened with.
    EXPECT_EQ(global.gCadenaReporte, QStringLiteral("DSN=ZANTAR_DEMO; UID=mgomez; PWD=demo"));
    EXPECT_EQ(global.gReporte.carpeta(), carpetaPrograma());
    EXPECT_EQ(global.gArchivoAyuda, carpetaPrograma() + QStringLiteral("htmlhelp/zantarplus.chm"));
    EXPECT_TRUE(global.gConsultas.gUsarMascarasConsultas);
    EXPECT_EQ(global.gConsultas.gRutaMascaraConsultas, carpetaPrograma() + QStringLiteral("consultas.qzt"));
    // The query module shares the session's connection string, which must not be empty.
    EXPECT_EQ(global.gConsultas.gConnString, global.DB.gConnString);
    EXPECT_FALSE(global.gConsultas.gConnString.isEmpty());

    // The session reaches the company's data.
    ado::Recordset rs;
    global.DB.AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM MV_CONCILIACION_CAB"), rs);
    ASSERT_EQ(rs.State(), ado::estado::Abierto) << mensajes();
    EXPECT_EQ(rs.Fields(0L).Value().aEntero(), 16);
}

TEST_F(InicioSistemaArranque, UnUsuarioComunConOtraCaja) {
    // Caja comes from the line, "2" here instead of the default "1". The user jperez opens without
    // administrator rights.
    iniciar(QStringLiteral("@Server=%1;@DbName=ZANTAR_DEMO;@Usuario=jperez;@Password=x;@Caja=2").arg(demo.servidor()));

    EXPECT_EQ(terminaciones, 0);
    ASSERT_TRUE(sesionAbierta()) << mensajes();
    EXPECT_FALSE(global.DB.gEsAdmin);
    EXPECT_EQ(global.gUsuarioLogeado, QStringLiteral("jperez"));
    EXPECT_EQ(global.gCaja, QStringLiteral("2"));
    EXPECT_EQ(global.gCadenaReporte, QStringLiteral("DSN=ZANTAR_DEMO; UID=jperez; PWD=x"));
}

TEST_F(InicioSistemaArranque, LaLineaDelModoDemoAbreLaBaseDeLaCarpetaDelPrograma) {
    // BaseDemo::preparar returns a start-up line. The session's server becomes "demo" and the
    // database file is expected in the program folder's demo subfolder.
    iniciar(sesion::BaseDemo::preparar());

    EXPECT_EQ(terminaciones, 0);
    ASSERT_TRUE(sesionAbierta()) << mensajes();
    EXPECT_EQ(global.DB.gServidor, QStringLiteral("demo"));
    EXPECT_TRUE(QFileInfo::exists(carpetaPrograma() + QStringLiteral("demo/ZANTAR_DEMO.db")));
}

// ---- confidentiality never fails open ------------------------------------------

TEST_F(InicioSistemaArranque, UnArchivoDeDefinicionesQueNoSePuedeCrearSeInformaYElInicioSigue) {
    // A folder named consultas.qzt takes the place where the queries file would be created, so
    // creating that file fails.
    ASSERT_TRUE(QDir(programa.path()).mkdir(QStringLiteral("consultas.qzt")));
    iniciar(QStringLiteral("@Server=%1;@DbName=ZANTAR_DEMO;@Usuario=jperez;@Password=x").arg(demo.servidor()));

    EXPECT_EQ(terminaciones, 0);
    ASSERT_EQ(dialogos.mensajes().size(), 1u) << mensajes();
    // The only message is that failure, titled after CrearArchivoConsultas; start-up shows it and
    // carries on.
    EXPECT_TRUE(dialogos.mensajes().front().titulo.startsWith(QStringLiteral("CrearArchivoConsultas")))
        << dialogos.mensajes().front().titulo.toStdString();
    // The settings were loaded after it: the company's own decimals and its
    // confidentiality "NO".
    EXPECT_EQ(global.gConfiguracion.CantidadDecimales, QStringLiteral("2"));
    EXPECT_FALSE(global.DB.gConfidencialidad);
    // And the usage log has its row.
    ado::Recordset rs;
    global.DB.AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM Control_Acceso"), rs);
    ASSERT_EQ(rs.State(), ado::estado::Abierto) << mensajes();
    // One row in Control_Acceso: the usage entry of this start.
    EXPECT_EQ(rs.Fields(0L).Value().aEntero(), 1);
}

TEST_F(InicioSistemaArranque, SinPoderLeerLaConfidencialidadUnUsuarioComunVaALasTablasRestringidas) {
    {
        prueba::DialogosGuion otros;
        // Its own scripted dialogs keep any message from this setup out of the checked ones.
        datos::DB_Dll preparacion(otros);
        preparacion.gServidor = demo.servidor();
        preparacion.gDBName = QStringLiteral("ZANTAR_DEMO");
        preparacion.gUsuario = QStringLiteral("mgomez");
        preparacion.gUserPassWord = QStringLiteral("demo");
        preparacion.OpenServerADODB();
        ASSERT_TRUE(preparacion.gOpenFlag);
        preparacion.EjecutaConsultaSQL(
            QStringLiteral("ALTER TABLE TA_CONFIGURACION RENAME TO TA_CONFIGURACION_GUARDADA"));
        // No errors on the connection confirms that the rename took place.
        ASSERT_EQ(preparacion.gCnn().errors().Count(), 0);
    }
    iniciar(QStringLiteral("@Server=%1;@DbName=ZANTAR_DEMO;@Usuario=jperez;@Password=x").arg(demo.servidor()));

    ASSERT_TRUE(sesionAbierta()) << mensajes();
    EXPECT_FALSE(global.DB.gEsAdmin);
    // Without the settings, confidentiality stays on for a common user. So SS_TSinonimos rewrites
    // MV_ASIENTOS to SS_MV_ASIENTOS, keeping the trailing blank.
    EXPECT_TRUE(global.DB.gConfidencialidad);
    QString sentencia = QStringLiteral("SELECT COUNT(*) AS N FROM MV_ASIENTOS ");
    EXPECT_EQ(global.DB.SS_TSinonimos(sentencia), QStringLiteral("SELECT COUNT(*) AS N FROM SS_MV_ASIENTOS "));
}

TEST_F(InicioSistemaArranque, UnInicioQueTerminaAntesDeLaConfiguracionDejaAlUsuarioRestringido) {
    // An empty DbName ends start-up before the settings are read. gConfidencialidad is still true,
    // so the user stays restricted.
    iniciar(QStringLiteral("@Server=%1;@DbName=;@Usuario=jperez;@Password=x").arg(demo.servidor()));
    EXPECT_TRUE(global.DB.gConfidencialidad);
}

// ---- starts that open nothing -------------------------------------------------

struct CasoSinSesion {
    const char* nombre;
    const char* linea;  // %1 stands for the demo's folder
};

// Makes gtest print a case by its name in failure output.
void PrintTo(const CasoSinSesion& caso, std::ostream* os) { *os << caso.nombre; }

class InicioSistemaSinServidorOUsuario : public InicioSistemaArranque,
                                         public ::testing::WithParamInterface<CasoSinSesion> {};

TEST_P(InicioSistemaSinServidorOUsuario, AvisaComoIniciarYTermina) {
    // Each line lacks a server or user, or gives one only blanks; %1 is filled with the demo
    // folder.
    iniciar(QString::fromUtf8(GetParam().linea).arg(demo.servidor()));

    ASSERT_EQ(dialogos.mensajes().size(), 1u) << mensajes();
    EXPECT_EQ(dialogos.mensajes().front().texto, sesion::AccesoSinDialogo::mensaje());
    // The mask keeps only the icon bits, so other style bits do not affect this comparison.
    EXPECT_EQ(dialogos.mensajes().front().estilo & plataforma::estilo::IconoMascara, plataforma::estilo::Exclamacion);
    EXPECT_EQ(terminaciones, 1);
    EXPECT_FALSE(global.DB.gOpenFlag);
    // Neither the logged user nor the report string is set when start-up ends this early.
    EXPECT_TRUE(global.gUsuarioLogeado.isEmpty());
    EXPECT_TRUE(global.gCadenaReporte.isEmpty());
}

// The last argument names each instance after CasoSinSesion::nombre.
INSTANTIATE_TEST_SUITE_P(
    Casos, InicioSistemaSinServidorOUsuario,
    ::testing::Values(
        CasoSinSesion{"LineaVacia", ""},
        CasoSinSesion{"SinServidor", "@DbName=ZANTAR_DEMO;@Usuario=mgomez;@Password=demo"},
        CasoSinSesion{"SinUsuario", "@Server=%1;@DbName=ZANTAR_DEMO;@Password=demo"},
        CasoSinSesion{"ServidorEnBlanco", "@Server=  ;@DbName=ZANTAR_DEMO;@Usuario=mgomez"},
        CasoSinSesion{"UsuarioEnBlanco", "@Server=%1;@DbName=ZANTAR_DEMO;@Usuario= ;@Caja=1"}),
    [](const auto& prueba) { return std::string(prueba.param.nombre); });

class InicioSistemaInalcanzable : public InicioSistemaArranque, public ::testing::WithParamInterface<CasoSinSesion> {};

// Both lines name a server folder or database that does not exist. The session fails to open and
// the program ends once.
TEST_P(InicioSistemaInalcanzable, TerminaSinSesion) {
    iniciar(QString::fromUtf8(GetParam().linea).arg(demo.servidor()));

    EXPECT_EQ(terminaciones, 1) << mensajes();
    EXPECT_FALSE(sesionAbierta());
    EXPECT_TRUE(global.gUsuarioLogeado.isEmpty());
    EXPECT_TRUE(global.gCadenaReporte.isEmpty());
    // The session reported the failure; start-up adds no message of its own.
    for (const auto& m : dialogos.mensajes()) EXPECT_NE(m.texto, sesion::AccesoSinDialogo::mensaje());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InicioSistemaInalcanzable,
    ::testing::Values(
        CasoSinSesion{"CarpetaInexistente", "@Server=%1/no-existe;@DbName=ZANTAR_DEMO;@Usuario=mgomez"},
        CasoSinSesion{"BaseInexistente", "@Server=%1;@DbName=NO_EXISTE;@Usuario=mgomez;@Password=x"}),
    [](const auto& prueba) { return std::string(prueba.param.nombre); });

// A database name that is a path, or a file of the folder that holds no
// database: the opening refuses it with the one connection-error box, so no
// start-up query meets the file (each of them showed a box of its own).
class InicioSistemaConBaseInvalida : public InicioSistemaArranque,
                                     public ::testing::WithParamInterface<CasoSinSesion> {};

TEST_P(InicioSistemaConBaseInvalida, UnSoloAvisoDeConexionYTermina) {
    // A "sub" folder gives a server folder from which "../ZANTAR_DEMO" reaches the demo database
    // by path.
    ASSERT_TRUE(QDir().mkpath(demo.servidor() + QStringLiteral("/sub")));
    for (const auto& [nombre, contenido] :
         {std::pair{"VACIA.db", QByteArray()}, std::pair{"TEXTO.db", QByteArray("no es una base\n")}}) {
        QFile f(demo.servidor() + u'/' + QLatin1String(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    iniciar(QString::fromUtf8(GetParam().linea).arg(demo.servidor()));

    ASSERT_EQ(dialogos.mensajes().size(), 1u) << mensajes();
    // Exactly one message: the connection error, starting with SQL state 08001.
    EXPECT_TRUE(dialogos.mensajes().front().texto.startsWith(QStringLiteral(" Estado de Sql: 08001\r"))) << mensajes();
    EXPECT_EQ(dialogos.mensajes().front().titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(terminaciones, 1);
    EXPECT_FALSE(sesionAbierta());
    // VACIA.db is still empty, so the refused opening wrote nothing into it.
    EXPECT_EQ(QFileInfo(demo.servidor() + QStringLiteral("/VACIA.db")).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InicioSistemaConBaseInvalida,
    ::testing::Values(
        CasoSinSesion{"BaseDeOtraCarpeta", "@Server=%1/sub;@DbName=../ZANTAR_DEMO;@Usuario=mgomez;@Password=demo"},
        CasoSinSesion{"RutaAbsoluta", "@Server=%1/sub;@DbName=%1/ZANTAR_DEMO;@Usuario=mgomez;@Password=demo"},
        CasoSinSesion{"ArchivoVacio", "@Server=%1;@DbName=VACIA;@Usuario=mgomez;@Password=demo"},
        CasoSinSesion{"ArchivoQueNoEsBase", "@Server=%1;@DbName=TEXTO;@Usuario=mgomez;@Password=demo"}),
    [](const auto& prueba) { return std::string(prueba.param.nombre); });

TEST_F(InicioSistemaArranque, UnServidorOracleLlevaSuTextoDeConexionSinPedirLaConexion) {
    // A server starting with "#" is taken as Oracle. The "#" is dropped from gServidor, and the
    // connection string is built from the line's database, user and password with the OraOLEDB
    // provider.
    iniciar(QStringLiteral("@Server=#ORCL;@DbName=TNS;@Usuario=u;@Password=p"));

    EXPECT_EQ(global.DB.gServidor, QStringLiteral("ORCL"));
    EXPECT_EQ(
        global.DB.gConnString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=TNS;User Id=u;Password=p;"));
    for (const auto& m : dialogos.mensajes()) EXPECT_NE(m.texto, sesion::AccesoSinDialogo::mensaje());
    // No Oracle server here: the program ends.
    EXPECT_EQ(terminaciones, 1);
}

// A connection dialog that fails with an error of its own: the session shows
// it and gives up, but its open flag stays set.
class DialogoQueFalla : public datos::DialogoAcceso {
public:
    bool pedirConexion(QString&, QString&, QString&, QString&, int&) override {
        // Thrown in place of a connection answer; it carries numero::TipoIncompatible.
        throw plataforma::RuntimeError(plataforma::numero::TipoIncompatible, QStringLiteral("No coinciden los tipos"));
    }
};

TEST_F(InicioSistemaArranque, SinConexionAbiertaTerminaAunqueLaBanderaDigaAbierta) {
    DialogoQueFalla dialogo;
    global.DB.dialogoAcceso = &dialogo;
    // An empty line makes start-up ask the dialog, which throws.
    iniciar(QString());

    EXPECT_FALSE(sesionAbierta());
    // The flag is printed on failure, since it may read open here while no connection is.
    EXPECT_EQ(terminaciones, 1) << "gOpenFlag " << global.DB.gOpenFlag;
    EXPECT_TRUE(global.gUsuarioLogeado.isEmpty());
}

// ---- the error rule ------------------------------------------------------------

TEST_F(InicioSistemaArranque, UnError5SePasaPorAltoYElPasoSiguienteCorre) {
    // Reading the command line throws numero::ArgumentoInvalido, which start-up skips. It goes on
    // as with no line, asks for the connection and, with no dialog, ends.
    global.lineaComandos = []() -> QString {
        throw plataforma::RuntimeError(plataforma::numero::ArgumentoInvalido, QStringLiteral("Argumento no válido"));
    };
    sesion::InicioSistema(global, 3);

    // With no command line read, the connection is asked for.
    ASSERT_EQ(dialogos.mensajes().size(), 1u) << mensajes();
    EXPECT_EQ(dialogos.mensajes().front().texto, sesion::AccesoSinDialogo::mensaje());
    EXPECT_EQ(terminaciones, 1);
}

TEST_F(InicioSistemaArranque, OtroErrorTerminaLaSecuenciaSinMensajeYSinSesionTerminaElPrograma) {
    global.lineaComandos = []() -> QString {
        // A TipoIncompatible error instead ends the start-up sequence with no message. No session
        // is open, so the program is ended once.
        throw plataforma::RuntimeError(plataforma::numero::TipoIncompatible, QStringLiteral("No coinciden los tipos"));
    };
    sesion::InicioSistema(global, 3);

    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
    EXPECT_FALSE(global.DB.gOpenFlag);
    EXPECT_EQ(terminaciones, 1);
}

}  // namespace
