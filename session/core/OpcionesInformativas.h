#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace sesion {

// "--help" and "--version", answered on standard output before any window or
// connection exists, as every program of a Debian system answers them. Any
// other command line (the suite's "@Server=...;..." above all) starts the
// program as usual.
class OpcionesInformativas {
public:
    // The text to print for the command line's arguments (without the
    // program's name), or nothing when they ask for neither.
    static std::optional<QString> respuesta(const QStringList& argumentos);

    static QString ayuda();
    static QString version();
};

}  // namespace sesion
