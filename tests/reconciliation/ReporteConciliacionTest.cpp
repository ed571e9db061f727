// The reconciliation report on the demo company database: the money format,
// the four balances against sums made here from the rows themselves, the
// layout chosen by type, failures told to the user, and the report rendered
// from the preview window to a PDF read back with pdftotext.

#include "reconciliation/ReporteConciliacion.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ListaConciliaciones.h"
#include "session/core/Configuracion.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using conciliacion::ReporteConciliacion;

// A balance of nothing, with the demo's two decimals.
const QString Cero = QStringLiteral("0,00");

// Records what the report component was asked to show, instead of showing it.
class MotorQueAnota : public utilidades::MotorReporte {
public:
    // Each call appends the request it gets instead of rendering anything, so a test that expects
    // exactly one report asserts a size of one and can then read every field the report filled in.
    void mostrar(const utilidades::PedidoReporte& pedido) override { pedidos.push_back(pedido); }
    // Stays empty when the report is never asked for; the empty-list and no-selection tests rely
    // on that to show the button did nothing.
    std::vector<utilidades::PedidoReporte> pedidos;
};

// The demo databases with the program started on them as the administrator.
class ReporteConciliacionEnDemo : public ::testing::Test {
protected:
    // Starts the program as the demo's default user; the confidentiality fixture replaces this
    // SetUp so it can change the database first and then call iniciar with a user of its own.
    void SetUp() override { iniciar(prueba::CopiaDemo::usuario()); }

    // Checks that the demo copy exists, starts the program hidden on it as `usuario`, and requires
    // two configured decimals, because the expected figures below, such as "-21191,20", are
    // written with exactly two.
    void iniciar(const QString& usuario) {
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        // The lambda captures `usuario` by value, so the command line is built for the user this
        // call was given.
        ASSERT_NO_FATAL_FAILURE(prueba::iniciarPrograma(
            ventana, global, dialogos, [this, usuario] { return demo.lineaComandos(usuario); },
            prueba::Pantalla::Oculta));
        ASSERT_EQ(global.gConfiguracion.CantidadDecimales, QStringLiteral("2"));
    }

    // A change to the demo made before the program starts, on a connection
    // of its own.
    void antesDeIniciar(const QString& sql) {
        // Opens its own connection because it runs before iniciar, when the program has not opened
        // its database yet; whatever it changes is already there when the program starts.
        ado::Connection cnn;
        cnn.Open(demo.textoConexion());
        cnn.Execute(sql);
    }

    void ejecutarSinErrores(const QString& sql) {
        // Goes through the program's own connection, so the running session sees the change at
        // once.
        global.DB.EjecutaConsultaSQL(sql);
        // The statement counts as failed when the connection's error collection holds anything;
        // the SQL is printed so the failing statement can be read.
        ASSERT_EQ(global.DB.gCnn().errors().Count(), 0) << sql.toStdString();
    }

    // Importe of a value text read back with the workstation's separator.
    static ado::Importe importe(const QString& texto) {
        // Parses with a comma as the decimal separator, so "-21191,20" reads as minus twenty-one
        // thousand one hundred ninety-one point two.
        ado::Importe i;
        // On text that does not parse, the failure is recorded and the default Importe is
        // returned, so the comparison that follows fails as well.
        EXPECT_TRUE(ado::Importe::leer(texto, u',', i)) << texto.toStdString();
        return i;
    }

    // The account's journal lines summed here, debits positive, strictly
    // before `antes` when given.
    ado::Importe saldoDeAsientos(const QString& cuenta, std::optional<QDate> antes = std::nullopt) {
        // Reads every journal line of the account and filters by date in the loop, giving an
        // independent figure to compare with the report's own query.
        ado::Recordset rs;
        rs.Open(
            QStringLiteral("SELECT FECHA, IMPORTE, [DEBE-HABER] AS DH FROM MV_ASIENTOS WHERE CUENTA='") + cuenta +
                QLatin1Char('\''),
            global.DB.gCnn());
        ado::Importe saldo;
        for (; !rs.EOF_(); rs.MoveNext()) {
            // Strictly before: with `antes` at 01/03/2024, a line dated 01/03/2024 is left out,
            // matching an opening balance taken before the period starts.
            if (antes && rs[QStringLiteral("FECHA")].aFechaHora().date() >= *antes) continue;
            const ado::Importe linea = rs[QStringLiteral("IMPORTE")].aImporte();
            // Only "D" adds; any other value of the debit/credit column subtracts.
            saldo = rs[QStringLiteral("DH")].texto() == QLatin1String("D") ? saldo + linea : saldo - linea;
        }
        return saldo;
    }

    // The account's reconciliation lines, reconciled or pending, summed here.
    ado::Importe sumaDeLineas(const QString& cuenta, bool conciliadas) {
        // Reads all of the account's reconciliation lines and keeps those whose flag equals
        // `conciliadas`, so false sums the pending lines and true the reconciled ones.
        ado::Recordset rs;
        rs.Open(
            QStringLiteral("SELECT IMPORTE, CONCILIADO FROM MV_CONCILIACION WHERE CUENTA='") + cuenta +
                QLatin1Char('\''),
            global.DB.gCnn());
        ado::Importe suma;
        // An account without lines gives the default Importe, which the tests compare with the
        // report's figure.
        for (; !rs.EOF_(); rs.MoveNext())
            if (rs[QStringLiteral("CONCILIADO")].aBooleano() == conciliadas)
                suma = suma + rs[QStringLiteral("IMPORTE")].aImporte();
        return suma;
    }

