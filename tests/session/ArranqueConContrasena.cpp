// Not a test: the start-up sequence in a process of its own, reading its
// session from its real command line, environment and standard input as the
// program does. It writes back what the session got and what a program it
// starts finds in its environment:
//
//     contrasena=<the session's password>
//     sesion=abierta|cerrada
//     hijo=<QUINTARO_PASSWORD as a started program sees it, or "ausente">
//     bloque=<its value in /proc/self/environ, or "ausente">

#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "tests/support/DialogosGuion.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <cstdlib>

namespace {

QString loQueHeredaUnHijo() {
    QProcess hijo;
    hijo.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf %s \"${QUINTARO_PASSWORD-ausente}\"")});
    if (!hijo.waitForFinished(30'000)) return QStringLiteral("<sin respuesta>");
    return QString::fromLocal8Bit(hijo.readAllStandardOutput());
}

// The password variable as the block the process started with still holds
// it, which /proc/<pid>/environ shows to every process of the user.
QString enElBloqueInicial() {
    QFile bloque(QStringLiteral("/proc/self/environ"));
    if (!bloque.open(QIODevice::ReadOnly)) return QStringLiteral("<ilegible>");
    const QByteArray nombre = QByteArrayLiteral("QUINTARO_PASSWORD=");
    for (const QByteArray& entrada : bloque.readAll().split('\0'))
        if (entrada.startsWith(nombre) && entrada.size() > nombre.size())
            return QString::fromLocal8Bit(entrada.mid(nombre.size()));
    return QStringLiteral("ausente");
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
           << "hijo=" << loQueHeredaUnHijo() << '\n'
           << "bloque=" << enElBloqueInicial() << '\n';
    return 0;
}
