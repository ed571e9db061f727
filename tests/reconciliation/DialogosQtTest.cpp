// The on-screen standard boxes: the run-time's button sets and answer codes,
// the icons, the default button, Esc and the underlined letters, where the
// box opens, the input box and the date picker.
// Each box is answered by keys or clicks once it is shown.

#include "platform/ui/DialogosQt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

namespace {

using plataforma::DialogosQt;
namespace estilo = plataforma::estilo;
namespace respuesta = plataforma::respuesta;

// Runs `accion` on the modal box as soon as the event loop shows it.
void alAparecer(std::function<void(QWidget*)> accion) {
    QTimer::singleShot(0, [accion = std::move(accion)] {
        QWidget* caja = QApplication::activeModalWidget();
        ASSERT_NE(caja, nullptr);
        accion(caja);
    });
}

QStringList textosDeBotones(QMessageBox* caja) {
    QStringList textos;
    for (QAbstractButton* b : caja->buttons()) textos << b->text();
    return textos;
}

QPushButton* botonConTexto(QMessageBox* caja, const QString& texto) {
    for (QAbstractButton* b : caja->buttons())
        if (b->text() == texto) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

struct CasoMensaje {
    int estilo;
    QStringList botones;
    QMessageBox::Icon icono;
    QString predeterminado;
    QString pulsado;
    int respuestaEsperada;
};

class DialogosQtMensaje : public ::testing::TestWithParam<CasoMensaje> {};

TEST_P(DialogosQtMensaje, MuestraLosBotonesDelEstiloYRespondeSuCodigo) {
    const CasoMensaje& caso = GetParam();
    DialogosQt dialogos;
    QStringList vistos;
    QMessageBox::Icon iconoVisto = QMessageBox::NoIcon;
    QString predeterminadoVisto;
    alAparecer([&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        vistos = textosDeBotones(caja);
        iconoVisto = caja->icon();
        predeterminadoVisto = caja->defaultButton() ? caja->defaultButton()->text() : QString();
        QAbstractButton* boton = botonConTexto(caja, caso.pulsado);
        EXPECT_NE(boton, nullptr) << caso.pulsado.toStdString();
        // Without it the box still closes, so that the test goes on.
        QTest::mouseClick(boton ? boton : caja->buttons().first(), Qt::LeftButton);
    });
    const int r = dialogos.mensaje(QStringLiteral("Texto"), caso.estilo, QStringLiteral("Título"));
    EXPECT_EQ(vistos, caso.botones);
    EXPECT_EQ(iconoVisto, caso.icono);
    EXPECT_EQ(predeterminadoVisto, caso.predeterminado);
    EXPECT_EQ(r, caso.respuestaEsperada);
}

// Every caption carries its underlined letter.
INSTANTIATE_TEST_SUITE_P(
    Estilos, DialogosQtMensaje,
    ::testing::Values(
        CasoMensaje{estilo::SoloAceptar, {"&Aceptar"}, QMessageBox::NoIcon, "&Aceptar", "&Aceptar", respuesta::Aceptar},
        CasoMensaje{
            estilo::AceptarCancelar | estilo::Informacion,
            {"&Aceptar", "&Cancelar"},
            QMessageBox::Information,
            "&Aceptar",
            "&Cancelar",
            respuesta::Cancelar},
        CasoMensaje{
            estilo::AbortarReintentarIgnorar | estilo::Critico,
            {"&Abortar", "&Reintentar", "&Ignorar"},
            QMessageBox::Critical,
            "&Abortar",
            "&Reintentar",
            respuesta::Reintentar},
        CasoMensaje{
            estilo::AbortarReintentarIgnorar | estilo::Critico,
            {"&Abortar", "&Reintentar", "&Ignorar"},
            QMessageBox::Critical,
            "&Abortar",
            "&Ignorar",
            respuesta::Ignorar},
        CasoMensaje{
            estilo::SiNoCancelar | estilo::Pregunta | 512,
            {"&Sí", "&No", "&Cancelar"},
            QMessageBox::Question,
            "&Cancelar",
            "&Sí",
            respuesta::Si},
        CasoMensaje{
            estilo::SiNo | estilo::Exclamacion | 256,
            {"&Sí", "&No"},
            QMessageBox::Warning,
            "&No",
            "&No",
            respuesta::No},
        CasoMensaje{
            estilo::ReintentarCancelar | estilo::Critico,
            {"&Reintentar", "&Cancelar"},
            QMessageBox::Critical,
            "&Reintentar",
            "&Reintentar",
            respuesta::Reintentar}));

// A box still up after a key gets its first button, so that a key that did
// nothing shows as a wrong answer instead of a test that never ends.
void cerrarSiSigue(QWidget* caja) {
    if (QTest::qWaitFor([caja] { return !caja->isVisible(); }, 2000)) return;
    ADD_FAILURE() << "the key left the box open";
    QTest::mouseClick(qobject_cast<QMessageBox*>(caja)->buttons().first(), Qt::LeftButton);
}

struct CasoEscape {
    int estilo;
    int respuestaEsperada;
};

class DialogosQtEscape : public ::testing::TestWithParam<CasoEscape> {};

// Esc gives up: Cancel where there is one, else No, Abort or the lone OK.
TEST_P(DialogosQtEscape, EscRespondeLaOpcionQueDesiste) {
    DialogosQt dialogos;
    alAparecer([](QWidget* caja) {
        QTest::keyClick(caja, Qt::Key_Escape);
        cerrarSiSigue(caja);
    });
    EXPECT_EQ(dialogos.mensaje(QStringLiteral("Texto"), GetParam().estilo, {}), GetParam().respuestaEsperada);
}

// (Abort, Retry and Ignore used to ignore Esc; Abort is what gives up there.)
INSTANTIATE_TEST_SUITE_P(
    Estilos, DialogosQtEscape,
    ::testing::Values(
        CasoEscape{estilo::SoloAceptar, respuesta::Aceptar}, CasoEscape{estilo::AceptarCancelar, respuesta::Cancelar},
        CasoEscape{estilo::SiNoCancelar, respuesta::Cancelar},
        CasoEscape{estilo::ReintentarCancelar, respuesta::Cancelar},
        CasoEscape{estilo::SiNo | estilo::Pregunta, respuesta::No},
        CasoEscape{estilo::AbortarReintentarIgnorar | estilo::Critico, respuesta::Abortar}));

struct CasoLetra {
    const char* nombre;
    int estilo;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    int respuestaEsperada;
};

void PrintTo(const CasoLetra& c, std::ostream* os) { *os << c.nombre; }

class DialogosQtLetra : public ::testing::TestWithParam<CasoLetra> {};

// The underlined letter answers with Alt and, the box having the focus, alone;
// the key goes where the focus is (the default button), as a user's would.
TEST_P(DialogosQtLetra, LaLetraSubrayadaPulsaSuBoton) {
    const CasoLetra& caso = GetParam();
    DialogosQt dialogos;
    alAparecer([&caso](QWidget* caja) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(caja));  // Alt+letter answers the active window only
        QWidget* foco = caja->focusWidget() ? caja->focusWidget() : caja;
        QTest::keyClick(foco, caso.tecla, caso.modificadores);
        cerrarSiSigue(caja);
    });
    EXPECT_EQ(dialogos.mensaje(QStringLiteral("Texto"), caso.estilo, {}), caso.respuestaEsperada);
}

