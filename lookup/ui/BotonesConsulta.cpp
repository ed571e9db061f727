#include "lookup/ui/BotonesConsulta.h"

#include <QFrame>
#include <QPushButton>

namespace consultas {

namespace {

QPushButton* boton(const char* texto, const char* nombre, QFrame* marco) {
    auto* b = new QPushButton(QString::fromUtf8(texto), marco);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

}  // namespace

BotonesConsulta BotonesConsulta::crear(QFrame* marco) {
    BotonesConsulta botones{
        boton("&Aceptar", "cmdAceptar", marco), boton("&Cancelar", "cmdCancelar", marco),
        boton("&Nueva Busqueda", "CmdNueva", marco)};
    // Enter accepts from the search boxes and the list; on a focused button it
    // presses that button, so Enter on "Cancelar" cancels.
    botones.aceptar->setDefault(true);
    botones.aceptar->setAccessibleDescription(QStringLiteral("Devuelve la fila elegida. Tecla Enter."));
    botones.cancelar->setAccessibleDescription(QStringLiteral("Cierra sin elegir ninguna fila. Tecla Esc."));
    botones.nueva->setAccessibleDescription(QStringLiteral("Vuelve a la consulta del principio, sin búsquedas."));
    return botones;
}

}  // namespace consultas
