// The main window's controls: the buttons, the filters and the status bar,
// where they go at any font and size, and what the keys do.

#include "platform/ui/ValidadorSinControles.h"
#include "reconciliation/FrmOpenConc.h"

#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "reconciliation/BotonConDibujo.h"
#include "reconciliation/DibujosBotones.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/PanelEstado.h"
#include "reconciliation/RepartoPaneles.h"
#include "session/core/Global.h"
#include "session/utility_component/Teclado.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>
#include <initializer_list>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {

// Places of the controls that the resize rule moves, in twips.
constexpr int MargenDerecho = 100;
constexpr int MargenInferior = 700;

constexpr int IzquierdaFrame = 6810;
constexpr int ArribaLista = 1095;

struct Boton {
    const char* nombre;
    const char* titulo;
    int izquierda;
    QIcon (*dibujo)();
};

// Pixels between a caption and the control beside it.
constexpr int Separacion = 4;

// A label at its design place, or further right when the controls before it
// (desde) reach that far with a font wider than the suite's.
QLabel* etiqueta(
    QWidget* padre, const QString& nombre, const QString& texto, int izquierda, int arriba, double escala, int desde) {
    auto* e = new QLabel(texto, padre);
    e->setObjectName(nombre);
    e->adjustSize();
    e->move(std::max(twips::aPixeles(izquierda, escala), desde), twips::aPixeles(arriba, escala));
    return e;
}

QLabel* imagen(QWidget* padre, const QString& nombre, const QString& clave, int izquierda, int arriba, double escala) {
    auto* e = new QLabel(padre);
    e->setObjectName(nombre);
    e->setPixmap(ImagenesEstado::imagen(clave));
    e->setGeometry(
        twips::aPixeles(izquierda, escala), twips::aPixeles(arriba, escala), ImagenesEstado::Lado,
        ImagenesEstado::Lado);
    return e;
}

// As wide as its caption, so what follows it can come as close as the
// caption allows; never lower than the design.
QCheckBox* casilla(QWidget* padre, const QString& nombre, const QString& texto, const QRect& lugarDiseno) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    const QSize medida = c->sizeHint();
    c->setGeometry(
        QRect(lugarDiseno.topLeft(), QSize(medida.width(), std::max(medida.height(), lugarDiseno.height()))));
    return c;
}

QLineEdit* cajaFiltro(QWidget* padre, int indice, const QString& campo, const QString& tag, QRect lugar, int desde) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QStringLiteral("txtFields_%1").arg(indice));
    plataforma::ui::ValidadorSinControles::en(*c);
    c->setProperty("campo", campo);
    c->setProperty("tag", tag);
    lugar.moveLeft(std::max(lugar.left(), desde));
    lugar.setHeight(std::max(lugar.height(), c->sizeHint().height()));
    c->setGeometry(lugar);
    return c;
}

int bordeDerecho(std::initializer_list<const QWidget*> controles) {
    int borde = 0;
    for (const QWidget* c : controles) borde = std::max(borde, c->geometry().right() + 1);
    return borde;
}

}  // namespace

// Alt and the underlined letter press a command; no filter caption takes
// one of these letters.
void FrmOpenConc::crearBotones(QWidget* area) {
    static constexpr Boton botones[] = {
        {"cmdCargar", "&Cargar", 0, &DibujosBotones::cargar},
        {"cmdReporte", "&Reporte", 1350, &DibujosBotones::reporte},
        {"cmdAbrir", "&Apertura Momentanea", 2700, &DibujosBotones::apertura},
        {"cmdHistorial", "Ver &Historial de Acciones", 4050, &DibujosBotones::historial},
        {"cmdSalir", "[Esc] &Salir", 5400, &DibujosBotones::salir},
    };
    QToolButton** destinos[] = {&cmdCargar_, &cmdReporte_, &cmdAbrir_, &cmdHistorial_, &cmdSalir_};
    for (std::size_t i = 0; i < std::size(botones); ++i) {
        auto* b = new BotonConDibujo(area);
        b->setObjectName(QString::fromLatin1(botones[i].nombre));
        b->setText(QString::fromLatin1(botones[i].titulo));
        b->setIcon(botones[i].dibujo());
        b->setIconSize(QSize(DibujosBotones::Lado, DibujosBotones::Lado));
        b->setGeometry(twips::rectangulo(botones[i].izquierda, 0, 1365, 1110, escala_));
        *destinos[i] = b;
    }
    connect(cmdCargar_, &QToolButton::clicked, this, &FrmOpenConc::recargar);
    connect(cmdReporte_, &QToolButton::clicked, this, &FrmOpenConc::mostrarReporte);
    connect(cmdAbrir_, &QToolButton::clicked, this, &FrmOpenConc::abrirMomentaneamente);
    connect(cmdHistorial_, &QToolButton::clicked, this, &FrmOpenConc::verHistorial);
    connect(cmdSalir_, &QToolButton::clicked, this, &FrmOpenConc::salir);
}