INSTANTIATE_TEST_SUITE_P(
    Letras, DialogosQtLetra,
    ::testing::Values(
        CasoLetra{"SiNo_AltN", estilo::SiNo, Qt::Key_N, Qt::AltModifier, respuesta::No},
        CasoLetra{"SiNo_N", estilo::SiNo, Qt::Key_N, Qt::NoModifier, respuesta::No},
        CasoLetra{"SiNoNoPredeterminado_AltS", estilo::SiNo | 256, Qt::Key_S, Qt::AltModifier, respuesta::Si},
        CasoLetra{"SiNoNoPredeterminado_S", estilo::SiNo | 256, Qt::Key_S, Qt::NoModifier, respuesta::Si},
        CasoLetra{"SiNoCancelar_C", estilo::SiNoCancelar, Qt::Key_C, Qt::NoModifier, respuesta::Cancelar},
        CasoLetra{
            "AbortarReintentarIgnorar_AltR", estilo::AbortarReintentarIgnorar, Qt::Key_R, Qt::AltModifier,
            respuesta::Reintentar},
        CasoLetra{
            "AbortarReintentarIgnorar_I", estilo::AbortarReintentarIgnorar, Qt::Key_I, Qt::NoModifier,
            respuesta::Ignorar},
        CasoLetra{"AceptarCancelar_AltC", estilo::AceptarCancelar, Qt::Key_C, Qt::AltModifier, respuesta::Cancelar},
        CasoLetra{
            "ReintentarCancelar_R", estilo::ReintentarCancelar | 256, Qt::Key_R, Qt::NoModifier,
            respuesta::Reintentar}));

