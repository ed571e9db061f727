#include "reconciliation/FrmConcHist.h"

#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ado/Recordset.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/ui/AnchoDeCaja.h"
#include "platform/ui/AyudaLiteral.h"
#include "platform/ui/DisposicionFluida.h"
#include "platform/ui/EtiquetaRecortable.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValidadorSinControles.h"
#include "reconciliation/core/AperturasVisibles.h"
#include "reconciliation/BotonConDibujo.h"
#include "reconciliation/DescripcionFiltro.h"
#include "reconciliation/DibujosBotones.h"
#include "reconciliation/GraficoAperturas.h"
#include "reconciliation/ModeloHistorial.h"
#include "session/core/Global.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace twips = plataforma::twips;

namespace conciliacion {

namespace {

// The client area the dialog was designed with, in twips.
constexpr int AnchoDiseno = 8070;
constexpr int AltoDiseno = 5040;
// Room left in the last column for the vertical scroll bar.
constexpr int AnchoBarraVertical = 300;
constexpr int AnchoIdentificador = 15;

// The buttons' places, in twips.
constexpr int IzquierdaExportar = 5355;
constexpr int IzquierdaSalir = 6705;

// The heading's labels and lines: where they start and how wide they were drawn.
constexpr int IzquierdaEncabezado = 105;
constexpr int AnchoEncabezado = 4575;

// What the grid keeps at the dialog's smallest: its heading and a few rows.
constexpr int FilasMinimas = 3;

// The whole log wants room for its columns and the chart.
constexpr int AnchoTodas = 16200;
constexpr int AltoTodas = 9000;

// The log's columns, as the statement names them.
const QStringList ColumnasHistorial{
    QStringLiteral("FECHA"), QStringLiteral("USUARIO"), QStringLiteral("MOTIVO"), QStringLiteral("ESTADO")};

// The heading's data, shown as written; when the dialog is narrower than
// it, cut with "…" and told whole in its tooltip.
QLabel* etiquetaNegrita(QWidget* padre, const QString& nombre, int izquierda, int arriba, double escala) {
    auto* e = new plataforma::ui::EtiquetaRecortable(padre);
    e->setObjectName(nombre);
    QFont letra = e->font();
    letra.setBold(true);
    e->setFont(letra);
    // By its edges, so that it ends where the line under it starts.
    const QPoint desde(twips::aPixeles(izquierda, escala), twips::aPixeles(arriba, escala));
    const QPoint hasta(twips::aPixeles(izquierda + AnchoEncabezado, escala), twips::aPixeles(arriba + 315, escala));
    e->setGeometry(QRect(desde, hasta - QPoint(1, 1)));
    return e;
}

QFrame* linea(QWidget* padre, const QString& nombre, int arriba, double escala) {
    auto* l = new QFrame(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    l->setGeometry(twips::rectangulo(105, arriba, AnchoEncabezado, 30, escala));
    return l;
}

// A filter's caption and its box, which go together to another row when
// the bar wraps.
QWidget* campoFiltro(QWidget* padre, const QString& nombre, const QString& texto, QWidget* caja) {
    auto* campo = new QWidget(padre);
    auto* fila = new QHBoxLayout(campo);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(4);
    auto* rotulo = new QLabel(texto, campo);
    rotulo->setObjectName(nombre);
    fila->addWidget(rotulo);
    caja->setParent(campo);
    fila->addWidget(caja);
    campo->hide();
    return campo;
}

// A box as wide as its design, or as its longest expected text (a date, its
// hint) when a larger font or the skin's padding needs more.
int anchoDeCaja(const QLineEdit& caja, int anchoDiseno, const QStringList& textos) {
    int ancho = anchoDiseno;
    for (const QString& t : textos) ancho = std::max(ancho, plataforma::ui::anchoParaTexto(caja, t));
    return ancho;
}

// A sheet of squared paper with a green heading row and an arrow leaving it.
QIcon dibujoExportar() {
    QPixmap lienzo(DibujosBotones::Lado, DibujosBotones::Lado);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 5.5, 20, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x21, 0x7A, 0x46));
    p.drawRect(QRectF(4, 6, 19, 5));
    p.setPen(QPen(QColor(0x21, 0x7A, 0x46), 1));
    for (double y = 15.5; y < 28; y += 4.5) p.drawLine(QPointF(4, y), QPointF(23, y));
    for (double x = 10.5; x < 23; x += 6.5) p.drawLine(QPointF(x, 11), QPointF(x, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x6F, 0xC5));
    p.drawPolygon(QPolygonF(
        {QPointF(18, 16), QPointF(24, 16), QPointF(24, 12), QPointF(31, 19), QPointF(24, 26), QPointF(24, 22),
         QPointF(18, 22)}));
    p.end();
    return QIcon(lienzo);
}

QToolButton* boton(
    QWidget* padre, const QString& nombre, const QString& titulo, const QIcon& dibujo, int izquierda, double escala) {
    auto* b = new BotonConDibujo(padre);
    b->setObjectName(nombre);
    b->setText(titulo);
    b->setIcon(dibujo);
    b->setIconSize(QSize(DibujosBotones::Lado, DibujosBotones::Lado));
    b->setGeometry(twips::rectangulo(izquierda, 0, 1365, 1110, escala));
    return b;
}

}  // namespace

