/*
 * Decides where the program's folders are, from an Entorno value alone, so that segun can be
 * called with made-up values while delProceso feeds it this process's. A chosen folder serves for
 * everything; otherwise the executable's folder does, unless the shipped data folder is found
 * relative to it. In that case reading happens from that data folder and writing in the user's XDG
 * data and state folders. Nothing is created while deciding; crearPropios and crearRegistros make
 * a folder only when asked.
 */
#include "platform/CarpetasPrograma.h"

#include "platform/Aplicacion.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QFileInfo>

namespace plataforma {

namespace {

// An XDG_*_HOME variable counts only as an absolute path; without it, the
// default the freedesktop.org rules give it under the home folder.
QString carpetaXdg(const QString& variable, const QString& casa, const char* predeterminada) {
    if (QDir::isAbsolutePath(variable)) return comoCarpeta(variable);
    return comoCarpeta(casa) + QString::fromLatin1(predeterminada);
}

}  // namespace

CarpetasPrograma CarpetasPrograma::delProceso() {
    const plataforma::Entorno& entorno = plataforma::Entorno::delPrograma();
    // The braced list fills the struct's fields in declaration order (executable, chosen, data,
    // home, state), so reordering the struct's fields would swap folders silently.
    return segun(
        {QFileInfo(rutaEjecutable()).absolutePath(), entorno.carpeta, entorno.datosUsuario, entorno.casa,
         entorno.estadoUsuario});
}

CarpetasPrograma CarpetasPrograma::segun(const Entorno& entorno) {
    CarpetasPrograma carpetas;
    // The chosen folder overrides everything and instalada_ stays false; a relative one is
    // resolved against the current working directory.
    if (!entorno.carpetaElegida.isEmpty()) {
        const QString una = comoCarpeta(QDir(entorno.carpetaElegida).absolutePath());
        carpetas.ejecutables_ = carpetas.instalados_ = carpetas.propios_ = carpetas.registros_ = una;
        return carpetas;
    }
    carpetas.ejecutables_ = comoCarpeta(entorno.carpetaEjecutable);
    const QFileInfo compartida(QDir(entorno.carpetaEjecutable).filePath(datosRelativosAlEjecutable()));
    // No shipped data folder beside the executable: a copy run from its build folder keeps every
    // file in the executable's own folder.
    if (!compartida.isDir()) {
        carpetas.instalados_ = carpetas.propios_ = carpetas.registros_ = carpetas.ejecutables_;
        return carpetas;
    }
    carpetas.instalada_ = true;
    carpetas.instalados_ = comoCarpeta(QDir::cleanPath(compartida.absoluteFilePath()));
    carpetas.propios_ = carpetaXdg(entorno.datosUsuario, entorno.casa, ".local/share/") + QStringLiteral("quintaro/");
    carpetas.registros_ =
        carpetaXdg(entorno.estadoUsuario, entorno.casa, ".local/state/") + QStringLiteral("quintaro/");
    return carpetas;
}

bool CarpetasPrograma::crearPropios() const { return crearCarpetaPrivada(propios_); }

bool CarpetasPrograma::crearRegistros() const { return crearCarpetaPrivada(registros_); }

bool CarpetasPrograma::crearCarpetaPrivada(const QString& carpeta) {
    const QString propia = QDir(carpeta).absolutePath();
    // An existing folder is accepted as it is, its mode untouched.
    if (QFileInfo(propia).isDir()) return true;
    if (!QDir().mkpath(QFileInfo(propia).absolutePath())) return false;
    // A failed mkdir still succeeds if the folder exists afterwards, as when another process
    // created it in between.
    return QDir().mkdir(propia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
           QFileInfo(propia).isDir();
}

QString CarpetasPrograma::datosRelativosAlEjecutable() { return QStringLiteral(QUINTARO_DATOS_DESDE_EJECUTABLE); }

}  // namespace plataforma
