/*
 * Draws a tool button's bevel through the style, then its picture centred at the top and its
 * caption wrapped under it. areaTexto and OpcionesTexto are public so code outside can measure the
 * caption with the same rect and flags. Enter, with no modifier other than the keypad's, clicks
 * the button.
 */
#include "reconciliation/BotonConDibujo.h"

#include <QKeyEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace conciliacion {

BotonConDibujo::BotonConDibujo(QWidget* padre) : QToolButton(padre) { setToolButtonStyle(Qt::ToolButtonTextUnderIcon); }

void BotonConDibujo::paintEvent(QPaintEvent*) {
    QStylePainter pintor(this);
    QStyleOptionToolButton opcion;
    initStyleOption(&opcion);
    // The style draws the bevel only; picture and caption are placed here.
    opcion.text.clear();
    opcion.icon = QIcon();
    pintor.drawComplexControl(QStyle::CC_ToolButton, opcion);

    // The same insets as areaTexto; keep the two in step, or the caption overlaps the picture.
    const QRect area = rect().adjusted(3, 4, -3, -3);
    const QSize lado = iconSize();
    const QRect dibujo(area.center().x() - lado.width() / 2, area.top(), lado.width(), lado.height());
    icon().paint(&pintor, dibujo, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    pintor.drawText(areaTexto(), OpcionesTexto, text());
}

QRect BotonConDibujo::areaTexto() const {
    const QRect area = rect().adjusted(3, 4, -3, -3);
    // 3 pixels under the picture. A button 60 high with a 32-pixel icon gives an area from 4 to
    // 56, so the caption starts at 39 and is 18 high.
    const int arriba = area.top() + iconSize().height() + 3;
    return QRect(area.left(), arriba, area.width(), area.bottom() - arriba + 1);
}

void BotonConDibujo::keyPressEvent(QKeyEvent* evento) {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // The keypad modifier is ignored so keypad Enter counts too; Shift+Enter and the like go to
    // the base class.
    if (enter && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        evento->accept();
        return;
    }
    QToolButton::keyPressEvent(evento);
}

}  // namespace conciliacion
