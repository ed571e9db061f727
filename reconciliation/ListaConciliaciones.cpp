#include "reconciliation/ListaConciliaciones.h"

#include "platform/ui/Twips.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/OrdenCeldas.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QStyledItemDelegate>
#include <array>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {

constexpr int RolClave = Qt::UserRole;
constexpr int RolClaveIcono = Qt::UserRole + 1;

using Clase = OrdenCeldas::Clase;

struct Columna {
    const char* encabezado;
    int anchoTwips;
    Clase clase;
};

constexpr std::array<Columna, ListaConciliaciones::Columnas> columnas{{
    {"", 500, Clase::Texto},
    {"Conc. Nro", 1000, Clase::Codigo},
    {"Cuenta", 1200, Clase::Texto},
    {"Descripción", 2500, Clase::Texto},
    {"Fecha", 1200, Clase::Fecha},
    {"Comentario", 1500, Clase::Texto},
    {"Periodo1", 2000, Clase::Periodo},
    {"Periodo2", 2000, Clase::Periodo},
    {"Tipo", 1000, Clase::Texto},
    {"Estado", 1000, Clase::Texto},
}};

// Rows compare by the cells of the sort column alone, as that column's kind
// of content orders.
class Fila : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& otra) const override {
        const auto* lista = static_cast<const ListaConciliaciones*>(treeWidget());
        if (!lista) return false;
        const int columna = lista->sortColumn();
        return lista->celdaMenor(columna, text(columna), otra.text(columna));
    }
};

// Every cell tells its whole text as its tooltip, for the ones a narrow
// column cuts; a row's own tooltip (an opening in force) goes first.
class CeldaConAyuda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                   const QModelIndex& indice) override {
        const QString texto = indice.data(Qt::DisplayRole).toString().trimmed();
        if (evento->type() != QEvent::ToolTip || !indice.data(Qt::ToolTipRole).toString().isEmpty() || texto.isEmpty())
            return QStyledItemDelegate::helpEvent(evento, vista, opcion, indice);
        QToolTip::showText(evento->globalPos(), texto, vista, vista->visualRect(indice));
        return true;
    }
};

// Identifiers are kept in their right-aligned code form (leading blanks), which
// is also what the column sorts by; on screen they show without the blanks.
class IdentificadorSinBlancos : public CeldaConAyuda {
public:
    using CeldaConAyuda::CeldaConAyuda;

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        opcion->text = opcion->text.trimmed();
    }
};

}  // namespace

