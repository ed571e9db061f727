#include "reconciliation/RepartoPaneles.h"

#include "reconciliation/PanelEstado.h"

#include <QEvent>
#include <QLayout>
#include <QStatusBar>
#include <algorithm>
#include <limits>
#include <vector>

namespace conciliacion {

RepartoPaneles::RepartoPaneles(QStatusBar& barra) : QObject(&barra), barra_(barra) { barra.installEventFilter(this); }

bool RepartoPaneles::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == &barra_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::LayoutRequest)) repartir();
    return QObject::eventFilter(objeto, evento);
}

QList<PanelEstado*> RepartoPaneles::paneles() const {
    QList<PanelEstado*> visibles;
    for (PanelEstado* p : barra_.findChildren<PanelEstado*>(Qt::FindDirectChildrenOnly))
        if (!p->isHidden()) visibles << p;
    return visibles;
}

int RepartoPaneles::ajenos(const QList<PanelEstado*>& lista) const {
    if (!barra_.layout()) return 0;
    // The layouts may still hold the panels' earlier widths.
    for (QLayout* disposicion : barra_.findChildren<QLayout*>()) disposicion->invalidate();
    barra_.layout()->invalidate();
    int propios = 0;
    for (const PanelEstado* p : lista) propios += p->sizeHint().width();
    return std::max(0, barra_.layout()->sizeHint().width() - propios);
}

int RepartoPaneles::anchoNecesario() const {
    const QList<PanelEstado*> lista = paneles();
    int necesario = ajenos(lista);
    for (const PanelEstado* p : lista) necesario += p->anchoNatural();
    return necesario;
}

void RepartoPaneles::repartir() {
    const QList<PanelEstado*> lista = paneles();
    if (lista.isEmpty()) return;
    const int disponible = barra_.width() - ajenos(lista);
    std::vector<int> pedidos;
    int total = 0;
    for (const PanelEstado* p : lista) {
        pedidos.push_back(p->anchoNatural());
        total += pedidos.back();
    }
    if (total <= disponible) {
        for (PanelEstado* p : lista) p->asignarAncho(-1);
        return;
    }
    // Short of room, an empty panel has nothing to show; the others get
    // what they ask up to a level that uses the room exactly.
    for (std::size_t i = 0; i < pedidos.size(); ++i)
        if (lista[qsizetype(i)]->text().isEmpty()) pedidos[i] = 0;
    std::vector<int> ordenados = pedidos;
    std::sort(ordenados.begin(), ordenados.end());
    int resto = std::max(0, disponible);
    int quedan = int(ordenados.size());
    for (const int pedido : ordenados) {
        if (pedido * quedan > resto) break;
        resto -= pedido;
        --quedan;
    }
    // Every panel under the level shows whole; with none left over (the
    // empty ones made the room), every one does.
    const int nivel = quedan > 0 ? resto / quedan : std::numeric_limits<int>::max();
    int sobrante = quedan > 0 ? resto % quedan : 0;
    for (std::size_t i = 0; i < pedidos.size(); ++i) {
        int ancho = std::min(pedidos[i], nivel);
        if (pedidos[i] > nivel && sobrante > 0) {
            ++ancho;
            --sobrante;
        }
        lista[qsizetype(i)]->asignarAncho(ancho);
    }
}

}  // namespace conciliacion