FrmConcHist::FrmConcHist(sesion::Global& global, plataforma::Dialogos& dialogos, QWidget* padre)
    : QDialog(padre), global_(global), exportador_(global.gUtilidades, dialogos) {
    setObjectName(QStringLiteral("FrmConcHist"));
    setWindowTitle(QStringLiteral("Historial de Acciones"));
    // The workstation's font, never smaller than the suite's 8-point dialog
    // font that the design sizes assume; they grow with a larger one.
    QFont letra = QApplication::font();
    if (letra.pointSizeF() > 0 && letra.pointSizeF() < 8) letra.setPointSize(8);
    setFont(letra);
    escala_ = twips::escalaDeLetra(letra);
    crearControles();
    crearTodas();
    crearFiltros();
    describirParaLectores();
    lugarGrilla_ = MSHFlexGrid1_->geometry();
    tamanoInicial_ = QSize(
        std::max(twips::aPixeles(AnchoDiseno, escala_), pnlFiltros_->sizeHint().width() + 8),
        twips::aPixeles(AltoDiseno, escala_) + altoFiltros(pnlFiltros_->sizeHint().width() + 8) + 8);
    // Under the grid, the margins around the filters, as the first size has them.
    reservaBajoLaGrilla_ = tamanoInicial_.height() - lugarGrilla_.bottom() - 1 - altoFiltros(tamanoInicial_.width());
    resize(tamanoInicial_);
    setMinimumSize(tamanoMinimo());
    setSizeGripEnabled(true);
    // A large font or a scaled screen can ask for more than the screen has.
    plataforma::ui::LugarEnPantalla::mantener(*this);
    elegirArchivoPng = [this] {
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Guardar el gráfico"), QStringLiteral("Aperturas por mes.png"),
            QStringLiteral("Imagen PNG (*.png)"));
    };
    redistribuir();
}

FrmConcHist::~FrmConcHist() = default;

void FrmConcHist::crearControles() {
    lblConc_ = etiquetaNegrita(this, QStringLiteral("lblConc"), 100, 60, escala_);
    lblCuenta_ = etiquetaNegrita(this, QStringLiteral("lblCuenta"), IzquierdaEncabezado, 435, escala_);
    lblDesc_ = etiquetaNegrita(this, QStringLiteral("lblDesc"), IzquierdaEncabezado, 780, escala_);
    lineas_ = {
        linea(this, QStringLiteral("Line1"), 390, escala_), linea(this, QStringLiteral("Line2"), 750, escala_),
        linea(this, QStringLiteral("Line3"), 1095, escala_)};

    cmdExportar_ = boton(
        this, QStringLiteral("cmdExportar"), QStringLiteral("Exportar"), dibujoExportar(), IzquierdaExportar, escala_);
    cmdSalir_ = boton(
        this, QStringLiteral("cmdSalir"), QStringLiteral("[Esc] Salir"), DibujosBotones::salir(), IzquierdaSalir,
        escala_);
    connect(cmdExportar_, &QToolButton::clicked, this, &FrmConcHist::exportar);
    connect(cmdSalir_, &QToolButton::clicked, this, &FrmConcHist::salir);

    MSHFlexGrid1_ = new QTableWidget(this);
    MSHFlexGrid1_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1_->setGeometry(twips::rectangulo(15, 1125, 8040, 3900, escala_));
    MSHFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1_->verticalHeader()->hide();  // no fixed column
    MSHFlexGrid1_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MSHFlexGrid1_->setWordWrap(false);
    // Tab leaves the grid for the buttons, as in every other control; the
    // arrows move between its cells.
    MSHFlexGrid1_->setTabKeyNavigation(false);
}

