#include "reconciliation/FrmConcOpen.h"

#include "data/LiteralesSql.h"
#include "platform/ui/AyudaLiteral.h"
#include "platform/Dialogos.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "session/core/Global.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {

namespace estilo = plataforma::estilo;

constexpr int AnchoDiseno = 5295;
constexpr int AltoDiseno = 4020;
// The caption and value columns of the three rows, in twips.
constexpr int IzquierdaRotulos = 200;
constexpr int IzquierdaValores = 1200;
constexpr int BordeValores = IzquierdaValores + 3900;
constexpr int AltoValor = 225;
// Pixels between a caption and its value when the caption pushes the value.
constexpr int SeparacionRotuloValor = 6;
constexpr int AnchoIdentificador = 15;

QString tituloAviso() { return QStringLiteral("Aviso al Usuario"); }

// The height a label needs to show its whole text at `ancho`: the text's own
// lines at their full spacing, which can exceed the label's size hint by a
// pixel.
int altoNecesario(const QLabel& l, int ancho) {
    const int forma = int(l.alignment()) | (l.wordWrap() ? int(Qt::TextWordWrap) : 0);
    const int texto = l.fontMetrics().boundingRect(QRect(0, 0, ancho, 100000), forma, l.text()).height();
    return std::max(texto, l.wordWrap() ? l.heightForWidth(ancho) : l.sizeHint().height());
}

// A caption's own size: its text's width, its full height.
void ajustarRotulo(QLabel& l) {
    l.adjustSize();
    l.resize(l.width(), altoNecesario(l, l.width()));
}

}  // namespace

FrmConcOpen::FrmConcOpen(sesion::Global& global, plataforma::Dialogos& dialogos, QWidget* padre)
    : QDialog(padre), global_(global), dialogos_(dialogos), apertura_(global.DB, global.gUtilidades) {
    setObjectName(QStringLiteral("FrmConcOpen"));
    setWindowTitle(QStringLiteral("Apertura Momentanea"));
    setModal(true);
    // The design sizes assume the suite's 8-point dialog font.
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);
    crearControles();
    acomodar();
}

void FrmConcOpen::crearControles() {
    Label5_ = rotulo(
        QStringLiteral("Label5"),
        QStringLiteral("Usted está por abrir una conciliación finalizada, para eso "
                       "debe indicar un motivo de apertura."),
        true);
    Label5_->setWordWrap(true);
    filas_ = {
        Fila{
            rotulo(QStringLiteral("Label3"), QStringLiteral("Conc. Nro:"), true),
            rotulo(QStringLiteral("lblConc"), QStringLiteral("..."), false), 795, 780},
        Fila{
            rotulo(QStringLiteral("Label1"), QStringLiteral("Usuario:"), true),
            rotulo(QStringLiteral("lblUser"), QStringLiteral("..."), false), 1140, 1155},
        Fila{
            rotulo(QStringLiteral("Label2"), QStringLiteral("Fecha:"), true),
            rotulo(QStringLiteral("lblFecha"), QStringLiteral("..."), false), 1530, 1560},
    };
    lblConc_ = filas_[0].valor;
    lblUser_ = filas_[1].valor;
    lblFecha_ = filas_[2].valor;
    // A long account description goes on to a second line, broken between
    // words, instead of being cut at the label's edge.
    for (const Fila& f : filas_) f.valor->setWordWrap(true);
    Label4_ = rotulo(QStringLiteral("Label4"), QStringLiteral("Motivo de Apertura:"), true);

    for (const char* nombre : {"Line1", "Line2", "Line3", "Line4"})
        lineas_.push_back(linea(QString::fromLatin1(nombre)));

    TXTMOTIVO_ = new QPlainTextEdit(this);
    TXTMOTIVO_->setObjectName(QStringLiteral("TXTMOTIVO"));
    TXTMOTIVO_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTMOTIVO_->setTabChangesFocus(true);

    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    // Enter in the reason is a new line of it (the box takes the key); on a
    // button that has the focus it presses that button, as Space does.
    for (QPushButton* boton : {cmdAceptar_, cmdCancelar_}) boton->setAutoDefault(true);

    // The reason comes first in the tab order and has the focus.
    setTabOrder(TXTMOTIVO_, cmdAceptar_);
    setTabOrder(cmdAceptar_, cmdCancelar_);
    TXTMOTIVO_->setFocus();

    connect(TXTMOTIVO_->document(), &QTextDocument::contentsChange, this, [this](int posicion, int, int agregados) {
        anotarCambioMotivo(posicion, agregados);
    });
    connect(TXTMOTIVO_, &QPlainTextEdit::textChanged, this, &FrmConcOpen::limitarMotivo);
    connect(cmdAceptar_, &QPushButton::clicked, this, &FrmConcOpen::cmdAceptar_Click);
    connect(cmdCancelar_, &QPushButton::clicked, this, &FrmConcOpen::cmdCancelar_Click);
    describirParaLectores();
}

