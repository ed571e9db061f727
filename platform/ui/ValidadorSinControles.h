#pragma once

#include <QValidator>

class QComboBox;
class QLineEdit;

namespace plataforma::ui {

// Keeps control characters out of a box of one line, whichever way they
// come (typed, pasted, dropped, composed by an input method): a NUL or an
// escape pasted from another program goes, a tab or a line break becomes a
// blank. The box shows, and its signals carry, only the cleaned text, so
// nothing the user cannot see reaches a statement or a file.
class ValidadorSinControles : public QValidator {
public:
    explicit ValidadorSinControles(QObject* padre) : QValidator(padre) {}

    State validate(QString& texto, int& posicion) const override;
    void fixup(QString& texto) const override;

    // Sets one on the box (an editable combo box: on its line).
    static void en(QLineEdit& caja);
    static void en(QComboBox& caja);
};

}  // namespace plataforma::ui
