#pragma once

#include "platform/RuntimeError.h"
#include "platform/ado/Errors.h"

#include <QString>
#include <functional>
#include <optional>

namespace plataforma {
class Dialogos;
}

namespace datos {

class DB_Dll;

// The error treatment of the program's routines outside the session object:
// shows the error (by default Abort/Retry/Ignore with the critical icon)
// through the main session's dialogs, appends a line to QZERR.LOG in the
// user's log folder (utilidades::DatosEquipo::carpetaLogErrores) and answers the button pressed (0 without a
// box when the error number is 0).
// The error box's text: for an engine's failure the table of explanations
// knows (`diagnosticos` holds the connection's last ones), what failed and
// what to do, with the engine's text as detail; otherwise "Ha ocurrido el
// Siguiente Error (<number>) <description>".
QString mensajeParaOperador(const plataforma::RuntimeError& error, const ado::Errors& diagnosticos);
// The error's text as the error log keeps it, which the suite's people and
// tools read: always "Ha ocurrido el Siguiente Error (<number>)
// <description>", however the box explained it.
QString mensajeDelLog(const plataforma::RuntimeError& error);

// What sets the two error treatments apart (the general one below and the
// session's, DB_Dll::TratamientoErrores): whose dialogs show the box, the
// mark that ends its title, and the log the line goes to, which the general
// treatment opens before anything else and the session's only for the line.
struct DestinoAviso {
    plataforma::Dialogos& dialogos;
    QString marca;
    std::function<void(const QString& linea)> anotar;
};

// The steps both error treatments share: the message (mensajeParaOperador),
// the box's title "<routine> - <source> Aviso al operador!!! - <mark> ", its
// buttons (Abort/Retry/Ignore with the critical icon unless `Botones`), then,
// unless the error number is 0, the box and the log's line. Answers the
// button pressed, 0 without a box.
int avisarYAnotar(
    const DestinoAviso& destino, const plataforma::RuntimeError& CodErr, const ado::Errors& diagnosticos,
    std::optional<int> Botones, const std::optional<QString>& Rutina);

int TratamientoErroresGeneral(
    DB_Dll& principal, const plataforma::RuntimeError& CodErr, std::optional<int> Botones = std::nullopt,
    std::optional<QString> Rutina = std::nullopt);

// Records a failed statement as a row of AUX_ERR through the main session.
// Never raises; an empty `Proceso` receives the executable's name.
void RegistrarErrorAux(
    DB_Dll& principal, const QString& SentenciaSQL, QString& Proceso, long Error, const QString& Descripcion);

}  // namespace datos
