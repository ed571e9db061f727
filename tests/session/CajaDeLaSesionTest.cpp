// The session's cash register on a copy of the demo database, without any
// window: its row written when the register table has none, and the text
// the banner shows for it.

#include "session/core/CajaDeLaSesion.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

struct CasoCaja {
    const char* nombre;
    const char* caja;    // gCaja before
    bool sinFilaDeLa1;   // the demo's register 1 removed first
    const char* numero;  // gCaja after
    const char* filas;   // its rows afterwards, "IdCajas|Descripcion"
    const char* panel;   // the banner's text
};

void PrintTo(const CasoCaja& c, std::ostream* os) { *os << c.nombre; }

class CajaDeLaSesionBanner : public ::testing::TestWithParam<CasoCaja> {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo_.valida()) << demo_.error().toStdString();
        ASSERT_TRUE(carpeta_.isValid());
        traza_ = carpeta_.filePath(QStringLiteral("traza.sql"));
        entorno_.cambiar([this](plataforma::Entorno& e) { e.trazaSql = traza_; });
        demo_.abrirSesion(global_.DB);
        ASSERT_TRUE(global_.DB.gOpenFlag);
    }
    void TearDown() override { entorno_.restaurar(); }

    // IdCajas|Descripcion of the rows whose trimmed code is `caja`.
    QStringList filas(const QString& caja) {
        ado::Recordset rs;
        global_.DB.AbrirRecordset(
            QStringLiteral("SELECT IdCajas, Descripcion FROM TA_CAJAS WHERE LTRIM(RTRIM(IdCajas)) = '") +
                QString(caja).replace(u'\'', QStringLiteral("''")) + u'\'',
            rs);
        QStringList resultado;
        for (; !rs.EOF_(); rs.MoveNext())
            resultado << rs.Fields(0L).Value().texto() + u'|' + rs.Fields(1L).Value().texto();
        return resultado;
    }

    QString traza() const {
        QFile f(traza_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    prueba::CopiaDemo demo_;
    QTemporaryDir carpeta_;
    QString traza_;
    prueba::EntornoFijado entorno_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
};

// The banner's steps in its order.
TEST_P(CajaDeLaSesionBanner, SeRegistraSoloSiFaltaYSeMuestraConLaDescripcionDeLaVista) {
    const CasoCaja& caso = GetParam();
    if (caso.sinFilaDeLa1) global_.DB.EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CAJAS WHERE IdCajas = '   1'"));
    global_.gCaja = QString::fromUtf8(caso.caja);
    QFile::remove(traza_);

    sesion::CajaDeLaSesion caja(global_);
    caja.completarNumero();
    caja.buscarDescripcion();
    caja.registrarSiFalta();
    const QString panel = caja.textoDelPanel();

    EXPECT_EQ(global_.gCaja, QString::fromUtf8(caso.numero));
    EXPECT_EQ(panel, QString::fromUtf8(caso.panel));
    const QString enviadas = traza();
    const bool insertada = enviadas.contains(QStringLiteral("INSERT INTO"));
    EXPECT_EQ(filas(global_.gCaja), QString::fromUtf8(caso.filas).split(u';'));
    // A register with its row is not inserted again, and the description
    // read once is not asked for twice.
    EXPECT_EQ(insertada, QByteArray(caso.nombre) != "Registrada") << enviadas.toStdString();
    if (!insertada) {
        EXPECT_EQ(enviadas.count(QStringLiteral("V_TA_Cajas")), 1) << enviadas.toStdString();
    }
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cajas, CajaDeLaSesionBanner,
    ::testing::Values(
        CasoCaja{"SinFila", "7", false, "7", "   7|CAJA 7", "7 CAJA 7"},
        CasoCaja{"Registrada", "2", false, "2", "   2|CAJA SUCURSAL FUNES", "2 CAJA SUCURSAL FUNES"},
        CasoCaja{"VaciaEsLa1", "", true, "1", "   1|CAJA 1", "1 CAJA 1"},
        // Both values go between quotes: the quote is doubled.
        CasoCaja{"ConComilla", "O'7", false, "O'7", " O'7|CAJA O'7", "O'7 CAJA O'7"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
