/*
 * Tests the session's settings functions against a copy of the demo databases. Cfg reads the
 * company settings table through the open session and keeps that reading for the rest of the
 * session. CargarConfiguracion turns keys and the logged user's row into gConfiguracion fields.
 * ConectarEstadisticas opens the statistics database and fixes its TIMEOUT row, and GrabaCfgQZ and
 * CfgQZ write and read that database's settings. Rows are set with separate sessions before abrir,
 * so the session under test reads them on its first look.
 */
#include "platform/ado/Recordset.h"
#include "session/core/Configuracion.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The demo databases with the main session open as start-up leaves it.
class Configuracion : public ::testing::Test {
protected:
    // Stops the test and prints the copy's error when the demo copy could not be prepared.
    void SetUp() override { ASSERT_TRUE(demo.valida()) << demo.error().toStdString(); }

    // The first overload opens the fixture's global, and the second opens another Global, such as
    // a later session.
    void abrir(const QString& usuario = prueba::CopiaDemo::usuario()) { abrir(global, usuario); }
    void abrir(sesion::Global& sesion, const QString& usuario = prueba::CopiaDemo::usuario()) {
        sesion.DB.gServidor = demo.servidor();
        sesion.DB.gDBName = demo.baseDatos();
        sesion.DB.gUsuario = usuario;
        sesion.DB.gUserPassWord = demo.contrasena();
        sesion.DB.OpenServerADODB();
        // A failed ASSERT here only leaves the helper, so callers that continue must check
        // HasFatalFailure.
        ASSERT_TRUE(sesion.DB.gOpenFlag);
        // Set to the same user as the connection. The user-row tests overwrite it after abrir.
        sesion.gUsuarioLogeado = usuario;
    }

    // Runs statements on one of the demo databases through a session of its own.
    void ejecutarEn(const QString& base, const QString& sql) {
        // A DB_Dll of its own, not global.DB, so the rows written here do not pass through the
        // session under test.
        datos::DB_Dll sesion(dialogos);
        sesion.gServidor = demo.servidor();
        sesion.gDBName = base;
        sesion.gUsuario = demo.usuario();
        sesion.gUserPassWord = demo.contrasena();
        sesion.OpenServerADODB(false, 3, QString(), false);
        ASSERT_TRUE(sesion.gOpenFlag);
        QString texto = sql;
        sesion.EjecutaConsultaSQL(texto);
        // Success means the connection collected no errors.
        ASSERT_EQ(sesion.gCnn().errors().Count(), 0) << sql.toStdString();
    }

    // Leaves `clave` holding `valor`, or absent when there is none.
    void poner(const QString& base, const QString& clave, const std::optional<QString>& valor) {
        // Deleting first leaves at most one row per key, and with no value the key ends up absent.
        ejecutarEn(base, QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        if (valor)
            ejecutarEn(
                base,
                QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')").arg(clave, *valor));
    }

    // VALOR and Grupo of a row of the statistics settings ("-" when missing).
    std::string filaEstadisticas(const QString& clave) {
        // Opens QZ_ESTADISTICAS through a session of its own.
        datos::DB_Dll sesion(dialogos);
        sesion.gServidor = demo.servidor();
        sesion.gDBName = QStringLiteral("QZ_ESTADISTICAS");
        sesion.gUsuario = demo.usuario();
        sesion.OpenServerADODB(false, 3, QString(), false);
        ado::Recordset rs;
        sesion.AbrirRecordset(
            QStringLiteral("SELECT CLAVE, VALOR, Grupo FROM TA_CONFIGURACION WHERE CLAVE = '") + clave +
                QLatin1Char('\''),
            rs);
        // Returns "-" whether the query failed and left the recordset closed or it found no row.
        if (rs.State() == ado::estado::Cerrado || rs.EOF_()) return "-";
        // Joins the row as CLAVE|VALOR|Grupo, for example "TIMEOUT|0|BaseDeDatos".
        return (rs[QStringLiteral("CLAVE")].texto() + QLatin1Char('|') + rs[QStringLiteral("VALOR")].texto() +
                QLatin1Char('|') + rs[QStringLiteral("Grupo")].texto())
            .toStdString();
    }

    prueba::CopiaDemo demo;
    prueba::DialogosGuion dialogos;
    // Built after dialogos by member order, since it is constructed on it.
    sesion::Global global{dialogos};
};

// ---- Cfg -------------------------------------------------------------------

TEST_F(Configuracion, SinSesionAbiertaCfgRespondeVacio) {
    // With no open session, every key gives an empty QString, even THEME, which otherwise defaults
    // to "1".
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("NOMBRE")), QString());
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("THEME")), QString());
}