void FrmOpenConc::crearFiltros(QWidget* area) {
    Frame1_ = new QFrame(area);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    const double e = escala_;
    Frame1_->setGeometry(twips::rectangulo(IzquierdaFrame, -75, 4740, 1170, e));
    // The filters sit close together by design; a hair smaller than the
    // window's font keeps every caption whole.
    QFont letra = font();
    letra.setPointSizeF(letra.pointSizeF() * 7.5 / 8);
    Frame1_->setFont(letra);

    imagen(Frame1_, QStringLiteral("Image1"), ImagenesEstado::Finalizada, 150, 195, e);
    chkFinalizadas_ = casilla(
        Frame1_, QStringLiteral("chkFinalizadas"), QStringLiteral("Finalizadas"),
        twips::rectangulo(510, 195, 1830, 270, e));
    imagen(Frame1_, QStringLiteral("Image2"), ImagenesEstado::AbiertaM, 150, 510, e);
    chkAbiertasM_ = casilla(
        Frame1_, QStringLiteral("chkAbiertasM"), QStringLiteral("Abiertas Momentaneamente"),
        twips::rectangulo(510, 495, 2370, 270, e));
    imagen(Frame1_, QStringLiteral("Image3"), ImagenesEstado::Abierta, 150, 825, e);
    chkAbiertas_ = casilla(
        Frame1_, QStringLiteral("chkAbiertas"), QStringLiteral("Abiertas"), twips::rectangulo(510, 825, 1830, 270, e));

    // The captions and their boxes keep clear of the check boxes before them.
    const int trasCasillas = bordeDerecho({chkFinalizadas_, chkAbiertasM_, chkAbiertas_}) + Separacion;
    QLabel* cuenta = etiqueta(Frame1_, QStringLiteral("Label1"), QStringLiteral("Cuenta:"), 2880, 375, e, trasCasillas);
    QLabel* fecha = etiqueta(Frame1_, QStringLiteral("Label2"), QStringLiteral("Fecha"), 2895, 750, e, trasCasillas);
    const int trasEtiquetas = bordeDerecho({cuenta, fecha}) + Separacion;
    txtFields_[0] = cajaFiltro(
        Frame1_, 0, QStringLiteral("Cuenta"), QStringLiteral("MA_CUENTAS"), twips::rectangulo(3480, 300, 1155, 300, e),
        trasEtiquetas);
    txtFields_[1] = cajaFiltro(
        Frame1_, 1, QStringLiteral("Fecha"), QStringLiteral("Fecha"), twips::rectangulo(3495, 675, 1140, 300, e),
        trasEtiquetas);
    txtFields_[1]->setMaxLength(10);
    // Taller captions or boxes make the frame taller, down to the list.
    const int abajo =
        std::max({Frame1_->height(), chkAbiertas_->geometry().bottom() + 3, txtFields_[1]->geometry().bottom() + 3});
    Frame1_->resize(Frame1_->width(), abajo);
}

// The filters' own width: the frame around its check boxes, captions and boxes.
int FrmOpenConc::anchoFiltros() const {
    return bordeDerecho({chkFinalizadas_, chkAbiertasM_, chkAbiertas_, txtFields_[0], txtFields_[1]}) +
           Frame1_->lineWidth() + 1;
}

