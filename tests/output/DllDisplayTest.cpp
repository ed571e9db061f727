// The progress window and its handle: which lines change, the cancel request
// and its lifetime, the window's look (modeless, centred, see-through, the
// animation) and the always-on-top switch.

#include "output/Dll_Display.h"
#include "output/Lbf_CtrlDisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using salida::Dll_Display;
using salida::Lbf_CtrlDisplay;

// Fixture owning one Dll_Display; each test drives it through CartelInicio, CartelMostrar and
// CartelCerrar and inspects the window through ventana(), which is null while no window exists.
class DllDisplayCartelDeProgreso : public ::testing::Test {
protected:
    // Closes any window the test left open, also when a failed assertion ended the test early.
    void TearDown() override { display_.CartelCerrar(); }

    // Reads every label from index 0 up, so the state of a whole window compares as one
    // QStringList.
    QStringList lineas() const {
        QStringList l;
        for (int i = 0; i < Lbf_CtrlDisplay::Lineas; ++i) l << display_.ventana()->LblCtrol(i)->text();
        return l;
    }

    // An argument left as nullopt leaves that line unchanged; the result is the cancel flag
    // CartelMostrar writes through its reference, which starts false.
    bool mostrar(
        const std::optional<QVariant>& l1 = std::nullopt, const std::optional<QVariant>& l2 = std::nullopt,
        const std::optional<QVariant>& l3 = std::nullopt) {
        bool cancelado = false;
        display_.CartelMostrar(cancelado, l1, l2, l3);
        return cancelado;
    }

    // Clicks through QTest instead of calling a slot, so the button's own clicked signal path
    // runs.
    void pulsarCancelar() {
        QPushButton* boton = display_.ventana()->CmdDisplayCancelar();
        QTest::mouseClick(boton, Qt::LeftButton);
    }

    Dll_Display display_;
};

// ---- Lines ----------------------------------------------------------------------

struct CasoLineas {
    // Also becomes the test name suffix through the instantiation's name generator, so it may hold
    // only letters, digits and underscores.
    const char* nombre;
    std::optional<QVariant> l1, l2, l3;
    QStringList esperadas;  // after "uno", "dos", "tres"
};

// Lets gtest print just the case name in failure messages instead of the struct's bytes.
void PrintTo(const CasoLineas& c, std::ostream* os) { *os << c.nombre; }

class DllDisplayLineasDelCartel : public DllDisplayCartelDeProgreso,
                                  public ::testing::WithParamInterface<CasoLineas> {};

TEST_P(DllDisplayLineasDelCartel, SoloCambianLasLineasDadas) {
    display_.CartelInicio(QStringLiteral("Exportando a Excel"), false);
    mostrar(QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres"));
    const CasoLineas& c = GetParam();
    // Lays the case's lines over the "uno", "dos", "tres" baseline; e.g. SoloLaSegunda passes only
    // l2 = "otra", so the window reads uno, otra, tres.
    mostrar(c.l1, c.l2, c.l3);
    EXPECT_EQ(lineas(), c.esperadas);
}

// NuloEsLineaVacia shows that a present but null QVariant, untyped or typed QString, clears its
// line, unlike nullopt; NumerosComoTexto expects 3.5 to show as "3,5", with a comma as decimal
// separator.
INSTANTIATE_TEST_SUITE_P(
    Casos, DllDisplayLineasDelCartel,
    ::testing::Values(
        CasoLineas{
            "SoloLaSegunda", std::nullopt, QVariant(QStringLiteral("otra")), std::nullopt, {"uno", "otra", "tres"}},
        CasoLineas{"NingunaLinea", std::nullopt, std::nullopt, std::nullopt, {"uno", "dos", "tres"}},
        CasoLineas{
            "NuloEsLineaVacia", QVariant(), std::nullopt, QVariant(QMetaType(QMetaType::QString)), {"", "dos", ""}},
        CasoLineas{
            "NumerosComoTexto",
            QVariant(12),
            QVariant(3.5),
            QVariant(QStringLiteral("7 de 9")),
            {"12", "3,5", "7 de 9"}}),
    [](const auto& prueba) { return std::string(prueba.param.nombre); });

// Every call sets its lines, also the calls between two refreshes of the
// window: the last call's texts are the ones shown.
TEST_F(DllDisplayCartelDeProgreso, CadaLlamadaDejaSusLineasAunqueNoSeRepinte) {
    display_.CartelInicio(QStringLiteral("Exportando a Excel"), false);
    // 500 calls with no event processing between them; ASSERT stops at the first row whose label
    // lags behind.
    for (int fila = 1; fila <= 500; ++fila) {
        mostrar(std::nullopt, std::nullopt, QString::number(fila) + QStringLiteral(" de 500"));
        ASSERT_EQ(display_.ventana()->LblCtrol(2)->text(), QString::number(fila) + QStringLiteral(" de 500"));
    }
}

// ---- Cancel -------------------------------------------------------------------------

TEST_F(DllDisplayCartelDeProgreso, LaCancelacionSigueHastaCerrarYUnInicioNuevoEmpiezaSinElla) {
    // The second argument allows cancelling, so the button is there to be clicked.
    display_.CartelInicio(QStringLiteral("Procesando"), true);
    EXPECT_FALSE(mostrar(QStringLiteral("fila 1")));
    pulsarCancelar();
    EXPECT_EQ(display_.ventana()->CmdDisplayCancelar()->text(), QStringLiteral("Abortado"));
    // After the click, every later call reports true, not just the first.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(mostrar(QStringLiteral("fila %1").arg(i + 2))) << i;
    display_.CartelCerrar();
    EXPECT_EQ(display_.ventana(), nullptr);

    // After CartelCerrar the next CartelInicio builds a new window: the button reads "&Cancelar"
    // again and the flag starts false.
    display_.CartelInicio(QStringLiteral("Procesando"), true);
    EXPECT_EQ(display_.ventana()->CmdDisplayCancelar()->text(), QStringLiteral("&Cancelar"));
    EXPECT_FALSE(mostrar(QStringLiteral("fila 1")));
    EXPECT_EQ(display_.ventana()->LblCtrol(1)->text(), QString());  // a fresh window
}

TEST_F(DllDisplayCartelDeProgreso, MostrarSinInicioCreaLaVentanaSinMostrarlaYNoEstaCancelado) {
    // With no CartelInicio, CartelMostrar still creates the window, hidden, and sets its lines.
    EXPECT_FALSE(mostrar(QStringLiteral("antes")));
    ASSERT_NE(display_.ventana(), nullptr);
    EXPECT_FALSE(display_.ventana()->isVisible());
    EXPECT_EQ(display_.ventana()->LblCtrol(0)->text(), QStringLiteral("antes"));
}

TEST_F(DllDisplayCartelDeProgreso, ElBotonCancelarSeVeSoloSiSePermite) {
    for (const bool permite : {false, true}) {
        display_.CartelInicio(QStringLiteral("Titulo"), permite);
        EXPECT_EQ(display_.ventana()->CmdDisplayCancelar()->isVisible(), permite) << permite;
        display_.CartelCerrar();
    }
}

// ---- The window ---------------------------------------------------------------------

TEST_F(DllDisplayCartelDeProgreso, VentanaNoModalCentradaYTranslucidaConElTitulo) {
    display_.CartelInicio(QStringLiteral("Exportando a Excel"), false);
    Lbf_CtrlDisplay* v = display_.ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->isWindow());
    EXPECT_EQ(v->windowModality(), Qt::NonModal);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Exportando a Excel"));
    // Opacity 200 of 255, about 0.784, with 0.01 of room for the platform's rounding.
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.01);
    const QRect pantalla = v->screen()->geometry();
    // Up to 2 pixels off centre on each axis, allowing for integer rounding of the size.
    EXPECT_LE(std::abs(v->frameGeometry().center().x() - pantalla.center().x()), 2);
    EXPECT_LE(std::abs(v->frameGeometry().center().y() - pantalla.center().y()), 2);
    // Three lines one under the other, each across the window.
    for (int i = 0; i < Lbf_CtrlDisplay::Lineas; ++i) {
        // Integer arithmetic: a window 400 wide needs each label wider than 360.
        EXPECT_GT(v->LblCtrol(i)->width(), v->width() * 9 / 10) << i;
        if (i > 0) {
            // geometry().bottom() is the label's last pixel row, so GE lets consecutive labels
            // share at most that one row.
            EXPECT_GE(v->LblCtrol(i)->y(), v->LblCtrol(i - 1)->geometry().bottom()) << i;
        }
    }
}

