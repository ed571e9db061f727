// Every window of the program on a screen of its own size (the run's
// offscreen screen, 1600 x 1000 unless another is named; QT_SCALE_FACTOR=2
// makes it half as large for the windows), at the workstation's font of 8,
// 10, 12 and 14 points: the window opens inside the screen's available part,
// and at its first size, half-way to its minimum and at its minimum no two
// controls a person sees overlap, none is cut by the window's edge (unless
// a scroll bar brings it into view), no caption, button, check box or hint
// reads cut, and a label that cannot show its data whole tells it in its
// tooltip. The main window's first size shows the list's ten columns and
// every status panel whole.

#include "reconciliation/BotonConDibujo.h"
#include "reconciliation/FrmConcHist.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/PanelEstado.h"

#include "data/DB_Dll.h"
#include "lookup/ui/Lib_FrmCons3.h"
#include "lookup/ui/Lib_FrmCons3Tree.h"
#include "output/Lbf_CtrlDisplay.h"
#include "platform/ui/AyudaLiteral.h"
#include "platform/ui/SelectorFecha.h"
#include "session/core/Global.h"
#include "session/ui/frmAcceso.h"
#include "session/utility_component/Utilidades.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/EntornoTemporal.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using conciliacion::BotonConDibujo;

// ---- What a person sees ----------------------------------------------------------

std::string nombre(const QWidget* w) {
    const QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return n.toStdString();
}

// A leaf of what the window shows: a control, a caption, a line, a list.
// Containers (plain widgets, boxed frames, group boxes, the status bar) are
// walked into; a scroll area shows its content.
bool esControl(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
        qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QScrollBar*>(w) ||
        qobject_cast<const QTabBar*>(w))
        return true;
    if (const auto* marco = qobject_cast<const QFrame*>(w))
        if (marco->frameShape() == QFrame::HLine || marco->frameShape() == QFrame::VLine) return true;
    return false;
}

void juntarControles(QWidget* padre, QList<QWidget*>& controles) {
    for (QWidget* hijo : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (hijo->isWindow() || !hijo->isVisible()) continue;
        if (esControl(hijo)) {
            controles << hijo;
            continue;
        }
        if (auto* area = qobject_cast<QScrollArea*>(hijo)) {
            for (QScrollBar* barra : {area->horizontalScrollBar(), area->verticalScrollBar()})
                if (barra->isVisible()) controles << barra;
            if (area->widget() && area->widget()->isVisible()) juntarControles(area->widget(), controles);
            continue;
        }
        juntarControles(hijo, controles);
    }
}

QList<QWidget*> controlesDe(QWidget& ventana) {
    QList<QWidget*> controles;
    juntarControles(&ventana, controles);
    return controles;
}

QRect enLaVentana(const QWidget* w, const QRect& r) { return QRect(w->mapTo(w->window(), r.topLeft()), r.size()); }

// What of a control is drawn: a picture button's caption area (the
// buttons of a row share their edges by design), any other control whole.
QRect lugarVisto(const QWidget* w) {
    if (const auto* boton = qobject_cast<const BotonConDibujo*>(w)) return enLaVentana(w, boton->areaTexto());
    return enLaVentana(w, w->rect());
}

// A parent that lets the user bring what it cuts into view: a scroll
// area's viewport, or a strip beside a scroll bar of its own.
bool desplaza(const QWidget* padre) {
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(padre->parentWidget()))
        if (area->viewport() == padre) return true;
    for (const QScrollBar* barra : padre->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (barra->isVisible() && barra->maximum() > barra->minimum()) return true;
    return false;
}

// The first ancestor that cuts the control and cannot scroll it into view.
const QWidget* quienLoCorta(const QWidget* w) {
    QRect r = w->rect();
    const QWidget* hijo = w;
    for (const QWidget* padre = w->parentWidget(); padre; padre = padre->parentWidget()) {
        r.translate(hijo->pos());
        if (desplaza(padre)) return nullptr;
        if (!padre->rect().contains(r)) return padre;
        if (padre->isWindow()) return nullptr;
        hijo = padre;
    }
    return nullptr;
}

