#include "reconciliation/FrmOpenConc.h"

#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "lookup/core/Lib_ClsCons3.h"
#include "lookup/ui/VentanasConsulta.h"
#include "platform/Pasos.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/Dialogos.h"
#include "platform/ui/Twips.h"
#include "reconciliation/BotonConDibujo.h"
#include "reconciliation/DibujosBotones.h"
#include "reconciliation/FrmConcHist.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/HistorialAperturas.h"
#include "reconciliation/IconoPrograma.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/PanelEstado.h"
#include "reconciliation/ReporteConciliacion.h"
#include "session/ui/Apariencia.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QHeaderView>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {

// The client area the window was designed with.
constexpr int AnchoDiseno = 11580;
constexpr int AltoDiseno = 6840;

// Places of the controls that the resize rule moves, in twips.
constexpr int MargenDerecho = 100;
constexpr int MargenInferior = 700;
constexpr int ArribaLista = 1095;
constexpr int IzquierdaFrame = 6810;

// The run-time's "invalid use of Null", raised when a value that must be
// there is missing.
constexpr long UsoInvalidoDeNull = 94;
// The run-time's "control array element does not exist".
constexpr long ElementoDeMatrizInexistente = 340;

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
QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto, int izquierda, int arriba,
                 double escala, int desde) {
    auto* e = new QLabel(texto, padre);
    e->setObjectName(nombre);
    e->adjustSize();
    e->move(std::max(twips::aPixeles(izquierda, escala), desde), twips::aPixeles(arriba, escala));
    return e;
}

QLabel* imagen(QWidget* padre, const QString& nombre, const QString& clave, int izquierda, int arriba,
               double escala) {
    auto* e = new QLabel(padre);
    e->setObjectName(nombre);
    e->setPixmap(ImagenesEstado::imagen(clave));
    e->setGeometry(twips::aPixeles(izquierda, escala), twips::aPixeles(arriba, escala), ImagenesEstado::Lado,
                   ImagenesEstado::Lado);
    return e;
}

// As wide as its caption, so what follows it can come as close as the
// caption allows; never lower than the design.
QCheckBox* casilla(QWidget* padre, const QString& nombre, const QString& texto, const QRect& lugarDiseno) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    const QSize medida = c->sizeHint();
    c->setGeometry(QRect(lugarDiseno.topLeft(), QSize(medida.width(), std::max(medida.height(), lugarDiseno.height()))));
    return c;
}

QLineEdit* cajaFiltro(QWidget* padre, int indice, const QString& campo, const QString& tag, QRect lugar,
                      int desde) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QStringLiteral("txtFields_%1").arg(indice));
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

// What the picker or the lookup answered, trimmed; nothing (a cancel) leaves
// the box alone.
void ponerSiHayValor(QLineEdit* caja, const QString& valor) {
    const QString recortado = valor.trimmed();
    if (!recortado.isEmpty()) caja->setText(recortado);
}

}  // namespace

FrmOpenConc::FrmOpenConc(sesion::Global& global, plataforma::Dialogos& dialogos, QWidget* padre)
    : QMainWindow(padre), global_(global), dialogos_(dialogos) {
    setObjectName(QStringLiteral("FrmOpenConc"));
    setWindowTitle(QStringLiteral("Apertura Momentanea de Conciliaciones"));
    setWindowIcon(IconoPrograma::icono());

    // The workstation's font, never smaller than the suite's 8-point dialog
    // font that the design sizes assume; they grow with a larger one.
    QFont letra = QApplication::font();
    if (letra.pointSizeF() > 0 && letra.pointSizeF() < 8) letra.setPointSize(8);
    setFont(letra);
    escala_ = twips::escalaDeLetra(letra);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("areaCliente"));
    setCentralWidget(area);
    crearBotones(area);
    crearFiltros(area);
    Lvw_ = new ListaConciliaciones(area);
    // Under the filters, however tall a larger font made them.
    QRect lugarLista = twips::rectangulo(0, ArribaLista, 11535, 5430, escala_);
    lugarLista.moveTop(std::max(lugarLista.top(), Frame1_->geometry().bottom() + 1));
    Lvw_->setGeometry(lugarLista);
    crearBarraEstado();

    setMinimumSize(tamanoMinimo());
    // A large font can ask for more than the screen has; the window then opens
    // as large as the screen allows, never below its minimum.
    QSize tamano(twips::aPixeles(AnchoDiseno, escala_), twips::aPixeles(AltoDiseno, escala_));
    if (const QScreen* pantalla = screen()) tamano = tamano.boundedTo(pantalla->availableSize());
    resize(tamano.expandedTo(minimumSize()));
    qApp->installEventFilter(this);
    global_.DB.avisoEsperaEscritura = [this](bool esperando) { mostrarEsperaEscritura(esperando); };
}

