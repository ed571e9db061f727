// A result read as it arrives (ado::Flujo) against the same result read whole
// (ado::Recordset), on the embedded engine and on the PostgreSQL server:
// more rows than one block, a text longer than its column says (the embedded
// engine does not hold texts to their size), a text too long to bind, a NULL
// in every type; and an engine error half-way, the connection closing under
// an open stream. Each read as a query of few rows and as one of many, which
// the server reads from a cursor, a block of rows per trip.

#include "tests/support/BasePostgres.h"

#include "platform/RuntimeError.h"
#include "platform/ado/BaseEmbebida.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Flujo.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/odbc/LectorPorBloques.h"
#include "platform/ado/proveedores/ProveedorPostgres.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

constexpr int Filas = 600;  // more than two blocks
static_assert(Filas > 2 * int(ado::odbc::LectorPorBloques::FilasPorBloque));

struct Motor {
    const char* nombre;
    bool postgres;
    const char* tabla;
};

void PrintTo(const Motor& m, std::ostream* os) { *os << m.nombre; }

class FlujoComoLlega : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam().postgres) {
            QUINTARO_EXIGIR_POSTGRES();
            pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("prueba_flujo"), false);
            ASSERT_TRUE(pg_->valida()) << pg_->error().toStdString();
            cnn_.Open(pg_->textoConexion());
        } else {
            ASSERT_TRUE(carpeta_.isValid());
            ado::crearBaseEmbebida(carpeta_.filePath(QStringLiteral("EMPRESA.db")), {});
            cnn_.Open(
                QStringLiteral("PROVIDER=SQLOLEDB;Server=") + carpeta_.path() +
                QStringLiteral(";Database =EMPRESA;UId=sa;Pwd=secreto;"));
        }
        cnn_.Execute(QString::fromLatin1(GetParam().tabla));
        QStringList valores;
        for (int i = 1; i <= Filas; ++i) valores << fila(i);
        cnn_.Execute(
            QStringLiteral("INSERT INTO FLUJO (ID, CORTO, LARGO, IMPORTE, FECHA, ACTIVA, REAL_) VALUES ") +
            valores.join(u','));
    }

    // Row 5 is NULL but for its number; every 97th has a text too long to
    // bind; on the embedded engine row 7's short text is longer than its
    // column.
    QString fila(int i) const {
        if (i == 5) return QStringLiteral("(5, NULL, NULL, NULL, NULL, NULL, NULL)");
        const QString corto = i == 7 && !GetParam().postgres ? QString(50, u'ñ') : QStringLiteral("c%1").arg(i);
        const QString largo = i % 97 == 0 ? QString(9000, u'x') + QString::number(i) : QStringLiteral("l%1").arg(i);
        return QStringLiteral("(%1, '%2', '%3', %4.25, '2024-03-%5 10:20:30', %6, %7.5)")
            .arg(
                QString::number(i), corto, largo, QString::number(i * 3), QString::number(i % 28 + 1),
                QString::number(i % 2), QString::number(i));
    }

    void compararConElResultadoEntero(ado::Flujo::Filas comoSeLee);

    std::unique_ptr<prueba::BasePostgres> pg_;
    QTemporaryDir carpeta_;
    ado::Connection cnn_;
};

const QString Consulta =
    QStringLiteral("SELECT ID, CORTO, LARGO, IMPORTE, FECHA, ACTIVA, REAL_ FROM FLUJO ORDER BY ID");

constexpr ado::Flujo::Filas ComoSeLee[] = {ado::Flujo::Filas::Pocas, ado::Flujo::Filas::Muchas};

TEST_P(FlujoComoLlega, LeeLoMismoQueElResultadoEntero) {
    for (const ado::Flujo::Filas filas : ComoSeLee) {
        SCOPED_TRACE(filas == ado::Flujo::Filas::Muchas ? "muchas filas" : "pocas filas");
        compararConElResultadoEntero(filas);
    }
}