// What resting the pointer on the control shows.
QString ayudaMostrada(QWidget* w) {
    QToolTip::hideText();
    const QPoint centro = w->rect().center();
    QHelpEvent ayuda(QEvent::ToolTip, centro, w->mapToGlobal(centro));
    QCoreApplication::sendEvent(w, &ayuda);
    const QString texto = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return texto;
}

// Where the text of a box of one line goes: inside its frame, its text
// margins and the 2 pixels a side it keeps.
int anchoDeTexto(const QLineEdit& caja) {
    QStyleOptionFrame opcion;
    opcion.initFrom(&caja);
    opcion.rect = caja.rect();
    opcion.lineWidth = caja.hasFrame() ? caja.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, &caja) : 0;
    const QRect r =
        caja.style()->subElementRect(QStyle::SE_LineEditContents, &opcion, &caja).marginsRemoved(caja.textMargins());
    return r.width() - 2 * 2;
}

// Why a control reads cut; empty when it reads whole.
std::string textoCortado(QWidget* w) {
    const auto cortado = [&](const QString& texto, int necesita, int tiene) {
        return necesita <= tiene ? std::string()
                                 : "\"" + texto.toStdString() + "\" needs " + std::to_string(necesita) + " px, has " +
                                       std::to_string(tiene);
    };
    if (const auto* boton = qobject_cast<const BotonConDibujo*>(w)) {
        const QRect area = boton->areaTexto();
        const QFontMetrics medida(boton->font());
        for (const QString& palabra : QString(boton->text()).remove(u'&').split(u' '))
            if (medida.horizontalAdvance(palabra) > area.width())
                return cortado(palabra, medida.horizontalAdvance(palabra), area.width());
        const QRect ocupa = medida.boundingRect(area, BotonConDibujo::OpcionesTexto, boton->text());
        return cortado(boton->text(), ocupa.height(), area.height());
    }
    if (auto* etiqueta = qobject_cast<QLabel*>(w)) {
        const QString texto = etiqueta->text();
        if (texto.isEmpty() || etiqueta->textFormat() == Qt::RichText) return {};
        const QRect area = etiqueta->contentsRect().marginsRemoved(
            QMargins(etiqueta->margin(), etiqueta->margin(), etiqueta->margin(), etiqueta->margin()));
        const int forma = Qt::TextExpandTabs | (etiqueta->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect ocupa = etiqueta->fontMetrics().boundingRect(QRect(0, 0, area.width(), 100000), forma, texto);
        std::string falta = cortado(texto, ocupa.width(), area.width());
        if (falta.empty()) falta = cortado(texto, ocupa.height(), area.height());
        // Data that cannot show whole is told in the tooltip.
        if (!falta.empty() && ayudaMostrada(etiqueta).contains(plataforma::ui::ayudaLiteral(texto.trimmed())))
            return {};
        return falta;
    }
    if (const auto* casilla = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opcion;
        opcion.initFrom(casilla);
        opcion.text = casilla->text();
        const QRect area = casilla->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcion, casilla);
        return cortado(
            casilla->text(), casilla->fontMetrics().horizontalAdvance(QString(casilla->text()).remove(u'&')),
            area.width());
    }
    if (const auto* boton = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opcion;
        opcion.initFrom(boton);
        opcion.text = boton->text();
        const QRect area = boton->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, boton);
        std::string falta = cortado(
            boton->text(), boton->fontMetrics().horizontalAdvance(QString(boton->text()).remove(u'&')), area.width());
        if (falta.empty()) falta = cortado(boton->text(), boton->fontMetrics().height(), area.height());
        return falta;
    }
    if (const auto* caja = qobject_cast<const QLineEdit*>(w)) {
        if (!caja->text().isEmpty() || caja->placeholderText().isEmpty()) return {};
        // The box cuts a hint that lacks a fraction of a pixel.
        const double ancho = QFontMetricsF(caja->font()).horizontalAdvance(caja->placeholderText());
        return cortado(caja->placeholderText(), static_cast<int>(std::ceil(ancho)), anchoDeTexto(*caja));
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        if (combo->isEditable()) return {};
        QStyleOptionComboBox opcion;
        opcion.initFrom(combo);
        opcion.editable = false;
        opcion.currentText = combo->currentText();
        const QRect area =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, combo);
        return cortado(
            combo->currentText(), combo->fontMetrics().horizontalAdvance(combo->currentText()), area.width());
    }
    if (const auto* lista = qobject_cast<const QListWidget*>(w)) {
        // A short list of names (the registered connections) shows each whole.
        for (int i = 0; i < lista->count(); ++i) {
            const QString texto = lista->item(i)->text();
            const int necesita =
                lista->visualItemRect(lista->item(i)).left() + lista->fontMetrics().horizontalAdvance(texto);
            const std::string falta = cortado(texto, necesita, lista->viewport()->width());
            if (!falta.empty()) return falta;
        }
    }
    return {};
}