// Over the dialog that shows it, wherever that dialog is; with no window up,
// over the middle of the screen.
TEST(DialogosQt, LaCajaSeCentraSobreLaVentanaActivaOSobreLaPantalla) {
    DialogosQt dialogos;
    QPoint centroCaja;
    const auto medirCentro = [&centroCaja] {
        alAparecer([&centroCaja](QWidget* caja) {
            centroCaja = caja->frameGeometry().center();
            QTest::mouseClick(qobject_cast<QMessageBox*>(caja)->buttons().first(), Qt::LeftButton);
        });
    };

    QDialog ventana;
    ventana.setGeometry(40, 50, 520, 420);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    medirCentro();
    dialogos.mensaje(QStringLiteral("Texto"), estilo::SiNo, QStringLiteral("Título"));
    EXPECT_LE((centroCaja - ventana.frameGeometry().center()).manhattanLength(), 4)
        << centroCaja.x() << "," << centroCaja.y();
    ventana.hide();

    medirCentro();
    dialogos.mensaje(QStringLiteral("Texto"), estilo::SoloAceptar, {});
    const QPoint centroPantalla = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((centroCaja - centroPantalla).manhattanLength(), 4) << centroCaja.x() << "," << centroCaja.y();

    // The program's window not on screen yet (a failed connection at
    // start-up): the middle of the screen, not the hidden window's corner.
    QWidget principal;
    principal.setGeometry(0, 0, 300, 200);
    DialogosQt deLaVentana(&principal);
    medirCentro();
    deLaVentana.mensaje(QStringLiteral("Texto"), estilo::SiNo, {});
    EXPECT_LE((centroCaja - centroPantalla).manhattanLength(), 4) << centroCaja.x() << "," << centroCaja.y();
}

