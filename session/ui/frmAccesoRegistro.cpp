// The connection dialog's data work: testing a connection, registering it
// and running the suite's registration command.

#include "session/ui/frmAcceso.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/Pasos.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Recordset.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

namespace sesion {

using plataforma::Abandonar;
using plataforma::RuntimeError;
namespace estilo = plataforma::estilo;

namespace {

// Failures a registration passes over: the object already closed (3704), the
// service not started or already running (1056, 440, 20480) and the service
// database locked (0x80070420).
bool seDejaPasar(long numero) {
    return numero == plataforma::numero::ObjetoCerrado || numero == 1056 || numero == 440 || numero == 20480 ||
           numero == -2147023840;
}

QString numeroConSigno(long numero) { return (numero < 0 ? QString() : QStringLiteral(" ")) + QString::number(numero); }

}  // namespace

// ---- Connection test --------------------------------------------------------

bool frmAcceso::ExisteBaseDeDatos(
    const QString& Servidor, const QString& Dbname, const QString& Usuario, const QString& Password,
    const QString& Proveedor) {
    bool fallo = false;
    auto paso = [&](const std::function<void()>& accion) {
        try {
            accion();
        } catch (const RuntimeError&) {
            fallo = true;
        }
    };
    paso([&] {
        if (sesionConectada()) sesion_.gCnn().Close();
    });
    const QString texto = datos::DB_Dll::textoSqlServer(Proveedor, Servidor, Dbname, Usuario, Password);
    paso([&] { sesion_.gCnn().Open(texto, QString(), QString(), -1); });
    // A connection opened after an earlier failure stays open.
    if (fallo) return false;
    paso([&] { sesion_.gCnn().Close(); });
    return !fallo;
}

// ---- Registration -----------------------------------------------------------

void frmAcceso::registrar() {
    const QString clave = ConexionesRegistradas::clave(txtDbName_->text(), txtServidor_->text());
    if (yaRegistrada(clave)) return;
    recortarCajas();
    if (!textosRegistrables()) return;
    // 4. to 7.
    bool irAlEnvioOdbc = false;
    if (!probarYGrabar(clave, irAlEnvioOdbc) && !irAlEnvioOdbc) {
        sesion_.dialogos().mensaje(
            QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + txtServidor_->text() +
                QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
            estilo::Informacion, QStringLiteral("AVISO AL OPERADOR"));
        return;
    }
    const plataforma::TratamientoDeError tratar = [this](const RuntimeError& error) {
        if (!seDejaPasar(error.Number())) avisarFallaRegistro(error);
        return plataforma::SeguirConElSiguiente;
    };
    plataforma::ejecutarPasos(
        {
            [&] { iniciarAyudanteOdbc(); },
            [&] { sesion_.gCnn().Close(); },
            [&] { llenarlist(); },
        },
        tratar);
}

bool frmAcceso::yaRegistrada(const QString& clave) {
    encontrado_.servidor.clear();
    DatosBase(clave);
    if (encontrado_.servidor.trimmed().isEmpty()) return false;
    sesion_.dialogos().mensaje(
        QStringLiteral("La conexion que intenta registrar ya existe "), estilo::Informacion,
        QStringLiteral("Atencion"));
    return true;
}

void frmAcceso::recortarCajas() {
    for (QLineEdit* caja : {txtServidor_, txtUserId_, txtUserPassword_, txtDbName_})
        caja->setText(caja->text().trimmed());
}

// A comma, a double quote or a line break in a field would shift every field
// after it for every later reading of the list, so such a connection is not
// written at all.
bool frmAcceso::textosRegistrables() {
    if (ConexionesRegistradas::cabeEnCampo(txtDbName_->text()) &&
        ConexionesRegistradas::cabeEnCampo(txtServidor_->text()))
        return true;
    sesion_.dialogos().mensaje(
        QStringLiteral("El nombre de la base de datos o del servidor contiene comas, comillas "
                       "dobles, saltos de linea o caracteres que la lista de conexiones no puede "
                       "guardar. La conexion no se registro."),
        estilo::Informacion, QStringLiteral("Atencion"));
    return false;
}

// Answers whether the connection was written; `irAlEnvioOdbc` tells that a
// failure was shown and the registration goes on with the helper program.
// The flag may be set while the connection is closed (the dialog shown
// again after a failed connection, or a failure the session only showed):
// only an open connection counts.
bool frmAcceso::sesionConectada() const { return sesion_.gOpenFlag && sesion_.gCnn().State() != ado::estado::Cerrado; }

bool frmAcceso::probarYGrabar(const QString& clave, bool& irAlEnvioOdbc) {
    bool grabada = false;
    bool probada = false;
    const plataforma::TratamientoDeError tratar = [&](const RuntimeError& error) {
        if (seDejaPasar(error.Number())) return plataforma::SeguirConElSiguiente;
        avisarFallaRegistro(error);
        irAlEnvioOdbc = true;
        return Abandonar;
    };
    const QString base = txtDbName_->text().toUpper();
    plataforma::ejecutarPasos(
        {
            // The database name stands for user and password.
            [&] { probada = ExisteBaseDeDatos(txtServidor_->text(), base, base, base, QStringLiteral("SQLOLEDB")); },
            [&] {
                if (!probada) return;
                grabar(clave);
                grabada = true;
            },
            // The typed user and password.
            [&] {
                if (probada || !sesionConectada()) return;
                sesion_.gCnn().Close();
            },
            [&] {
                if (probada) return;
                sesion_.gServidor = txtServidor_->text();
                sesion_.gUsuario = txtUserId_->text();
                sesion_.gUserPassWord = txtUserPassword_->text();
                sesion_.gDBName = txtDbName_->text();
                sesion_.OpenServerADODB(false, 3, QString(), true, true);
            },
            // A failure the session only showed leaves its flag set:
            // only an open connection counts.
            [&] {
                if (probada || !sesionConectada()) return;
                grabar(clave);
                grabada = true;
            },
        },
        tratar);
    return grabada;
}

// Fields 3 and 4 hold the database name, whatever user opened the
// connection.
void frmAcceso::grabar(const QString& clave) {
    const QString base = txtDbName_->text();
    lista_.GrabarConexion(clave, base, base, base, txtServidor_->text(), utilidades_);
}

void frmAcceso::iniciarAyudanteOdbc() {
    const QString carpeta = utilidades_.carpeta(plataforma::carpetaEjecutable());
    const QFileInfo ayudante(carpeta + QStringLiteral("ODBC.exe"));
    if (!ayudante.isFile() || !ayudante.isExecutable()) return;
    const QString argumento = QStringLiteral("Server=") + txtServidor_->text() + QStringLiteral(";DB=") +
                              sesion_.gDBName + QStringLiteral(";");
    QProcess::startDetached(ayudante.filePath(), {argumento}, carpeta);
}

void frmAcceso::avisarFallaRegistro(const RuntimeError& error) {
    sesion_.dialogos().mensaje(
        QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") + QStringLiteral("SQL-DMO error:  ") +
            numeroConSigno(error.Number()) + QStringLiteral(" ") + error.Description(),
        estilo::SoloAceptar, plataforma::nombreEjecutable());
}

// ---- Running a command ------------------------------------------------------

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
    QStringList partes = QProcess::splitCommand(Archivo);
    if (partes.isEmpty()) throw RuntimeError(53, QStringLiteral("No se encontró el archivo"));
    QProcess proceso;
    const QString programa = partes.takeFirst();
    proceso.start(programa, partes);
    if (!proceso.waitForStarted()) throw RuntimeError(53, QStringLiteral("No se encontró el archivo ") + programa);
    // The window keeps answering while the command runs.
    QEventLoop espera;
    connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
    if (proceso.state() != QProcess::NotRunning) espera.exec();
    if (proceso.exitStatus() == QProcess::CrashExit) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    return true;
}

}  // namespace sesion