// A status bar too narrow for its panels cuts the widest first: no panel
// keeps more room than one that is cut, and an empty one keeps none.
void panelesRepartidos(QWidget& ventana) {
    const QList<conciliacion::PanelEstado*> paneles = ventana.findChildren<conciliacion::PanelEstado*>();
    for (const conciliacion::PanelEstado* cortado : paneles) {
        if (!cortado->isVisible() || cortado->text().isEmpty() || !cortado->recortada()) continue;
        for (const conciliacion::PanelEstado* otro : paneles) {
            if (otro == cortado || !otro->isVisible()) continue;
            if (otro->text().isEmpty())
                EXPECT_LE(otro->width(), 2) << nombre(otro) << " is empty while " << nombre(cortado) << " is cut";
            else
                EXPECT_LE(otro->width(), cortado->width() + 2)
                    << nombre(otro) << " keeps more than the cut " << nombre(cortado);
        }
    }
}

// Every check on what the window shows now.
void todoALaVista(QWidget& ventana, const std::string& momento) {
    SCOPED_TRACE(momento + " at " + std::to_string(ventana.width()) + "x" + std::to_string(ventana.height()));
    const QList<QWidget*> controles = controlesDe(ventana);
    ASSERT_FALSE(controles.isEmpty());
    for (qsizetype i = 0; i < controles.size(); ++i) {
        QWidget* w = controles[i];
        if (const QWidget* corta = quienLoCorta(w)) ADD_FAILURE() << nombre(w) << " is cut by " << nombre(corta);
        const std::string cortado = textoCortado(w);
        EXPECT_TRUE(cortado.empty()) << nombre(w) << ": " << cortado;
        for (qsizetype j = i + 1; j < controles.size(); ++j)
            EXPECT_FALSE(lugarVisto(w).intersects(lugarVisto(controles[j])))
                << nombre(w) << " overlaps " << nombre(controles[j]);
    }
    // A frame drawn around controls (the main window's filters, the
    // connection dialog's boxes) shows its sides and its bottom too (the
    // main window's filters sit a little above the window's top by design,
    // which hides their top line).
    for (const QWidget* marco : ventana.findChildren<QWidget*>()) {
        const auto* conMarco = qobject_cast<const QFrame*>(marco);
        const bool enmarca = qobject_cast<const QGroupBox*>(marco) ||
                             (conMarco && conMarco->frameShape() != QFrame::NoFrame && !esControl(marco));
        if (!enmarca || !marco->isVisible() || !marco->parentWidget()) continue;
        const QRect lugar = marco->geometry();
        const QRect padre = marco->parentWidget()->rect();
        EXPECT_TRUE(lugar.left() >= padre.left() && lugar.right() <= padre.right() && lugar.bottom() <= padre.bottom())
            << "the frame " << nombre(marco) << " runs past the edge of " << nombre(marco->parentWidget());
    }
    panelesRepartidos(ventana);
}