void FrmConcHist::crearTodas() {
    tabTodas_ = new QTabWidget(this);
    tabTodas_->setObjectName(QStringLiteral("tabTodas"));
    tabTodas_->hide();

    grdTodas_ = new QTableView();
    grdTodas_->setObjectName(QStringLiteral("grdTodas"));
    grdTodas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTodas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTodas_->verticalHeader()->hide();
    grdTodas_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdTodas_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdTodas_->setWordWrap(false);
    grdTodas_->setTabKeyNavigation(false);
    grdTodas_->verticalHeader()->setDefaultSectionSize(grdTodas_->fontMetrics().height() + 6);
    modeloTodas_ = new ModeloHistorial(this);
    grdTodas_->setModel(modeloTodas_);
    grdTodas_->installEventFilter(this);
    for (int k = 0; k < ModeloHistorial::Columnas; ++k)
        grdTodas_->setColumnWidth(k, twips::aPixeles(ModeloHistorial::anchoTwips(k), escala_));
    tabTodas_->addTab(grdTodas_, QStringLiteral("Aperturas"));

    auto* hoja = new QWidget();
    auto* columna = new QVBoxLayout(hoja);
    grafico_ = new GraficoAperturas(hoja);
    columna->addWidget(grafico_, 1);
    cmdGuardarPng_ = new QPushButton(QStringLiteral("Guardar como PNG"), hoja);
    cmdGuardarPng_->setObjectName(QStringLiteral("cmdGuardarPng"));
    cmdGuardarPng_->setAutoDefault(false);
    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    botones->addWidget(cmdGuardarPng_);
    columna->addLayout(botones);
    tabTodas_->addTab(hoja, QStringLiteral("Gráfico"));

    connect(cmdGuardarPng_, &QPushButton::clicked, this, &FrmConcHist::guardarPng);
    connect(tabTodas_, &QTabWidget::currentChanged, this, [this] { mostrarGrafico(); });
}

