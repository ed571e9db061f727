// The main window on the demo company database: its controls, the list load
// with every filter and state box, the error dialog, header sorting, the
// resize rule and the keys the window takes before its controls.

#include "reconciliation/core/FiltroConciliaciones.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ListaConciliaciones.h"

#include "reconciliation/BotonConDibujo.h"

#include "data/DB_Dll.h"
#include "lookup/core/Lib_ClsCons3.h"
#include "platform/ui/Twips.h"
#include "reconciliation/ImagenesEstado.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QHelpEvent>
#include <QToolTip>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace twips = plataforma::twips;

namespace {

using conciliacion::FrmOpenConc;
using conciliacion::ImagenesEstado;
namespace respuesta = plataforma::respuesta;

// The reconciliations every test starts from (identifiers in the 15-character
// code form, as the suite stores them).
struct Conciliacion {
    int numero;
    const char* cuenta;
    const char* fecha;       // ISO, as stored
    const char* finalizada;  // SQL literal: 1, 0 or NULL
    int aperturaEstado;      // row in MV_CONCILIACION_OPEN with this ESTADO; -1 none
};

constexpr Conciliacion conciliaciones[] = {
    {1, "9990001", "2024-03-05", "1", -1},     // finalised
    {2, "9990001", "2024-03-31", "0", -1},     // open
    {3, "9990002", "2024-03-05", "NULL", -1},  // open: NULL counts as not finalised
    {4, "9990002", "2024-04-30", "0", 1},      // momentarily open
    {5, "9990003", "2024-04-30", "0", 0},      // open: its opening was closed again
    {6, "O'Brien", "2024-05-02", "1", -1},     // finalised, an account with a quote
    {7, "9990001  ", "2024-05-31", "1", -1},   // finalised, account stored with trailing blanks
};

class FrmOpenConcVentanaConciliaciones : public ::testing::Test {
protected:
    void SetUp() override {
        // The workstation's font, which the window follows; the suite's
        // 8-point font unless a test says otherwise.
        QFont letra = letraAnterior_;
        letra.setPointSizeF(puntosLetra_);
        QApplication::setFont(letra);
        ASSERT_TRUE(carpeta_.isValid());
        traza_ = carpeta_.filePath(QStringLiteral("traza.sql"));
        entorno_.cambiar([this](plataforma::Entorno& e) { e.trazaSql = traza_; });
        ASSERT_TRUE(base_.valida()) << base_.error().toStdString();
        ASSERT_NO_FATAL_FAILURE(prueba::iniciarPrograma(
            ventana_, global_, dialogos_, [this] { return base_.lineaComandos(); }, prueba::Pantalla::Oculta));
        global_.terminarPrograma = [this] { ++terminaciones_; };
        ponerConciliaciones();
        ventana_->show();
        ventana_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana_.get()));
    }

    void TearDown() override {
        entorno_.restaurar();
        ventana_.reset();
        QApplication::setFont(letraAnterior_);
    }

    void ejecutar(const QString& sentencia) {
        global_.DB.EjecutaConsultaSQL(sentencia);
        ASSERT_EQ(global_.DB.gCnn().errors().Count(), 0) << sentencia.toStdString();
    }

    QString codigo(int numero) const { return global_.gUtilidades.codigo(QString::number(numero), 15); }

    void ponerConciliaciones() {
        ejecutar(QStringLiteral("DELETE FROM MV_CONCILIACION_OPEN"));
        ejecutar(QStringLiteral("DELETE FROM MV_CONCILIACION"));
        ejecutar(QStringLiteral("DELETE FROM MV_CONCILIACION_CAB"));
        for (const char* cuenta : {"9990001", "9990002", "9990003", "O''Brien"})
            ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('%1', 'Cuenta %1')")
                         .arg(QString::fromLatin1(cuenta)));
        for (const Conciliacion& c : conciliaciones) {
            const QString cuenta = QString::fromLatin1(c.cuenta).replace(u'\'', QStringLiteral("''"));
            ejecutar(QStringLiteral("INSERT INTO MV_CONCILIACION_CAB (IDCONCILIACION, Cuenta, Fecha, "
                                    "Observaciones, FechaDesde, FechaHasta, Tipo, Finalizada) "
                                    "VALUES ('%1', '%2', '%3', ' Nota %4 ', '2024-03-01', '2024-03-31', 'BCO', %5)")
                         .arg(codigo(c.numero), cuenta, QString::fromLatin1(c.fecha))
                         .arg(c.numero)
                         .arg(QString::fromLatin1(c.finalizada)));
            if (c.aperturaEstado >= 0)
                ejecutar(QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, "
                                        "FECHA, ESTADO) VALUES ('%1', 'control', 'MGOMEZ en PC:PC1', "
                                        "'01/05/2024 10:00:00', %2)")
                             .arg(codigo(c.numero))
                             .arg(c.aperturaEstado));
        }
    }

    template <typename T>
    T* control(const char* nombre) const {
        T* c = ventana_->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    conciliacion::ListaConciliaciones& lista() const { return ventana_->lista(); }

    // Every command and the filter frame inside the client area, every filter
    // inside the frame, and room for the list's heading and a row.
    void todoALaVista() const {
        QWidget* area = ventana_->centralWidget();
        QWidget* marco = control<QWidget>("Frame1");
        for (const char* nombre : {"cmdCargar", "cmdReporte", "cmdAbrir", "cmdHistorial", "cmdSalir"})
            EXPECT_TRUE(area->rect().contains(control<QWidget>(nombre)->geometry())) << nombre;
        EXPECT_LE(marco->geometry().right(), area->rect().right());
        for (QWidget* w : marco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(marco->contentsRect().contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_TRUE(area->rect().contains(lista().geometry()));
        EXPECT_GT(lista().height(), lista().header()->height() + lista().fontMetrics().height());
    }

    void cargar() { QTest::mouseClick(control<QToolButton>("cmdCargar"), Qt::LeftButton); }

    void escribir(const char* caja, const QString& texto) {
        QLineEdit* c = control<QLineEdit>(caja);
        c->clear();
        QTest::keyClicks(c, texto);
    }

    void marcar(const char* casilla, bool marcada) {
        QCheckBox* c = control<QCheckBox>(casilla);
        if (c->isChecked() != marcada) QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
        ASSERT_EQ(c->isChecked(), marcada);
    }

    // The reconciliation numbers of the list, top to bottom.
    QList<int> numeros() const {
        QList<int> n;
        for (int i = 0; i < lista().cantidadFilas(); ++i) n << lista().texto(i, 1).trimmed().toInt();
        return n;
    }

    int fila(int numero) const {
        for (int i = 0; i < lista().cantidadFilas(); ++i)
            if (lista().texto(i, 1).trimmed().toInt() == numero) return i;
        return conciliacion::ListaConciliaciones::Ninguna;
    }

    // The last list statement the connection received, without the trace's
    // timestamp.
    QString ultimaSentenciaLista() const {
        QFile f(traza_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString ultima;
        for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const qsizetype desde = linea.indexOf(QStringLiteral("SELECT * FROM MV_CONCILIACION_CAB"));
            if (desde >= 0) ultima = linea.mid(desde);
        }
        return ultima;
    }

    double puntosLetra_ = 8;
    const QFont letraAnterior_ = QApplication::font();
    QTemporaryDir carpeta_;
    prueba::CopiaDemo base_;
    QString traza_;
    prueba::EntornoFijado entorno_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<FrmOpenConc> ventana_;
    int terminaciones_ = 0;
};

// ---- The window's controls ------------------------------------------------------

TEST_F(FrmOpenConcVentanaConciliaciones, TieneLosControlesConSusTitulosYLugares) {
    EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("Apertura Momentanea de Conciliaciones"));
    struct Boton {
        const char* nombre;
        const char* titulo;
        int izquierda;
    };
    // "&" marks the letter that Alt presses.
    for (const Boton& b :
         {Boton{"cmdCargar", "&Cargar", 0}, Boton{"cmdReporte", "&Reporte", 1350},
          Boton{"cmdAbrir", "&Apertura Momentanea", 2700}, Boton{"cmdHistorial", "Ver &Historial de Acciones", 4050},
          Boton{"cmdSalir", "[Esc] &Salir", 5400}}) {
        QToolButton* boton = control<QToolButton>(b.nombre);
        EXPECT_EQ(boton->text(), QString::fromLatin1(b.titulo));
        EXPECT_EQ(boton->geometry(), twips::rectangulo(b.izquierda, 0, 1365, 1110)) << b.nombre;
        EXPECT_FALSE(boton->icon().isNull()) << b.nombre;
    }
    for (const char* casilla : {"chkFinalizadas", "chkAbiertasM", "chkAbiertas"})
        EXPECT_FALSE(control<QCheckBox>(casilla)->isChecked()) << casilla;
    EXPECT_EQ(control<QCheckBox>("chkAbiertasM")->text(), QStringLiteral("Abiertas Momentaneamente"));
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("Cuenta:"));
    EXPECT_EQ(control<QLabel>("Label2")->text(), QStringLiteral("Fecha"));

    QLineEdit* cuenta = control<QLineEdit>("txtFields_0");
    QLineEdit* fecha = control<QLineEdit>("txtFields_1");
    EXPECT_EQ(cuenta->property("campo").toString(), QStringLiteral("Cuenta"));
    EXPECT_EQ(cuenta->property("tag").toString(), QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(fecha->property("campo").toString(), QStringLiteral("Fecha"));
    EXPECT_EQ(fecha->property("tag").toString(), QStringLiteral("Fecha"));
    QTest::keyClicks(fecha, QStringLiteral("05/03/2024123"));
    EXPECT_EQ(fecha->text(), QStringLiteral("05/03/2024"));

    QStringList claves;
    for (QLabel* panel : control<QStatusBar>("sbStatusBar")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        claves << panel->objectName();
    EXPECT_EQ(claves, (QStringList{"MENSAJE", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "", "VERSION"}));

    const QStringList encabezados{"",           "Conc. Nro", "Cuenta",   "Descripción", "Fecha",
                                  "Comentario", "Periodo1",  "Periodo2", "Tipo",        "Estado"};
    ASSERT_EQ(lista().modelo().columnCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lista().modelo().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), encabezados[i]);
    EXPECT_EQ(lista().columnWidth(3), 167);
}

// ---- The list load -------------------------------------------------------------

TEST_F(FrmOpenConcVentanaConciliaciones, UnaFilaMuestraSusCeldasSuIconoYSuClave) {
    cargar();
    EXPECT_TRUE(dialogos_.mensajes().empty());
    ASSERT_EQ(numeros(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));

    int f1 = fila(1);
    EXPECT_EQ(lista().texto(f1, 0), QString());
    EXPECT_EQ(lista().texto(f1, 1), codigo(1));
    EXPECT_EQ(lista().texto(f1, 2), QStringLiteral("9990001"));
    EXPECT_EQ(lista().texto(f1, 3), QStringLiteral("Cuenta 9990001"));
    EXPECT_EQ(lista().texto(f1, 4), QStringLiteral("05/03/2024"));
    EXPECT_EQ(lista().texto(f1, 5), QStringLiteral("Nota 1"));
    EXPECT_EQ(lista().texto(f1, 6), QStringLiteral("01/03/2024-31/03/2024"));
    EXPECT_EQ(lista().texto(f1, 7), QStringLiteral("-"));
    EXPECT_EQ(lista().texto(f1, 8), QStringLiteral("BCO"));
    EXPECT_EQ(lista().texto(f1, 9), QStringLiteral("Finalizada"));
    EXPECT_EQ(lista().claveDe(f1), QStringLiteral("A") + codigo(1));

    // The account stored with trailing blanks shows trimmed and still finds
    // its description.
    EXPECT_EQ(lista().texto(fila(7), 2), QStringLiteral("9990001"));
    EXPECT_EQ(lista().texto(fila(7), 3), QStringLiteral("Cuenta 9990001"));

    struct Estado {
        int numero;
        QString texto;
        QString icono;
    };
    for (const Estado& e :
         {Estado{1, "Finalizada", ImagenesEstado::Finalizada}, Estado{2, "Abierta", ImagenesEstado::Abierta},
          Estado{3, "Abierta", ImagenesEstado::Abierta}, Estado{4, "Momentaneamente", ImagenesEstado::AbiertaM},
          Estado{5, "Abierta", ImagenesEstado::Abierta}}) {
        EXPECT_EQ(lista().texto(fila(e.numero), 9), e.texto) << e.numero;
        EXPECT_EQ(lista().claveIconoDe(fila(e.numero)), e.icono) << e.numero;
    }

    // The first row added is the selected one, and the selected row's cells
    // are what the other dialogs read.
    EXPECT_EQ(lista().celda(1), codigo(1));
    EXPECT_EQ(lista().iconKey(), ImagenesEstado::Finalizada);
    lista().setIconKey(ImagenesEstado::AbiertaM);
    lista().setCell(9, QStringLiteral("Momentaneamente"));
    EXPECT_EQ(lista().texto(fila(1), 9), QStringLiteral("Momentaneamente"));
    EXPECT_EQ(lista().iconKey(), ImagenesEstado::AbiertaM);
}

// ---- The openings in force ---------------------------------------------------------

// Since when, by whom and why, counted in days of the workstation's clock.
// Reconciliation 4 has two openings in force: it is open since the first.
// The finalised and plain open rows tell nothing.
TEST_F(FrmOpenConcVentanaConciliaciones, UnaFilaMomentaneaDiceDesdeCuandoQuienYPorQue) {
    const QDate hoy = QDate::currentDate();
    const auto momento = [&](int diasAtras, const char* hora) {
        return hoy.addDays(-diasAtras).toString(QStringLiteral("dd/MM/yyyy")) + u' ' + QString::fromLatin1(hora);
    };
    const QString motivoLargo = QStringLiteral(
        "Revisión de los pagos a proveedores de febrero, pedida por la "
        "auditoría externa; falta la factura de Papelera Rosarina");
    ejecutar(QStringLiteral("DELETE FROM MV_CONCILIACION_OPEN"));
    struct Apertura {
        int numero;
        QString fecha;
        const char* usuario;
        QString motivo;
        int estado;
    };
    for (const Apertura& a :
         {Apertura{4, momento(12, "10:44:05"), "MGOMEZ en PC:CONTA3", motivoLargo, 1},
          Apertura{2, momento(0, "08:00:00"), "JPEREZ en PC:CONTA1", "Depósito", 1},
          Apertura{3, momento(1, "17:30:00"), "JPEREZ en PC:CONTA1", "Comisiones", 1},
          Apertura{4, momento(2, "09:00:00"), "JPEREZ en PC:CONTA1", "Otra", 1},
          Apertura{5, momento(40, "09:00:00"), "JPEREZ en PC:CONTA1", "Cerrada", 0}})
        ejecutar(QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) "
                                "VALUES ('%1', '%2', '%3', '%4', %5)")
                     .arg(codigo(a.numero), a.motivo, QString::fromLatin1(a.usuario), a.fecha)
                     .arg(a.estado));
    cargar();
    ASSERT_TRUE(dialogos_.mensajes().empty());

    const QString dia12 = hoy.addDays(-12).toString(QStringLiteral("dd/MM/yyyy"));
    struct Ayuda {
        int numero;
        QString texto;
    };
    for (const Ayuda& e :
         {Ayuda{4, "desde " + dia12 + " 10:44, hace 12 días, MGOMEZ en PC:CONTA3: " + motivoLargo},
          Ayuda{
              2, "desde " + hoy.toString(QStringLiteral("dd/MM/yyyy")) + " 08:00, hoy, JPEREZ en PC:CONTA1: Depósito"},
          Ayuda{
              3, "desde " + hoy.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) +
                     " 17:30, hace 1 día, JPEREZ en PC:CONTA1: Comisiones"},
          Ayuda{1, QString()}, Ayuda{5, QString()}, Ayuda{6, QString()}}) {
        int f = fila(e.numero);
        ASSERT_NE(f, conciliacion::ListaConciliaciones::Ninguna) << e.numero;
        EXPECT_EQ(lista().ayuda(f, 0), e.texto) << e.numero;
        EXPECT_EQ(lista().ayuda(f, 9), e.texto) << e.numero;
        EXPECT_EQ(lista().ayuda(f, 2), QString()) << e.numero;
    }

    // The panel the banner leaves empty: how many, and since when the oldest;
    // whole in its tooltip.
    EXPECT_EQ(ventana_->panelAperturas().text(), "Vigentes: 4, desde " + dia12);
    EXPECT_EQ(
        ventana_->panelAperturas().toolTip(),
        "Aperturas vigentes: 4, la más antigua desde " + dia12 + " 10:44 (hace 12 días)");
    EXPECT_TRUE(ventana_->panelAperturas().objectName().isEmpty());
    EXPECT_EQ(ventana_->barraEstado().findChildren<QLabel*>().indexOf(&ventana_->panelAperturas()), 5);

    // Shown as a tooltip does: hovering the row's state cell.
    int f4 = fila(4);
    lista().scrollTo(lista().modelo().index(f4, 0));
    const QRect celda = lista().visualRect(lista().modelo().index(f4, 9));
    QHelpEvent ayuda(QEvent::ToolTip, celda.center(), lista().viewport()->mapToGlobal(celda.center()));
    QCoreApplication::sendEvent(lista().viewport(), &ayuda);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "desde " + dia12 + " 10:44, hace 12 días, MGOMEZ en PC:CONTA3: " + motivoLargo);
    QToolTip::hideText();
}

