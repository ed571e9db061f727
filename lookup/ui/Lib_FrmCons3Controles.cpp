// The lookup window's controls and where they go; its load, keys and
// commands are in Lib_FrmCons3Carga, Lib_FrmCons3Teclas and Lib_FrmCons3.

#include "lookup/ui/Lib_FrmCons3.h"
#include "platform/ui/ValidadorSinControles.h"

#include "data/DB_Dll.h"
#include "lookup/core/BusquedaEnBase.h"
#include "lookup/ui/BotonesConsulta.h"
#include "lookup/ui/MedidasConsulta.h"
#include "platform/Aplicacion.h"
#include "platform/FuncionesBasicas.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ui/Twips.h"
#include "platform/ui/LugarEnPantalla.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

namespace twips = plataforma::twips;

namespace consultas {

namespace {

constexpr int AltoBarra = 615;    // twips: the button bar
constexpr int AnchoBoton = 1695;  // twips
constexpr int AltoBoton = 495;    // twips

}  // namespace

// ---------------------------------------------------------------------------
// Controls and layout

void Lib_FrmCons3::crearControles() {
    CmdNuevo_ = new QPushButton(QStringLiteral("N&uevo"), this);
    CmdNuevo_->setObjectName(QStringLiteral("CmdNuevo"));
    Label1_ = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignCenter);
    Label1_->setAutoFillBackground(true);
    Label1_->setFrameShape(QFrame::Panel);
    CmdTodos_ = new QPushButton(QStringLiteral("&Marcar"), this);
    CmdTodos_->setObjectName(QStringLiteral("CmdTodos"));

    // The strip is wider than the window when the columns are; the frame
    // around it clips it and the scroll bar moves it sideways.
    marcoFields_ = new QWidget(this);
    marcoFields_->setObjectName(QStringLiteral("marcoFields"));
    picFields_ = new QWidget(marcoFields_);
    picFields_->setObjectName(QStringLiteral("picFields"));
    ListView1_ = new QTreeWidget(picFields_);
    ListView1_->setObjectName(QStringLiteral("ListView1"));
    ListView1_->setRootIsDecorated(false);
    ListView1_->setUniformRowHeights(true);
    ListView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView1_->setAllColumnsShowFocus(true);
    ListView1_->header()->setStretchLastSection(false);
    ListView1_->header()->setSectionsClickable(true);
    ListView1_->header()->setSortIndicatorShown(true);
    ListView1_->setColumnCount(0);
    ListView1_->installEventFilter(this);
    connect(ListView1_->header(), &QHeaderView::sectionClicked, this, [this](int columna) {
        ordenarPorColumna(columna);
    });
    connect(ListView1_->header(), &QHeaderView::sectionResized, this, [this] {
        // Keep the search boxes over their columns while a column is dragged.
        for (int j = 0; j < ListView1_->columnCount() && j < CmbSearch_.size(); ++j)
            CmbSearch_[j]->setGeometry(
                ListView1_->x() + ListView1_->frameWidth() + ListView1_->header()->sectionViewportPosition(j), 0,
                std::max(0, ListView1_->columnWidth(j) - 3), altoBusqueda());
    });
    connect(ListView1_, &QTreeWidget::itemDoubleClicked, this, [this] { aceptar(); });
    crearBusqueda(0);

    HScroll1_ = new QScrollBar(Qt::Horizontal, marcoFields_);
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    connect(HScroll1_, &QScrollBar::valueChanged, this, [this](int valor) {
        picFields_->move(-twips::aPixeles(valor), picFields_->y());
    });

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    const BotonesConsulta botones = BotonesConsulta::crear(Frame1_);
    cmdAceptar_ = botones.aceptar;
    cmdCancelar_ = botones.cancelar;
    CmdNueva_ = botones.nueva;
    for (QPushButton* boton : {cmdAceptar_, cmdCancelar_, CmdNueva_})
        boton->resize(twips::aPixeles(AnchoBoton), twips::aPixeles(AltoBoton));

    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(CmdNueva_, &QPushButton::clicked, this, [this] { nuevaBusqueda(); });
    connect(CmdNuevo_, &QPushButton::clicked, this, [this] { nuevoRegistro(); });
    connect(CmdTodos_, &QPushButton::clicked, this, [this] { marcarTodos(); });
    describirParaLectores();
}

