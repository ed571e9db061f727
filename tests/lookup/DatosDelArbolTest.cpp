// The tree lookup's database work without its window, on a copy of the demo
// company database through the embedded engine's ODBC driver: the family
// statement and its relatives, a statement's rows as the tree reads them,
// and the value a picked or checked code returns.

#include "lookup/core/DatosDelArbol.h"

#include "data/DB_Dll.h"
#include "platform/RuntimeError.h"
#include "session/utility_component/Utilidades.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using consultas::DatosDelArbol;

class DatosDelArbolDemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        sesion = std::make_unique<datos::DB_Dll>(dialogos);
        demo.abrirSesion(*sesion);
        ASSERT_TRUE(sesion->gOpenFlag);
        // The family statement names its view with SQL Server's owner, dbo;
        // the embedded engine finds it when the database is also known by
        // that name.
        ejecutar(QStringLiteral("ATTACH DATABASE '%1' AS dbo").arg(demo.archivo()));
        datos = std::make_unique<DatosDelArbol>(*sesion, utilidades);
    }

    void ejecutar(const QString& sentencia) {
        sesion->EjecutaConsultaSQL(sentencia);
        ASSERT_EQ(sesion->gCnn().errors().Count(), 0) << sentencia.toStdString();
    }

    // Each family's code with the code it hangs under ("" for the root), in
    // the order the family statement gives them.
    QStringList familiasConPariente() {
        QString sql;
        QStringList leidas;
        for (const DatosDelArbol::Fila& fila : datos->familias(sql)) {
            const DatosDelArbol::Rama rama = datos->ramaDeFamilia(fila);
            leidas << rama.codigo + QStringLiteral("<") + rama.pariente;
        }
        return leidas;
    }

    prueba::CopiaDemo demo;
    prueba::DialogosGuion dialogos;
    utilidades::Utilidades utilidades{dialogos};
    std::unique_ptr<datos::DB_Dll> sesion;
    std::unique_ptr<DatosDelArbol> datos;
};

TEST_F(DatosDelArbolDemo, CadaFamiliaLlegaEnOrdenConSuPariente) {
    EXPECT_EQ(familiasConPariente(), (QStringList{"01<", "0101<01", "0102<01", "02<", "0201<02", "99<"}));
    // Without 02, the greatest shorter code before 0201 is 01.
    ejecutar(QStringLiteral("DELETE FROM TA_FAMILIAS WHERE IdFamilia = '02'"));
    EXPECT_EQ(familiasConPariente(), (QStringList{"01<", "0101<01", "0102<01", "0201<01", "99<"}));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DatosDelArbolDemo, LaSentenciaDeFamiliasReemplazaLaDadaYQuedaComoLaEnvioLaSesion) {
    QString sql = QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS");
    EXPECT_TRUE(DatosDelArbol::esDeFamilias(sql));
    EXPECT_FALSE(DatosDelArbol::esDeFamilias(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS")));
    datos->familias(sql);
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ")))
        << sql.toStdString();
    // The session took the administrator's marker out of the text it sent.
    EXPECT_FALSE(sql.contains(QStringLiteral("@Admin_"), Qt::CaseInsensitive)) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("FROM v_ta_familias a"))) << sql.toStdString();
}

TEST_F(DatosDelArbolDemo, LasFilasDeUnaSentenciaSeLeenTodasYEnSuOrden) {
    ejecutar(QStringLiteral("CREATE TABLE T_CODIGOS (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(20), OTRA INTEGER)"));
    ejecutar(QStringLiteral("INSERT INTO T_CODIGOS VALUES ('2', 'dos', 1), ('10', NULL, 2), ('1', 'uno', 3)"));
    QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION, OTRA FROM @Admin_T_CODIGOS ORDER BY OTRA DESC");
    QStringList textos;
    for (const DatosDelArbol::Fila& fila : datos->filas(sql)) {
        EXPECT_EQ(fila.size(), 3);
        textos << datos->ramaAutomatica(fila).texto;
    }
    // A null description reads as an empty text.
    EXPECT_EQ(textos, (QStringList{"1 - uno", "10 - ", "2 - dos"}));
    EXPECT_EQ(sql, QStringLiteral("SELECT CODIGO, DESCRIPCION, OTRA FROM T_CODIGOS ORDER BY OTRA DESC"));

    QString vacia = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS WHERE CODIGO = 'ninguno'");
    EXPECT_TRUE(datos->filas(vacia).isEmpty());
}

