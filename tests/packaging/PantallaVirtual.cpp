/*
 * Starts a private Xvfb X server for the packaging tests and drives windows on it through xdotool.
 * The constructor checks that both tools are on PATH, starts Xvfb and reads the display number it
 * chose; on any failure it stores the reason in motivo_ and leaves nombre_ unset. esperarVentana
 * and pulsar run xdotool with DISPLAY set to nombre_, so they rely on a constructor that
 * succeeded. The destructor stops the server, and kills it if it has not ended within ten seconds.
 */
#include "PantallaVirtual.h"

#include "tests/support/Ordenes.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace prueba {

namespace {

// Copies the whole environment and overrides only DISPLAY, so xdotool talks to the virtual server
// and not to any real one.
QProcessEnvironment conPantalla(const QString& nombre) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DISPLAY"), nombre);
    return entorno;
}

}  // namespace

PantallaVirtual::PantallaVirtual() {
    // Both tools are checked before anything starts; the first one missing is named in motivo_,
    // e.g. "falta xdotool".
    for (const char* programa : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty()) {
            motivo_ = QStringLiteral("falta ") + QString::fromLatin1(programa);
            return;
        }
    // Xvfb writes the number it took on the descriptor named, here its output.
    servidor_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    // Waits up to 30 s for one full line, reading in 500 ms steps, and stops early if Xvfb has
    // already exited.
    const QDeadlineTimer plazo(30'000);
    while (!servidor_.canReadLine() && !plazo.hasExpired() && servidor_.state() != QProcess::NotRunning)
        servidor_.waitForReadyRead(500);
    // On a timeout or an early exit readLine gives nothing, so an empty numero covers both, and
    // Xvfb's standard error becomes the reason.
    const QString numero = QString::fromLatin1(servidor_.readLine()).trimmed();
    if (numero.isEmpty()) {
        motivo_ = QStringLiteral("Xvfb no arrancó: ") + QString::fromLocal8Bit(servidor_.readAllStandardError());
        return;
    }
    // A "0" read from Xvfb's output gives the display name ":0".
    nombre_ = u':' + numero;
}

PantallaVirtual::~PantallaVirtual() {
    if (servidor_.state() == QProcess::NotRunning) return;
    servidor_.terminate();
    if (!servidor_.waitForFinished(10'000)) {
        servidor_.kill();
        servidor_.waitForFinished();
    }
}

QString PantallaVirtual::esperarVentana(const QString& patron, int segundos) const {
    // The do-while searches at least once even when segundos is 0, then retries every 200 ms until
    // the deadline passes.
    const QDeadlineTimer plazo(segundos * 1000);
    do {
        const Resultado r = correr(
            QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), patron},
            conPantalla(nombre_), 10);
        // xdotool prints one window id per line; only the first is returned, and an empty string
        // means nothing matched in time.
        const QString primera = r.salida.section(u'\n', 0, 0).trimmed();
        if (r.codigo == 0 && !primera.isEmpty()) return primera;
        QThread::msleep(200);
    } while (!plazo.hasExpired());
    return QString();
}

bool PantallaVirtual::pulsar(const QString& ventana, const QString& tecla) const {
    // --sync makes windowfocus wait until the window has focus before the key is sent; the result
    // is true only if xdotool exits with 0.
    return correr(
               QStringLiteral("xdotool"),
               {QStringLiteral("windowfocus"), QStringLiteral("--sync"), ventana, QStringLiteral("key"), tecla},
               conPantalla(nombre_), 10)
               .codigo == 0;
}

}  // namespace prueba
