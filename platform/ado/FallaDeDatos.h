#pragma once

#include "platform/RuntimeError.h"
#include "platform/ado/Errors.h"

namespace ado {

// The run-time error the data layer raises: a driver's refusal of a call (a
// command, a connection attempt) or a failure the layer finds itself around
// one (a missing database file, no installed driver, a commit without
// transaction). It carries the whole diagnostic record the connection's
// Errors holds (SQLSTATE, native number, description), so a caller needs
// not read the list again; the rest of the program, which catches the
// run-time error, sees its number, description and source.
class FallaDeDatos : public plataforma::RuntimeError {
public:
    explicit FallaDeDatos(Error error)
        : plataforma::RuntimeError(error.Number, error.Description, error.Source), error_(std::move(error)) {}

    const Error& error() const { return error_; }

    static Error registro(const QString& sqlState, long nativo, const QString& descripcion, const QString& origen) {
        return Error{numeroAdoDeSqlState(sqlState), descripcion, sqlState, nativo, origen};
    }
    // The record of a connection attempt that cannot succeed (no driver, no
    // database): ADO's number for a failed connection, whatever the state.
    static Error alConectar(const QString& sqlState, long nativo, const QString& descripcion, const QString& origen) {
        return Error{plataforma::numero::FallaProveedor, descripcion, sqlState, nativo, origen};
    }

private:
    Error error_;
};

}  // namespace ado
