// What a session sends to its engine that does not grow with the company:
// the settings table read once and kept (with every key answered as the
// key's own statement answers it, on the embedded engine and on the server),
// and the command time-out set on the server's session once, not around
// every lookup of the driver's own, and a list's one trip (counted by the
// tests' relay).

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Flujo.h"
#include "platform/ado/proveedores/ProveedorPostgres.h"
#include "platform/ado/Recordset.h"
#include "session/core/Configuracion.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/PrimerValor.h"
#include "tests/support/ProxyTcp.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows that tell the engines' comparisons apart: another letter case, a null
// value, a stored trailing blank, a letter outside ASCII, a quote.
const char* const FilasDePrueba =
    "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux) VALUES ('MAYUSCULAS', 'uno', 'aux uno');"
    "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux) VALUES ('ConNulo', NULL, NULL);"
    "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux) VALUES ('CONBLANCO ', 'con blanco', 'b');"
    "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux) VALUES ('AÑO', '2024', NULL);"
    "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux) VALUES ('D''ARTAGNAN', 'mosquetero', NULL);";

// Keys memory settles: the same text, ASCII in another case, missing ones.
const char* const ClavesCiertas[] = {"MAYUSCULAS", "mayusculas", " Mayusculas ", "ConNulo",    "CONNULO",
                                     "NoExiste",   "NOMBRE",     "nombre",       "d'artagnan", "x' OR '1'='1"};
// Keys only the engine can settle.
const char* const ClavesDudosas[] = {"CONBLANCO", "año", "AÑO", "ano"};

// A company database on one engine with the rows above, and the session
// opened on it as start-up opens it.
class Motor {
public:
    virtual ~Motor() = default;
    virtual bool preparar(QString& error) = 0;
    virtual void abrir(datos::DB_Dll& sesion) = 0;
    virtual QString textoConexion() const = 0;
};

class MotorEmbebido : public Motor {
public:
    bool preparar(QString& error) override {
        if (!demo_.valida()) return error = demo_.error(), false;
        ado::Connection c;
        c.Open(demo_.textoConexion());
        for (const QString& s : QString::fromUtf8(FilasDePrueba).split(u';', Qt::SkipEmptyParts)) c.Execute(s);
        return true;
    }
    void abrir(datos::DB_Dll& sesion) override { demo_.abrirSesion(sesion); }
    QString textoConexion() const override { return demo_.textoConexion(); }

private:
    prueba::CopiaDemo demo_;
};

class MotorServidor : public Motor {
public:
    bool preparar(QString& error) override {
        pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_rondas"), true);
        if (!pg_->valida()) return error = pg_->error(), false;
        QString salida;
        if (!pg_->psql(QString::fromUtf8(FilasDePrueba), &salida)) return error = salida, false;
        return true;
    }
    void abrir(datos::DB_Dll& sesion) override {
        pg_->prepararSesion(sesion);
        sesion.OpenServerADODB();
    }
    QString textoConexion() const override { return pg_->textoConexion(); }

private:
    std::unique_ptr<prueba::BasePostgres> pg_;
};

enum class Cual { Embebido, Servidor };

class RondasAjustesEnUnMotor : public ::testing::TestWithParam<Cual> {
protected:
    void SetUp() override {
        if (GetParam() == Cual::Servidor) {
            QUINTARO_EXIGIR_POSTGRES();
            motor_ = std::make_unique<MotorServidor>();
        } else {
            motor_ = std::make_unique<MotorEmbebido>();
        }
        QString error;
        ASSERT_TRUE(motor_->preparar(error)) << error.toStdString();
        motor_->abrir(global.DB);
        ASSERT_TRUE(global.DB.gOpenFlag);
        global.gUsuarioLogeado = QStringLiteral("mgomez");
        ASSERT_TRUE(carpeta_.isValid());
    }
    void TearDown() override { entorno_.restaurar(); }

    QString traza() const { return carpeta_.filePath(QStringLiteral("traza.sql")); }
    void trazar() {
        entorno_.cambiar([this](plataforma::Entorno& e) { e.trazaSql = traza(); });
    }
    // Statements sent so far that read the settings table.
    long lecturasDeAjustes() const {
        QFile f(traza());
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return QString::fromUtf8(f.readAll()).count(QStringLiteral("ta_configuracion"), Qt::CaseInsensitive);
    }

    // The key's own statement, on a connection of its own: value and aux,
    // a single blank when no row answers.
    QString porSuSentencia(const QString& clave) const {
        ado::Connection directa;
        directa.Open(motor_->textoConexion());
        QString limpia = clave.trimmed();
        limpia.replace(u'\'', QStringLiteral("''"));
        ado::Recordset rs;
        rs.Open(
            QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = '") + limpia + u'\'', directa);
        if (rs.EOF_()) return QStringLiteral(" |");
        return rs.Fields(0L).Value().texto() + u'|' + rs.Fields(1L).Value().texto();
    }
    QString porCfg(const QString& clave) {
        QString aux = QStringLiteral("antes");
        const QString valor = sesion::Cfg(global, clave, aux);
        return valor + u'|' + aux;
    }