// Whatever a user typed as the reason shows as typed: a reason that looks
// like HTML is not taken for it (no bold, no picture loaded from disk), in
// the row's tooltip and in a cell's.
TEST_F(FrmOpenConcVentanaConciliaciones, UnMotivoConEtiquetasSeMuestraComoSeEscribio) {
    const QString motivo = QStringLiteral("<b>urgente</b> <img src=\"/etc/hostname\"> & 'listo'");
    const QString motivoSql = QString(motivo).replace(u'\'', QStringLiteral("''"));
    ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_OPEN SET MOTIVO='%1' WHERE ESTADO=1").arg(motivoSql));
    ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET Observaciones='<i>cursiva</i>' WHERE IDCONCILIACION='%1'")
                 .arg(codigo(4)));
    cargar();
    ASSERT_TRUE(lista().ayuda(fila(4), 9).endsWith(motivo));

    const auto mostrada = [&](int columna) {
        const QRect celda = lista().visualRect(lista().modelo().index(fila(4), columna));
        QHelpEvent ayuda(QEvent::ToolTip, celda.center(), lista().viewport()->mapToGlobal(celda.center()));
        QCoreApplication::sendEvent(lista().viewport(), &ayuda);
        const QString texto = QToolTip::text();
        QToolTip::hideText();
        QTextDocument documento;
        documento.setHtml(texto);
        return std::pair{texto, documento.toPlainText()};
    };
    const auto [deLaFila, leidaDeLaFila] = mostrada(9);
    EXPECT_FALSE(deLaFila.contains(QStringLiteral("<img"))) << deLaFila.toStdString();
    EXPECT_TRUE(leidaDeLaFila.endsWith(motivo)) << leidaDeLaFila.toStdString();
    const auto [deLaCelda, leidaDeLaCelda] = mostrada(5);
    EXPECT_FALSE(deLaCelda.contains(QStringLiteral("<i>"))) << deLaCelda.toStdString();
    EXPECT_EQ(leidaDeLaCelda, QStringLiteral("<i>cursiva</i>"));
}