// Below the grid: the choice of the whole log and its filters, in a row
// that wraps when the dialog is narrower than it, a caption never apart
// from its box.
void FrmConcHist::crearFiltros() {
    pnlFiltros_ = new QWidget(this);
    pnlFiltros_->setObjectName(QStringLiteral("pnlFiltros"));
    auto* fila = new plataforma::ui::DisposicionFluida(pnlFiltros_, 12, 4);
    chkTodas_ = new QCheckBox(QStringLiteral("Todas las conciliaciones"), pnlFiltros_);
    chkTodas_->setObjectName(QStringLiteral("chkTodas"));
    fila->addWidget(chkTodas_);

    const auto caja = [this](const QString& nombre, int anchoTwips, int largo, const QStringList& textos) {
        auto* c = new QLineEdit(pnlFiltros_);
        c->setObjectName(nombre);
        plataforma::ui::ValidadorSinControles::en(*c);
        c->setFixedWidth(anchoDeCaja(*c, twips::aPixeles(anchoTwips, escala_), textos));
        if (largo > 0) c->setMaxLength(largo);
        return c;
    };
    const QString hintFecha = QStringLiteral("dd/mm/aaaa");
    const QStringList textosFecha{hintFecha, QStringLiteral("00/00/0000")};
    txtDesde_ = caja(QStringLiteral("txtDesde"), 1200, 10, textosFecha);
    txtDesde_->setPlaceholderText(hintFecha);
    txtHasta_ = caja(QStringLiteral("txtHasta"), 1200, 10, textosFecha);
    txtHasta_->setPlaceholderText(hintFecha);
    txtUsuario_ = caja(QStringLiteral("txtUsuario"), 1500, 30, {});
    cboEstado_ = new QComboBox(pnlFiltros_);
    cboEstado_->setObjectName(QStringLiteral("cboEstado"));
    for (const auto estado :
         {HistorialAperturas::Estado::Todos, HistorialAperturas::Estado::Vigentes,
          HistorialAperturas::Estado::Cerradas})
        cboEstado_->addItem(DescripcionFiltro::nombreEstado(estado), int(estado));
    cmdFiltrar_ = new QPushButton(QStringLiteral("Filtrar"), pnlFiltros_);
    cmdFiltrar_->setObjectName(QStringLiteral("cmdFiltrar"));
    cmdFiltrar_->setDefault(false);
    cmdFiltrar_->setAutoDefault(false);
    camposFiltro_ = {
        campoFiltro(pnlFiltros_, QStringLiteral("lblDesde"), QStringLiteral("Desde:"), txtDesde_),
        campoFiltro(pnlFiltros_, QStringLiteral("lblHasta"), QStringLiteral("Hasta:"), txtHasta_),
        campoFiltro(pnlFiltros_, QStringLiteral("lblUsuario"), QStringLiteral("Usuario:"), txtUsuario_),
        campoFiltro(pnlFiltros_, QStringLiteral("lblEstado"), QStringLiteral("Estado:"), cboEstado_),
        cmdFiltrar_,
    };
    cmdFiltrar_->hide();
    for (QWidget* campo : camposFiltro_) fila->addWidget(campo);
    // The tab order follows the boxes, whatever row they are on.
    setTabOrder(chkTodas_, txtDesde_);
    setTabOrder(txtDesde_, txtHasta_);
    setTabOrder(txtHasta_, txtUsuario_);
    setTabOrder(txtUsuario_, cboEstado_);
    setTabOrder(cboEstado_, cmdFiltrar_);

    connect(chkTodas_, &QCheckBox::toggled, this, &FrmConcHist::verTodas);
    connect(cmdFiltrar_, &QPushButton::clicked, this, &FrmConcHist::filtrar);
    for (QLineEdit* c : {txtDesde_, txtHasta_, txtUsuario_})
        connect(c, &QLineEdit::returnPressed, this, &FrmConcHist::filtrar);
}

// What a screen reader says of each control, and the focus going through
// them as they are seen: the buttons at the top, the grid (or the whole
// log's tabs, its grid or its chart and the chart's button), then the
// choice of the whole log and its filters below.
void FrmConcHist::describirParaLectores() {
    struct Descripcion {
        QWidget* control;
        const char* nombre;  // null keeps the caption's
        const char* que;
    };
    const Descripcion descripciones[] = {
        {cmdExportar_, nullptr, "Copia a una planilla todas las filas que muestra la grilla, y la abre."},
        {cmdSalir_, "Salir", "Cierra el historial. Tecla Esc."},
        {MSHFlexGrid1_, "Aperturas de la conciliación", "Fecha, usuario, motivo y estado de cada apertura."},
        {tabTodas_, "Historial de todas las conciliaciones", "La grilla de aperturas y su gráfico por mes."},
        {grdTodas_, "Aperturas de todas las conciliaciones",
         "Conciliación, cuenta, fecha, usuario, motivo y estado de cada apertura que pasa el filtro."},
        {cmdGuardarPng_, nullptr, "Guarda el gráfico, con su título, en una imagen PNG."},
        {chkTodas_, nullptr, "Muestra las aperturas de todas las conciliaciones, con filtros y un gráfico por mes."},
        {txtDesde_, "Desde", "Primer día del período, día/mes/año; vacío, sin límite."},
        {txtHasta_, "Hasta", "Último día del período, día/mes/año; vacío, sin límite."},
        {txtUsuario_, "Usuario", "El usuario que abrió, o el comienzo de su nombre; vacío, todos."},
        {cboEstado_, "Estado", "Todas, solo las vigentes o solo las ya cerradas."},
        {cmdFiltrar_, nullptr, "Aplica el filtro a la grilla y al gráfico. Enter en una caja hace lo mismo."},
    };
    for (const Descripcion& d : descripciones) {
        if (d.nombre) d.control->setAccessibleName(QString::fromUtf8(d.nombre));
        d.control->setAccessibleDescription(QString::fromUtf8(d.que));
    }
    for (const auto& [rotulo, caja] :
         {std::pair{"lblDesde", static_cast<QWidget*>(txtDesde_)},
          std::pair{"lblHasta", static_cast<QWidget*>(txtHasta_)},
          std::pair{"lblUsuario", static_cast<QWidget*>(txtUsuario_)},
          std::pair{"lblEstado", static_cast<QWidget*>(cboEstado_)}})
        if (auto* l = pnlFiltros_->findChild<QLabel*>(QString::fromLatin1(rotulo))) l->setBuddy(caja);

    QWidget* orden[] = {cmdExportar_, cmdSalir_, MSHFlexGrid1_, tabTodas_,   grdTodas_,  grafico_,   cmdGuardarPng_,
                        chkTodas_,    txtDesde_, txtHasta_,     txtUsuario_, cboEstado_, cmdFiltrar_};
    for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
}

