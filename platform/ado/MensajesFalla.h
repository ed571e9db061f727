#pragma once

#include "platform/RuntimeError.h"
#include "platform/ado/Errors.h"

#include <QString>
#include <optional>

namespace ado {

// What an engine's failure means to the person at the workstation: what
// failed, in their words, and what to do next. Every engine's diagnostic is
// read by the SQLSTATE and native number the providers give it (SQL Server's
// numbers; the embedded engine's are normalised to them), so the one table
// below serves every engine.
class MensajesFalla {
public:
    // The explanation for a diagnostic; nothing when the table does not know
    // it (the caller keeps its own message).
    static std::optional<QString> explicacion(const Error& error);

    // The explanation followed by the engine's own text as detail; nothing
    // when the table does not know the diagnostic.
    static std::optional<QString> conDetalle(const Error& error);

    // The same for a run-time error raised from `diagnosticos` (its text
    // begins with the first one's), by the first diagnostic the table knows;
    // nothing otherwise.
    static std::optional<QString> conDetalle(const plataforma::RuntimeError& error, const Errors& diagnosticos);
};

}  // namespace ado
