/*
 * Builds option-list requests and clears a request's results when it is cancelled.
 */
#include "lookup/core/SolicitudConsulta.h"

namespace consultas {

SolicitudConsulta SolicitudConsulta::deOpciones(const QString& titulo, bool conMarcas) {
    SolicitudConsulta solicitud;
    solicitud.listaDeOpciones = true;
    solicitud.Titulo = titulo;
    solicitud.OrdenarPorLwv = true;
    // The list's one column is titled with `titulo`, so returning that column returns the picked
    // option's text.
    solicitud.CampoDevuelto = titulo;
    solicitud.CheckBoxes = conMarcas;
    return solicitud;
}

void SolicitudConsulta::soltarResultados() {
    ValorDevuelto.clear();
    CmpsDevueltos.reset();
    Valores.reset();
}

}  // namespace consultas
