// The reconciliation report as the user reads it: the state named as the list
// names it, reached with the mouse from the main window on the demo
// database, and the four balances laid out alike on the PDF page, read back
// with poppler's tools (word boxes and the rendered page).

#include "reconciliation/DocumentoConciliacion.h"

#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ListaConciliaciones.h"
#include "reconciliation/MotorReporteQt.h"
#include "session/core/Global.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QImage>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using conciliacion::DocumentoConciliacion;

// ---- The state ---------------------------------------------------------------------

class DocumentoConciliacionEstadoEnElReporte : public prueba::VentanaPrincipalDemo {
protected:
    void clicEnFila(int fila) {
        conciliacion::ListaConciliaciones& lista = ventana->lista();
        lista.scrollTo(lista.modelo().index(fila, 0));
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, lista.rectanguloDe(fila).center());
        ASSERT_EQ(lista.currentIndex().row(), fila);
    }
};

// Every row of the demo list, one of each state among them: the report says
// what the list's state column says.
TEST_F(DocumentoConciliacionEstadoEnElReporte, ElReporteNombraElEstadoComoLaLista) {
    conciliacion::MotorReporteQt motor(global, dialogos, ventana.get());
    QString estado;
    motor.mostrarVistaPrevia = [&](QPrintPreviewDialog&, const DocumentoConciliacion& documento) {
        estado = documento.estado;
    };
    global.gReporte.setMotor(&motor);
    std::map<QString, int> vistos;
    conciliacion::ListaConciliaciones& lista = ventana->lista();
    ASSERT_GT(lista.cantidadFilas(), 2);
    for (int fila = 0; fila < lista.cantidadFilas(); ++fila) {
        clicEnFila(fila);
        estado.clear();
        QTest::mouseClick(ventana->findChild<QToolButton*>(QStringLiteral("cmdReporte")), Qt::LeftButton);
        const QString enLaLista = lista.texto(fila, 9);
        EXPECT_EQ(estado, enLaLista) << "conciliacion " << lista.texto(fila, 1).toStdString();
        ++vistos[enLaLista];
    }
    global.gReporte.setMotor(nullptr);
    EXPECT_TRUE(dialogos.mensajes().empty());
    for (const char* esperado : {"Finalizada", "Momentaneamente", "Abierta"})
        EXPECT_GT(vistos[QString::fromLatin1(esperado)], 0) << esperado;
}

// ---- The balances on the page ----------------------------------------------------

struct Palabra {
    QString texto;
    QRectF caja;  // in points from the page's top left corner
};

// The words of the first page with their boxes (pdftotext -bbox).
std::vector<Palabra> palabrasDelPdf(const QString& pdf) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!proceso.waitForFinished(-1) || proceso.exitCode() != 0) return {};
    static const QRegularExpression palabra(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Palabra> palabras;
    const QString html = QString::fromUtf8(proceso.readAllStandardOutput());
    for (auto m = palabra.globalMatch(html); m.hasNext();) {
        const auto p = m.next();
        palabras.push_back(
            {p.captured(5), QRectF(
                                QPointF(p.captured(1).toDouble(), p.captured(2).toDouble()),
                                QPointF(p.captured(3).toDouble(), p.captured(4).toDouble()))});
    }
    return palabras;
}

// The first page at one pixel per point, in grey (pdftoppm).
QImage paginaDelPdf(const QString& pdf, const QString& carpeta) {
    QProcess proceso;
    const QString base = carpeta + QStringLiteral("/pagina");
    proceso.start(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    if (!proceso.waitForFinished(-1) || proceso.exitCode() != 0) return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Rows of pixels, between `desde` and `hasta`, dark over most of [x0, x1):
// a rule drawn across that span.
int rayasEntre(const QImage& pagina, double desde, double hasta, double x0, double x1) {
    int rayas = 0;
    for (int y = int(desde) + 1; y < int(hasta); ++y) {
        int oscuros = 0;
        for (int x = int(x0); x < int(x1); ++x) oscuros += qGray(pagina.pixel(x, y)) < 128;
        rayas += oscuros > (x1 - x0) * 0.6;
    }
    return rayas;
}

// The four balances are independent figures: no rule (a total's sign) stands
// between any two of them, and they come in the formulas' order, one under
// the other, equally spaced.
TEST(DocumentoConciliacionSaldosEnLaPagina, LosCuatroSaldosVanIgualesYEnSuOrdenSinRayaDeTotal) {
    for (const auto diseno : {DocumentoConciliacion::Diseno::Bancaria, DocumentoConciliacion::Diseno::Cuentas}) {
        SCOPED_TRACE(int(diseno));
        QTemporaryDir carpeta;
        DocumentoConciliacion documento;
        documento.diseno = diseno;
        documento.identificador = QStringLiteral("3");
        documento.saldos = {
            QStringLiteral("850000,00"), QStringLiteral("-21191,20"), QStringLiteral("161029,92"),
            QStringLiteral("1091819,12")};
        const QString pdf = carpeta.filePath(QStringLiteral("r.pdf"));
        ASSERT_TRUE(documento.guardarPdf(pdf));

        const std::vector<Palabra> palabras = palabrasDelPdf(pdf);
        std::vector<QRectF> importes;
        for (const QString& saldo : documento.saldos)
            for (const Palabra& p : palabras)
                if (p.texto == saldo) importes.push_back(p.caja);
        ASSERT_EQ(importes.size(), 4u);
        const QImage pagina = paginaDelPdf(pdf, carpeta.path());
        ASSERT_FALSE(pagina.isNull());
        const double x0 = importes[3].left() - 20, x1 = importes[3].right();
        const double paso = importes[1].top() - importes[0].top();
        for (std::size_t i = 0; i + 1 < importes.size(); ++i) {
            EXPECT_NEAR(importes[i + 1].top() - importes[i].top(), paso, 0.5) << i;
            EXPECT_EQ(rayasEntre(pagina, importes[i].bottom(), importes[i + 1].top(), x0, x1), 0)
                << "between balance " << i + 1 << " and " << i + 2;
        }
        // The first label of each line, in the formulas' order.
        const auto etiquetas = documento.etiquetasSaldos();
        for (std::size_t i = 0; i < etiquetas.size(); ++i) {
            const QString primera = etiquetas[i].section(u' ', 0, 0);
            bool enSuRenglon = false;
            for (const Palabra& p : palabras)
                enSuRenglon |= p.texto == primera && std::abs(p.caja.center().y() - importes[i].center().y()) < 2;
            EXPECT_TRUE(enSuRenglon) << etiquetas[i].toStdString();
        }
    }
}

}  // namespace
