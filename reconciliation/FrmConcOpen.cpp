#include "reconciliation/FrmConcOpen.h"

#include "data/DB_Dll.h"
#include "data/GuardaTransaccion.h"
#include "data/LiteralesSql.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ui/AyudaLiteral.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ado/MensajesFalla.h"
#include "platform/ado/Recordset.h"
#include "platform/Dialogos.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "session/core/Global.h"

#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <utility>

using plataforma::crlf;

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
// The log column's size when the catalogue cannot tell it.
constexpr long LargoMotivoPredeterminado = 500;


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
    : QDialog(padre), global_(global), dialogos_(dialogos) {
    setObjectName(QStringLiteral("FrmConcOpen"));
    setWindowTitle(QStringLiteral("Apertura Momentanea"));
    setModal(true);
    // The design sizes assume the suite's 8-point dialog font.
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);
    crearControles();
    largoMotivo_ = static_cast<int>(global_.DB.LargoCampoDB(QStringLiteral("MV_CONCILIACION_OPEN"),
                                                            QStringLiteral("MOTIVO"), LargoMotivoPredeterminado));
    acomodar();
}

void FrmConcOpen::crearControles() {
    Label5_ = rotulo(QStringLiteral("Label5"),
                     QStringLiteral("Usted está por abrir una conciliación finalizada, para eso "
                                    "debe indicar un motivo de apertura."),
                     true);
    Label5_->setWordWrap(true);
    filas_ = {
        Fila{rotulo(QStringLiteral("Label3"), QStringLiteral("Conc. Nro:"), true),
             rotulo(QStringLiteral("lblConc"), QStringLiteral("..."), false), 795, 780},
        Fila{rotulo(QStringLiteral("Label1"), QStringLiteral("Usuario:"), true),
             rotulo(QStringLiteral("lblUser"), QStringLiteral("..."), false), 1140, 1155},
        Fila{rotulo(QStringLiteral("Label2"), QStringLiteral("Fecha:"), true),
             rotulo(QStringLiteral("lblFecha"), QStringLiteral("..."), false), 1530, 1560},
    };
    lblConc_ = filas_[0].valor;
    lblUser_ = filas_[1].valor;
    lblFecha_ = filas_[2].valor;
    // A long account description goes on to a second line, broken between
    // words, instead of being cut at the label's edge.
    for (const Fila& f : filas_) f.valor->setWordWrap(true);
    Label4_ = rotulo(QStringLiteral("Label4"), QStringLiteral("Motivo de Apertura:"), true);

    for (const char* nombre : {"Line1", "Line2", "Line3", "Line4"}) lineas_.push_back(linea(QString::fromLatin1(nombre)));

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

    connect(TXTMOTIVO_->document(), &QTextDocument::contentsChange, this,
            [this](int posicion, int, int agregados) { anotarCambioMotivo(posicion, agregados); });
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
int FrmConcOpen::altoMaximoDelDialogo() const {
    return plataforma::ui::LugarEnPantalla::tamanoMaximo(*this).height();
}

// Keeps the description's first lines that fit in its height less
// `altoSobrante` (one line at least), the last of them ending in "…".
void FrmConcOpen::recortarDescripcion(int altoSobrante) {
    const QString completo = lblConc_->text();
    const QFontMetrics medidas = lblConc_->fontMetrics();
    const int ancho = lblConc_->width();
    const int lineasQueCaben =
        std::max(1, (lblConc_->height() - altoSobrante) / std::max(1, medidas.lineSpacing()));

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
        izquierda = std::max(izquierda, twips::aPixeles(IzquierdaRotulos) + f.rotulo->sizeHint().width()
                                            + SeparacionRotuloValor);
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
    lblConc_->setText(datos::recortar(identificador + QStringLiteral(" - (") + cuenta) + QStringLiteral(") ")
                      + descripcion);
    lblUser_->setText(global_.gUsuarioLogeado.toUpper() + QStringLiteral(" en PC:")
                      + global_.gDatosEquipo.nombreMaquina());
    lblFecha_->setText(fechaHoraActual());
    acomodar();
}

QString FrmConcOpen::fechaHoraActual() {
    return ado::FormatoRegional::textoFechaHora(QDateTime::currentDateTime());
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

// A line break is two characters in the log (CR LF); a box's text ends its
// lines with LF, a cursor's selection with the paragraph separator.
int FrmConcOpen::largoGuardado(const QString& texto) {
    return static_cast<int>(texto.size() + texto.count(u'\n') + texto.count(QChar::ParagraphSeparator));
}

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
    QString queda = plataforma::textoSinControles(agregado, true);
    int largo = largoGuardado(TXTMOTIVO_->toPlainText()) - largoGuardado(agregado) + largoGuardado(queda);
    while (!queda.isEmpty() && (largo > largoMotivo_ || queda.back().isHighSurrogate())) {
        largo -= largoGuardado(queda.right(1));
        queda.chop(1);
    }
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
    // Blanks, tabs and line breaks alone are no reason.
    if (TXTMOTIVO_->toPlainText().trimmed().isEmpty()) {                                 // 1.
        dialogos_.mensaje(QStringLiteral("Debe ingresar un motivo de apertura!!!"),
                          estilo::SoloAceptar | estilo::Informacion, tituloAviso());
        return;
    }
    // The box keeps the reason within the column; should it not, nothing
    // longer than the column reaches the engine.
    if (largoGuardado(TXTMOTIVO_->toPlainText()) > largoMotivo_) {
        dialogos_.mensaje(QStringLiteral("El motivo de apertura no puede tener más de %1 caracteres "
                                         "(cada salto de línea cuenta dos). Acórtelo y vuelva a aceptar.")
                              .arg(largoMotivo_),
                          estilo::SoloAceptar | estilo::Informacion, tituloAviso());
        return;
    }
    const QString id = identificador();                                                 // 2.1
    if (datos::recortar(id).isEmpty()) {
        dialogos_.mensaje(QStringLiteral("La conciliación seleccionada no tiene número: no hay nada que abrir."),
                          estilo::SoloAceptar | estilo::Informacion, tituloAviso());
        cmdCancelar_Click();
        return;
    }
    const Desenlace desenlace = escribirApertura(id);                                   // 2.2-2.5
    abierta_ = desenlace == Desenlace::Abierta;
    if (desenlace == Desenlace::Fallida) return;
    hide();                                                                              // 3.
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

// The batch opens the transaction; the separate COMMIT or ROLLBACK closes it
// on the same connection, so the record and the state change stay together.
// A COMMIT the database refuses is a failure too: nothing was opened.
//
// Another workstation may have opened the reconciliation since this list was
// loaded: the header's update only changes a row that is still finalised,
// and that update itself (its own count, which no trigger adds to) must have
// changed the header before the COMMIT; otherwise nothing is recorded.
//
// A connection lost before the batch or during it took the transaction with
// it, so nothing was written: the session reconnects as a query does and the
// batch runs once more. One lost during the COMMIT leaves the outcome to be
// read from the database.
FrmConcOpen::Desenlace FrmConcOpen::escribirApertura(const QString& id) {
    datos::DB_Dll& db = global_.DB;
    fechaApertura_ = fechaHoraActual();
    const QString texto = lote(id);
    datos::GuardaTransaccion transaccion(db);
    std::optional<ado::FallaDeDatos> falla = transaccion.comenzar(texto);              // 2.3
    if (db.ConexionPerdida()) {
        transaccion.abandonar();
        if (!db.ReconectarTrasPerdida()) return Desenlace::Fallida;
        falla = transaccion.comenzar(texto);
    }
    const bool sinCabecera = falla ? faltaLaReferencia(*falla) : db.gCnn().FilasUltimaSentencia() < 1;
    if (sinCabecera) {
        rechazarApertura(id, explicacion(falla), transaccion);
        return Desenlace::Rechazada;
    }
    if (!falla) {
        falla = transaccion.confirmar();                                                 // 2.5
        if (db.ConexionPerdida()) {
            transaccion.abandonar();
            return confirmacionSinRespuesta(id);
        }
        if (!falla) return Desenlace::Abierta;
    }
    fallaDeApertura(explicacion(falla), transaccion);                                    // 2.4
    return Desenlace::Fallida;
}

// The log row ties the opening to its header: the row written with this
// user and this time, in force, and the header no longer finalised, is the
// transaction committed; neither of them, the transaction lost.
FrmConcOpen::Desenlace FrmConcOpen::confirmacionSinRespuesta(const QString& id) {
    const QString perdida =
        QStringLiteral("Se perdió la conexión con la base de datos mientras se confirmaba la apertura");
    confirmacion_ = global_.DB.ReconectarTrasPerdida() ? leerConfirmacion(id) : Confirmacion::Desconocida;
    switch (confirmacion_) {
    case Confirmacion::Registrada:
        dialogos_.mensaje(perdida + QStringLiteral(", pero la base de datos la registró: la conciliación quedó "
                                                   "abierta momentaneamente."),
                          estilo::SoloAceptar | estilo::Informacion, tituloAviso());
        return Desenlace::Abierta;
    case Confirmacion::NoRegistrada:
        dialogos_.mensaje(perdida + QStringLiteral(" y la base de datos no la registró: no se guardó nada. "
                                                   "La conexión ya se restableció; puede intentarlo nuevamente."),
                          estilo::SoloAceptar | estilo::Critico, QStringLiteral("Atención"));
        return Desenlace::Fallida;
    default:
        dialogos_.mensaje(perdida + QStringLiteral(" y no se pudo saber si la base de datos la registró. "
                                                   "Presione Cargar para ver el estado de la conciliación."),
                          estilo::SoloAceptar | estilo::Critico, QStringLiteral("Atención"));
        return Desenlace::Fallida;
    }
}

// Read as committed, on the new connection: no "with(nolock)", which would
// also see another workstation's unfinished work. The log rows are compared
// here, not in the statement: an engine may read a date-like text in a
// condition as a date.
FrmConcOpen::Confirmacion FrmConcOpen::leerConfirmacion(const QString& id) {
    datos::DB_Dll& db = global_.DB;
    const QString idSql = datos::comillasSql(id);
    std::optional<bool> hayRegistro;
    std::optional<bool> finalizada;
    ado::Recordset rs;
    plataforma::ejecutarSaltandoErrores({
        [&] {
            db.AbrirRecordset(QStringLiteral("SELECT USUARIO, FECHA FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '")
                                  + idSql + QStringLiteral("' AND ESTADO = 1"),
                              rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
        },
        [&] {
            bool esta = false;
            for (; !rs.EOF_() && !esta; rs.MoveNext())
                esta = global_.gUtilidades.valor(rs.Fields(0L)) == lblUser_->text()
                       && global_.gUtilidades.valor(rs.Fields(1L)) == fechaApertura_;
            hayRegistro = esta;
        },
        [&] { db.CierraRecordset(rs); },
        [&] {
            db.AbrirRecordset(QStringLiteral("SELECT FINALIZADA FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION = '")
                                  + idSql + QStringLiteral("'"),
                              rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
        },
        [&] {
            if (!rs.EOF_()) finalizada = rs[QStringLiteral("FINALIZADA")].aBooleano();
        },
        [&] { db.CierraRecordset(rs); },
    });
    if (hayRegistro && *hayRegistro && finalizada && !*finalizada) return Confirmacion::Registrada;
    if (hayRegistro && !*hayRegistro && finalizada && *finalizada) return Confirmacion::NoRegistrada;
    return Confirmacion::Desconocida;
}

// The log row's reference to its header was refused: the header may be
// gone.
bool FrmConcOpen::faltaLaReferencia(const ado::FallaDeDatos& falla) {
    return falla.error().NativeError == ado::nativo::Restriccion;
}

// Three lines joined by CR LF. Every value goes in as a quoted literal with
// its quotes doubled: the reason is stored exactly as typed, leading blanks
// included, and never becomes part of the statement.
QString FrmConcOpen::lote(const QString& id) const {
    const QString idSql = datos::comillasSql(id);
    return datos::GuardaTransaccion::lote(
        crlf(),
        QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION,MOTIVO,USUARIO,FECHA,ESTADO) VALUES ('")
            + idSql + QStringLiteral("','") + datos::comillasSql(motivo()) + QStringLiteral("','")
            + datos::comillasSql(lblUser_->text()) + QStringLiteral("','") + datos::comillasSql(fechaApertura_)
            + QStringLiteral("',1)") + crlf()
            + QStringLiteral("UPDATE MV_CONCILIACION_CAB SET FINALIZADA = 0 WHERE IDCONCILIACION = '") + idSql
            + QStringLiteral("' AND FINALIZADA = 1"));
}
// The reason as typed, its lines ended by CR LF as the suite's other programs
// write and read them (the edit box itself ends them with LF alone).
QString FrmConcOpen::motivo() const {
    QString texto = TXTMOTIVO_->toPlainText();
    return texto.replace(u'\n', crlf());
}

// The failure's description, explained when the engine's failure is one the
// user can act on; a null text when there is none.
QString FrmConcOpen::explicacion(const std::optional<ado::FallaDeDatos>& falla) {
    if (!falla) return QString();
    if (const auto claro = ado::MensajesFalla::conDetalle(falla->error())) return *claro;
    const QString& descripcion = falla->error().Description;
    return descripcion.isNull() ? QStringLiteral("") : descripcion;
}

void FrmConcOpen::fallaDeApertura(const QString& descripcion, datos::GuardaTransaccion& transaccion) {
    transaccion.deshacer();
    dialogos_.mensaje(descripcion, estilo::SoloAceptar | estilo::Critico, QStringLiteral("Atención"));
}

// The reconciliation was no longer finalised, or no longer there, when the
// batch ran: nothing is kept, and the user learns what the database holds.
void FrmConcOpen::rechazarApertura(const QString& id, const QString& falla,
                                   datos::GuardaTransaccion& transaccion) {
    transaccion.deshacer();
    cabecera_ = leerCabecera(id);
    if (!falla.isNull() && cabecera_ != Cabecera::Inexistente) {
        // Another rule of the database refused the batch: its own words.
        cabecera_ = Cabecera::SinLeer;
        dialogos_.mensaje(falla, estilo::SoloAceptar | estilo::Critico, QStringLiteral("Atención"));
        return;
    }
    switch (cabecera_) {
    case Cabecera::Inexistente:
        dialogos_.mensaje(QStringLiteral("La conciliación seleccionada ya no existe en la base de datos: otro "
                                         "puesto la borró o la renumeró. Presione Cargar para ver la lista actual."),
                          estilo::SoloAceptar | estilo::Informacion, tituloAviso());
        return;
    case Cabecera::Finalizada:
        // Finalised and yet unchanged: the engine reported no row counts
        // (SET NOCOUNT ON), so the guard cannot tell; nothing was recorded.
        dialogos_.mensaje(QStringLiteral("La base de datos no informó el cambio de estado de la conciliación: "
                                         "la apertura no se registró."),
                          estilo::SoloAceptar | estilo::Critico, QStringLiteral("Atención"));
        return;
    default:
        dialogos_.mensaje(QStringLiteral("La conciliación seleccionada ya se encuentra abierta!!!"),
                          estilo::SoloAceptar | estilo::Informacion, tituloAviso());
        return;
    }
}

// A failed read leaves the header taken for open: the refusal itself said it
// was no longer finalised.
FrmConcOpen::Cabecera FrmConcOpen::leerCabecera(const QString& id) {
    Cabecera cabecera = Cabecera::NoFinalizada;
    ado::Recordset rs;
    plataforma::ejecutarSaltandoErrores({
        [&] {
            global_.DB.AbrirRecordset(QStringLiteral("SELECT FINALIZADA FROM MV_CONCILIACION_CAB with(nolock) "
                                                     "WHERE IDCONCILIACION = '")
                                          + datos::comillasSql(id) + QStringLiteral("'"),
                                      rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
        },
        [&] {
            if (rs.EOF_()) cabecera = Cabecera::Inexistente;
            else if (rs[QStringLiteral("FINALIZADA")].aBooleano()) cabecera = Cabecera::Finalizada;
        },
        [&] { global_.DB.CierraRecordset(rs); },
    });
    return cabecera;
}

}  // namespace conciliacion