    std::unique_ptr<Motor> motor_;
    QTemporaryDir carpeta_;
    prueba::EntornoFijado entorno_;
    prueba::DialogosGuion dialogos;
    sesion::Global global{dialogos};
};

TEST_P(RondasAjustesEnUnMotor, CadaClaveLeeLoQueLeeSuPropiaSentencia) {
    QStringList esperadas;
    for (const char* c : ClavesCiertas) esperadas << porSuSentencia(QString::fromUtf8(c));
    for (const char* c : ClavesDudosas) esperadas << porSuSentencia(QString::fromUtf8(c));
    trazar();
    int i = 0;
    for (const char* c : ClavesCiertas) EXPECT_EQ(porCfg(QString::fromUtf8(c)), esperadas[i++]) << c;
    // One reading of the table answered every one of them.
    EXPECT_EQ(lecturasDeAjustes(), 1);
    for (const char* c : ClavesDudosas) EXPECT_EQ(porCfg(QString::fromUtf8(c)), esperadas[i++]) << c;
    EXPECT_TRUE(dialogos.mensajes().empty()) << dialogos.mensajes().front().texto.toStdString();
}

TEST_P(RondasAjustesEnUnMotor, ElArranqueLeeLaTablaDeAjustesUnaSolaVez) {
    trazar();
    sesion::CargarConfiguracion(global, QStringLiteral("/"));
    EXPECT_EQ(lecturasDeAjustes(), 1);
    EXPECT_EQ(global.gConfiguracion.CantidadDecimales, QStringLiteral("2"));
    EXPECT_EQ(global.gConfiguracion.Periodo, 2024);
    EXPECT_EQ(global.gConfiguracion.TopDefault, QStringLiteral("1000"));
    EXPECT_EQ(global.gConfiguracion.CFondo, 0xFFFF00);
    EXPECT_TRUE(dialogos.mensajes().empty()) << dialogos.mensajes().front().texto.toStdString();
}

// What the program itself writes to the table is read back, not what was kept.
TEST_P(RondasAjustesEnUnMotor, LoQueEscribeLaPropiaSesionSeLeeDespues) {
    EXPECT_EQ(porCfg(QStringLiteral("MAYUSCULAS")), QStringLiteral("uno|aux uno"));
    global.DB.EjecutaConsultaSQL(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'dos' WHERE CLAVE = 'MAYUSCULAS'"));
    ASSERT_EQ(global.DB.gCnn().errors().Count(), 0);
    EXPECT_EQ(porCfg(QStringLiteral("MAYUSCULAS")), QStringLiteral("dos|aux uno"));
    global.DB.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NUEVA', 'n')"));
    EXPECT_EQ(porCfg(QStringLiteral("nueva")), QStringLiteral("n|"));
}

INSTANTIATE_TEST_SUITE_P(
    Motores, RondasAjustesEnUnMotor, ::testing::Values(Cual::Embebido, Cual::Servidor),
    [](const auto& i) { return i.param == Cual::Embebido ? "Embebido" : "Servidor"; });

// ---- The command time-out on the server, and a list's trips -----------------

class RondasTiempoEnElServidor : public ::testing::Test {
protected:
    void SetUp() override {
        QUINTARO_EXIGIR_POSTGRES();
        pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_rondas_tiempo"), true);
        ASSERT_TRUE(pg_->valida()) << pg_->error().toStdString();
        relevo_ = std::make_unique<prueba::ProxyTcp>(pg_->puerto().toInt());
        ASSERT_TRUE(relevo_->valido()) << relevo_->error().toStdString();
        pg_->prepararSesion(db_, pg_->origenDatosEnPuerto(relevo_->puerto()));
        db_.OpenServerADODB();
        ASSERT_TRUE(db_.gOpenFlag);
    }

    QString consultar(const QString& sentencia) { return prueba::primerValor(db_, sentencia); }

    std::unique_ptr<prueba::BasePostgres> pg_;
    std::unique_ptr<prueba::ProxyTcp> relevo_;
    prueba::DialogosGuion dialogos_;
    datos::DB_Dll db_{dialogos_};
};

// The first reading of a table costs one round trip, the statement's own:
// psqlODBC does not look its columns up in the server's catalogue, and the
// time-out is not switched off and on again around anything.
TEST_F(RondasTiempoEnElServidor, SeFijaUnaVezYNoAlrededorDeCadaConsultaDelControlador) {
    db_.gCnn().setCommandTimeout(360);
    EXPECT_EQ(consultar(QStringLiteral("SHOW statement_timeout")), QStringLiteral("6min"));
    const char* const tablas[] = {"MA_CUENTAS", "MV_CONCILIACION_CAB", "TA_MENU", "TA_TAREAS"};
    relevo_->reiniciarRondas();
    for (const char* t : tablas)
        EXPECT_NE(consultar(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t)), QStringLiteral("<cerrado>"));
    EXPECT_EQ(relevo_->rondas(), long(std::size(tablas)));

    // A changed time-out is the one the server applies from the next statement.
    db_.gCnn().setCommandTimeout(1);
    EXPECT_EQ(consultar(QStringLiteral("SHOW statement_timeout")), QStringLiteral("1s"));
    db_.gCnn().setCommandTimeout(360);
    EXPECT_EQ(consultar(QStringLiteral("SHOW statement_timeout")), QStringLiteral("6min"));
    EXPECT_TRUE(dialogos_.mensajes().empty()) << dialogos_.mensajes().front().texto.toStdString();
}

