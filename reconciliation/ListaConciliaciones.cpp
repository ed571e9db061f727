#include "reconciliation/ListaConciliaciones.h"

#include "platform/ui/AyudaLiteral.h"
#include "platform/ui/Twips.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/core/OrdenCeldas.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <array>
#include <cmath>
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

    bool helpEvent(
        QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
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
    // A list narrower than its columns shares its width among them down to
    // a sliver each, rather than letting one run past the right edge.
    header()->setMinimumSectionSize(4);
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

// Its heading whole, without the sort arrow, as the heading's style (a
// skin's padding and borders included) measures a section; a pixel more for
// the fraction a screen scaled by a fraction gives the text.
int ListaConciliaciones::anchoTitulo(int columna) const {
    const QHeaderView& cabecera = *header();
    QStyleOptionHeader opcion;
    opcion.initFrom(&cabecera);
    opcion.orientation = Qt::Horizontal;
    opcion.section = columna;
    opcion.text = QString::fromUtf8(columnas[columna].encabezado);
    opcion.fontMetrics = cabecera.fontMetrics();
    return cabecera.style()->sizeFromContents(QStyle::CT_HeaderSection, &opcion, QSize(), &cabecera).width() + 1;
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
        for (const QString& clave : ImagenesEstado::claves()) textos << ImagenesEstado::textoEstado(clave);
    for (const QString& t : textos) ancho = std::max(ancho, medida.horizontalAdvance(t) + MargenCelda);
    return ancho;
}

// What a column gives up first when the list is narrow: the free texts
// (number, account, description, comment, type) before the dates and
// periods, and these before the state and its icon, which tell what the
// row is.
int ListaConciliaciones::turnoParaCeder(int columna) {
    if (columna == 0 || columna == Columnas - 1) return 2;
    const Clase clase = columnas[columna].clase;
    return clase == Clase::Fecha || clase == Clase::Periodo ? 1 : 0;
}

// Columns keep their widths while they fit; a wider list shares the room left
// among them in the proportions of the design. A narrower one never hides a
// column past its right edge: each column gives up first what it has beyond
// its fixed-form texts and its heading; then, in their turn, the free texts,
// the dates and periods and last the state are cut down to their headings;
// and only past that their headings too (a cut cell still tells its whole
// text in its tooltip, a cut heading ends in "…").
void ListaConciliaciones::repartirAncho() {
    const int disponible = viewport()->width();
    std::array<std::array<int, Columnas>, 6> niveles{};
    for (int i = 0; i < Columnas; ++i) {
        niveles[0][i] = anchosBase_[i];
        niveles[1][i] = std::min(niveles[0][i], anchoMinimo(i));
    }
    for (int turno = 0; turno < 3; ++turno)
        for (int i = 0; i < Columnas; ++i)
            niveles[2 + turno][i] =
                turnoParaCeder(i) == turno ? std::min(niveles[1 + turno][i], anchoTitulo(i)) : niveles[1 + turno][i];
    const auto suma = [](const std::array<int, Columnas>& anchos) {
        int total = 0;
        for (const int a : anchos) total += a;
        return total;
    };
    const int base = suma(niveles[0]);
    if (base <= 0 || disponible <= 0 || disponible == base) {
        for (int i = 0; i < Columnas; ++i) setColumnWidth(i, anchosBase_[i]);
        return;
    }
    if (disponible > base) {
        int repartido = 0;
        for (int i = 0; i < Columnas; ++i) {
            const int ancho = i == Columnas - 1
                                  ? disponible - repartido
                                  : static_cast<int>(static_cast<long long>(anchosBase_[i]) * disponible / base);
            setColumnWidth(i, ancho);
            repartido += ancho;
        }
        return;
    }
    std::array<double, Columnas> anchos{};
    {
        // Between the last step that still holds more than the room and the
        // first that holds no more.
        std::size_t paso = 0;
        while (paso + 1 < niveles.size() && suma(niveles[paso + 1]) > disponible) ++paso;
        const auto& mas = niveles[paso];
        const auto& menos = niveles[std::min(paso + 1, niveles.size() - 1)];
        const double parte = double(suma(mas) - disponible) / std::max(1, suma(mas) - suma(menos));
        for (int i = 0; i < Columnas; ++i) anchos[i] = mas[i] - (mas[i] - menos[i]) * parte;
    }
    // Each column ends where the sum so far ends, rounded: the rounding is
    // spread over them and they fill the list exactly.
    double hasta = 0;
    int borde = 0;
    for (int i = 0; i < Columnas; ++i) {
        hasta += anchos[i];
        const int siguiente = i == Columnas - 1 ? disponible : static_cast<int>(std::lround(hasta));
        setColumnWidth(i, std::max(0, siguiente - borde));
        borde = siguiente;
    }
}

int ListaConciliaciones::anchoParaSusColumnas() const {
    int suma = 2 * frameWidth();
    for (const int a : anchosBase_) suma += a;
    return suma;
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
    modelo_.sortear(
        [&](int a, int b) { return ordenCeldas_.menor(claves[std::size_t(a)], claves[std::size_t(b)]); }, orden_);
    header()->setSortIndicator(columnaOrden_, orden_);
    header()->setSortIndicatorShown(true);
}

}  // namespace conciliacion
