/*
 * Tracks in pendiente_ whether a ROLLBACK is still owed on the session's connection. comenzar sets
 * it before sending the batch, confirmar clears it only when the COMMIT left no diagnostic, and
 * deshacer clears it as it sends the ROLLBACK, which the destructor calls last.
 */
#include "data/GuardaTransaccion.h"

#include "data/DB_Dll.h"

namespace datos {

GuardaTransaccion::~GuardaTransaccion() {
    try {
        deshacer();
    } catch (...) {
        // A guard that raised while another failure unwinds would end the
        // program; the connection rolls back whatever it holds when it closes.
    }
}

QString GuardaTransaccion::lote(const QString& separador, const QString& sentencias) {
    return QStringLiteral("BEGIN TRANSACTION") + separador + sentencias;
}

std::optional<ado::FallaDeDatos> GuardaTransaccion::comenzar(QString& lote) {
    // Set before sending, so a batch that fails after its BEGIN TRANSACTION took effect is still
    // rolled back.
    pendiente_ = true;
    sesion_.EjecutaConsultaSQL(lote);
    return falla();
}

std::optional<ado::FallaDeDatos> GuardaTransaccion::comenzar(const QString& lote) {
    // A local copy receives the batch as sent, leaving the caller's constant text untouched.
    QString enviado = lote;
    return comenzar(enviado);
}

std::optional<ado::FallaDeDatos> GuardaTransaccion::confirmar() {
    sesion_.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
    std::optional<ado::FallaDeDatos> f = falla();
    if (!f) pendiente_ = false;
    return f;
}

void GuardaTransaccion::deshacer() {
    if (!pendiente_) return;
    // Cleared first, so the ROLLBACK goes at most once, even when sending it raises.
    pendiente_ = false;
    sesion_.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
}

std::optional<ado::FallaDeDatos> GuardaTransaccion::falla() const {
    const ado::Errors& errores = sesion_.gCnn().errors();
    if (errores.Count() == 0) return std::nullopt;
    return ado::FallaDeDatos(errores.Item(0));
}

}  // namespace datos