// A moment the workstation's date rules cannot read is shown as written,
// without days; one opening alone is said in the singular; none at all, too.
TEST_F(FrmOpenConcVentanaConciliaciones, ElPanelDeAperturasConUnaIlegibleYSinNinguna) {
    ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_OPEN SET FECHA='ayer a la tarde', MOTIVO='' WHERE ESTADO=1"));
    cargar();
    EXPECT_EQ(lista().ayuda(fila(4), 9), QStringLiteral("desde ayer a la tarde, MGOMEZ en PC:PC1"));
    EXPECT_EQ(ventana_->panelAperturas().text(), QStringLiteral("Vigentes: 1, desde ayer a la tarde"));
    EXPECT_EQ(ventana_->panelAperturas().toolTip(), QStringLiteral("1 apertura vigente, desde ayer a la tarde"));

    ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_OPEN SET ESTADO=0"));
    cargar();
    EXPECT_EQ(ventana_->panelAperturas().text(), QStringLiteral("Sin aperturas vigentes"));
    EXPECT_EQ(lista().ayuda(fila(4), 9), QString());
}

// The openings' one read brings what the tooltips and the panel tell, and one
// statement the descriptions of every account the rows name, each as stored:
// a load sends three statements, however many accounts it lists.
TEST_F(FrmOpenConcVentanaConciliaciones, UnaCargaEnviaTresSentenciasCualesquieraSeanLasCuentas) {
    QFile::remove(traza_);
    cargar();
    ASSERT_TRUE(dialogos_.mensajes().empty());
    QFile f(traza_);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList enviadas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(enviadas.size(), 3) << enviadas.join(u'\n').toStdString();
    EXPECT_EQ(enviadas.filter(QStringLiteral("FROM MV_CONCILIACION_OPEN")).size(), 1);
    EXPECT_EQ(
        enviadas.filter(FrmOpenConc::sentenciaAperturasVigentes().replace(QStringLiteral("@Admin_"), QString())).size(),
        1);
    // In the order the rows name them; "9990001  " is an account of its own.
    const QString descripciones = FrmOpenConc::sentenciaDescripciones(
        {QStringLiteral("9990001"), QStringLiteral("9990002"), QStringLiteral("9990003"), QStringLiteral("O'Brien"),
         QStringLiteral("9990001  ")});
    EXPECT_EQ(enviadas.filter(descripciones).size(), 1) << descripciones.toStdString();
}