FrmOpenConc::~FrmOpenConc() {
    global_.DB.avisoEsperaEscritura = nullptr;
    if (qApp) qApp->removeEventFilter(this);
}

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
    chkFinalizadas_ = casilla(Frame1_, QStringLiteral("chkFinalizadas"), QStringLiteral("Finalizadas"),
                              twips::rectangulo(510, 195, 1830, 270, e));
    imagen(Frame1_, QStringLiteral("Image2"), ImagenesEstado::AbiertaM, 150, 510, e);
    chkAbiertasM_ = casilla(Frame1_, QStringLiteral("chkAbiertasM"), QStringLiteral("Abiertas Momentaneamente"),
                            twips::rectangulo(510, 495, 2370, 270, e));
    imagen(Frame1_, QStringLiteral("Image3"), ImagenesEstado::Abierta, 150, 825, e);
    chkAbiertas_ = casilla(Frame1_, QStringLiteral("chkAbiertas"), QStringLiteral("Abiertas"),
                           twips::rectangulo(510, 825, 1830, 270, e));

    // The captions and their boxes keep clear of the check boxes before them.
    const int trasCasillas = bordeDerecho({chkFinalizadas_, chkAbiertasM_, chkAbiertas_}) + Separacion;
    QLabel* cuenta = etiqueta(Frame1_, QStringLiteral("Label1"), QStringLiteral("Cuenta:"), 2880, 375, e, trasCasillas);
    QLabel* fecha = etiqueta(Frame1_, QStringLiteral("Label2"), QStringLiteral("Fecha"), 2895, 750, e, trasCasillas);
    const int trasEtiquetas = bordeDerecho({cuenta, fecha}) + Separacion;
    txtFields_[0] = cajaFiltro(Frame1_, 0, QStringLiteral("Cuenta"), QStringLiteral("MA_CUENTAS"),
                               twips::rectangulo(3480, 300, 1155, 300, e), trasEtiquetas);
    txtFields_[1] = cajaFiltro(Frame1_, 1, QStringLiteral("Fecha"), QStringLiteral("Fecha"),
                               twips::rectangulo(3495, 675, 1140, 300, e), trasEtiquetas);
    txtFields_[1]->setMaxLength(10);
    // Taller captions or boxes make the frame taller, down to the list.
    const int abajo = std::max({Frame1_->height(), chkAbiertas_->geometry().bottom() + 3,
                                txtFields_[1]->geometry().bottom() + 3});
    Frame1_->resize(Frame1_->width(), abajo);
}

// The smallest window that still shows every command and filter whole, and
// a few rows of the list under them.
QSize FrmOpenConc::tamanoMinimo() const {
    const int anchoFiltros = bordeDerecho({chkFinalizadas_, chkAbiertasM_, chkAbiertas_, txtFields_[0],
                                           txtFields_[1]}) + Frame1_->lineWidth() + 1;
    const double margenes = (IzquierdaFrame + MargenDerecho) * escala_;
    const int ancho = static_cast<int>(std::ceil((twips::desdePixeles(anchoFiltros) + margenes) / twips::PorPixel));
    const int filas = 3 * Lvw_->fontMetrics().height() + Lvw_->header()->sizeHint().height();
    const int alto = Lvw_->y() + twips::aPixeles(MargenInferior, escala_) + filas;
    return QSize(std::max(ancho, cmdSalir_->geometry().right() + 1), alto);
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
        {"MENSAJE", "", 1}, {"SERVER", "", 0},    {"BASEDEDATOS", "Db:", 0}, {"USUARIO", "Uid:", 0},
        {"CAJA", "Caja:", 0}, {"", "", 0},        {"VERSION", "V.", 0},
    };
    for (const Panel& p : paneles) {
        auto* panel = new PanelEstado(QString::fromLatin1(p.clave), QString::fromLatin1(p.texto), sbStatusBar_);
        sbStatusBar_->addWidget(panel, p.estiramiento);
        if (*p.clave == '\0') panelAperturas_ = panel;
    }
}