// The window's outer width that holds the filters at their design place,
// beside the buttons.
int FrmOpenConc::anchoConFiltrosAlLado() const {
    const double margenes = (IzquierdaFrame + MargenDerecho) * escala_;
    const int ancho = static_cast<int>(std::ceil((twips::desdePixeles(anchoFiltros()) + margenes) / twips::PorPixel));
    return std::max(ancho, cmdSalir_->geometry().right() + 1);
}

// The smallest window that still shows every command and filter whole, and
// a few rows of the list under them: with the filters beside the buttons, as
// designed, when the screen has room for that; else with them under the
// buttons, which is where a window too narrow for both in a row puts them.
QSize FrmOpenConc::tamanoMinimo() const {
    const int filas = 3 * Lvw_->fontMetrics().height() + Lvw_->header()->sizeHint().height();
    const int abajo = twips::aPixeles(MargenInferior, escala_) + filas;
    const QSize enFila(anchoConFiltrosAlLado(), arribaDeLaLista(true) + abajo);
    const QSize maximo = plataforma::ui::LugarEnPantalla::tamanoMaximo(*this);
    if (enFila.width() <= maximo.width() && enFila.height() <= maximo.height()) return enFila;
    const int margen = static_cast<int>(std::ceil(MargenDerecho * escala_ / twips::PorPixel));
    return QSize(std::max(cmdSalir_->geometry().right() + 1, anchoFiltros() + margen), arribaDeLaLista(false) + abajo);
}

// Where the filters go: at their design place beside the buttons, or under
// them at the left edge.
QPoint FrmOpenConc::lugarDeLosFiltros(bool alLado) const {
    if (alLado) return twips::rectangulo(IzquierdaFrame, -75, 0, 0, escala_).topLeft();
    return QPoint(0, cmdCargar_->geometry().bottom() + 1);
}

// The list starts at its design place, or under the filters when they
// reach further down (a larger font, or the filters under the buttons).
int FrmOpenConc::arribaDeLaLista(bool alLado) const {
    const int bajoLosFiltros = lugarDeLosFiltros(alLado).y() + Frame1_->height();
    return std::max(alLado ? twips::aPixeles(ArribaLista, escala_) : 0, bajoLosFiltros);
}

// The outer width that shows every column of the list at its own width.
int FrmOpenConc::anchoParaLaLista() const {
    return Lvw_->anchoParaSusColumnas() + static_cast<int>(std::ceil(MargenDerecho * escala_ / twips::PorPixel));
}

// The panels in their order; the one without a key is never written.
void FrmOpenConc::crearBarraEstado() {
    sbStatusBar_ = new QStatusBar(this);
    sbStatusBar_->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar_->setSizeGripEnabled(true);
    setStatusBar(sbStatusBar_);
    struct Panel {
        const char* clave;
        const char* texto;
        int estiramiento;
    };
    static constexpr Panel paneles[] = {
        {"MENSAJE", "", 1},   {"SERVER", "", 0}, {"BASEDEDATOS", "Db:", 0}, {"USUARIO", "Uid:", 0},
        {"CAJA", "Caja:", 0}, {"", "", 0},       {"VERSION", "V.", 0},
    };
    for (const Panel& p : paneles) {
        auto* panel = new PanelEstado(QString::fromLatin1(p.clave), QString::fromLatin1(p.texto), sbStatusBar_);
        sbStatusBar_->addWidget(panel, p.estiramiento);
        if (*p.clave == '\0') panelAperturas_ = panel;
    }
    repartoPaneles_ = new RepartoPaneles(*sbStatusBar_);
}

// ---- Keys, layout and closing -------------------------------------------------

// Every key of this window reaches the window first, whichever control has the
// focus: the filter sits on the application and takes a key press at its first
// receiver only (the focus widget, or the window when nothing has the focus),
// not again while the event climbs to the parents.
bool FrmOpenConc::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (teclaDeLaVentana(objeto, tecla->key())) {
            // F5 still reaches the focused box's own key handling, after the
            // lookup, and ends there: once the lookup has moved the focus, the
            // key climbing on to the window would count as a new F5.
            if (tecla->key() == Qt::Key_F5) eventoDeFiltro(objeto, evento);
            return true;
        }
    }
    if (eventoDeFiltro(objeto, evento)) return true;
    return QMainWindow::eventFilter(objeto, evento);
}