// What a screen reader says of the controls; the search boxes are named by
// their columns as the load makes them (Encolumnar). The focus goes as they
// are seen: the two buttons at the top, the search boxes, the list, the
// buttons at the bottom.
void Lib_FrmCons3::describirParaLectores() {
    CmdNuevo_->setAccessibleDescription(QStringLiteral("Abre el programa que da de alta registros de esta tabla."));
    CmdTodos_->setAccessibleDescription(QStringLiteral("Invierte la marca de cada fila."));
    ListView1_->setAccessibleName(QStringLiteral("Filas de la consulta"));
    ListView1_->setAccessibleDescription(
        QStringLiteral("Escribir busca en la columna elegida; Enter devuelve la fila seleccionada."));
    HScroll1_->setAccessibleName(QStringLiteral("Desplazamiento de las columnas"));
    setTabOrder(CmdNuevo_, CmdTodos_);
    setTabOrder(CmdTodos_, CmbSearch_.first());
    setTabOrder(ListView1_, cmdAceptar_);
    setTabOrder(cmdAceptar_, cmdCancelar_);
    setTabOrder(cmdCancelar_, CmdNueva_);
}

// "Buscar en CODIGO": each box by the column it searches.
void Lib_FrmCons3::nombrarBusqueda(QComboBox& caja, const QString& columna) {
    const QString nombre = columna.isEmpty() ? QStringLiteral("Buscar") : QStringLiteral("Buscar en ") + columna;
    caja.setAccessibleName(nombre);
    if (caja.lineEdit()) caja.lineEdit()->setAccessibleName(nombre);
    // A combo box's name is its text once something is typed: the
    // description keeps saying which column it searches.
    caja.setAccessibleDescription(nombre + QStringLiteral(". F5 realiza nueva busqueda."));
}

QComboBox* Lib_FrmCons3::crearBusqueda(int indice) {
    auto* caja = new QComboBox(picFields_);
    caja->setObjectName(QStringLiteral("CmbSearch_%1").arg(indice));
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    plataforma::ui::ValidadorSinControles::en(*caja);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->resize(caja->width(), std::max(twips::aPixeles(AltoBusqueda), caja->sizeHint().height()));
    caja->installEventFilter(this);
    colorDeFondo(caja, Qt::white);
    connect(caja, &QComboBox::editTextChanged, this, [this, indice] { busquedaEnLista(indice); });
    connect(caja, &QComboBox::activated, this, [this, indice] { busquedaEnLista(indice); });
    nombrarBusqueda(*caja, QString());
    CmbSearch_.append(caja);
    // The boxes follow each other in the tab order, before the list.
    if (indice > 0) setTabOrder(CmbSearch_[indice - 1], caja);
    setTabOrder(caja, ListView1_);
    return caja;
}

QComboBox* Lib_FrmCons3::CmbSearch(int i) const { return i >= 0 && i < CmbSearch_.size() ? CmbSearch_[i] : nullptr; }

void Lib_FrmCons3::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    redistribuir();
}

// A search box's height: the design's, or what a larger font needs.
int Lib_FrmCons3::altoBusqueda() const {
    return std::max(twips::aPixeles(AltoBusqueda), CmbSearch_.isEmpty() ? 0 : CmbSearch_[0]->sizeHint().height());
}

// The row of "N&uevo", the title strip and "&Marcar": the design's height,
// or what a larger font needs.
int Lib_FrmCons3::altoFilaSuperior() const {
    return std::max({twips::aPixeles(AltoBusqueda + 30), CmdNuevo_->sizeHint().height(), Label1_->sizeHint().height()});
}

// A button's width in twips: the design's, or its whole caption with a
// larger font.
int Lib_FrmCons3::anchoDeBoton(const QPushButton* boton, int anchoDiseno) {
    return std::max(anchoDiseno, twips::desdePixeles(boton->sizeHint().width()));
}

// The smallest window that keeps the top row's buttons and the title, the
// search boxes over a few rows of the list, the scroll bar and the button
// bar whole and apart (the list scrolls sideways, the rows downwards).
QSize Lib_FrmCons3::tamanoMinimo() const {
    using twips::aPixeles;
    const int aceptar = anchoDeBoton(cmdAceptar_, AnchoBoton);
    const int cancelar = anchoDeBoton(cmdCancelar_, AnchoBoton);
    const int nueva = anchoDeBoton(CmdNueva_, AnchoBoton);
    // Cancelar stands in the middle with room on both sides (or at the right
    // when there is no "Nueva Busqueda").
    const int barra = CmdNueva_->isHidden()
                          ? 100 + aceptar + 150 + cancelar + 150
                          : std::max(2 * (100 + aceptar + 60) + cancelar, cancelar + 2 * (nueva + 150 + 60));
    const int arriba = aPixeles(anchoDeBoton(CmdNuevo_, 1200)) + aPixeles(anchoDeBoton(CmdTodos_, 1300)) +
                       Label1_->sizeHint().width() + aPixeles(120);
    const int ancho = std::max(aPixeles(barra), arriba);
    const int filas = 3 * ListView1_->fontMetrics().height() + ListView1_->header()->sizeHint().height() +
                      2 * ListView1_->frameWidth();
    const int alto = altoFilaSuperior() + aPixeles(30) + altoBusqueda() + filas + HScroll1_->sizeHint().height() +
                     aPixeles(120) + altoBarra();
    return QSize(ancho, alto);
}

