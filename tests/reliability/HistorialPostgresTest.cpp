// The whole log of openings read from the PostgreSQL server through the
// session, as the history dialog and the scheduled export read it: the
// statement with its joins, page limit, quoted user and states as the server
// takes them, the period applied to the rows, and the confidential account
// kept from the ordinary user (the server's own SS_MA_CUENTAS).

#include "data/DB_Dll.h"
#include "reconciliation/FrmConcHist.h"
#include "reconciliation/core/HistorialAperturas.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using conciliacion::HistorialAperturas;

struct Caso {
    const char* nombre;
    const char* usuarioSesion;
    HistorialAperturas::Filtro filtro;
    QStringList motivos;  // in log order
    // The database keeps the old reading of a backslash in a literal
    // (standard_conforming_strings off), as older companies' databases do.
    bool barraEscapa = false;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

const QString Comisiones = QStringLiteral("Falta registrar comisiones bancarias de marzo");
const QString PagosFebrero = QStringLiteral("Revisión de pagos a proveedores de febrero");
const QString Duplicados = QStringLiteral("Pagos duplicados a Distribuidora Norte");
const QString Auditoria = QStringLiteral("Consulta de auditoría externa");
const QString Sueldos = QStringLiteral("Sueldos: ajuste de cargas sociales");

class HistorialPostgres : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        QUINTARO_EXIGIR_POSTGRES();
        ASSERT_TRUE(carpeta_.isValid());
        entorno_.cambiar([this](plataforma::Entorno& e) { e.carpeta = carpeta_.path() + u'/'; });
        base_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_historial_confiabilidad"), true);
        ASSERT_TRUE(base_->valida()) << base_->error().toStdString();
        QString salida;
        ASSERT_TRUE(base_->psql(
            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR='SI' WHERE CLAVE='SS_CONFIDENCIALIDAD';"
                           "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) "
                           "VALUES ('             16', '%1', 'JPEREZ en PC:CONTAB-02', "
                           "'20/04/2024 12:00:00', 1);")
                .arg(Sueldos),
            &salida))
            << salida.toStdString();
        if (GetParam().barraEscapa) {
            ASSERT_TRUE(base_->psql(
                QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(base_->base()),
                &salida))
                << salida.toStdString();
        }
        global_.lineaComandos = [this] {
            return base_->lineaComandos(QString::fromLatin1(GetParam().usuarioSesion), QStringLiteral("demo"));
        };
        global_.terminarPrograma = [] {};
        sesion::InicioSistema(global_, 3);
        ASSERT_TRUE(global_.DB.gOpenFlag);
        ASSERT_TRUE(global_.DB.gConfidencialidad);
    }

    QTemporaryDir carpeta_;
    prueba::EntornoFijado entorno_;
    std::unique_ptr<prueba::BasePostgres> base_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
};

// Pages of 2 rows, so that the page limit and the next page's condition
// are the server's to get right.
TEST_P(HistorialPostgres, LeeLasAperturasQueCorresponden) {
    HistorialAperturas lector(global_.DB, global_.gUtilidades, GetParam().filtro);
    QList<HistorialAperturas::Fila> filas;
    while (!lector.terminado() && !lector.fallo()) lector.leer(2, filas);
    EXPECT_FALSE(lector.fallo());
    QStringList motivos;
    for (const HistorialAperturas::Fila& f : filas) motivos << f.motivo;
    EXPECT_EQ(motivos, GetParam().motivos);
    EXPECT_TRUE(dialogos_.mensajes().empty()) << dialogos_.mensajes().front().texto.toStdString();
    for (const HistorialAperturas::Fila& f : filas) {
        if (f.motivo != PagosFebrero) continue;
        EXPECT_EQ(f.conciliacion, QStringLiteral("9"));
        EXPECT_EQ(f.cuenta, QStringLiteral("2.1.01.01"));
        EXPECT_EQ(f.descripcion, QStringLiteral("Proveedores"));
        EXPECT_EQ(f.estado, QStringLiteral("ABIERTA"));
    }
}

HistorialAperturas::Filtro filtro(QDate desde, QDate hasta, QString usuario, HistorialAperturas::Estado estado) {
    return {desde, hasta, std::move(usuario), estado};
}

const QDate Abril1(2024, 4, 1), Abril30(2024, 4, 30);
using E = HistorialAperturas::Estado;

INSTANTIATE_TEST_SUITE_P(
    Casos, HistorialPostgres,
    ::testing::Values(
        Caso{
            "AbrilAdministrador",
            "mgomez",
            filtro(Abril1, Abril30, {}, E::Todos),
            {Comisiones, PagosFebrero, Duplicados, Auditoria, Sueldos}},
        Caso{
            "AbrilUsuarioComun",
            "jperez",
            filtro(Abril1, Abril30, {}, E::Todos),
            {Comisiones, PagosFebrero, Duplicados, Auditoria}},
        Caso{
            "VigentesDeJperez",
            "mgomez",
            filtro({}, {}, QStringLiteral("jperez"), E::Vigentes),
            {PagosFebrero, Sueldos}},
        Caso{"CerradasDeAbril", "mgomez", filtro(Abril1, Abril30, {}, E::Cerradas), {Duplicados, Auditoria}},
        Caso{"ComillaEnElUsuario", "mgomez", filtro({}, {}, QStringLiteral("x' OR '1'='1"), E::Todos), {}},
        Caso{"ComodinEnElUsuario", "jperez", filtro({}, {}, QStringLiteral("%"), E::Todos), {}},
        Caso{
            "BarraYComillaEnElUsuario", "jperez", filtro({}, {}, QStringLiteral("x\\' OR 1=1 --"), E::Todos), {}, true},
        Caso{"BarraAlFinalDelUsuario", "jperez", filtro({}, {}, QStringLiteral("JPEREZ\\"), E::Todos), {}, true}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

// One reconciliation's history, from the main window's row: an ordinary
// user under confidentiality sees none of the openings of a reconciliation
// whose account is kept from them (the demo's 16, account 2.1.03.01), as
// the whole log hides them; the administrator sees them. The grid keeps its
// headings either way.
class HistorialPostgresUnaConciliacion : public HistorialPostgres {};

TEST_P(HistorialPostgresUnaConciliacion, LaCuentaConfidencialNoMuestraSusAperturas) {
    conciliacion::FrmConcHist dialogo(global_, dialogos_);
    dialogo.IdConc = QStringLiteral("16");
    dialogo.Cuenta = QStringLiteral("2.1.03.01");
    dialogo.CargarHistorial();
    const QTableWidget& grilla = dialogo.grilla();
    QStringList encabezados, motivos;
    for (int k = 0; k < grilla.columnCount(); ++k) encabezados << grilla.horizontalHeaderItem(k)->text();
    for (int fila = 0; fila < grilla.rowCount(); ++fila) motivos << grilla.item(fila, 2)->text();
    EXPECT_EQ(encabezados, (QStringList{"FECHA", "USUARIO", "MOTIVO", "ESTADO"}));
    EXPECT_EQ(motivos, GetParam().motivos);
    EXPECT_TRUE(dialogos_.mensajes().empty()) << dialogos_.mensajes().front().texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, HistorialPostgresUnaConciliacion,
    ::testing::Values(Caso{"Administrador", "mgomez", {}, {Sueldos}}, Caso{"UsuarioComun", "jperez", {}, {}}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nombre); });

}  // namespace
