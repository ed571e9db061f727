#pragma once

#include <QToolButton>

namespace conciliacion {

// A command button with its picture above the caption, the caption wrapped
// over as many lines as the button's width asks ("Ver Historial de Acciones"
// fits in two), as the suite's graphical buttons show it. An "&" in the
// caption underlines the next letter, which Alt then presses; Enter presses
// the button when it has the focus, as Space does.
class BotonConDibujo : public QToolButton {
    Q_OBJECT
public:
    explicit BotonConDibujo(QWidget* padre = nullptr);

    // Where the caption goes: under the picture, inside the bevel.
    QRect areaTexto() const;
    static constexpr int OpcionesTexto = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
};

}  // namespace conciliacion
