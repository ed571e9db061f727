#include "reconciliation/FrmOpenConc.h"

#include "data/DB_Dll.h"
#include "lookup/core/Lib_ClsCons3.h"
#include "lookup/ui/VentanasConsulta.h"
#include "platform/Dialogos.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "reconciliation/RepartoPaneles.h"
#include "reconciliation/FrmConcHist.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/IconoPrograma.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/ReporteConciliacion.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "session/ui/Apariencia.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWindow>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {

// The client area the window was designed with.
constexpr int AnchoDiseno = 11580;
constexpr int AltoDiseno = 6840;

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
    QRect lugarLista = twips::rectangulo(0, 0, 11535, 5430, escala_);
    lugarLista.moveTop(arribaDeLaLista(true));
    Lvw_->setGeometry(lugarLista);
    crearBarraEstado();
    describirParaLectores();

    setMinimumSize(tamanoMinimo());
    ponerTamanoInicial();
    // A large font or a scaled screen can ask for more than the screen has:
    // the window keeps inside it whenever it is shown.
    plataforma::ui::LugarEnPantalla::mantener(*this);
    qApp->installEventFilter(this);
    global_.DB.avisoEsperaEscritura = [this](bool esperando) { mostrarEsperaEscritura(esperando); };
}

FrmOpenConc::~FrmOpenConc() {
    global_.DB.avisoEsperaEscritura = nullptr;
    if (qApp) qApp->removeEventFilter(this);
}

// ---- Load -------------------------------------------------------------------

void FrmOpenConc::cargar() {
    sesion::InicioSistema(global_, 3);
    sesion::AplicarEstilo(global_, *this);
    sesion::MostrarDatosSesion(global_, *sbStatusBar_, QString());
    CargarLista();
    // Now that the list has its columns and the banner its texts.
    ponerTamanoInicial();
}

// The design's size, wide enough for every column of the list and every
// panel of the status bar to show whole, and for the filters beside the
// buttons; never more than the screen gives (the columns and the panels
// then share what there is).
void FrmOpenConc::ponerTamanoInicial() {
    QSize tamano(twips::aPixeles(AnchoDiseno, escala_), twips::aPixeles(AltoDiseno, escala_));
    tamano.setWidth(
        std::max({tamano.width(), anchoParaLaLista(), repartoPaneles_->anchoNecesario(), anchoConFiltrosAlLado()}));
    resize(plataforma::ui::LugarEnPantalla::acotado(*this, tamano.expandedTo(minimumSize())));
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
    if (Lvw_->filaSeleccionada() == ListaConciliaciones::Ninguna) return;
    if (Lvw_->iconKey().compare(ImagenesEstado::Finalizada, Qt::CaseInsensitive) != 0) {
        dialogos_.mensaje(
            QStringLiteral("La conciliación seleccionada ya se encuentra abierta!!!"),
            plataforma::estilo::SoloAceptar | plataforma::estilo::Informacion, QStringLiteral("Aviso al Usuario"));
        return;
    }
    if (!identificadorAbrible(Lvw_->celda(1))) return;
    FrmConcOpen dialogo(global_, dialogos_, this);
    dialogo.preparar(Lvw_->celda(1), Lvw_->celda(2), Lvw_->celda(3));
    dialogo.exec();
    if (dialogo.Abierta()) {
        Lvw_->setEstado(ImagenesEstado::AbiertaM);
        // What the dialog has just written is what a load would read back.
        const auto* motivo = dialogo.findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO"));
        const auto agregarA = [&](AperturasVigentes& vigentes) {
            vigentes.agregar(
                Lvw_->celda(1), dialogo.fechaRegistrada(), dialogo.lblUser().text(),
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
}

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
        aviso = QStringLiteral(
                    "El número de la conciliación seleccionada (\"%1\") no está guardado en la forma de "
                    "código de 15 caracteres: su apertura no se vería en el historial. Corrija el número "
                    "en la base de datos antes de abrirla.")
                    .arg(id);
    if (aviso.isEmpty()) return true;
    dialogos_.mensaje(
        aviso, plataforma::estilo::SoloAceptar | plataforma::estilo::Informacion, QStringLiteral("Aviso al Usuario"));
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
    Lvw_->setEstado(ImagenesEstado::clave(cabecera == Cabecera::Finalizada, momentanea));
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
        [&] {
            if (caja != nullptr) tag = caja->property("tag").toString();
        },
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

}  // namespace conciliacion
