#pragma once

#include <QString>
#include <functional>

namespace sesion {

// The password kept off the command line, where `ps` shows it to every user
// of the workstation. The suite's menu or a script hands it over
//
// - on standard input, when the line says "@Password=-": its first line;
// - in the environment variable QUINTARO_PASSWORD, when the line has no
//   "@Password" at all.
//
// A password written on the line is used as before.
class ContrasenaExterna {
public:
    static const char* variable() { return "QUINTARO_PASSWORD"; }

    // The password the session is to use, given the whole line and the
    // value it gave for "@Password"; `leerEntrada` reads standard input.
    // QUINTARO_PASSWORD leaves the process environment whatever the line
    // says, so that the programs the launcher starts never inherit it.
    static QString resolver(
        const QString& linea, const QString& deLaLinea, const std::function<QString()>& leerEntrada);

    // One line of standard input without its line end (LF or CR LF), or
    // what there is up to the end of input. Typed at a terminal, it is not
    // echoed.
    static QString lineaDeEntradaEstandar();
};

}  // namespace sesion
