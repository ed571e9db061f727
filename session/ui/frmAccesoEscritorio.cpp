// The connection dialog's desktop shortcut: a .desktop file that starts the
// program with the connection just typed.

#include "session/ui/frmAcceso.h"

#include "data/DB_Dll.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace sesion {

namespace estilo = plataforma::estilo;

// ---- Desktop shortcut -------------------------------------------------------

// A desktop entry "Trevanis.desktop" on the user's desktop that starts this
// very program (the executable that is running, wherever it was started
// from) with its icon.
void frmAcceso::crearAccesoDirecto() {
    const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (escritorio.isEmpty() || !QDir().mkpath(escritorio)) {
        avisarFallaAccesoDirecto(QStringLiteral("No se encontro la carpeta del escritorio."));
        return;
    }
    const QString programa = QCoreApplication::applicationFilePath();
    QFile acceso(escritorio + QStringLiteral("/Trevanis.desktop"));
    const QString contenido = QStringLiteral("[Desktop Entry]\nType=Application\nName=Trevanis\n")
                              + QStringLiteral("Exec=") + lineaExec(programa) + QStringLiteral("\n")
                              + QStringLiteral("Icon=") + iconoAccesoDirecto(programa)
                              + QStringLiteral("\n") + QStringLiteral("Terminal=false\n");
    if (!acceso.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || acceso.write(contenido.toUtf8()) < 0 || !acceso.flush()) {
        avisarFallaAccesoDirecto(acceso.errorString());
        return;
    }
    acceso.close();
    acceso.setPermissions(acceso.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser
                          | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    sesion_.dialogos().mensaje(QStringLiteral("Acceso directo creado en el escritorio: ")
                                   + QDir::toNativeSeparators(acceso.fileName()),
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
    if (QDir().mkpath(carpetaIconos) && iconoVentana.pixmap(256, 256).save(archivoIcono))
        return archivoIcono;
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
        if (c == u'\\') valor += QStringLiteral("\\\\");
        else if (c == u'%') valor += QStringLiteral("%%");
        else if (c == u'\n') valor += QStringLiteral("\\n");
        else valor += c;
    }
    return valor;
}

void frmAcceso::avisarFallaAccesoDirecto(const QString& causa) {
    sesion_.dialogos().mensaje(QStringLiteral("No se pudo crear el acceso directo en el escritorio. ")
                                   + causa,
                               estilo::Exclamacion, QStringLiteral("Crear Acceso Directo"));
}

}  // namespace sesion