// What a screen reader says of the controls: the reason's box by its
// caption, and what each button does. The value labels read as they show.
void FrmConcOpen::describirParaLectores() {
    Label4_->setBuddy(TXTMOTIVO_);
    TXTMOTIVO_->setAccessibleName(QStringLiteral("Motivo de apertura"));
    TXTMOTIVO_->setAccessibleDescription(
        QStringLiteral("Obligatorio: por qué se abre la conciliación. Tab pasa a los botones."));
    cmdAceptar_->setAccessibleDescription(
        QStringLiteral("Abre la conciliación y registra quién, desde qué equipo, cuándo y por qué."));
    cmdCancelar_->setAccessibleDescription(QStringLiteral("Cierra sin abrir la conciliación. Tecla Esc."));
    for (const Fila& f : filas_) f.rotulo->setBuddy(f.valor);
}

QLabel* FrmConcOpen::rotulo(const QString& nombre, const QString& texto, bool negrita) {
    auto* l = new QLabel(texto, this);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);  // the reconciliation's data and the user, shown as written
    if (negrita) {
        QFont letra = l->font();
        letra.setBold(true);
        l->setFont(letra);
    }
    return l;
}

// ---- Layout -------------------------------------------------------------------

// The design's places hold as long as the texts fit them. A caption wider
// than its column moves the three values to the right together (their right
// edge stays), and a text taller than its place (a wrapped description, a
// larger font) pushes everything below it down by what it took; the dialog
// grows by the same amount. Runs again whenever the font or the texts change.
//
// The dialog never grows past its screen: a description too long for it is
// cut to the lines that fit, ending in "…", and shown whole in its tip; the
// reason and the buttons keep their places below it.
void FrmConcOpen::acomodar() {
    // The whole description again, when a cut one is shown: the room for it
    // may have changed.
    if (!textoConc_.isNull() && lblConc_->text() == textoConcRecortado_) {
        lblConc_->setText(textoConc_);
        lblConc_->setToolTip(QString());
    }
    textoConc_ = QString();
    textoConcRecortado_ = QString();
    int alto = colocarControles();
    const int sobrante = alto - altoMaximoDelDialogo();
    if (sobrante > 0) {
        recortarDescripcion(sobrante);
        alto = colocarControles();
    }
    setFixedSize(twips::aPixeles(AnchoDiseno), alto);
}

