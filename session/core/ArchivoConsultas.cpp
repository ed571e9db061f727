/*
 * Hands the session's lookup file path to the lookup module, which adds its built-in definitions.
 */
#include "session/core/ArchivoConsultas.h"

#include "lookup/core/ArchivoConsultas.h"
#include "session/core/Global.h"

namespace sesion {

void CrearArchivoConsultas(Global& global) {
    consultas::ArchivoConsultas(global.gConsultas.gRutaMascaraConsultas).agregarIncorporadas();
}

}  // namespace sesion