TEST(DialogosQt, LaCajaDeEntradaDevuelveLoEscritoOVacioAlCancelar) {
    DialogosQt dialogos;
    QString titulo, pregunta, inicial;
    alAparecer([&](QWidget* w) {
        auto* caja = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(caja, nullptr);
        titulo = caja->windowTitle();
        pregunta = caja->labelText();
        auto* editor = caja->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        inicial = editor->text();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("clave nueva"));
        QTest::keyClick(editor, Qt::Key_Return);
    });
    EXPECT_EQ(
        dialogos.entrada(
            QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"), QStringLiteral("vieja")),
        QStringLiteral("clave nueva"));
    EXPECT_EQ(titulo, QStringLiteral("Password Access"));
    EXPECT_EQ(pregunta, QStringLiteral("ingrese el password:"));
    EXPECT_EQ(inicial, QStringLiteral("vieja"));

    alAparecer([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogos.entrada(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("algo")), QString());
}

// The picker opens on the date it is given (today without one); Enter takes
// the highlighted day, written with two-digit day and month and the full
// year in the workstation's order.
TEST(DialogosQt, ElSelectorDeFechaAbreEnLaFechaDadaAceptaConEnterYCancelaConEsc) {
    DialogosQt dialogos;
    alAparecer([](QWidget* w) {
        auto* calendario = w->findChild<QCalendarWidget*>();
        ASSERT_NE(calendario, nullptr);
        EXPECT_EQ(calendario->selectedDate(), QDate::currentDate());
        calendario->setSelectedDate(QDate(2024, 3, 5));
        QWidget* vista = calendario->findChild<QAbstractItemView*>();
        ASSERT_NE(vista, nullptr);
        QTest::keyClick(vista, Qt::Key_Return);
    });
    EXPECT_EQ(dialogos.elegirFecha(QDate()), QStringLiteral("05/03/2024"));

    alAparecer([](QWidget* w) {
        auto* calendario = w->findChild<QCalendarWidget*>();
        EXPECT_EQ(calendario->selectedDate(), QDate(2024, 2, 10));
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtFecha"))->text(), QStringLiteral("10/02/2024"));
        QWidget* vista = calendario->findChild<QAbstractItemView*>();
        QTest::keyClick(vista, Qt::Key_Right);
        QTest::keyClick(vista, Qt::Key_Return);
    });
    EXPECT_EQ(dialogos.elegirFecha(QDate(2024, 2, 10)), QStringLiteral("11/02/2024"));

    alAparecer([](QWidget* w) {
        QWidget* vista = w->findChild<QCalendarWidget*>()->findChild<QAbstractItemView*>();
        QTest::keyClick(vista, Qt::Key_Right);
        QTest::keyClick(vista, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogos.elegirFecha(QDate(2024, 2, 10)), QString());

    alAparecer([](QWidget* w) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Cancelar")) QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(dialogos.elegirFecha(QDate(2024, 2, 10)), QString());
}

// A date typed on the open picker (its first digit lands on the calendar) is
// read in the workstation's order only; Enter accepts it when it is a real
// date and otherwise keeps the picker open with a word on how to write one.
struct CasoFechaEscrita {
    const char* nombre;
    const char* escrito;
    const char* resultado;  // nullptr: not accepted
};

class DialogosQtFechaEscritaEnElSelector : public ::testing::TestWithParam<CasoFechaEscrita> {};

TEST_P(DialogosQtFechaEscritaEnElSelector, SeLeeEnElOrdenDelPuestoYSoloUnaFechaRealSale) {
    const CasoFechaEscrita& caso = GetParam();
    DialogosQt dialogos;
    bool siguioAbierto = false;
    bool avisado = false;
    alAparecer([&](QWidget* w) {
        QWidget* vista = w->findChild<QCalendarWidget*>()->findChild<QAbstractItemView*>();
        // The first key lands on the calendar, the rest where it moved the focus.
        const QString escrito = QString::fromLatin1(caso.escrito);
        QTest::keyClicks(vista, escrito.left(1));
        QTest::keyClicks(w->focusWidget(), escrito.mid(1));
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        siguioAbierto = w->isVisible();
        avisado = w->findChild<QLabel*>(QStringLiteral("lblAviso"))->isVisible();
        if (siguioAbierto) QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    });
    const QString elegida = dialogos.elegirFecha(QDate(2024, 7, 1));
    if (caso.resultado) {
        EXPECT_EQ(elegida, QString::fromLatin1(caso.resultado));
        EXPECT_FALSE(siguioAbierto);
    } else {
        EXPECT_EQ(elegida, QString());
        EXPECT_TRUE(siguioAbierto);
        EXPECT_TRUE(avisado);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DialogosQtFechaEscritaEnElSelector,
    ::testing::Values(
        CasoFechaEscrita{"ConBarras", "10/02/2024", "10/02/2024"},
        CasoFechaEscrita{"SoloCifras", "10022024", "10/02/2024"},
        CasoFechaEscrita{"SoloCifrasAnioCorto", "100224", "10/02/2024"},
        CasoFechaEscrita{"SinCerosYAnioCorto", "5/3/24", "05/03/2024"},
        CasoFechaEscrita{"AnioPrimero", "2024/02/10", nullptr},
        CasoFechaEscrita{"AnioPrimeroSoloCifras", "20240210", nullptr},
        CasoFechaEscrita{"DiaInexistente", "31/02/2024", nullptr},
        CasoFechaEscrita{"AntesDeLasFechasDeLaBase", "01/01/1700", nullptr},
        CasoFechaEscrita{"Incompleta", "1002", nullptr}),
    [](const ::testing::TestParamInfo<CasoFechaEscrita>& caso) { return std::string(caso.param.nombre); });

}  // namespace
