#pragma once

#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ListaConciliaciones.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace prueba {

// How much of the main window a test needs on screen once its list is loaded.
enum class Pantalla { Oculta, Mostrada, Expuesta, Activa };

// The program started the way a workstation starts it: the main window built
// on `global` and `dialogos`, the session opened from the command line
// `lineaComandos` gives, the list loaded and the window shown as asked. The
// list's model is checked by Qt's model tester from before the first load to
// the window's end (the tester is the window's child): every change it tells
// must agree with what it answers, or the test aborts. Fails the test when
// the session does not open; call it under ASSERT_NO_FATAL_FAILURE.
template <class Dialogos>
void iniciarPrograma(
    std::unique_ptr<conciliacion::FrmOpenConc>& ventana, sesion::Global& global, Dialogos& dialogos,
    std::function<QString()> lineaComandos, Pantalla pantalla = Pantalla::Expuesta) {
    global.lineaComandos = std::move(lineaComandos);
    global.terminarPrograma = [] {};
    ventana = std::make_unique<conciliacion::FrmOpenConc>(global, dialogos);
    new QAbstractItemModelTester(
        ventana->lista().model(), QAbstractItemModelTester::FailureReportingMode::Fatal, ventana.get());
    if constexpr (requires { dialogos.setPadre(ventana.get()); }) dialogos.setPadre(ventana.get());
    ventana->cargar();
    ASSERT_TRUE(global.DB.gOpenFlag);
    if (pantalla == Pantalla::Oculta) return;
    ventana->show();
    if (pantalla == Pantalla::Expuesta) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
    if (pantalla != Pantalla::Activa) return;
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
}

// A fixture: the main window started on a fresh demo copy with the suite's
// command line, its list loaded and the window shown and active (on the
// offscreen platform); the program's folder is a temporary one of its own
// (the settings' QUINTARO_CARPETA). The dialogs are `Dialogos`: scripted
// ones, or the real Qt ones for a test that plays them with keys (those get
// the window as their parent, as the program gives it). Only in the header,
// so that the support library needs no windows: the programs that use it
// link them.
template <class Dialogos>
class VentanaPrincipalDemoCon : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        entorno.cambiar([this](plataforma::Entorno& e) { e.carpeta = carpeta.path(); });
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        ASSERT_NO_FATAL_FAILURE(iniciarPrograma(
            ventana, global, dialogos, [this] { return demo.lineaComandos(); }, Pantalla::Activa));
    }

    QTemporaryDir carpeta;
    EntornoFijado entorno;
    CopiaDemo demo;
    Dialogos dialogos;
    sesion::Global global{dialogos};
    std::unique_ptr<conciliacion::FrmOpenConc> ventana;
};

using VentanaPrincipalDemo = VentanaPrincipalDemoCon<DialogosGuion>;

}  // namespace prueba
