/*
 * Wraps sesion::BaseDemo for tests: it creates the demo databases in a private temporary folder
 * and forwards the demo's fixed names and login. Failures are stored in error_ rather than thrown,
 * so a test can report them.
 */
#include "support/BaseDemo.h"

#include "platform/RuntimeError.h"
#include "session/demo/BaseDemo.h"

namespace prueba {

BaseDemo::BaseDemo() {
    // Without a folder, the error is recorded and creation is skipped.
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal: ") + carpeta_.errorString();
        return;
    }
    try {
        sesion::BaseDemo::crear(carpeta_.path(), sesion::BaseDemo::carpetaScripts());
    } catch (const plataforma::RuntimeError& e) {
        // Caught here, so the constructor never throws from creation. The message gives the error
        // number in parentheses, then its description.
        error_ = QStringLiteral("(%1) %2").arg(e.Number()).arg(e.Description());
    }
}

QString BaseDemo::baseDatos() { return sesion::BaseDemo::baseDatos(); }
QString BaseDemo::usuario() { return sesion::BaseDemo::usuario(); }
QString BaseDemo::contrasena() { return sesion::BaseDemo::contrasena(); }

QString BaseDemo::archivo() const {
    // The database file inside the temporary folder: its name plus ".db".
    return carpeta_.filePath(baseDatos() + QStringLiteral(".db"));
}

QString BaseDemo::archivoEstadisticas() const {
    return carpeta_.filePath(sesion::BaseDemo::baseEstadisticas() + QStringLiteral(".db"));
}

QString BaseDemo::lineaComandos(const QString& usuarioDemo) const {
    return sesion::BaseDemo::lineaComandos(servidor(), usuarioDemo);
}

QString BaseDemo::textoConexion(const QString& usuarioDemo) const {
    // Built from servidor(), the demo database name, the given user and the demo password.
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + servidor() + QStringLiteral(";Database =") +
           baseDatos() + QStringLiteral(";UId=") + usuarioDemo + QStringLiteral(";Pwd=") +
           contrasena() + QStringLiteral(";");
}

}  // namespace prueba
