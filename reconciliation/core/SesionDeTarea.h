#pragma once

#include "platform/DialogosConsola.h"
#include "session/core/Global.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>

namespace conciliacion {

// The session of a run from the command line with no one at the screen (a
// scheduled job): opened from the suite's parameters or on the demo company,
// its boxes kept instead of shown, and what went wrong told in one line for
// the job's reader. The start is recorded in the usage log like any other.
class SesionDeTarea {
public:
    SesionDeTarea();
    SesionDeTarea(const SesionDeTarea&) = delete;
    SesionDeTarea& operator=(const SesionDeTarea&) = delete;

    // The job's own files: a first run under a new QUINTARO_CARPETA finds no
    // folder yet, and a job whose failures could not be logged would leave
    // its operator nothing to read afterwards. The reason when they cannot
    // be had.
    static std::optional<QString> faltaDondeAnotar();

    // Takes the demo company (`demo`) or the suite's parameters in
    // `parametros`; false when they name no server or no user, a bad
    // command line rather than a session that did not open. Preparing the
    // demo may throw plataforma::RuntimeError.
    bool preparar(bool demo, const QStringList& parametros);
    // Opens the session prepared; false when it did not open.
    bool abrir();

    // What every job does before its work, in order: its logs can be
    // written, the session's parameters are there, `antesDeAbrir` (what the
    // job checks before a connection is spent), the session opens. Each
    // failure is told on `errores`; the answer is then the job's exit code:
    // `malPedido` for missing parameters, `fallo` for the rest. None when
    // the session is open.
    std::optional<int> iniciar(
        bool demo, const QStringList& parametros, std::FILE* errores, int malPedido, int fallo,
        const std::function<void()>& antesDeAbrir = {});

    // A job's whole run from its command line: a request refused (`error`
    // set) is told with the usage and answers `malPedido`; a run that
    // throws is told in one line and answers `fallo`; otherwise `trabajo`'s
    // answer.
    static int correr(
        const QString& error, std::FILE* errores, int malPedido, int fallo, const std::function<int()>& trabajo);

    // The session ended itself (the start-up's or a read's answer to a
    // failure): nothing more is to be read from it.
    bool terminada() const { return terminada_; }

    sesion::Global& global() { return global_; }

    // "la base X del servidor Y (usuario Z)".
    QString nombre() const;
    // What went wrong, in one line: the driver's diagnostic when the
    // connection kept one, else the first box the run would have shown,
    // without its question to a person.
    QString motivo() const;

    // One line, flushed at once: a job killed afterwards still leaves it.
    static void escribir(std::FILE* destino, const QString& texto);
    static void escribirUso(std::FILE* destino);

private:
    plataforma::DialogosConsola dialogos_;
    sesion::Global global_{dialogos_};
    bool terminada_ = false;
    QString linea_;
};

}  // namespace conciliacion
