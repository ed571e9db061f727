#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace plataforma::ui {

// Where a top-level window may go: the available part of its screen (the
// screen it is on, else the primary one), without the desktop's panels. A
// window sized for its font and its design can ask for more than that on a
// small screen, a large font or a screen scaled by 2; every window of the
// program is kept inside it, frame and title bar included, and opens no
// larger than it. A window whose controls need more room than that scrolls
// them inside (or wraps them): keeping them apart is the window's own work.
class LugarEnPantalla {
public:
    // The window's frame and title bar: as the window system drew them once
    // it has framed the window, and until then (or with a window system
    // that reports a thinner one) what the style expects them to take.
    static QMargins marco(const QWidget& ventana);

    // The available part of the window's screen; empty without a screen.
    static QRect disponible(const QWidget& ventana);

    // The largest size of the window (its client area) whose frame fits the
    // available part; very large without a screen.
    static QSize tamanoMaximo(const QWidget& ventana);

    // A size for the window no larger than tamanoMaximo.
    static QSize acotado(const QWidget& ventana, const QSize& tamano);

    // Caps the window's minimum size and its size to tamanoMaximo, and moves
    // a window on screen, frame included, inside the available part: when it
    // had to shrink, around the same centre.
    static void ajustar(QWidget& ventana);

    // ajustar now and every time the window is shown (a dialog is placed by
    // its show, and the frame is known only then).
    static void mantener(QWidget& ventana);
};

}  // namespace plataforma::ui