// The view knows only the rows read so far, so its Ctrl+End would stop at
// the end of the page; the rest is read first (as "Exportar" does) and the
// view then goes to the real last row. Ctrl+Home needs nothing: the first
// rows are always there.
bool FrmConcHist::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grdTodas_ && evento->type() == QEvent::KeyPress && esIrAlFinal(*static_cast<QKeyEvent*>(evento)))
        modeloTodas_->leerTodo();
    return QDialog::eventFilter(objeto, evento);
}

bool FrmConcHist::esIrAlFinal(const QKeyEvent& tecla) {
    return tecla.key() == Qt::Key_End && (tecla.modifiers() & Qt::ControlModifier);
}

// The reconciliation's own log is read when it is first shown: a dialog
// opened on the whole log reads it only if the user turns back to it.
void FrmConcHist::showEvent(QShowEvent* evento) {
    if (!cargado_ && !todas()) CargarHistorial();
    QDialog::showEvent(evento);
}

// ---- Load -------------------------------------------------------------------

void FrmConcHist::CargarHistorial() {
    cargado_ = true;
    mostrarEncabezado();
    ado::Recordset rs;
    global_.DB.AbrirRecordset(sentenciaHistorial(), rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
    enlazarGrilla(rs);
    ajustarColumnas();
    if (rs.State() == ado::estado::Abierto) global_.DB.CierraRecordset(rs);
}

void FrmConcHist::mostrarEncabezado() {
    if (todas()) {
        lblConc_->setText(QStringLiteral("Todas las conciliaciones"));
        lblCuenta_->clear();
        lblDesc_->clear();
        return;
    }
    lblConc_->setText(QStringLiteral("Conciliación Nro.: ") + IdConc.trimmed());
    lblCuenta_->setText(QStringLiteral("Cuenta: ") + Cuenta);
    lblDesc_->setText(QStringLiteral("Descripción: ") + DescCuenta);
    // A description longer than the room before the buttons reads whole here.
    for (QLabel* l : {lblConc_, lblCuenta_, lblDesc_}) l->setToolTip(plataforma::ui::ayudaLiteral(l->text()));
}

QString FrmConcHist::sentenciaHistorial() const {
    const QString id = global_.gUtilidades.codigo(IdConc, AnchoIdentificador);
    return QStringLiteral(
               "SELECT O.FECHA AS FECHA, O.USUARIO AS USUARIO, O.MOTIVO AS MOTIVO, CASE WHEN O.ESTADO=1 "
               "THEN 'ABIERTA' ELSE 'FINALIZADA' END AS ESTADO") +
           AperturasVisibles::soloVisibles() + QStringLiteral(" AND O.IDCONCILIACION='") + datos::comillasSql(id) +
           QStringLiteral("' ORDER BY O.ID");
}

// The grid takes the result's columns, named as the result names them, and
// its rows. A query that failed has already been reported by the session and
// leaves no result: the grid keeps the log's headings with no rows.
void FrmConcHist::enlazarGrilla(ado::Recordset& rs) {
    MSHFlexGrid1_->clear();
    MSHFlexGrid1_->setRowCount(0);
    if (rs.State() != ado::estado::Abierto) {
        MSHFlexGrid1_->setColumnCount(int(ColumnasHistorial.size()));
        MSHFlexGrid1_->setHorizontalHeaderLabels(ColumnasHistorial);
        return;
    }
    QStringList encabezados;
    for (long i = 0; i < rs.FieldCount(); ++i) encabezados << rs.Fields(i).Name();
    MSHFlexGrid1_->setColumnCount(int(encabezados.size()));
    MSHFlexGrid1_->setHorizontalHeaderLabels(encabezados);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const int fila = MSHFlexGrid1_->rowCount();
        MSHFlexGrid1_->insertRow(fila);
        for (long i = 0; i < rs.FieldCount(); ++i) {
            auto* celda = new QTableWidgetItem(global_.gUtilidades.valor(rs.Fields(i)));
            // A user or reason longer than its column reads whole in the tooltip.
            celda->setToolTip(plataforma::ui::ayudaLiteral(celda->text()));
            MSHFlexGrid1_->setItem(fila, int(i), celda);
        }
    }
}