// Places every control for the texts they hold; answers the dialog's height.
int FrmConcOpen::colocarControles() {
    using twips::aPixeles;
    int bajada = 0;  // pixels added so far above the next control

    const int alto5 = std::max(aPixeles(525), altoNecesario(*Label5_, aPixeles(4860)));
    Label5_->setGeometry(aPixeles(210), aPixeles(180), aPixeles(4860), alto5);
    bajada += alto5 - aPixeles(525);

    const int izquierdaValores = izquierdaDeLosValores();
    const int anchoValores = aPixeles(BordeValores) - izquierdaValores;
    static constexpr int lineaSobreFila[] = {735, 1065, 1455};
    for (std::size_t i = 0; i < filas_.size(); ++i) {
        colocarLinea(*lineas_[i], aPixeles(lineaSobreFila[i]) + bajada);
        bajada += colocarFila(filas_[i], izquierdaValores, anchoValores, bajada);
    }
    colocarLinea(*lineas_[3], aPixeles(1845) + bajada);

    ajustarRotulo(*Label4_);
    Label4_->move(aPixeles(200), aPixeles(1905) + bajada);
    bajada += std::max(0, Label4_->geometry().bottom() + 1 - (aPixeles(2190) + bajada));

    TXTMOTIVO_->setGeometry(aPixeles(150), aPixeles(2190) + bajada, aPixeles(5010), aPixeles(1290));

    const QSize boton = tamanoDeBoton();
    cmdAceptar_->setGeometry(aPixeles(1020), aPixeles(3630) + bajada, boton.width(), boton.height());
    cmdCancelar_->setGeometry(aPixeles(2880), aPixeles(3630) + bajada, boton.width(), boton.height());
    bajada += boton.height() - aPixeles(330);

    return aPixeles(AltoDiseno) + bajada;
}

// The screen's room (its available part, without the panels) less the
// window's frame and title.
int FrmConcOpen::altoMaximoDelDialogo() const { return plataforma::ui::LugarEnPantalla::tamanoMaximo(*this).height(); }

// Keeps the description's first lines that fit in its height less
// `altoSobrante` (one line at least), the last of them ending in "…".
void FrmConcOpen::recortarDescripcion(int altoSobrante) {
    const QString completo = lblConc_->text();
    const QFontMetrics medidas = lblConc_->fontMetrics();
    const int ancho = lblConc_->width();
    const int lineasQueCaben = std::max(1, (lblConc_->height() - altoSobrante) / std::max(1, medidas.lineSpacing()));

    QTextLayout disposicion(completo, lblConc_->font());
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    QStringList lineas;
    disposicion.beginLayout();
    for (QTextLine linea = disposicion.createLine(); linea.isValid(); linea = disposicion.createLine()) {
        linea.setLineWidth(ancho);
        if (lineas.size() + 1 == lineasQueCaben) {
            // The last line that fits takes the rest of the text, cut.
            lineas << medidas.elidedText(completo.mid(linea.textStart()).simplified(), Qt::ElideRight, ancho);
            break;
        }
        lineas << completo.mid(linea.textStart(), linea.textLength()).trimmed();
    }
    disposicion.endLayout();

    textoConc_ = completo;
    textoConcRecortado_ = lineas.join(u'\n');
    lblConc_->setText(textoConcRecortado_);
    lblConc_->setToolTip(plataforma::ui::ayudaLiteral(completo));
}

// The values start where the design puts them, or just past the widest
// caption when a caption would run into its value.
int FrmConcOpen::izquierdaDeLosValores() const {
    int izquierda = twips::aPixeles(IzquierdaValores);
    for (const Fila& f : filas_)
        izquierda = std::max(
            izquierda, twips::aPixeles(IzquierdaRotulos) + f.rotulo->sizeHint().width() + SeparacionRotuloValor);
    return izquierda;
}

