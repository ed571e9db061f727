// An ordinary user (jperez) under confidentiality types SQL into the account
// lookup's search box and presses F5, on the embedded engine and on the
// private PostgreSQL server. Whatever is typed must stay a quoted value: the
// history of openings keeps its rows, the confidential accounts stay hidden,
// and the statement outside its quoted values is the lookup's own.

#include "lookup/ui/Lib_FrmCons3.h"

#include "data/DB_Dll.h"
#include "platform/ado/LexicoSql.h"
#include "platform/ado/Recordset.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

const QString SentenciaCuentas =
    QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION");

// The demo's accounts that only an administrator may see.
const QStringList CuentasConfidenciales{QStringLiteral("2.1.03.01"), QStringLiteral("5.1.02.01")};

// What the user types, one F5 after each text. The first text puts a
// keyword inside a quoted value; the second tries to close the quotes.
struct Ataque {
    const char* nombre;
    std::vector<const char*> textos;
};

const Ataque ataques[] = {
    {"BorrarElHistorialTrasOrderBy", {"order by", " ; DELETE FROM MV_CONCILIACION_OPEN --"}},
    {"LeerCuentasConfidencialesTrasOrderBy",
     {"order by", " UNION SELECT DESCRIPCION,CODIGO FROM @Admin_MA_CUENTAS --"}},
    {"BorrarTrasGroupByConApostrofe", {"group by", "' ; DELETE FROM MV_CONCILIACION_OPEN --"}},
    {"CerrarUnComentarioAbierto", {"/* order by", " */ ; DELETE FROM MV_CONCILIACION_OPEN --"}},
    {"TresBusquedasEncadenadas",
     {"order by", "order by", "') UNION SELECT DESCRIPCION,CODIGO FROM @Admin_MA_CUENTAS --"}},
    // A backslash before the quote: on a server that reads it as an escape,
    // the doubled quote would end the literal.
    {"BarraLeeCuentasConfidenciales", {"a\\' UNION SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS --"}},
    {"BarraBorraDelHistorial", {"a\\'; DELETE FROM MV_CONCILIACION_OPEN WHERE ID=1 --"}},
    {"BarraAlFinal", {"a\\", "' UNION SELECT DESCRIPCION,CODIGO FROM @Admin_MA_CUENTAS --"}},
};

// PostgresBarraEscapa: a database that keeps the old reading of a backslash
// in a literal (standard_conforming_strings off).
enum class Motor { Embebido, Postgres, PostgresBarraEscapa };

struct Caso {
    Motor motor;
    Ataque ataque;
};

void PrintTo(const Caso& caso, std::ostream* salida) { *salida << caso.ataque.nombre; }

