/*
 * Sets items left to right and wraps them into rows. ordenar does one pass for both measuring
 * (heightForWidth, which places nothing) and placing (setGeometry), so the height asked for and
 * the rows drawn always agree. The layout owns the items in items_ and deletes them when it is
 * destroyed. sizeHint asks for everything in one row, and minimumSize asks only for the widest
 * item.
 */
#include "platform/ui/DisposicionFluida.h"

#include <QWidget>
#include <algorithm>

namespace plataforma::ui {

DisposicionFluida::DisposicionFluida(QWidget* padre, int separacionHorizontal, int separacionVertical)
    : QLayout(padre), separacionHorizontal_(separacionHorizontal), separacionVertical_(separacionVertical) {
    // Zero margins by default; the measures below still add any margins set later.
    setContentsMargins(0, 0, 0, 0);
}

// takeAt answers null once the list is empty, which ends the loop; each item is deleted here
// because the layout owns it.
DisposicionFluida::~DisposicionFluida() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void DisposicionFluida::addItem(QLayoutItem* item) { items_.append(item); }

int DisposicionFluida::count() const { return int(items_.size()); }

QLayoutItem* DisposicionFluida::itemAt(int indice) const {
    // An index out of range answers null, which is how QLayout's walks over the items stop.
    return indice >= 0 && indice < items_.size() ? items_.at(indice) : nullptr;
}

QLayoutItem* DisposicionFluida::takeAt(int indice) {
    return indice >= 0 && indice < items_.size() ? items_.takeAt(indice) : nullptr;
}

// No direction expands: every item keeps its sizeHint and is never stretched.
Qt::Orientations DisposicionFluida::expandingDirections() const { return {}; }

bool DisposicionFluida::hasHeightForWidth() const { return true; }

// Measures on a rect of zero height without placing anything; the answer is the height the rows
// need at that width.
int DisposicionFluida::heightForWidth(int ancho) const { return ordenar(QRect(0, 0, ancho, 0), false); }

// As narrow as its widest item: every other one then goes to a row of its own.
QSize DisposicionFluida::minimumSize() const {
    QSize minimo;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) minimo = minimo.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return minimo.grownBy(m);
}

// All in one row.
QSize DisposicionFluida::sizeHint() const {
    int ancho = 0;
    int alto = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        // Spacing goes only between items, so widths 50 and 30 with spacing 6 give 86.
        if (ancho > 0) ancho += separacionHorizontal_;
        ancho += item->sizeHint().width();
        alto = std::max(alto, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(ancho, alto).grownBy(m);
}

void DisposicionFluida::setGeometry(const QRect& lugar) {
    QLayout::setGeometry(lugar);
    ordenar(lugar, true);
}

int DisposicionFluida::ordenar(const QRect& lugar, bool colocar) const {
    const QRect area = lugar.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int altoFila = 0;
    // Each row's items are centred on the row's height, as a row of a box
    // layout centres a caption beside a taller box.
    QList<QPair<QLayoutItem*, int>> fila;
    const auto cerrarFila = [&] {
        if (colocar)
            for (const auto& [item, izquierda] : fila) {
                const QSize medida = item->sizeHint();
                // Centres each item on its row: in a row 24 high, an item 20 high goes 2 pixels
                // down.
                item->setGeometry(QRect(QPoint(izquierda, y + (altoFila - medida.height()) / 2), medida));
            }
        fila.clear();
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize medida = item->sizeHint();
        // Wraps only when the row already holds an item, so an item wider than the area gets a row
        // to itself and overflows. Example: area right edge 99, x 60: a width of 40 fits exactly,
        // and 41 wraps.
        if (!fila.isEmpty() && x + medida.width() > area.right() + 1) {
            cerrarFila();
            x = area.x();
            y += altoFila + separacionVertical_;
            altoFila = 0;
        }
        fila.append({item, x});
        // x carries a trailing spacing; the next item's fit test checks only its own right edge
        // against it.
        x += medida.width() + separacionHorizontal_;
        altoFila = std::max(altoFila, medida.height());
    }
    // Closes the last row; with no visible items the height is just the top and bottom margins.
    cerrarFila();
    const QMargins m = contentsMargins();
    return y + altoFila - lugar.y() + m.bottom();
}

}  // namespace plataforma::ui