// Places one caption and its value below `bajada`; answers how many pixels
// the row took beyond its design height.
int FrmConcOpen::colocarFila(const Fila& fila, int izquierdaValores, int anchoValores, int bajada) {
    using twips::aPixeles;
    ajustarRotulo(*fila.rotulo);
    fila.rotulo->move(aPixeles(IzquierdaRotulos), aPixeles(fila.arribaRotulo) + bajada);
    const int altoValor = std::max(aPixeles(AltoValor), altoNecesario(*fila.valor, anchoValores));
    fila.valor->setGeometry(izquierdaValores, aPixeles(fila.arribaValor) + bajada, anchoValores, altoValor);
    const int fondoDiseno = aPixeles(fila.arribaValor + AltoValor) + bajada;
    const int fondo = std::max(fila.rotulo->geometry().bottom(), fila.valor->geometry().bottom()) + 1;
    return std::max(0, fondo - fondoDiseno);
}

void FrmConcOpen::colocarLinea(QFrame& linea, int arriba) {
    linea.setGeometry(twips::aPixeles(120), arriba, twips::aPixeles(5055), twips::aPixeles(30));
}

// The design's button size, or what a larger font needs to show the caption.
QSize FrmConcOpen::tamanoDeBoton() const {
    QSize tamano = twips::rectangulo(0, 0, 1365, 330).size();
    for (const QPushButton* b : {cmdAceptar_, cmdCancelar_}) tamano = tamano.expandedTo(b->sizeHint());
    return tamano;
}

void FrmConcOpen::showEvent(QShowEvent* evento) {
    acomodar();
    QDialog::showEvent(evento);
}

void FrmConcOpen::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::FontChange && Label5_) acomodar();
    QDialog::changeEvent(evento);
}