// Three columns take a quarter of the grid each; the last one leaves room
// for the vertical scroll bar.
void FrmConcHist::ajustarColumnas() {
    const int ancho = twips::desdePixeles(MSHFlexGrid1_->width());
    const int cuarto = static_cast<int>(std::lround(ancho / 4.0));
    for (int columna = 0; columna < MSHFlexGrid1_->columnCount(); ++columna) {
        const int twipsColumna = columna < 3 ? cuarto : cuarto - AnchoBarraVertical;
        MSHFlexGrid1_->setColumnWidth(columna, twips::aPixeles(twipsColumna));
    }
}

// ---- The whole log -------------------------------------------------------------

bool FrmConcHist::todas() const { return chkTodas_->isChecked(); }

void FrmConcHist::verTodas(bool todas) {
    if (chkTodas_->isChecked() != todas) {
        chkTodas_->setChecked(todas);  // comes back here through the signal
        return;
    }
    for (QWidget* campo : camposFiltro_) campo->setVisible(todas);
    MSHFlexGrid1_->setVisible(!todas);
    tabTodas_->setVisible(todas);
    mostrarEncabezado();
    if (!todas && !cargado_ && isVisible()) CargarHistorial();
    // The filters may need more rows at the smallest width.
    setMinimumSize(tamanoMinimo());
    if (todas) {
        // Room for the whole log's columns and the chart, as far as the
        // screen gives it, inside the screen.
        const QSize amplio(twips::aPixeles(AnchoTodas, escala_), twips::aPixeles(AltoTodas, escala_));
        if (width() < amplio.width() || height() < amplio.height())
            resize(plataforma::ui::LugarEnPantalla::acotado(*this, amplio.expandedTo(size())));
        plataforma::ui::LugarEnPantalla::ajustar(*this);
        filtrar();
    }
    redistribuir();
}

QDate FrmConcHist::fechaDeCaja(QLineEdit& caja) const {
    const QString texto = caja.text().trimmed();
    const QDate fecha = texto.isEmpty() ? QDate() : ado::FormatoRegional::leerFechaEscrita(texto);
    const bool malEscrita = !texto.isEmpty() && !fecha.isValid();
    caja.setStyleSheet(malEscrita ? QStringLiteral("QLineEdit { background: #ffd6d6; }") : QString());
    caja.setToolTip(malEscrita ? QStringLiteral("No es una fecha: no limita el período") : QString());
    const QString descripcion = caja.accessibleDescription();
    const QString aviso = QStringLiteral("No es una fecha: no limita el período. ");
    if (malEscrita != descripcion.startsWith(aviso))
        caja.setAccessibleDescription(malEscrita ? aviso + descripcion : descripcion.mid(aviso.size()));
    return fecha;
}

HistorialAperturas::Filtro FrmConcHist::filtro() const {
    HistorialAperturas::Filtro f;
    f.desde = fechaDeCaja(*txtDesde_);
    f.hasta = fechaDeCaja(*txtHasta_);
    f.usuario = txtUsuario_->text().trimmed();
    f.estado = HistorialAperturas::Estado(cboEstado_->currentData().toInt());
    return f;
}