void cabeEnLaPantalla(const QWidget& ventana) {
    const QRect disponible = ventana.screen()->availableGeometry();
    EXPECT_TRUE(disponible.contains(ventana.frameGeometry()))
        << "frame " << ventana.frameGeometry().x() << "," << ventana.frameGeometry().y() << " "
        << ventana.frameGeometry().width() << "x" << ventana.frameGeometry().height() << " on " << disponible.width()
        << "x" << disponible.height();
}

// A dialog opens where Qt places it, centred over the window that opened
// it, unless that would put it past the screen's edge.
void centradoSobreSuVentana(const QWidget& dialogo) {
    const QWidget* padre = dialogo.parentWidget();
    if (!padre || !padre->isVisible()) return;
    QRect centrado = dialogo.frameGeometry();
    centrado.moveCenter(padre->window()->geometry().center());
    if (!dialogo.screen()->availableGeometry().contains(centrado)) return;  // kept inside instead
    const QPoint desvio = dialogo.geometry().center() - padre->window()->geometry().center();
    EXPECT_LE(desvio.manhattanLength(), 4)
        << "opened " << desvio.x() << "," << desvio.y() << " off the centre of " << nombre(padre);
}

void esperarQueSeMuestre(QWidget& ventana) {
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QCoreApplication::processEvents();
}

// ---- The windows -------------------------------------------------------------------

enum class Ventana {
    Principal,
    Historial,
    HistorialCompleto,
    Apertura,
    Acceso,
    Consulta,
    ConsultaArbol,
    Fecha,
    Progreso
};

struct Caso {
    Ventana ventana;
    const char* nombre;
    int puntos;
};

// The program on a fresh demo copy whose folder is as deep as an installed
// copy's can be, so that the server's panel has a long path to show; the
// registered connections of a workstation; the workstation's font; the
// skins shipped with the program (the default one, whose borders and
// padding take room of their own, applies to the main window and the
// dialogs it opens).
class VentanasEnPantallaBase : public ::testing::Test {
protected:
    void prepararPrograma(int puntos) {
        QFont letra = letraAnterior_;
        letra.setPointSize(puntos);
        QApplication::setFont(letra);
        ASSERT_TRUE(carpeta_.isValid());
        const QString profunda =
            carpeta_.filePath(QStringLiteral("Administracion central/Contabilidad y finanzas/Bases de la empresa"));
        ASSERT_TRUE(QDir().mkpath(profunda));
        {
            prueba::EntornoTemporal temporales("TMPDIR", profunda);
            demo_ = std::make_unique<prueba::CopiaDemo>();
        }
        ASSERT_TRUE(demo_->valida()) << demo_->error().toStdString();
        entorno_.cambiar([this](plataforma::Entorno& e) { e.carpeta = carpeta_.path(); });
        ASSERT_TRUE(QDir().mkpath(carpeta_.filePath(QStringLiteral("Styles"))));
        const QDir estilos(QStringLiteral(QUINTARO_ESTILOS_FUENTE));
        for (const QString& nombreEstilo : estilos.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(
                estilos.filePath(nombreEstilo), carpeta_.filePath(QStringLiteral("Styles/") + nombreEstilo)));
        QFile bases(carpeta_.filePath(QStringLiteral("BASES.TXT")));
        ASSERT_TRUE(bases.open(QIODevice::WriteOnly));
        const QString clave = utilidades_.cifrar(QStringLiteral("db"));
        for (const char* registro :
             {"ZANTAR_DEMO / DEMO,ZANTAR_DEMO,db,%1,demo",
              "CONTABILIDAD / SRV01\\SQLEXPRESS,CONTABILIDAD,db,%1,srv01\\sqlexpress:1433"})
            bases.write(QString::fromLatin1(registro).arg(clave).toLatin1() + "\r\n");
        bases.close();
        ASSERT_NO_FATAL_FAILURE(prueba::iniciarPrograma(
            principal_, global_, dialogos_, [this] { return demo_->lineaComandos(); }, prueba::Pantalla::Oculta));
        ASSERT_FALSE(principal_->styleSheet().isEmpty());
    }

