#pragma once

#include <QLabel>

namespace plataforma::ui {

// A label of one line of data (a path, a name, a description) that may get
// less room than its text: it then shows the text cut with "…" at its end,
// never cut through a letter, and resting the pointer on it tells the
// whole text, before the label's own tooltip when it has one that does not
// already hold it. text() is always the whole text.
class EtiquetaRecortable : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetaRecortable(QWidget* padre = nullptr);
    explicit EtiquetaRecortable(const QString& texto, QWidget* padre = nullptr);

    // Whether the label shows its text cut at its current width.
    bool recortada() const;
    // The label's width that shows its whole text.
    int anchoParaElTexto() const;
    // What resting the pointer on it shows.
    QString ayudaMostrada() const;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QRect areaTexto() const;
    // The text's width to the next whole pixel (a fraction on a screen
    // scaled by a fraction).
    int anchoDelTexto() const;
};

}  // namespace plataforma::ui
