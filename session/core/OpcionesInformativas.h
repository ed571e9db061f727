#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace sesion {

// "--help" and "--version", answered on standard output before any window or
// connection exists, as every program of a Debian system answers them; and a
// command line whose options are wrong, refused before anything starts. Any
// other command line (the suite's "@Server=...;..." above all) starts the
// program as usual.
class OpcionesInformativas {
public:
    // The text to print for the command line's arguments (without the
    // program's name), or nothing when they ask for neither.
    static std::optional<QString> respuesta(const QStringList& argumentos);

    // Why the options cannot be taken: one unknown (a misspelling would
    // otherwise pass as part of the session's parameters), repeated, without
    // its value, an option without the one it belongs to (a period without
    // the export, a number of days without the list of openings in force),
    // or both jobs at once. Nothing when they are right. Options begin with "--" ("-h" apart): those with one
    // dash are Qt's own ("-style", "-session"), and the session's parameters
    // begin with "@".
    static std::optional<QString> rechazo(const QStringList& argumentos);

    // The usage lines that head the help and follow a refusal.
    static QString uso();
    static QString ayuda();
    static QString version();
};

}  // namespace sesion
