// The main window's filter boxes on the demo database: F5 on the box that
// last had the focus (the account lookup, the date picker), the keyboard
// rules, and the definitions file start-up writes.

#include "lookup/core/Lib_ClsCons3.h"
#include "lookup/core/RegistroConsulta.h"
#include "lookup/ui/VentanasConsulta.h"
#include "reconciliation/FrmOpenConc.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/VentanaPrincipalDemo.h"
#include "platform/ui/DialogosQt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using conciliacion::FrmOpenConc;

// The main window on a demo copy, with scripted dialogs.
class CamposFiltro : public prueba::VentanaPrincipalDemo {
protected:
    // The filter boxes are found by object name txtFields_N; index 0 is the account box and 1 the
    // date box. An index with no such box gives a null pointer.
    QLineEdit* caja(int indice) const {
        return ventana->findChild<QLineEdit*>(QStringLiteral("txtFields_%1").arg(indice));
    }
    QLineEdit* cuenta() const { return caja(0); }
    QLineEdit* fecha() const { return caja(1); }

    // Keys go where the user's would: to the focused control.
    static void tecla(Qt::Key k) {
        // Without a focused widget there is no control to send the key to, so the helper stops
        // with a failure.
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
    }
    void enfocar(QWidget* w) const {
        // processEvents lets the focus change be delivered before the check, since a focus request
        // is not always applied at once.
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    // A lookup answered without a window: it records what it was handed.
    void consultaGuionada(const QString& devuelve) {
        // Replaces the lookup service's list display, so no window opens: the lambda copies the
        // request into entregada_ and answers with devuelve. It captures this, so it must not
        // outlive the fixture.
        global.gClsCons3().mostrarLista = [this, devuelve](consultas::SolicitudConsulta& e) {
            entregada_ = e;
            e.ValorDevuelto = devuelve;
        };
    }

    // Runs `accion` on the modal lookup window as soon as it is up.
    static void alAbrirseLaConsulta(std::function<void(QDialog&)> accion) {
        // The lookup window runs its own modal loop inside the F5 handler, so the test cannot act
        // after the key. This timer, owned by qApp, ticks every 10 ms from inside that loop
        // instead.
        auto* espera = new QTimer(qApp);
        espera->setInterval(10);
        QObject::connect(espera, &QTimer::timeout, espera, [espera, accion] {
            auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Until a visible modal dialog is up, a tick does nothing.
            if (dialogo == nullptr || !dialogo->isVisible()) return;
            // The timer is stopped before accion runs, so the action runs only once even if accion
            // processes events. deleteLater frees the timer once the event loop regains control,
            // not during its own slot.
            espera->stop();
            espera->deleteLater();
            accion(*dialogo);
            // A window the keys did not close would hold the test forever.
            if (dialogo->isVisible()) {
                ADD_FAILURE() << "the lookup window is still open";
                // reject closes the window, so the modal loop in the F5 handler can return.
                dialogo->reject();
            }
        });
        espera->start();
    }

    // Stays empty until the scripted lookup is called, which lets a test tell whether F5 reached
    // the lookup at all.
    std::optional<consultas::SolicitudConsulta> entregada_;
};

// Start-up writes consultas.qzt into the demo folder as 11 records of RegistroConsulta::Largo
// bytes each, and points the lookup service at that file with masks turned on.
TEST_F(CamposFiltro, ElArranqueEscribeElArchivoDeDefiniciones) {
    const QFileInfo archivo(carpeta.filePath(QStringLiteral("consultas.qzt")));
    ASSERT_TRUE(archivo.exists());
    EXPECT_EQ(archivo.size(), 11 * consultas::RegistroConsulta::Largo);
    EXPECT_EQ(global.gClsCons3().gRutaMascaraConsultas, archivo.filePath());
    EXPECT_TRUE(global.gClsCons3().gUsarMascarasConsultas);
}

// Only the list has ever had the focus, so F5 finds no current box: the lookup is not called, both
// boxes stay empty and no message is shown.
TEST_F(CamposFiltro, F5SinQueNingunaCajaTuvieraElFocoNoHaceNada) {
    consultaGuionada(QStringLiteral("1.1.01.01"));
    enfocar(&ventana->lista());
    tecla(Qt::Key_F5);
    EXPECT_EQ(ventana->mCampoActual(), nullptr);
    EXPECT_FALSE(entregada_.has_value());
    EXPECT_TRUE(cuenta()->text().isEmpty());
    EXPECT_TRUE(fecha()->text().isEmpty());
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(CamposFiltro, F5EnLaFechaPoneLaFechaElegidaSinBlancos) {
    enfocar(fecha());
    // The scripted picker answers with surrounding blanks, which must not reach the box.
    dialogos.elegir(QStringLiteral(" 05/03/2024 "));
    tecla(Qt::Key_F5);
    EXPECT_EQ(fecha()->text(), QStringLiteral("05/03/2024"));

    // From the list, F5 still acts on the box that had the focus last; the
    // picker opens on the box's date, and a cancelled one leaves the box as
    // it was.
    enfocar(&ventana->lista());
    // An empty answer stands for a cancelled picker.
    dialogos.elegir(QString());
    tecla(Qt::Key_F5);
    EXPECT_EQ(fecha()->text(), QStringLiteral("05/03/2024"));
    // fechasIniciales records what each picker opened on: a null date for the first call, when the
    // box was empty, and 5 March 2024 for the second, read day first from 05/03/2024.
    EXPECT_EQ(dialogos.fechasIniciales(), (std::vector<QDate>{QDate(), QDate(2024, 3, 5)}));
    EXPECT_TRUE(cuenta()->text().isEmpty());
}

TEST_F(CamposFiltro, F5EnLaCuentaPideLaCuentaALaConsulta) {
    // The code comes back with blanks around it, and the box must receive it trimmed.
    consultaGuionada(QStringLiteral("  1.1.01.02 "));
    enfocar(cuenta());
    tecla(Qt::Key_F5);
    ASSERT_TRUE(entregada_.has_value());
    // The request carries the accounts statement, asks for CODIGO back and has no check boxes.
    // Afterwards the service's own CampoDevuelto is left empty.
    EXPECT_EQ(
        entregada_->SQL,
        QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION"));
    EXPECT_EQ(entregada_->CampoDevuelto, QStringLiteral("CODIGO"));
    EXPECT_FALSE(entregada_->CheckBoxes);
    EXPECT_EQ(cuenta()->text(), QStringLiteral("1.1.01.02"));
    EXPECT_TRUE(global.gClsCons3().CampoDevuelto.isEmpty());
    EXPECT_TRUE(fecha()->text().isEmpty());
}

TEST_F(CamposFiltro, F5EnLaCuentaAbreLaConsultaYEnterDevuelveElCodigo) {
    enfocar(cuenta());
    // Must be armed before F5, because the key press does not return until the lookup window
    // closes.
    alAbrirseLaConsulta([](QDialog& consulta) {
        EXPECT_EQ(consulta.windowTitle(), QStringLiteral("Consulta..."));
        auto* busqueda = consulta.findChild<QComboBox*>(QStringLiteral("CmbSearch_0"));
        ASSERT_NE(busqueda, nullptr);
        QTest::keyClicks(busqueda, QStringLiteral("Fondo"));
        QTest::keyClick(busqueda, Qt::Key_Return);
    });
    tecla(Qt::Key_F5);
    EXPECT_EQ(cuenta()->text(), QStringLiteral("1.1.01.02"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CamposFiltro, EscEnLaConsultaDejaLaCajaComoEstabaSinTerminarElPrograma) {
    int terminaciones = 0;
    // terminarPrograma is replaced by a counter, so the test sees whether Esc in the lookup ends
    // the program.
    global.terminarPrograma = [&terminaciones] { ++terminaciones; };
    // A value already in the box, which a cancelled lookup must leave untouched.
    cuenta()->setText(QStringLiteral("9.9"));
    enfocar(cuenta());
    alAbrirseLaConsulta([](QDialog& consulta) {
        QTest::keyClick(consulta.findChild<QComboBox*>(QStringLiteral("CmbSearch_0")), Qt::Key_Escape);
    });
    tecla(Qt::Key_F5);
    EXPECT_EQ(cuenta()->text(), QStringLiteral("9.9"));
    EXPECT_EQ(terminaciones, 0);
    EXPECT_TRUE(ventana->isVisible());
}

// ---- The real date picker from the date box --------------------------------------

// The main window with the on-screen boxes: F5 in the date box opens the real
// picker, played here with keys and clicks.
class FechaConSelector : public prueba::VentanaPrincipalDemoCon<plataforma::DialogosQt> {
protected:
    QLineEdit* fecha() const { return ventana->findChild<QLineEdit*>(QStringLiteral("txtFields_1")); }
};

// enLaCaja is typed into the date box before F5, jugar acts on the open picker, abreEn is the date
// the calendar must show selected on opening, and queda is the box text afterwards.
struct CasoSelector {
    const char* nombre;
    const char* enLaCaja;
    std::function<void(QDialog&)> jugar;
    QDate abreEn;
    const char* queda;
};

// gtest prints a case by its name alone, instead of dumping its bytes, which include a
// std::function.
void PrintTo(const CasoSelector& c, std::ostream* os) { *os << c.nombre; }

class CamposFiltroFechaConSelectorCasos : public FechaConSelector,
                                          public ::testing::WithParamInterface<CasoSelector> {};

// The calendar's grid of days, which takes the picker's keys. It takes for granted that the dialog
// contains a QCalendarWidget.
QWidget* diasDe(QDialog& selector) { return selector.findChild<QCalendarWidget*>()->findChild<QAbstractItemView*>(); }

// Typing on the open picker: the first key lands on the calendar, the rest
// where it moved the focus.
void escribirEnElSelector(QDialog& selector, const QString& texto) {
    // Only the first key goes to the grid: the picker then moves the focus, so the other keys go
    // to whatever widget holds it.
    QTest::keyClicks(diasDe(selector), texto.left(1));
    QTest::keyClicks(selector.focusWidget(), texto.mid(1));
}

TEST_P(CamposFiltroFechaConSelectorCasos, AbreEnLaFechaDeLaCajaYSoloUnaFechaElegidaLaCambia) {
    const CasoSelector& caso = GetParam();
    fecha()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(fecha(), QString::fromLatin1(caso.enLaCaja));
    QDate abierto;
    bool cerrado = false;
    // A zero-delay shot fires once the picker's modal loop is running, after F5 opened it. Its
    // captures by reference stay in use because it runs while keyClick at the F5 press has not yet
    // returned.
    QTimer::singleShot(0, [&] {
        auto* selector = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(selector, nullptr);
        abierto = selector->findChild<QCalendarWidget*>()->selectedDate();
        caso.jugar(*selector);
        cerrado = !selector->isVisible();
        // A case that left the picker open is recorded in cerrado, and the picker is rejected so
        // that the F5 press can return.
        if (!cerrado) selector->reject();
    });
    QTest::keyClick(fecha(), Qt::Key_F5);
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(abierto, caso.abreEn);
    EXPECT_EQ(fecha()->text(), QString::fromLatin1(caso.queda));
}

// Right then Return moves one day, from 10/02/2024 to 11/02/2024. With an empty box the picker
// opens on today, and the typed digits 10022024 come out as 10/02/2024. Esc and Cancelar leave the
// box text as it was.
INSTANTIATE_TEST_SUITE_P(
    Casos, CamposFiltroFechaConSelectorCasos,
    ::testing::Values(
        CasoSelector{
            "EscDejaLaFecha", "10/02/2024", [](QDialog& s) { QTest::keyClick(diasDe(s), Qt::Key_Escape); },
            QDate(2024, 2, 10), "10/02/2024"},
        CasoSelector{
            "CancelarDejaLaFecha", "10/02/2024",
            [](QDialog& s) {
                QTest::keyClick(diasDe(s), Qt::Key_Right);
                // The button is found by its caption. Right first moves the selected day, so a
                // Cancelar that kept the change would show in the box.
                for (QPushButton* b : s.findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Cancelar")) QTest::mouseClick(b, Qt::LeftButton);
            },
            QDate(2024, 2, 10), "10/02/2024"},
        CasoSelector{
            "OtroDiaConLasFlechas", "10/02/2024",
            [](QDialog& s) {
                QTest::keyClick(diasDe(s), Qt::Key_Right);
                QTest::keyClick(diasDe(s), Qt::Key_Return);
            },
            QDate(2024, 2, 10), "11/02/2024"},
        CasoSelector{
            "CifrasEscritasEnElSelector", "",
            [](QDialog& s) {
                escribirEnElSelector(s, QStringLiteral("10022024"));
                QTest::keyClick(s.focusWidget(), Qt::Key_Return);
            },
            QDate::currentDate(), "10/02/2024"},
        CasoSelector{
            "UnaFechaIrrealNoSale", "05/03/2024",
            [](QDialog& s) {
                // Typed year first, the text must not close the picker on Return; Esc then leaves
                // the box as it was.
                escribirEnElSelector(s, QStringLiteral("2024/02/10"));
                QTest::keyClick(s.focusWidget(), Qt::Key_Return);
                EXPECT_TRUE(s.isVisible());
                QTest::keyClick(s.focusWidget(), Qt::Key_Escape);
            },
            QDate(2024, 3, 5), "05/03/2024"}),
    [](const ::testing::TestParamInfo<CasoSelector>& caso) { return std::string(caso.param.nombre); });

// ---- The option lists in the real list window ------------------------------------

TEST_F(CamposFiltro, MenuOpcionesMuestraUnaColumnaConElTituloYDevuelveLaElegida) {
    // The lookup service that the real windows use.
    consultas::Lib_ClsCons3& servicio = consultas::VentanasConsulta::servicio(global);
    alAbrirseLaConsulta([](QDialog& menu) {
        auto* lista = menu.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        ASSERT_NE(lista, nullptr);
        // MenuOpciones shows one column headed by its title, hides CmdNueva, and returns the text
        // of the row chosen with Return.
        EXPECT_EQ(lista->columnCount(), 1);
        EXPECT_EQ(lista->headerItem()->text(0), QStringLiteral("Elija una opcion"));
        ASSERT_EQ(lista->topLevelItemCount(), 3);
        EXPECT_FALSE(menu.findChild<QWidget*>(QStringLiteral("CmdNueva"))->isVisibleTo(&menu));
        QTreeWidgetItem* segunda = lista->findItems(QStringLiteral("Dos"), Qt::MatchExactly).value(0);
        ASSERT_NE(segunda, nullptr);
        lista->setCurrentItem(segunda);
        QTest::keyClick(lista, Qt::Key_Return);
    });
    EXPECT_EQ(
        servicio.MenuOpciones(
            QStringLiteral("Elija una opcion"), {QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")}),
        QStringLiteral("Dos"));
}

TEST_F(CamposFiltro, CheckOpcionesDejaLasMarcadasEnValores) {
    consultas::Lib_ClsCons3& servicio = consultas::VentanasConsulta::servicio(global);
    alAbrirseLaConsulta([](QDialog& menu) {
        auto* lista = menu.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        ASSERT_NE(lista, nullptr);
        ASSERT_EQ(lista->topLevelItemCount(), 3);
        QTreeWidgetItem* tres = lista->findItems(QStringLiteral("Tres"), Qt::MatchExactly).value(0);
        ASSERT_NE(tres, nullptr);
        tres->setCheckState(0, Qt::Checked);
        QTest::keyClick(lista, Qt::Key_Return);
    });
    // The leading 1 or 0 of each option sets its starting mark and is not part of its text. The
    // call returns an empty text and leaves the checked rows in Valores: Uno, checked from the
    // start, and Tres, checked in the window.
    EXPECT_TRUE(servicio
                    .CheckOpciones(
                        QStringLiteral("Marque"), nullptr,
                        {QStringLiteral("1Uno"), QStringLiteral("0Dos"), QStringLiteral("0Tres")})
                    .isEmpty());
    QStringList marcadas = servicio.Valores;
    // Sorted because the test does not rely on the order in which Valores is filled.
    marcadas.sort();
    EXPECT_EQ(marcadas, (QStringList{QStringLiteral("Tres"), QStringLiteral("Uno")}));
}

TEST_F(CamposFiltro, ConMarcasTodasLasFilasEmpiezanDesmarcadasYVuelvenLasMarcadas) {
    consultas::Lib_ClsCons3& servicio = consultas::VentanasConsulta::servicio(global);
    alAbrirseLaConsulta([](QDialog& consulta) {
        auto* lista = consulta.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        ASSERT_NE(lista, nullptr);
        ASSERT_GT(lista->topLevelItemCount(), 2);
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            EXPECT_EQ(lista->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
        QTreeWidgetItem* fondo = lista->findItems(QStringLiteral("Fondo fijo"), Qt::MatchExactly).value(0);
        ASSERT_NE(fondo, nullptr);
        fondo->setCheckState(0, Qt::Checked);
        QTest::keyClick(lista, Qt::Key_Return);
    });
    servicio.Checks = true;
    servicio.CampoDevuelto = QStringLiteral("CODIGO");
    servicio.ConsultaSearch(
        QStringLiteral("MA_CUENTAS"), nullptr, {}, nullptr, nullptr, {}, false, QStringLiteral("1.1.01.01"));
    EXPECT_EQ(servicio.Valores, QStringList{QStringLiteral("1.1.01.02")});
    // The call turns Checks off again after use.
    EXPECT_FALSE(servicio.Checks);
}

// ---- Keyboard rules ------------------------------------------------------------

struct CasoEscritura {
    const char* nombre;
    // Index passed to caja(): 0 is the account box, 1 the date box.
    int caja;
    QString escrito;
    QString queda;
};

void PrintTo(const CasoEscritura& c, std::ostream* os) { *os << c.nombre; }

class CamposFiltroEscrituraEnLasCajas : public CamposFiltro, public ::testing::WithParamInterface<CasoEscritura> {};

TEST_P(CamposFiltroEscrituraEnLasCajas, TomaLoQueLaReglaDeLaCajaPermite) {
    const CasoEscritura& c = GetParam();
    QLineEdit* destino = caja(c.caja);
    enfocar(destino);
    QTest::keyClicks(destino, c.escrito);
    EXPECT_EQ(destino->text(), c.queda);
}

// The date box drops anything but digits and slashes, so "1a2/0-3/ 2024" gives "12/03/2024", and
// it stops at ten characters. The account box takes every character.
INSTANTIATE_TEST_SUITE_P(
    Casos, CamposFiltroEscrituraEnLasCajas,
    ::testing::Values(
        CasoEscritura{"FechaSoloCifrasYBarra", 1, QStringLiteral("1a2/0-3/ 2024"), QStringLiteral("12/03/2024")},
        CasoEscritura{"FechaHastaDiezCaracteres", 1, QStringLiteral("05/03/20241999"), QStringLiteral("05/03/2024")},
        CasoEscritura{
            "CuentaTomaCualquierCaracter", 0, QStringLiteral("O'Brien 1.1-x/#"), QStringLiteral("O'Brien 1.1-x/#")}),
    [](const ::testing::TestParamInfo<CasoEscritura>& caso) { return std::string(caso.param.nombre); });

// Once the box holds ten characters, Backspace leaves "05/03/202"; then "5" fills it to
// "05/03/2025" and "9" is refused. With everything selected, typing still replaces the full text.
TEST_F(CamposFiltro, EnLaFechaLlenaSePuedeBorrarYReemplazarLoSeleccionado) {
    enfocar(fecha());
    QTest::keyClicks(fecha(), QStringLiteral("05/03/2024"));
    QTest::keyClick(fecha(), Qt::Key_Backspace);
    QTest::keyClicks(fecha(), QStringLiteral("59"));
    EXPECT_EQ(fecha()->text(), QStringLiteral("05/03/2025"));
    fecha()->selectAll();
    QTest::keyClicks(fecha(), QStringLiteral("1/1/2023"));
    EXPECT_EQ(fecha()->text(), QStringLiteral("1/1/2023"));
}

TEST_F(CamposFiltro, IntroYAbajoPasanALaCajaSiguienteYArribaALaAnterior) {
    struct Paso {
        Qt::Key tecla;
        int llega;
    };
    enfocar(cuenta());
    // From box 0: Return goes to 1, Down from 1 goes to 0, Enter goes to 1, Up goes to 0, and Up
    // from 0 goes to 1.
    for (const Paso& p :
         {Paso{Qt::Key_Return, 1}, Paso{Qt::Key_Down, 0}, Paso{Qt::Key_Enter, 1}, Paso{Qt::Key_Up, 0},
          Paso{Qt::Key_Up, 1}}) {
        tecla(p.tecla);
        EXPECT_EQ(QApplication::focusWidget(), caja(p.llega)) << p.tecla;
        // The window's current box must follow each move, since F5 acts on it.
        EXPECT_EQ(ventana->mCampoActual(), caja(p.llega));
    }
}

}  // namespace