// The timer's tick shows pictures 1 to 12 in turn and starts again.
TEST_F(DllDisplayCartelDeProgreso, LaAnimacionRecorreLasDocePinturasEnCiclo) {
    display_.CartelInicio(QStringLiteral("Titulo"), false);
    Lbf_CtrlDisplay* v = display_.ventana();
    // The timer runs from the moment the window opens, and picture 1 shows before any tick.
    EXPECT_EQ(v->Timer1()->interval(), 100);
    EXPECT_TRUE(v->Timer1()->isActive());
    auto mostrada = [v] { return v->Image1()->pixmap().toImage(); };
    EXPECT_EQ(mostrada(), v->imagen(1).toImage());

    QList<QImage> vistas;
    for (int tic = 1; tic <= 2 * Lbf_CtrlDisplay::Cuadros; ++tic) {
        // Calls the tick handler directly so the test does not wait on the timer.
        v->Timer1_Timer();
        vistas << mostrada();
        // The expected picture for tick t is (t - 1) % Cuadros + 1: with 12 pictures, tick 1 gives
        // 1, tick 12 gives 12 and tick 13 gives 1 again.
        const int numero = (tic - 1) % Lbf_CtrlDisplay::Cuadros + 1;
        EXPECT_EQ(vistas.last(), v->imagen(numero).toImage()) << "tic " << tic;
    }
    // Twelve different pictures of one size.
    for (int i = 0; i < Lbf_CtrlDisplay::Cuadros; ++i) {
        EXPECT_EQ(vistas[i].size(), vistas[0].size());
        // Compares each pair from the first cycle; with 12 pictures that is 66 pairs, and every
        // one must differ.
        for (int j = i + 1; j < Lbf_CtrlDisplay::Cuadros; ++j) EXPECT_NE(vistas[i], vistas[j]) << i << " " << j;
    }
}

TEST_F(DllDisplayCartelDeProgreso, SiempreVisibleCreaLaVentanaYLaPoneEncimaSinOcultarla) {
    // Setting the flag before CartelInicio already creates the window that carries it.
    display_.setSiempre_Visible(true);
    ASSERT_NE(display_.ventana(), nullptr);
    EXPECT_TRUE(display_.ventana()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    display_.CartelInicio(QStringLiteral("Titulo"), false);
    // In Qt, changing a window's flags hides it, so the next line checks that the window is
    // visible again.
    display_.setSiempre_Visible(false);
    EXPECT_FALSE(display_.ventana()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(display_.ventana()->isVisible());
}

}  // namespace