// The rows of a load enter the list together: one insertion for all of them,
// not one per row.
TEST_F(FrmOpenConcVentanaConciliaciones, LasFilasDeUnaCargaEntranDeUnaVez) {
    QSignalSpy insertadas(&lista().modelo(), &QAbstractItemModel::rowsInserted);
    cargar();
    ASSERT_EQ(lista().cantidadFilas(), 7);
    ASSERT_EQ(insertadas.size(), 1);
    EXPECT_EQ(insertadas[0][1].toInt(), 0);
    EXPECT_EQ(insertadas[0][2].toInt(), 6);
}

struct CasoFiltro {
    const char* nombre;
    QString cuenta;
    QString fecha;
    bool finalizadas;
    bool abiertasM;
    bool abiertas;
    QList<int> esperados;
    QString sentencia;  // empty: not checked
    // What the status bar says of a Fecha that is not a date (the list is
    // not filtered by it); empty for the rest.
    QString aviso = {};
};

void PrintTo(const CasoFiltro& c, std::ostream* os) { *os << c.nombre; }

class FrmOpenConcFiltrosDeLaLista : public FrmOpenConcVentanaConciliaciones,
                                    public ::testing::WithParamInterface<CasoFiltro> {};

TEST_P(FrmOpenConcFiltrosDeLaLista, ListaLasConciliacionesQueCorresponden) {
    const CasoFiltro& caso = GetParam();
    escribir("txtFields_0", caso.cuenta);
    escribir("txtFields_1", caso.fecha);
    marcar("chkFinalizadas", caso.finalizadas);
    marcar("chkAbiertasM", caso.abiertasM);
    marcar("chkAbiertas", caso.abiertas);
    cargar();
    EXPECT_TRUE(dialogos_.mensajes().empty()) << dialogos_.mensajes().front().texto.toStdString();
    EXPECT_EQ(numeros(), caso.esperados);
    if (!caso.sentencia.isEmpty()) {
        EXPECT_EQ(ultimaSentenciaLista(), caso.sentencia);
    }
    EXPECT_EQ(ventana_->findChild<QLabel*>(QStringLiteral("MENSAJE"))->text(), caso.aviso);
    EXPECT_EQ(ventana_->findChild<QStatusBar*>(QStringLiteral("sbStatusBar"))->currentMessage(), caso.aviso);
    EXPECT_EQ(control<QLineEdit>("txtFields_1")->toolTip().isEmpty(), caso.aviso.isEmpty());
}

const QString Desde = QStringLiteral("SELECT * FROM MV_CONCILIACION_CAB  ");
const QString Orden = QStringLiteral(" ORDER BY IDCONCILIACION");

INSTANTIATE_TEST_SUITE_P(
    Casos, FrmOpenConcFiltrosDeLaLista,
    ::testing::Values(
        CasoFiltro{"SinFiltro", "", "", false, false, false, {1, 2, 3, 4, 5, 6, 7}, Desde + " " + Orden},
        CasoFiltro{"Finalizadas", "", "", true, false, false, {1, 6, 7}, Desde + "  Where (Finalizada=1 )" + Orden},
        CasoFiltro{
            "SoloMomentaneas",
            "",
            "",
            false,
            true,
            false,
            {4},
            Desde + "  where ((Finalizada=0 or Finalizada is null) )" + Orden},
        CasoFiltro{
            "SoloAbiertas",
            "",
            "",
            false,
            false,
            true,
            {2, 3, 5},
            Desde + "  where ((Finalizada=0 or Finalizada is null) )" + Orden},
        CasoFiltro{
            "AmbasAbiertas",
            "",
            "",
            false,
            true,
            true,
            {2, 3, 4, 5},
            Desde + "  where ((Finalizada=0 or Finalizada is null)  or (Finalizada=0 or Finalizada is null) )" + Orden},
        CasoFiltro{
            "FinalizadasYAbiertas",
            "",
            "",
            true,
            false,
            true,
            {1, 2, 3, 5, 6, 7},
            Desde + "  Where (Finalizada=1  or (Finalizada=0 or Finalizada is null) )" + Orden},
        CasoFiltro{"FinalizadasYMomentaneas", "", "", true, true, false, {1, 4, 6, 7}, {}},
        CasoFiltro{"LasTres", "", "", true, true, true, {1, 2, 3, 4, 5, 6, 7}, {}},
        CasoFiltro{
            "Cuenta",
            "9990001",
            "",
            false,
            false,
            false,
            {1, 2, 7},
            Desde + " Where rtrim(Cuenta)='9990001'  " + Orden},
        CasoFiltro{
            "CuentaDeBlancosIgnorada", "   ", "", false, false, false, {1, 2, 3, 4, 5, 6, 7}, Desde + " " + Orden},
        CasoFiltro{
            "Fecha",
            "",
            "05/03/2024",
            false,
            false,
            false,
            {1, 3},
            Desde + " Where MV_CONCILIACION_CAB.Fecha='05/03/2024'  " + Orden},
        CasoFiltro{"FechaSinCeros", "", "5/3/2024", false, false, false, {1, 3}, {}},
        // The other forms the workstation's date rules take go in its own form.
        CasoFiltro{
            "FechaConAnioDeDosCifras",
            "",
            "05/03/24",
            false,
            false,
            false,
            {1, 3},
            Desde + " Where MV_CONCILIACION_CAB.Fecha='05/03/2024'  " + Orden},
        CasoFiltro{"FechaSinCerosConAnioDeDosCifras", "", "5/3/24", false, false, false, {1, 3}, {}},
        CasoFiltro{
            "FechaDeTresCifrasIgnorada",
            "",
            "05/03/024",
            false,
            false,
            false,
            {1, 2, 3, 4, 5, 6, 7},
            Desde + " " + Orden,
            "«05/03/024» no es una fecha: la lista no está filtrada por fecha."},
        CasoFiltro{
            "FechaInvalidaIgnorada",
            "",
            "31/02/2024",
            false,
            false,
            false,
            {1, 2, 3, 4, 5, 6, 7},
            Desde + " " + Orden,
            "«31/02/2024» no es una fecha: la lista no está filtrada por fecha."},
        CasoFiltro{
            "CuentaYFechaSinCasillas",
            "9990001",
            "05/03/2024",
            false,
            false,
            false,
            {1},
            Desde + " Where rtrim(Cuenta)='9990001'  and MV_CONCILIACION_CAB.Fecha='05/03/2024'  " + Orden},
        CasoFiltro{
            "CuentaYFinalizadas",
            "9990001",
            "",
            true,
            false,
            false,
            {1, 7},
            Desde + " Where rtrim(Cuenta)='9990001'   and (Finalizada=1 )" + Orden},
        CasoFiltro{"CuentaFechaYAbiertas", "9990002", "05/03/2024", false, false, true, {3}, {}},
        // A quote in the account is carried doubled inside the literal ...
        CasoFiltro{
            "CuentaConApostrofo",
            "O'Brien",
            "",
            false,
            false,
            false,
            {6},
            Desde + " Where rtrim(Cuenta)='O''Brien'  " + Orden},
        // ... so a crafted text cannot widen the query.
        CasoFiltro{
            "CuentaQueQuiereAmpliarLaConsulta",
            "x' OR '1'='1",
            "",
            false,
            false,
            false,
            {},
            Desde + " Where rtrim(Cuenta)='x'' OR ''1''=''1'  " + Orden}),
    [](const ::testing::TestParamInfo<CasoFiltro>& caso) { return std::string(caso.param.nombre); });