// The button bar's height: the design's, or taller buttons' with a larger font.
int Lib_FrmCons3::altoBarra() const {
    const int altoBoton = std::max(AltoBoton, twips::desdePixeles(cmdAceptar_->sizeHint().height()));
    return twips::aPixeles(std::max(AltoBarra, altoBoton + (AltoBarra - AltoBoton)));
}

// The layout rules, in twips over the client area; the rows that hold text
// grow with a larger font.
void Lib_FrmCons3::redistribuir() {
    const int W = twips::desdePixeles(width());
    const int H = twips::desdePixeles(height());
    const int altoFila = altoFilaSuperior();
    const int arriba = twips::desdePixeles(altoFila) + 30;  // the title strip's row
    const int busqueda = altoBusqueda();
    // A font larger than the design one makes the buttons and their bar taller.
    const int altoBoton = std::max(AltoBoton, twips::desdePixeles(cmdAceptar_->sizeHint().height()));
    const int altoBarraTwips = twips::desdePixeles(altoBarra());

    const int anchoNuevo = twips::aPixeles(anchoDeBoton(CmdNuevo_, 1200));
    const int anchoTodos = twips::aPixeles(anchoDeBoton(CmdTodos_, 1300));
    CmdNuevo_->setGeometry(0, 0, anchoNuevo, altoFila);
    CmdTodos_->setGeometry(width() - anchoTodos, 0, anchoTodos, altoFila);

    // 1.-2. The strip and the list.
    const int altoMarco = std::max(0, H - altoBarraTwips - arriba);
    const int anchoMarco = std::max(0, W - 120);
    marcoFields_->setGeometry(0, twips::aPixeles(arriba), twips::aPixeles(anchoMarco), twips::aPixeles(altoMarco));
    const int altoScroll = twips::desdePixeles(HScroll1_->sizeHint().height());
    HScroll1_->setGeometry(
        0, twips::aPixeles(altoMarco - altoScroll), twips::aPixeles(anchoMarco), twips::aPixeles(altoScroll));
    const int anchoTiras = std::max(anchoMarco, twips::desdePixeles(picFields_->width()));
    picFields_->resize(twips::aPixeles(anchoTiras), twips::aPixeles(altoMarco - altoScroll));
    ListView1_->setGeometry(
        0, busqueda, std::max(0, picFields_->width() - 1), std::max(0, picFields_->height() - busqueda));

    // The button bar.
    const int izquierdaBarra = 0;
    const int anchoBarra = W;
    Frame1_->setGeometry(
        0, twips::aPixeles(H - altoBarraTwips), twips::aPixeles(anchoBarra), twips::aPixeles(altoBarraTwips));

    // 4.-5. The buttons.
    const int arribaBoton = 60;
    // From the design widths, not the current ones: a narrow window halves
    // them once, however often it is resized. A font larger than the design
    // one widens a button to its whole caption.
    int anchoAceptar = anchoDeBoton(cmdAceptar_, AnchoBoton);
    int anchoCancelar = anchoDeBoton(cmdCancelar_, AnchoBoton);
    const int anchoNueva = anchoDeBoton(CmdNueva_, AnchoBoton);
    int izqAceptar = izquierdaBarra + 100;
    int izqCancelar = (anchoBarra - anchoCancelar) / 2;
    int izqNueva = anchoBarra - (anchoNueva + 150);
    if (CmdNueva_->isHidden()) {
        if (anchoAceptar + anchoCancelar + 400 > anchoBarra) {
            anchoAceptar /= 2;
            anchoCancelar = anchoAceptar;
            izqAceptar = izquierdaBarra + 100;
            izqCancelar = anchoBarra - (anchoCancelar + 150);
            izqNueva = izqCancelar;
        } else {
            izqCancelar = izqNueva;
        }
    }
    cmdAceptar_->setGeometry(
        twips::aPixeles(izqAceptar), twips::aPixeles(arribaBoton), twips::aPixeles(anchoAceptar),
        twips::aPixeles(altoBoton));
    cmdCancelar_->setGeometry(
        twips::aPixeles(izqCancelar), twips::aPixeles(arribaBoton), twips::aPixeles(anchoCancelar),
        twips::aPixeles(altoBoton));
    CmdNueva_->setGeometry(
        twips::aPixeles(izqNueva), twips::aPixeles(arribaBoton), twips::aPixeles(anchoNueva),
        twips::aPixeles(altoBoton));

    // The title strip fills the row beside "N&uevo".
    Label1_->setGeometry(
        CmdNuevo_->width(), 0, std::max(0, marcoFields_->width() - CmdNuevo_->width() - CmdTodos_->width()), altoFila);
}

}  // namespace consultas
