/*
 * Builds the demo databases in this object's own temporary folder and answers the file paths,
 * command line and connection text that point a session or the suite at that copy. A failure to
 * make the folder or to build the databases is kept in error_ rather than thrown, so a test checks
 * valida() first.
 */
#include "tests/support/CopiaDemo.h"

#include "platform/RuntimeError.h"
#include "session/demo/BaseDemo.h"

namespace prueba {

CopiaDemo::CopiaDemo() {
    // Without a folder nothing is built, and valida() answers false with this reason.
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal: ") + carpeta_.errorString();
        return;
    }
    try {
        sesion::BaseDemo::crear(carpeta_.path(), sesion::BaseDemo::carpetaScripts());
    } catch (const plataforma::RuntimeError& e) {
        // The provider's number and description are both kept, so the test's message shows why the
        // scripts were refused.
        error_ = QStringLiteral("(%1) %2").arg(e.Number()).arg(e.Description());
    }
}

QString CopiaDemo::baseDatos() { return sesion::BaseDemo::baseDatos(); }
QString CopiaDemo::usuario() { return sesion::BaseDemo::usuario(); }
QString CopiaDemo::contrasena() { return sesion::BaseDemo::contrasena(); }

QString CopiaDemo::archivo() const { return carpeta_.filePath(baseDatos() + QStringLiteral(".db")); }

QString CopiaDemo::archivoEstadisticas() const {
    return carpeta_.filePath(sesion::BaseDemo::baseEstadisticas() + QStringLiteral(".db"));
}

QString CopiaDemo::lineaComandos(const QString& usuarioDemo) const {
    return sesion::BaseDemo::lineaComandos(servidor(), usuarioDemo);
}

QString CopiaDemo::textoConexion(const QString& usuarioDemo) const {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + servidor() + QStringLiteral(";Database =") + baseDatos() +
           QStringLiteral(";UId=") + usuarioDemo + QStringLiteral(";Pwd=") + contrasena() + QStringLiteral(";");
}

}  // namespace prueba