void FlujoComoLlega::compararConElResultadoEntero(ado::Flujo::Filas comoSeLee) {
    ado::Recordset entero;
    entero.Open(Consulta, cnn_);
    ado::Flujo flujo;
    flujo.Open(Consulta, cnn_, comoSeLee);
    ASSERT_EQ(flujo.FieldCount(), entero.FieldCount());
    for (long k = 0; k < flujo.FieldCount(); ++k) EXPECT_EQ(flujo.Name(k), entero.Fields(k).Name());
    EXPECT_EQ(flujo.posicion(QStringLiteral("importe")), 3);
    EXPECT_EQ(flujo.posicion(QStringLiteral("NINGUNA")), -1);
    int filas = 0;
    int nulos = 0;
    for (; flujo.siguiente(); entero.MoveNext(), ++filas) {
        ASSERT_FALSE(entero.EOF_());
        for (long k = 0; k < flujo.FieldCount(); ++k) {
            const ado::Variant& esperado = entero.Fields(k).Value();
            const ado::Variant& leido = flujo.valor(k);
            nulos += leido.esNulo();
            ASSERT_EQ(leido.esNulo(), esperado.esNulo()) << "fila " << filas << " columna " << k;
            ASSERT_EQ(leido.texto(), esperado.texto()) << "fila " << filas << " columna " << k;
        }
    }
    EXPECT_TRUE(entero.EOF_());
    EXPECT_EQ(filas, Filas);
    EXPECT_EQ(nulos, 6);
    EXPECT_FALSE(flujo.siguiente());  // and it stays at the end
    EXPECT_THROW(flujo.valor(0), plataforma::RuntimeError);
}

TEST_P(FlujoComoLlega, UnErrorDelMotorAMitadDeCaminoLlegaComoError) {
    // Row 400 fails. Where it shows depends on when the driver asks the
    // engine for the rows: the embedded engine's driver steps as the rows
    // are fetched, so the 399 rows before it come first; psqlODBC evaluates
    // the whole result when the statement runs, and fails before the first.
    const QString falla = GetParam().postgres
                              ? QStringLiteral("SELECT ID, 1 / (ID - 400) FROM FLUJO ORDER BY ID")
                              : QStringLiteral(
                                    "SELECT ID, CASE WHEN ID = 400 THEN abs(-9223372036854775807 - 1) ELSE ID "
                                    "END FROM FLUJO ORDER BY ID");
    ado::Flujo flujo;
    int leidas = 0;
    try {
        flujo.Open(falla, cnn_);
        while (flujo.siguiente()) ++leidas;
        FAIL() << "sin error tras " << leidas << " filas";
    } catch (const plataforma::RuntimeError&) {
        EXPECT_GT(cnn_.errors().Count(), 0);
    }
    EXPECT_EQ(leidas, GetParam().postgres ? 0 : 399);
    // The connection goes on.
    flujo.Close();
    ado::Flujo otro;
    otro.Open(QStringLiteral("SELECT COUNT(*) FROM FLUJO"), cnn_);
    ASSERT_TRUE(otro.siguiente());
    EXPECT_EQ(otro.valor(0).texto(), QString::number(Filas));
}

TEST_P(FlujoComoLlega, LaConexionCerradaDebajoDeUnFlujoAbierto) {
    auto flujo = std::make_unique<ado::Flujo>();
    flujo->Open(Consulta, cnn_);
    ASSERT_TRUE(flujo->siguiente());
    cnn_.Close();
    try {
        flujo->siguiente();
        FAIL() << "siguió leyendo sin conexión";
    } catch (const plataforma::RuntimeError& e) {
        EXPECT_EQ(e.Number(), plataforma::numero::ConexionCerrada);
    }
    flujo.reset();  // its statement went with the connection
}

TEST_P(FlujoComoLlega, UnaConsultaSinFilasLoDejaCerrado) {
    ado::Flujo flujo;
    flujo.Open(QStringLiteral("UPDATE FLUJO SET REAL_ = 1 WHERE ID = 1"), cnn_);
    EXPECT_EQ(flujo.State(), ado::estado::Cerrado);
    flujo.Open(QStringLiteral("SELECT ID FROM FLUJO WHERE ID < 0"), cnn_);
    EXPECT_EQ(flujo.State(), ado::estado::Abierto);
    EXPECT_FALSE(flujo.siguiente());
    EXPECT_THROW(flujo.Open(Consulta, cnn_), plataforma::RuntimeError);  // already open
}

// A text the engine runs as several statements is read whole, as a
// recordset reads it, and its rows come out the same way.
TEST_P(FlujoComoLlega, UnTextoDeVariasSentenciasSeLeeEntero) {
    ado::Flujo flujo;
    flujo.Open(
        QStringLiteral("UPDATE FLUJO SET REAL_ = 2 WHERE ID = 1; SELECT ID, REAL_ FROM FLUJO WHERE ID <= 3 "
                       "ORDER BY ID"),
        cnn_);
    ASSERT_EQ(flujo.State(), ado::estado::Abierto);
    QStringList leidas;
    while (flujo.siguiente()) leidas << flujo.valor(0).texto() + u'=' + flujo.valor(1).texto();
    EXPECT_EQ(leidas, (QStringList{QStringLiteral("1=2"), QStringLiteral("2=2,5"), QStringLiteral("3=3,5")}));
}

