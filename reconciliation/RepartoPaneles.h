#pragma once

#include <QList>
#include <QObject>

class QStatusBar;

namespace conciliacion {

class PanelEstado;

// The status bar's width shared among its panels: each shows its whole text
// while they all fit; when they do not, the widest give way first, down to
// what the others keep, so a long server path is cut before a short version
// number, and an empty panel before either. Shares again whenever the bar
// changes its width or a panel its text.
class RepartoPaneles : public QObject {
    Q_OBJECT
public:
    explicit RepartoPaneles(QStatusBar& barra);

    void repartir();
    // The bar's width that shows every panel whole.
    int anchoNecesario() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QList<PanelEstado*> paneles() const;
    // What the bar takes besides its panels: margins, spacing, the grip.
    int ajenos(const QList<PanelEstado*>& paneles) const;

    QStatusBar& barra_;
};

}  // namespace conciliacion
