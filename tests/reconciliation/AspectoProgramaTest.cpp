// What the program looks like on the desktop: Qt's own dialogs in Spanish
// once the translations are installed (the report's print preview, opened
// from the main window with the mouse), and the program's picture at every
// size a desktop asks for, in the window and in the desktop shortcut.

#include "platform/ui/TraduccionesQt.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/IconoPrograma.h"
#include "reconciliation/ListaConciliaciones.h"
#include "reconciliation/MotorReporteQt.h"
#include "session/core/Global.h"
#include "session/ui/frmAcceso.h"
#include "tests/support/VentanaPrincipalDemo.h"
#include "tests/support/EntornoTemporal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class AspectoPrograma : public prueba::VentanaPrincipalDemo {};

// The preview's tools, which the program does not name itself, speak Spanish.
TEST_F(AspectoPrograma, LaVistaPreviaDelReporteHablaEspanol) {
    plataforma::TraduccionesQt traducciones;
    ASSERT_TRUE(traducciones.instalada()) << "qtbase_es.qm in " << plataforma::TraduccionesQt::carpeta().toStdString();
    conciliacion::MotorReporteQt motor(global, dialogos, ventana.get());
    QStringList textos;
    bool cerrada = false;
    motor.mostrarVistaPrevia = [&](QPrintPreviewDialog& vista, const conciliacion::DocumentoConciliacion&) {
        vista.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
        for (const QAction* accion : vista.findChildren<QAction*>()) textos << accion->text() << accion->toolTip();
        QTest::keyClick(&vista, Qt::Key_Escape);
        cerrada = !vista.isVisible();
    };
    global.gReporte.setMotor(&motor);
    conciliacion::ListaConciliaciones& lista = ventana->lista();
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, lista.rectanguloDe(0).center());
    QTest::mouseClick(ventana->findChild<QToolButton*>(QStringLiteral("cmdReporte")), Qt::LeftButton);
    global.gReporte.setMotor(nullptr);

    EXPECT_TRUE(cerrada);
    ASSERT_FALSE(textos.isEmpty());
    const QString todos = textos.join(u'|');
    for (const char* ingles : {"Next page", "Previous page", "Page setup", "Zoom in", "Print"})
        EXPECT_FALSE(textos.contains(QString::fromLatin1(ingles))) << ingles << "\n" << todos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Imprimir"))) << todos.toStdString();
}

// The print dialog's page range and two-sided printing, the printer
// properties' tab and the file dialog's type column, which the system's
// Spanish translation of Qt leaves in English, read Spanish too: the print
// dialog's own controls, and a folder's type as the file dialog lists it.
TEST_F(AspectoPrograma, LosDialogosDeQtNoDejanTextosEnIngles) {
    plataforma::TraduccionesQt traducciones;
    ASSERT_TRUE(traducciones.instalada());
    QPrinter impresora;
    QPrintDialog dialogo(&impresora);
    const struct {
        const char* control;
        const char* texto;
    } controles[] = {
        {"pagesRadioButton", "Páginas"},
        {"duplex", "Impresión a doble cara"},
        {"noDuplex", "No"},
        {"duplexLong", "Encuadernado por el lado largo"},
        {"duplexShort", "Encuadernado por el lado corto"},
    };
    for (const auto& c : controles) {
        const QWidget* control = dialogo.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        const QString texto = control->property("text").isValid() ? control->property("text").toString()
                                                                  : control->property("title").toString();
        EXPECT_EQ(texto, QString::fromUtf8(c.texto)) << c.control;
    }
    EXPECT_EQ(QCoreApplication::translate("QPrintPropertiesWidget", "Advanced"), QStringLiteral("Avanzado"));

    QTemporaryDir documentos;
    ASSERT_TRUE(QDir(documentos.path()).mkdir(QStringLiteral("Balances")));
    QFileSystemModel modelo;
    const QModelIndex raiz = modelo.setRootPath(documentos.path());
    QTRY_COMPARE(modelo.rowCount(raiz), 1);
    EXPECT_EQ(modelo.index(0, 2, raiz).data().toString(), QStringLiteral("Carpeta"));
}

// Every size is drawn, none scaled up from the list's 16 by 16 picture.
TEST_F(AspectoPrograma, LaVentanaTieneSuIconoEnCadaTamano) {
    const QIcon icono = ventana->windowIcon();
    const QList<QSize> tamanos = icono.availableSizes();
    for (const int lado : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(tamanos.contains(QSize(lado, lado))) << lado;
        EXPECT_EQ(icono.actualSize(QSize(lado, lado)), QSize(lado, lado)) << lado;
    }
    // The big picture has its own detail: the padlock's body fills much of it.
    const QImage grande = icono.pixmap(256, 256).toImage();
    int opacos = 0;
    for (int y = 0; y < grande.height(); ++y)
        for (int x = 0; x < grande.width(); ++x) opacos += qAlpha(grande.pixel(x, y)) > 200;
    EXPECT_GT(opacos, 256 * 256 / 5);
}

// The shortcut made with "Crear Acceso Directo" carries the big picture.
TEST_F(AspectoPrograma, ElAccesoDirectoLlevaElIconoGrande) {
    QTemporaryDir casa;
    prueba::EntornoTemporal home("HOME", casa.path());
    prueba::EntornoTemporal configuracion("XDG_CONFIG_HOME", casa.path() + QStringLiteral("/.config"));
    prueba::EntornoTemporal datos("XDG_DATA_HOME", casa.path() + QStringLiteral("/.local/share"));
    const QIcon antes = QApplication::windowIcon();
    QApplication::setWindowIcon(conciliacion::IconoPrograma::icono());
    sesion::frmAcceso acceso(global.DB);
    acceso.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&acceso));
    QTest::mouseClick(acceso.findChild<QPushButton*>(QStringLiteral("CmdLineaComando")), Qt::LeftButton);
    QApplication::setWindowIcon(antes);

    QFile entrada(casa.path() + QStringLiteral("/Desktop/Trevanis.desktop"));
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(entrada.readAll());
    const QString archivoIcono = QRegularExpression(QStringLiteral("\nIcon=([^\n]*)\n")).match(texto).captured(1);
    EXPECT_EQ(QImage(archivoIcono).size(), QSize(256, 256)) << texto.toStdString();
}

}  // namespace