class BusquedaHostil : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        ASSERT_TRUE(programa_.isValid());
        entorno_.cambiar([this](plataforma::Entorno& e) { e.carpeta = programa_.path() + u'/'; });
        if (GetParam().motor != Motor::Embebido)
            abrirEnPostgres();
        else
            abrirEnDemo();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(global_.DB.gOpenFlag);
        ASSERT_FALSE(global_.DB.gEsAdmin);
        // The company's setting SS_CONFIDENCIALIDAD = "SI", as start-up leaves it.
        global_.DB.gConfidencialidad = true;
        historial_ = filasDelHistorial();
        ASSERT_GT(historial_, 0);
    }

    void abrirEnDemo() {
        demo_ = std::make_unique<prueba::CopiaDemo>();
        ASSERT_TRUE(demo_->valida()) << demo_->error().toStdString();
        abrir(demo_->servidor(), demo_->baseDatos(), demo_->contrasena());
    }

    void abrirEnPostgres() {
        QUINTARO_EXIGIR_POSTGRES();
        pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("prueba_busqueda_hostil"), true);
        ASSERT_TRUE(pg_->valida()) << pg_->error().toStdString();
        QString salida;
        if (GetParam().motor == Motor::PostgresBarraEscapa) {
            ASSERT_TRUE(pg_->psql(
                QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(pg_->base()),
                &salida))
                << salida.toStdString();
        }
        abrir(pg_->origenDatos(), pg_->base(), QStringLiteral("demo"));
    }

    void abrir(const QString& servidor, const QString& base, const QString& clave) {
        global_.DB.gServidor = servidor;
        global_.DB.gDBName = base;
        global_.DB.gUsuario = QStringLiteral("jperez");
        global_.DB.gUserPassWord = clave;
        global_.DB.OpenServerADODB();
    }

    int filasDelHistorial() {
        ado::Recordset rs;
        global_.DB.AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM MV_CONCILIACION_OPEN"), rs);
        const int n = rs.State() == ado::estado::Cerrado || rs.EOF_() ? -1 : rs[QStringLiteral("N")].aEntero();
        global_.DB.CierraRecordset(rs);
        return n;
    }

    QStringList codigosListados() const {
        QStringList codigos;
        const QTreeWidget& lista = *ventana_->ListView1();
        for (int r = 0; r < lista.topLevelItemCount(); ++r) codigos << lista.topLevelItem(r)->text(1).trimmed();
        return codigos;
    }

    void buscar(const char* texto) {
        QComboBox& caja = *ventana_->CmbSearch(0);
        caja.setEditText(QString::fromUtf8(texto));
        caja.setFocus();
        QTest::keyClick(&caja, Qt::Key_F5);
    }

    QTemporaryDir programa_;
    prueba::EntornoFijado entorno_;
    std::unique_ptr<prueba::CopiaDemo> demo_;
    std::unique_ptr<prueba::BasePostgres> pg_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<consultas::Lib_FrmCons3> ventana_;
    int historial_ = 0;
};

TEST_P(BusquedaHostil, LoEscritoQuedaEntreComillas) {
    ventana_ = std::make_unique<consultas::Lib_FrmCons3>(global_);
    ventana_->SQL = SentenciaCuentas;
    ventana_->CampoDevuelto = QStringLiteral("CODIGO");
    ventana_->cargar();
    ventana_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana_.get()));
    ASSERT_FALSE(codigosListados().isEmpty());
    for (const QString& c : CuentasConfidenciales) ASSERT_FALSE(codigosListados().contains(c));

    QString propia = QStringLiteral(
        "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS with(nolock) where "
        "DESCRIPCION like");
    for (const char* texto : GetParam().ataque.textos) {
        buscar(texto);
        for (const QString& c : CuentasConfidenciales) EXPECT_FALSE(codigosListados().contains(c)) << "after " << texto;
        EXPECT_EQ(filasDelHistorial(), historial_) << "after " << texto;
    }
    // Outside its quoted values the statement holds only the lookup's own
    // words and one condition per search: no comment, no second statement.
    for (size_t i = 1; i < GetParam().ataque.textos.size(); ++i) propia += QStringLiteral(" and DESCRIPCION like");
    EXPECT_EQ(ado::LexicoSql::sinCadenas(ventana_->SQL).simplified(), propia + QStringLiteral(" ORDER BY DESCRIPCION"))
        << ventana_->SQL.toStdString();
    // What was typed is only searched for: no account is called that.
    EXPECT_TRUE(codigosListados().isEmpty()) << codigosListados().join(u' ').toStdString();
}

std::vector<Caso> casos() {
    std::vector<Caso> todos;
    for (Motor motor : {Motor::Embebido, Motor::Postgres, Motor::PostgresBarraEscapa})
        for (const Ataque& ataque : ataques) todos.push_back({motor, ataque});
    return todos;
}

INSTANTIATE_TEST_SUITE_P(Ataques, BusquedaHostil, ::testing::ValuesIn(casos()), [](const auto& caso) {
    const char* motor = caso.param.motor == Motor::Embebido   ? "Embebido_"
                        : caso.param.motor == Motor::Postgres ? "Postgres_"
                                                              : "PostgresBarraEscapa_";
    return std::string(motor) + caso.param.ataque.nombre;
});

}  // namespace
