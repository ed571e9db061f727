/*
 * Tests how DB_Dll opens and keeps a server session: which users become administrators, how the
 * connection text follows the server name, how the connection dialog and the retry question steer
 * a failed open, and how a dropped connection is reopened. AccesoGuionado fills the connection
 * dialog from a script and remembers what it was shown, while dialogos records every message box
 * and replays queued answers. Tests work either on the fixture's db session or on fresh DB_Dll
 * sessions prepared by apuntar before they open.
 */
#include "SesionDePrueba.h"

#include "data/DialogoAcceso.h"
#include "platform/Aplicacion.h"
#include "platform/ado/BaseEmbebida.h"
#include "platform/Dialogos.h"

#include <QDir>
#include <QFile>

namespace {

namespace estilo = plataforma::estilo;
namespace respuesta = plataforma::respuesta;
using datos::DB_Dll;

// The connection dialog as the user fills it: remembers what it was shown
// and answers with the texts and platform of the script.
class AccesoGuionado : public datos::DialogoAcceso {
public:
    // Counts calls and keeps the four texts and the platform it was shown. A refusal returns false
    // before touching the in-out arguments. A null nuevoServidor leaves the server as shown, while
    // the platform is overwritten on every accepted call.
    bool pedirConexion(
        QString& servidor, QString& baseDatos, QString& usuario, QString& contrasena, int& plataforma) override {
        ++veces;
        mostrado = {servidor, baseDatos, usuario, contrasena};
        plataformaMostrada = plataforma;
        if (!aceptar) return false;
        if (!nuevoServidor.isNull()) servidor = nuevoServidor;
        plataforma = nuevaPlataforma;
        return true;
    }