// A period the boxes cannot give is refused, as the command line refuses
// it: the grid, the chart and the export would otherwise cover every
// opening (a text that is not a date) or none (Desde after Hasta) without
// a word.
bool FrmConcHist::periodoAceptado() {
    for (QLineEdit* caja : {txtDesde_, txtHasta_}) {
        const QString texto = caja->text().trimmed();
        if (texto.isEmpty() || fechaDeCaja(*caja).isValid()) continue;
        const QString nombre = caja == txtDesde_ ? QStringLiteral("Desde") : QStringLiteral("Hasta");
        avisarPeriodo(QStringLiteral("La fecha de %1 no es válida: %2.").arg(nombre, texto), *caja);
        return false;
    }
    const QDate desde = fechaDeCaja(*txtDesde_);
    const QDate hasta = fechaDeCaja(*txtHasta_);
    if (desde.isValid() && hasta.isValid() && desde > hasta) {
        avisarPeriodo(QStringLiteral("La fecha de Desde es posterior a la de Hasta."), *txtDesde_);
        return false;
    }
    return true;
}

void FrmConcHist::avisarPeriodo(const QString& motivo, QLineEdit& caja) {
    global_.dialogos.mensaje(
        motivo, plataforma::estilo::SoloAceptar | plataforma::estilo::Informacion, QStringLiteral("Aviso al Usuario"));
    caja.setFocus(Qt::OtherFocusReason);
    caja.selectAll();
}

void FrmConcHist::filtrar() {
    if (!todas() || !periodoAceptado()) return;
    filtroAplicado_ = filtro();
    modeloTodas_->empezar(std::make_unique<HistorialAperturas>(global_.DB, global_.gUtilidades, filtroAplicado_));
    graficoAlDia_ = false;
    mostrarGrafico();
}

// The chart counts every opening of the filter, so it reads the whole log
// for it; only when its tab is shown.
void FrmConcHist::mostrarGrafico() {
    if (graficoAlDia_ || !tabTodas_->isVisible() || tabTodas_->currentWidget() == grdTodas_) return;
    graficoAlDia_ = true;
    modeloTodas_->leerTodo();
    grafico_->mostrar(modeloTodas_->filas(), filtroAplicado_, QDate::currentDate());
}

void FrmConcHist::guardarPng() {
    QString archivo = elegirArchivoPng ? elegirArchivoPng() : QString();
    if (archivo.isEmpty()) return;
    // A name typed without its extension is still a PNG picture's.
    if (QFileInfo(archivo).suffix().isEmpty()) archivo += QStringLiteral(".png");
    if (grafico_->guardarPng(archivo)) {
        // Where it went: the file dialog may have added the folder or the extension.
        global_.dialogos.mensaje(
            QStringLiteral("El gráfico quedó guardado en:\n") +
                QDir::toNativeSeparators(QFileInfo(archivo).absoluteFilePath()),
            plataforma::estilo::SoloAceptar | plataforma::estilo::Informacion, QStringLiteral("Guardar el gráfico"));
        return;
    }
    // The picture cannot say why it failed; the system can, when the file
    // itself is the trouble.
    QString causa = plataforma::causaSiNoSeEscribe(archivo);
    if (causa.isEmpty()) causa = QStringLiteral("no se pudo escribir la imagen en ese formato");
    global_.dialogos.mensaje(
        QStringLiteral("No se pudo guardar el gráfico en ") + QDir::toNativeSeparators(archivo) + QStringLiteral(": ") +
            causa + QStringLiteral(".\nElija otra carpeta o nombre de archivo y vuelva a guardarlo."),
        plataforma::estilo::SoloAceptar | plataforma::estilo::Critico, QStringLiteral("Aviso al Usuario"));
}

// The grid keeps its design place at the dialog's first size and follows
// the edges when the dialog grows or shrinks; the choice and the filters
// sit below it.
void FrmConcHist::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    redistribuir();
}

