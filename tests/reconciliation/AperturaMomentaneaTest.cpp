// The momentary opening without any window, on the demo company of the
// embedded engine (through its ODBC driver) and of the PostgreSQL server:
// what stays committed, what the session sends, and the outcome answered
// when the database refuses the batch, when the header changed under it and
// when the answer to its COMMIT is lost.

#include "reconciliation/core/AperturaMomentanea.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/ProxyTcp.h"
#include "session/utility_component/Utilidades.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using conciliacion::AperturaMomentanea;
using Resultado = AperturaMomentanea::Resultado;
using Cabecera = AperturaMomentanea::Cabecera;

// The demo's finalised reconciliations, in their stored form.
const QString Finalizada = QStringLiteral("              1");
const QString OtraFinalizada = QStringLiteral("              5");
const QString Usuario = QStringLiteral("MGOMEZ en PC:CONTAB-01");
// The workstation's general date-and-time form under es_AR.
const QRegularExpression FechaHoraGeneral(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));

enum class Motor { Embebido, Postgres };

std::string nombreMotor(const ::testing::TestParamInfo<Motor>& caso) {
    return caso.param == Motor::Postgres ? "Postgres" : "Embebido";
}

// A session on a fresh demo company of one engine, every statement it sends
// traced to a file.
class AperturaMomentaneaEnCadaMotor : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (postgres()) QUINTARO_EXIGIR_POSTGRES();
        ASSERT_TRUE(carpeta_.isValid());
        if (postgres())
            pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_apertura_momentanea"), true);
        else
            demo_ = std::make_unique<prueba::CopiaDemo>();
        const QString error = pg_ ? pg_->error() : demo_->error();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        traza_ = carpeta_.filePath(QStringLiteral("traza.sql"));
        entorno_.cambiar([this](plataforma::Entorno& e) { e.trazaSql = traza_; });
    }
    void TearDown() override {
        sesion_.reset();
        // A test that failed half-way must not leave the next one without server.
        if (pg_ && !prueba::BasePostgres::respondeServidor()) prueba::BasePostgres::arrancarServidor();
        entorno_.restaurar();
    }

    bool postgres() const { return GetParam() == Motor::Postgres; }

    // Opens the session (on PostgreSQL through the data source `origen`,
    // when given) and forgets what opening it sent.
    void abrirSesion(const QString& origen = {}) {
        sesion_ = std::make_unique<datos::DB_Dll>(dialogos_);
        sesion_->terminarPrograma = [] {};
        if (pg_) {
            pg_->prepararSesion(*sesion_, origen);
            sesion_->OpenServerADODB();
        } else {
            demo_->abrirSesion(*sesion_);
        }
        ASSERT_TRUE(sesion_->gOpenFlag);
        QFile::remove(traza_);
    }

    AperturaMomentanea apertura() { return AperturaMomentanea(*sesion_, utilidades_); }

    // A statement of another workstation, on a connection of its own.
    void otroPuesto(const QString& sentencia) const {
        if (pg_) {
            QString salida;
            ASSERT_TRUE(pg_->psql(sentencia, &salida)) << salida.toStdString();
            return;
        }
        ado::Connection otra;
        otra.Open(demo_->textoConexion());
        otra.Execute(sentencia);
    }

    // What another connection reads: only what was committed.
    QStringList confirmado(const QString& consulta) const {
        ado::Connection otra;
        otra.Open(pg_ ? pg_->textoConexion() : demo_->textoConexion());
        ado::Recordset rs;
        rs.Open(consulta, otra);
        QStringList filas;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList campos;
            for (long i = 0; i < rs.FieldCount(); ++i) campos << rs.Fields(i).Value().texto();
            filas << campos.join(u'|');
        }
        return filas;
    }
    QString finalizada(const QString& id) const {
        ado::Connection otra;
        otra.Open(pg_ ? pg_->textoConexion() : demo_->textoConexion());
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Finalizada FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION = '%1'").arg(id), otra);
        if (rs.EOF_()) return QStringLiteral("<sin fila>");
        return rs.Fields(0L).Value().aBooleano() ? QStringLiteral("1") : QStringLiteral("0");
    }
    // MOTIVO|USUARIO|FECHA|ESTADO of the reconciliation's log rows.
    QStringList aperturas(const QString& id) const {
        return confirmado(QStringLiteral("SELECT MOTIVO, USUARIO, FECHA, ESTADO FROM MV_CONCILIACION_OPEN "
                                         "WHERE IDCONCILIACION = '%1' ORDER BY ID")
                              .arg(id));
    }

    // The statements sent since the session opened.
    QString traza() const {
        QFile f(traza_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Whether the trace holds each of `textos`, in that order.
    bool enOrden(const QStringList& textos) const {
        const QString enviadas = traza();
        qsizetype desde = 0;
        for (const QString& t : textos) {
            desde = enviadas.indexOf(t, desde);
            if (desde < 0) return false;
            desde += t.size();
        }
        return true;
    }

    QTemporaryDir carpeta_;
    QString traza_;
    prueba::EntornoFijado entorno_;
    // The demo company on one of the two engines.
    std::unique_ptr<prueba::CopiaDemo> demo_;
    std::unique_ptr<prueba::BasePostgres> pg_;
    prueba::DialogosGuion dialogos_;
    utilidades::Utilidades utilidades_{dialogos_};
    std::unique_ptr<datos::DB_Dll> sesion_;
};

const QString Lote = QStringLiteral(
    "BEGIN TRANSACTION\r\nINSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION,MOTIVO,USUARIO,FECHA,ESTADO) "
    "VALUES ('              1','  revisar ''extracto''\r\nde enero','MGOMEZ en PC:CONTAB-01','%1',1)"
    "\r\nUPDATE MV_CONCILIACION_CAB SET FINALIZADA = 0 WHERE IDCONCILIACION = '              1' "
    "AND FINALIZADA = 1");

// ---- An opening that stays ---------------------------------------------------------

// The reason goes in as typed (leading blanks, quotes), its lines ended by
// CR LF; the log row and the state change are committed together.
TEST_P(AperturaMomentaneaEnCadaMotor, AbreEnUnaTransaccionYGuardaElMotivoComoSeEscribio) {
    abrirSesion();
    const AperturaMomentanea::Desenlace d =
        apertura().abrir(Finalizada, QStringLiteral("  revisar 'extracto'\nde enero"), Usuario);

    EXPECT_EQ(d.resultado, Resultado::Abierta);
    EXPECT_TRUE(d.abierta());
    EXPECT_FALSE(d.reintentable());
    EXPECT_EQ(d.cabecera(), Cabecera::SinLeer);
    EXPECT_TRUE(d.falla.isNull());
    EXPECT_TRUE(FechaHoraGeneral.match(d.fecha).hasMatch()) << d.fecha.toStdString();
    EXPECT_EQ(finalizada(Finalizada), QStringLiteral("0"));
    EXPECT_EQ(
        aperturas(Finalizada),
        QStringList{QStringLiteral("  revisar 'extracto'\r\nde enero|") + Usuario + u'|' + d.fecha + u'|' + u'1'});
    // One batch, then its COMMIT.
    EXPECT_TRUE(enOrden({Lote.arg(d.fecha), QStringLiteral(" COMMIT TRANSACTION\n")})) << traza().toStdString();
    EXPECT_FALSE(traza().contains(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(dialogos_.mensajes().empty());
    EXPECT_EQ(finalizada(OtraFinalizada), QStringLiteral("1"));
}

// ---- Refused before anything is sent --------------------------------------------------

struct CasoPrevio {
    const char* nombre;
    const char* id;
    const char* motivo;
    Resultado resultado;
};

TEST_P(AperturaMomentaneaEnCadaMotor, UnMotivoVacioOLargoOSinNumeroNoEnviaNada) {
    abrirSesion();
    const CasoPrevio casos[] = {
        {"SoloBlancos", "              1", " \n\t \n", Resultado::SinMotivo},
        {"Vacio", "              1", "", Resultado::SinMotivo},
        // 498 characters, a line break and one more: 501 in the column.
        {"UnoDeMas", "              1", nullptr, Resultado::MotivoLargo},
        {"SinNumero", "               ", "motivo", Resultado::SinNumero},
    };
    for (const CasoPrevio& caso : casos) {
        const QString motivo =
            caso.motivo ? QString::fromUtf8(caso.motivo) : QString(498, u'x') + QStringLiteral("\ny");
        const AperturaMomentanea::Desenlace d = apertura().abrir(QString::fromUtf8(caso.id), motivo, Usuario);
        EXPECT_EQ(d.resultado, caso.resultado) << caso.nombre;
        EXPECT_FALSE(d.abierta()) << caso.nombre;
        EXPECT_EQ(d.reintentable(), caso.resultado != Resultado::SinNumero) << caso.nombre;
    }
    EXPECT_FALSE(traza().contains(QStringLiteral("TRANSACTION"))) << traza().toStdString();
    EXPECT_EQ(finalizada(Finalizada), QStringLiteral("1"));
    EXPECT_TRUE(aperturas(Finalizada).isEmpty());
    // Exactly the column's size is taken.
    EXPECT_EQ(
        apertura().abrir(Finalizada, QString(497, u'x') + QStringLiteral("\ny"), Usuario).resultado,
        Resultado::Abierta);
}

// The reason's limit is the log column's size as the engine's catalogue has it.
TEST_P(AperturaMomentaneaEnCadaMotor, ElLimiteDelMotivoEsElDeLaColumna) {
    abrirSesion();
    EXPECT_EQ(apertura().motivo().largoMaximo(), 500);
    if (postgres()) {
        otroPuesto(QStringLiteral("ALTER TABLE MV_CONCILIACION_OPEN ALTER COLUMN MOTIVO TYPE VARCHAR(800)"));
        EXPECT_EQ(apertura().motivo().largoMaximo(), 800);
    }
}

// ---- A batch the database refuses -------------------------------------------------------

struct CasoFalla {
    const char* nombre;
    const char* embebido;     // what makes the embedded engine refuse it
    const char* postgres;     // and the server
    const char* descripcion;  // part of the database's own words (either engine)
    const char* restaurarEmbebido;
    const char* restaurarPostgres;
};

const CasoFalla casosFalla[] = {
    // The insert goes through, the update is refused.
    {"ActualizacionRechazada",
     "CREATE TRIGGER BLOQUEO_CAB BEFORE UPDATE ON MV_CONCILIACION_CAB "
     "WHEN OLD.IDCONCILIACION = '              1' "
     "BEGIN SELECT RAISE(ABORT, 'Conciliacion bloqueada por auditoria'); END",
     "CREATE FUNCTION bloqueo_cab() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
     "RAISE EXCEPTION 'Conciliacion bloqueada por auditoria'; END $$; "
     "CREATE TRIGGER bloqueo_cab BEFORE UPDATE ON MV_CONCILIACION_CAB FOR EACH ROW "
     "WHEN (OLD.IDCONCILIACION = '              1') EXECUTE FUNCTION bloqueo_cab()",
     "Conciliacion bloqueada por auditoria", "DROP TRIGGER BLOQUEO_CAB",
     "DROP TRIGGER bloqueo_cab ON MV_CONCILIACION_CAB"},
    // The insert is refused: the log table is missing.
    {"TablaDeAperturasRenombrada", "ALTER TABLE MV_CONCILIACION_OPEN RENAME TO MV_CONCILIACION_OPEN_VIEJA",
     "ALTER TABLE MV_CONCILIACION_OPEN RENAME TO MV_CONCILIACION_OPEN_VIEJA", "_open",
     "ALTER TABLE MV_CONCILIACION_OPEN_VIEJA RENAME TO MV_CONCILIACION_OPEN",
     "ALTER TABLE MV_CONCILIACION_OPEN_VIEJA RENAME TO MV_CONCILIACION_OPEN"},
};

class AperturaMomentaneaRechazada : public AperturaMomentaneaEnCadaMotor {};

// Nothing stays, the outcome carries the database's words, and the session
// is out of the transaction: once the cause is gone the same opening works.
TEST_P(AperturaMomentaneaRechazada, NadaQuedaYLaMismaAperturaFuncionaDespues) {
    for (const CasoFalla& caso : casosFalla) {
        SCOPED_TRACE(caso.nombre);
        abrirSesion();
        otroPuesto(QString::fromUtf8(postgres() ? caso.postgres : caso.embebido));
        QFile::remove(traza_);

        const AperturaMomentanea::Desenlace d = apertura().abrir(Finalizada, QStringLiteral("rechazada"), Usuario);

        EXPECT_EQ(d.resultado, Resultado::Fallida);
        EXPECT_TRUE(d.reintentable());
        EXPECT_FALSE(d.abierta());
        EXPECT_EQ(d.cabecera(), Cabecera::SinLeer);
        EXPECT_TRUE(d.falla.contains(QString::fromUtf8(caso.descripcion), Qt::CaseInsensitive))
            << d.falla.toStdString();
        EXPECT_TRUE(enOrden({QStringLiteral("BEGIN TRANSACTION"), QStringLiteral(" ROLLBACK TRANSACTION\n")}))
            << traza().toStdString();
        EXPECT_FALSE(traza().contains(QStringLiteral("COMMIT"))) << traza().toStdString();
        EXPECT_EQ(finalizada(Finalizada), QStringLiteral("1"));
        if (QByteArray(caso.nombre) != "TablaDeAperturasRenombrada") {
            EXPECT_TRUE(aperturas(Finalizada).isEmpty());
        }

        otroPuesto(QString::fromUtf8(postgres() ? caso.restaurarPostgres : caso.restaurarEmbebido));
        EXPECT_TRUE(aperturas(Finalizada).isEmpty());
        EXPECT_EQ(apertura().abrir(Finalizada, QStringLiteral("rechazada"), Usuario).resultado, Resultado::Abierta);
        EXPECT_EQ(finalizada(Finalizada), QStringLiteral("0"));
        EXPECT_EQ(aperturas(Finalizada).size(), 1);
        // Put back for the next case.
        otroPuesto(QStringLiteral("DELETE FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1'").arg(Finalizada));
        otroPuesto(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET FINALIZADA = 1 WHERE IDCONCILIACION = '%1'")
                       .arg(Finalizada));
    }
}

// ---- The header changed under the opening ---------------------------------------------

struct CasoCabecera {
    const char* nombre;
    const char* cambio;  // another workstation's, after the list was loaded
    Resultado resultado;
    Cabecera cabecera;
};

// A finalised reconciliation of the test's own, without movements.
const QString Propia = QStringLiteral("             77");

const CasoCabecera casosCabecera[] = {
    {"OtroPuestoLaAbrio", "UPDATE MV_CONCILIACION_CAB SET FINALIZADA = 0 WHERE IDCONCILIACION = '             77'",
     Resultado::YaAbierta, Cabecera::NoFinalizada},
    {"OtroPuestoLaBorro", "DELETE FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION = '             77'",
     Resultado::Inexistente, Cabecera::Inexistente},
    {"OtroPuestoLaRenumero",
     "UPDATE MV_CONCILIACION_CAB SET IDCONCILIACION = '             78' WHERE IDCONCILIACION = '             77'",
     Resultado::Inexistente, Cabecera::Inexistente},
};

class AperturaMomentaneaTrasOtroPuesto : public AperturaMomentaneaEnCadaMotor {};

// Nothing is recorded, and the outcome says what the header holds now: the
// list row shows it without trying again.
TEST_P(AperturaMomentaneaTrasOtroPuesto, NadaSeRegistraYSeSabeQueTieneLaCabecera) {
    for (const CasoCabecera& caso : casosCabecera) {
        SCOPED_TRACE(caso.nombre);
        abrirSesion();
        otroPuesto(
            QStringLiteral("INSERT INTO MV_CONCILIACION_CAB (IDCONCILIACION,Cuenta,Fecha,Observaciones,FechaDesde,"
                           "FechaHasta,fechadesde2,fechahasta2,Tipo,Finalizada) VALUES ('%1','1.1.02.01',"
                           "'2024-01-31','de la prueba','2024-01-01','2024-01-31','2024-01-01','2024-01-31',"
                           "'BCO',1)")
                .arg(Propia));
        otroPuesto(QString::fromUtf8(caso.cambio));
        QFile::remove(traza_);

        const AperturaMomentanea::Desenlace d = apertura().abrir(Propia, QStringLiteral("tarde"), Usuario);

        EXPECT_EQ(d.resultado, caso.resultado);
        EXPECT_EQ(d.cabecera(), caso.cabecera);
        EXPECT_FALSE(d.abierta());
        EXPECT_FALSE(d.reintentable());
        EXPECT_TRUE(aperturas(Propia).isEmpty());
        EXPECT_TRUE(traza().contains(QStringLiteral(" ROLLBACK TRANSACTION\n")));
        EXPECT_FALSE(traza().contains(QStringLiteral("COMMIT")));
        // The session goes on: another reconciliation opens.
        EXPECT_EQ(apertura().abrir(OtraFinalizada, QStringLiteral("otra"), Usuario).resultado, Resultado::Abierta);
        EXPECT_EQ(finalizada(OtraFinalizada), QStringLiteral("0"));
        otroPuesto(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET FINALIZADA = 1 WHERE IDCONCILIACION = '%1'")
                       .arg(OtraFinalizada));
        otroPuesto(QStringLiteral("DELETE FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1'").arg(OtraFinalizada));
        otroPuesto(QStringLiteral("DELETE FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION IN ('%1', '             78')")
                       .arg(Propia));
    }
}

// ---- A COMMIT whose answer is lost -----------------------------------------------------

// The link breaks at the COMMIT: before the engine got it (nothing stays) or
// after it confirmed, before its answer arrived (the opening stays). The
// session reconnects and reads back which. On the embedded engine the
// connection breaks itself at the COMMIT; on the server a relay in front of
// it cuts the link.
TEST_P(AperturaMomentaneaEnCadaMotor, UnaConfirmacionSinRespuestaSeResuelveLeyendoLaBase) {
    for (const bool registrada : {true, false}) {
        SCOPED_TRACE(registrada ? "TrasConfirmar" : "AntesDeConfirmar");
        std::unique_ptr<prueba::ProxyTcp> relevo;
        int commits = 0;
        if (postgres()) {
            relevo = std::make_unique<prueba::ProxyTcp>(pg_->puerto().toInt());
            ASSERT_TRUE(relevo->valido()) << relevo->error().toStdString();
            const QString origen = pg_->origenDatosEnPuerto(relevo->puerto());
            ASSERT_FALSE(origen.isEmpty());
            abrirSesion(origen);
            relevo->armar(
                registrada ? prueba::ProxyTcp::Corte::TrasConfirmar : prueba::ProxyTcp::Corte::AntesDeConfirmar);
        } else {
            abrirSesion();
            sesion_->gCnn().setCorteAlConfirmar([&commits, registrada] {
                return ++commits == 1 ? (registrada ? ado::Connection::Corte::TrasConfirmar
                                                    : ado::Connection::Corte::AntesDeConfirmar)
                                      : ado::Connection::Corte::Ninguno;
            });
        }

        const AperturaMomentanea::Desenlace d = apertura().abrir(Finalizada, QStringLiteral("sin respuesta"), Usuario);

        if (relevo) {
            EXPECT_EQ(relevo->cortes(), 1);
        }
        EXPECT_EQ(d.resultado, registrada ? Resultado::RegistradaSinRespuesta : Resultado::NoRegistradaSinRespuesta);
        EXPECT_EQ(d.abierta(), registrada);
        EXPECT_EQ(d.reintentable(), !registrada);
        EXPECT_EQ(finalizada(Finalizada), registrada ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(aperturas(Finalizada).size(), registrada ? 1 : 0);
        if (!registrada) {
            // The session is connected again and the same opening goes through.
            EXPECT_EQ(
                apertura().abrir(Finalizada, QStringLiteral("sin respuesta"), Usuario).resultado, Resultado::Abierta);
            EXPECT_EQ(aperturas(Finalizada).size(), 1);
        }
        EXPECT_EQ(finalizada(Finalizada), QStringLiteral("0"));
        sesion_.reset();
        otroPuesto(QStringLiteral("DELETE FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1'").arg(Finalizada));
        otroPuesto(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET FINALIZADA = 1 WHERE IDCONCILIACION = '%1'")
                       .arg(Finalizada));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motores, AperturaMomentaneaEnCadaMotor, ::testing::Values(Motor::Embebido, Motor::Postgres), nombreMotor);
INSTANTIATE_TEST_SUITE_P(
    Motores, AperturaMomentaneaRechazada, ::testing::Values(Motor::Embebido, Motor::Postgres), nombreMotor);
INSTANTIATE_TEST_SUITE_P(
    Motores, AperturaMomentaneaTrasOtroPuesto, ::testing::Values(Motor::Embebido, Motor::Postgres), nombreMotor);

// Without a connection the catalogue cannot tell: the column's usual size.
TEST(AperturaMomentaneaSinSesion, ElMotivoTomaQuinientos) {
    prueba::DialogosGuion dialogos;
    datos::DB_Dll sesion(dialogos);
    utilidades::Utilidades utilidades(dialogos);
    EXPECT_EQ(AperturaMomentanea(sesion, utilidades).motivo().largoMaximo(), 500);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

}  // namespace