    bool aceptar = true;
    QString nuevoServidor;
    int nuevaPlataforma = 0;
    int veces = 0;
    QStringList mostrado;
    // -1 tells a dialog that was never shown apart from the 0, 1 and 2 the tests pass.
    int plataformaMostrada = -1;
};

using DB_DllConexionAperturaDeSesion = SesionDePrueba;

TEST_F(DB_DllConexionAperturaDeSesion, SoloElNumeroUnoHaceAdministrador) {
    const struct {
        const char* valor;
        bool administrador;
    } casos[] = {{"'1'", true}, {"1", true},    {"' 1'", true}, {"'S'", false},
                 {"''", false}, {"'2'", false}, {"NULL", false}};
    // Each case rewrites Administrador for every user and opens a new session, so the flag is read
    // fresh from the table. Only '1', 1 and ' 1' promote, so a leading blank is tolerated while
    // 'S', '2', empty and NULL are not.
    abrir();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        db->EjecutaConsultaSQL(QStringLiteral("UPDATE TA_USUARIOS SET Administrador = ") + caso.valor);
        ASSERT_EQ(db->gCnn().errors().Count(), 0);

        DB_Dll sesion(dialogos);
        apuntar(sesion);
        sesion.OpenServerADODB();
        EXPECT_TRUE(sesion.gOpenFlag);
        EXPECT_EQ(sesion.gEsAdmin, caso.administrador);
    }
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DB_DllConexionAperturaDeSesion, SinValidarOSinMostrarErroresElUsuarioEsAdministrador) {
    // Fourth argument false skips the user check; in the second session the fifth argument false
    // hides errors instead. Either way gEsAdmin ends true without reading TA_USUARIOS.
    db->OpenServerADODB(false, 3, QString(), false);
    EXPECT_TRUE(db->gEsAdmin);

    DB_Dll callada(dialogos);
    apuntar(callada);
    callada.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_TRUE(callada.gEsAdmin);

    // Without the users table nobody is promoted.
    db->EjecutaConsultaSQL(QStringLiteral("DROP TABLE TA_USUARIOS"));
    ASSERT_EQ(db->gCnn().errors().Count(), 0);
    DB_Dll sinTabla(dialogos);
    apuntar(sinTabla);
    // Default arguments do validate, and with the users table dropped the session still opens but
    // nobody is promoted.
    sinTabla.OpenServerADODB();
    EXPECT_TRUE(sinTabla.gOpenFlag);
    EXPECT_FALSE(sinTabla.gEsAdmin);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DB_DllConexionAperturaDeSesion, AbrirUnaSesionAbiertaLaReabreSinAviso) {
    abrir();
    // Reopening an open session must leave it usable, which the MA_CUENTAS lookup proves.
    db->OpenServerADODB();
    EXPECT_TRUE(db->gOpenFlag);
    EXPECT_EQ(db->gCnn().State(), ado::estado::Abierto);
    EXPECT_TRUE(db->ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("A1")));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DB_DllConexionAperturaDeSesion, ElTextoDeConexionSigueAlServidor) {
    const struct {
        QString servidor;
        QString proveedor;
        QString texto;
        QString proveedorDespues;
    } casos[] = {
        // A "#" selects Oracle, which takes no extended attributes.
        {"ORA#1", "", "Provider=OraOLEDB.Oracle.1;Data Source=prueba;User Id=ana;Password=clave;", "SQLOLEDB"},
        // SQL Server always names its own provider, whatever gProveedor holds.
        {"SRV\\ZANTAR", "OraOLEDB.Oracle.1",
         "PROVIDER=SQLOLEDB;Server=SRV\\ZANTAR;Database =prueba;UId=ana;Pwd=clave;APP=Quintaro;", "OraOLEDB.Oracle.1"},
    };
    // gProveedor is checked afterwards too. The '#' case leaves SQLOLEDB in it even though its
    // text named the other provider, while the plain server keeps whatever provider it was given.
    // gExtended is appended only to the second text.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.servidor.toStdString());
        DB_Dll sesion(dialogos);
        apuntar(sesion);
        sesion.gServidor = caso.servidor;
        sesion.gProveedor = caso.proveedor;
        sesion.gExtended = QStringLiteral("APP=Quintaro;");
        // Errors hidden, so the failed opens raise no box and the test can read the text that was
        // built.
        sesion.OpenServerADODB(false, 3, QString(), true, false);
        EXPECT_EQ(sesion.gConnString, caso.texto);
        EXPECT_EQ(sesion.gProveedor, caso.proveedorDespues);
        // Neither server exists here: a silent failure.
        EXPECT_FALSE(sesion.gOpenFlag);
    }
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DB_DllConexionAperturaDeSesion, UnTextoDadoSeUsaTalCual) {
    const QString texto = QStringLiteral("PROVIDER=SQLOLEDB;Server=") + carpetaServidor() +
                          QStringLiteral(";Database =prueba;UId=ana;Pwd=clave; ");
    // A '#' in the server would select the other platform; the given text must win over it and be
    // stored unchanged.
    db->gServidor = QStringLiteral("otro#");
    db->OpenServerADODB(false, 3, texto);
    EXPECT_TRUE(db->gOpenFlag);
    EXPECT_EQ(db->gConnString, texto);
    // The second argument, 3, becomes the connection's cursor location.
    EXPECT_EQ(db->gCnn().CursorLocation(), 3);
}

TEST_F(DB_DllConexionAperturaDeSesion, DialogoCanceladoNoAbreNada) {
    AccesoGuionado acceso;
    acceso.aceptar = false;
    // Runs first with no dialog at all, then with one that refuses. Neither opens, and only the
    // real dialog counts a call.
    for (datos::DialogoAcceso* dialogo :
         {static_cast<datos::DialogoAcceso*>(nullptr), static_cast<datos::DialogoAcceso*>(&acceso)}) {
        db->dialogoAcceso = dialogo;
        db->OpenServerADODB(true);
        EXPECT_FALSE(db->gOpenFlag);
        EXPECT_EQ(db->gCnn().State(), ado::estado::Cerrado);
    }
    EXPECT_EQ(acceso.veces, 1);
    // The dialog is filled from the session's current server, database, user and password, with
    // platform 0 for a server without '#'.
    EXPECT_EQ(acceso.mostrado, QStringList({carpetaServidor(), "prueba", "ana", "clave"}));
    EXPECT_EQ(acceso.plataformaMostrada, 0);
    EXPECT_TRUE(dialogos.mensajes().empty());
    // Nothing was sent to the database, so the trace stays empty.
    EXPECT_TRUE(trazadas().isEmpty());
}

