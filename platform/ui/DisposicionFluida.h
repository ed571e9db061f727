#pragma once

#include <QLayout>
#include <QList>

namespace plataforma::ui {

// A row of controls that goes on to a second row (and a third...) when its
// widget is narrower than the row: each item keeps its own width and goes
// whole to the next row, never squeezed under the next one. Put a caption
// and its box in one widget to keep them together. Hidden items take no
// room. The widget's height follows its width (heightForWidth).
class DisposicionFluida : public QLayout {
public:
    explicit DisposicionFluida(QWidget* padre = nullptr, int separacionHorizontal = 6, int separacionVertical = 4);
    ~DisposicionFluida() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int ancho) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& lugar) override;

private:
    // Places the items in `lugar` (or only measures, when `colocar` is false);
    // answers the height they take.
    int ordenar(const QRect& lugar, bool colocar) const;

    QList<QLayoutItem*> items_;
    int separacionHorizontal_;
    int separacionVertical_;
};

}  // namespace plataforma::ui
