// The main window's start-up while another workstation holds the embedded
// database's write lock: the window appears at once with the reason, the
// usage log waits its time-out once, and the box says what happened.

#include "reconciliation/FrmOpenConc.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <gtest/gtest.h>
#include <iostream>

namespace {

TEST(EsperaEscritura, ElInicioMuestraLaVentanaYElMotivoAntesDeEsperarYEsperaUnaSolaVez) {
    constexpr qint64 esperaMs = 3000;
    prueba::CopiaDemo base;
    ASSERT_TRUE(base.valida()) << base.error().toStdString();
    prueba::EntornoFijado esperaBreve([](plataforma::Entorno& e) { e.esperaEscrituraMs = esperaMs; });
    ado::Connection otroPuesto;
    otroPuesto.Open(base.textoConexion());
    otroPuesto.BeginTrans();
    otroPuesto.Execute(QStringLiteral("DELETE FROM AUX_ERR"));

    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    global.lineaComandos = [&] { return base.lineaComandos(); };
    global.terminarPrograma = [] {};
    conciliacion::FrmOpenConc ventana(global, dialogos);

    struct Observado {
        bool esperando;
        qint64 momento;
        bool ventanaVisible;
        QString barra;
        bool cursorOcupado;
    };
    std::vector<Observado> vistos;
    QElapsedTimer reloj;
    // The window's own notice runs first; what it left is what is looked at.
    const auto deLaVentana = global.DB.avisoEsperaEscritura;
    ASSERT_TRUE(deLaVentana);
    global.DB.avisoEsperaEscritura = [&](bool esperando) {
        deLaVentana(esperando);
        const QCursor* cursor = QApplication::overrideCursor();
        vistos.push_back(
            {esperando, reloj.elapsed(), ventana.isVisible(), ventana.barraEstado().currentMessage(),
             cursor && cursor->shape() == Qt::WaitCursor});
    };
    reloj.start();
    ventana.cargar();
    const qint64 total = reloj.elapsed();
    esperaBreve.restaurar();
    otroPuesto.RollbackTrans();
    std::cout << "[observado] inicio ante otro escritor: aviso a los " << (vistos.empty() ? -1 : vistos[0].momento)
              << " ms, total " << total << " ms\n";

    ASSERT_TRUE(global.DB.gOpenFlag);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_TRUE(vistos[0].esperando);
    EXPECT_LT(vistos[0].momento, esperaMs / 2);
    EXPECT_TRUE(vistos[0].ventanaVisible);
    EXPECT_EQ(vistos[0].barra, QString::fromUtf16(conciliacion::FrmOpenConc::MensajeEsperaEscritura));
    EXPECT_TRUE(vistos[0].cursorOcupado);
    EXPECT_FALSE(vistos[1].esperando);
    EXPECT_TRUE(vistos[1].barra.isEmpty());
    EXPECT_FALSE(vistos[1].cursorOcupado);
    // one time-out, not the driver's two nor a second one for the error's row
    EXPECT_GE(total, esperaMs - 100);
    EXPECT_LT(total, 2 * esperaMs - 500);
    // The usage log's row the lock kept out: explained, then asked for again
    // (the script gives up, and the program would close).
    ASSERT_EQ(dialogos.mensajes().size(), 2u);
    EXPECT_TRUE(
        dialogos.mensajes()[0].texto.startsWith(QStringLiteral("Otro puesto está escribiendo en la base de datos")))
        << dialogos.mensajes()[0].texto.toStdString();
    EXPECT_EQ(dialogos.mensajes()[1].titulo, QStringLiteral("Registro de uso"));
}

}  // namespace