ListaConciliaciones::ListaConciliaciones(QWidget* padre) : QTreeWidget(padre) {
    setObjectName(QStringLiteral("Lvw"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(ImagenesEstado::Lado, ImagenesEstado::Lado));
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    setItemDelegate(new CeldaConAyuda(this));
    setItemDelegateForColumn(1, new IdentificadorSinBlancos(this));
    connect(header(), &QHeaderView::sectionClicked, this, &ListaConciliaciones::ordenarPorColumna);
    prepararColumnas();
}

ListaConciliaciones::~ListaConciliaciones() { qDeleteAll(agregadas_); }

void ListaConciliaciones::prepararColumnas() {
    qDeleteAll(agregadas_);
    agregadas_.clear();
    clear();
    primeraAgregada_ = nullptr;
    setColumnCount(0);
    setColumnCount(Columnas);
    QStringList encabezados;
    for (const Columna& c : columnas) encabezados << QString::fromUtf8(c.encabezado);
    setHeaderLabels(encabezados);
    const double escala = twips::escalaDeLetra(font());
    for (int i = 0; i < Columnas; ++i)
        anchosBase_[i] = std::max(twips::aPixeles(columnas[i].anchoTwips, escala), anchoMinimo(i));
    repartirAncho();
}

// What a column needs whatever its design width: its heading with the sort
// arrow, and the whole of the texts of fixed form it holds (a date, a period
// of two, the longest state).
int ListaConciliaciones::anchoMinimo(int columna) const {
    constexpr int MargenCelda = 12;
    constexpr int MargenEncabezado = 28;
    const QFontMetrics medida = fontMetrics();
    const QFontMetrics medidaEncabezado = header()->fontMetrics();
    int ancho = medidaEncabezado.horizontalAdvance(QString::fromUtf8(columnas[columna].encabezado)) + MargenEncabezado;
    QStringList textos;
    switch (columnas[columna].clase) {
    case Clase::Fecha: textos << QStringLiteral("00/00/0000"); break;
    case Clase::Periodo: textos << QStringLiteral("00/00/0000-00/00/0000"); break;
    case Clase::Codigo:
    case Clase::Texto: break;
    }
    if (columna == Columnas - 1)
        for (const QString& clave : ImagenesEstado::claves())
            textos << ImagenesEstado::textoEstado(clave);
    for (const QString& t : textos) ancho = std::max(ancho, medida.horizontalAdvance(t) + MargenCelda);
    return ancho;
}

// Columns keep their widths while they fit; a wider list shares the room left
// among them in the proportions of the design.
void ListaConciliaciones::repartirAncho() {
    int suma = 0;
    for (const int a : anchosBase_) suma += a;
    const int disponible = viewport()->width();
    if (suma <= 0 || disponible <= suma) {
        for (int i = 0; i < Columnas; ++i) setColumnWidth(i, anchosBase_[i]);
        return;
    }
    int repartido = 0;
    for (int i = 0; i < Columnas; ++i) {
        const int ancho = i == Columnas - 1 ? disponible - repartido
                                            : static_cast<int>(static_cast<long long>(anchosBase_[i]) * disponible / suma);
        setColumnWidth(i, ancho);
        repartido += ancho;
    }
}

void ListaConciliaciones::resizeEvent(QResizeEvent* evento) {
    QTreeWidget::resizeEvent(evento);
    repartirAncho();
}

QTreeWidgetItem* ListaConciliaciones::agregarFila(const QString& clave) {
    auto* fila = new Fila();
    fila->setData(0, RolClave, clave);
    if (!primeraAgregada_) primeraAgregada_ = fila;
    agregadas_.append(fila);
    return fila;
}

void ListaConciliaciones::mostrarAgregadas() {
    if (agregadas_.isEmpty()) return;
    addTopLevelItems(agregadas_);
    agregadas_.clear();
}

void ListaConciliaciones::ponerCelda(QTreeWidgetItem* fila, int posicion, const QString& texto) {
    fila->setText(posicion, texto);
}

void ListaConciliaciones::ponerAyuda(QTreeWidgetItem* fila, const QString& texto) {
    if (!fila) return;
    for (const int columna : {0, Columnas - 1}) fila->setToolTip(columna, texto);
}

void ListaConciliaciones::ponerIcono(QTreeWidgetItem* fila, const QString& claveIcono) {
    auto icono = iconos_.find(claveIcono);
    if (icono == iconos_.end()) icono = iconos_.insert(claveIcono, ImagenesEstado::icono(claveIcono));
    fila->setData(0, RolClaveIcono, claveIcono);
    fila->setIcon(0, *icono);
}

QString ListaConciliaciones::claveDe(const QTreeWidgetItem* fila) {
    return fila ? fila->data(0, RolClave).toString() : QString();
}

QString ListaConciliaciones::claveIconoDe(const QTreeWidgetItem* fila) {
    return fila ? fila->data(0, RolClaveIcono).toString() : QString();
}

void ListaConciliaciones::terminarCarga() {
    mostrarAgregadas();
    aplicarOrden();
    if (primeraAgregada_) setCurrentItem(primeraAgregada_);
}

void ListaConciliaciones::quitarFila(QTreeWidgetItem* fila) {
    if (!fila) return;
    if (fila == primeraAgregada_) primeraAgregada_ = nullptr;
    delete fila;
}

QTreeWidgetItem* ListaConciliaciones::filaSeleccionada() const {
    const QList<QTreeWidgetItem*> elegidas = selectedItems();
    return elegidas.isEmpty() ? nullptr : elegidas.first();
}

QString ListaConciliaciones::celda(int posicion) const {
    const QTreeWidgetItem* fila = filaSeleccionada();
    return fila ? fila->text(posicion) : QString();
}

QString ListaConciliaciones::iconKey() const { return claveIconoDe(filaSeleccionada()); }

QString ListaConciliaciones::claveFila() const { return claveDe(filaSeleccionada()); }

void ListaConciliaciones::setIconKey(const QString& claveIcono) {
    if (QTreeWidgetItem* fila = filaSeleccionada()) ponerIcono(fila, claveIcono);
}

void ListaConciliaciones::setCell(int posicion, const QString& texto) {
    if (QTreeWidgetItem* fila = filaSeleccionada()) ponerCelda(fila, posicion, texto);
}

void ListaConciliaciones::ordenarPorColumna(int columna) {
    ordenada_ = true;
    columnaOrden_ = columna;
    orden_ = orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    aplicarOrden();
}

bool ListaConciliaciones::celdaMenor(int columna, const QString& a, const QString& b) const {
    const Clase clase = columna >= 0 && columna < Columnas ? columnas[columna].clase : Clase::Texto;
    return ordenCeldas_.menor(clase, a, b);
}

// The heading's arrow shows the order in force, also after a load has
// rebuilt the columns.
void ListaConciliaciones::aplicarOrden() {
    if (!ordenada_) return;
    sortItems(columnaOrden_, orden_);
    header()->setSortIndicator(columnaOrden_, orden_);
    header()->setSortIndicatorShown(true);
}

}  // namespace conciliacion
