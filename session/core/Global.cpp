/*
 * Builds the program-wide objects and wires the main session's hooks back into them.
 * Lost-connection exits go through the replaceable terminarPrograma. Statements the main session
 * runs are reported to gAjustesEmpresa, and those of the statistics session to
 * gAjustesEstadisticas. The statistics session and the lookup service are built only on their
 * first call.
 */
#include "session/core/Global.h"

#include "lookup/core/Lib_ClsCons3.h"
#include "session/core/Configuracion.h"
#include "session/core/ContrasenaExterna.h"
#include "session/core/LineaComandos.h"

#include <cstdlib>

namespace sesion {

Global::Global(plataforma::Dialogos& dialogosDelPrograma)
    : dialogos(dialogosDelPrograma),
      gUtilidades(dialogosDelPrograma),
      DB(dialogosDelPrograma),
      lineaComandos(&LineaComandos::delProceso),
      entradaContrasena(&ContrasenaExterna::lineaDeEntradaEstandar),
      terminarPrograma([] { std::exit(EXIT_SUCCESS); }),
      accesoSinDialogo_(dialogosDelPrograma) {
    // Set in the body, after every member is constructed, so the session points at a finished
    // object.
    DB.dialogoAcceso = &accesoSinDialogo_;
    // The session ends the program when the user gives up a lost connection;
    // it does so through the same hook as start-up.
    DB.terminarPrograma = [this] { terminarPrograma(); };
    DB.alEjecutarComando = [this](const QString& sentencia) { gAjustesEmpresa.alEjecutar(sentencia); };
}

Global::~Global() = default;

datos::DB_Dll& Global::gEstadisticas() {
    if (!estadisticas_) {
        estadisticas_ = std::make_unique<datos::DB_Dll>(dialogos, &DB);
        estadisticas_->alEjecutarComando = [this](const QString& s) { gAjustesEstadisticas.alEjecutar(s); };
    }
    return *estadisticas_;
}

consultas::Lib_ClsCons3& Global::gClsCons3() {
    if (!clsCons3_) {
        // The lookup service copies gConsultas once, at creation, and never sees later changes, so
        // the first call must come after start-up filled it.
        clsCons3_ = std::make_unique<consultas::Lib_ClsCons3>(DB, dialogos, [this](const QString& clave) {
            return Cfg(*this, clave);
        });
        clsCons3_->gConnString = gConsultas.gConnString;
        clsCons3_->gUsarMascarasConsultas = gConsultas.gUsarMascarasConsultas;
        clsCons3_->gRutaMascaraConsultas = gConsultas.gRutaMascaraConsultas;
    }
    return *clsCons3_;
}

}  // namespace sesion
