#pragma once

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace plataforma::ui {

// The width a box of one line needs to show `texto` whole (a hint, the
// longest value it takes): the text, the 2 pixels a side the box keeps, its
// text margins, and what its style (a skin's border and padding included)
// keeps around the text area, measured as the box finds the area when it
// draws. The text's width is taken to the next whole pixel: on a screen
// scaled by a fraction (a larger font dpi) it is a fraction, and the box
// cuts a text that lacks a fraction of a pixel.
inline int anchoParaTexto(const QLineEdit& caja, const QString& texto) {
    QStyleOptionFrame opcion;
    opcion.initFrom(&caja);
    opcion.rect = QRect(0, 0, 1000, std::max(caja.height(), caja.fontMetrics().height()));
    opcion.lineWidth = caja.hasFrame() ? caja.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, &caja) : 0;
    opcion.midLineWidth = 0;
    opcion.state |= QStyle::State_Sunken;
    const QRect area = caja.style()->subElementRect(QStyle::SE_LineEditContents, &opcion, &caja);
    const int alrededor = opcion.rect.width() - area.width();
    const QMargins margenes = caja.textMargins();
    const int textoEntero = static_cast<int>(std::ceil(QFontMetricsF(caja.font()).horizontalAdvance(texto)));
    return textoEntero + 2 * 2 + margenes.left() + margenes.right() + alrededor;
}

}  // namespace plataforma::ui