    void TearDown() override {
        ventana_.reset();  // before the main window that may be its parent
        principal_.reset();
        QApplication::setFont(letraAnterior_);
    }

    // The window of the case, loaded as the program loads it, not yet shown.
    void crear(Ventana cual) {
        using namespace conciliacion;
        switch (cual) {
            case Ventana::Principal: return;
            case Ventana::Historial:
            case Ventana::HistorialCompleto: {
                auto d = std::make_unique<FrmConcHist>(global_, dialogos_, principal_.get());
                d->IdConc = global_.gUtilidades.codigo(QStringLiteral("9"), 15);
                d->Cuenta = QStringLiteral("1.1.02.01");
                d->DescCuenta = QStringLiteral("Banco Nación cuenta corriente");
                ventana_ = std::move(d);
                return;
            }
            case Ventana::Apertura: {
                auto d = std::make_unique<FrmConcOpen>(global_, dialogos_, principal_.get());
                d->preparar(
                    global_.gUtilidades.codigo(QStringLiteral("9"), 15), QStringLiteral("1.1.02.01"),
                    QStringLiteral("Banco Nación cuenta corriente"));
                ventana_ = std::move(d);
                return;
            }
            case Ventana::Acceso: ventana_ = std::make_unique<sesion::frmAcceso>(global_.DB); return;
            case Ventana::Consulta: {
                auto d = std::make_unique<consultas::Lib_FrmCons3>(global_);
                d->SQL = QStringLiteral(
                    "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION");
                d->CampoDevuelto = QStringLiteral("CODIGO");
                d->cargar();
                ventana_ = std::move(d);
                return;
            }
            case Ventana::ConsultaArbol: {
                auto d = std::make_unique<consultas::Lib_FrmCons3Tree>(global_);
                d->SQL = QStringLiteral("SELECT IdFamilia, Descripcion FROM TA_FAMILIAS ORDER BY IdFamilia");
                d->CampoDevuelto = QStringLiteral("IDFAMILIA");
                d->cargar();
                ventana_ = std::move(d);
                return;
            }
            case Ventana::Fecha:
                ventana_ = std::make_unique<plataforma::SelectorFecha>(principal_.get(), QDate(2024, 4, 8));
                return;
            case Ventana::Progreso: {
                auto d = std::make_unique<salida::Lbf_CtrlDisplay>();
                d->LblCtrol(0)->setText(QStringLiteral("Exportando el historial"));
                d->LblCtrol(1)->setText(QStringLiteral("Fila 120 de 1.000"));
                ventana_ = std::move(d);
                return;
            }
        }
    }

    QWidget& ventana() { return ventana_ ? *ventana_ : *principal_; }

    const QFont letraAnterior_ = QApplication::font();
    QTemporaryDir carpeta_;
    prueba::EntornoFijado entorno_;
    std::unique_ptr<prueba::CopiaDemo> demo_;
    prueba::DialogosGuion dialogos_;
    utilidades::Utilidades utilidades_{dialogos_};
    sesion::Global global_{dialogos_};
    std::unique_ptr<conciliacion::FrmOpenConc> principal_;
    std::unique_ptr<QWidget> ventana_;
};

void PrintTo(const Caso& caso, std::ostream* salida) { *salida << caso.nombre << " at " << caso.puntos << " pt"; }

class VentanasEnPantallaCaso : public VentanasEnPantallaBase, public ::testing::WithParamInterface<Caso> {};

