/*
 * Tests the lookup service on a copy of the demo database. SetUp opens a session that reports
 * through the scripted dialogs, creates three extra tables and writes a definitions file: the
 * built-in records plus two of the test's own. `servicio()` then builds the service once per test.
 * It reads settings from the `ajustes` hash, and its list and tree callbacks copy the request they
 * receive into `lista` or `arbol` before writing back the scripted answers. A parameterised suite
 * checks the statement, search field and where text each `ConsultaSearch` call leaves. Other tests
 * cover missing, unreadable, NUL-padded and damaged definitions files and their log lines, the
 * hand-over to the windows, and the option-list helpers.
 */
#include "lookup/core/Lib_ClsCons3.h"

#include "data/DB_Dll.h"
#include "lookup/core/ArchivoConsultas.h"
#include "platform/Dialogos.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using consultas::ArchivoConsultas;
using consultas::Lib_ClsCons3;
using consultas::RegistroConsulta;
using consultas::SolicitudConsulta;

// The lookup class on a copy of the demo database, with the built-in
// definitions file plus a few of the test's own, settings the test chooses
// and stand-in windows that record what they were handed and answer what
// the test says.
class Lib_ClsCons3Servicio : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing demo copy.
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        // The session shares the scripted dialogs with the service, so database errors it reports
        // show up in `dialogos.mensajes()` next to the service's own messages.
        sesion = std::make_unique<datos::DB_Dll>(dialogos);
        sesion->gServidor = demo.servidor();
        sesion->gDBName = prueba::CopiaDemo::baseDatos();
        sesion->gUsuario = prueba::CopiaDemo::usuario();
        sesion->gUserPassWord = prueba::CopiaDemo::contrasena();
        // The log goes into the temporary folder, so `log()` reads only the lines this test
        // produced and line counts start from zero.
        sesion->gLogErr = rutaLog();
        sesion->OpenServerADODB();
        ASSERT_TRUE(sesion->gOpenFlag);
        // The cases use these tables: T_PRECIOS for the TablaFueraDelArchivo cases, T_IDS holding
        // only ID and FECHAHORA_GRABACION, and v_mv_mutuales for the mutuales case.
        for (const char* tabla : {
                 "CREATE TABLE T_PRECIOS (ID INTEGER, CODIGO VARCHAR(10), NOMBRE VARCHAR(20), PRECIO FLOAT)",
                 "CREATE TABLE T_IDS (ID INTEGER, FECHAHORA_GRABACION VARCHAR(20))",
                 "CREATE TABLE v_mv_mutuales (ID INTEGER, NOMBRE VARCHAR(20), FECHAHORA_GRABACION VARCHAR(20))",
             })
            sesion->EjecutaConsultaSQL(QString::fromLatin1(tabla));
        // Any refused CREATE leaves an error on the connection; checking once after the loop
        // covers all three statements.
        ASSERT_EQ(sesion->gCnn().errors().Count(), 0);
        crearDefiniciones();
    }

    void crearDefiniciones() {
        // The built-in records are written first, so the two test records appended below follow
        // them in the file.
        ArchivoConsultas(rutaDefiniciones()).agregarIncorporadas();
        QFile archivo(rutaDefiniciones());
        // Append mode keeps the built-in records in front; opening for plain writing would replace
        // them.
        ASSERT_TRUE(archivo.open(QIODevice::Append));
        // SOLO has a single column, which the one-column test needs. FILTRADA carries its own
        // condition, which the case CondicionDeLaDefinicionManda expects to win over the caller's
        // where.
        archivo.write(definicion("SOLO", "T_SOLO_CODIGO", "|CODIGO|", "").bytes());
        archivo.write(definicion("FILTRADA", "T_FILTRADA", "|NOMBRE|CODIGO|", "TIPO = 'A'").bytes());
    }

    // Builds a definition record from Latin-1 texts; `bytes()` gives what the tests write to the
    // file, whole or cut.
    static RegistroConsulta definicion(
        const char* nombre, const char* tabla, const char* campos, const char* condicion) {
        RegistroConsulta r;
        r.Nombre = QString::fromLatin1(nombre);
        r.Tabla = QString::fromLatin1(tabla);
        r.Campos = QString::fromLatin1(campos);
        r.Condicion = QString::fromLatin1(condicion);
        return r;
    }

    // The file lives in the per-test temporary folder, so removing or replacing it affects no
    // other test.
    QString rutaDefiniciones() const { return carpeta.filePath(QStringLiteral("consultas.qzt")); }
    QString rutaLog() const { return carpeta.filePath(QStringLiteral("QZERR.LOG")); }
    // Returns an empty string while nothing has been logged, so count checks on a fresh test see
    // zero lines.
    QString log() const {
        QFile f(rutaLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Truncate drops every record already in the file, built-in ones included, so only the given
    // bytes remain.
    void reemplazarDefiniciones(const QByteArray& bytes) const {
        QFile f(rutaDefiniciones());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A fresh lookup object as start-up prepares it, reading `ajustes`.
    Lib_ClsCons3& servicio() {
        // The service is created on first use and reused, so `ValorDevuelto` and other results
        // carry over between calls within one test.
        if (!servicio_) {
            // The settings reader answers a single blank, not an empty string, for any key missing
            // from `ajustes`; the tests with no settings rely on this.
            servicio_ = std::make_unique<Lib_ClsCons3>(*sesion, dialogos, [this](const QString& clave) {
                return ajustes.value(clave, QStringLiteral(" "));
            });
            // Definitions are on and pointed at the test's file; the parameterised test can still
            // switch them off after this call.
            servicio_->gUsarMascarasConsultas = true;
            servicio_->gRutaMascaraConsultas = rutaDefiniciones();
            servicio_->mostrarLista = [this](SolicitudConsulta& e) {
                lista = e;
                e.ValorDevuelto = respuesta;
                e.Valores = valoresRespuesta;
                e.Cantidades = {QStringLiteral("2")};
            };
            servicio_->mostrarArbol = [this](SolicitudConsulta& e) {
                arbol = e;
                e.ValorDevuelto = respuesta;
                e.Valores = valoresRespuesta;
            };
        }
        return *servicio_;
    }

    // Copy of the demo database. `valida()` and `error()` report whether it could be prepared.
    prueba::CopiaDemo demo;
    // Records each message shown and each question asked, and hands out answers queued with
    // `responder` or `escribir`.
    prueba::DialogosGuion dialogos;
    std::unique_ptr<datos::DB_Dll> sesion;
    QTemporaryDir carpeta;
    // Settings the service reads by key, filled by each test before it first calls `servicio()`.
    QHash<QString, QString> ajustes;

    // Stays empty until the list window is called; `has_value()` tells whether the list, the tree
    // or neither was shown.
    std::optional<SolicitudConsulta> lista;
    std::optional<SolicitudConsulta> arbol;
    QString respuesta;
    QStringList valoresRespuesta;

private:
    // Private, so `servicio()` is the only way to create the object and its callbacks are always
    // installed.
    std::unique_ptr<Lib_ClsCons3> servicio_;
};

// ---- The statement a lookup builds ------------------------------------------

struct CasoSentencia {
    const char* nombre;
    const char* sql;
    // Search field handed in by address; `campoBusquedaDespues` is what the service must leave in
    // it.
    const char* campoBusqueda;
    // Where text handed in by address; `whereDespues` is the value expected after the call, for
    // example " (Activa = 1) " once parentheses are added.
    const char* where;
    // When not empty, the case SentenciaOpcionalSinDefinicion expects it to reach the window
    // unchanged as the statement.
    const char* sentenciaOpcional;
    const char* topConsArt;  // nullptr: not configured
    // Overrides `gUsarMascarasConsultas`, so a case can build its statement without the
    // definitions file.
    bool usarDefiniciones;
    // Exact statement the list window must receive, spaces included.
    const char* sentencia;
    const char* campoBusquedaDespues;
    const char* whereDespues;
};

// Worked examples from the cases. TopConsArt "250" gives TOP 250, "muchas" keeps TOP 1000, and
// "99.6 filas" rounds to TOP 100. A where without parentheses is wrapped as "WHERE  (Activa = 1)
// ", while "(Activa = 1)" passes unchanged. V_MA_ARTICULOS becomes VT_MA_ARTICULOS with SUSPENDIDO
// = 0. In these cases only statements built from a definition carry " with(nolock) ".
const CasoSentencia casosSentencia[] = {
    {"LaCuentaDelPrograma", "MA_CUENTAS", "", "", "", nullptr, true,
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION", "DESCRIPCION", ""},
    {"LaTablaSeComparaSinMayusculas", " ma_cuentas ", "", "", "", nullptr, true,
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION", "DESCRIPCION", ""},
    {"TopConsArt250", "MA_CUENTAS", "", "", "", "250", true,
     "SELECT TOP 250 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION", "DESCRIPCION", ""},
    {"TopConsArtSinNumero", "MA_CUENTAS", "", "", "", "muchas", true,
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION", "DESCRIPCION", ""},
    {"TopConsArtConDecimalesSeRedondea", "MA_CUENTAS", "", "", "", "99.6 filas", true,
     "SELECT TOP 100 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION", "DESCRIPCION", ""},
    {"WhereEntreParentesis", "MA_CUENTAS", "", "Activa = 1", "", nullptr, true,
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE  (Activa = 1)  ORDER BY DESCRIPCION",
     "DESCRIPCION", " (Activa = 1) "},
    {"WhereQueYaTieneParentesis", "MA_CUENTAS", "", "(Activa = 1)", "", nullptr, true,
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE (Activa = 1) ORDER BY DESCRIPCION",
     "DESCRIPCION", "(Activa = 1)"},
    {"CampoBusquedaDelLlamador", "MA_CUENTAS", "CODIGO", "", "", nullptr, true,
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY CODIGO", "CODIGO", ""},
    {"CondicionDeLaDefinicionManda", "T_FILTRADA", "", "Otra = 2", "", nullptr, true,
     "SELECT TOP 1000 NOMBRE,CODIGO FROM T_FILTRADA  with(nolock)  WHERE TIPO = 'A' ORDER BY NOMBRE", "NOMBRE",
     " (Otra = 2) "},
    {"ClientesDadosDeBaja", "VT_CLIENTES", "", "", "", nullptr, true,
     "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY "
     "RAZON_SOCIAL",
     "RAZON_SOCIAL", ""},
    {"ProveedoresConWhereNoPonenBaja", "VT_PROVEEDORES", "", "Zona = 3", "", nullptr, true,
     "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE  (Zona = 3)  ORDER BY RAZON_SOCIAL",
     "RAZON_SOCIAL", " (Zona = 3) "},
    {"ArticulosDeLaVistaCompleta", "V_MA_ARTICULOS", "", "", "", nullptr, true,
     "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY "
     "DESCRIPCION",
     "DESCRIPCION", ""},
    {"TablaFueraDelArchivo", "T_PRECIOS", "", "", "", nullptr, true,
     "SELECT TOP 1000 PRECIO,NOMBRE,CODIGO FROM T_PRECIOS  ORDER BY NOMBRE", "NOMBRE", ""},
    {"TablaFueraDelArchivoConWhere", "T_PRECIOS", "ID", "PRECIO > 5", "", nullptr, true,
     "SELECT TOP 1000 PRECIO,NOMBRE,CODIGO FROM T_PRECIOS WHERE   (PRECIO > 5)  ORDER BY NOMBRE", "NOMBRE",
     " (PRECIO > 5) "},
    {"SoloIdentificadoresNoDejanColumnaDeOrden", "T_IDS", "", "", "", nullptr, false, "SELECT TOP 1000  *  FROM T_IDS ",
     "", ""},
    {"SinColumnaDeOrdenNiConWhereQuedaUnOrderByVacio", "T_IDS", "", "ID > 1", "", nullptr, false,
     "SELECT TOP 1000  *  FROM T_IDS WHERE   (ID > 1) ", "", " (ID > 1) "},
    {"MutualesMuestranIdentificadoresYElUltimoOrdena", "v_mv_mutuales", "", "", "", nullptr, false,
     "SELECT TOP 1000 FECHAHORA_GRABACION,NOMBRE,ID FROM v_mv_mutuales  ORDER BY FECHAHORA_GRABACION",
     "FECHAHORA_GRABACION", ""},
    {"DepositosSinDefiniciones", "V_TA_DEPOSITO", "", "", "", nullptr, false,
     "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO  ORDER BY IDDEPOSITO", "IDDEPOSITO", ""},
    {"SentenciaOpcionalSinDefinicion", "T_PRECIOS", "", "", "SELECT CODIGO FROM T_PRECIOS", nullptr, true,
     "SELECT CODIGO FROM T_PRECIOS", "", ""},
    {"SentenciaCompletaConWhereYArticulos", "select * from V_MA_ARTICULOS", "", "A = 1", "", nullptr, true,
     "select * from VT_MA_ARTICULOS WHERE  (A = 1) ", "", " (A = 1) "},
    {"SentenciaCompletaConWhereQueDiceWhere", "SELECT * FROM T", "", "(WHERE A = 1)", "", nullptr, true,
     "SELECT * FROM T(WHERE A = 1)", "", "(WHERE A = 1)"},
};

// Combines the fixture with one case from `casosSentencia` per instance.
class Lib_ClsCons3Sentencia : public Lib_ClsCons3Servicio, public ::testing::WithParamInterface<CasoSentencia> {};

TEST_P(Lib_ClsCons3Sentencia, EsLaQueLaVentanaRecibe) {
    const CasoSentencia& c = GetParam();
    // TopConsArt is inserted only when the case sets it; otherwise the reader answers a blank.
    if (c.topConsArt != nullptr) ajustes.insert(QStringLiteral("TopConsArt"), QString::fromLatin1(c.topConsArt));
    Lib_ClsCons3& s = servicio();
    // Set after `servicio()`, because building the service switches definitions on.
    s.gUsarMascarasConsultas = c.usarDefiniciones;
    QString campo = QString::fromLatin1(c.campoBusqueda);
    QString where = QString::fromLatin1(c.where);
    // Field and where are passed by address because the service rewrites them; the checks below
    // read them back after the call.
    s.ConsultaSearch(QString::fromLatin1(c.sql), nullptr, {}, &campo, &where, QString::fromLatin1(c.sentenciaOpcional));
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(lista->SQL, QString::fromLatin1(c.sentencia));
    EXPECT_EQ(campo, QString::fromLatin1(c.campoBusquedaDespues));
    EXPECT_EQ(where, QString::fromLatin1(c.whereDespues));
    // The window is asked to sort its rows itself exactly when the statement has no ORDER BY of
    // its own.
    EXPECT_EQ(lista->OrdenarPorLwv, !lista->SQL.contains(QStringLiteral("order by"), Qt::CaseInsensitive));
    // gtest evaluates the streamed message only on failure, so `front()` is reached only when
    // there is a message.
    EXPECT_TRUE(dialogos.mensajes().empty()) << dialogos.mensajes().front().texto.toStdString();
}

// Each instance is named after its case's `nombre`, so the names must be unique and valid as test
// names.
INSTANTIATE_TEST_SUITE_P(
    Casos, Lib_ClsCons3Sentencia, ::testing::ValuesIn(casosSentencia),
    [](const ::testing::TestParamInfo<CasoSentencia>& caso) { return std::string(caso.param.nombre); });

// The statement built from the table's own columns when the file gives no
// definition for the account lookup.
const QString CuentasAutomatica = QStringLiteral(
    "SELECT TOP 1000 CONFIDENCIAL,TIPO,IMPUTABLE,DESCRIPCION,CODIGO FROM MA_CUENTAS  ORDER BY DESCRIPCION");

// With no file the columns come from MA_CUENTAS itself and the statement has no with(nolock). No
// dialog is shown for the missing file.
TEST_F(Lib_ClsCons3Servicio, SinArchivoDeDefinicionesSeArmaLaSentenciaConLasColumnasDeLaTabla) {
    // The removal must succeed; SetUp has just written this file.
    ASSERT_TRUE(QFile::remove(rutaDefiniciones()));
    servicio().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(lista->SQL, CuentasAutomatica);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(Lib_ClsCons3Servicio, UnArchivoDeDefinicionesIlegibleTambienArmaLaSentencia) {
    ASSERT_TRUE(QFile::remove(rutaDefiniciones()));
    // A folder with the file's name leaves a path that exists but cannot be read as a file.
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("consultas.qzt")));
    servicio().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(lista->SQL, CuentasAutomatica);
}

// Some writers pad every field with NUL bytes instead of blanks: the columns
// are read without them, and no NUL byte reaches the statement.
TEST_F(Lib_ClsCons3Servicio, UnaDefinicionRellenaConNulesDaUnaSentenciaLimpia) {
    // Pads the text with NUL bytes up to `ancho`; for example "PRECIOS" (7 bytes) at width 100
    // gets 93 NULs. `ancho` must not be less than the text's length.
    auto campo = [](const char* texto, int ancho) {
        const QByteArray t(texto);
        return t + QByteArray(ancho - t.size(), '\0');
    };
    // One hand-written record of four fields, 100, 100, 500 and 500 bytes, ended by CRLF, replaces
    // the whole file.
    reemplazarDefiniciones(
        campo("PRECIOS", 100) + campo("T_PRECIOS", 100) + campo("|NOMBRE|CODIGO|", 500) + campo("", 500) + "\r\n");
    servicio().ConsultaSearch(QStringLiteral("T_PRECIOS"));
    ASSERT_TRUE(lista.has_value());
    // The column list comes back without padding and the statement carries the definition's
    // with(nolock).
    EXPECT_EQ(
        lista->SQL, QStringLiteral("SELECT TOP 1000 NOMBRE,CODIGO FROM T_PRECIOS  with(nolock)  ORDER BY NOMBRE"));
}

// A definition cut short by a full disk would send a cut column list: the
// record is passed over, the log says which one, and the table's own
// columns make the statement.
TEST_F(Lib_ClsCons3Servicio, UnRegistroDanadoSeOmiteYQuedaEnElLog) {
    RegistroConsulta cuentas = definicion("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", "");
    QByteArray conNul = definicion("OTRA", "T_OTRA", "|A|B|", "").bytes();
    // A NUL written at byte 102 damages the first record. The CUENTAS record cut to its first 210
    // bytes is the second damaged one, which the log line numbers as 1 and 2.
    conNul[100 + 2] = '\0';
    reemplazarDefiniciones(conNul + cuentas.bytes().left(210));
    servicio().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    ASSERT_TRUE(lista.has_value());
    // With the only MA_CUENTAS definition skipped, the table's own columns build the statement.
    EXPECT_EQ(lista->SQL, CuentasAutomatica);
    EXPECT_TRUE(dialogos.mensajes().empty());
    const QString registro = log();
    EXPECT_TRUE(registro.contains(
        QStringLiteral("Rutina: ConsultaSearch - Mensaje 2 registros de ") + rutaDefiniciones() +
        QStringLiteral(" están dañados y se omiten: 1, 2")))
        << registro.toStdString();
    // Both damaged records share one log line, which one CRLF proves.
    EXPECT_EQ(registro.count(QStringLiteral("\r\n")), 1);
}

TEST_F(Lib_ClsCons3Servicio, UnRegistroDanadoSoloSeNombraEnSuLinea) {
    RegistroConsulta cuentas = definicion("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", "");
    // The file holds only the cut record, so the singular wording is expected.
    reemplazarDefiniciones(cuentas.bytes().left(210));
    servicio().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    EXPECT_TRUE(log().contains(
        QStringLiteral("Mensaje El registro 1 de ") + rutaDefiniciones() + QStringLiteral(" está dañado y se omite")))
        << log().toStdString();
    EXPECT_EQ(log().count(QStringLiteral("\r\n")), 1);
}

// A large damaged file adds one line that names the first records and
// counts the rest, not a line per record; the next lookup on the same file
// adds none, and one after the file changed adds its line again.
TEST_F(Lib_ClsCons3Servicio, MuchosRegistrosDanadosDanUnaLineaPorCambioDelArchivo) {
    QByteArray danados;
    // Twenty-five copies of the same damaged record.
    for (int i = 0; i < 25; ++i) {
        QByteArray r = definicion("OTRA", "T_OTRA", "|A|B|", "").bytes();
        r[100 + 2] = '\0';
        danados += r;
    }
    reemplazarDefiniciones(danados);
    // Five lookups on the unchanged file still leave a single log line.
    for (int i = 0; i < 5; ++i) servicio().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(log().count(QStringLiteral("\r\n")), 1) << log().toStdString();
    // Appending 100 bytes changes the file, so the next lookup logs again, and the second lookup
    // on the same contents adds nothing. Two lines in all.
    reemplazarDefiniciones(danados + danados.left(100));
    servicio().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    servicio().ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    const QString registro = log();
    EXPECT_EQ(registro.count(QStringLiteral("\r\n")), 2) << registro.toStdString();
    // Only the first ten record numbers are listed; the remaining 25 − 10 = 15 are counted.
    EXPECT_TRUE(registro.contains(
        QStringLiteral("Mensaje 25 registros de ") + rutaDefiniciones() +
        QStringLiteral(" están dañados y se omiten: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 y 15 más")))
        << registro.toStdString();
}

// A normal lookup first sets a result; the one-column definition must then leave it alone.
TEST_F(Lib_ClsCons3Servicio, UnaDefinicionDeUnaSolaColumnaPideConfigurarlaYNoMuestraVentana) {
    Lib_ClsCons3& s = servicio();
    respuesta = QStringLiteral("1.1.01.01");
    s.CampoDevuelto = QStringLiteral("CODIGO");
    s.ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    ASSERT_EQ(s.ValorDevuelto, QStringLiteral("1.1.01.01"));
    // Cleared so that a window call during the second lookup would be detected.
    lista.reset();

    s.CampoDevuelto = QStringLiteral("CODIGO");
    QStringList devueltos{QStringLiteral("NOMBRE")};
    s.ConsultaSearch(QStringLiteral("T_SOLO_CODIGO"), &devueltos);
    // No list was shown for the one-column definition.
    EXPECT_FALSE(lista.has_value());
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().front().texto, QStringLiteral("Debe configurar la consulta para esta tabla"));
    EXPECT_EQ(dialogos.mensajes().front().estilo, plataforma::estilo::Informacion);
    EXPECT_EQ(dialogos.mensajes().front().titulo, QStringLiteral("Aviso al operador"));
    // Nothing of the clean-up runs: the previous result stays.
    EXPECT_EQ(s.ValorDevuelto, QStringLiteral("1.1.01.01"));
    EXPECT_EQ(devueltos, QStringList{QStringLiteral("NOMBRE")});
}

TEST_F(Lib_ClsCons3Servicio, UnaTablaInexistenteLaInformaLaSesionYLaVentanaRecibeLaSentencia) {
    // Answers the session's error dialog for the missing table, so the lookup goes on.
    dialogos.responder(plataforma::respuesta::Ignorar);
    servicio().ConsultaSearch(QStringLiteral("NO_EXISTE"));
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    ASSERT_TRUE(lista.has_value());
    // With no definition and no columns to read, the statement falls back to SELECT * on the
    // table.
    EXPECT_EQ(lista->SQL, QStringLiteral("SELECT TOP 1000  *  FROM NO_EXISTE "));
}

// ---- The hand-over to the windows --------------------------------------------

TEST_F(Lib_ClsCons3Servicio, LaListaRecibeLosAjustesYDevuelveSusResultados) {
    // Stk_Nivel2 is absent, so the reader answers a blank, and Stk_Nivel4 is an empty string: both
    // must end as no colour. Lower-case "si" still turns on LIKE searches.
    ajustes.insert(QStringLiteral("MostrarStockenConsultas"), QStringLiteral("SI"));
    ajustes.insert(QStringLiteral("Stk_Nivel1"), QStringLiteral("255"));
    ajustes.insert(QStringLiteral("Stk_Nivel3"), QStringLiteral("65280"));
    ajustes.insert(QStringLiteral("Stk_Nivel4"), QString());
    ajustes.insert(QStringLiteral("UsaConsultaLike"), QStringLiteral("si"));
    Lib_ClsCons3& s = servicio();
    s.CampoDevuelto = QStringLiteral("CODIGO");
    s.Checks = true;
    s.UsaCantidades = true;
    respuesta = QStringLiteral("1.1.01.02");
    valoresRespuesta = {QStringLiteral("1.1.01.02"), QStringLiteral("Fondo fijo")};
    QStringList devueltos{QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};

    // Passes the initial filter "Fon", no field or where to rewrite, the list instead of the tree,
    // and "@10" as default values.
    s.ConsultaSearch(
        QStringLiteral("MA_CUENTAS"), &devueltos, QStringLiteral("Fon"), nullptr, nullptr, {}, false,
        QStringLiteral("@10"));

    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(lista->StkNivel1, 255);
    EXPECT_EQ(lista->StkNivel2, std::nullopt);  // missing: no colour, not black
    EXPECT_EQ(lista->StkNivel3, 65280);
    EXPECT_EQ(lista->StkNivel4, std::nullopt);
    EXPECT_EQ(lista->MuestraStock, QStringLiteral("SI"));
    EXPECT_TRUE(lista->CfgUsaConsultaLIKE);
    // The MA_CUENTAS definition brings its own ORDER BY, so the window is not asked to sort.
    EXPECT_FALSE(lista->OrdenarPorLwv);
    EXPECT_EQ(lista->FiltroInicial, QStringLiteral("Fon"));
    EXPECT_EQ(lista->CampoDevuelto, QStringLiteral("CODIGO"));
    EXPECT_TRUE(lista->CheckBoxes);
    EXPECT_TRUE(lista->desmarcarFilas);
    EXPECT_TRUE(lista->UsaCantidades);
    EXPECT_EQ(lista->ValoresDefault, QStringLiteral("@10"));
    EXPECT_EQ(lista->CmpsDevueltos, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")}));
    EXPECT_FALSE(lista->listaDeOpciones);

    // The window's answers are copied back into the service after the call.
    EXPECT_EQ(s.ValorDevuelto, QStringLiteral("1.1.01.02"));
    EXPECT_EQ(s.Valores, valoresRespuesta);
    EXPECT_EQ(s.Cantidades, QStringList{QStringLiteral("2")});
    // Checks, the returned field and the list of returned fields are cleared after the call, so
    // the next lookup starts without them.
    EXPECT_FALSE(s.Checks);
    EXPECT_TRUE(s.CampoDevuelto.isEmpty());
    EXPECT_TRUE(devueltos.isEmpty());
}

TEST_F(Lib_ClsCons3Servicio, SinAjustesNadaSeColoreaNiBuscaConLike) {
    Lib_ClsCons3& s = servicio();
    s.ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(lista->StkNivel1, std::nullopt);
    // Trimmed because the reader answers a blank for the missing MostrarStockenConsultas key.
    EXPECT_EQ(lista->MuestraStock.trimmed(), QString());
    EXPECT_FALSE(lista->CfgUsaConsultaLIKE);
    EXPECT_FALSE(lista->CheckBoxes);
    EXPECT_FALSE(lista->desmarcarFilas);
}

// With the tree flag on, a full SELECT goes to the tree unchanged and the list is never called.
TEST_F(Lib_ClsCons3Servicio, ElArbolRecibeLaSentenciaYDevuelveSusResultados) {
    Lib_ClsCons3& s = servicio();
    s.CampoDevuelto = QStringLiteral("IDFAMILIA");
    s.Checks = true;
    // An old value the tree's answer must replace.
    s.Valores = {QStringLiteral("viejo")};
    respuesta = QStringLiteral("0101");
    valoresRespuesta = {QStringLiteral("0101"), QStringLiteral("0102")};
    s.ConsultaSearch(
        QStringLiteral("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS"), nullptr, {}, nullptr, nullptr, {}, true);
    EXPECT_FALSE(lista.has_value());
    ASSERT_TRUE(arbol.has_value());
    EXPECT_EQ(arbol->SQL, QStringLiteral("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS"));
    EXPECT_EQ(arbol->CampoDevuelto, QStringLiteral("IDFAMILIA"));
    EXPECT_TRUE(arbol->CheckBoxes);
    EXPECT_EQ(s.ValorDevuelto, QStringLiteral("0101"));
    EXPECT_EQ(s.Valores, valoresRespuesta);
    EXPECT_FALSE(s.Checks);
    EXPECT_TRUE(s.CampoDevuelto.isEmpty());
}

// `respuesta` is empty, so the list's answer overwrites "anterior" with an empty value.
TEST_F(Lib_ClsCons3Servicio, UnaConsultaCanceladaDejaElValorVacioQueDevuelveLaVentana) {
    Lib_ClsCons3& s = servicio();
    s.ValorDevuelto = QStringLiteral("anterior");
    s.ConsultaSearch(QStringLiteral("MA_CUENTAS"));
    EXPECT_TRUE(s.ValorDevuelto.isEmpty());
}

// ---- Option lists ------------------------------------------------------------

TEST_F(Lib_ClsCons3Servicio, MenuOpcionesMuestraUnaColumnaYDevuelveLaElegida) {
    // The expected widths are 120 twips per character of the longest text among title and options:
    // here "Segunda opcion" has 14 characters.
    respuesta = QStringLiteral("Segunda opcion");
    const QString elegida =
        servicio().MenuOpciones(QStringLiteral("Elija"), {QStringLiteral("Primera"), QStringLiteral("Segunda opcion")});
    EXPECT_EQ(elegida, QStringLiteral("Segunda opcion"));
    ASSERT_TRUE(lista.has_value());
    EXPECT_TRUE(lista->listaDeOpciones);
    EXPECT_EQ(lista->Titulo, QStringLiteral("Elija"));
    EXPECT_EQ(lista->CampoDevuelto, QStringLiteral("Elija"));
    EXPECT_TRUE(lista->OrdenarPorLwv);
    EXPECT_TRUE(lista->SQL.isEmpty());
    EXPECT_FALSE(lista->CheckBoxes);
    ASSERT_EQ(lista->opciones.size(), 2);
    EXPECT_EQ(lista->opciones[1].texto, QStringLiteral("Segunda opcion"));
    EXPECT_EQ(lista->AnchoTwips, 14 * 120);
}

// A single option reaches the window as an empty list, and the 15-character title sets the width.
TEST_F(Lib_ClsCons3Servicio, MenuOpcionesConUnaSolaOpcionMuestraLaListaVacia) {
    servicio().MenuOpciones(QStringLiteral("Un titulo largo"), {QStringLiteral("Unica")});
    ASSERT_TRUE(lista.has_value());
    EXPECT_TRUE(lista->opciones.isEmpty());
    EXPECT_EQ(lista->AnchoTwips, 15 * 120);
}

// The first character of each option is its mark, '1' checked and '0' not, and it is removed from
// the text shown. The widest raw option, "0Bancos", has 7 characters.
TEST_F(Lib_ClsCons3Servicio, CheckOpcionesMarcaPorElPrimerCaracterYDejaLasMarcadasEnValores) {
    valoresRespuesta = {QStringLiteral("Caja")};
    const QString r =
        servicio().CheckOpciones(QStringLiteral("T"), nullptr, {QStringLiteral("1Caja"), QStringLiteral("0Bancos")});
    // With check marks the method returns nothing; the marked options come back in `Valores`.
    EXPECT_TRUE(r.isEmpty());
    ASSERT_TRUE(lista.has_value());
    EXPECT_TRUE(lista->CheckBoxes);
    ASSERT_EQ(lista->opciones.size(), 2);
    EXPECT_EQ(lista->opciones[0].texto, QStringLiteral("Caja"));
    EXPECT_TRUE(lista->opciones[0].marcada);
    EXPECT_EQ(lista->opciones[1].texto, QStringLiteral("Bancos"));
    EXPECT_FALSE(lista->opciones[1].marcada);
    EXPECT_EQ(lista->AnchoTwips, 7 * 120);  // the flag counts
    EXPECT_EQ(servicio().Valores, valoresRespuesta);
}

// Each CRLF-ended line becomes one option. Byte 0xED must come back as "í", and the longest line
// has 18 characters.
TEST_F(Lib_ClsCons3Servicio, ConsultaDesdeArchivoMuestraSusLineas) {
    const QString ruta = carpeta.filePath(QStringLiteral("opciones.txt"));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("uno\r\nla l\xEDnea m\xE1s larga\r\ntres\r\n");
    archivo.close();
    respuesta = QStringLiteral("tres");
    EXPECT_EQ(
        servicio().ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta, QStringLiteral(",")), QStringLiteral("tres"));
    ASSERT_TRUE(lista.has_value());
    ASSERT_EQ(lista->opciones.size(), 3);
    EXPECT_EQ(lista->opciones[1].texto, QStringLiteral("la línea más larga"));
    EXPECT_EQ(lista->AnchoTwips, 18 * 120);
}

// A missing file shows one message and no list. The message has style 0 and an empty title.
TEST_F(Lib_ClsCons3Servicio, ConsultaDesdeUnArchivoQueFaltaLoDice) {
    const QString ruta = carpeta.filePath(QStringLiteral("falta.txt"));
    EXPECT_TRUE(servicio().ConsultaDesdeArchivo(QStringLiteral("T"), ruta).isEmpty());
    EXPECT_FALSE(lista.has_value());
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(
        dialogos.mensajes().front().texto,
        QStringLiteral("No existe el archivo ") + ruta + QStringLiteral(" que desea consultar consulta "));
    EXPECT_EQ(dialogos.mensajes().front().estilo, 0);
    EXPECT_TRUE(dialogos.mensajes().front().titulo.isEmpty());
}

}  // namespace
