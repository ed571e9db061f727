#pragma once

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

namespace consultas {

// What the lookup window's layout, load and keys share: a search box's
// height, which the list starts below and each column's box takes, and the
// colour a search box shows while it has the focus.
inline constexpr int AltoBusqueda = 330;  // twips

inline void colorDeFondo(QComboBox* caja, const QColor& color) {
    QPalette paleta = caja->palette();
    paleta.setColor(QPalette::Base, color);
    caja->setPalette(paleta);
    if (caja->lineEdit()) caja->lineEdit()->setPalette(paleta);
}

}  // namespace consultas
