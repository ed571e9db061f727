// The reconciliation report on the PostgreSQL server, through the main
// window's button: sums the server computes exactly up to the ends of
// SQL Server's money and beyond, and the current balance under the company's
// confidentiality for an ordinary user and for the administrator.

#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ListaConciliaciones.h"
#include "session/core/Global.h"
#include "session/utility_component/MotorReporte.h"
#include "session/utility_component/PedidoReporte.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/DialogosGuion.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Records what the report component was asked to show, instead of showing it.
class MotorQueAnota : public utilidades::MotorReporte {
public:
    void mostrar(const utilidades::PedidoReporte& pedido) override { pedidos.push_back(pedido); }
    std::vector<utilidades::PedidoReporte> pedidos;
};

// A fresh copy of the demo company on the server for each test; the changes
// a case needs are made with psql before the program starts on it.
class ReporteEnPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        QUINTARO_EXIGIR_POSTGRES();
        base_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_reporte"), true);
        ASSERT_TRUE(base_->valida()) << base_->error().toStdString();
    }

    void antesDeIniciar(const QString& sql) {
        QString salida;
        ASSERT_TRUE(base_->psql(sql, &salida)) << sql.toStdString() << '\n' << salida.toStdString();
    }

    // Starts the program as the demo's user, presses "Reporte" on the
    // reconciliation and answers the formula's text.
    std::string formula(const QString& usuario, int conciliacion, int posicion) {
        prueba::DialogosGuion dialogos;
        sesion::Global global{dialogos};
        const QString linea = base_->lineaComandos(usuario, QStringLiteral("demo"));
        global.lineaComandos = [linea] { return linea; };
        global.terminarPrograma = [] {};
        conciliacion::FrmOpenConc ventana(global, dialogos);
        ventana.cargar();
        if (!global.DB.gOpenFlag) return "<sin sesión>";
        MotorQueAnota motor;
        global.gReporte.setMotor(&motor);
        conciliacion::ListaConciliaciones& lista = ventana.lista();
        for (int i = 0; i < lista.cantidadFilas(); ++i)
            if (lista.texto(i, 1).trimmed() == QString::number(conciliacion)) lista.seleccionar(i);
        QTest::mouseClick(ventana.findChild<QToolButton*>(QStringLiteral("cmdReporte")), Qt::LeftButton);
        global.gReporte.setMotor(nullptr);
        for (const auto& m : dialogos.mensajes())
            ADD_FAILURE() << m.titulo.toStdString() << ": " << m.texto.toStdString();
        if (motor.pedidos.size() != 1 || motor.pedidos.front().formulas.size() != 4) return "<sin reporte>";
        return motor.pedidos.front().formulas[posicion].toStdString();
    }

    std::unique_ptr<prueba::BasePostgres> base_;
};

// ---- A reconciliation without a first period ---------------------------------

// The demo's 10 shows "-" for its first period: its previous balance is 0,
// with no error box before the report (the server would refuse '-' as a
// date).
class ReportePostgresSinPeriodo : public ReporteEnPostgres {};

TEST_F(ReportePostgresSinPeriodo, ElSaldoAnteriorEsCeroSinCajaDeError) {
    EXPECT_EQ(formula(QStringLiteral("mgomez"), 10, 0), "S_ANT = 0,00");
}

// ---- Sums the server computes exactly --------------------------------------

struct CasoSuma {
    const char* nombre;
    const char* decimales;  // the setting "CantidadDecimales"
    const char* importes;   // pending lines of reconciliation 15, SQL literals
    const char* esperado;
};

void PrintTo(const CasoSuma& caso, std::ostream* os) { *os << caso.nombre; }

class ReportePostgresSuma : public ReporteEnPostgres, public ::testing::WithParamInterface<CasoSuma> {};

