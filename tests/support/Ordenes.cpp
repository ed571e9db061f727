/*
 * Runs child processes for the tests with a time limit. correr merges standard output and error
 * into one text, while correrComoTarea keeps them apart and strips the display. In both, a run
 * past the limit is killed and waited for before its output is read.
 */
#include "Ordenes.h"

#include <QProcess>

namespace prueba {

Resultado correr(
    const QString& programa, const QStringList& argumentos, const QProcessEnvironment& entorno, int segundos) {
    QProcess p;
    // An empty environment means none was given, so the child inherits the test's.
    if (!entorno.isEmpty()) p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // The limit is in milliseconds: the default 180 seconds waits 180000 ms.
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("sin terminar: ") + QString::fromUtf8(p.readAll())};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

Corrida correrComoTarea(const QString& programa, const QStringList& argumentos, const QString& carpeta, int segundos) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QUINTARO_CARPETA"), carpeta + u'/');
    // With every display variable removed, the child finds no display to open, as under cron.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorno.remove(QString::fromLatin1(variable));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setWorkingDirectory(carpeta);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programa, argumentos);
    Corrida corrida;
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        // codigo stays -1 for a timeout or a crash, and the timeout note comes before whatever the
        // job wrote on its error output.
        corrida.errores = QStringLiteral("sin terminar: ");
    } else if (p.exitStatus() == QProcess::NormalExit) {
        corrida.codigo = p.exitCode();
    }
    corrida.salida = QString::fromUtf8(p.readAllStandardOutput());
    corrida.errores += QString::fromUtf8(p.readAllStandardError());
    return corrida;
}

}  // namespace prueba
