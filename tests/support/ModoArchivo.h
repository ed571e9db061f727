#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace prueba {

// What the tests read of a file the program left: its mode and its bytes.

constexpr mode_t NoHay = 07777;  // no file at the path

// The permission bits of what stands at the path (a link itself, not what
// it points to); NoHay when nothing does.
inline mode_t modoDe(const QString& ruta) {
    struct stat datos {};
    if (lstat(QFile::encodeName(ruta).constData(), &datos) != 0) return NoHay;
    return datos.st_mode & 07777;
}

inline QByteArray contenido(const QString& ruta) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("<sin archivo>");
}

// The process's umask set for as long as the object lives: a workstation
// that gives every new file 644, or none at all.
class Mascara {
public:
    explicit Mascara(mode_t mascara) : anterior_(umask(mascara)) {}
    ~Mascara() { umask(anterior_); }
    Mascara(const Mascara&) = delete;
    Mascara& operator=(const Mascara&) = delete;

private:
    mode_t anterior_;
};

}  // namespace prueba