// ---- Load -------------------------------------------------------------------

void FrmOpenConc::cargar() {
    sesion::InicioSistema(global_, 3);
    sesion::AplicarEstilo(global_, *this);
    sesion::MostrarDatosSesion(global_, *sbStatusBar_, QString());
    CargarLista();
}

// ---- Commands ---------------------------------------------------------------

void FrmOpenConc::recargar() { CargarLista(); }

// A write waits for another workstation's: the person sees why at once, even
// at start-up, before the window would otherwise appear.
void FrmOpenConc::mostrarEsperaEscritura(bool esperando) {
    if (!esperando) {
        QApplication::restoreOverrideCursor();
        sbStatusBar_->clearMessage();
        return;
    }
    if (!isVisible()) mostrarYa();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sbStatusBar_->showMessage(QString::fromUtf16(MensajeEsperaEscritura));
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The wait blocks the event loop: a window just shown must be exposed by the
// window system and painted before it, or it stays an empty frame (bounded:
// a window system that never exposes it costs half a second).
void FrmOpenConc::mostrarYa() {
    show();
    QElapsedTimer reloj;
    reloj.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && reloj.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
}

// The reconciliation report of the selected row; nothing on an empty list.
void FrmOpenConc::mostrarReporte() { ReporteConciliacion(global_, dialogos_, this).cmdReporte(*Lvw_); }

// The row changes in place; the list is not reloaded.
void FrmOpenConc::abrirMomentaneamente() {
    if (Lvw_->filaSeleccionada() == ListaConciliaciones::Ninguna) return;               // 1.
    if (Lvw_->iconKey().compare(ImagenesEstado::Finalizada, Qt::CaseInsensitive) != 0) {  // 2.
        dialogos_.mensaje(QStringLiteral("La conciliación seleccionada ya se encuentra abierta!!!"),
                          plataforma::estilo::SoloAceptar | plataforma::estilo::Informacion,
                          QStringLiteral("Aviso al Usuario"));
        return;
    }
    if (!identificadorAbrible(Lvw_->celda(1))) return;
    FrmConcOpen dialogo(global_, dialogos_, this);
    dialogo.preparar(Lvw_->celda(1), Lvw_->celda(2), Lvw_->celda(3));                    // 3.
    dialogo.exec();                                                                       // 4.
    if (dialogo.Abierta()) {                                                              // 5.
        Lvw_->setIconKey(ImagenesEstado::AbiertaM);
        Lvw_->setCell(9, QStringLiteral("Momentaneamente"));
        // What the dialog has just written is what a load would read back.
        const auto* motivo = dialogo.findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO"));
        const auto agregarA = [&](AperturasVigentes& vigentes) {
            vigentes.agregar(Lvw_->celda(1), dialogo.lblFecha().text(), dialogo.lblUser().text(),
                             motivo ? motivo->toPlainText() : QString());
        };
        AperturasVigentes nueva;
        agregarA(nueva);
        Lvw_->ponerAyuda(Lvw_->filaSeleccionada(), nueva.textoAyuda(Lvw_->celda(1), QDate::currentDate()));
        // The status bar counts it too, as the next load would.
        if (aperturasVigentes_) {
            agregarA(*aperturasVigentes_);
            mostrarAperturasEnLaBarra();
        }
    } else {
        mostrarCabecera(dialogo.cabeceraLeida());
    }
}                                                                                         // 6.

// The opening and the history of openings find a reconciliation by its
// identifier in the stored code form; the log row must also name its header
// exactly. A row with no identifier has nothing to open, and one stored in
// another form could not be opened so that its history shows it: the user
// is told, nothing is written.
bool FrmOpenConc::identificadorAbrible(const QString& id) {
    const QString recortado = id.trimmed();
    QString aviso;
    if (recortado.isEmpty())
        aviso = QStringLiteral("La conciliación seleccionada no tiene número: no hay nada que abrir.");
    else if (global_.gUtilidades.codigo(recortado, 15) != id)
        aviso = QStringLiteral("El número de la conciliación seleccionada (\"%1\") no está guardado en la forma de "
                               "código de 15 caracteres: su apertura no se vería en el historial. Corrija el número "
                               "en la base de datos antes de abrirla.")
                    .arg(id);
    if (aviso.isEmpty()) return true;
    dialogos_.mensaje(aviso, plataforma::estilo::SoloAceptar | plataforma::estilo::Informacion,
                      QStringLiteral("Aviso al Usuario"));
    return false;
}

// After a refused opening the selected row shows what the database holds
// now; a reconciliation that no longer exists leaves the list.
void FrmOpenConc::mostrarCabecera(FrmConcOpen::Cabecera cabecera) {
    using Cabecera = FrmConcOpen::Cabecera;
    if (cabecera == Cabecera::SinLeer) return;
    if (cabecera == Cabecera::Inexistente) {
        Lvw_->quitarFila(Lvw_->filaSeleccionada());
        return;
    }
    // The openings read at the last load may be stale: another workstation
    // has just written one, so they are read again.
    aperturasVigentes_.reset();
    const bool momentanea = cabecera == Cabecera::NoFinalizada && aperturaVigente(Lvw_->celda(1));
    const QString icono = cabecera == Cabecera::Finalizada ? ImagenesEstado::Finalizada
                          : momentanea                     ? ImagenesEstado::AbiertaM
                                                           : ImagenesEstado::Abierta;
    Lvw_->setIconKey(icono);
    Lvw_->setCell(9, ImagenesEstado::textoEstado(icono));
    mostrarAyudaDeApertura(Lvw_->filaSeleccionada(), momentanea ? Lvw_->celda(1) : QString());
    mostrarAperturasEnLaBarra();
}

// The momentary openings of the selected reconciliation; nothing without a
// selected row (an empty list, or the only selection taken away by Ctrl+click).
void FrmOpenConc::verHistorial() {
    if (Lvw_->filaSeleccionada() == ListaConciliaciones::Ninguna) return;
    FrmConcHist historial(global_, dialogos_, this);
    historial.IdConc = Lvw_->celda(1);
    historial.Cuenta = Lvw_->celda(2);
    historial.DescCuenta = Lvw_->celda(3);
    historial.exec();
}

void FrmOpenConc::salir() { close(); }

// Filled by the filter fields' lookup.
// F5: the date picker in the date box, the account lookup in the account box,
// on the box that last had the focus. Failures are passed over.
void FrmOpenConc::ConsultarCampo() {
    QLineEdit* caja = mCampoActual_;
    QString tag;
    plataforma::ejecutarSaltandoErrores({
        [&] { if (caja != nullptr) tag = caja->property("tag").toString(); },
    });
    if (caja == nullptr || tag.isEmpty()) return;
    // A cancelled picker or lookup leaves the box as it was: what the user
    // had typed is not lost to an Esc.
    if (tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0) {
        plataforma::ejecutarSaltandoErrores({
            [&] {
                const QDate actual = ado::FormatoRegional::leerFechaEscrita(caja->text());
                ponerSiHayValor(caja, global_.gUtilidades.elegirFecha(actual));
            },
        });
    } else if (tag == QStringLiteral("MA_CUENTAS")) {
        consultas::Lib_ClsCons3* consulta = nullptr;
        plataforma::ejecutarSaltandoErrores({
            [&] { consulta = &consultas::VentanasConsulta::servicio(global_); },
            [&] { consulta->CampoDevuelto = QStringLiteral("CODIGO"); },
            [&] { consulta->ConsultaSearch(QStringLiteral("MA_CUENTAS")); },
            [&] { ponerSiHayValor(caja, consulta->ValorDevuelto); },
        });
    }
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
    case utilidades::Teclado::Movimiento::Siguiente:
        moverFoco(caja, 1);
        return true;
    case utilidades::Teclado::Movimiento::Anterior:
        moverFoco(caja, -1);
        return true;
    case utilidades::Teclado::Movimiento::Ninguno:
        break;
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
// is left as it was.
void FrmOpenConc::redistribuir() {
    if (!Lvw_ || !Frame1_) return;
    const double ancho = twips::desdePixeles(frameGeometry().width());
    const double alto = twips::desdePixeles(frameGeometry().height());
    const double anchoLista = ancho - MargenDerecho * escala_;
    const double altoLista = alto - MargenInferior * escala_ - twips::desdePixeles(Lvw_->y());
    const double anchoFrame = ancho - (IzquierdaFrame + MargenDerecho) * escala_;
    if (anchoLista >= 0) Lvw_->resize(twips::aPixeles(anchoLista), Lvw_->height());
    if (altoLista >= 0) Lvw_->resize(Lvw_->width(), twips::aPixeles(altoLista));
    if (anchoFrame >= 0) Frame1_->resize(twips::aPixeles(anchoFrame), Frame1_->height());
}

void FrmOpenConc::closeEvent(QCloseEvent* evento) {
    evento->accept();
    QMainWindow::closeEvent(evento);
    Q_EMIT programaTerminado();
}

// ---- The list ---------------------------------------------------------------

QString FrmOpenConc::sentenciaLista(const QString& filtro) {
    return QStringLiteral("SELECT * FROM MV_CONCILIACION_CAB  ") + filtro +
           QStringLiteral(" ORDER BY IDCONCILIACION");
}

// Each step that fails goes to the utility error dialog: retry runs it again,
// ignore goes on with the next, anything else leaves the load with the rows
// added so far.
void FrmOpenConc::CargarLista() {
    QString filtro;
    ado::Recordset rs;
    descripciones_.clear();
    aperturasVigentes_.reset();
    const bool abierta =
        paso([&] { filtro = FiltroConciliaciones(opcionesFiltro()).texto(); }) &&  // the filter
        paso([&] { Lvw_->prepararColumnas(); }) &&                                  // empty list, ten columns
        paso([&] {                                                                  // the query
            global_.DB.AbrirRecordset(sentenciaLista(filtro), rs, {}, ado::cursor::ForwardOnly,
                                      ado::bloqueo::ReadOnly);
        }) &&
        paso([&] { ubicarColumnas(rs); }) &&                                        // where its columns are
        paso([&] { Lvw_->reservarFilas(rs.State() == ado::estado::Cerrado ? 0 : rs.RecordCount()); }) &&
        leerDescripciones(rs);                                                      // the accounts' descriptions
    if (abierta && recorrerResultado(rs))                                           // the rows
        paso([&] { global_.DB.CierraRecordset(rs); });                              // close
    Lvw_->terminarCarga();
    mostrarAperturasEnLaBarra();
}

FiltroConciliaciones::Opciones FrmOpenConc::opcionesFiltro() const {
    FiltroConciliaciones::Opciones o;
    o.cuenta = cajaDelCampo(QStringLiteral("Cuenta"))->text();
    o.fecha = cajaDelCampo(QStringLiteral("Fecha"))->text();
    o.finalizadas = chkFinalizadas_->isChecked();
    o.abiertas = chkAbiertas_->isChecked();
    o.abiertasMomentaneamente = chkAbiertasM_->isChecked();
    return o;
}

QLineEdit* FrmOpenConc::cajaDelCampo(const QString& campo) const {
    const int indice = global_.gTeclado.buscarCampo(campo, {txtFields_[0], txtFields_[1]});
    if (indice < 0 || indice > 1)
        throw plataforma::RuntimeError(ElementoDeMatrizInexistente,
                                       QStringLiteral("El elemento de la matriz de controles no existe"));
    return txtFields_[indice];
}

bool FrmOpenConc::recorrerResultado(ado::Recordset& rs) {
    bool hayFilas = false;
    if (!paso([&] { hayFilas = !(rs.BOF() && rs.EOF_()); })) return false;
    if (!hayFilas) return true;
    for (;;) {
        // A failed end test that the user ignores ends the walk rather than
        // repeating it for ever.
        bool fin = true;
        if (!paso([&] { fin = rs.EOF_(); })) return false;
        if (fin) return true;
        if (!agregarSiCorresponde(rs)) return false;
        if (!paso([&] { rs.MoveNext(); })) return false;
    }
}

bool FrmOpenConc::agregarSiCorresponde(ado::Recordset& rs) {
    QString id;
    bool conservar = true;
    if (!paso([&] { id = global_.gUtilidades.valor(campo(rs, Id)); })) return false;
    if (!paso([&] { conservar = conservarFila(rs, id); })) return false;
    if (!conservar) return true;
    int fila = ListaConciliaciones::Ninguna;
    if (!paso([&] { fila = Lvw_->agregarFila(id); })) return false;
    return fila == ListaConciliaciones::Ninguna || completarFila(rs, fila, id);
}

// With exactly one of the two open boxes checked, a row that is not finalised
// stays only when its momentary opening matches the box.
bool FrmOpenConc::conservarFila(ado::Recordset& rs, const QString& id) {
    if (campo(rs, Finalizada).Value().aBooleano()) return true;
    const bool soloMomentaneas = chkAbiertasM_->isChecked() && !chkAbiertas_->isChecked();
    const bool soloAbiertas = chkAbiertas_->isChecked() && !chkAbiertasM_->isChecked();
    if (!soloMomentaneas && !soloAbiertas) return true;
    return aperturaVigente(id) == soloMomentaneas;
}

// Whether an opening of the reconciliation is in force (ESTADO = 1). The
// openings are read once per load, at the first row that needs them.
bool FrmOpenConc::aperturaVigente(const QString& id) {
    if (!aperturasVigentes_) {
        aperturasVigentes_ = leerAperturasVigentes();
        hoy_ = QDate::currentDate();
    }
    return aperturasVigentes_->contiene(id);
}

// Every opening in force, with since when, by whom and why it was made and
// whether the user may see its account (an ordinary user's MA_CUENTAS is the
// restricted view): what the rows' tooltips and the status bar tell.
QString FrmOpenConc::sentenciaAperturasVigentes() {
    return QStringLiteral("SELECT O.IDCONCILIACION, O.FECHA, O.USUARIO, O.MOTIVO, CASE WHEN ") +
           HistorialAperturas::cuentaVisible() +
           QStringLiteral(" THEN 1 ELSE 0 END AS VISIBLE FROM MV_CONCILIACION_OPEN O with(nolock) "
                          "LEFT JOIN MV_CONCILIACION_CAB C with(nolock) ON C.IDCONCILIACION = O.IDCONCILIACION "
                          "LEFT JOIN MA_CUENTAS M with(nolock) ON M.CODIGO = C.Cuenta WHERE O.ESTADO=1 ORDER BY O.ID");
}

// The session's error dialog answers a failure: retry reads again, anything
// else goes on with no reconciliation taken as momentarily open, as a failed
// test of one row would leave that row. The one read brings, besides the
// identifiers, since when, by whom and why each opening was made.
AperturasVigentes FrmOpenConc::leerAperturasVigentes() {
    AperturasVigentes vigentes;
    ado::Recordset rs;
    global_.DB.AbrirRecordset(sentenciaAperturasVigentes(), rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
    const utilidades::Utilidades& u = global_.gUtilidades;
    plataforma::ejecutarPaso(
        [&] {
            vigentes = {};
            if (rs.State() == ado::estado::Cerrado) return;
            for (; !rs.EOF_(); rs.MoveNext())
                vigentes.agregar(u.valor(rs.Fields(0L)), u.valor(rs.Fields(1L)), u.valor(rs.Fields(2L)),
                                 u.valor(rs.Fields(3L)), u.valor(rs.Fields(4L)).toInt() == 1);
        },
        [&](const plataforma::RuntimeError& error) {
            vigentes = {};
            return global_.DB.TratamientoErrores(error, std::nullopt, QStringLiteral("CargarLista"));
        });
    global_.DB.CierraRecordset(rs);
    return vigentes;
}

// A momentarily open row tells since when, by whom and why as its tooltip;
// any other row has none. An empty identifier clears it.
void FrmOpenConc::mostrarAyudaDeApertura(int fila, const QString& id) {
    const QString ayuda = !id.isEmpty() && aperturasVigentes_ ? aperturasVigentes_->textoAyuda(id, hoy_)
                                                              : QString();
    Lvw_->ponerAyuda(fila, ayuda);
}

// A load that needed no opening (every listed row finalised, or none listed)
// read none, and the panel keeps what the last read found.
void FrmOpenConc::mostrarAperturasEnLaBarra() {
    if (!aperturasVigentes_ || !panelAperturas_) return;
    panelAperturas_->setText(aperturasVigentes_->textoPanel());
    panelAperturas_->setToolTip(aperturasVigentes_->textoAyudaPanel(hoy_));
}

namespace {

constexpr std::array<const char*, 10> NombresColumnas{
    "IDCONCILIACION", "Cuenta", "Fecha", "Observaciones", "FechaDesde",
    "FechaHasta", "fechadesde2", "fechahasta2", "Tipo", "Finalizada",
};

}  // namespace

// By name as Fields finds it (ignoring case), once per result; the rows then
// read their cells by position.
void FrmOpenConc::ubicarColumnas(ado::Recordset& rs) {
    posiciones_.fill(-1);
    if (rs.State() == ado::estado::Cerrado) return;
    for (long k = rs.FieldCount() - 1; k >= 0; --k)
        for (std::size_t c = 0; c < NombresColumnas.size(); ++c)
            if (rs.Fields(k).Name().compare(QLatin1String(NombresColumnas[c]), Qt::CaseInsensitive) == 0)
                posiciones_[c] = k;
}

// A column the result lacks is asked for by name, so its cell fails as it
// always has and the user chooses what to do with it.
ado::Field& FrmOpenConc::campo(ado::Recordset& rs, Columna columna) {
    const long posicion = posiciones_[std::size_t(columna)];
    return posicion >= 0 ? rs.Fields(posicion) : rs.Fields(QLatin1String(NombresColumnas[std::size_t(columna)]));
}

// A value the row must have: its text, or the run-time's error for a NULL.
QString FrmOpenConc::obligatorio(ado::Recordset& rs, Columna columna) {
    const ado::Variant& valor = campo(rs, columna).Value();
    if (valor.esNulo())
        throw plataforma::RuntimeError(UsoInvalidoDeNull, QStringLiteral("Uso no válido de Null"));
    return valor.texto();
}

bool FrmOpenConc::completarFila(ado::Recordset& rs, int fila, const QString& id) {
    auto celda = [&](int posicion, const std::function<QString()>& valor) {
        return paso([&] { Lvw_->ponerCelda(fila, posicion, valor()); });
    };
    return celda(2, [&] { return obligatorio(rs, Cuenta).trimmed(); }) &&
           celda(3, [&] { return descripcionCuenta(rs); }) &&
           celda(4, [&] { return obligatorio(rs, Fecha); }) &&
           celda(5, [&] { return obligatorio(rs, Observaciones).trimmed(); }) &&
           celda(6, [&] { return periodo(rs, Desde, Hasta); }) &&
           celda(7, [&] { return periodo(rs, Desde2, Hasta2); }) &&
           celda(8, [&] { return obligatorio(rs, Tipo); }) &&
           paso([&] {
               const bool finalizada = campo(rs, Finalizada).Value().aBooleano();
               const bool momentanea = !finalizada && aperturaVigente(id);
               const QString icono = finalizada ? ImagenesEstado::Finalizada
                                     : momentanea ? ImagenesEstado::AbiertaM
                                                  : ImagenesEstado::Abierta;
               Lvw_->ponerIcono(fila, icono);
               Lvw_->ponerCelda(fila, 9, ImagenesEstado::textoEstado(icono));
               if (momentanea) mostrarAyudaDeApertura(fila, id);
           });
}

// Every account the result names, as stored, once each; the walk of the rows
// then starts from the first again.
QStringList FrmOpenConc::cuentasDelResultado(ado::Recordset& rs) {
    QStringList cuentas;
    QSet<QString> vistas;
    if (rs.State() == ado::estado::Cerrado || (rs.BOF() && rs.EOF_())) return cuentas;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const ado::Variant& valor = campo(rs, Cuenta).Value();
        if (valor.esNulo()) continue;
        const QString cuenta = valor.texto();
        if (!vistas.contains(cuenta)) {
            vistas.insert(cuenta);
            cuentas << cuenta;
        }
    }
    rs.MoveFirst();
    return cuentas;
}

// One statement for the descriptions of every account of the result, however
// many. Each account keeps the test of its own lookup in the accounts table
// (trimmed on both sides, matched by the engine as it matches one account, so
// letter case and blanks count as they count there), through the session's
// synonyms, so an ordinary user under confidentiality reads the restricted
// table. The engine marks which accounts each row answers; an account no row
// answers has no description.
QString FrmOpenConc::sentenciaDescripciones(const QStringList& cuentas) {
    QString marcas;
    QStringList literales;
    for (qsizetype i = 0; i < cuentas.size(); ++i) {
        const QString literal = QStringLiteral("'") + datos::comillasSql(datos::recortar(cuentas[i])) + u'\'';
        // One pass of arg: an account may itself hold "%2".
        marcas += QStringLiteral(", CASE WHEN LTRIM(RTRIM(CODIGO)) =%1 THEN 1 ELSE 0 END AS C%2")
                      .arg(literal, QString::number(i));
        literales << literal;
    }
    return QStringLiteral("SELECT DESCRIPCION") + marcas + QStringLiteral(" FROM MA_CUENTAS with(nolock)  WHERE ") +
           QStringLiteral("LTRIM(RTRIM(CODIGO)) IN (") + literales.join(u',') + u')';
}

// Each account takes the first row that answers it, as its own lookup would.
// The engines bound the columns of a result (PostgreSQL at about 1,600): a
// result naming more accounts than a statement may mark asks in parts.
bool FrmOpenConc::leerDescripciones(ado::Recordset& rs) {
    constexpr qsizetype CuentasPorSentencia = 1000;
    QStringList cuentas;
    if (!paso([&] { cuentas = cuentasDelResultado(rs); })) return false;
    for (qsizetype desde = 0; desde < cuentas.size(); desde += CuentasPorSentencia)
        if (!paso([&] { leerDescripcionesDe(cuentas.mid(desde, CuentasPorSentencia)); })) return false;
    return true;
}

void FrmOpenConc::leerDescripcionesDe(const QStringList& cuentas) {
    const utilidades::Utilidades& u = global_.gUtilidades;
    ado::Recordset filas;
    global_.DB.AbrirRecordset(sentenciaDescripciones(cuentas), filas, {}, ado::cursor::ForwardOnly,
                              ado::bloqueo::ReadOnly);
    if (filas.State() == ado::estado::Cerrado) return;
    for (; !filas.EOF_(); filas.MoveNext())
        for (qsizetype i = 0; i < cuentas.size(); ++i)
            if (!descripciones_.contains(cuentas[i]) && u.valor(filas.Fields(long(i) + 1)).toInt() == 1)
                descripciones_.insert(cuentas[i], u.valor(filas.Fields(0L)));
    global_.DB.CierraRecordset(filas);
}

QString FrmOpenConc::descripcionCuenta(ado::Recordset& rs) {
    return descripciones_.value(obligatorio(rs, Cuenta));
}

QString FrmOpenConc::periodo(ado::Recordset& rs, Columna desde, Columna hasta) {
    const utilidades::Utilidades& u = global_.gUtilidades;
    return u.valor(campo(rs, desde)) + QStringLiteral("-") + u.valor(campo(rs, hasta));
}

bool FrmOpenConc::paso(const std::function<void()>& accion) {
    return plataforma::ejecutarPaso(accion, [this](const plataforma::RuntimeError& e) { return tratarError(e); });
}

int FrmOpenConc::tratarError(const plataforma::RuntimeError& error) {
    Lvw_->mostrarAgregadas();
    return global_.gUtilidades.dialogoError(error);
}

}  // namespace conciliacion
