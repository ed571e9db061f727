// The connection dialog's desktop shortcut: a .desktop file that starts the
// program with the connection just typed.

#include "session/ui/frmAcceso.h"

#include "data/DB_Dll.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace sesion {

namespace estilo = plataforma::estilo;

// ---- Desktop shortcut -------------------------------------------------------

// A desktop entry "Trevanis.desktop" on the user's desktop that starts this
// very program (the executable that is running, wherever it was started
// from) with its icon.
void frmAcceso::crearAccesoDirecto() {
    const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (escritorio.isEmpty()) {
        avisarFallaAccesoDirecto(QStringLiteral("El sistema no indica una carpeta de escritorio para este usuario."));
        return;
    }
    if (!QDir().mkpath(escritorio)) {
        const int causa = errno;
        // mkdir's own answer for a file in the folder's place would only say "it exists".
        const QString porQue = QFileInfo::exists(escritorio)
                                   ? QStringLiteral("hay un archivo con ese nombre en lugar de la carpeta")
                                   : plataforma::causaDelSistema(causa);
        avisarFallaAccesoDirecto(QStringLiteral("No se pudo usar la carpeta del escritorio %1: %2.")
                                     .arg(QDir::toNativeSeparators(escritorio), porQue));
        return;
    }
    const QString programa = QCoreApplication::applicationFilePath();
    QFile acceso(escritorio + QStringLiteral("/Trevanis.desktop"));
    const QString contenido = QStringLiteral("[Desktop Entry]\nType=Application\nName=Trevanis\n") +
                              QStringLiteral("Exec=") + lineaExec(programa) + QStringLiteral("\n") +
                              QStringLiteral("Icon=") + iconoAccesoDirecto(programa) + QStringLiteral("\n") +
                              QStringLiteral("Terminal=false\n");
    if (!acceso.open(QIODevice::WriteOnly | QIODevice::Truncate) || acceso.write(contenido.toUtf8()) < 0 ||
        !acceso.flush()) {
        const int causa = errno;
        avisarFallaAccesoDirecto(
            QStringLiteral("No se pudo escribir %1: %2.")
                .arg(QDir::toNativeSeparators(acceso.fileName()), plataforma::causaDelSistema(causa)));
        return;
    }
    acceso.close();
    acceso.setPermissions(
        acceso.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup |
        QFileDevice::ExeOther);
    sesion_.dialogos().mensaje(
        QStringLiteral("Acceso directo creado en el escritorio: ") + QDir::toNativeSeparators(acceso.fileName()),
        estilo::Informacion, QStringLiteral("Crear Acceso Directo"));
}

// The window's picture saved among the user's icons; the program itself when
// there is none to save.
QString frmAcceso::iconoAccesoDirecto(const QString& programa) {
    const QIcon iconoVentana = QApplication::windowIcon();
    if (iconoVentana.isNull()) return programa;
    const QString carpetaIconos =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icons");
    const QString archivoIcono = carpetaIconos + QStringLiteral("/Trevanis.png");
    if (QDir().mkpath(carpetaIconos) && iconoVentana.pixmap(256, 256).save(archivoIcono)) return archivoIcono;
    return programa;
}

// The program as an Exec key's one argument: quoted, with the characters a
// quoted argument reserves escaped, then written as a string value (where a
// backslash is doubled again) with "%" doubled so no field code is read in it.
QString frmAcceso::lineaExec(const QString& programa) {
    QString citado;
    for (const QChar c : programa) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') citado += u'\\';
        citado += c;
    }
    QString valor;
    for (const QChar c : QStringLiteral("\"") + citado + u'"') {
        if (c == u'\\')
            valor += QStringLiteral("\\\\");
        else if (c == u'%')
            valor += QStringLiteral("%%");
        else if (c == u'\n')
            valor += QStringLiteral("\\n");
        else
            valor += c;
    }
    return valor;
}

void frmAcceso::avisarFallaAccesoDirecto(const QString& causa) {
    sesion_.dialogos().mensaje(
        QStringLiteral("No se pudo crear el acceso directo en el escritorio. ") + causa +
            QStringLiteral("\nCorrija la carpeta del escritorio (que exista y se pueda "
                           "escribir en ella) y vuelva a intentarlo."),
        estilo::Exclamacion, QStringLiteral("Crear Acceso Directo"));
}

}  // namespace sesion
