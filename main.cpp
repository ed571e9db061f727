// QUINTARO: the reconciliation reopening tool of the Zantar suite.
//
// Started by the suite's menu with the session parameters on the command line
// ("@Server=...;@DbName=...;@Usuario=...;@Password=...;@Caja=..."), or with
// "--demo" on the demo company database, built in the program's folder (the
// user's data folder on an installed copy) when missing. With
// "--exportar-historial ARCHIVO.xlsx" it writes the log of openings to that
// workbook and ends, with no window; with "--vigentes" it lists the momentary
// openings in force on standard output and ends, with no window either.

#include "platform/Aplicacion.h"
#include "platform/Entorno.h"
#include "platform/RuntimeError.h"
#include "platform/ui/DialogosQt.h"
#include "reconciliation/ExportacionHistorial.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/core/ListadoVigentes.h"
#include "platform/ui/TraduccionesQt.h"
#include "reconciliation/IconoPrograma.h"
#include "session/ui/AccesoConDialogo.h"
#include "session/demo/BaseDemo.h"
#include "session/core/Global.h"
#include "session/core/OpcionesInformativas.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

namespace {

bool pideDemo(const QStringList& argumentos) { return argumentos.mid(1).contains(QStringLiteral("--demo")); }

// The arguments as given, before any application object exists.
QStringList argumentosDe(int argc, char** argv) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    return argumentos;
}

// A scheduled job's standard error holds its own reasons only: Qt's notes
// on the environment (no runtime folder, no display) are not failures of it.
void soloFallasGraves(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(texto));
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything reads the password (the command line is already here).
    plataforma::impedirVolcadosDeMemoria();
    const QStringList argumentos = argumentosDe(argc, argv);
    // "--help" and "--version" answer before QApplication exists: they need no
    // display, and a terminal without one must still get them.
    if (const std::optional<QString> respuesta = sesion::OpcionesInformativas::respuesta(argumentos)) {
        std::fputs(respuesta->toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A misspelt option would otherwise be taken for part of the session's
    // parameters, and a period without the export would be ignored.
    if (const std::optional<QString> motivo = sesion::OpcionesInformativas::rechazo(argumentos)) {
        std::fprintf(
            stderr, "%s\n%s", motivo->toLocal8Bit().constData(),
            sesion::OpcionesInformativas::uso().toLocal8Bit().constData());
        return conciliacion::ExportacionHistorial::MalPedido;
    }
    // The workstation's settings, read once, before any part asks for them.
    (void)plataforma::Entorno::delPrograma();
    // A scheduled job has no display: the export and the list draw nothing,
    // and must not need one to start.
    const bool exportar = conciliacion::ExportacionHistorial::pedida(argumentos);
    const bool vigentes = conciliacion::ListadoVigentes::pedido(argumentos);
    if (exportar || vigentes) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(soloFallasGraves);
    }
    QApplication aplicacion(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINTARO_VERSION));
    // The desktop's menu entry names the program's windows and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quintaro"));
    // Qt's own dialogs (print, page set-up, the preview's tools) in Spanish.
    plataforma::TraduccionesQt traducciones;
    // The program's picture, also for the connection dialog and the desktop entry.
    QApplication::setWindowIcon(conciliacion::IconoPrograma::icono());

    if (exportar) return conciliacion::ExportacionHistorial::ejecutar(QCoreApplication::arguments().mid(1));
    if (vigentes) return conciliacion::ListadoVigentes::ejecutar(QCoreApplication::arguments().mid(1));

    plataforma::DialogosQt dialogos;
    sesion::Global global(dialogos);
    // Started without server or user, the session asks in "Control de Acceso".
    sesion::AccesoConDialogo acceso(global.DB);
    global.DB.dialogoAcceso = &acceso;
    if (pideDemo(QCoreApplication::arguments())) {
        try {
            global.lineaComandos = [linea = sesion::BaseDemo::preparar()] { return linea; };
        } catch (const plataforma::RuntimeError& error) {
            dialogos.mensaje(error.Description(), plataforma::estilo::Critico, QStringLiteral("Base de demostración"));
            return 1;
        }
    }

    conciliacion::FrmOpenConc ventana(global, dialogos);
    dialogos.setPadre(&ventana);
    QObject::connect(&ventana, &conciliacion::FrmOpenConc::programaTerminado, &aplicacion, &QCoreApplication::quit);
    ventana.cargar();
    ventana.show();
    return QApplication::exec();
}
