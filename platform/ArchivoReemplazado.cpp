#include "platform/ArchivoReemplazado.h"

#include "platform/FuncionesBasicas.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

// The run-time's "path/file access error".
constexpr long ErrorDeAcceso = 75;
constexpr int IntentosDeNombre = 100;
constexpr mode_t SoloSuDueno = S_IRUSR | S_IWUSR;
constexpr mode_t ModoDocumento = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
constexpr mode_t MascaraHabitual = S_IWGRP | S_IWOTH;

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

[[noreturn]] void fallar(const QString& descripcion) {
    throw RuntimeError(ErrorDeAcceso, descripcion, QStringLiteral("ArchivoReemplazado"));
}

// What stands at the destination now, refused unless it is nothing or a
// regular file. lstat: the link itself, not what it points to.
void verificarDestino(const QString& destino) {
    struct stat datos {};
    if (::lstat(QFile::encodeName(destino).constData(), &datos) != 0) {
        if (errno == ENOENT) return;
        fallar(QStringLiteral("No se puede usar %1: %2").arg(nativa(destino), plataforma::causaDelSistema(errno)));
    }
    if (S_ISLNK(datos.st_mode))
        fallar(QStringLiteral("%1 es un enlace simbólico: no se escribe a través de él. Indique el archivo "
                              "mismo.")
                   .arg(nativa(destino)));
    if (!S_ISREG(datos.st_mode)) fallar(QStringLiteral("%1 no es un archivo común.").arg(nativa(destino)));
}

// The umask can only be read by setting it, which would race with any other
// thread creating a file meanwhile; the kernel shows it in the process's
// status instead.
mode_t mascaraDelProceso() {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return MascaraHabitual;
    // Read whole: a file of /proc has no size, so it is at its end before
    // the first read.
    for (const QByteArray& linea : estado.readAll().split('\n')) {
        if (!linea.startsWith("Umask:")) continue;
        bool leida = false;
        const uint mascara = linea.mid(6).trimmed().toUInt(&leida, 8);
        return leida ? mode_t(mascara) : MascaraHabitual;
    }
    return MascaraHabitual;
}

// The folder's entry for the rename is on the disk too, or a crash right
// after could bring back the old file.
void sincronizarCarpeta(const QString& carpeta) {
    const int descriptor = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

ArchivoReemplazado::ArchivoReemplazado(const QString& destino) : destino_(QFileInfo(destino).absoluteFilePath()) {
    verificarDestino(destino_);
    crearTemporal();
}

ArchivoReemplazado::~ArchivoReemplazado() {
    if (!colocado_) descartarTemporal();
    if (descriptor_ >= 0) ::close(descriptor_);
}

QString ArchivoReemplazado::prefijoTemporal(const QString& destino) {
    const QFileInfo info(destino);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".quintaro-"));
}

unsigned ArchivoReemplazado::modoDeDocumento() { return ModoDocumento & ~mascaraDelProceso(); }

// O_EXCL | O_NOFOLLOW: a name someone else planted (a link, a file of
// theirs) is never opened; another random name is tried instead.
void ArchivoReemplazado::crearTemporal() {
    const QString prefijo = prefijoTemporal(destino_);
    int ultimoError = 0;
    for (int intento = 0; intento < IntentosDeNombre; ++intento) {
        const QString ruta = prefijo + QString::number(QRandomGenerator::system()->generate64(), 36);
        int descriptor = -1;
        do {
            descriptor = ::open(
                QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, SoloSuDueno);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor >= 0) {
            descriptor_ = descriptor;
            temporal_ = ruta;
            return;
        }
        ultimoError = errno;
        if (ultimoError != EEXIST) break;
    }
    fallar(QStringLiteral("No se pudo crear un archivo en %1: %2")
               .arg(nativa(QFileInfo(destino_).absolutePath()), plataforma::causaDelSistema(ultimoError)));
}

void ArchivoReemplazado::descartarTemporal() {
    if (!temporal_.isEmpty()) (void)::unlink(QFile::encodeName(temporal_).constData());
}

QString ArchivoReemplazado::rutaDeEscritura() const { return QStringLiteral("/proc/self/fd/%1").arg(descriptor_); }

void ArchivoReemplazado::colocar() {
    if (colocado_ || descriptor_ < 0) fallar(QStringLiteral("%1 ya fue escrito.").arg(nativa(destino_)));
    if (::fsync(descriptor_) != 0)
        fallar(QStringLiteral("No se pudo escribir %1: %2").arg(nativa(destino_), plataforma::causaDelSistema(errno)));
    if (::fchmod(descriptor_, modoDeDocumento()) != 0)
        fallar(QStringLiteral("No se pudo escribir %1: %2").arg(nativa(destino_), plataforma::causaDelSistema(errno)));
    // A link or a folder put at the destination while the file was written
    // is refused as one found before; rename itself would replace a link,
    // never write through it, but the user asked for a file.
    verificarDestino(destino_);
    if (::rename(QFile::encodeName(temporal_).constData(), QFile::encodeName(destino_).constData()) != 0)
        fallar(
            QStringLiteral("No se pudo reemplazar %1: %2").arg(nativa(destino_), plataforma::causaDelSistema(errno)));
    colocado_ = true;
    sincronizarCarpeta(QFileInfo(destino_).absolutePath());
}

}  // namespace plataforma