TEST_F(Configuracion, CfgLeeValorYAuxiliarYUnBlancoSiFalta) {
    abrir();
    // The row carries valoraux so the output parameter can be checked.
    ejecutarEn(
        demo.baseDatos(), QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux) "
                                         "VALUES ('CONAUX', 'principal', 'secundario')"));
    QString aux = QStringLiteral("antes");
    // " conaux " finds CONAUX because the key is trimmed and matched without regard to case, and
    // aux is overwritten with valoraux.
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral(" conaux "), aux), QStringLiteral("principal"));
    EXPECT_EQ(aux, QStringLiteral("secundario"));
    // A missing key gives a single blank, not an empty string, and empties aux.
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("NoExiste"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("NOMBRE")), QStringLiteral("Distribuidora del Litoral S.A."));
    // Reading through Cfg leaves the table name in upper case.
    EXPECT_EQ(global.gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// The table is read once a session: what another workstation writes is
// seen from the next session on (here, the reading kept is dropped).
TEST_F(Configuracion, ThemeFaltanteOEnBlancoEsUno) {
    abrir();
    // THEME has no row in the demo yet, so it reads as "1".
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("theme")), QStringLiteral("1"));
    poner(demo.baseDatos(), QStringLiteral("THEME"), QStringLiteral("   "));
    // olvidar drops the reading kept for this session, so the next Cfg sees the row just written.
    // Without it, the cached "1" would hide the change.
    global.gAjustesEmpresa.olvidar();
    // A THEME made only of blanks counts the same as a missing one.
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("THEME")), QStringLiteral("1"));
    poner(demo.baseDatos(), QStringLiteral("THEME"), QStringLiteral("3"));
    global.gAjustesEmpresa.olvidar();
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("THEME")), QStringLiteral("3"));
}

// The table is read once a session: another workstation's change is seen by
// the next session, not by the one already running.
TEST_F(Configuracion, UnCambioDeOtroPuestoSeVeEnLaSesionSiguiente) {
    abrir();
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("THEME")), QStringLiteral("1"));
    poner(demo.baseDatos(), QStringLiteral("THEME"), QStringLiteral("3"));
    // Still "1", because this session keeps the reading it already made.
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("THEME")), QStringLiteral("1"));

    // The second session shares the scripted dialogs with the first.
    sesion::Global siguiente{dialogos};
    abrir(siguiente);
    // Stops here if abrir's ASSERT failed, since that ASSERT only left the helper.
    if (HasFatalFailure()) return;
    EXPECT_EQ(sesion::Cfg(siguiente, QStringLiteral("THEME")), QStringLiteral("3"));
}

// A settings table that cannot be read: the session's own box comes first
// (Abort), then the reading's error treatment, where only Ignore would go
// on; Retry gives up with "" like Abort instead of asking again.
class ConfiguracionLecturaFallida : public Configuracion, public ::testing::WithParamInterface<int> {};

TEST_P(ConfiguracionLecturaFallida, TerminaVaciaTrasUnaSolaPregunta) {
    abrir();
    // Pointing Cfg at a table that does not exist makes the read fail.
    global.gTablaConfiguracion = QStringLiteral("TA_NO_EXISTE");
    // The scripted answers are used in order: the session's box, then the parameter for the error
    // treatment, then a spare.
    dialogos.responder(plataforma::respuesta::Abortar);
    dialogos.responder(GetParam());
    dialogos.responder(plataforma::respuesta::Abortar);  // a second ask, if one came, gives up

    // A failed read gives an empty QString, unlike the single blank returned for a missing key.
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("NOMBRE")), QString());

    // Messages titled "Cfg - " come from the reading's error treatment, and exactly one is
    // expected for both answers.
    std::size_t tratamientos = 0;
    for (const auto& m : dialogos.mensajes())
        if (m.titulo.startsWith(QStringLiteral("Cfg - "))) ++tratamientos;
    EXPECT_EQ(tratamientos, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Respuestas, ConfiguracionLecturaFallida,
    ::testing::Values(plataforma::respuesta::Reintentar, plataforma::respuesta::Abortar));