TEST_P(ReportePostgresSuma, PartidasPendientesEnteras) {
    antesDeIniciar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'CantidadDecimales'")
                       .arg(QString::fromLatin1(GetParam().decimales)));
    for (const QString& importe : QString::fromLatin1(GetParam().importes).split(QLatin1Char(' ')))
        antesDeIniciar(QStringLiteral("INSERT INTO MV_CONCILIACION (IDCONCILIACION, CUENTA, FECHA, COMPROBANTE, "
                                      "DETALLE, IMPORTE, CONCILIADO) VALUES ('             15', '1.1.02.03', "
                                      "'2024-04-30', 'X', 'Pendiente', %1, 0)")
                           .arg(importe));
    EXPECT_EQ(formula(QStringLiteral("mgomez"), 15, 1), std::string("S_ACONC = ") + GetParam().esperado);
}

// A line holds at most 14 whole digits: ten of them and a few ten-thousandths
// reach the ends of money's range.
#define DIEZ_VECES(x) x " " x " " x " " x " " x " " x " " x " " x " " x " " x
INSTANTIATE_TEST_SUITE_P(
    Tabla, ReportePostgresSuma,
    ::testing::Values(
        CasoSuma{"SeAnulan", "2", "100.10 200.20 -300.30", "0,00"},
        CasoSuma{"MaximoDelMoney", "4", DIEZ_VECES("92233720368547.7580") " 0.0007", "922337203685477,5807"},
        CasoSuma{"MinimoDelMoney", "4", DIEZ_VECES("-92233720368547.7580") " -0.0008", "-922337203685477,5808"},
        CasoSuma{"MaximoADosDecimales", "2", DIEZ_VECES("92233720368547.7580") " 0.0007", "922337203685477,58"},
        CasoSuma{"MasAllaDelMoney", "4", DIEZ_VECES("92233720368547.7580") " 0.0008", "Importe fuera de rango"},
        CasoSuma{"MenosAllaDelMoney", "2", DIEZ_VECES("-92233720368547.7580") " -0.0009", "Importe fuera de rango"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- The current balance under confidentiality -------------------------------

struct CasoSaldoActual {
    const char* nombre;
    const char* usuario;
    const char* confidencialidad;
    int conciliacion;
    bool vistaCentinela;  // the balance view answers 777 for every account
    const char* esperado;
};

void PrintTo(const CasoSaldoActual& caso, std::ostream* os) { *os << caso.nombre; }

class ReportePostgresSaldoActual : public ReporteEnPostgres, public ::testing::WithParamInterface<CasoSaldoActual> {};

// Account 2.1.03.01 (reconciliation 16) is confidential and owes a month of
// salaries; 2.1.01.01 (reconciliation 8) is not confidential.
TEST_P(ReportePostgresSaldoActual, SaleDeLoQueElUsuarioPuedeVer) {
    antesDeIniciar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'")
                       .arg(QString::fromLatin1(GetParam().confidencialidad)));
    antesDeIniciar(
        QStringLiteral("INSERT INTO MV_ASIENTOS (NUMERO, RENGLON, FECHA, CUENTA, DETALLE, IMPORTE, "
                       "\"DEBE-HABER\") VALUES (90, 1, '2024-02-29', '2.1.03.01', 'Sueldos de febrero', "
                       "1050000, 'H')"));
    if (GetParam().vistaCentinela)
        antesDeIniciar(
            QStringLiteral("DROP VIEW Ve_SaldosCta; "
                           "CREATE VIEW Ve_SaldosCta AS SELECT CODIGO AS Cuenta, 777 AS Saldo FROM MA_CUENTAS; "
                           "GRANT ALL ON Ve_SaldosCta TO mgomez, jperez"));
    EXPECT_EQ(
        formula(QString::fromLatin1(GetParam().usuario), GetParam().conciliacion, 3),
        std::string("S_ACT = ") + GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ReportePostgresSaldoActual,
    ::testing::Values(
        CasoSaldoActual{
            "ComunConReservaCuentaConfidencial", "jperez", "SI", 16, false, "No disponible (cuenta confidencial)"},
        CasoSaldoActual{"ComunConReservaNoLeeLaVista", "jperez", "SI", 8, true, "-345449,75"},
        CasoSaldoActual{"AdministradorConReserva", "mgomez", "SI", 16, false, "-1050000,00"},
        CasoSaldoActual{"AdministradorConReservaLeeLaVista", "mgomez", "SI", 8, true, "777,00"},
        CasoSaldoActual{"ComunSinReserva", "jperez", "NO", 16, false, "-1050000,00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
