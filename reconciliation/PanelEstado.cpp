/*
 * Status bar panel whose width request can be set from outside: sizeHint gives the width assigned
 * by the bar's sharing, or else the natural one. minimumSizeHint asks for no width at all, so the
 * layout can always shrink it.
 */
#include "reconciliation/PanelEstado.h"

#include "platform/ui/Twips.h"

#include <algorithm>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {
constexpr int AnchoPredeterminado = 1440;  // twips
}

PanelEstado::PanelEstado(const QString& clave, const QString& texto, QWidget* padre)
    : EtiquetaRecortable(texto, padre) {
    setObjectName(clave);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);  // server, database, user and register names, shown as written
}

int PanelEstado::anchoNatural() const {
    return std::max({QLabel::sizeHint().width(), anchoParaElTexto(), twips::aPixeles(AnchoPredeterminado)});
}

void PanelEstado::asignarAncho(int ancho) {
    // Skipping an unchanged width avoids an updateGeometry, which would prompt another layout
    // request and another sharing round.
    if (ancho == asignado_) return;
    asignado_ = ancho;
    updateGeometry();
}

QSize PanelEstado::sizeHint() const {
    return {asignado_ >= 0 ? asignado_ : anchoNatural(), QLabel::sizeHint().height()};
}

QSize PanelEstado::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

}  // namespace conciliacion