TEST_F(DB_DllConexionAperturaDeSesion, ElegirOracleMarcaElServidor) {
    const struct {
        QString servidor;
        int plataforma;
        QString servidorDespues;
        QString proveedor;
    } casos[] = {
        {"SRV", 1, "SRV#", "OraOLEDB.Oracle.1"},
        {"SRV#X", 2, "SRV#X", "OraOLEDB.Oracle.1"},
        {"SRV", 0, "SRV", "SQLOLEDB"},
    };
    // Platform 1 or 2 appends '#' to the server unless it already contains one (SRV becomes SRV#,
    // SRV#X stays) and selects the '#' provider. Platform 0 leaves the server as typed with
    // SQLOLEDB.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.servidor.toStdString());
        AccesoGuionado acceso;
        acceso.nuevoServidor = caso.servidor;
        acceso.nuevaPlataforma = caso.plataforma;
        DB_Dll sesion(dialogos);
        apuntar(sesion);
        sesion.dialogoAcceso = &acceso;
        sesion.OpenServerADODB(true, 3, QString(), true, false);
        EXPECT_EQ(sesion.gServidor, caso.servidorDespues);
        EXPECT_EQ(sesion.gProveedor, caso.proveedor);
        EXPECT_EQ(sesion.gConnString.startsWith("Provider=OraOLEDB.Oracle.1;"), caso.plataforma > 0);
    }
}

class DB_DllConexionFallaDeApertura : public SesionDePrueba {
protected:
    void SetUp() override {
        SesionDePrueba::SetUp();
        // A folder that does not exist, so every open in these tests fails the same way.
        db->gServidor = carpeta.filePath(QStringLiteral("no-existe"));
    }

    // A missing folder of databases is named as such, with the engine's text
    // as detail, not answered with the server check-list.
    QString mensajeEsperado() {
        // Reads the first error left on the connection, so it is only meaningful after a failed
        // open.
        const ado::Error& error = db->gCnn().errors().Item(0);
        return "No existe la carpeta de las bases de datos que indica el servidor. Verifique la carpeta escrita en "
               "el servidor (una ruta relativa parte de la carpeta del programa), o avise al administrador."
               "\r\n\r\nDetalle: " +
               error.Description + " (" + error.SQLState + ", " + QString::number(error.NativeError) + ")" +
               "\r\n\r\n - Desea Intentarlo Nuevamente??? ";
    }
};

TEST_F(DB_DllConexionFallaDeApertura, PreguntaSiReintentarYNoDejaLaSesionCerrada) {
    // The queued No answers the retry question, so exactly one box appears.
    dialogos.responder(respuesta::No);
    db->OpenServerADODB();
    EXPECT_FALSE(db->gOpenFlag);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    ASSERT_GT(db->gCnn().errors().Count(), 0);
    const auto& caja = dialogos.mensajes().front();
    EXPECT_EQ(caja.texto, mensajeEsperado());
    EXPECT_EQ(caja.estilo, estilo::SiNo | estilo::Critico);
    EXPECT_EQ(caja.titulo, " Error de Conexion a Base de Datos");
}

TEST_F(DB_DllConexionFallaDeApertura, SiPideOtraConexionYLaAbre) {
    AccesoGuionado acceso;
    // The dialog replaces the missing folder with the working server, so the single retry opens
    // and leaves the error list empty.
    acceso.nuevoServidor = carpetaServidor();
    db->dialogoAcceso = &acceso;
    dialogos.responder(respuesta::Si);
    db->OpenServerADODB();
    EXPECT_TRUE(db->gOpenFlag);
    EXPECT_EQ(db->gCnn().State(), ado::estado::Abierto);
    EXPECT_EQ(db->gServidor, carpetaServidor());
    EXPECT_EQ(acceso.veces, 1);
    // Only the retry question was shown; the second attempt succeeded without another box.
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(db->gCnn().errors().Count(), 0);
}