// The date box takes only digits and "/" from the keyboard; a date pasted
// with other separators still goes in the workstation's form.
TEST(FrmOpenConcFiltroDeFecha, UnaFechaPegadaConOtrosSeparadoresVaEnLaFormaDelPuesto) {
    for (const char* pegada : {"05-03-2024", " 5.3.24 ", "05-3-24"}) {
        SCOPED_TRACE(pegada);
        conciliacion::FiltroConciliaciones::Opciones o;
        o.fecha = QString::fromLatin1(pegada);
        EXPECT_EQ(
            conciliacion::FiltroConciliaciones(o).texto(),
            QStringLiteral(" Where MV_CONCILIACION_CAB.Fecha='05/03/2024'  "));
    }
}

// A typed date is read in the workstation's order only: a year-first text is
// no date and adds nothing (sent as typed it matched no row); digits alone
// are a date in that order.
TEST(FrmOpenConcFiltroDeFecha, SoloSeLeeEnElOrdenDelPuesto) {
    const conciliacion::FiltroConciliaciones::Opciones sinFiltro;
    const QString nada = conciliacion::FiltroConciliaciones(sinFiltro).texto();
    const struct {
        const char* escrita;
        const char* condicion;  // nullptr: no condition
    } casos[] = {
        {"2024/02/10", nullptr},
        {"2024-02-10", nullptr},
        {"20240210", nullptr},
        {"10022024", " Where MV_CONCILIACION_CAB.Fecha='10/02/2024'  "},
        {"10/2/2024", " Where MV_CONCILIACION_CAB.Fecha='10/02/2024'  "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escrita);
        conciliacion::FiltroConciliaciones::Opciones o;
        o.fecha = QString::fromLatin1(caso.escrita);
        EXPECT_EQ(
            conciliacion::FiltroConciliaciones(o).texto(), caso.condicion ? QString::fromLatin1(caso.condicion) : nada);
    }
}

// ---- Errors during the load ----------------------------------------------------------

struct CasoNulo {
    const char* nombre;
    const char* columna;
    QList<int> celdasVacias;
};

void PrintTo(const CasoNulo& c, std::ostream* os) { *os << c.nombre; }

class FrmOpenConcNulosEnLaLista : public FrmOpenConcVentanaConciliaciones,
                                  public ::testing::WithParamInterface<CasoNulo> {};

// A NULL in one of the cells that must be there goes to the error dialog;
// Ignore leaves those cells empty and goes on with the row and the load.
TEST_P(FrmOpenConcNulosEnLaLista, IgnorarDejaLasCeldasVaciasYSigue) {
    ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET %1 = NULL WHERE IDCONCILIACION = '%2'")
                 .arg(QString::fromLatin1(GetParam().columna), codigo(2)));
    const int celdasConNulo = static_cast<int>(GetParam().celdasVacias.size());
    for (int i = 0; i < celdasConNulo; ++i) dialogos_.responder(respuesta::Ignorar);
    cargar();
    ASSERT_EQ(static_cast<int>(dialogos_.mensajes().size()), celdasConNulo);
    EXPECT_EQ(
        dialogos_.mensajes().front().estilo & plataforma::estilo::BotonesMascara,
        plataforma::estilo::AbortarReintentarIgnorar);
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    for (int celda = 1; celda <= 9; ++celda)
        EXPECT_EQ(lista().texto(fila(2), celda).isEmpty(), GetParam().celdasVacias.contains(celda)) << celda;
}

INSTANTIATE_TEST_SUITE_P(
    Columnas, FrmOpenConcNulosEnLaLista,
    ::testing::Values(
        CasoNulo{"Cuenta", "Cuenta", {2, 3}}, CasoNulo{"Fecha", "Fecha", {4}},
        CasoNulo{"Observaciones", "Observaciones", {5}}, CasoNulo{"Tipo", "Tipo", {8}}),
    [](const ::testing::TestParamInfo<CasoNulo>& caso) { return std::string(caso.param.nombre); });

TEST_F(FrmOpenConcVentanaConciliaciones, AbortarDejaLasFilasAgregadasHastaElError) {
    ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET Tipo = NULL WHERE IDCONCILIACION = '%1'").arg(codigo(3)));
    dialogos_.responder(respuesta::Abortar);
    cargar();
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(lista().texto(fila(3), 8), QString());
    EXPECT_EQ(lista().texto(fila(3), 9), QString());
}