    // Selects the list row of a reconciliation by its number.
    void seleccionar(int numero) {
        // Matches column 1 after trimming, since the list shows reconciliation numbers padded with
        // leading spaces.
        conciliacion::ListaConciliaciones& lista = ventana->lista();
        for (int i = 0; i < lista.cantidadFilas(); ++i) {
            if (lista.texto(i, 1).trimmed() == QString::number(numero)) {
                lista.seleccionar(i);
                return;
            }
        }
        // FAIL ends only this helper; the test goes on with whatever row was selected before.
        FAIL() << "no row for reconciliation " << numero;
    }

    void pulsarReporte() {
        // The button is found by its object name, so renaming it in the window breaks every test
        // that reports through it.
        auto* boton = ventana->findChild<QToolButton*>(QStringLiteral("cmdReporte"));
        ASSERT_NE(boton, nullptr);
        QTest::mouseClick(boton, Qt::LeftButton);
    }

    std::string mensajes() const {
        std::string todos;
        // Joins each recorded dialog as "title: text" on its own line, so a failed expectation
        // prints every message the program showed.
        for (const auto& m : dialogos.mensajes()) todos += m.titulo.toStdString() + ": " + m.texto.toStdString() + "\n";
        return todos;
    }

    // Members are built in declaration order: `dialogos` must come before `global`, which is
    // constructed with it, and `ventana` is filled in by iniciar.
    prueba::CopiaDemo demo;
    prueba::DialogosGuion dialogos;
    sesion::Global global{dialogos};
    std::unique_ptr<conciliacion::FrmOpenConc> ventana;
};

// ---- FmtMoneda -------------------------------------------------------------

struct CasoMoneda {
    const char* nombre;
    // Read by the test into the configuration before formatting, so a case can make the configured
    // value anything, even a blank.
    const char* cantidadDecimales;  // the setting as stored
    const char* importe;
    // From the cases below: -1 uses the configured decimals, -2 drops the decimals and the
    // separator, 0 takes the workstation's, and -3 gives the text back untouched.
    int decimales;
    // When true, groups thousands with a dot, as in "1.234.567,89".
    bool miles;
    const char* esperado;
};

// Prints only the case name, so a failing case is identified by it rather than by a dump of its
// bytes.
void PrintTo(const CasoMoneda& caso, std::ostream* os) { *os << caso.nombre; }

// Each formatting case runs on a started demo, since FmtMoneda reads the session's configuration
// through `global`.
class ReporteConciliacionFormatoMoneda : public ReporteConciliacionEnDemo,
                                         public ::testing::WithParamInterface<CasoMoneda> {};

TEST_P(ReporteConciliacionFormatoMoneda, RedondeaAlParYUsaLosSeparadoresDelPuesto) {
    const CasoMoneda& caso = GetParam();
    // The setting is overwritten per case before formatting; the program was started with "2".
    global.gConfiguracion.CantidadDecimales = QString::fromLatin1(caso.cantidadDecimales);
    EXPECT_EQ(
        ReporteConciliacion::FmtMoneda(global, QString::fromUtf8(caso.importe), caso.decimales, caso.miles)
            .toStdString(),
        caso.esperado);
    // Formatting must not report anything, not even for out-of-range or unreadable input.
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
}

