#include "platform/ui/LugarEnPantalla.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace plataforma::ui {

namespace {

// Runs ajustar every time its window is shown; lives as the window's child.
// It waits for the show to end (ShowToParent comes after it): a dialog takes
// its place, centred over its parent, while it is being shown, and a window
// moved before that would keep its place instead.
class Vigia : public QObject {
public:
    explicit Vigia(QWidget& ventana) : QObject(&ventana), ventana_(ventana) { ventana.installEventFilter(this); }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == &ventana_ && evento->type() == QEvent::ShowToParent) LugarEnPantalla::ajustar(ventana_);
        return QObject::eventFilter(objeto, evento);
    }

private:
    QWidget& ventana_;
};

const QScreen* pantallaDe(const QWidget& ventana) {
    if (const QScreen* propia = ventana.screen()) return propia;
    return QGuiApplication::primaryScreen();
}

// A large enough size for a window on no screen at all.
constexpr int SinLimite = 1 << 20;

}  // namespace

QMargins LugarEnPantalla::marco(const QWidget& ventana) {
    const QRect cliente = ventana.geometry();
    const QRect exterior = ventana.frameGeometry();
    const QMargins real(
        cliente.left() - exterior.left(), cliente.top() - exterior.top(), exterior.right() - cliente.right(),
        exterior.bottom() - cliente.bottom());
    // A title bar at least as tall as the style draws one, or as a line of
    // the title's text with some room, whichever is taller; borders as the
    // style's frames.
    const QStyle* estilo = ventana.style();
    const int borde = std::max(1, estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &ventana));
    const int titulo =
        std::max(estilo->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ventana), ventana.fontMetrics().height() + 8);
    const QMargins previsto(borde, titulo + borde, borde, borde);
    // A window system that draws no frame at all (the offscreen platform
    // draws a thin one) is believed once the window has been framed.
    if (ventana.isVisible() && real != QMargins()) return real;
    return QMargins(
        std::max(real.left(), previsto.left()), std::max(real.top(), previsto.top()),
        std::max(real.right(), previsto.right()), std::max(real.bottom(), previsto.bottom()));
}

QRect LugarEnPantalla::disponible(const QWidget& ventana) {
    const QScreen* pantalla = pantallaDe(ventana);
    return pantalla ? pantalla->availableGeometry() : QRect();
}

QSize LugarEnPantalla::tamanoMaximo(const QWidget& ventana) {
    const QRect area = disponible(ventana);
    if (area.isEmpty()) return QSize(SinLimite, SinLimite);
    const QMargins m = marco(ventana);
    return QSize(std::max(1, area.width() - m.left() - m.right()), std::max(1, area.height() - m.top() - m.bottom()));
}

QSize LugarEnPantalla::acotado(const QWidget& ventana, const QSize& tamano) {
    return tamano.boundedTo(tamanoMaximo(ventana));
}

void LugarEnPantalla::ajustar(QWidget& ventana) {
    const QRect area = disponible(ventana);
    if (area.isEmpty()) return;
    const QSize maximo = tamanoMaximo(ventana);
    const QSize minimo = ventana.minimumSize();
    if (minimo.width() > maximo.width() || minimo.height() > maximo.height())
        ventana.setMinimumSize(minimo.boundedTo(maximo));
    const QRect antes = ventana.geometry();
    const QSize tamano = ventana.size().boundedTo(maximo);
    if (tamano != ventana.size()) ventana.resize(tamano);
    // A window not shown yet has no place: its show gives it one (a dialog
    // is centred over its parent unless it was moved before).
    if (!ventana.isVisible()) return;

    const QMargins m = marco(ventana);
    QRect exterior(antes.topLeft() - QPoint(m.left(), m.top()), tamano.grownBy(m));
    if (tamano != antes.size()) exterior.moveCenter(antes.center());
    const int x = std::clamp(exterior.left(), area.left(), std::max(area.left(), area.right() + 1 - exterior.width()));
    const int y = std::clamp(exterior.top(), area.top(), std::max(area.top(), area.bottom() + 1 - exterior.height()));
    const QPoint lugar(x + m.left(), y + m.top());
    if (lugar != ventana.geometry().topLeft()) ventana.move(x, y);
}

void LugarEnPantalla::mantener(QWidget& ventana) {
    new Vigia(ventana);
    ajustar(ventana);
}

}  // namespace plataforma::ui
