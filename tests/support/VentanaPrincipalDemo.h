#pragma once

#include "reconciliation/FrmOpenConc.h"
#include "session/core/Global.h"
#include "support/BaseDemo.h"
#include "support/DialogosGuion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace prueba {

// A fixture: the main window started on a fresh demo copy with the suite's
// command line, its list loaded and the window shown (on the offscreen
// platform); the program's folder is a temporary one of its own
// (QUINTARO_CARPETA). Only in the header, so that the support library needs
// no windows: the programs that use it link them.
class VentanaPrincipalDemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        qputenv("QUINTARO_CARPETA", QFile::encodeName(carpeta.path()));
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        global.lineaComandos = [this] { return demo.lineaComandos(); };
        global.terminarPrograma = [] {};
        ventana = std::make_unique<conciliacion::FrmOpenConc>(global, dialogos);
        ventana->cargar();
        ASSERT_TRUE(global.DB.gOpenFlag);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }

    void TearDown() override { qunsetenv("QUINTARO_CARPETA"); }

    QTemporaryDir carpeta;
    BaseDemo demo;
    DialogosGuion dialogos;
    sesion::Global global{dialogos};
    std::unique_ptr<conciliacion::FrmOpenConc> ventana;
};

}  // namespace prueba
