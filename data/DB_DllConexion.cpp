// The session object's connections: to a server (OpenServerADODB), again
// after a failure (ReintentaConectar) and to a local file (OpenLocalADODB).

#include "data/DB_Dll.h"

#include "data/LiteralesSql.h"
#include "data/NombresDB_Dll.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/MensajesFalla.h"
#include "platform/ado/TextoConexion.h"

namespace datos {

namespace {

// The explanation of a failed opening, except for the server's own refusals
// and an unreachable server, which the check-list of the connection box
// covers.
std::optional<QString> causaConocidaDeConexion(const ado::Error& error) {
    const bool faltaLaBase = error.NativeError == ado::nativo::SinBase || error.NativeError == ado::nativo::SinCarpeta;
    if (error.SQLState.startsWith(QLatin1String("08")) && !faltaLaBase) return std::nullopt;
    if (error.SQLState.startsWith(QLatin1String("28"))) return std::nullopt;
    return ado::MensajesFalla::conDetalle(error);
}

}  // namespace

// ---- OpenServerADODB --------------------------------------------------------

void DB_Dll::OpenServerADODB(
    bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin, bool MuestraError) {
    // One silent reopening per call when the connection was already open.
    bool reintentado = false;
    const plataforma::TratamientoDeError tratar = [&](const RuntimeError& error) {
        return tratarFallaApertura(error, MuestraError, reintentado);
    };
    bool cancelado = false;
    const bool preparada = ejecutarPasos(
        {
            [&] {
                gOpenFlag = true;
                if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
            },
            [&] {
                if (recortar(ConnString).isEmpty())
                    construirTextoConexion();
                else
                    gConnString = ConnString;
            },
            [&] {
                if (!PideParametrosSQL) return;
                cancelado = !pedirConexion();
                if (!cancelado) construirTextoConexion();
            },
        },
        tratar);
    // A cancelled dialog ends the routine at once, without opening anything.
    if (!preparada || cancelado) return;
    const bool abierta = ejecutarPasos(
        {
            [&] { gCnn().setCursorLocation(lCursor); },
            [&] { gCnn().Open(gConnString, QString(), QString(), -1); },
        },
        tratar);
    if (!abierta) return;
    decidirAdministrador(ValidaAdmin, MuestraError, tratar);
}

void DB_Dll::decidirAdministrador(bool ValidaAdmin, bool MuestraError, const plataforma::TratamientoDeError& tratar) {
    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    if (recortar(gDBName).isEmpty()) return;
    if (!ejecutarPaso([&] { gCnn().setDefaultDatabase(gDBName); }, tratar)) return;
    if (!principal().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
    if (!MuestraError) {
        gEsAdmin = true;
        return;
    }
    // Only the number 1 makes an administrator ("S", "" or "2" do not).
    ejecutarPaso(
        [&] {
            const ado::Variant administrador = DatosTabla(
                QStringLiteral("ta_usuarios"), gUsuario, QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                QString(), true, false);
            gEsAdmin = valorNumerico(administrador.texto()) == 1.0;
        },
        tratar);
}

bool DB_Dll::pedirConexion() {
    QString servidor = gServidor;
    QString base = gDBName;
    QString usuario = gUsuario;
    QString contrasena = gUserPassWord;
    int plataforma = 0;
    // Without a dialog nobody can accept.
    const bool aceptar = dialogoAcceso && dialogoAcceso->pedirConexion(servidor, base, usuario, contrasena, plataforma);
    if (!aceptar) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    gDBName = base;
    gServidor = servidor;
    gUsuario = usuario;
    gUserPassWord = contrasena;
    if (plataforma > 0) {
        gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        if (!gServidor.contains(QLatin1Char('#'))) gServidor += QLatin1Char('#');
    } else {
        gProveedor = principal().pSQLOLEDB();
    }
    return true;
}

QString DB_Dll::textoOracle(const QString& base, const QString& usuario, const QString& contrasena) {
    using ado::TextoConexion;
    return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + TextoConexion::escrito(base) +
           QStringLiteral(";User Id=") + TextoConexion::escrito(usuario) + QStringLiteral(";Password=") +
           TextoConexion::escrito(contrasena) + QStringLiteral(";");
}

QString DB_Dll::textoSqlServer(
    const QString& proveedor, const QString& servidor, const QString& base, const QString& usuario,
    const QString& contrasena) {
    using ado::TextoConexion;
    return QStringLiteral("PROVIDER=") + proveedor + QStringLiteral(";") + QStringLiteral("Server=") +
           TextoConexion::escrito(servidor) + QStringLiteral(";") + QStringLiteral("Database =") +
           TextoConexion::escrito(base) + QStringLiteral(";") + QStringLiteral("UId=") +
           TextoConexion::escrito(usuario) + QStringLiteral(";") + QStringLiteral("Pwd=") +
           TextoConexion::escrito(contrasena) + QStringLiteral(";");
}

void DB_Dll::construirTextoConexion() {
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = textoOracle(gDBName, gUsuario, gUserPassWord);
        return;
    }
    gConnString = textoSqlServer(principal().pSQLOLEDB(), gServidor, gDBName, gUsuario, gUserPassWord) + gExtended;
}

int DB_Dll::tratarFallaApertura(const RuntimeError& error, bool MuestraError, bool& reintentado) {
    // A session opened twice: close it and open it again, once per call.
    if (error.Number() == numero::ObjetoAbierto && !reintentado) {
        reintentado = true;
        ejecutarSaltandoErrores({[&] { gCnn().Close(); }});
        return RepetirPaso;
    }
    if (!MuestraError) {
        gOpenFlag = false;
        return Abandonar;
    }
    if (gCnn().errors().Count() > 0) return preguntarReintentoConexion();
    dialogos_.mensaje(error.Description(), estilo::SoloAceptar, plataforma::nombreEjecutable());
    return Abandonar;
}

int DB_Dll::preguntarReintentoConexion() {
    const int respuestaUsuario = dialogos_.mensaje(
        mensajeErrorConexion(), estilo::SiNo | estilo::Critico, QStringLiteral(" Error de Conexion a Base de Datos"));
    if (respuestaUsuario != respuesta::Si) {
        gOpenFlag = false;
        return Abandonar;
    }
    gCnn().errors().Clear();
    if (!pedirConexion()) return Abandonar;
    construirTextoConexion();
    return RepetirPaso;
}

QString DB_Dll::mensajeErrorConexion() {
    const ado::Error& error = gCnn().errors().Item(0);
    // A cause the user can act on (no database, no driver, a lock, a
    // read-only file) is named as such: the server check-list below would
    // send them after the wrong thing.
    if (const auto claro = causaConocidaDeConexion(error))
        return *claro + crlf() + crlf() + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
    const DB_Dll& sesion = principal();
    return QStringLiteral(" Estado de Sql: ") + error.SQLState + cr() + QStringLiteral("Numero de Error: ") +
           QString::number(error.Number) + cr() + QStringLiteral("Descripcion: ") + error.Description + cr() +
           QStringLiteral("Codigo Nativo: ") + QString::number(error.NativeError) + cr() + crlf() +
           QStringLiteral("Nombre de Proceso: ") + plataforma::nombreEjecutable() + cr() + crlf() + crlf() +
           QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + crlf() +
           QStringLiteral(
               "2. Verifique el nombre del servidor, quizas necesite agregarle el "
               "nombre de la instancia, por ejemplo : ") +
           sesion.gServidor + QStringLiteral("\\ZANTAR") + crlf() +
           QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + sesion.gUsuario +
           QStringLiteral(" existe") + crlf() + crlf() + crlf() + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

// ---- ReintentaConectar ------------------------------------------------------

void DB_Dll::ReintentaConectar() {
    DB_Dll& sesion = principal();
    // The short time-out is for the reconnection only: whatever comes of it,
    // the session's statements keep the configured time-out, or a long report
    // after a lost connection would fail after five seconds.
    struct RestaurarTiempo {
        ado::Connection& cnn;
        long segundos;
        ~RestaurarTiempo() { cnn.setCommandTimeout(segundos); }
    } restaurar{gCnn(), gCnn().CommandTimeout()};
    ejecutarPasos(
        {
            [&] { gOpenFlag = false; },
            [&] { gCnn().setCommandTimeout(5); },
            [&] { gCnn().Close(); },
            [&] {  // The live text need not carry the password.
                gCnn().Open(gCnn().ConnectionString(), sesion.gUsuario, sesion.gUserPassWord, -1);
            },
            [&] { gOpenFlag = true; },
        },
        [&](const RuntimeError& error) -> int {
            if (error.Number() == numero::ObjetoCerrado) return SeguirConElSiguiente;
            gOpenFlag = false;
            // An unreachable server, whatever state the driver names first:
            // the caller decides what to tell the user. A server that refused
            // the login is an error to show.
            if (error.Number() == numero::FallaProveedor && ado::servidorInalcanzable(gCnn().errors()))
                return Abandonar;
            return TratamientoErrores(error, std::nullopt, QStringLiteral("AbrirRecordset"));
        });
}

// ---- OpenLocalADODB ---------------------------------------------------------

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
    QString clausulaClave;  // the database password, once the file asked for one
    bool claveGuardadaProbada = false;
    bool deNuevo = true;
    while (deNuevo) {
        deNuevo = false;
        if (recortar(gDBName).isEmpty() && !pedirArchivoAccess()) return;
        QString texto;
        ejecutarPasos(
            {
                [&] {
                    texto = ConnString.isEmpty() ? textoConexionAccess(CadenaID, CadenaPWD) : ConnString;
                    texto += clausulaClave;
                },
                [&] { gCnn().Open(texto, QString(), QString(), -1); },
                [&] { gConnString = texto; },
            },
            [&](const RuntimeError& error) -> int {
                const QString estado = gCnn().errors().Count() > 0 ? gCnn().errors().Item(0).SQLState : QString();
                if (estado == QLatin1String("3024") || estado == QLatin1String("3051") ||
                    estado == QLatin1String("3044")) {
                    // File not found, locked or a bad path: another file, from the start.
                    deNuevo = pedirArchivoAccess();
                    return Abandonar;
                }
                if (estado == QLatin1String("3031") && !claveGuardadaProbada) {
                    deNuevo = pedirClaveAccess(clausulaClave, claveGuardadaProbada);
                    return Abandonar;
                }
                dialogos_.mensaje(
                    QString::number(error.Number()) + QStringLiteral("  ") + error.Description(),
                    estilo::SoloAceptar | estilo::Critico, plataforma::nombreEjecutable());
                return Abandonar;
            });
    }
}

QString DB_Dll::textoConexionAccess(const QString& CadenaID, const QString& CadenaPWD) const {
    using ado::TextoConexion;
    return QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =") +
           TextoConexion::escrito(gDBName) + QStringLiteral(";") + CadenaID + QStringLiteral("=") +
           TextoConexion::escrito(gUsuario) + QStringLiteral(";") + CadenaPWD + QStringLiteral("=") +
           TextoConexion::escrito(gUserPassWord) + QStringLiteral(";") + gExtended;
}

bool DB_Dll::pedirArchivoAccess() {
    const QString archivo =
        CmdDlg ? CmdDlg->abrirArchivo(
                     QStringLiteral("Buscar Base de Datos"), QStringLiteral("Base de Datos de Microsoft Access |*.MDB"))
               : QString();
    if (archivo.isEmpty()) return false;
    gDBName = archivo;
    return true;
}

bool DB_Dll::pedirClaveAccess(QString& clausulaClave, bool& claveGuardadaProbada) {
    // The stored password is tried once; a wrong one must not loop for ever.
    if (gIgnoraPassWord.aBooleano()) {
        claveGuardadaProbada = true;
        clausulaClave = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
        return true;
    }
    const QString clave =
        dialogos_.entrada(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"), QString());
    // A cancelled input box gives up the opening.
    if (clave.isEmpty()) return false;
    clausulaClave = QStringLiteral(" Jet OLEDB:Database Password=") + clave + QStringLiteral(";");
    return true;
}

}  // namespace datos