// A query that may bring a company's whole list (Flujo::Filas::Muchas) costs
// the one trip of any query when its rows fit in a block; only a larger one
// is read again from a cursor, and comes whole, in order.
TEST_F(RondasTiempoEnElServidor, UnaListaQueCabeEnUnTramoCuestaUnaRonda) {
    constexpr int PorTramo = int(ado::ProveedorPostgres::FilasPorTramo);
    const auto leer = [this](int filas) {
        ado::Flujo flujo;
        db_.AbrirFlujo(
            QStringLiteral("SELECT g FROM generate_series(1, %1) g ORDER BY g").arg(filas), flujo,
            ado::Flujo::Filas::Muchas);
        int leidas = 0;
        while (flujo.siguiente())
            if (flujo.valor(0).texto() == QString::number(leidas + 1)) ++leidas;
        return leidas;
    };
    EXPECT_EQ(leer(1), 1);  // the session's settings are made
    for (const int filas : {PorTramo / 2, PorTramo}) {
        relevo_->reiniciarRondas();
        EXPECT_EQ(leer(filas), filas);
        EXPECT_EQ(relevo_->rondas(), 1) << filas << " filas";
    }
    relevo_->reiniciarRondas();
    EXPECT_EQ(leer(PorTramo * 5 / 2), PorTramo * 5 / 2);
    EXPECT_GT(relevo_->rondas(), 3);  // asked for a block more, then from the cursor
    EXPECT_TRUE(dialogos_.mensajes().empty()) << dialogos_.mensajes().front().texto.toStdString();
}

// The session's settings go to the server with the first statement of a
// connection, in the same message. When that statement fails, or the
// transaction it ran in is rolled back or its COMMIT refused, the server
// undoes them with it: the next statement makes them again, dates day first
// included.
enum class Deshecho { SentenciaFallida, TransaccionDeshecha, ConfirmacionRechazada };

class RondasAjustesDeshechos : public RondasTiempoEnElServidor, public ::testing::WithParamInterface<Deshecho> {};

TEST_P(RondasAjustesDeshechos, LaSentenciaSiguienteLosVuelveAHacer) {
    ado::Connection cnn;
    cnn.Open(pg_->textoConexion());
    cnn.setCommandTimeout(7);
    auto ejecutar = [&](const char* sentencia) {
        try {
            cnn.Execute(QString::fromUtf8(sentencia));
        } catch (const std::exception&) {}
    };
    switch (GetParam()) {
        case Deshecho::SentenciaFallida: ejecutar("SELECT 1/0"); break;
        case Deshecho::TransaccionDeshecha:
            cnn.BeginTrans();
            ejecutar("SELECT 1");
            cnn.RollbackTrans();
            break;
        case Deshecho::ConfirmacionRechazada:
            // A unique key checked at the COMMIT: the statements pass, the COMMIT does not.
            cnn.BeginTrans();
            ejecutar("CREATE TEMP TABLE diferida (id int UNIQUE DEFERRABLE INITIALLY DEFERRED)");
            ejecutar("INSERT INTO diferida VALUES (1), (1)");
            EXPECT_THROW(cnn.CommitTrans(), std::exception);
            break;
    }

    ado::Recordset rs;
    rs.Open(
        QStringLiteral("SELECT current_setting('DateStyle') || ' ' || current_setting('statement_timeout'), "
                       "CAST('05/03/2024' AS date)"),
        cnn, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0L).Value().texto(), QStringLiteral("ISO, DMY 7s"));
    EXPECT_EQ(rs.Fields(1L).Value().aFechaHora().date().month(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Rondas, RondasAjustesDeshechos,
    ::testing::Values(Deshecho::SentenciaFallida, Deshecho::TransaccionDeshecha, Deshecho::ConfirmacionRechazada),
    [](const auto& i) {
        switch (i.param) {
            case Deshecho::SentenciaFallida: return "SentenciaFallida";
            case Deshecho::TransaccionDeshecha: return "TransaccionDeshecha";
            case Deshecho::ConfirmacionRechazada: return "ConfirmacionRechazada";
        }
        return "";
    });

}  // namespace
