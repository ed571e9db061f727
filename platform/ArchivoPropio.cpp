/*
 * Opens a file for writing through the system call rather than through QFile, so that a file it
 * creates is readable and writable only by its owner, a symbolic link or FIFO at the path is
 * refused, and only a regular file (or a character device when enlaces_ is Enlaces::Terminal) is
 * accepted; the checked descriptor is then handed to QFile, which closes it. Opening only for
 * reading goes straight to QFile.
 */
#include "platform/ArchivoPropio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

constexpr mode_t SoloSuDueno = S_IRUSR | S_IWUSR;

int banderasDeApertura(QIODevice::OpenMode modo) {
    int banderas = O_CLOEXEC | O_CREAT;
    // Reading together with writing needs O_RDWR; writing alone, O_WRONLY.
    banderas |= modo.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    if (modo.testFlag(QIODevice::Append)) banderas |= O_APPEND;
    if (modo.testFlag(QIODevice::Truncate)) banderas |= O_TRUNC;
    if (modo.testFlag(QIODevice::NewOnly)) banderas |= O_EXCL;
    // Without O_CREAT, a missing file makes the opening fail instead of creating it.
    if (modo.testFlag(QIODevice::ExistingOnly)) banderas &= ~O_CREAT;
    return banderas;
}

int abrirSinInterrupcion(const QByteArray& ruta, int banderas) {
    int descriptor = -1;
    do {
        // The owner-only mode applies only when the call creates the file; an existing file keeps
        // its permissions.
        descriptor = ::open(ruta.constData(), banderas, SoloSuDueno);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

}  // namespace

ArchivoPropio::ArchivoPropio(const QString& ruta, Enlaces enlaces) : QFile(ruta), enlaces_(enlaces) {}

bool ArchivoPropio::open(OpenMode modo) {
    // As QFile reads it: appending and creating anew are writing.
    if (modo & (QIODevice::Append | QIODevice::NewOnly)) modo |= QIODevice::WriteOnly;
    if (!modo.testFlag(QIODevice::WriteOnly)) return QFile::open(modo);
    int banderas = banderasDeApertura(modo);
    // Not following means not waiting either: a FIFO planted at the path
    // would hold the opening until someone reads it.
    banderas |= O_NOFOLLOW | O_NONBLOCK;
    const int descriptor = abrirSinInterrupcion(QFile::encodeName(fileName()), banderas);
    if (descriptor < 0) {
        setErrorString(
            errno == ELOOP ? QStringLiteral("%1 es un enlace simbólico: no se escribe a través de él").arg(fileName())
                           : qt_error_string(errno));
        return false;
    }
    if (!esAdmitido(descriptor)) {
        ::close(descriptor);
        return false;
    }
    // NewOnly and ExistingOnly are already enforced by the descriptor's flags. If QFile does not
    // take the descriptor, it is closed here.
    if (!QFile::open(descriptor, modo & ~(QIODevice::NewOnly | QIODevice::ExistingOnly), AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

bool ArchivoPropio::esAdmitido(int descriptor) {
    struct stat datos {};
    if (fstat(descriptor, &datos) != 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    const bool terminal = enlaces_ == Enlaces::Terminal && S_ISCHR(datos.st_mode);
    if (!S_ISREG(datos.st_mode) && !terminal) {
        setErrorString(QStringLiteral("%1 no es un archivo común").arg(fileName()));
        return false;
    }
    const int banderas = fcntl(descriptor, F_GETFL);
    // O_NONBLOCK was only needed for the opening; clearing it makes later writes block as usual.
    return banderas >= 0 && fcntl(descriptor, F_SETFL, banderas & ~O_NONBLOCK) == 0;
}

}  // namespace plataforma