void FrmConcHist::redistribuir() {
    if (!pnlFiltros_ || tamanoInicial_.isEmpty()) return;
    const QSize crecio = size() - tamanoInicial_;
    const int altoDeFiltros = altoFiltros(width());
    const QRect lugar(
        lugarGrilla_.topLeft(),
        QSize(
            std::max(40, lugarGrilla_.width() + crecio.width()),
            std::max(40, height() - lugarGrilla_.top() - reservaBajoLaGrilla_ - altoDeFiltros)));
    MSHFlexGrid1_->setGeometry(lugar);
    tabTodas_->setGeometry(lugar);
    // The buttons keep their distance to the right edge.
    cmdExportar_->move(twips::aPixeles(IzquierdaExportar, escala_) + crecio.width(), cmdExportar_->y());
    cmdSalir_->move(twips::aPixeles(IzquierdaSalir, escala_) + crecio.width(), cmdSalir_->y());
    // The heading takes the room up to the buttons, at least its design
    // width while there is room for it; the lines never run under the buttons.
    const int hastaLosBotones = cmdExportar_->x() - 4;
    const int anchoEncabezado = twips::aPixeles(AnchoEncabezado, escala_);
    for (QLabel* l : {lblConc_, lblCuenta_, lblDesc_})
        l->resize(std::max(0, hastaLosBotones - l->x()), std::max(l->height(), l->sizeHint().height()));
    for (QFrame* l : lineas_) l->resize(std::max(0, std::min(anchoEncabezado, hastaLosBotones - l->x())), l->height());
    pnlFiltros_->setGeometry(lugar.left() + 4, lugar.bottom() + 5, width() - lugar.left() - 8, altoDeFiltros);
}

// The filters' height at the dialog's width `ancho`: one row, or more when
// the dialog is narrower than the row.
int FrmConcHist::altoFiltros(int ancho) const {
    const int interior = std::max(1, ancho - lugarGrilla_.left() - 8);
    return pnlFiltros_->layout()->heightForWidth(interior);
}

// The smallest dialog that keeps the heading's captions readable beside the
// buttons, every filter whole (on as many rows as it takes) and a few rows
// of the grid.
QSize FrmConcHist::tamanoMinimo() const {
    QFont negrita = font();
    negrita.setBold(true);
    const QFontMetrics medida(negrita);
    // "Descripción: " and a few letters of the description, and the whole
    // log's heading whole.
    const int textoEncabezado = std::max(
        medida.horizontalAdvance(QStringLiteral("Descripción: MMMM")),
        medida.horizontalAdvance(QStringLiteral("Todas las conciliaciones")));
    const int encabezado = twips::aPixeles(IzquierdaEncabezado, escala_) + textoEncabezado + 8;
    const int botones = twips::aPixeles(AnchoDiseno - IzquierdaExportar, escala_);
    const int filtros = pnlFiltros_->layout()->minimumSize().width() + lugarGrilla_.left() + 8;
    const int ancho = std::max({encabezado + botones, filtros, twips::aPixeles(AnchoDiseno, escala_) / 2});
    const QTableWidget& grilla = *MSHFlexGrid1_;
    const int altoGrilla = grilla.horizontalHeader()->sizeHint().height() +
                           FilasMinimas * grilla.verticalHeader()->defaultSectionSize() + 2 * grilla.frameWidth();
    const int alto = lugarGrilla_.top() + altoGrilla + reservaBajoLaGrilla_ + altoFiltros(ancho);
    return QSize(ancho, alto);
}

// ---- Commands ---------------------------------------------------------------

// What is shown goes, all of it: the whole log is read to its end first.
void FrmConcHist::exportar() {
    if (todas()) {
        // What goes is what the boxes say, never a period they cannot give.
        if (!periodoAceptado()) return;
        if (filtro() != filtroAplicado_) filtrar();
        // The log is read again for the workbook and each row written as it
        // comes, however long the log is; the workbook names its period and
        // filter on a sheet of its own.
        HistorialAperturas lector(global_.DB, global_.gUtilidades, filtroAplicado_);
        exportador_.ExportarOrigenExcel(
            ModeloHistorial::origenExportable(lector, filtroAplicado_), true, windowTitle());
        return;
    }
    exportador_.ExportarGrillaExcel(*MSHFlexGrid1_, true, QString(), QString(), -1, -1, -1);
}

void FrmConcHist::salir() { hide(); }

}  // namespace conciliacion
