/*
 * Connects the lookup service to its two windows. Each call builds a fresh dialog on the caller's
 * request, runs it modally, then copies the dialog's SolicitudConsulta part back into the request,
 * results included. The list window is also given a settings reader and a launcher bound to the
 * session. It is either filled with fixed options or loaded from its statement.
 */
#include "lookup/ui/VentanasConsulta.h"

#include "lookup/core/Lib_ClsCons3.h"
#include "lookup/ui/Lib_FrmCons3.h"
#include "lookup/ui/Lib_FrmCons3Tree.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "session/core/Configuracion.h"
#include "session/core/Global.h"
#include "session/core/MenuExes.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace twips = plataforma::twips;

namespace consultas {

namespace {

void conectarConLaSesion(sesion::Global& global, Lib_FrmCons3& ventana) {
    // Both functions capture the session by reference, so the session must outlive the window.
    ventana.leerAjuste = [&global](const QString& clave) { return sesion::Cfg(global, clave); };
    ventana.lanzador = [&global](const QString& destino, const QString& parametro, int) {
        QString enviado = parametro;
        std::int32_t proceso = 0;
        // The process number and the third argument are not used.
        sesion::MenuExes(global, destino, enviado, proceso);
    };
}

void desmarcarFilas(QTreeWidget& lista) {
    // Only top-level rows are unchecked.
    for (int i = 0; i < lista.topLevelItemCount(); ++i) lista.topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// An option list: one column titled with the list's title, as wide as the
// list, one row per option, and the window as wide as its longest text.
void ponerOpciones(const SolicitudConsulta& e, Lib_FrmCons3& ventana) {
    ventana.setWindowTitle(e.Titulo);
    ventana.CmdNueva()->hide();
    // The window's own load runs first; its list is then replaced with the request's options.
    ventana.cargar();

    QTreeWidget& lista = *ventana.ListView1();
    if (QComboBox* primera = ventana.CmbSearch(0)) primera->setFixedWidth(lista.width());
    lista.clear();
    lista.setColumnCount(1);
    lista.setHeaderLabels({e.Titulo});
    lista.setColumnWidth(0, lista.viewport()->width());
    for (const SolicitudConsulta::Opcion& opcion : e.opciones) {
        auto* fila = new QTreeWidgetItem(&lista, QStringList{opcion.texto});
        if (e.CheckBoxes) fila->setCheckState(0, opcion.marcada ? Qt::Checked : Qt::Unchecked);
    }

    // The request's width in twips sets the window's width, kept within the screen; the height is
    // unchanged.
    const int ancho = twips::aPixeles(static_cast<double>(e.AnchoTwips));
    ventana.resize(plataforma::ui::LugarEnPantalla::acotado(ventana, QSize(ancho, ventana.height())));
}

}  // namespace

Lib_ClsCons3& VentanasConsulta::servicio(sesion::Global& global) {
    Lib_ClsCons3& servicio = global.gClsCons3();
    // Handlers already installed are kept; only empty ones are filled. Both capture the session by
    // reference.
    if (!servicio.mostrarLista) servicio.mostrarLista = [&global](SolicitudConsulta& s) { mostrarLista(global, s); };
    if (!servicio.mostrarArbol) servicio.mostrarArbol = [&global](SolicitudConsulta& s) { mostrarArbol(global, s); };
    return servicio;
}

// The window takes the request whole and, once hidden, gives it back whole
// with its results.
void VentanasConsulta::mostrarLista(sesion::Global& global, SolicitudConsulta& solicitud) {
    Lib_FrmCons3 ventana(global, solicitud);
    conectarConLaSesion(global, ventana);
    if (solicitud.listaDeOpciones) {
        ponerOpciones(solicitud, ventana);
    } else {
        ventana.cargar();
        if (solicitud.desmarcarFilas) desmarcarFilas(*ventana.ListView1());
    }
    ventana.exec();
    // The returned column is cleared before copying back, so the requester receives it empty.
    ventana.CampoDevuelto.clear();
    // Assigning the window copies only its SolicitudConsulta base into the caller's request.
    solicitud = ventana;
}

void VentanasConsulta::mostrarArbol(sesion::Global& global, SolicitudConsulta& solicitud) {
    Lib_FrmCons3Tree ventana(global, solicitud);
    ventana.exec();
    solicitud = ventana;
}

}  // namespace consultas