TEST_F(Configuracion, UnaComillaEnLaClaveNoRompeLaSentencia) {
    abrir();
    // The quote is doubled inside the SQL literal, so the stored key is D'ARTAGNAN.
    ejecutarEn(
        demo.baseDatos(),
        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('D''ARTAGNAN', 'mosquetero')"));
    // A key with a quote is found, matched without regard to case.
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("D'Artagnan")), QStringLiteral("mosquetero"));
    // Text built to change the WHERE clause finds no row and gives the missing-key blank, with no
    // error box.
    EXPECT_EQ(sesion::Cfg(global, QStringLiteral("x' OR '1'='1")), QStringLiteral(" "));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// ---- CargarConfiguracion -----------------------------------------------------

struct CasoCarga {
    const char* nombre;
    // Each row is a key and its value, where nullopt removes the row.
    std::vector<std::pair<const char*, std::optional<const char*>>> filas;
    // Reads the field under test from the loaded Global as text.
    std::function<std::string(const sesion::Global&)> leer;
    const char* esperado;
};

// Names the case in gtest output.
void PrintTo(const CasoCarga& caso, std::ostream* os) { *os << caso.nombre; }

// Turns flags into "si" or "no" for comparison as text.
std::string si(bool b) { return b ? "si" : "no"; }

class ConfiguracionCarga : public Configuracion, public ::testing::WithParamInterface<CasoCarga> {};

