// Not a test: the start-up sequence in a process of its own, reading its
// session from its real command line, environment and standard input as the
// program does. It writes back what the session got and what a program it
// starts finds in its environment:
//
//     contrasena=<the session's password>
//     sesion=abierta|cerrada
//     hijo=<QUINTARO_PASSWORD as a started program sees it, or "ausente">

#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "support/DialogosGuion.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <cstdlib>

namespace {

QString loQueHeredaUnHijo() {
    QProcess hijo;
    hijo.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"), QStringLiteral("printf %s \"${QUINTARO_PASSWORD-ausente}\"")});
    if (!hijo.waitForFinished(30'000)) return QStringLiteral("<sin respuesta>");
    return QString::fromLocal8Bit(hijo.readAllStandardOutput());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    global.terminarPrograma = [] { std::exit(3); };
    sesion::InicioSistema(global, 3);

    QTextStream salida(stdout);
    salida << "contrasena=" << global.DB.gUserPassWord << '\n'
           << "sesion=" << (global.DB.gOpenFlag ? "abierta" : "cerrada") << '\n'
           << "hijo=" << loQueHeredaUnHijo() << '\n';
    return 0;
}
