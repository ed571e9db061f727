#pragma once

#include "platform/ui/EtiquetaRecortable.h"

namespace conciliacion {

// One panel of the status bar: a sunken label that asks for its whole text,
// and never less than the suite's default panel width (1440 twips), but
// gives way when the bar is narrower, so the bar never keeps the window from
// shrinking. The bar's panels share its width (RepartoPaneles): a panel that
// gets less than its text shows it cut with "…" and tells it whole in its
// tooltip.
class PanelEstado : public plataforma::ui::EtiquetaRecortable {
    Q_OBJECT
public:
    PanelEstado(const QString& clave, const QString& texto, QWidget* padre = nullptr);

    // The width that shows its whole text.
    int anchoNatural() const;
    // The width the bar gives it; -1 gives it its natural one.
    void asignarAncho(int ancho);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int asignado_ = -1;
};

}  // namespace conciliacion