TEST_F(FrmOpenConcVentanaConciliaciones, ReintentarRepiteElPasoQueFallo) {
    ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET Tipo = NULL WHERE IDCONCILIACION = '%1'").arg(codigo(3)));
    dialogos_.responder(respuesta::Reintentar);
    dialogos_.responder(respuesta::Ignorar);
    cargar();
    EXPECT_EQ(dialogos_.mensajes().size(), 2u);
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Without the header table the session's own error box comes first; after it
// the list load finds no result, shows its error dialog, and Abort leaves the
// list empty.
TEST_F(FrmOpenConcVentanaConciliaciones, SinLaTablaDeCabecerasElDialogoDeErrorYAbortarDejanLaListaVacia) {
    cargar();
    ASSERT_EQ(lista().cantidadFilas(), 7);
    const QString registro = carpeta_.filePath(QStringLiteral("QZERR.LOG"));
    global_.DB.gLogErr = registro;
    ejecutar(QStringLiteral("DROP TABLE MV_CONCILIACION_OPEN"));
    ejecutar(QStringLiteral("DROP TABLE MV_CONCILIACION"));
    ejecutar(QStringLiteral("DROP TABLE MV_CONCILIACION_CAB"));
    dialogos_.responder(respuesta::Abortar);
    dialogos_.responder(respuesta::Abortar);
    cargar();
    EXPECT_EQ(lista().cantidadFilas(), 0);
    EXPECT_EQ(lista().modelo().columnCount(), 10);
    ASSERT_EQ(dialogos_.mensajes().size(), 2u);
    EXPECT_TRUE(dialogos_.mensajes()[0].titulo.startsWith(QStringLiteral("AbrirRecordset - ")))
        << dialogos_.mensajes()[0].titulo.toStdString();
    EXPECT_EQ(
        dialogos_.mensajes()[1].estilo & plataforma::estilo::BotonesMascara,
        plataforma::estilo::AbortarReintentarIgnorar);
    EXPECT_TRUE(lista().filaSeleccionada() == conciliacion::ListaConciliaciones::Ninguna);

    // The session's box left its line in the error log.
    QFile log(registro);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lineas = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(lineas.contains(QStringLiteral(" Rutina: AbrirRecordset - Mensaje ")));
    EXPECT_TRUE(lineas.trimmed().endsWith(QStringLiteral("Respondió : Abortar")));
}

// ---- Sorting ---------------------------------------------------------------------------

class FrmOpenConcOrdenDeLaLista : public FrmOpenConcVentanaConciliaciones {
protected:
    void pulsarEncabezado(int columna) {
        QHeaderView* encabezado = lista().header();
        const QPoint centro(
            encabezado->sectionViewportPosition(columna) + encabezado->sectionSize(columna) / 2,
            encabezado->height() / 2);
        QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {}, centro);
    }
};

TEST_F(FrmOpenConcOrdenDeLaLista, CadaClicInvierteElOrdenAunqueCambieLaColumna) {
    cargar();
    pulsarEncabezado(1);
    EXPECT_EQ(numeros(), (QList<int>{7, 6, 5, 4, 3, 2, 1}));
    pulsarEncabezado(1);
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    // Another column takes the next order in turn: descending now.
    pulsarEncabezado(4);
    EXPECT_EQ(lista().texto(0, 4), QStringLiteral("31/05/2024"));
    EXPECT_EQ(lista().orden(), Qt::DescendingOrder);
    EXPECT_EQ(lista().columnaOrden(), 4);
    // As dates, latest first: "02/05" comes before "30/04", which its text
    // would put last.
    QStringList fechas;
    for (int i = 0; i < lista().cantidadFilas(); ++i) fechas << lista().texto(i, 4);
    EXPECT_EQ(
        fechas, (QStringList{
                    "31/05/2024", "02/05/2024", "30/04/2024", "30/04/2024", "31/03/2024", "05/03/2024", "05/03/2024"}));
}

// One column's values for the seven reconciliations (SQL assignments, in
// their numbers' order) and the numbers in ascending order of that column.
struct CasoOrden {
    const char* nombre;
    int columna;
    std::array<const char*, 7> valores;
    std::array<int, 7> ascendente;
};

void PrintTo(const CasoOrden& caso, std::ostream* salida) { *salida << caso.nombre; }

class FrmOpenConcOrdenPorClaseDeColumna : public FrmOpenConcOrdenDeLaLista,
                                          public ::testing::WithParamInterface<CasoOrden> {
protected:
    void encabezadoMuestra(int columna, Qt::SortOrder orden) const {
        const QHeaderView* encabezado = lista().header();
        EXPECT_TRUE(encabezado->isSortIndicatorShown());
        EXPECT_EQ(encabezado->sortIndicatorSection(), columna);
        EXPECT_EQ(encabezado->sortIndicatorOrder(), orden);
    }
};

