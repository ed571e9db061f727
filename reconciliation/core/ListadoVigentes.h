#pragma once

#include "reconciliation/core/HistorialAperturas.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace conciliacion {

// "quintaro --vigentes [--mas-de N]" with the suite's session parameters:
// the momentary openings in force that the user may see, one line each on
// standard output, for the controller's scheduled check. No window; the
// exit code says whether there are any, so that the job can act on it
// (mail the list only when there is one), and a check that could not be made
// is never taken for an empty list.
class ListadoVigentes {
public:
    enum Salida { Ninguna = 0, Hay = 1, MalPedido = 2, SinComprobar = 3 };

    struct Pedido {
        std::optional<int> masDe;  // only those open for more than these days
        QStringList sesion;        // the other arguments: the session's command line
        bool demo = false;         // "--demo": the demo company
    };

    // Whether the arguments (after the program's name) ask for the list.
    static bool pedido(const QStringList& argumentos);

    // The arguments read; unset, with the reason in `error`, when they
    // cannot be.
    static std::optional<Pedido> leer(const QStringList& argumentos, QString& error);

    // Runs the check the arguments ask for; the exit code.
    static int ejecutar(const QStringList& argumentos, std::FILE* salida = stdout, std::FILE* errores = stderr);

private:
    static int listar(const Pedido& pedido, std::FILE* salida, std::FILE* errores);
};

}  // namespace conciliacion