// The window opens inside the screen; at its first size, half-way to its
// minimum and at its minimum every control is whole, apart from the others
// and inside the window.
TEST_P(VentanasEnPantallaCaso, CabeEnLaPantallaYSusControlesSeVenEnterosYSeparados) {
    const Caso& caso = GetParam();
    prepararPrograma(caso.puntos);
    crear(caso.ventana);
    QWidget& v = ventana();
    // The dialogs open over the main window, as in the program.
    if (v.parentWidget()) esperarQueSeMuestre(*principal_);
    esperarQueSeMuestre(v);
    centradoSobreSuVentana(v);
    if (caso.ventana == Ventana::HistorialCompleto) {
        auto* todas = v.findChild<QCheckBox*>(QStringLiteral("chkTodas"));
        ASSERT_NE(todas, nullptr);
        QTest::mouseClick(todas, Qt::LeftButton, {}, QPoint(5, todas->height() / 2));
        ASSERT_TRUE(todas->isChecked());
        QCoreApplication::processEvents();
    }
    cabeEnLaPantalla(v);
    const QSize primero = v.size();
    todoALaVista(v, "first size");

    v.resize(1, 1);
    QCoreApplication::processEvents();
    const QSize minimo = v.size();
    EXPECT_EQ(minimo, v.minimumSize().expandedTo(QSize(1, 1)));
    const QMargins marco(
        v.geometry().left() - v.frameGeometry().left(), v.geometry().top() - v.frameGeometry().top(),
        v.frameGeometry().right() - v.geometry().right(), v.frameGeometry().bottom() - v.geometry().bottom());
    const QSize disponible = v.screen()->availableGeometry().size();
    EXPECT_LE(minimo.width() + marco.left() + marco.right(), disponible.width());
    EXPECT_LE(minimo.height() + marco.top() + marco.bottom(), disponible.height());

    v.resize((primero + minimo) / 2);
    QCoreApplication::processEvents();
    todoALaVista(v, "half-way");
    v.resize(minimo);
    QCoreApplication::processEvents();
    todoALaVista(v, "minimum");
}

std::vector<Caso> casos() {
    const std::pair<Ventana, const char*> ventanas[] = {
        {Ventana::Principal, "Principal"},
        {Ventana::Historial, "Historial"},
        {Ventana::HistorialCompleto, "HistorialCompleto"},
        {Ventana::Apertura, "Apertura"},
        {Ventana::Acceso, "Acceso"},
        {Ventana::Consulta, "Consulta"},
        {Ventana::ConsultaArbol, "ConsultaArbol"},
        {Ventana::Fecha, "Fecha"},
        {Ventana::Progreso, "Progreso"},
    };
    std::vector<Caso> todos;
    for (const auto& [ventana, nombreVentana] : ventanas)
        for (const int puntos : {8, 10, 12, 14}) todos.push_back({ventana, nombreVentana, puntos});
    return todos;
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, VentanasEnPantallaCaso, ::testing::ValuesIn(casos()), [](const ::testing::TestParamInfo<Caso>& caso) {
        return std::string(caso.param.nombre) + "_" + std::to_string(caso.param.puntos) + "pt";
    });

// ---- The main window's first size ------------------------------------------------------

class VentanasEnPantallaPrincipal : public VentanasEnPantallaBase, public ::testing::WithParamInterface<int> {};

