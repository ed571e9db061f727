/*
 * Removes control characters on every edit and always answers Acceptable, so the box never refuses
 * input; it only changes it.
 */
#include "platform/ui/ValidadorSinControles.h"

#include "platform/FuncionesBasicas.h"

#include <QComboBox>
#include <QLineEdit>

namespace plataforma::ui {

// What was removed before the cursor moves it back as far.
QValidator::State ValidadorSinControles::validate(QString& texto, int& posicion) const {
    const QString limpio = plataforma::textoSinControles(texto, false);
    if (limpio.size() != texto.size()) {
        // The cursor's new place is the cleaned length of the text before it, so removed
        // characters before the cursor move it back by their count.
        const qsizetype antes = plataforma::textoSinControles(texto.left(posicion), false).size();
        posicion = static_cast<int>(antes);
    }
    texto = limpio;
    return Acceptable;
}

void ValidadorSinControles::fixup(QString& texto) const { texto = plataforma::textoSinControles(texto, false); }

// The validator's parent is the box, so it goes with the box.
void ValidadorSinControles::en(QLineEdit& caja) { caja.setValidator(new ValidadorSinControles(&caja)); }

void ValidadorSinControles::en(QComboBox& caja) { caja.setValidator(new ValidadorSinControles(&caja)); }

}  // namespace plataforma::ui