// A row without the column the build asks for fails that row alone, with
// run-time error 9, so that the build's error dialog can pass over it.
TEST_F(DatosDelArbolDemo, UnaFilaSinLaColumnaPedidaDaElError9) {
    QString sql = QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = '1.1.01.01'");
    const QVector<DatosDelArbol::Fila> filas = datos->filas(sql);
    ASSERT_EQ(filas.size(), 1);
    try {
        datos->ramaAutomatica(filas.front());
        FAIL() << "a row of one column has no description";
    } catch (const plataforma::RuntimeError& error) {
        EXPECT_EQ(error.Number(), 9);
    }
    EXPECT_THROW(datos->ramaDeFamilia(filas.front()), plataforma::RuntimeError);
}

struct CasoValor {
    const char* campo;
    const char* codigo;
    std::optional<const char*> elegido;  // nothing: the window keeps its value
    std::optional<const char*> marcado;  // nothing: no value is added
};

TEST_F(DatosDelArbolDemo, CadaColumnaDevuelveSuValor) {
    const CasoValor casos[] = {
        {"IDFAMILIA", "0101", "0101", "0101"},
        {"idfamilia", "zz", "", "zz"},  // a checked code is taken as it is
        {"IDPOSICION", "4802.56", "4802.56", "4802.56"},
        {"IdPosicion", "0000.00", "", std::nullopt},        // a position that does not exist adds nothing
        {"CODIGO", "VTA", "VTA", "VTA"},                    // a cost centre
        {"Codigo", "1.1.01.01", "1.1.01.01", "1.1.01.01"},  // an account
        {"CODIGO", "0101", "", "0101"},                     // neither
        {"DESCRIPCION", "1.1.01.01", std::nullopt, std::nullopt},
    };
    for (const CasoValor& caso : casos) {
        const QString campo = QString::fromLatin1(caso.campo);
        const QString codigo = QString::fromLatin1(caso.codigo);
        const auto texto = [](const std::optional<const char*>& v) {
            return v ? std::optional<QString>(QString::fromLatin1(*v)) : std::nullopt;
        };
        EXPECT_EQ(datos->valorElegido(campo, codigo), texto(caso.elegido)) << caso.campo << " " << caso.codigo;
        EXPECT_EQ(datos->valorMarcado(campo, codigo), texto(caso.marcado)) << caso.campo << " " << caso.codigo;
    }
    // A checked family or code loses its surrounding blanks.
    EXPECT_EQ(datos->valorMarcado(QStringLiteral("CODIGO"), QStringLiteral(" 01 ")), QStringLiteral("01"));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DatosDelArbolDemo, UnCodigoQueEsCentroYCuentaEsElCentroSinBuscarLaCuenta) {
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('ADM', 'Cuenta homónima')"));
    QTemporaryDir carpeta;
    const QString traza = carpeta.filePath(QStringLiteral("traza.sql"));
    std::optional<QString> valor;
    {
        prueba::EntornoFijado trazada([&](plataforma::Entorno& e) { e.trazaSql = traza; });
        valor = datos->valorElegido(QStringLiteral("CODIGO"), QStringLiteral("ADM"));
    }
    EXPECT_EQ(valor, QStringLiteral("ADM"));
    QFile f(traza);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sentencias = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(sentencias.contains(QStringLiteral("TA_CCOSTO"))) << sentencias.toStdString();
    EXPECT_FALSE(sentencias.contains(QStringLiteral("MA_CUENTAS"))) << sentencias.toStdString();
}

}  // namespace
