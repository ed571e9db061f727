/*
 * Holds the behaviour shared by the lookup dialogs. It loads on first show, routes Enter and Esc
 * to accept and cancel, reports errors through the general error handler, and empties the window
 * on close. Emptying happens at most once per load, tracked by the cargada_ and descargada_ flags.
 */
#include "lookup/ui/VentanaConsulta.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "platform/Dialogos.h"
#include "platform/Pasos.h"
#include "session/core/Global.h"

#include <QKeyEvent>

namespace consultas {

VentanaConsulta::VentanaConsulta(sesion::Global& global, const SolicitudConsulta& solicitud, QWidget* padre)
    : QDialog(padre), SolicitudConsulta(solicitud), global_(global) {
    setWindowTitle(QStringLiteral("Consulta..."));
    setModal(true);
}

void VentanaConsulta::cancelar() {
    plataforma::ejecutarSaltandoErrores({
        [&] { soltarResultados(); },
        [&] { done(QDialog::Rejected); },
    });
}

void VentanaConsulta::descargar() {
    // Repeated closes, including the one from the destructor, empty the window only once until
    // empezarCarga clears the flag.
    if (descargada_) return;
    descargada_ = true;
    try {
        vaciar();
    } catch (const plataforma::RuntimeError& error) {
        // A failed emptying is shown as a critical message, not propagated.
        global_.dialogos.mensaje(error.Description(), plataforma::estilo::Critico, QStringLiteral("Aviso al Operador"));
    }
}

void VentanaConsulta::descargarAlDestruir() noexcept {
    try {
        descargar();
    } catch (...) {}
}

void VentanaConsulta::empezarCarga() {
    cargada_ = true;
    descargada_ = false;
}

bool VentanaConsulta::teclaDeCierre(const QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: aceptar(); return true;
        case Qt::Key_Escape: cancelar(); return true;
        default: return false;
    }
}

int VentanaConsulta::tratarError(const plataforma::RuntimeError& error, const QString& rutina) {
    return datos::TratamientoErroresGeneral(global_.DB, error, std::nullopt, rutina);
}

void VentanaConsulta::showEvent(QShowEvent* evento) {
    // A window already loaded by cargar before exec is not loaded a second time.
    if (!cargada_) cargar();
    QDialog::showEvent(evento);
}

void VentanaConsulta::keyPressEvent(QKeyEvent* evento) {
    // Only keys other than Enter and Esc reach QDialog's own handling.
    if (!teclaDeCierre(evento)) QDialog::keyPressEvent(evento);
}

void VentanaConsulta::closeEvent(QCloseEvent* evento) {
    descargar();
    QDialog::closeEvent(evento);
}

}  // namespace consultas
