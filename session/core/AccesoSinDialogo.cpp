/*
 * Stands in for the connection dialog: every request for connection details shows a fixed message
 * and is refused.
 */
#include "session/core/AccesoSinDialogo.h"

#include "platform/Dialogos.h"

namespace sesion {

QString AccesoSinDialogo::mensaje() {
    return QStringLiteral(
        "Faltan el servidor o el usuario en la línea de comandos. Inicie el programa desde el "
        "menú del sistema o con --demo.");
}

QString AccesoSinDialogo::titulo() { return QStringLiteral("Apertura Momentanea de Conciliaciones"); }

// The out-parameters are left untouched, and false means no session is opened.
bool AccesoSinDialogo::pedirConexion(QString&, QString&, QString&, QString&, int&) {
    dialogos_.mensaje(mensaje(), plataforma::estilo::SoloAceptar | plataforma::estilo::Exclamacion, titulo());
    return false;
}

}  // namespace sesion
