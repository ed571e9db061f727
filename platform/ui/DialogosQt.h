#pragma once

#include "platform/Dialogos.h"

class QWidget;

namespace plataforma {

// The program's standard boxes on screen: message boxes with the run-time's
// button sets, icons and answer codes (Spanish captions), input boxes and the
// date picker. Every box is modal and centred over the window the user works
// in (the active one, else `padre`; with neither, over the screen).
class DialogosQt : public Dialogos {
public:
    explicit DialogosQt(QWidget* padre = nullptr) : padre_(padre) {}

    void setPadre(QWidget* padre) { padre_ = padre; }

    int mensaje(const QString& texto, int estilo, const QString& titulo) override;
    QString entrada(const QString& pregunta, const QString& titulo, const QString& predeterminado) override;
    QString elegirFecha(const QDate& inicial) override;

private:
    QWidget* ventanaDeLaCaja() const;

    QWidget* padre_;
};

}  // namespace plataforma
