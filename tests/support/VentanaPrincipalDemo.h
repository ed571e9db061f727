#pragma once

#include "reconciliation/FrmOpenConc.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace prueba {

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
        global.lineaComandos = [this] { return demo.lineaComandos(); };
        global.terminarPrograma = [] {};
        ventana = std::make_unique<conciliacion::FrmOpenConc>(global, dialogos);
        if constexpr (requires { dialogos.setPadre(ventana.get()); }) dialogos.setPadre(ventana.get());
        ventana->cargar();
        ASSERT_TRUE(global.DB.gOpenFlag);
        ventana->show();
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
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