QFrame* FrmConcOpen::linea(const QString& nombre) {
    auto* l = new QFrame(this);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

void FrmConcOpen::preparar(const QString& identificador, const QString& cuenta, const QString& descripcion) {
    idConc_ = identificador;
    lblConc_->setText(
        datos::recortar(identificador + QStringLiteral(" - (") + cuenta) + QStringLiteral(") ") + descripcion);
    lblUser_->setText(
        global_.gUsuarioLogeado.toUpper() + QStringLiteral(" en PC:") + global_.gDatosEquipo.nombreMaquina());
    lblFecha_->setText(AperturaMomentanea::fechaHoraActual());
    acomodar();
}

// The label's text in front of its first "-" names the reconciliation, unless
// the identifier itself holds a "-": then the row's own identifier, which the
// label begins with, is the one meant. Always in the stored code form, the
// one the log and the history of openings use.
QString FrmConcOpen::identificador() const {
    const QString texto = lblConc_->text();
    const QString propio = datos::recortar(idConc_);
    if (!propio.isEmpty() && texto.startsWith(propio + QStringLiteral(" - (")))
        return global_.gUtilidades.codigo(propio, AnchoIdentificador);
    return global_.gUtilidades.codigo(datos::recortar(texto.section(u'-', 0, 0)), AnchoIdentificador);
}

// ---- The reason's length ----------------------------------------------------

void FrmConcOpen::anotarCambioMotivo(int posicion, int agregados) {
    finDelCambio_ = posicion + agregados;
    agregados_ = agregados;
}

// What was just typed, pasted, dropped or composed is cleaned of control
// characters and cut where the column ends; what the box held before stays
// whole. The user sees the text stop growing, and what stays is what will be
// written. (The first text put into an empty box is reported one character
// longer than it is: the change is taken within the text.)
void FrmConcOpen::limitarMotivo() {
    if (limitando_ || agregados_ <= 0) return;
    QTextDocument& documento = *TXTMOTIVO_->document();
    const int fin = std::min(finDelCambio_, documento.characterCount() - 1);
    const int inicio = std::max(0, fin - std::exchange(agregados_, 0));
    QTextCursor cursor(&documento);
    cursor.setPosition(inicio);
    cursor.setPosition(fin, QTextCursor::KeepAnchor);
    const QString agregado = cursor.selectedText();
    const QString queda = apertura_.motivo().loQueQueda(TXTMOTIVO_->toPlainText(), agregado);
    if (queda == agregado) return;
    limitando_ = true;
    cursor.insertText(queda);
    limitando_ = false;
    TXTMOTIVO_->setTextCursor(cursor);
}

// ---- Commands ---------------------------------------------------------------

// A refused or failed write leaves the dialog up with the reason as typed:
// the user may try again or cancel. Only an opening, or a refusal that
// trying again cannot change (the reconciliation is already open, or gone),
// closes it.
void FrmConcOpen::cmdAceptar_Click() {
    const AperturaMomentanea::Desenlace desenlace =
        apertura_.abrir(identificador(), TXTMOTIVO_->toPlainText(), lblUser_->text());
    abierta_ = desenlace.abierta();
    fechaRegistrada_ = abierta_ ? desenlace.fecha : QString();
    cabecera_ = desenlace.cabecera();
    avisar(desenlace);
    if (desenlace.reintentable()) return;
    hide();
    done(abierta_ ? Accepted : Rejected);
}

void FrmConcOpen::cmdCancelar_Click() {
    hide();
    done(Rejected);
}

// Esc is "Cancelar" wherever the focus is: the reason box and the buttons
// pass the key on to the dialog. Going through cmdCancelar_Click keeps the
// one way out that writes nothing.
void FrmConcOpen::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        evento->accept();
        cmdCancelar_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FrmConcOpen::avisar(const AperturaMomentanea::Desenlace& desenlace) {
    using Resultado = AperturaMomentanea::Resultado;
    const auto aviso = [this](const QString& texto) {
        dialogos_.mensaje(texto, estilo::SoloAceptar | estilo::Informacion, tituloAviso());
    };
    const auto falla = [this](const QString& texto) {
        dialogos_.mensaje(texto, estilo::SoloAceptar | estilo::Critico, QStringLiteral("Atención"));
    };
    const QString perdida =
        QStringLiteral("Se perdió la conexión con la base de datos mientras se confirmaba la apertura");
    switch (desenlace.resultado) {
        case Resultado::Abierta:
        case Resultado::SinConexion: return;
        case Resultado::SinMotivo: aviso(QStringLiteral("Debe ingresar un motivo de apertura!!!")); return;
        case Resultado::MotivoLargo:
            aviso(QStringLiteral("El motivo de apertura no puede tener más de %1 caracteres "
                                 "(cada salto de línea cuenta dos). Acórtelo y vuelva a aceptar.")
                      .arg(largoMaximoMotivo()));
            return;
        case Resultado::SinNumero:
            aviso(QStringLiteral("La conciliación seleccionada no tiene número: no hay nada que abrir."));
            return;
        case Resultado::Fallida:
        case Resultado::RechazadaPorLaBase: falla(desenlace.falla); return;
        case Resultado::Inexistente:
            aviso(
                QStringLiteral("La conciliación seleccionada ya no existe en la base de datos: otro "
                               "puesto la borró o la renumeró. Presione Cargar para ver la lista actual."));
            return;
        case Resultado::SinRecuento:
            falla(
                QStringLiteral("La base de datos no informó el cambio de estado de la conciliación: "
                               "la apertura no se registró."));
            return;
        case Resultado::YaAbierta:
            aviso(QStringLiteral("La conciliación seleccionada ya se encuentra abierta!!!"));
            return;
        case Resultado::RegistradaSinRespuesta:
            aviso(
                perdida + QStringLiteral(", pero la base de datos la registró: la conciliación quedó "
                                         "abierta momentaneamente."));
            return;
        case Resultado::NoRegistradaSinRespuesta:
            falla(
                perdida + QStringLiteral(" y la base de datos no la registró: no se guardó nada. "
                                         "La conexión ya se restableció; puede intentarlo nuevamente."));
            return;
        case Resultado::DesconocidaSinRespuesta:
            falla(
                perdida + QStringLiteral(" y no se pudo saber si la base de datos la registró. "
                                         "Presione Cargar para ver el estado de la conciliación."));
            return;
    }
}

}  // namespace conciliacion
