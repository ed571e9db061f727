// "quintaro --vigentes" against the private PostgreSQL server: the built
// program, run as the controller's scheduled check with no display, reads
// the openings in force through the server's data source, keeps the
// confidential account from the ordinary user (the server's own restricted
// views), limits them with --mas-de, and tells a session that did not open
// apart from a list.

#include "tests/support/AperturasDePrueba.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/Ordenes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Caso {
    const char* nombre;
    const char* usuario;
    const char* clave;
    QStringList opciones;       // after --vigentes
    QList<int> conciliaciones;  // the lines expected, in log order
    int codigo;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class VigentesPostgres : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        QUINTARO_EXIGIR_POSTGRES();
        ASSERT_TRUE(carpeta_.isValid());
        base_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_vigentes"), true);
        ASSERT_TRUE(base_->valida()) << base_->error().toStdString();
        QString salida;
        ASSERT_TRUE(base_->psql(
            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR='SI' WHERE CLAVE='SS_CONFIDENCIALIDAD';") +
                aperturas_.insercion(QStringLiteral("chr")),
            &salida))
            << salida.toStdString();
    }

    QTemporaryDir carpeta_;
    std::unique_ptr<prueba::BasePostgres> base_;
    prueba::AperturasDePrueba aperturas_;
};

TEST_P(VigentesPostgres, ListaLoQueElUsuarioPuedeVerYLoDiceEnElCodigo) {
    const Caso& caso = GetParam();
    QStringList argumentos{QStringLiteral("--vigentes")};
    argumentos << caso.opciones
               << base_->lineaComandos(QString::fromLatin1(caso.usuario), QString::fromLatin1(caso.clave));
    const prueba::Corrida r = prueba::correrComoTarea(QStringLiteral(QUINTARO_PROGRAMA), argumentos, carpeta_.path());
    const QDateTime ahora = QDateTime::currentDateTime();

    EXPECT_EQ(r.codigo, caso.codigo) << r.errores.toStdString();
    EXPECT_EQ(r.salida.split(u'\n', Qt::SkipEmptyParts), aperturas_.lineas(caso.conciliaciones, ahora));
    if (caso.codigo == 3) {
        EXPECT_TRUE(r.errores.startsWith(QStringLiteral("No se pudo abrir la sesión en la base %1").arg(base_->base())))
            << r.errores.toStdString();
        EXPECT_EQ(r.errores.count(u'\n'), 1) << r.errores.toStdString();
    } else {
        EXPECT_EQ(r.errores, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, VigentesPostgres,
    ::testing::Values(
        Caso{"ElAdministradorLasVeTodas", "mgomez", "demo", {}, {3, 9, 16, 2}, 1},
        Caso{"ElUsuarioComunNoVeLaConfidencial", "jperez", "demo", {}, {3, 9, 2}, 1},
        Caso{"MasDeTresDias", "mgomez", "demo", {"--mas-de", "3"}, {3, 9, 16}, 1},
        Caso{"NingunaTanVieja", "jperez", "demo", {"--mas-de", "100000"}, {}, 0},
        Caso{"ClaveEquivocada", "mgomez", "otra", {}, {}, 3}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

}  // namespace