// Rows go in before abrir, so the first read already sees them.
TEST_P(ConfiguracionCarga, ConvierteCadaClave) {
    const CasoCarga& caso = GetParam();
    for (const auto& [clave, valor] : caso.filas)
        poner(
            demo.baseDatos(), QString::fromLatin1(clave),
            valor ? std::optional<QString>(QString::fromUtf8(*valor)) : std::nullopt);
    abrir();
    // The folder passed here is joined with the task file name, as the last case shows.
    sesion::CargarConfiguracion(global, QStringLiteral("/opt/quintaro/"));
    EXPECT_EQ(caso.leer(global), caso.esperado);
    // After loading, the table name is in lower case.
    EXPECT_EQ(global.gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

using Fila = std::pair<const char*, std::optional<const char*>>;
// Short for a key with no row.
const std::optional<const char*> falta = std::nullopt;

// Decimals and a given Top are kept untrimmed, and a missing decimals key gives " ".
// UsaConsultaLike rejects " SI", while "si" and a trimmed " Si " are accepted. Missing
// ModuloOrdenDeTrabajo means yes, and V_ModificaCPrecio is yes except when missing, "no" or blank.
// Periodo takes leading digits and stays 0 with none or with "99999". MaxDto " 12,5 " becomes
// 125000 ten-thousandths. CFondo missing or 0 gives 16776960, while CLetra 0 stays 0.
// CondIvaEmpresa falls back to CONDIVA, then to 1. Top missing or blank gives "1000".
INSTANTIATE_TEST_SUITE_P(
    Tabla, ConfiguracionCarga,
    ::testing::Values(
        CasoCarga{
            "DecimalesTalCual",
            {Fila{"CantidadDecimales", " 2"}},
            [](const auto& g) { return g.gConfiguracion.CantidadDecimales.toStdString(); },
            " 2"},
        CasoCarga{
            "DecimalesFaltantesUnBlanco",
            {Fila{"CantidadDecimales", falta}},
            [](const auto& g) { return g.gConfiguracion.CantidadDecimales.toStdString(); },
            " "},
        CasoCarga{
            "SiExactoSinRecortar",
            {Fila{"UsaConsultaLike", " SI"}},
            [](const auto& g) { return si(g.gConfiguracion.UsaConsultaLike); },
            "no"},
        CasoCarga{
            "SiEnMinusculas",
            {Fila{"UsaConsultaLike", "si"}},
            [](const auto& g) { return si(g.gConfiguracion.UsaConsultaLike); },
            "si"},
        CasoCarga{
            "SiRecortado",
            {Fila{"RazonSocialPorUneg", " Si "}},
            [](const auto& g) { return si(g.gConfiguracion.RazonSocialPorUneg); },
            "si"},
        CasoCarga{
            "ConfidencialidadLlegaALaSesion",
            {Fila{"SS_CONFIDENCIALIDAD", "SI"}},
            [](const auto& g) { return si(g.DB.gConfidencialidad && g.gConfiguracion.SSConfidencialidad); },
            "si"},
        CasoCarga{
            "ConfidencialidadNo",
            {Fila{"SS_CONFIDENCIALIDAD", "NO"}},
            [](const auto& g) { return si(g.DB.gConfidencialidad); },
            "no"},
        CasoCarga{
            "OrdenDeTrabajoFaltanteSi",
            {Fila{"ModuloOrdenDeTrabajo", falta}},
            [](const auto& g) { return si(g.gConfiguracion.ModuloOrdenDeTrabajo); },
            "si"},
        CasoCarga{
            "OrdenDeTrabajoNoRecortado",
            {Fila{"ModuloOrdenDeTrabajo", " no "}},
            [](const auto& g) { return si(g.gConfiguracion.ModuloOrdenDeTrabajo); },
            "no"},
        CasoCarga{
            "ModificaPrecioFaltanteNo",
            {Fila{"V_ModificaCPrecio", falta}},
            [](const auto& g) { return si(g.gConfiguracion.VModificaCPrecio); },
            "no"},
        CasoCarga{
            "ModificaPrecioNo",
            {Fila{"V_ModificaCPrecio", "no"}},
            [](const auto& g) { return si(g.gConfiguracion.VModificaCPrecio); },
            "no"},
        CasoCarga{
            "ModificaPrecioX",
            {Fila{"V_ModificaCPrecio", "X"}},
            [](const auto& g) { return si(g.gConfiguracion.VModificaCPrecio); },
            "si"},
        CasoCarga{
            "ModificaPrecioEnBlanco",
            {Fila{"C_ModificaCPrecio", "   "}},
            [](const auto& g) { return si(g.gConfiguracion.CModificaCPrecio); },
            "no"},
        CasoCarga{
            "TextoRecortado",
            {Fila{"TituloClientes", "  Clientes  "}},
            [](const auto& g) { return g.gConfiguracion.TituloClientes.toStdString(); },
            "Clientes"},
        CasoCarga{
            "TextoFaltanteVacio",
            {Fila{"CuentaCtroDist", falta}},
            [](const auto& g) { return "[" + g.gConfiguracion.CuentaCtroDist.toStdString() + "]"; },
            "[]"},
        CasoCarga{
            "EnteroAlComienzo",
            {Fila{"PERIODO", "2025 anual"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.Periodo); },
            "2025"},
        CasoCarga{
            "EnteroSinNumero",
            {Fila{"PERIODO", "anual"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.Periodo); },
            "0"},
        CasoCarga{
            "EnteroDesbordadoDejaElDefecto",
            {Fila{"PERIODO", "99999"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.Periodo); },
            "0"},
        CasoCarga{
            "ImporteConComa",
            {Fila{"MaxDto", " 12,5 "}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.MaxDto.diezmilesimos()); },
            "125000"},
        CasoCarga{
            "FondoFaltanteAmarillo",
            {Fila{"CFondo", falta}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CFondo); },
            "16776960"},
        CasoCarga{
            "FondoCeroAmarillo",
            {Fila{"CFondo", "0"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CFondo); },
            "16776960"},
        CasoCarga{
            "FondoDado",
            {Fila{"CFondo", "255"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CFondo); },
            "255"},
        CasoCarga{
            "LetraCeroQuedaCero",
            {Fila{"CLetra", "0"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CLetra); },
            "0"},
        CasoCarga{
            "CondicionIvaDeLaEmpresa",
            {Fila{"CONDIVAEMPRESA", "2"}, Fila{"CONDIVA", "3"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CondIvaEmpresa); },
            "2"},
        CasoCarga{
            "CondicionIvaCeroTomaLaGeneral",
            {Fila{"CONDIVAEMPRESA", "0"}, Fila{"CONDIVA", "3"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CondIvaEmpresa); },
            "3"},
        CasoCarga{
            "CondicionIvaAmbasCeroEsUno",
            {Fila{"CONDIVAEMPRESA", "0"}, Fila{"CONDIVA", "0"}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CondIvaEmpresa); },
            "1"},
        CasoCarga{
            "CondicionIvaFaltantesEsUno",
            {Fila{"CONDIVAEMPRESA", falta}, Fila{"CONDIVA", falta}},
            [](const auto& g) { return std::to_string(g.gConfiguracion.CondIvaEmpresa); },
            "1"},
        CasoCarga{
            "TopFaltanteMil",
            {Fila{"Top_Default", falta}},
            [](const auto& g) { return g.gConfiguracion.TopDefault.toStdString(); },
            "1000"},
        CasoCarga{
            "TopEnBlancoMil",
            {Fila{"Top_Default", "  "}},
            [](const auto& g) { return g.gConfiguracion.TopDefault.toStdString(); },
            "1000"},
        CasoCarga{
            "TopDadoTalCual",
            {Fila{"Top_Default", " 50"}},
            [](const auto& g) { return g.gConfiguracion.TopDefault.toStdString(); },
            " 50"},
        CasoCarga{
            "StockEnConsultasPasaPorElValor",
            {Fila{"MostrarStockenConsultas", "SI"}},
            [](const auto& g) { return si(g.gConfiguracion.MostrarStockenConsultas); },
            "si"},
        CasoCarga{
            "ArchivoDeTareasEnLaCarpeta",
            {},
            [](const auto& g) { return g.gConfiguracion.ArchivoDocTareas.toStdString(); },
            "/opt/quintaro/QZDOCTareas.qzt"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The user's row: business unit and the pro-forma permission.
struct CasoUsuario {
    // The user whose row CargarConfiguracion reads.
    const char* usuario;
    // The value stored for UsaFacturaProforma.
    const char* proforma;
    // The unit expected, leading spaces included.
    const char* unidad;
    // Whether pro-forma use is expected for this user.
    bool usaProforma;
};

class ConfiguracionUsuario : public Configuracion, public ::testing::WithParamInterface<CasoUsuario> {};

// gUsuarioLogeado is overwritten after abrir, so CargarConfiguracion reads the row of the case's
// user.
TEST_P(ConfiguracionUsuario, TomaUnidadYProformaDeSuFila) {
    const CasoUsuario& caso = GetParam();
    poner(demo.baseDatos(), QStringLiteral("UsaFacturaProforma"), QString::fromLatin1(caso.proforma));
    abrir();
    global.gUsuarioLogeado = QString::fromLatin1(caso.usuario);
    sesion::CargarConfiguracion(global, QStringLiteral("/"));
    EXPECT_EQ(global.gConfiguracion.UNegocio.toStdString(), caso.unidad);
    EXPECT_EQ(global.gConfiguracion.UsaFacturaProforma, caso.usaProforma);
}

// jperez gets unit "   2" and no pro-forma even with SI. Unknown users and a name with a quote get
// unit "   1", with pro-forma following the setting, as mgomez does.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ConfiguracionUsuario,
    ::testing::Values(
        CasoUsuario{"mgomez", "SI", "   1", true}, CasoUsuario{"jperez", "SI", "   2", false},
        CasoUsuario{"jperez", "NO", "   2", false}, CasoUsuario{"nadie", "SI", "   1", true},
        CasoUsuario{"o'hara", "SI", "   1", true}));

// ---- ConectarEstadisticas ----------------------------------------------------

struct CasoTimeOut {
    const char* nombre;
    // The stored TIMEOUT value, or nullopt for no row.
    std::optional<const char*> guardado;
    // The gTimeOut expected after ConectarEstadisticas.
    int esperado;
    // The row as filaEstadisticas returns it afterwards.
    const char* filaDespues;
};

void PrintTo(const CasoTimeOut& caso, std::ostream* os) { *os << caso.nombre; }

class ConfiguracionTimeOutDeEstadisticas : public Configuracion, public ::testing::WithParamInterface<CasoTimeOut> {};

TEST_P(ConfiguracionTimeOutDeEstadisticas, LeeYCorrigeElTiempoDeEspera) {
    const CasoTimeOut& caso = GetParam();
    // TIMEOUT is set in the statistics database before the session opens.
    poner(
        QStringLiteral("QZ_ESTADISTICAS"), QStringLiteral("TIMEOUT"),
        caso.guardado ? std::optional<QString>(QString::fromLatin1(*caso.guardado)) : std::nullopt);
    abrir();
    sesion::ConectarEstadisticas(global);
    EXPECT_EQ(global.gTimeOut, caso.esperado);
    // The statistics session ends up open in every case.
    EXPECT_TRUE(global.gEstadisticas().gOpenFlag);
    EXPECT_EQ(filaEstadisticas(QStringLiteral("TIMEOUT")), caso.filaDespues);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// A usable value is taken and its row left as it was. A zero, non-numeric or missing value gives
// gTimeOut 360 and leaves the row at 0 with Grupo BaseDeDatos.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ConfiguracionTimeOutDeEstadisticas,
    ::testing::Values(
        CasoTimeOut{"Cuarenta", "45", 45, "TIMEOUT|45|"},
        CasoTimeOut{"CeroSeEscribeCero", "0", 360, "TIMEOUT|0|BaseDeDatos"},
        CasoTimeOut{"TextoSeEscribeCero", "nunca", 360, "TIMEOUT|0|BaseDeDatos"},
        CasoTimeOut{"FaltanteSeAgrega", std::nullopt, 360, "TIMEOUT|0|BaseDeDatos"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(Configuracion, SinBaseDeEstadisticasQuedaElDefectoSinAvisar) {
    // Without the statistics file, gTimeOut goes back to 360 even though it was set to 12 just
    // before, and no message is shown.
    ASSERT_TRUE(QFile::remove(demo.archivoEstadisticas()));
    abrir();
    global.gTimeOut = 12;
    sesion::ConectarEstadisticas(global);
    EXPECT_EQ(global.gTimeOut, 360);
    EXPECT_FALSE(global.gEstadisticas().gOpenFlag);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(Configuracion, GrabaCfgQZActualizaSinPerderElAuxiliar) {
    abrir();
    sesion::ConectarEstadisticas(global);
    // " nueva " is read back below as NUEVA, so the key is trimmed and matched without regard to
    // case. The value written with these flags comes back with its spaces, while aux comes back
    // trimmed.
    sesion::GrabaCfgQZ(
        global, QStringLiteral(" nueva "), QStringLiteral(" valor "), QStringLiteral(" aux "), true,
        QStringLiteral("Grupo1"), false);
    QString aux;
    EXPECT_EQ(sesion::CfgQZ(global, QStringLiteral("NUEVA"), aux), QStringLiteral(" valor "));
    EXPECT_EQ(aux, QStringLiteral("aux"));
    // With the other flags, the value reads back trimmed, the empty aux leaves the stored "aux" in
    // place, and Grupo is replaced.
    sesion::GrabaCfgQZ(
        global, QStringLiteral("NUEVA"), QStringLiteral(" otro "), QString(), false, QStringLiteral("Grupo2"), true);
    EXPECT_EQ(sesion::CfgQZ(global, QStringLiteral("nueva"), aux), QStringLiteral("otro"));
    EXPECT_EQ(aux, QStringLiteral("aux"));
    EXPECT_EQ(filaEstadisticas(QStringLiteral("NUEVA")), "NUEVA|otro|Grupo2");
    EXPECT_TRUE(dialogos.mensajes().empty());
}

}  // namespace
