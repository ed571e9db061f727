/*
 * Paints a one-line label cut with an ellipsis when its text is wider than its text area, and
 * shows the whole text as a tooltip; otherwise QLabel paints and answers tooltips as usual.
 * recortada drives both paintEvent and event, so the cut drawing and the tooltip always go
 * together.
 */
#include "platform/ui/EtiquetaRecortable.h"

#include "platform/ui/AyudaLiteral.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <cmath>

namespace plataforma::ui {

// Plain text, so the measured width is that of the characters painted, not of markup.
EtiquetaRecortable::EtiquetaRecortable(QWidget* padre) : QLabel(padre) { setTextFormat(Qt::PlainText); }

EtiquetaRecortable::EtiquetaRecortable(const QString& texto, QWidget* padre) : QLabel(texto, padre) {
    setTextFormat(Qt::PlainText);
}

QRect EtiquetaRecortable::areaTexto() const {
    const int m = margin();
    QRect area = contentsRect().adjusted(m, m, -m, -m);
    // A negative indent adds nothing here.
    if (indent() > 0) area.setLeft(area.left() + indent());
    return area;
}

int EtiquetaRecortable::anchoDelTexto() const {
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
}

bool EtiquetaRecortable::recortada() const { return anchoDelTexto() > areaTexto().width(); }

// Adds back the room outside the text area: a width of 100 with an area of 90 and text of 120
// gives 130.
int EtiquetaRecortable::anchoParaElTexto() const { return anchoDelTexto() + width() - areaTexto().width(); }

QString EtiquetaRecortable::ayudaMostrada() const {
    const QString propia = toolTip();
    if (!recortada()) return propia;
    const QString entera = ayudaLiteral(text());
    // A tooltip that already holds the whole text is kept as it is, so the text is not shown
    // twice.
    if (propia.contains(entera)) return propia;
    return propia.isEmpty() ? entera : entera + QStringLiteral("\n") + propia;
}

bool EtiquetaRecortable::event(QEvent* evento) {
    if (evento->type() == QEvent::ToolTip && recortada()) {
        const auto* ayuda = static_cast<QHelpEvent*>(evento);
        // Passing rect() hides the tooltip once the pointer leaves the label.
        QToolTip::showText(ayuda->globalPos(), ayudaMostrada(), this, rect());
        return true;
    }
    return QLabel::event(evento);
}

void EtiquetaRecortable::paintEvent(QPaintEvent* evento) {
    if (!recortada()) {
        QLabel::paintEvent(evento);
        return;
    }
    QPainter pintor(this);
    drawFrame(&pintor);
    const QRect area = areaTexto();
    // Cuts to the area's width so the "…" fits inside it.
    const QString cortado = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(
        &pintor, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(), cortado,
        foregroundRole());
}

}  // namespace plataforma::ui
