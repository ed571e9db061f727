// The whole log in the history dialog, on the demo company database with
// confidentiality on: the filters as a table of cases (administrator and
// ordinary user), the columns that name the reconciliation and its account,
// the reason whole, reading a long log a page at a time, the export of what
// is shown, and the chart of openings per month checked against COUNTs of
// the database, saved as a PNG picture.

#include "reconciliation/FrmConcHist.h"

#include "LectorLibro.h"
#include "data/DB_Dll.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ListaConciliaciones.h"
#include "reconciliation/GraficoAperturas.h"
#include "reconciliation/core/HistorialAperturas.h"
#include "reconciliation/ModeloHistorial.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QAbstractItemModelTester>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using conciliacion::FrmConcHist;
using conciliacion::FrmOpenConc;
using conciliacion::GraficoAperturas;
using conciliacion::HistorialAperturas;
using conciliacion::ModeloHistorial;

// The demo's log (IDs 1 to 7) and the two openings the fixture adds: 8 on
// reconciliation 16, whose account (sueldos) is confidential, and 9 on 5,
// whose account is stored with trailing blanks, at the last second of April.
const char* const motivos[] = {
    nullptr,
    "Corrección de un depósito mal imputado",         // 1: 2, MGOMEZ, 05/03/2024, closed (0)
    "Falta la factura de Papelera Rosarina",          // 2: 9, MGOMEZ, 12/03/2024, closed (0)
    "Falta registrar comisiones bancarias de marzo",  // 3: 3, MGOMEZ, 08/04/2024, in force
    "Revisión de pagos a proveedores de febrero",     // 4: 9, JPEREZ, 15/04/2024, in force
    "Revisión pedida por auditoría",                  // 5: 13, MGOMEZ, 04/06/2024, closed (2)
    "Pagos duplicados a Distribuidora Norte",         // 6: 9, JPEREZ, 02/04/2024, closed (2)
    "Consulta de auditoría externa",                  // 7: 9, MGOMEZ, 18/04/2024, closed (NULL)
    "Sueldos: ajuste de cargas sociales",             // 8: 16, JPEREZ, 20/05/2024, in force, confidential
    "Extracto de O'Higgins sin firmar",               // 9: 5, MGOMEZ, 30/04/2024 23:59:59, closed (0)
};

class HistorialCompleto : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        ASSERT_TRUE(base_.valida()) << base_.error().toStdString();
        prepararBase([](datos::DB_Dll& db) {
            for (const char* sentencia :
                 {"UPDATE TA_CONFIGURACION SET VALOR='SI' WHERE CLAVE='SS_CONFIDENCIALIDAD'",
                  "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) VALUES "
                  "('             16', 'Sueldos: ajuste de cargas sociales', 'JPEREZ en PC:CONTAB-02', "
                  "'20/05/2024 12:00:00', 1)",
                  "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) VALUES "
                  "('              5', 'Extracto de O''Higgins sin firmar', 'MGOMEZ en PC:CONTAB-01', "
                  "'30/04/2024 23:59:59', 0)"})
                db.EjecutaConsultaSQL(QString::fromUtf8(sentencia));
        });
    }

    // Runs statements as the administrator, before the program starts.
    void prepararBase(const std::function<void(datos::DB_Dll&)>& preparar) {
        prueba::DialogosGuion dialogos;
        datos::DB_Dll db(dialogos);
        base_.abrirSesion(db);
        ASSERT_TRUE(db.gOpenFlag);
        preparar(db);
        ASSERT_EQ(db.gCnn().errors().Count(), 0);
    }

    // The program started as that user, and the history dialog on
    // reconciliation 9 turned to the whole log with a click.
    void abrir(const QString& usuario) {
        ASSERT_NO_FATAL_FAILURE(prueba::iniciarPrograma(
            ventana_, global_, dialogos_, [this, usuario] { return base_.lineaComandos(usuario); },
            prueba::Pantalla::Oculta));
        ASSERT_TRUE(global_.DB.gConfidencialidad);
        dialogo_ = std::make_unique<FrmConcHist>(global_, dialogos_);
        dialogo_->IdConc = global_.gUtilidades.codigo(QStringLiteral("9"), 15);
        dialogo_->Cuenta = QStringLiteral("2.1.01.01");
        dialogo_->DescCuenta = QStringLiteral("Proveedores");
        dialogo_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo_.get()));
        auto* todas = control<QCheckBox>("chkTodas");
        QTest::mouseClick(todas, Qt::LeftButton, {}, QPoint(5, todas->height() / 2));
        ASSERT_TRUE(dialogo_->todas());
    }

    template <typename T>
    T* control(const char* nombre) const {
        T* c = dialogo_->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    // The dialog exports to Documentos in the test's folder; `abierto` takes
    // the file it then opens (it stays empty while nothing is written).
    void exportarEnDocumentos(QString& abierto) {
        dialogo_->exportador().setDestino(
            {[this] { return carpeta_.filePath(QStringLiteral("Documentos")); },
             [&abierto](const QUrl& url) {
                 abierto = url.toLocalFile();
                 return true;
             }});
    }

    void escribir(const char* caja, const QString& texto) {
        QLineEdit* c = control<QLineEdit>(caja);
        c->clear();
        QTest::keyClicks(c, texto);
    }

    void filtrar(const QString& desde, const QString& hasta, const QString& usuario, int estado) {
        escribir("txtDesde", desde);
        escribir("txtHasta", hasta);
        escribir("txtUsuario", usuario);
        control<QComboBox>("cboEstado")->setCurrentIndex(estado);
        QTest::mouseClick(control<QPushButton>("cmdFiltrar"), Qt::LeftButton);
    }

    QString celda(int fila, int columna) const {
        return dialogo_->grillaTodas().model()->index(fila, columna).data().toString();
    }

    // The rows shown, as the numbers of the table above.
    QList<int> mostradas() const {
        QList<int> numeros;
        const int filas = dialogo_->grillaTodas().model()->rowCount();
        for (int f = 0; f < filas; ++f) {
            const QString motivo = celda(f, ModeloHistorial::Motivo);
            int numero = 0;
            for (int k = 1; k < int(std::size(motivos)); ++k)
                if (motivo == QString::fromUtf8(motivos[k])) numero = k;
            numeros << numero;
        }
        return numeros;
    }

    int contar(const QString& sentencia) {
        ado::Recordset rs;
        global_.DB.AbrirRecordset(sentencia, rs);
        EXPECT_EQ(rs.State(), ado::estado::Abierto) << sentencia.toStdString();
        if (rs.State() != ado::estado::Abierto) return -1;
        const int n = rs.Fields(0L).Value().texto().toInt();
        global_.DB.CierraRecordset(rs);
        return n;
    }

    QTemporaryDir carpeta_;
    prueba::CopiaDemo base_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<FrmOpenConc> ventana_;
    std::unique_ptr<FrmConcHist> dialogo_;
};

