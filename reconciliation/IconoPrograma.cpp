/*
 * Draws the resource SVG afresh at each side that lados() lists and gathers the pixmaps into one
 * icon; an SVG that cannot be read gives an empty icon.
 */
#include "reconciliation/IconoPrograma.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace conciliacion {

QIcon IconoPrograma::icono() {
    QSvgRenderer dibujo(QStringLiteral(":/iconos/quintaro.svg"));
    QIcon icono;
    if (!dibujo.isValid()) return icono;
    for (const int lado : lados()) {
        QPixmap imagen(lado, lado);
        // A new pixmap's contents are undefined, so it is cleared to keep everything outside the
        // drawing see-through.
        imagen.fill(Qt::transparent);
        QPainter pintor(&imagen);
        dibujo.render(&pintor);
        // Painting must end before the pixmap is handed to the icon.
        pintor.end();
        icono.addPixmap(imagen);
    }
    return icono;
}

}  // namespace conciliacion