// Rounding is to even on an exact tie: "0,125" gives "0,12", "0,135" gives "0,14", but "0,1251"
// gives "0,13". The accepted range is SQL Server money's, ±922337203685477,5807/5808, so "1E+15"
// and "6,17E+29" give the out-of-range text instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReporteConciliacionFormatoMoneda,
    ::testing::Values(
        CasoMoneda{"DosDecimalesConfigurados", "2", "1200,5", -1, false, "1200,50"},
        CasoMoneda{"PuntoDecimalAceptado", "2", "1200.5", -1, false, "1200,50"},
        CasoMoneda{"SinConfigurarLosDelPuesto", "0", "3,14159", -1, false, "3,14"},
        CasoMoneda{"ConfiguracionFaltanteLosDelPuesto", " ", "3,14159", -1, false, "3,14"},
        CasoMoneda{"CeroPideLosDelPuesto", "4", "7", 0, false, "7,00"},
        CasoMoneda{"TresDecimalesConfigurados", "3", "1,5", -1, false, "1,500"},
        CasoMoneda{"MasDecimalesQueElImporte", "6", "1,5", -1, false, "1,500000"},
        // Past the four decimals an amount holds every decimal is a zero:
        // no power of ten overflows, nothing divides by zero.
        CasoMoneda{"TreceDecimales", "13", "-1234,5678", -1, false, "-1234,5678000000000"},
        CasoMoneda{"VeinteDecimales", "20", "92233720368547,5807", -1, false, "92233720368547,58070000000000000000"},
        CasoMoneda{
            "SesentaYCuatroDecimales", "64", "0,0001", -1, false,
            "0,0001000000000000000000000000000000000000000000000000000000000000"},
        CasoMoneda{
            "MasDeNoventaYNueveSeCortan", "500", "1", -1, false,
            "1,000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
        CasoMoneda{"MenosDosSinDecimalesNiSeparador", "2", "1200,5", -2, false, "1200"},
        CasoMoneda{"EmpateAlParHaciaAbajo", "2", "0,125", -1, false, "0,12"},
        CasoMoneda{"EmpateAlParHaciaArriba", "2", "0,135", -1, false, "0,14"},
        CasoMoneda{"NoEmpateSube", "2", "0,1251", -1, false, "0,13"},
        CasoMoneda{"EmpateEnteroPar", "2", "2,5", -2, false, "2"},
        CasoMoneda{"EmpateEnteroImpar", "2", "3,5", -2, false, "4"},
        CasoMoneda{"NegativoAlPar", "2", "-2,5", -2, false, "-2"},
        CasoMoneda{"NegativoConDecimales", "2", "-21191,2", -1, false, "-21191,20"},
        CasoMoneda{"ConMiles", "2", "1234567,891", -1, true, "1.234.567,89"},
        CasoMoneda{"SinMilesNoAgrupa", "2", "1234567,891", -1, false, "1234567,89"},
        CasoMoneda{"VacioEsCero", "2", "", -1, false, "0,00"},
        // The engines' exponent form: SQLite's sum of 100.10, 200.20 and
        // -300.30 is a residue, no debt.
        CasoMoneda{"ResiduoDelMotor", "2", "-5,6843418860808E-14", -1, false, "0,00"},
        CasoMoneda{"ResiduoPositivo", "2", "5,6843418860808e-14", -1, false, "0,00"},
        CasoMoneda{"ResiduoConPunto", "2", "-5.6843418860808e-14", -1, false, "0,00"},
        CasoMoneda{"NegativoQueRedondeaACero", "2", "-0,004", -1, false, "0,00"},
        CasoMoneda{"ExponenteEnRango", "2", "1,23456789E+8", -1, false, "123456789,00"},
        CasoMoneda{"ExponenteDelMotorGrande", "2", "9,22337203685477E+14", -1, false, "922337203685477,00"},
        // Whatever SQL Server's money holds prints whole.
        CasoMoneda{"MaximoDelMoney", "4", "922337203685477,5807", -1, false, "922337203685477,5807"},
        CasoMoneda{"MinimoDelMoney", "4", "-922337203685477,5808", -1, false, "-922337203685477,5808"},
        CasoMoneda{"MaximoDelMoneyADosDecimales", "2", "922337203685477,5807", -1, false, "922337203685477,58"},
        CasoMoneda{"MinimoDelMoneyADosDecimales", "2", "-922337203685477,5807", -1, false, "-922337203685477,58"},
        CasoMoneda{"MaximoDelMoneyConMiles", "2", "922337203685477,5807", -1, true, "922.337.203.685.477,58"},
        CasoMoneda{"MinimoDelMoneySinDecimales", "2", "-922337203685477,5808", -2, false, "-922337203685478"},
        // Beyond it, no figure: never a mantissa or a wrapped number.
        CasoMoneda{"MasAllaDelMoney", "2", "922337203685477,5808", -1, false, "Importe fuera de rango"},
        CasoMoneda{"MenosAllaDelMoney", "2", "-922337203685477,5809", -1, false, "Importe fuera de rango"},
        CasoMoneda{"ExponenteFueraDeRango", "2", "6,17E+29", -1, false, "Importe fuera de rango"},
        CasoMoneda{"NegativoFueraDeRango", "2", "-6,17E+29", -1, false, "Importe fuera de rango"},
        CasoMoneda{"DiezALaQuince", "2", "1E+15", -1, false, "Importe fuera de rango"},
        CasoMoneda{"MenosTresTalCual", "2", "no es un importe", -3, false, "no es un importe"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Balances ----------------------------------------------------------------

TEST_F(ReporteConciliacionEnDemo, LosCuatroSaldosCoincidenConLasSumasDeLasFilas) {
    // A local recorder captures the report request instead of opening a viewer.
    MotorQueAnota motor;
    // The report goes through whatever engine `gReporte` holds, here the recorder.
    global.gReporte.setMotor(&motor);
    // Reconciliation 3 is chosen because its period has a start date, so the opening balance has a
    // cut-off to work with.
    seleccionar(3);  // 1.1.02.01, first period from 01/03/2024
    // Column 6 holds the period; its first ten characters are the start date used as the cut-off
    // at 312.
    ASSERT_EQ(ventana->lista().celda(6).left(10), QStringLiteral("01/03/2024"));
    pulsarReporte();
    // Exactly one request: none would mean the button did nothing, two a repeated report.
    ASSERT_EQ(motor.pedidos.size(), 1u) << mensajes();
    const utilidades::PedidoReporte& p = motor.pedidos.front();

    const QString cuenta = QStringLiteral("1.1.02.01");
    // Four formulas, in the order opening balance, pending, reconciled, current balance.
    ASSERT_EQ(p.formulas.size(), 4);
    EXPECT_TRUE(p.formulas[0].startsWith(QLatin1String("S_ANT = ")));
    // mid(8) skips "S_ANT = " (five letters plus " = "); likewise 10 for "S_ACONC = ", 9 for
    // "S_CONC = " and 8 for "S_ACT = ".
    EXPECT_EQ(importe(p.formulas[0].mid(8)), saldoDeAsientos(cuenta, QDate(2024, 3, 1)));
    // Pending lines are those not reconciled, hence false.
    EXPECT_EQ(importe(p.formulas[1].mid(10)), sumaDeLineas(cuenta, false));
    EXPECT_EQ(importe(p.formulas[2].mid(9)), sumaDeLineas(cuenta, true));
    EXPECT_EQ(importe(p.formulas[3].mid(8)), saldoDeAsientos(cuenta));
    // Written with the two configured decimals.
    EXPECT_EQ(p.formulas[1], QStringLiteral("S_ACONC = -21191,20"));
    EXPECT_EQ(p.formulas[2], QStringLiteral("S_CONC = 161029,92"));

    EXPECT_EQ(p.nombre, QStringLiteral("ConciliacionBancaria"));
    // The selection compares the header's id with the number padded with spaces, as it is stored.
    EXPECT_EQ(p.seleccion, QStringLiteral(" {MV_CONCILIACION_CAB.IDCONCILIACION} = '              3'"));
    EXPECT_EQ(p.formulaEmpresa, QStringLiteral("NombreEmpresa = 'Distribuidora del Litoral S.A.'"));
    EXPECT_EQ(p.conexion, global.gCadenaReporte);
    // Two empty parameters are expected.
    EXPECT_EQ(p.parametros, QStringList(2));
    EXPECT_EQ(p.esquinaIzquierda, QStringLiteral("IZQ"));
    EXPECT_EQ(p.esquinaDerecha, QStringLiteral("DER"));
    EXPECT_FALSE(p.imprimirDirecto);
    EXPECT_TRUE(p.vistaPrevia);
    EXPECT_TRUE(p.maximizada);
    EXPECT_EQ(global.gReporte.tiempoEspera(), 25);
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
    // The recorder is local, so the engine pointer is cleared before it goes out of scope.
    global.gReporte.setMotor(nullptr);
}

TEST_F(ReporteConciliacionEnDemo, SaldosEnCeroDondeNoHayQueSumar) {
    // Calls the balance methods directly, with no list or button involved.
    ReporteConciliacion reporte(global, dialogos);
    // No journal lines before the date, a first period without start, an
    // account without lines or balance, the final consumer's account.
    EXPECT_EQ(reporte.ObtieneSaldoAnt(QStringLiteral("1.1.02.01"), QStringLiteral("01/01/2000")), Cero);
    // "-" stands for a period without a start, which gives zero rather than a query.
    EXPECT_EQ(reporte.ObtieneSaldoAnt(QStringLiteral("1.1.02.01"), QStringLiteral("-")), Cero);
    // An account without reconciliation lines gives an empty string, not "0,00".
    EXPECT_EQ(reporte.sumaConciliacion(QStringLiteral("1.1.09.98"), true), QString());
    EXPECT_EQ(reporte.SaldoCuenta(QStringLiteral("1.1.09.98")), Cero);
    // Makes sure the account does have journal lines, so the zero at 347 comes from the setting
    // and not from an empty account.
    EXPECT_NE(saldoDeAsientos(QStringLiteral("1.1.04.01")), ado::Importe());
    // The value is stored with spaces around it; the zero at 347 shows they are trimmed before
    // comparing with the account.
    ejecutarSinErrores(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ' 1.1.04.01 ' "
                       "WHERE CLAVE = 'CuentaConsunmidorFinal'"));
    EXPECT_EQ(reporte.SaldoCuenta(QStringLiteral("1.1.04.01")), Cero);
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
}

TEST_F(ReporteConciliacionEnDemo, UnaComillaEnLaCuentaOLaFechaNoRompeLasSentencias) {
    ReporteConciliacion reporte(global, dialogos);
    // The quote in the account must not break the statement; the account has no lines, so the
    // balance is zero.
    EXPECT_EQ(reporte.ObtieneSaldoAnt(QStringLiteral("O'Brien"), QStringLiteral("01/01/2030")), Cero);
    // A date that is not a date is not sent at all: the balance before it
    // is 0, as for a missing first period, where an injected OR would have
    // summed the whole journal.
    EXPECT_EQ(reporte.ObtieneSaldoAnt(QStringLiteral("1.1.02.01"), QStringLiteral("x' OR '1'='1")), Cero);
    // Same rule as 341: no lines gives an empty string even for a quoted account.
    EXPECT_EQ(reporte.sumaConciliacion(QStringLiteral("O'Brien"), false), QString());
    EXPECT_EQ(reporte.SaldoCuenta(QStringLiteral("O'Brien")), Cero);
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
}

// ---- Layout by type --------------------------------------------------------------

struct CasoTipo {
    // The type text passed to cmdReporte exactly as given.
    const char* tipo;
    // The layout name expected in the request.
    const char* diseno;
};

class ReporteConciliacionDisenoPorTipo : public ReporteConciliacionEnDemo,
                                         public ::testing::WithParamInterface<CasoTipo> {};

TEST_P(ReporteConciliacionDisenoPorTipo, EligeElDisenoSinRecortarElTipo) {
    MotorQueAnota motor;
    global.gReporte.setMotor(&motor);
    // Calls cmdReporte directly with a reconciliation id, account, period as "start-end" and type,
    // without going through the list.
    ReporteConciliacion(global, dialogos)
        .cmdReporte(
            QStringLiteral("1"), QStringLiteral("1.1.02.01"), QStringLiteral("01/01/2024-31/01/2024"),
            QString::fromLatin1(GetParam().tipo));
    ASSERT_EQ(motor.pedidos.size(), 1u) << mensajes();
    EXPECT_EQ(motor.pedidos.front().nombre.toStdString(), GetParam().diseno);
    global.gReporte.setMotor(nullptr);
}

// Only "BCO" chooses the bank layout, in either case; "BCO " with a trailing space and an empty
// type both fall to the accounts layout, so the type is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReporteConciliacionDisenoPorTipo,
    ::testing::Values(
        CasoTipo{"BCO", "ConciliacionBancaria"}, CasoTipo{"bco", "ConciliacionBancaria"},
        CasoTipo{"BCO ", "ConciliacionCuentas"}, CasoTipo{"CTA", "ConciliacionCuentas"},
        CasoTipo{"", "ConciliacionCuentas"}));

// ---- The preview and the PDF ---------------------------------------------------------

// Text of a PDF file as pdftotext reads it.
QString textoPdf(const QString& pdf) {
    QProcess proceso;
    // "-layout" keeps labels and figures on the same line, and "-" writes the text to standard
    // output instead of a file.
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits with no time limit; a failed start or a non-zero exit gives an empty text, so every
    // later contains check fails and prints it.
    if (!proceso.waitForFinished(-1) || proceso.exitCode() != 0) return QString();
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

TEST_F(ReporteConciliacionEnDemo, LaVistaPreviaGuardaElPdfConLaEmpresaYLosSaldos) {
    QTemporaryDir carpeta;
    // Chosen without an extension; 427 finds the file with ".pdf" added, so saving appends it.
    const QString pdf = carpeta.filePath(QStringLiteral("conciliacion"));
    conciliacion::MotorReporteQt motor(global, dialogos, ventana.get());
    int vistas = 0;
    QString propuesto;
    // Stands in for the save dialog: records the name the program proposes and answers with the
    // temporary path.
    motor.elegirArchivoPdf = [&](const QString& p) {
        propuesto = p;
        return pdf;
    };
    // Stands in for showing the preview: counts the call and triggers the preview's save action,
    // as the user's button would.
    motor.mostrarVistaPrevia = [&](QPrintPreviewDialog& vista, const conciliacion::DocumentoConciliacion&) {
        ++vistas;
        auto* guardar = vista.findChild<QAction*>(QStringLiteral("actGuardarPdf"));
        ASSERT_NE(guardar, nullptr);
        guardar->trigger();
    };
    global.gReporte.setMotor(&motor);
    seleccionar(3);
    pulsarReporte();
    global.gReporte.setMotor(nullptr);

    EXPECT_EQ(vistas, 1);
    // The proposed name is built from the reconciliation number alone.
    EXPECT_EQ(propuesto, conciliacion::MotorReporteQt::archivoPdfPropuesto(QStringLiteral("3")));
    EXPECT_TRUE(propuesto.endsWith(QStringLiteral("/Conciliación 3.pdf"))) << propuesto.toStdString();
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
    // The extension was added to the chosen name when saving.
    ASSERT_TRUE(QFile::exists(pdf + QStringLiteral(".pdf")));
    const QString texto = textoPdf(pdf + QStringLiteral(".pdf"));
    // The company, titles, period, both fixed balances and the page count must all reach the
    // printed text.
    for (const char* esperado :
         {"Distribuidora del Litoral S.A.", "Conciliación Bancaria", "Conciliación N° 3", "1.1.02.01",
          "Banco Nación cuenta corriente", "01/03/2024 - 31/03/2024", "Saldo anterior según libros",
          "Partidas pendientes de conciliar", "-21191,20", "161029,92", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    ASSERT_TRUE(motor.ultimoDocumento().has_value());
    // saldos[2] is the reconciled balance, matching the S_CONC formula.
    EXPECT_EQ(motor.ultimoDocumento()->saldos[2], QStringLiteral("161029,92"));
}

// A PDF that cannot be written says why (the system's cause) and what to do.
TEST_F(ReporteConciliacionEnDemo, UnPdfQueNoSePuedeGuardarDicePorQueYQueHacer) {
    QTemporaryDir carpeta;
    // A path inside folders that do not exist, so writing fails.
    const QString pdf = carpeta.filePath(QStringLiteral("no/existe/conciliacion.pdf"));
    conciliacion::MotorReporteQt motor(global, dialogos, ventana.get());
    motor.elegirArchivoPdf = [&](const QString&) { return pdf; };
    motor.mostrarVistaPrevia = [&](QPrintPreviewDialog& vista, const conciliacion::DocumentoConciliacion&) {
        vista.findChild<QAction*>(QStringLiteral("actGuardarPdf"))->trigger();
    };
    global.gReporte.setMotor(&motor);
    seleccionar(3);
    pulsarReporte();
    global.gReporte.setMotor(nullptr);

    // The failure shows exactly one message and nothing else.
    ASSERT_EQ(dialogos.mensajes().size(), 1u) << mensajes();
    const QString& texto = dialogos.mensajes()[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo guardar el reporte en el archivo ") + pdf))
        << texto.toStdString();
    // The system's cause follows the file name after a colon.
    EXPECT_TRUE(texto.contains(QStringLiteral(": la carpeta no existe."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Elija otra carpeta"))) << texto.toStdString();
}

TEST_F(ReporteConciliacionEnDemo, ElDisenoDeCuentasNombraLaCuenta) {
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("cuentas.pdf"));
    // Built without a parent window.
    conciliacion::MotorReporteQt motor(global, dialogos);
    motor.mostrarVistaPrevia = [&](QPrintPreviewDialog&, const conciliacion::DocumentoConciliacion& documento) {
        // Saves straight from the document, without the preview's action or the save dialog.
        ASSERT_TRUE(documento.guardarPdf(pdf));
    };
    global.gReporte.setMotor(&motor);
    // Reconciliation 8 is of type accounts, so the accounts layout and its labels are expected.
    seleccionar(8);  // 2.1.01.01, an account reconciliation
    pulsarReporte();
    global.gReporte.setMotor(nullptr);
    const QString texto = textoPdf(pdf);
    for (const char* esperado :
         {"Conciliación de Cuentas", "Proveedores", "Saldo anterior de la cuenta", "Importe conciliado",
          "Saldo actual de la cuenta"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
}

// ---- Sums as the engine gives them, through the report to its PDF ----------

// The line of the PDF's text that holds the label, its figure included.
QString renglon(const QString& texto, const QString& etiqueta) {
    // Returns the first line holding the label; simplified() collapses the layout's padding, so
    // the line reads "label figure" with single spaces.
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        if (linea.contains(etiqueta)) return linea.simplified();
    return QString();
}

struct CasoPendientes {
    const char* nombre;
    // Separated by single spaces, each inserted as it stands into the VALUES list.
    const char* importes;  // the pending lines, as SQL literals
    // Compared with both the document's figure and the printed line.
    const char* esperado;  // the figure the report shows for them
};

// Shows the case name on failure.
void PrintTo(const CasoPendientes& caso, std::ostream* os) { *os << caso.nombre; }

class ReporteConciliacionSumaDelMotor : public ReporteConciliacionEnDemo,
                                        public ::testing::WithParamInterface<CasoPendientes> {};

// Reconciliation 15 (1.1.02.03, a bank account) gets pending lines of its
// own; the embedded engine sums them in floating point.
TEST_P(ReporteConciliacionSumaDelMotor, PartidasPendientesComoLasMuestraElReporte) {
    // One pending line (CONCILIADO 0) is inserted per literal, all on reconciliation 15's account.
    for (const QString& importe : QString::fromLatin1(GetParam().importes).split(QLatin1Char(' ')))
        ejecutarSinErrores(
            QStringLiteral("INSERT INTO MV_CONCILIACION (IDCONCILIACION, CUENTA, FECHA, COMPROBANTE, "
                           "DETALLE, IMPORTE, CONCILIADO) VALUES ('             15', '1.1.02.03', "
                           "'2024-04-30', 'X', 'Pendiente', ") +
            importe + QStringLiteral(", 0)"));
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("pendientes.pdf"));
    conciliacion::MotorReporteQt motor(global, dialogos);
    motor.mostrarVistaPrevia = [&](QPrintPreviewDialog&, const conciliacion::DocumentoConciliacion& documento) {
        // Saves the document the engine built, so the figure can be read back from the PDF.
        ASSERT_TRUE(documento.guardarPdf(pdf));
    };
    global.gReporte.setMotor(&motor);
    seleccionar(15);
    pulsarReporte();
    global.gReporte.setMotor(nullptr);
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
    ASSERT_TRUE(motor.ultimoDocumento().has_value());
    // saldos[1] is the pending figure, which the engine summed in floating point.
    EXPECT_EQ(motor.ultimoDocumento()->saldos[1].toStdString(), GetParam().esperado);
    const QString texto = textoPdf(pdf);
    EXPECT_EQ(
        renglon(texto, QStringLiteral("Partidas pendientes de conciliar")).toStdString(),
        "Partidas pendientes de conciliar " + std::string(GetParam().esperado))
        << texto.toStdString();
}

// 100.10, 200.20 and -300.30 leave a residue near -5.68e-14 in either order, which must print as
// "0,00"; with 0.01 added it prints "0,01"; 6.17e29 is beyond money's range.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReporteConciliacionSumaDelMotor,
    ::testing::Values(
        CasoPendientes{"SeAnulan", "100.10 200.20 -300.30", "0,00"},
        CasoPendientes{"SeAnulanEnOtroOrden", "-300.30 100.10 200.20", "0,00"},
        CasoPendientes{"ResiduoYCentavos", "100.10 200.20 -300.30 0.01", "0,01"},
        CasoPendientes{"MasAllaDelMoney", "6.17e29", "Importe fuera de rango"},
        CasoPendientes{"NegativoMasAllaDelMoney", "-6.17e29 1", "Importe fuera de rango"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- The current balance under the company's confidentiality ---------------

struct CasoSaldoActual {
    const char* nombre;
    const char* usuario;
    const char* confidencialidad;  // the setting "SS_CONFIDENCIALIDAD"
    int conciliacion;
    // When true, every balance read from the view is 777, so a printed 777 proves the view was
    // read.
    bool vistaCentinela;  // the balance view answers 777 for every account
    const char* esperado;
};

void PrintTo(const CasoSaldoActual& caso, std::ostream* os) { *os << caso.nombre; }

class ReporteConciliacionSaldoActual : public ReporteConciliacionEnDemo,
                                       public ::testing::WithParamInterface<CasoSaldoActual> {
protected:
    // Replaces the fixture's SetUp: the changes go in through antesDeIniciar before the program
    // starts, and only then does iniciar log in as the case's user.
    void SetUp() override {
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        antesDeIniciar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'")
                           .arg(QString::fromLatin1(GetParam().confidencialidad)));
        // The confidential account owes a month of salaries.
        antesDeIniciar(
            QStringLiteral("INSERT INTO MV_ASIENTOS (NUMERO, RENGLON, FECHA, CUENTA, DETALLE, IMPORTE, "
                           "\"DEBE-HABER\") VALUES (90, 1, '2024-02-29', '2.1.03.01', "
                           "'Sueldos de febrero', 1050000, 'H')"));
        if (GetParam().vistaCentinela) {
            // The view is dropped and rebuilt to answer 777 for every account, replacing its real
            // balances.
            antesDeIniciar(QStringLiteral("DROP VIEW Ve_SaldosCta"));
            antesDeIniciar(
                QStringLiteral("CREATE VIEW Ve_SaldosCta AS SELECT CODIGO AS Cuenta, 777 AS Saldo "
                               "FROM MA_CUENTAS"));
        }
        // Starts as the case's user, who reads the confidentiality setting changed above.
        iniciar(QString::fromLatin1(GetParam().usuario));
    }
};

// Account 2.1.03.01 (reconciliation 16) is confidential; 2.1.01.01
// (reconciliation 8) is not. An ordinary user under confidentiality never
// gets the figure from the balance view, which no synonym restricts: the
// restricted journal gives it, and for an account outside the restricted
// chart the report says there is none.
TEST_P(ReporteConciliacionSaldoActual, SaleDeLoQueElUsuarioPuedeVer) {
    MotorQueAnota motor;
    global.gReporte.setMotor(&motor);
    seleccionar(GetParam().conciliacion);
    pulsarReporte();
    global.gReporte.setMotor(nullptr);
    ASSERT_EQ(motor.pedidos.size(), 1u) << mensajes();
    ASSERT_EQ(motor.pedidos.front().formulas.size(), 4);
    const QStringList& formulas = motor.pedidos.front().formulas;
    // The current balance is either a figure or the reserved text, depending on user, setting and
    // account.
    EXPECT_EQ(formulas[3].toStdString(), std::string("S_ACT = ") + GetParam().esperado);
    // A confidential account's other figures are withheld too: its journal
    // before the period and its reconciliation lines.
    const QString reservado = QStringLiteral("No disponible (cuenta confidencial)");
    // The other three figures must be reserved exactly when the current balance is.
    const bool esReservada = QString::fromUtf8(GetParam().esperado) == reservado;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(formulas[i].section(QStringLiteral(" = "), 1) == reservado, esReservada) << formulas[i].toStdString();
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
}

// An ordinary user under the setting gets the journal's figure for a visible account, even when
// the view answers 777, and the reserved text for the confidential one; the administrator, and
// anyone with the setting off, reads the view and sees 777.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReporteConciliacionSaldoActual,
    ::testing::Values(
        CasoSaldoActual{
            "ComunConReservaCuentaConfidencial", "jperez", "SI", 16, false, "No disponible (cuenta confidencial)"},
        CasoSaldoActual{"ComunConReservaCuentaVisible", "jperez", "SI", 8, false, "-345449,75"},
        CasoSaldoActual{"ComunConReservaNoLeeLaVista", "jperez", "SI", 8, true, "-345449,75"},
        CasoSaldoActual{
            "ComunConReservaConfidencialConVista", "jperez", "SI", 16, true, "No disponible (cuenta confidencial)"},
        CasoSaldoActual{"AdministradorConReserva", "mgomez", "SI", 16, false, "-1050000,00"},
        CasoSaldoActual{"AdministradorConReservaLeeLaVista", "mgomez", "SI", 8, true, "777,00"},
        CasoSaldoActual{"ComunSinReserva", "jperez", "NO", 16, false, "-1050000,00"},
        CasoSaldoActual{"ComunSinReservaLeeLaVista", "jperez", "NO", 8, true, "777,00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(ReporteConciliacionEnDemo, UnaConciliacionQueNoEstaSeAvisaConClaridad) {
    // Uses the real engine with only the preview replaced, so a failure while preparing the report
    // is what shows.
    conciliacion::MotorReporteQt motor(global, dialogos);
    int vistas = 0;
    motor.mostrarVistaPrevia = [&](QPrintPreviewDialog&, const conciliacion::DocumentoConciliacion&) { ++vistas; };
    global.gReporte.setMotor(&motor);
    // Reconciliation 999 does not exist in the demo.
    ReporteConciliacion(global, dialogos)
        .cmdReporte(QStringLiteral("999"), QStringLiteral("1.1.02.01"), QStringLiteral("-"), QStringLiteral("BCO"));
    global.gReporte.setMotor(nullptr);
    // The preview must never open for it.
    EXPECT_EQ(vistas, 0);
    ASSERT_EQ(dialogos.mensajes().size(), 1u) << mensajes();
    EXPECT_EQ(dialogos.mensajes()[0].titulo, QStringLiteral("Reporte"));
    // One message titled "Reporte" names the reconciliation and says to ask for the report again.
    EXPECT_TRUE(dialogos.mensajes()[0].texto.startsWith(
        QStringLiteral("No se pudo preparar o mostrar el reporte de la conciliación.")));
    EXPECT_TRUE(dialogos.mensajes()[0].texto.contains(QStringLiteral("999")));
    EXPECT_TRUE(dialogos.mensajes()[0].texto.contains(QStringLiteral("vuelva a pedir el reporte")));
}

TEST_F(ReporteConciliacionEnDemo, ListaVaciaNoHaceNada) {
    MotorQueAnota motor;
    global.gReporte.setMotor(&motor);
    // Rebuilds the columns, leaving the list with no rows.
    ventana->lista().prepararColumnas();  // no rows
    pulsarReporte();
    global.gReporte.setMotor(nullptr);
    // With no rows the button asks for no report and shows no message.
    EXPECT_TRUE(motor.pedidos.empty());
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
}

// Ctrl+click on the selected row takes the only selection away: the button
// then has no row to report on and does nothing.
TEST_F(ReporteConciliacionEnDemo, SinFilaElegidaNoHaceNada) {
    MotorQueAnota motor;
    global.gReporte.setMotor(&motor);
    // The window must be shown and exposed for the click to reach the row at its on-screen place.
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    conciliacion::ListaConciliaciones& lista = ventana->lista();
    ASSERT_GT(lista.cantidadFilas(), 0);
    int elegida = lista.filaSeleccionada();
    ASSERT_NE(elegida, conciliacion::ListaConciliaciones::Ninguna);
    // A Ctrl+click on the selected row toggles it off, leaving nothing selected.
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, Qt::ControlModifier, lista.rectanguloDe(elegida).center());
    ASSERT_EQ(lista.filaSeleccionada(), conciliacion::ListaConciliaciones::Ninguna);
    // With nothing selected, neither a request nor a message may follow.
    pulsarReporte();
    global.gReporte.setMotor(nullptr);
    EXPECT_TRUE(motor.pedidos.empty());
    EXPECT_TRUE(dialogos.mensajes().empty()) << mensajes();
}

// The save dialog starts in the documents folder the desktop names, or in the
// home folder while that folder does not exist.
TEST(ReporteConciliacionGuardarPdf, ProponeLaCarpetaDeDocumentosOElInicioYElNombreDeLaConciliacion) {
    QTemporaryDir inicio;
    // HOME and XDG_CONFIG_HOME are saved so they can be restored at the end.
    const QByteArray antesHome = qgetenv("HOME"), antesConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(inicio.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(inicio.filePath(QStringLiteral(".config"))));
    QDir(inicio.path()).mkpath(QStringLiteral(".config"));
    // user-dirs.dirs names the documents folder as "$HOME/Documentos".
    QFile dirs(inicio.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    dirs.close();
    using conciliacion::MotorReporteQt;
    // Documentos does not exist yet, so the proposal falls back to the home folder; the padded
    // number "            12" is trimmed to "12".
    EXPECT_EQ(
        MotorReporteQt::archivoPdfPropuesto(QStringLiteral("            12")),
        inicio.filePath(QStringLiteral("Conciliación 12.pdf")));
    // Once the folder exists, it is proposed.
    ASSERT_TRUE(QDir(inicio.path()).mkdir(QStringLiteral("Documentos")));
    EXPECT_EQ(
        MotorReporteQt::archivoPdfPropuesto(QStringLiteral("            12")),
        inicio.filePath(QStringLiteral("Documentos/Conciliación 12.pdf")));
    // A slash in the number becomes an underscore, so "A/7" gives "Conciliación A_7.pdf".
    EXPECT_EQ(
        MotorReporteQt::archivoPdfPropuesto(QStringLiteral("A/7")),
        inicio.filePath(QStringLiteral("Documentos/Conciliación A_7.pdf")));
    qputenv("HOME", antesHome);
    // A variable that was unset before is unset again rather than left empty.
    if (antesConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", antesConfig);
}

}  // namespace