// ---- The filters -------------------------------------------------------------------

struct CasoFiltro {
    const char* nombre;
    const char* usuarioSesion;
    QString desde, hasta, usuario;
    int estado;  // 0 all, 1 in force, 2 closed again
    QList<int> esperadas;
};

void PrintTo(const CasoFiltro& c, std::ostream* os) { *os << c.nombre; }

class HistorialCompletoFiltros : public HistorialCompleto, public ::testing::WithParamInterface<CasoFiltro> {};

TEST_P(HistorialCompletoFiltros, MuestraLasAperturasQueCorresponden) {
    const CasoFiltro& caso = GetParam();
    abrir(QString::fromLatin1(caso.usuarioSesion));
    filtrar(caso.desde, caso.hasta, caso.usuario, caso.estado);
    EXPECT_EQ(mostradas(), caso.esperadas);
    EXPECT_TRUE(dialogos_.mensajes().empty()) << dialogos_.mensajes().front().texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, HistorialCompletoFiltros,
    ::testing::Values(
        CasoFiltro{"SinFiltro", "mgomez", "", "", "", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        CasoFiltro{"Abril", "mgomez", "01/04/2024", "30/04/2024", "", 0, {3, 4, 6, 7, 9}},
        CasoFiltro{"AbrilEscritoCorto", "mgomez", "1/4/24", "30-04-2024", "", 0, {3, 4, 6, 7, 9}},
        CasoFiltro{"DesdeJunio", "mgomez", "01/06/2024", "", "", 0, {5}},
        CasoFiltro{"HastaMarzo", "mgomez", "", "31/03/2024", "", 0, {1, 2}},
        CasoFiltro{"UsuarioEnMinusculas", "mgomez", "", "", "jperez", 0, {4, 6, 8}},
        CasoFiltro{"Vigentes", "mgomez", "", "", "", 1, {3, 4, 8}},
        CasoFiltro{"CerradasConNuloYDos", "mgomez", "", "", "", 2, {1, 2, 5, 6, 7, 9}},
        CasoFiltro{"TodoJunto", "mgomez", "01/04/2024", "30/04/2024", "JPEREZ", 1, {4}},
        CasoFiltro{"ComillaEnElUsuario", "mgomez", "", "", "x' OR '1'='1", 0, {}},
        CasoFiltro{"ComentarioEnElUsuario", "mgomez", "", "", "MGOMEZ' --", 0, {}},
        CasoFiltro{"ComodinesTomadosTalCual", "mgomez", "", "", "%", 0, {}},
        CasoFiltro{"GuionBajoTomadoTalCual", "mgomez", "", "", "_GOMEZ", 0, {}},
        // The ordinary user does not see the opening of the confidential account.
        CasoFiltro{"UsuarioComunSinFiltro", "jperez", "", "", "", 0, {1, 2, 3, 4, 5, 6, 7, 9}},
        CasoFiltro{"UsuarioComunSusAperturas", "jperez", "", "", "jperez", 0, {4, 6}},
        CasoFiltro{"UsuarioComunVigentes", "jperez", "", "", "", 1, {3, 4}}),
    [](const ::testing::TestParamInfo<CasoFiltro>& caso) { return std::string(caso.param.nombre); });

// A period the boxes cannot give is refused, as the command line refuses
// it: the user is told why, the grid keeps the period it showed, and
// "Exportar" writes nothing.
struct CasoPeriodo {
    const char* nombre;
    QString desde, hasta;
    QString aviso;
};

void PrintTo(const CasoPeriodo& c, std::ostream* os) { *os << c.nombre; }

class HistorialCompletoPeriodoRechazado : public HistorialCompleto,
                                          public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(HistorialCompletoPeriodoRechazado, SeAvisaYNadaSeExporta) {
    abrir(QStringLiteral("mgomez"));
    filtrar(QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"), QString(), 0);
    ASSERT_EQ(mostradas(), (QList<int>{3, 4, 6, 7, 9}));
    ASSERT_TRUE(dialogos_.mensajes().empty());
    QString abierto;
    exportarEnDocumentos(abierto);

    filtrar(GetParam().desde, GetParam().hasta, QString(), 0);
    EXPECT_EQ(mostradas(), (QList<int>{3, 4, 6, 7, 9}));
    QTest::mouseClick(control<QToolButton>("cmdExportar"), Qt::LeftButton);
    EXPECT_TRUE(abierto.isEmpty());
    ASSERT_EQ(dialogos_.mensajes().size(), 2u);
    for (const auto& m : dialogos_.mensajes()) {
        EXPECT_EQ(m.texto, GetParam().aviso);
        EXPECT_EQ(m.titulo, QStringLiteral("Aviso al Usuario"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, HistorialCompletoPeriodoRechazado,
    ::testing::Values(
        CasoPeriodo{
            "DesdeQueNoEsFecha", QStringLiteral("31/02/2024"), QString(),
            QStringLiteral("La fecha de Desde no es válida: 31/02/2024.")},
        CasoPeriodo{
            "HastaQueNoEsFecha", QStringLiteral("01/04/2024"), QStringLiteral("30/4/x"),
            QStringLiteral("La fecha de Hasta no es válida: 30/4/x.")},
        CasoPeriodo{
            "DesdeDespuesDeHasta", QStringLiteral("30/04/2024"), QStringLiteral("01/04/2024"),
            QStringLiteral("La fecha de Desde es posterior a la de Hasta.")}),
    [](const ::testing::TestParamInfo<CasoPeriodo>& caso) { return std::string(caso.param.nombre); });

// An export with a period typed but not applied writes what the boxes say.
TEST_F(HistorialCompleto, ExportarTomaElPeriodoEscritoAunqueNoSeHayaFiltrado) {
    abrir(QStringLiteral("mgomez"));
    QString abierto;
    exportarEnDocumentos(abierto);
    escribir("txtDesde", QStringLiteral("01/06/2024"));
    QTest::mouseClick(control<QToolButton>("cmdExportar"), Qt::LeftButton);
    ASSERT_FALSE(abierto.isEmpty());
    const prueba::LectorLibro libro(abierto);
    ASSERT_TRUE(libro.valido()) << libro.error().toStdString();
    EXPECT_EQ(libro.filas(), 1 + 1);
    EXPECT_EQ(mostradas(), (QList<int>{5}));
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

// The workbook of the whole log names its period and its filters on a sheet
// of their own, "Filtros", as the boxes gave them; its first sheet keeps
// the headings in row 1 and the rows from row 2.
TEST_F(HistorialCompleto, ElLibroNombraSuPeriodoYSusFiltrosEnSuPropiaHoja) {
    abrir(QStringLiteral("mgomez"));
    QString abierto;
    exportarEnDocumentos(abierto);
    filtrar(QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"), QStringLiteral("jperez"), 1);
    ASSERT_EQ(mostradas(), (QList<int>{4}));
    QTest::mouseClick(control<QToolButton>("cmdExportar"), Qt::LeftButton);
    ASSERT_FALSE(abierto.isEmpty());

    const prueba::LectorLibro libro(abierto);
    ASSERT_TRUE(libro.valido()) << libro.error().toStdString();
    EXPECT_EQ(libro.hojas(), (QStringList{"Hoja1", "Filtros"}));
    EXPECT_EQ(libro.celda(QStringLiteral("A1")).valor, QVariant(QStringLiteral("CONCILIACION")));
    EXPECT_EQ(
        libro.celda(QStringLiteral("F2")).valor,
        QVariant(QStringLiteral("Revisión de pagos a proveedores de febrero")));
    EXPECT_EQ(libro.filas(), 1 + 1);

    const prueba::LectorLibro filtros(abierto, QStringLiteral("Filtros"));
    ASSERT_TRUE(filtros.valido()) << filtros.error().toStdString();
    const QList<std::pair<const char*, QVariant>> esperado{
        {"Desde", QStringLiteral("2024-04-01 00:00:00")},
        {"Hasta", QStringLiteral("2024-04-30 00:00:00")},
        {"Usuario", QStringLiteral("jperez")},
        {"Estado", QStringLiteral("Vigentes")},
        {"Aperturas", 1.0}};
    for (int f = 0; f < esperado.size(); ++f) {
        SCOPED_TRACE(esperado.at(f).first);
        EXPECT_EQ(
            filtros.celda(QStringLiteral("A%1").arg(f + 1)).valor, QVariant(QString::fromLatin1(esperado.at(f).first)));
        const QVariant valor = filtros.celda(QStringLiteral("B%1").arg(f + 1)).valor;
        if (esperado.at(f).second.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(valor.toDouble(), esperado.at(f).second.toDouble());
        else
            EXPECT_EQ(valor, esperado.at(f).second);
    }
    EXPECT_EQ(filtros.celda(QStringLiteral("A6")).valor, QVariant(QStringLiteral("Exportado")));
    EXPECT_EQ(filtros.celda(QStringLiteral("B6")).tipo, QStringLiteral("fecha"));
    EXPECT_TRUE(dialogos_.mensajes().empty());

    // The reconciliation's own log names its reconciliation in the dialog's
    // heading and exports as before: no sheet of filters.
    QCheckBox* todas = control<QCheckBox>("chkTodas");
    QTest::mouseClick(todas, Qt::LeftButton, {}, QPoint(5, todas->height() / 2));
    abierto.clear();
    QTest::mouseClick(control<QToolButton>("cmdExportar"), Qt::LeftButton);
    ASSERT_FALSE(abierto.isEmpty());
    const prueba::LectorLibro propio(abierto);
    ASSERT_TRUE(propio.valido()) << propio.error().toStdString();
    EXPECT_EQ(propio.hojas(), (QStringList{"Hoja1", "Hoja2"}));
}

// ---- What a row shows ------------------------------------------------------------------

TEST_F(HistorialCompleto, CadaFilaNombraSuConciliacionYSuCuentaYElMotivoSeLeeEntero) {
    abrir(QStringLiteral("mgomez"));
    ASSERT_EQ(mostradas().size(), 9);
    const QAbstractItemModel& modelo = *dialogo_->grillaTodas().model();
    QStringList encabezados;
    for (int k = 0; k < modelo.columnCount(); ++k) encabezados << modelo.headerData(k, Qt::Horizontal).toString();
    EXPECT_EQ(
        encabezados, (QStringList{"CONCILIACION", "CUENTA", "DESCRIPCION", "FECHA", "USUARIO", "MOTIVO", "ESTADO"}));
    EXPECT_EQ(control<QLabel>("lblConc")->text(), QStringLiteral("Todas las conciliaciones"));
    // The last row: account stored with trailing blanks, a quote in the reason.
    const int f = 8;
    EXPECT_EQ(celda(f, ModeloHistorial::Conciliacion), QStringLiteral("5"));
    EXPECT_EQ(celda(f, ModeloHistorial::Cuenta), QStringLiteral("1.1.02.02"));
    EXPECT_EQ(celda(f, ModeloHistorial::Descripcion), QStringLiteral("Banco Galicia cuenta corriente"));
    EXPECT_EQ(celda(f, ModeloHistorial::Fecha), QStringLiteral("30/04/2024 23:59:59"));
    EXPECT_EQ(celda(f, ModeloHistorial::Usuario), QStringLiteral("MGOMEZ en PC:CONTAB-01"));
    EXPECT_EQ(celda(f, ModeloHistorial::Estado), QStringLiteral("FINALIZADA"));
    EXPECT_EQ(celda(2, ModeloHistorial::Estado), QStringLiteral("ABIERTA"));

    // The reason: its column is the widest and can be widened further, and
    // the whole text is the cell's tooltip.
    QTableView& grilla = dialogo_->grillaTodas();
    for (int k = 0; k < modelo.columnCount(); ++k) {
        if (k == ModeloHistorial::Motivo) continue;
        EXPECT_GT(grilla.columnWidth(ModeloHistorial::Motivo), grilla.columnWidth(k)) << k;
    }
    EXPECT_EQ(grilla.horizontalHeader()->sectionResizeMode(ModeloHistorial::Motivo), QHeaderView::Interactive);
    EXPECT_EQ(
        modelo.index(f, ModeloHistorial::Motivo).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Extracto de O'Higgins sin firmar"));

    // Back to the reconciliation of the heading: the Part's grid again.
    QCheckBox* todas = control<QCheckBox>("chkTodas");
    QTest::mouseClick(todas, Qt::LeftButton, {}, QPoint(5, todas->height() / 2));
    EXPECT_FALSE(dialogo_->todas());
    EXPECT_TRUE(dialogo_->grilla().isVisible());
    EXPECT_FALSE(grilla.isVisible());
    EXPECT_EQ(control<QLabel>("lblConc")->text(), QStringLiteral("Conciliación Nro.: 9"));
    EXPECT_EQ(dialogo_->grilla().rowCount(), 4);
    EXPECT_EQ(dialogo_->grilla().item(1, 2)->toolTip(), QStringLiteral("Revisión de pagos a proveedores de febrero"));
}

// The dialog can be made larger, and the grid grows with it.
TEST_F(HistorialCompleto, ElDialogoSeAgrandaYLaGrillaLoSigue) {
    abrir(QStringLiteral("mgomez"));
    QTableView& grilla = dialogo_->grillaTodas();
    const QSize antes = grilla.size();
    dialogo_->resize(dialogo_->size() + QSize(200, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(grilla.size(), antes + QSize(200, 100));
}

// ---- The list, for each user ------------------------------------------------------------

class HistorialCompletoListaPorUsuario : public HistorialCompleto, public ::testing::WithParamInterface<const char*> {};

// Reconciliation 16 (confidential account) momentarily open: both users see
// its icon, as the list always showed it, but only the administrator hears
// since when, by whom and why, and only they count it in the status bar.
TEST_P(HistorialCompletoListaPorUsuario, LaAperturaDeUnaCuentaConfidencialNoSeCuentaAlUsuarioComun) {
    prepararBase([](datos::DB_Dll& db) {
        db.EjecutaConsultaSQL(
            QStringLiteral("UPDATE MV_CONCILIACION_CAB SET Finalizada=0 WHERE IDCONCILIACION='             16'"));
    });
    abrir(QString::fromLatin1(GetParam()));
    const bool administrador = QString::fromLatin1(GetParam()) == QStringLiteral("mgomez");
    int fila16 = conciliacion::ListaConciliaciones::Ninguna;
    auto& lista = ventana_->lista();
    for (int i = 0; i < lista.cantidadFilas(); ++i)
        if (lista.texto(i, 1).trimmed() == QStringLiteral("16")) fila16 = i;
    ASSERT_NE(fila16, conciliacion::ListaConciliaciones::Ninguna);
    EXPECT_EQ(lista.texto(fila16, 9), QStringLiteral("Momentaneamente"));
    const QString dias = QString::number(QDate(2024, 5, 20).daysTo(QDate::currentDate()));
    EXPECT_EQ(
        lista.ayuda(fila16, 9), administrador ? "desde 20/05/2024 12:00, hace " + dias +
                                                    " días, JPEREZ en PC:CONTAB-02: Sueldos: ajuste de cargas sociales"
                                              : QString());
    // In force: 08/04 (3), 15/04 (9) and, for the administrator, 20/05 (16).
    EXPECT_EQ(
        ventana_->panelAperturas().text(), administrador ? QStringLiteral("Vigentes: 3, desde 08/04/2024")
                                                         : QStringLiteral("Vigentes: 2, desde 08/04/2024"));
}

INSTANTIATE_TEST_SUITE_P(Usuarios, HistorialCompletoListaPorUsuario, ::testing::Values("mgomez", "jperez"));

// ---- A long log -------------------------------------------------------------------------

// 600 more openings: the dialog opens with the first page, reads more as
// the grid is scrolled to the end, and "Exportar" writes every row shown.
class HistorialCompletoLargo : public HistorialCompleto {
protected:
    // The demo's nine openings and 600 more, "Apertura 0" to "Apertura 599",
    // after them.
    static constexpr int Filas = 609;

    void SetUp() override {
        HistorialCompleto::SetUp();
        prepararBase([](datos::DB_Dll& db) {
            QStringList valores;
            for (int i = 0; i < Filas - 9; ++i)
                valores << QStringLiteral(
                               "('              1', 'Apertura %1', 'JPEREZ en PC:CONTAB-02', '%2/01/2025 10:00:00', 0)")
                               .arg(i)
                               .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            db.EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, "
                               "FECHA, ESTADO) VALUES ") +
                valores.join(u','));
        });
    }
};

// The whole log's model keeps Qt's rules for a model through a life like the
// dialog's: its first page, the pages fetched as a grid scrolls, a filter's
// new reading, and the rest read whole. Qt's tester checks every change the
// model tells against what it answers; a broken rule aborts the test. (Set
// on the model before any view, so that a view's own reaction to a change
// never reaches the tester first.)
TEST_F(HistorialCompletoLargo, ElModeloCumpleLasReglasDeQtEnTodaSuVida) {
    abrir(QStringLiteral("mgomez"));
    ModeloHistorial modelo;
    QAbstractItemModelTester probador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto leer = [&](HistorialAperturas::Filtro filtro) {
        modelo.empezar(std::make_unique<HistorialAperturas>(global_.DB, global_.gUtilidades, filtro));
    };
    leer({});
    EXPECT_EQ(modelo.rowCount(), ModeloHistorial::PrimeraPagina);
    while (modelo.canFetchMore({})) modelo.fetchMore({});
    EXPECT_EQ(modelo.rowCount(), Filas);

    HistorialAperturas::Filtro soloMgomez;
    soloMgomez.usuario = QStringLiteral("mgomez");
    leer(soloMgomez);
    EXPECT_TRUE(modelo.leerTodo());
    EXPECT_GT(modelo.rowCount(), 0);
    EXPECT_LT(modelo.rowCount(), Filas);
    leer({});
    EXPECT_TRUE(modelo.leerTodo());
    EXPECT_EQ(modelo.rowCount(), Filas);
}

TEST_F(HistorialCompletoLargo, UnHistorialLargoSeLeePorPaginasYSeExportaEntero) {
    abrir(QStringLiteral("mgomez"));
    QTableView& grilla = dialogo_->grillaTodas();
    EXPECT_EQ(grilla.model()->rowCount(), ModeloHistorial::PrimeraPagina);
    grilla.verticalScrollBar()->setValue(grilla.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(grilla.model()->rowCount(), 609);

    QString abierto;
    exportarEnDocumentos(abierto);
    filtrar("", "", "", 0);  // starts over: one page again
    ASSERT_EQ(grilla.model()->rowCount(), ModeloHistorial::PrimeraPagina);
    QTest::mouseClick(control<QToolButton>("cmdExportar"), Qt::LeftButton);
    ASSERT_FALSE(abierto.isEmpty());
    const prueba::LectorLibro libro(abierto);
    ASSERT_TRUE(libro.valido()) << libro.error().toStdString();
    EXPECT_EQ(libro.filas(), 1 + 609);
    EXPECT_EQ(libro.celda(QStringLiteral("A1")).valor, QVariant(QStringLiteral("CONCILIACION")));
    EXPECT_EQ(libro.celda(QStringLiteral("G1")).valor, QVariant(QStringLiteral("ESTADO")));
    EXPECT_EQ(libro.celda(QStringLiteral("F610")).valor, QVariant(QStringLiteral("Apertura 599")));
    EXPECT_EQ(libro.celda(QStringLiteral("D610")).tipo, QStringLiteral("fecha"));
    EXPECT_GT(libro.ancho(QStringLiteral("F")), libro.ancho(QStringLiteral("C")));
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

// Ctrl+End goes to the log's real last row at once, reading the pages it
// needs; Ctrl+Home back to the first.
TEST_F(HistorialCompletoLargo, ControlFinLlegaALaUltimaFilaYControlInicioALaPrimera) {
    abrir(QStringLiteral("mgomez"));
    QTableView& grilla = dialogo_->grillaTodas();
    ASSERT_EQ(grilla.model()->rowCount(), ModeloHistorial::PrimeraPagina);
    grilla.setFocus();
    QTest::keyClick(&grilla, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grilla.model()->rowCount(), Filas);
    EXPECT_EQ(grilla.currentIndex().row(), Filas - 1);
    EXPECT_EQ(
        grilla.currentIndex().siblingAtColumn(ModeloHistorial::Motivo).data().toString(),
        QStringLiteral("Apertura 599"));
    EXPECT_TRUE(grilla.viewport()->rect().intersects(grilla.visualRect(grilla.currentIndex())));

    QTest::keyClick(&grilla, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grilla.currentIndex().row(), 0);
    EXPECT_TRUE(grilla.viewport()->rect().intersects(grilla.visualRect(grilla.currentIndex())));
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

// ---- The chart ---------------------------------------------------------------------------

class HistorialCompletoGrafico : public HistorialCompleto, public ::testing::WithParamInterface<const char*> {
protected:
    // Openings in the last two years, by two users, one of them on the
    // confidential account, and one just before the 24 months.
    void SetUp() override {
        HistorialCompleto::SetUp();
        const QDate hoy = QDate::currentDate();
        struct Apertura {
            const char* conciliacion;
            int mesesAtras;
            const char* usuario;
        };
        prepararBase([&](datos::DB_Dll& db) {
            for (const Apertura& a :
                 {Apertura{"9", 0, "MGOMEZ"}, Apertura{"9", 0, "JPEREZ"}, Apertura{"3", 0, "JPEREZ"},
                  Apertura{"2", 1, "MGOMEZ"}, Apertura{"16", 1, "JPEREZ"}, Apertura{"16", 1, "MGOMEZ"},
                  Apertura{"3", 5, "MGOMEZ"}, Apertura{"3", 5, "MGOMEZ"}, Apertura{"5", 23, "JPEREZ"},
                  Apertura{"5", 24, "JPEREZ"}}) {
                const QDate dia(hoy.addMonths(-a.mesesAtras).year(), hoy.addMonths(-a.mesesAtras).month(), 1);
                db.EjecutaConsultaSQL(
                    QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) "
                                   "VALUES ('%1', 'Control', '%2 en PC:CONTAB-09', '%3 09:30:00', 1)")
                        .arg(
                            QString::fromLatin1(a.conciliacion).rightJustified(15, u' '),
                            QString::fromLatin1(a.usuario), dia.toString(QStringLiteral("dd/MM/yyyy"))));
            }
        });
        abrir(QString::fromLatin1(GetParam()));
    }

    void verGrafico() {
        auto* pestanas = control<QTabWidget>("tabTodas");
        pestanas->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }

    // The chart's counts, checked one by one against the database through
    // the same session (so through the same restricted views).
    void compararConLaBase() {
        GraficoAperturas& grafico = dialogo_->grafico();
        ASSERT_NE(grafico.serie(), nullptr);
        QMap<QString, QBarSet*> porUsuario;
        for (QBarSet* conjunto : grafico.serie()->barSets()) porUsuario.insert(conjunto->label(), conjunto);
        int total = 0;
        for (const QString& usuario : {QStringLiteral("MGOMEZ"), QStringLiteral("JPEREZ")}) {
            for (int k = 0; k < grafico.mesesMostrados().size(); ++k) {
                const QString mes = GraficoAperturas::nombreMes(grafico.mesesMostrados().at(k));
                const int enLaBase = contar(
                    QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN O INNER JOIN MV_CONCILIACION_CAB C ON "
                                   "C.IDCONCILIACION = O.IDCONCILIACION INNER JOIN MA_CUENTAS M ON M.CODIGO = "
                                   "C.Cuenta WHERE SUBSTRING(O.FECHA, 4, 7) = '%1' AND O.USUARIO LIKE '%2 en PC:%'")
                        .arg(mes, usuario));
                const int enElGrafico = porUsuario.contains(usuario) ? int(porUsuario[usuario]->at(k)) : 0;
                EXPECT_EQ(enElGrafico, enLaBase) << usuario.toStdString() << " " << mes.toStdString();
                total += enLaBase;
            }
        }
        EXPECT_GT(total, 0);
    }
};

TEST_P(HistorialCompletoGrafico, LosUltimos24MesesPorUsuarioComoLosCuentaLaBase) {
    verGrafico();
    const GraficoAperturas& grafico = dialogo_->grafico();
    ASSERT_EQ(grafico.mesesMostrados().size(), 24);
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(grafico.mesesMostrados().last(), QDate(hoy.year(), hoy.month(), 1));
    compararConLaBase();
    // The month just before the 24 is left out.
    EXPECT_EQ(grafico.mesesMostrados().first(), QDate(hoy.year(), hoy.month(), 1).addMonths(-23));
}

TEST_P(HistorialCompletoGrafico, ElPeriodoElegidoDaSusMeses) {
    filtrar(QStringLiteral("15/03/2024"), QStringLiteral("30/06/2024"), QString(), 0);
    verGrafico();
    const GraficoAperturas& grafico = dialogo_->grafico();
    QStringList meses;
    for (const QDate& mes : grafico.mesesMostrados()) meses << GraficoAperturas::nombreMes(mes);
    EXPECT_EQ(meses, (QStringList{"03/2024", "04/2024", "05/2024", "06/2024"}));
    // March counts from the 15th on: the openings of 05/03 and 12/03 are
    // before it, so the chart shows none for March.
    QMap<QString, QBarSet*> porUsuario;
    for (QBarSet* conjunto : grafico.serie()->barSets()) porUsuario.insert(conjunto->label(), conjunto);
    ASSERT_TRUE(porUsuario.contains(QStringLiteral("MGOMEZ")));
    EXPECT_EQ(porUsuario[QStringLiteral("MGOMEZ")]->at(0), 0);
    // April: 08/04, 18/04 and 30/04 by MGOMEZ; 02/04 and 15/04 by JPEREZ.
    EXPECT_EQ(porUsuario[QStringLiteral("MGOMEZ")]->at(1), 3);
    EXPECT_EQ(porUsuario[QStringLiteral("JPEREZ")]->at(1), 2);
    // May: the opening on the confidential account, only for the administrator.
    const bool administrador = QString::fromLatin1(GetParam()) == QStringLiteral("mgomez");
    EXPECT_EQ(porUsuario[QStringLiteral("JPEREZ")]->at(2), administrador ? 1 : 0);
    EXPECT_EQ(porUsuario[QStringLiteral("MGOMEZ")]->at(3), 1);  // 04/06
}

TEST_P(HistorialCompletoGrafico, GuardarComoPngEscribeLaImagenDelGraficoYDiceDonde) {
    verGrafico();
    const QString archivo = carpeta_.filePath(QStringLiteral("aperturas.png"));
    dialogo_->elegirArchivoPng = [&] { return archivo; };
    QTest::mouseClick(control<QPushButton>("cmdGuardarPng"), Qt::LeftButton);
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    EXPECT_EQ(dialogos_.mensajes()[0].texto, QStringLiteral("El gráfico quedó guardado en:\n") + archivo);
    EXPECT_EQ(dialogos_.mensajes()[0].titulo, QStringLiteral("Guardar el gráfico"));
    const QImage imagen(archivo);
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(imagen.size(), dialogo_->grafico().size() * dialogo_->grafico().devicePixelRatioF());
    // Not a blank picture: bars and letters in more than a couple of colours.
    QSet<QRgb> colores;
    for (int y = 0; y < imagen.height(); y += 4)
        for (int x = 0; x < imagen.width(); x += 4) colores.insert(imagen.pixel(x, y));
    EXPECT_GT(colores.size(), 3);
}

// A name typed without its extension gets ".png", and the message names the
// file as it was written.
TEST_P(HistorialCompletoGrafico, UnNombreSinExtensionSeGuardaComoPng) {
    verGrafico();
    dialogo_->elegirArchivoPng = [&] { return carpeta_.filePath(QStringLiteral("aperturas")); };
    QTest::mouseClick(control<QPushButton>("cmdGuardarPng"), Qt::LeftButton);
    const QString archivo = carpeta_.filePath(QStringLiteral("aperturas.png"));
    EXPECT_FALSE(QImage(archivo).isNull());
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    EXPECT_EQ(dialogos_.mensajes()[0].texto, QStringLiteral("El gráfico quedó guardado en:\n") + archivo);
}

// The chart's title names the filter applied, and each user keeps their
// colour when the filter leaves them alone.
TEST_P(HistorialCompletoGrafico, ElTituloNombraElFiltroYCadaUsuarioConservaSuColor) {
    verGrafico();
    QMap<QString, QColor> antes;
    for (QBarSet* conjunto : dialogo_->grafico().serie()->barSets())
        antes.insert(conjunto->label(), conjunto->brush().color());
    ASSERT_TRUE(antes.contains(QStringLiteral("MGOMEZ")));
    ASSERT_TRUE(antes.contains(QStringLiteral("JPEREZ")));
    EXPECT_EQ(
        dialogo_->grafico().titulo().at(1),
        QStringLiteral("Desde: Sin límite · Hasta: Sin límite · Usuario: Todos · Estado: Todas"));

    for (const char* usuario : {"mgomez", "jperez"}) {
        filtrar(QStringLiteral("01/03/2024"), QString(), QString::fromLatin1(usuario), 0);
        const GraficoAperturas& grafico = dialogo_->grafico();
        EXPECT_EQ(
            grafico.titulo().at(1),
            QStringLiteral("Desde: 01/03/2024 · Hasta: Sin límite · Usuario: %1 · Estado: Todas")
                .arg(QString::fromLatin1(usuario)));
        ASSERT_EQ(grafico.serie()->barSets().size(), 1);
        const QBarSet* solo = grafico.serie()->barSets().first();
        EXPECT_EQ(solo->brush().color(), antes.value(solo->label())) << solo->label().toStdString();
    }
}

// A picture that cannot be written says why and what to do, and leaves no file.
TEST_P(HistorialCompletoGrafico, UnGraficoQueNoSePuedeGuardarDicePorQueYQueHacer) {
    verGrafico();
    const QString archivo = carpeta_.filePath(QStringLiteral("no/existe/aperturas.png"));
    dialogo_->elegirArchivoPng = [&] { return archivo; };
    QTest::mouseClick(control<QPushButton>("cmdGuardarPng"), Qt::LeftButton);
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    const QString& texto = dialogos_.mensajes()[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo guardar el gráfico en ") + archivo)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(": la carpeta no existe."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Elija otra carpeta"))) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(archivo));
}

INSTANTIATE_TEST_SUITE_P(Usuarios, HistorialCompletoGrafico, ::testing::Values("mgomez", "jperez"));

}  // namespace
