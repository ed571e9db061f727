// The usage log's row at a start-up that meets another workstation's write
// lock, on the embedded engine and on the private PostgreSQL server: the row
// is written once the lock clears and the user asks again, or the program
// does not go on; it is never given up in silence.

#include "data/DB_Dll.h"
#include "platform/Dialogos.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/EntornoFijado.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

namespace estilo = plataforma::estilo;
namespace respuesta = plataforma::respuesta;

const QString TituloRegistro = QStringLiteral("Registro de uso");

// The user at the start-up: every box is kept; the question about the usage
// log is answered by `alPreguntar`, any other box with OK.
class Usuario : public plataforma::Dialogos {
public:
    struct Caja {
        QString texto;
        int estilo;
        QString titulo;
    };
    std::function<int()> alPreguntar;
    std::vector<Caja> cajas;

    int mensaje(const QString& texto, int estiloCaja, const QString& titulo) override {
        cajas.push_back({texto, estiloCaja, titulo});
        if (titulo == TituloRegistro && alPreguntar) return alPreguntar();
        return respuesta::Aceptar;
    }
    QString entrada(const QString&, const QString&, const QString&) override { return {}; }
    QString elegirFecha(const QDate&) override { return {}; }
};

enum class Motor { Embebido, Postgres };

class RegistroAccesoBloqueo : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        ASSERT_TRUE(programa_.isValid());
        entorno_.cambiar([this](plataforma::Entorno& e) {
            e.carpeta = programa_.path() + u'/';
            e.esperaEscrituraMs = 300;  // each wait for the lock, short
        });
        if (GetParam() == Motor::Postgres) {
            QUINTARO_EXIGIR_POSTGRES();
            pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_registro_bloqueo"), true);
            ASSERT_TRUE(pg_->valida()) << pg_->error().toStdString();
            linea_ = pg_->lineaComandos(QStringLiteral("mgomez"), QStringLiteral("demo"));
            otroPuesto_.Open(pg_->textoConexion());
        } else {
            demo_ = std::make_unique<prueba::CopiaDemo>();
            ASSERT_TRUE(demo_->valida()) << demo_->error().toStdString();
            linea_ = demo_->lineaComandos();
            otroPuesto_.Open(demo_->textoConexion());
        }
        filasAntes_ = filas();
    }

    // Another workstation in the middle of a write: its transaction holds
    // the lock an INSERT into the usage log waits for.
    void bloquear() {
        otroPuesto_.Execute(QStringLiteral("BEGIN TRANSACTION"));
        if (GetParam() == Motor::Postgres)
            otroPuesto_.Execute(QStringLiteral("LOCK TABLE Control_Acceso IN EXCLUSIVE MODE"));
    }
    void liberar() { otroPuesto_.Execute(QStringLiteral("ROLLBACK TRANSACTION")); }

    long filas() {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso"), otroPuesto_);
        return rs.Fields(0L).Value().texto().toLong();
    }

    // The start-up as the program runs it; answers whether it asked to end.
    bool arrancar() {
        bool terminado = false;
        global_.lineaComandos = [this] { return linea_; };
        global_.terminarPrograma = [&terminado] { terminado = true; };
        sesion::InicioSistema(global_, 3);
        return terminado;
    }

    long preguntas() const {
        long n = 0;
        for (const auto& c : usuario_.cajas) n += c.titulo == TituloRegistro;
        return n;
    }

    QTemporaryDir programa_;
    prueba::EntornoFijado entorno_;
    std::unique_ptr<prueba::CopiaDemo> demo_;
    std::unique_ptr<prueba::BasePostgres> pg_;
    ado::Connection otroPuesto_;
    QString linea_;
    long filasAntes_ = 0;
    Usuario usuario_;
    sesion::Global global_{usuario_};
};

// The lock is still held at the first question (the user asks again too
// soon), and gone at the second: the row is written, and the program goes on.
TEST_P(RegistroAccesoBloqueo, LaFilaSeEscribeCuandoElBloqueoTermina) {
    bloquear();
    int preguntado = 0;
    usuario_.alPreguntar = [&] {
        if (++preguntado == 2) liberar();
        return respuesta::Reintentar;
    };
    EXPECT_FALSE(arrancar());
    EXPECT_TRUE(global_.DB.gOpenFlag);
    EXPECT_EQ(preguntas(), 2);
    EXPECT_EQ(filas(), filasAntes_ + 1);
    ASSERT_FALSE(usuario_.cajas.empty());
    EXPECT_TRUE(usuario_.cajas.front().texto.startsWith(QStringLiteral("Otro puesto está escribiendo")))
        << usuario_.cajas.front().texto.toStdString();
    for (const auto& c : usuario_.cajas) {
        if (c.titulo != TituloRegistro) continue;
        EXPECT_EQ(c.estilo, estilo::ReintentarCancelar | estilo::Exclamacion);
        EXPECT_TRUE(c.texto.contains(QStringLiteral("no se pudo registrar su ingreso"))) << c.texto.toStdString();
    }
}

// The user gives up: the program does not go on unrecorded.
TEST_P(RegistroAccesoBloqueo, SinLaFilaElProgramaNoSigue) {
    bloquear();
    usuario_.alPreguntar = [] { return respuesta::Cancelar; };
    EXPECT_TRUE(arrancar());
    EXPECT_EQ(preguntas(), 1);
    liberar();
    EXPECT_EQ(filas(), filasAntes_);
}

INSTANTIATE_TEST_SUITE_P(
    Motores, RegistroAccesoBloqueo, ::testing::Values(Motor::Embebido, Motor::Postgres),
    [](const auto& caso) { return std::string(caso.param == Motor::Postgres ? "Postgres" : "Embebido"); });

}  // namespace
