#pragma once

#include "platform/RuntimeError.h"
#include "platform/ado/Errors.h"

#include <QString>
#include <optional>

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

int TratamientoErroresGeneral(DB_Dll& principal, const plataforma::RuntimeError& CodErr,
                              std::optional<int> Botones = std::nullopt,
                              std::optional<QString> Rutina = std::nullopt);

// Records a failed statement as a row of AUX_ERR through the main session.
// Never raises; an empty `Proceso` receives the executable's name.
void RegistrarErrorAux(DB_Dll& principal, const QString& SentenciaSQL, QString& Proceso,
                       long Error, const QString& Descripcion);

}  // namespace datos