// A query of many rows on the server comes a block of rows per trip, from a
// cursor: a row that fails past the first block shows after that block's
// rows, where the whole result fails before the first row. The query
// is the new connection's first, so the session's settings go before it on
// their own; and once the cursor is closed nothing of it stays open: a write
// after it is seen at once from another connection.
TEST(FlujoPorTramos, ElServidorLoDaUnBloqueDeFilasPorVez) {
    QUINTARO_EXIGIR_POSTGRES();
    prueba::BasePostgres pg(QStringLiteral("prueba_flujo_tramos"), false);
    ASSERT_TRUE(pg.valida()) << pg.error().toStdString();
    ado::Connection cnn;
    cnn.Open(pg.textoConexion());
    constexpr int Falla = int(ado::ProveedorPostgres::FilasPorTramo) * 3 / 2;
    const QString consulta =
        QStringLiteral("SELECT g, 1 / (g - %1) FROM generate_series(1, %2) g").arg(Falla).arg(2 * Falla);
    ado::Flujo flujo;
    int leidas = 0;
    try {
        flujo.Open(consulta, cnn, ado::Flujo::Filas::Muchas);
        while (flujo.siguiente()) ASSERT_EQ(flujo.valor(0).texto(), QString::number(++leidas));
        FAIL() << "sin error tras " << leidas << " filas";
    } catch (const plataforma::RuntimeError&) {
        EXPECT_GT(cnn.errors().Count(), 0);
    }
    // How much of the failing block the driver still hands over is its own
    // affair; the first block came whole.
    EXPECT_GE(leidas, int(ado::ProveedorPostgres::FilasPorTramo));
    EXPECT_LT(leidas, Falla);
    flujo.Close();

    ado::Recordset ajuste;
    ajuste.Open(
        QStringLiteral("SELECT current_setting('DateStyle'), current_setting('standard_conforming_strings')"), cnn);
    EXPECT_EQ(ajuste.Fields(0L).Value().texto(), QStringLiteral("ISO, DMY"));
    EXPECT_EQ(ajuste.Fields(1L).Value().texto(), QStringLiteral("on"));
    ajuste.Close();

    cnn.Execute(QStringLiteral("CREATE TABLE TRAS_EL_CURSOR (ID int)"));
    cnn.Execute(QStringLiteral("INSERT INTO TRAS_EL_CURSOR VALUES (1)"));
    ado::Connection otra;
    otra.Open(pg.textoConexion());
    ado::Recordset vista;
    vista.Open(QStringLiteral("SELECT COUNT(*) FROM TRAS_EL_CURSOR"), otra);
    EXPECT_EQ(vista.Fields(0L).Value().texto(), QStringLiteral("1"));

    // And a query of few rows on the same connection is read whole, as
    // before: it fails before its first row.
    leidas = 0;
    try {
        flujo.Open(consulta, cnn);
        while (flujo.siguiente()) ++leidas;
    } catch (const plataforma::RuntimeError&) {}
    EXPECT_EQ(leidas, 0);

    // A text that is not one plain SELECT cannot be asked for a block and a
    // row: it goes to the cursor directly, and its rows still come by blocks.
    leidas = 0;
    try {
        flujo.Open(consulta + QStringLiteral(" UNION ALL SELECT 0, 0"), cnn, ado::Flujo::Filas::Muchas);
        while (flujo.siguiente()) ++leidas;
    } catch (const plataforma::RuntimeError&) {}
    EXPECT_GE(leidas, int(ado::ProveedorPostgres::FilasPorTramo));
    EXPECT_LT(leidas, Falla);
}

INSTANTIATE_TEST_SUITE_P(
    Motores, FlujoComoLlega,
    ::testing::Values(
        Motor{
            "Embebido", false,
            "CREATE TABLE FLUJO (ID int PRIMARY KEY, CORTO varchar(10), LARGO text, "
            "IMPORTE numeric(18,4), FECHA datetime, ACTIVA bit, REAL_ float)"},
        Motor{
            "Postgres", true,
            "CREATE TABLE FLUJO (ID int PRIMARY KEY, CORTO varchar(10), LARGO text, "
            "IMPORTE numeric(18,4), FECHA timestamp, ACTIVA smallint, REAL_ float)"}),
    [](const ::testing::TestParamInfo<Motor>& i) { return std::string(i.param.nombre); });

}  // namespace