// The first click sorts descending, the second ascending; each time the
// heading's arrow shows the column and the order.
TEST_P(FrmOpenConcOrdenPorClaseDeColumna, OrdenaPorElValorYElEncabezadoMuestraElSentido) {
    const CasoOrden& caso = GetParam();
    for (int i = 0; i < 7; ++i)
        ejecutar(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET %1 WHERE IDCONCILIACION='%2'")
                     .arg(QString::fromUtf8(caso.valores[i]), codigo(i + 1)));
    cargar();
    EXPECT_FALSE(lista().header()->isSortIndicatorShown());
    const QList<int> ascendente(caso.ascendente.begin(), caso.ascendente.end());
    QList<int> descendente = ascendente;
    std::reverse(descendente.begin(), descendente.end());

    pulsarEncabezado(caso.columna);
    EXPECT_EQ(numeros(), descendente);
    encabezadoMuestra(caso.columna, Qt::DescendingOrder);
    pulsarEncabezado(caso.columna);
    EXPECT_EQ(numeros(), ascendente);
    encabezadoMuestra(caso.columna, Qt::AscendingOrder);
    // A load keeps the order and its arrow.
    cargar();
    EXPECT_EQ(numeros(), ascendente);
    encabezadoMuestra(caso.columna, Qt::AscendingOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Columnas, FrmOpenConcOrdenPorClaseDeColumna,
    ::testing::Values(
        // Day first as text would give 3, 1, 2, 7, 5, 6, 4.
        CasoOrden{
            "Fecha",
            4,
            {"Fecha='2024-04-03'", "Fecha='2024-03-04'", "Fecha='2025-01-02'", "Fecha='2024-12-31'",
             "Fecha='2024-03-10'", "Fecha='2023-11-30'", "Fecha='2024-04-04'"},
            {6, 2, 5, 1, 7, 4, 3}},
        // By the first date, then the last; a period without dates ("-") or
        // without its end goes before a whole one that starts later.
        CasoOrden{
            "Periodo1",
            6,
            {"FechaDesde='2024-04-03', FechaHasta='2024-04-30'", "FechaDesde='2024-03-04', FechaHasta='2024-03-31'",
             "FechaDesde=NULL, FechaHasta=NULL", "FechaDesde='2024-04-03', FechaHasta='2024-04-15'",
             "FechaDesde='2023-12-01', FechaHasta=NULL", "FechaDesde='2024-03-04', FechaHasta='2024-03-20'",
             "FechaDesde='2025-01-01', FechaHasta='2025-01-31'"},
            {3, 5, 6, 2, 4, 1, 7}},
        CasoOrden{
            "Periodo2",
            7,
            {"fechadesde2='2024-02-01', fechahasta2='2024-02-29'", "fechadesde2=NULL, fechahasta2=NULL",
             "fechadesde2='2023-02-01', fechahasta2='2023-02-28'", "fechadesde2='2024-01-02', fechahasta2='2024-01-31'",
             "fechadesde2='2024-01-02', fechahasta2='2024-01-15'", "fechadesde2='2024-11-01', fechahasta2='2024-11-30'",
             "fechadesde2='2024-10-12', fechahasta2='2024-10-31'"},
            {2, 3, 5, 4, 1, 7, 6}},
        // The workstation's collation: accented capitals among their letters,
        // "Ñ" after "N", letter case aside (code order would put "Árbol",
        // "Éxito" and "Ñandú" after "zorro").
        CasoOrden{
            "Comentario",
            5,
            {"Observaciones='zorro'", "Observaciones='Árbol'", "Observaciones='casa'", "Observaciones='Éxito'",
             "Observaciones='abeja'", "Observaciones='Ñandú'", "Observaciones='nube'"},
            {5, 2, 3, 4, 7, 6, 1}}),
    [](const ::testing::TestParamInfo<CasoOrden>& caso) { return std::string(caso.param.nombre); });

TEST_F(FrmOpenConcOrdenDeLaLista, ElOrdenSigueEnVigorEnLaCargaSiguienteYSeEligeLaPrimeraFilaAgregada) {
    cargar();
    pulsarEncabezado(1);
    cargar();
    EXPECT_EQ(numeros(), (QList<int>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(lista().celda(1), codigo(1));
}

// ---- Layout ----------------------------------------------------------------------------

struct CasoTamano {
    int ancho;
    int alto;
};

class FrmOpenConcTamanoDeLaVentana : public FrmOpenConcVentanaConciliaciones,
                                     public ::testing::WithParamInterface<CasoTamano> {};

// In twips: list width = window width - 100, list height = window height -
// 700 - list top, frame width = window width - frame left - 100.
TEST_P(FrmOpenConcTamanoDeLaVentana, LaListaYElMarcoSiguenAlBorde) {
    using twips::aPixeles;
    ventana_->resize(GetParam().ancho, GetParam().alto);
    const int ancho = ventana_->frameGeometry().width() * 15;
    const int alto = ventana_->frameGeometry().height() * 15;
    QWidget* marco = control<QWidget>("Frame1");
    EXPECT_EQ(lista().width(), aPixeles(ancho - 100));
    EXPECT_EQ(lista().height(), aPixeles(alto - 700 - 1095));
    EXPECT_EQ(marco->width(), aPixeles(ancho - 6810 - 100));
    EXPECT_EQ(lista().y(), aPixeles(1095));
}

INSTANTIATE_TEST_SUITE_P(
    Tamanos, FrmOpenConcTamanoDeLaVentana,
    ::testing::Values(CasoTamano{772, 456}, CasoTamano{1024, 700}, CasoTamano{900, 300}));

// However small the user drags it, the window keeps its commands, its filters
// and a few rows of the list whole: its minimum size.
TEST_F(FrmOpenConcVentanaConciliaciones, NoSeAchicaMasQueLoQueMuestraCadaComandoYFiltro) {
    ventana_->resize(400, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana_->size(), ventana_->minimumSize());
    EXPECT_GT(ventana_->width(), 400);
    todoALaVista();
}

// ---- Layouts that follow the font ----------------------------------------------------

class FrmOpenConcLetraDeLaVentana : public FrmOpenConcVentanaConciliaciones, public ::testing::WithParamInterface<int> {
protected:
    FrmOpenConcLetraDeLaVentana() { puntosLetra_ = GetParam(); }

    QList<QWidget*> hijosDe(QWidget* padre) const { return padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }
};

// For each size of the workstation's font: every command's caption fits its
// button, word by word and as it wraps; check boxes, captions and boxes show
// their whole text; no two of them overlap, "Abiertas Momentaneamente" keeps
// clear of "Cuenta:"; and at its minimum size the window shows them all.
TEST_P(FrmOpenConcLetraDeLaVentana, NingunTituloSeCortaNiSeSolapaYElMinimoMuestraTodo) {
    EXPECT_GE(ventana_->font().pointSizeF(), GetParam());
    // It opens no larger than the screen, unless its minimum is.
    const QSize pantalla = ventana_->screen()->availableSize();
    EXPECT_EQ(ventana_->size(), ventana_->size().boundedTo(pantalla.expandedTo(ventana_->minimumSize())));
    for (const char* nombre : {"cmdCargar", "cmdReporte", "cmdAbrir", "cmdHistorial", "cmdSalir"}) {
        SCOPED_TRACE(nombre);
        auto* boton = control<conciliacion::BotonConDibujo>(nombre);
        const QRect area = boton->areaTexto();
        const QFontMetrics medida(boton->font());
        for (const QString& palabra : QString(boton->text()).remove(u'&').split(u' '))
            EXPECT_LE(medida.horizontalAdvance(palabra), area.width()) << palabra.toStdString();
        const QRect ocupa = medida.boundingRect(area, conciliacion::BotonConDibujo::OpcionesTexto, boton->text());
        EXPECT_TRUE(area.contains(ocupa)) << ocupa.height() << " > " << area.height();
    }
    QWidget* marco = control<QWidget>("Frame1");
    for (QWidget* w : hijosDe(marco)) {
        if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
        EXPECT_GE(w->width(), qobject_cast<QLineEdit*>(w) ? 0 : w->sizeHint().width()) << w->objectName().toStdString();
        EXPECT_GE(w->height(), w->sizeHint().height()) << w->objectName().toStdString();
    }
    // The buttons share their edges by design (and the list their last
    // line): what must not overlap is what they show.
    const auto lugar = [](const QWidget* w) {
        const auto* boton = qobject_cast<const conciliacion::BotonConDibujo*>(w);
        return boton ? boton->areaTexto().translated(boton->pos()) : w->geometry();
    };
    for (QWidget* padre : {ventana_->centralWidget(), marco}) {
        QList<QWidget*> hijos = hijosDe(padre);
        hijos.removeAll(&lista());
        for (qsizetype i = 0; i < hijos.size(); ++i)
            for (qsizetype j = i + 1; j < hijos.size(); ++j)
                EXPECT_FALSE(lugar(hijos[i]).intersects(lugar(hijos[j])))
                    << hijos[i]->objectName().toStdString() << " / " << hijos[j]->objectName().toStdString();
    }
    EXPECT_GE(control<QLabel>("Label1")->x() - control<QCheckBox>("chkAbiertasM")->geometry().right(), 4);
    EXPECT_GE(lista().y(), marco->geometry().bottom());

    ventana_->resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana_->size(), ventana_->minimumSize());
    todoALaVista();
}

INSTANTIATE_TEST_SUITE_P(Puntos, FrmOpenConcLetraDeLaVentana, ::testing::Values(8, 9, 11, 12, 14));

// Wider than its columns, the list shares the room among them; every cell
// tells its whole text as its tooltip, and the state column holds its
// longest text whole.
TEST_F(FrmOpenConcVentanaConciliaciones, LasColumnasRepartenElAnchoYCadaCeldaDiceSuTexto) {
    cargar();
    EXPECT_GE(lista().columnWidth(9), lista().fontMetrics().horizontalAdvance(QStringLiteral("Momentaneamente")));
    QList<int> antes;
    for (int i = 0; i < 10; ++i) antes << lista().columnWidth(i);
    ventana_->resize(1600, 700);
    QCoreApplication::processEvents();
    int suma = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_GT(lista().columnWidth(i), antes[i]) << i;
        suma += lista().columnWidth(i);
    }
    EXPECT_EQ(suma, lista().viewport()->width());

    int f1 = fila(1);
    for (const int columna : {1, 3, 5, 6}) {
        const QRect celda = lista().visualRect(lista().modelo().index(f1, columna));
        QHelpEvent ayuda(QEvent::ToolTip, celda.center(), lista().viewport()->mapToGlobal(celda.center()));
        QCoreApplication::sendEvent(lista().viewport(), &ayuda);
        EXPECT_TRUE(QToolTip::isVisible()) << columna;
        EXPECT_EQ(QToolTip::text(), lista().texto(f1, columna).trimmed()) << columna;
        QToolTip::hideText();
    }
}

// ---- Keys and closing --------------------------------------------------------------------

TEST_F(FrmOpenConcVentanaConciliaciones, EscTerminaElProgramaDesdeCualquierControl) {
    QSignalSpy fin(ventana_.get(), &FrmOpenConc::programaTerminado);
    QLineEdit* cuenta = control<QLineEdit>("txtFields_0");
    cuenta->setFocus();
    // F5 in the account box runs the account lookup: answered here without a window.
    global_.gClsCons3().mostrarLista = [](consultas::SolicitudConsulta&) {};
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana_.get(), Qt::Key_F5);
    EXPECT_EQ(fin.count(), 0);
    EXPECT_TRUE(ventana_->isVisible());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana_.get(), Qt::Key_Escape);
    EXPECT_EQ(fin.count(), 1);
    EXPECT_FALSE(ventana_->isVisible());
}

