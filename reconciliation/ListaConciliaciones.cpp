#include "reconciliation/ListaConciliaciones.h"

#include "platform/ui/AyudaLiteral.h"
#include "platform/ui/Twips.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/OrdenCeldas.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QStyledItemDelegate>
#include <array>
#include <vector>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {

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

// Every cell tells its whole text as its tooltip, for the ones a narrow
// column cuts; a row's own tooltip (an opening in force) goes first.
class CeldaConAyuda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                   const QModelIndex& indice) override {
        const QString propia = indice.data(Qt::ToolTipRole).toString();
        const QString texto = propia.isEmpty() ? indice.data(Qt::DisplayRole).toString().trimmed() : propia;
        if (evento->type() != QEvent::ToolTip || texto.isEmpty())
            return QStyledItemDelegate::helpEvent(evento, vista, opcion, indice);
        QToolTip::showText(evento->globalPos(), plataforma::ui::ayudaLiteral(texto), vista, vista->visualRect(indice));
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

QStringList encabezados() {
    QStringList textos;
    for (const Columna& c : columnas) textos << QString::fromUtf8(c.encabezado);
    return textos;
}

}  // namespace

ListaConciliaciones::ListaConciliaciones(QWidget* padre) : QTreeView(padre), modelo_(encabezados()) {
    setObjectName(QStringLiteral("Lvw"));
    setModel(&modelo_);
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

void ListaConciliaciones::prepararColumnas() {
    modelo_.vaciar();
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
    QTreeView::resizeEvent(evento);
    repartirAncho();
}

int ListaConciliaciones::agregarFila(const QString& identificador) { return modelo_.agregar(identificador); }

void ListaConciliaciones::mostrarAgregadas() { modelo_.mostrarAgregadas(); }

void ListaConciliaciones::ponerCelda(int fila, int posicion, const QString& texto) {
    modelo_.ponerCelda(fila, posicion, texto);
}

void ListaConciliaciones::ponerAyuda(int fila, const QString& texto) {
    if (fila != Ninguna) modelo_.ponerAyuda(fila, texto);
}

void ListaConciliaciones::ponerIcono(int fila, const QString& claveIcono) { modelo_.ponerIcono(fila, claveIcono); }

void ListaConciliaciones::ponerEstado(int fila, const QString& claveIcono) {
    ponerIcono(fila, claveIcono);
    ponerCelda(fila, 9, ImagenesEstado::textoEstado(claveIcono));
}

// A load starts on an empty list: its first row added is the top one until
// the sort moves it, and the selection follows it there.
void ListaConciliaciones::terminarCarga() {
    mostrarAgregadas();
    const QPersistentModelIndex primera = modelo_.index(0, 0);
    aplicarOrden();
    if (primera.isValid()) setCurrentIndex(primera);
}

QString ListaConciliaciones::texto(int fila, int posicion) const {
    return modelo_.index(fila, posicion).data(Qt::DisplayRole).toString();
}

QString ListaConciliaciones::ayuda(int fila, int posicion) const {
    return modelo_.index(fila, posicion).data(Qt::ToolTipRole).toString();
}

QString ListaConciliaciones::claveDe(int fila) const {
    return fila >= 0 && fila < cantidadFilas() ? modelo_.clave(fila) : QString();
}

QString ListaConciliaciones::claveIconoDe(int fila) const {
    return fila >= 0 && fila < cantidadFilas() ? modelo_.claveIcono(fila) : QString();
}

QRect ListaConciliaciones::rectanguloDe(int fila) const {
    return visualRect(modelo_.index(fila, 0)).united(visualRect(modelo_.index(fila, Columnas - 1)));
}

void ListaConciliaciones::seleccionar(int fila) { setCurrentIndex(modelo_.index(fila, 0)); }

void ListaConciliaciones::quitarFila(int fila) {
    if (fila != Ninguna) modelo_.quitar(fila);
}

int ListaConciliaciones::filaSeleccionada() const {
    const QModelIndexList elegidas = selectionModel()->selectedRows();
    return elegidas.isEmpty() ? Ninguna : elegidas.first().row();
}

QString ListaConciliaciones::celda(int posicion) const {
    const int fila = filaSeleccionada();
    return fila == Ninguna ? QString() : texto(fila, posicion);
}

QString ListaConciliaciones::iconKey() const { return claveIconoDe(filaSeleccionada()); }


void ListaConciliaciones::setIconKey(const QString& claveIcono) {
    if (const int fila = filaSeleccionada(); fila != Ninguna) ponerIcono(fila, claveIcono);
}

void ListaConciliaciones::setCell(int posicion, const QString& texto) {
    if (const int fila = filaSeleccionada(); fila != Ninguna) ponerCelda(fila, posicion, texto);
}

void ListaConciliaciones::setEstado(const QString& claveIcono) {
    if (const int fila = filaSeleccionada(); fila != Ninguna) ponerEstado(fila, claveIcono);
}

void ListaConciliaciones::ordenarPorColumna(int columna) {
    ordenada_ = true;
    columnaOrden_ = columna;
    orden_ = orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    aplicarOrden();
}

// The heading's arrow shows the order in force, also after a load has
// rebuilt the columns.
void ListaConciliaciones::aplicarOrden() {
    if (!ordenada_) return;
    const Clase clase = columnaOrden_ >= 0 && columnaOrden_ < Columnas ? columnas[columnaOrden_].clase : Clase::Texto;
    std::vector<OrdenCeldas::Clave> claves;
    claves.reserve(std::size_t(cantidadFilas()));
    for (int fila = 0; fila < cantidadFilas(); ++fila)
        claves.push_back(ordenCeldas_.clave(clase, modelo_.celda(fila, columnaOrden_)));
    modelo_.sortear([&](int a, int b) { return ordenCeldas_.menor(claves[std::size_t(a)], claves[std::size_t(b)]); },
                    orden_);
    header()->setSortIndicator(columnaOrden_, orden_);
    header()->setSortIndicatorShown(true);
}

}  // namespace conciliacion
