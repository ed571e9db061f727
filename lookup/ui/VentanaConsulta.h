#pragma once

#include "lookup/core/SolicitudConsulta.h"
#include "platform/RuntimeError.h"

#include <QDialog>

class QKeyEvent;

namespace sesion {
class Global;
}

namespace consultas {

// What both lookup windows share. Each is built on the request the lookup
// service hands it: the request's fields are the window's public
// properties, so the service hands one over whole and reads the results
// back whole. Enter accepts and Esc cancels from anywhere in the window;
// cancel releases the results; the window loads when it is first shown, and
// its closing empties it once after every load.
class VentanaConsulta : public QDialog, public SolicitudConsulta {
    Q_OBJECT
public:
    // The window's load (runs again for every new search).
    virtual void cargar() = 0;
    // The accept command: collects the results and hides the window.
    virtual void aceptar() = 0;
    // The cancel command: nothing picked, the returned columns and values
    // released, the window hidden.
    void cancelar();
    // The window's closing: what the window empties, once after each load. A
    // failure is shown to the user.
    void descargar();

protected:
    VentanaConsulta(sesion::Global& global, const SolicitudConsulta& solicitud, QWidget* padre);

    // For each window's destructor, where the window's own emptying can still
    // run; nothing escapes it.
    void descargarAlDestruir() noexcept;
    // A load begins: the closing has something to empty again.
    void empezarCarga();
    // Enter accepts and Esc cancels; true when the key was one of them. The
    // windows' search boxes, whose keys the windows filter, hand theirs here.
    bool teclaDeCierre(const QKeyEvent* evento);
    int tratarError(const plataforma::RuntimeError& error, const QString& rutina);

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // What the window's closing empties.
    virtual void vaciar() = 0;

    sesion::Global& global_;

private:
    bool cargada_ = false;
    bool descargada_ = false;
};

}  // namespace consultas