TEST_F(FrmOpenConcVentanaConciliaciones, EscEnLaListaYElBotonSalirTerminanIgual) {
    QSignalSpy fin(ventana_.get(), &FrmOpenConc::programaTerminado);
    cargar();
    lista().setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana_.get(), Qt::Key_Escape);
    EXPECT_EQ(fin.count(), 1);

    ventana_->show();
    QTest::mouseClick(control<QToolButton>("cmdSalir"), Qt::LeftButton);
    EXPECT_EQ(fin.count(), 2);
    EXPECT_FALSE(ventana_->isVisible());
}

// ---- Working without a mouse ------------------------------------------------------------

// With a list that shows nothing the commands that act on a row do nothing,
// so a click of the button is all a key has to bring about.
class FrmOpenConcComandosConTeclado : public FrmOpenConcVentanaConciliaciones {
protected:
    void vaciarLista() {
        escribir("txtFields_0", QStringLiteral("NOEXISTE"));
        cargar();
        ASSERT_EQ(lista().cantidadFilas(), 0);
    }

    // "[Esc] Salir" hides the window; the next key needs it back.
    void volverAMostrar() {
        if (ventana_->isVisible()) return;
        ventana_->show();
        ventana_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana_.get()));
    }

    static QWidget* foco() { return QApplication::focusWidget(); }
};

struct Comando {
    const char* boton;
    Qt::Key letra;
};

constexpr Comando comandos[] = {
    {"cmdCargar", Qt::Key_C},    {"cmdReporte", Qt::Key_R}, {"cmdAbrir", Qt::Key_A},
    {"cmdHistorial", Qt::Key_H}, {"cmdSalir", Qt::Key_S},
};

// From a filter box, where the same letter alone is typed into the box.
TEST_F(FrmOpenConcComandosConTeclado, AltYLaLetraSubrayadaPulsanCadaComando) {
    vaciarLista();
    QSignalSpy fin(ventana_.get(), &FrmOpenConc::programaTerminado);
    QLineEdit* fecha = control<QLineEdit>("txtFields_1");
    for (const Comando& c : comandos) {
        SCOPED_TRACE(c.boton);
        QSignalSpy pulsado(control<QToolButton>(c.boton), &QToolButton::clicked);
        fecha->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(foco(), c.letra, Qt::AltModifier);
        // A shortcut shows the button pressed for a moment before it acts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado.count() > 0; }, 2000));
        EXPECT_EQ(pulsado.count(), 1);
        EXPECT_EQ(fecha->text(), QString());
        volverAMostrar();
    }
    EXPECT_EQ(fin.count(), 1);
}

TEST_F(FrmOpenConcComandosConTeclado, EnterEnUnComandoEnfocadoLoPulsaComoLaBarraEspaciadora) {
    vaciarLista();
    for (const Comando& c : comandos) {
        for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            SCOPED_TRACE(std::string(c.boton) + " " + std::to_string(tecla));
            QToolButton* boton = control<QToolButton>(c.boton);
            QSignalSpy pulsado(boton, &QToolButton::clicked);
            boton->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(foco(), boton);
            QTest::keyClick(boton, tecla);
            EXPECT_EQ(pulsado.count(), 1);
            volverAMostrar();
        }
    }
}

// Tab reaches every control of the window, the list included, and comes
// back round to where it started.
TEST_F(FrmOpenConcComandosConTeclado, TabRecorreCadaControlYVuelveAlPrimero) {
    cargar();
    control<QToolButton>("cmdCargar")->setFocus(Qt::TabFocusReason);
    QStringList recorrido;
    for (int i = 0; i < 11 && foco(); ++i) {
        recorrido << foco()->objectName();
        QTest::keyClick(foco(), Qt::Key_Tab);
    }
    EXPECT_EQ(
        recorrido, (QStringList{
                       "cmdCargar", "cmdReporte", "cmdAbrir", "cmdHistorial", "cmdSalir", "chkFinalizadas",
                       "chkAbiertasM", "chkAbiertas", "txtFields_0", "txtFields_1", "Lvw"}));
    ASSERT_NE(foco(), nullptr);
    EXPECT_EQ(foco()->objectName(), QStringLiteral("cmdCargar"));
}

}  // namespace
