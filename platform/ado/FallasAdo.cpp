/*
 * Throws ADO's run-time errors as RuntimeError values, each with its number, a fixed Spanish text
 * and the caller's origen as its source. No function here returns, which matches the [[noreturn]]
 * declarations that callers rely on after their checks.
 */
#include "platform/ado/FallasAdo.h"

#include "platform/RuntimeError.h"

namespace ado::fallas {

namespace numero = plataforma::numero;

void objetoAbierto(const QString& origen) {
    throw plataforma::RuntimeError(
        numero::ObjetoAbierto, QStringLiteral("No se permite realizar esta operación si el objeto está abierto."),
        origen);
}

void objetoCerrado(const QString& origen) {
    throw plataforma::RuntimeError(
        numero::ObjetoCerrado, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."),
        origen);
}

// Raised for a read or write without a current row, whether at BOF or EOF or on a deleted row.
void sinRegistroActual(const QString& origen) {
    throw plataforma::RuntimeError(
        numero::SinRegistroActual,
        QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación "
                       "solicitada requiere un registro actual."),
        origen);
}

// With buscado given, the text ends " (buscado)."; with it empty, the text ends in a plain period.
void elementoNoEncontrado(const QString& origen, const QString& buscado) {
    const QString texto =
        QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre o al ordinal solicitado");
    throw plataforma::RuntimeError(
        numero::ElementoNoEncontrado, buscado.isEmpty() ? texto + u'.' : texto + QStringLiteral(" (%1).").arg(buscado),
        origen);
}

void conexionCerrada(const QString& origen) {
    throw plataforma::RuntimeError(
        numero::ConexionCerrada,
        QStringLiteral("La conexión no se puede usar para realizar esta operación. Está "
                       "cerrada o no es válida en este contexto."),
        origen);
}

}  // namespace ado::fallas