// The list shows its ten columns inside its viewport, each with its heading
// whole unless the screen is too narrow for them all; each status panel shows its text whole or, cut, tells it whole
// in its tooltip.
TEST_P(VentanasEnPantallaPrincipal, ElPrimerTamanoMuestraLasDiezColumnasYCadaPanel) {
    prepararPrograma(GetParam());
    esperarQueSeMuestre(*principal_);
    const conciliacion::ListaConciliaciones& lista = principal_->lista();
    ASSERT_EQ(lista.header()->count(), 10);
    ASSERT_GT(lista.cantidadFilas(), 0);
    // A heading as its style (the skin's padding and borders included)
    // measures its section.
    const auto anchoTitulo = [&](int i) {
        QStyleOptionHeader opcion;
        opcion.initFrom(lista.header());
        opcion.orientation = Qt::Horizontal;
        opcion.section = i;
        opcion.text = lista.model()->headerData(i, Qt::Horizontal).toString();
        opcion.fontMetrics = lista.header()->fontMetrics();
        return lista.header()
            ->style()
            ->sizeFromContents(QStyle::CT_HeaderSection, &opcion, QSize(), lista.header())
            .width();
    };
    // Every heading whole, when the screen leaves the list room for them all.
    int titulos = 0;
    for (int i = 0; i < 10; ++i) titulos += anchoTitulo(i);
    const bool cabenLosTitulos = titulos <= lista.viewport()->width();
    for (int i = 0; i < 10; ++i) {
        const int izquierda = lista.header()->sectionViewportPosition(i);
        const int ancho = lista.header()->sectionSize(i);
        const std::string titulo = lista.model()->headerData(i, Qt::Horizontal).toString().toStdString();
        EXPECT_GE(izquierda, 0) << titulo;
        EXPECT_LE(izquierda + ancho, lista.viewport()->width()) << titulo;
        if (cabenLosTitulos) {
            EXPECT_LE(anchoTitulo(i), ancho) << titulo;
        }
    }
    int paneles = 0;
    for (QLabel* panel : principal_->barraEstado().findChildren<QLabel*>()) {
        if (!panel->isVisible() || panel->text().isEmpty()) continue;
        ++paneles;
        const int necesita = panel->fontMetrics().horizontalAdvance(panel->text());
        const int tiene = panel->contentsRect().width() - 2 * panel->margin() - std::max(0, panel->indent());
        if (necesita <= tiene) continue;
        EXPECT_TRUE(ayudaMostrada(panel).contains(plataforma::ui::ayudaLiteral(panel->text())))
            << nombre(panel) << " cut without its tooltip: " << panel->text().toStdString();
    }
    EXPECT_GE(paneles, 6);
    // The server's panel has the longest text; cut, it must still read whole in its tooltip.
    EXPECT_TRUE(principal_->barraEstado()
                    .findChild<QLabel*>(QStringLiteral("SERVER"))
                    ->text()
                    .contains(QStringLiteral("Contabilidad y finanzas")));
}

INSTANTIATE_TEST_SUITE_P(Puntos, VentanasEnPantallaPrincipal, ::testing::Values(8, 10, 12, 14));

// ---- The lookup windows' rows ------------------------------------------------------------

class VentanasEnPantallaFilasDeConsulta : public VentanasEnPantallaBase, public ::testing::WithParamInterface<int> {};

// The rows of both lookups are never smaller than the window's own text:
// the list's bold rows grow with the workstation's font as the design's
// 10 points stand to its 8.
TEST_P(VentanasEnPantallaFilasDeConsulta, LasFilasCrecenConLaLetraDelPuesto) {
    prepararPrograma(GetParam());
    for (const Ventana cual : {Ventana::Consulta, Ventana::ConsultaArbol}) {
        crear(cual);
        esperarQueSeMuestre(ventana());
        auto* filas = ventana().findChild<QTreeWidget*>();
        ASSERT_NE(filas, nullptr);
        ASSERT_GT(filas->topLevelItemCount(), 0);
        const QFontMetricsF deLaVentana(ventana().font());
        const QFontMetricsF deLasFilas(filas->font());
        EXPECT_GE(deLasFilas.height(), deLaVentana.height()) << nombre(&ventana());
        EXPECT_GE(filas->visualItemRect(filas->topLevelItem(0)).height(), int(deLasFilas.height()));
        ventana_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Puntos, VentanasEnPantallaFilasDeConsulta, ::testing::Values(8, 12, 14));

}  // namespace