bool FrmOpenConc::eventoDeFiltro(QObject* receptor, QEvent* evento) {
    QLineEdit* caja = nullptr;
    for (QLineEdit* filtro : txtFields_)
        if (filtro != nullptr && receptor == filtro) caja = filtro;
    if (caja == nullptr) return false;
    if (evento->type() == QEvent::FocusIn) mCampoActual_ = caja;
    if (evento->type() == QEvent::KeyPress) return teclaDeFiltro(*caja, *static_cast<QKeyEvent*>(evento));
    return false;
}

// The keyboard class decides; a refused character never reaches the box, a
// changed one is typed in its place.
bool FrmOpenConc::teclaDeFiltro(QLineEdit& caja, QKeyEvent& tecla) {
    switch (global_.gTeclado.teclaAbajo(tecla.key())) {
        case utilidades::Teclado::Movimiento::Siguiente: moverFoco(caja, 1); return true;
        case utilidades::Teclado::Movimiento::Anterior: moverFoco(caja, -1); return true;
        case utilidades::Teclado::Movimiento::Ninguno: break;
    }
    if (tecla.text().size() != 1) return false;
    const QChar escrito = tecla.text().front();
    const QChar tomado = global_.gTeclado.teclaPresionada(caja, escrito);
    if (tomado.isNull()) return true;
    if (tomado == escrito) return false;
    caja.insert(QString(tomado));
    return true;
}

// The boxes form a ring: past the last comes the first.
void FrmOpenConc::moverFoco(const QLineEdit& desde, int paso) {
    const int cantidad = static_cast<int>(std::size(txtFields_));
    for (int i = 0; i < cantidad; ++i)
        if (txtFields_[i] == &desde) txtFields_[(i + paso + cantidad) % cantidad]->setFocus(Qt::TabFocusReason);
}

bool FrmOpenConc::teclaDeLaVentana(QObject* receptor, int tecla) {
    if (tecla != Qt::Key_Escape && tecla != Qt::Key_F5) return false;
    auto* widget = static_cast<QWidget*>(receptor);
    if (widget->window() != this) return false;
    QWidget* foco = QApplication::focusWidget();
    const QWidget* primerReceptor = foco && foco->window() == this ? foco : this;
    if (widget != primerReceptor) return false;
    if (tecla == Qt::Key_Escape) {
        salir();
        return true;
    }
    ConsultarCampo();
    return true;
}

void FrmOpenConc::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    redistribuir();
}

// In twips, with the window's outer size (frame included; on a platform that
// draws no frame it is the client size). A size that would come out negative
// is left as it was. A window too narrow for the filters beside the buttons
// shows them under the buttons, as wide as the list.
void FrmOpenConc::redistribuir() {
    if (!Lvw_ || !Frame1_) return;
    const bool alLado = frameGeometry().width() >= anchoConFiltrosAlLado();
    Frame1_->move(lugarDeLosFiltros(alLado));
    Lvw_->move(Lvw_->x(), arribaDeLaLista(alLado));
    const double ancho = twips::desdePixeles(frameGeometry().width());
    const double alto = twips::desdePixeles(frameGeometry().height());
    const double anchoLista = ancho - MargenDerecho * escala_;
    const double altoLista = alto - MargenInferior * escala_ - twips::desdePixeles(Lvw_->y());
    const double anchoFrame = alLado ? ancho - (IzquierdaFrame + MargenDerecho) * escala_ : anchoLista;
    if (anchoLista >= 0) Lvw_->resize(twips::aPixeles(anchoLista), Lvw_->height());
    if (altoLista >= 0) Lvw_->resize(Lvw_->width(), twips::aPixeles(altoLista));
    if (anchoFrame >= 0) Frame1_->resize(twips::aPixeles(anchoFrame), Frame1_->height());
}

void FrmOpenConc::closeEvent(QCloseEvent* evento) {
    evento->accept();
    QMainWindow::closeEvent(evento);
    Q_EMIT programaTerminado();
}

}  // namespace conciliacion
