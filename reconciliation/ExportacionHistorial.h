#pragma once

#include "reconciliation/core/HistorialAperturas.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace conciliacion {

// "quintaro --exportar-historial ARCHIVO.xlsx [--desde dd/mm/aaaa]
// [--hasta dd/mm/aaaa]" with the suite's session parameters: the whole log
// of openings for the period, written to the workbook the history's
// "Exportar" writes (with the reconciliation and account columns), without
// a window, for the auditor's scheduled job. The start is recorded in the
// usage log like any other. The exit code says how it went; the reason of
// a failure goes to standard error.
class ExportacionHistorial {
public:
    enum Salida { Exportado = 0, Fallo = 1, MalPedido = 2 };

    struct Pedido {
        QString archivo;
        HistorialAperturas::Filtro filtro;
        QStringList sesion;  // the other arguments: the session's command line
        bool demo = false;   // "--demo": the demo company
    };

    // Whether the arguments (after the program's name) ask for the export.
    static bool pedida(const QStringList& argumentos);

    // The arguments read; unset, with the reason in `error`, when they
    // cannot be.
    static std::optional<Pedido> leer(const QStringList& argumentos, QString& error);

    // Runs the export the arguments ask for; the exit code.
    static int ejecutar(const QStringList& argumentos, std::FILE* errores = stderr);

private:
    static int exportar(const Pedido& pedido, std::FILE* errores);
};

}  // namespace conciliacion