TEST_F(DB_DllConexionFallaDeApertura, SinMostrarErroresFallaEnSilencio) {
    db->OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_FALSE(db->gOpenFlag);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// A connection that goes away under a running program.
class DB_DllConexionPerdida : public SesionDePrueba {
protected:
    void SetUp() override {
        SesionDePrueba::SetUp();
        abrir();
        // Counts requests to end the program instead of letting them end the test run.
        db->terminarPrograma = [this] { ++terminaciones; };
        // The provider's errors of a failed command are still there when the
        // connection drops.
        db->EjecutaConsultaSQL(QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)"));
        ASSERT_GT(db->gCnn().errors().Count(), 0);
    }

    QString mensajePerdida() const {
        // The lost-connection question with the fixture's database and server names, line breaks
        // compared exactly.
        return "\r\n\r\n\r\nSe perdio la conexion con la base de datos prueba\r\n Servidor " + carpetaServidor() +
               "\r\n\r\nElija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n";
    }

    int terminaciones = 0;
};

TEST_F(DB_DllConexionPerdida, SeReconectaEnSilencioYRepiteLaConsulta) {
    // Closing underneath the session mimics a drop. AbrirRecordset must notice, reconnect without
    // asking and still return all 3 rows.
    db->gCnn().Close();
    ado::Recordset filas;
    db->AbrirRecordset(QStringLiteral("SELECT Codigo FROM MA_CUENTAS ORDER BY Codigo"), filas);
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_TRUE(db->gOpenFlag);
    ASSERT_EQ(filas.State(), ado::estado::Abierto);
    EXPECT_EQ(filas.RecordCount(), 3);
    EXPECT_EQ(terminaciones, 0);
}

TEST_F(DB_DllConexionPerdida, SinServidorPreguntaYNoTerminaElPrograma) {
    // Removing the server folder makes every reconnection attempt fail.
    ASSERT_TRUE(QDir(carpetaServidor()).removeRecursively());
    db->gCnn().Close();
    dialogos.responder(respuesta::Si);  // try again: still gone
    dialogos.responder(respuesta::No);  // give up
    ado::Recordset filas;
    db->AbrirRecordset(QStringLiteral("SELECT Codigo FROM MA_CUENTAS"), filas);

    // Answering No requests the program's end exactly once, through terminarPrograma.
    EXPECT_EQ(terminaciones, 1);
    EXPECT_FALSE(db->gOpenFlag);
    EXPECT_EQ(filas.State(), ado::estado::Cerrado);
    // Only the lost-connection question, twice; no error box after "No".
    ASSERT_EQ(dialogos.mensajes().size(), 2u);
    for (const auto& caja : dialogos.mensajes()) {
        EXPECT_EQ(caja.texto, mensajePerdida());
        EXPECT_EQ(caja.estilo, estilo::SiNo | estilo::Critico);
        EXPECT_EQ(caja.titulo, "AVISO AL OPERADOR");
    }
    // The lost-connection path leaves nothing in QZERR.LOG either.
    EXPECT_FALSE(QFile::exists(carpetaPrograma() + "QZERR.LOG"));
}

TEST_F(DB_DllConexionPerdida, ReintentaConectarConElServidorCaidoNoMuestraNada) {
    // A distinctive time-out, so the test can tell the session's own value from the one used while
    // reconnecting.
    db->gCnn().setCommandTimeout(360);
    ASSERT_TRUE(QDir(carpetaServidor()).removeRecursively());
    db->ReintentaConectar();
    EXPECT_FALSE(db->gOpenFlag);
    EXPECT_TRUE(dialogos.mensajes().empty());
    // Back again: the connection's own text opens it.
    ASSERT_TRUE(QDir().mkpath(carpetaServidor()));
    // An empty database at the same path is enough for the reopen to succeed.
    ado::crearBaseEmbebida(carpetaServidor() + "/prueba.db", {});
    db->ReintentaConectar();
    EXPECT_TRUE(db->gOpenFlag);
    // The session's own time-out again, not the reconnection's five seconds.
    EXPECT_EQ(db->gCnn().CommandTimeout(), 360);
}

}  // namespace
