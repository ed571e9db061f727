/*
 * Applies the workstation user's skin to the main window, writes the session banner into the
 * status bar and formats the version shown there. AplicarEstilo stores the user's style number in
 * global.gEstilo and only then looks up that number's style sheet. MostrarDatosSesion runs each
 * banner step through ejecutarSaltandoErrores, so a panel the bar lacks costs only the step that
 * needed it. It uses textoVersion for the version panel.
 */
#include "session/ui/Apariencia.h"

#include "platform/Aplicacion.h"
#include "platform/Pasos.h"
#include "platform/ui/AyudaLiteral.h"
#include "platform/RuntimeError.h"
#include "session/core/CajaDeLaSesion.h"
#include "session/core/EleccionEstilo.h"
#include "session/core/Global.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QVersionNumber>

namespace sesion {

namespace {

// A panel of the bar by its key; a bar without it fails the step that wanted
// it.
QLabel& panel(QStatusBar& barra, const char* clave) {
    // findChild searches the whole subtree by object name, so a panel nested inside another widget
    // of the bar is still found.
    auto* encontrado = barra.findChild<QLabel*>(QString::fromLatin1(clave));
    if (!encontrado)
        throw plataforma::RuntimeError(
            plataforma::numero::ElementoNoEncontrado,
            QStringLiteral("No existe el panel ") + QString::fromLatin1(clave));
    return *encontrado;
}

}  // namespace

void AplicarEstilo(Global& global, QWidget& ventana) {
    // The user's choice is kept with the program's own files; the skins
    // are shipped with it.
    const QString carpeta = global.gUtilidades.carpeta(plataforma::carpetaAplicacion());
    const QString estilos = global.gUtilidades.carpeta(plataforma::carpetaArchivosInstalados());
    // 1. and 2.
    global.gEstilo = EleccionEstilo::numeroDelUsuario(carpeta, global.gDatosEquipo.usuarioEstacion());
    const EleccionEstilo eleccion = EleccionEstilo::porNumero(global.gEstilo);
    const QString hoja = eleccion.hojaDeEstilo(estilos);
    // An empty sheet keeps the window's current look rather than clearing it.
    if (!hoja.isEmpty()) ventana.setStyleSheet(hoja);
}

void MostrarDatosSesion(Global& global, QStatusBar& barra, const QString& mensaje) {
    using plataforma::ejecutarSaltandoErrores;
    datos::DB_Dll& db = global.DB;
    ejecutarSaltandoErrores({[&] { panel(barra, "MENSAJE").setText(mensaje); }});
    // The server panel is empty only until the banner is written.
    bool escrito = false;
    // If the SERVER panel is missing, this step fails and `escrito` stays false, so the banner
    // steps below still run and each fails on its own.
    ejecutarSaltandoErrores({[&] { escrito = !panel(barra, "SERVER").text().isEmpty(); }});
    if (escrito) return;
    CajaDeLaSesion caja(global);
    ejecutarSaltandoErrores({
        [&] { panel(barra, "SERVER").setText(QStringLiteral("Srv: ") + db.gServidor); },
        [&] { panel(barra, "USUARIO").setText(QStringLiteral("Uid: ") + db.gUsuario); },
        [&] {
            QLabel& base = panel(barra, "BASEDEDATOS");
            base.setText(QStringLiteral("Db: ") + db.gDBName);
            base.setToolTip(plataforma::ui::ayudaLiteral(base.text()));
        },
        [&] { caja.completarNumero(); },
        [&] { caja.buscarDescripcion(); },
        [&] { caja.registrarSiFalta(); },
        // The description is read even when the bar has no panel for it.
        [&] {
            const QString texto = caja.textoDelPanel();
            panel(barra, "CAJA").setText(texto);
        },
        [&] { panel(barra, "VERSION").setText(textoVersion(QCoreApplication::applicationVersion())); },
        [&] {
            // The tooltips are set after all the texts, so they show the final values. A missing
            // panel ends this loop, and the panels after it get no tooltip.
            for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"}) {
                QLabel& p = panel(barra, clave);
                p.setToolTip(plataforma::ui::ayudaLiteral(p.text()));
            }
        },
    });
}

QString textoVersion(const QString& version) {
    // For "2.10.03" this gives 2, 10 and 3, so the result is "V.2.10.3". Text with no leading
    // number is null and falls back to the build's version constants.
    QVersionNumber numero = QVersionNumber::fromString(version);
    if (numero.isNull())
        numero = QVersionNumber(QUINTARO_VERSION_MAJOR, QUINTARO_VERSION_MINOR, QUINTARO_VERSION_PATCH);
    return QStringLiteral("V.") + QString::number(numero.majorVersion()) + u'.' +
           QString::number(numero.minorVersion()) + u'.' + QString::number(numero.microVersion());
}

}  // namespace sesion
