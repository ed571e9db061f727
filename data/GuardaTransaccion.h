#pragma once

#include "platform/ado/FallaDeDatos.h"

#include <QString>
#include <optional>

namespace datos {

class DB_Dll;

// A transaction on a session, begun by a batch whose first statement opens
// it (see lote) and ended by "COMMIT TRANSACTION" or "ROLLBACK TRANSACTION"
// on the same connection. Unless the COMMIT was accepted or the connection
// was lost, the ROLLBACK goes when the caller asks for it or, at the latest,
// when the guard goes: a failure between the batch and its end can never
// leave the connection inside the transaction, where the next batch would
// nest.
//
// The statements go through the session's command routine, which never
// raises: each step answers its failure, the first diagnostic the command
// left in the connection's list (the list keeps them all).
class GuardaTransaccion {
public:
    explicit GuardaTransaccion(DB_Dll& sesion) : sesion_(sesion) {}
    ~GuardaTransaccion();
    GuardaTransaccion(const GuardaTransaccion&) = delete;
    GuardaTransaccion& operator=(const GuardaTransaccion&) = delete;

    // "BEGIN TRANSACTION", `separador` and the statements: the batch that
    // begins the transaction.
    static QString lote(const QString& separador, const QString& sentencias);

    // Sends the batch. The caller's variable receives it as the session
    // sent it.
    std::optional<ado::FallaDeDatos> comenzar(QString& lote);
    std::optional<ado::FallaDeDatos> comenzar(const QString& lote);
    // A refused COMMIT leaves the transaction to be rolled back.
    std::optional<ado::FallaDeDatos> confirmar();
    // Rolls back now, unless nothing is left to roll back.
    void deshacer();
    // The connection was lost: the transaction went with it, and the new
    // connection has none to roll back.
    void abandonar() { pendiente_ = false; }

private:
    std::optional<ado::FallaDeDatos> falla() const;

    DB_Dll& sesion_;
    bool pendiente_ = false;
};

}  // namespace datos
