#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace plataforma::twips {

// The suite's forms give their sizes and positions in twips (1/1440 inch),
// and the remembered column widths are stored in them; the screen works in
// pixels at 96 dpi, where one pixel is 15 twips.
inline constexpr int PorPixel = 15;

// The forms were drawn for the suite's 8-point dialog font at 96 dpi, which is
// 11 pixels high; the toolkit's 8-point font at 96 dpi is the same.
inline constexpr int AltoLetraDiseno = 11;

inline int aPixeles(double twips) { return static_cast<int>(std::lround(twips / PorPixel)); }

inline constexpr int desdePixeles(int pixeles) { return pixeles * PorPixel; }

inline QRect rectangulo(int izquierda, int arriba, int ancho, int alto) {
    return QRect(aPixeles(izquierda), aPixeles(arriba), aPixeles(ancho), aPixeles(alto));
}

// How much larger than the design font a font is, by the height of their
// lines in the same family (a larger point size or a higher font dpi both
// count); never below 1, so a window keeps its design sizes at the design
// font and at smaller ones.
inline double escalaDeLetra(const QFont& letra) {
    QFont diseno(letra);
    diseno.setPixelSize(AltoLetraDiseno);
    const double alto = QFontMetricsF(diseno).height();
    if (alto <= 0) return 1.0;
    return std::max(1.0, QFontMetricsF(letra).height() / alto);
}

// The same, for a form whose sizes follow its font.
inline int aPixeles(double twips, double escala) { return aPixeles(twips * escala); }

inline QRect rectangulo(int izquierda, int arriba, int ancho, int alto, double escala) {
    return QRect(
        aPixeles(izquierda, escala), aPixeles(arriba, escala), aPixeles(ancho, escala), aPixeles(alto, escala));
}

inline int desdePixeles(int pixeles, double escala) {
    return static_cast<int>(std::lround(desdePixeles(pixeles) / escala));
}

}  // namespace plataforma::twips
