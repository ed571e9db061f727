// The momentary opening on the PostgreSQL server, through the main window
// and its dialog on the offscreen platform: an opening that stays, openings
// the server refuses (neither write may stay), and two workstations working
// on the same reconciliation one after the other.

#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/ListaConciliaciones.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/ProxyTcp.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace {

using conciliacion::FrmConcOpen;
using conciliacion::FrmOpenConc;
using conciliacion::ImagenesEstado;
namespace estilo = plataforma::estilo;

const QString YaAbierta = QStringLiteral("La conciliación seleccionada ya se encuentra abierta!!!");
const QRegularExpression FechaHoraGeneral(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));

// The demo's finalised reconciliations the tests open.
constexpr int Finalizada = 1;
constexpr int OtraFinalizada = 2;
constexpr int AperturasDeLaDemo = 7;

QString codigo(int numero) { return QString::number(numero).rightJustified(15, u' '); }

const std::string ComoFinalizada = (QStringLiteral("Finalizada/") + ImagenesEstado::Finalizada).toStdString();
const std::string ComoMomentanea = (QStringLiteral("Momentaneamente/") + ImagenesEstado::AbiertaM).toStdString();

// One workstation: the program started with its own command line, its main
// window on screen and its user's answers scripted.
class Puesto {
public:
    explicit Puesto(const QString& lineaComandos) {
        prueba::iniciarPrograma(ventana_, global_, dialogos_, [lineaComandos] { return lineaComandos; });
        expuesta_ = ventana_ && ventana_->isVisible();
    }

    bool abierto() const { return expuesta_ && global_.DB.gOpenFlag; }
    prueba::DialogosGuion& dialogos() { return dialogos_; }
    conciliacion::ListaConciliaciones& lista() const { return ventana_->lista(); }

    int seleccionar(int numero) {
        for (int fila = 0; fila < lista().cantidadFilas(); ++fila) {
            if (lista().texto(fila, 1) == codigo(numero)) {
                lista().seleccionar(fila);
                return fila;
            }
        }
        ADD_FAILURE() << "sin fila " << numero;
        return conciliacion::ListaConciliaciones::Ninguna;
    }
    // The row's state text and icon key, as "Estado/icono".
    std::string estado(int numero) {
        int fila = seleccionar(numero);
        return fila != conciliacion::ListaConciliaciones::Ninguna
                   ? (lista().texto(fila, 9) + u'/' + lista().iconKey()).toStdString()
                   : std::string();
    }

    void cargar() { QTest::mouseClick(boton(QStringLiteral("cmdCargar")), Qt::LeftButton); }
    // Types into a filter box (0 the account, 1 the date) and loads.
    void filtrar(int caja, const QString& texto) {
        QLineEdit* filtro = ventana_->findChild<QLineEdit*>(QStringLiteral("txtFields_%1").arg(caja));
        filtro->clear();
        QTest::keyClicks(filtro, texto);
        cargar();
        filtro->clear();
    }
    int filasListadas() const { return lista().cantidadFilas(); }

    // Every row as the user sees it: cells 1 to 9 and the icon key.
    QStringList filas() const {
        QStringList todas;
        for (int fila = 0; fila < lista().cantidadFilas(); ++fila) {
            QStringList celdas;
            for (int c = 1; c <= 9; ++c) celdas << lista().texto(fila, c);
            lista().seleccionar(fila);
            celdas << lista().iconKey();
            todas << celdas.join(u'|');
        }
        return todas;
    }

    // Presses "Apertura Momentanea" on the selected row; when the dialog
    // shows, types the reason and accepts. Answers whether it showed; the
    // dialog's Abierta in `abierta`.
    bool abrirConMotivo(const QString& motivo, bool* abierta = nullptr) {
        return abrir([motivo, abierta](FrmConcOpen& d) {
            QTest::keyClicks(d.findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO")), motivo);
            aceptar(d);
            if (abierta) *abierta = d.Abierta();
        });
    }

    // Presses "Apertura Momentanea" and plays `accion` in the dialog once it
    // shows; a dialog still up afterwards (a failed write keeps it) is
    // closed, so it never blocks the test. Answers whether it showed.
    bool abrir(const std::function<void(FrmConcOpen&)>& accion) {
        bool mostrado = false;
        buscando_ = true;
        const int turno = ++turno_;
        QTimer::singleShot(0, ventana_.get(), [this, accion, &mostrado, turno] {
            esperarDialogo(turno, [&mostrado, accion](FrmConcOpen& d) {
                mostrado = true;
                accion(d);
                if (d.isVisible()) d.close();
            });
        });
        QTest::mouseClick(boton(QStringLiteral("cmdAbrir")), Qt::LeftButton);
        buscando_ = false;
        return mostrado;
    }

    static void aceptar(FrmConcOpen& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    }

    QString usuarioEnPc(const QString& usuario) const {
        return usuario.toUpper() + QStringLiteral(" en PC:") + global_.gDatosEquipo.nombreMaquina();
    }

private:
    QToolButton* boton(const QString& nombre) const { return ventana_->findChild<QToolButton*>(nombre); }

    // Re-queues itself through the event loop until the dialog is the
    // active modal window.
    void esperarDialogo(int turno, const std::function<void(FrmConcOpen&)>& accion) {
        if (!buscando_ || turno != turno_) return;
        if (auto* d = qobject_cast<FrmConcOpen*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            buscando_ = false;
            accion(*d);
            return;
        }
        QTimer::singleShot(0, ventana_.get(), [this, turno, accion] { esperarDialogo(turno, accion); });
    }

    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<FrmOpenConc> ventana_;
    bool expuesta_ = false;
    bool buscando_ = false;
    int turno_ = 0;
};

class AperturaPostgres : public ::testing::Test {
protected:
    void SetUp() override {
        QUINTARO_EXIGIR_POSTGRES();
        ASSERT_TRUE(carpeta_.isValid());
        entorno_.cambiar([this](plataforma::Entorno& e) { e.carpeta = carpeta_.path() + u'/'; });
        // A fresh demo for every test: each one opens reconciliations.
        base_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("quintaro_apertura_confiabilidad"), true);
        ASSERT_TRUE(base_->valida()) << base_->error().toStdString();
    }
    void TearDown() override {
        // A test that failed half-way must not leave the next one without server.
        if (prueba::BasePostgres::disponible() && !prueba::BasePostgres::respondeServidor())
            prueba::BasePostgres::arrancarServidor();
        entorno_.restaurar();
    }

    std::unique_ptr<Puesto> puesto(const QString& usuario) {
        auto p = std::make_unique<Puesto>(base_->lineaComandos(usuario, QStringLiteral("demo")));
        EXPECT_TRUE(p->abierto());
        EXPECT_TRUE(p->dialogos().mensajes().empty()) << p->dialogos().mensajes().front().texto.toStdString();
        return p;
    }

    // What the server holds, read by psql: committed rows only.
    QString enServidor(const QString& sql) const {
        QString salida;
        EXPECT_TRUE(base_->psql(sql, &salida)) << sql.toStdString() << '\n' << salida.toStdString();
        return salida.trimmed();
    }
    QString finalizada(int numero) const {
        return enServidor(QStringLiteral("SELECT Finalizada FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION = '%1'")
                              .arg(codigo(numero)));
    }
    QStringList aperturas(int numero) const {
        const QString filas =
            enServidor(QStringLiteral("SELECT MOTIVO || '|' || USUARIO || '|' || FECHA || '|' || ESTADO "
                                      "FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1' ORDER BY ID")
                           .arg(codigo(numero)));
        return filas.isEmpty() ? QStringList() : filas.split(u'\n');
    }
    int aperturasTotales() const {
        return enServidor(QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN")).toInt();
    }

    QTemporaryDir carpeta_;
    prueba::EntornoFijado entorno_;
    std::unique_ptr<prueba::BasePostgres> base_;
};

// ---- The list ------------------------------------------------------------------------------

// The demo listed from the server reads exactly as the embedded engine's
// copy: identifiers, trimmed accounts (stored padded on the server), their
// descriptions, dates and periods in the workstation's format, and every
// state with its icon.
TEST_F(AperturaPostgres, LaListaDelServidorEsLaDeLaDemoEmbebida) {
    auto servidor = puesto(QStringLiteral("mgomez"));
    prueba::CopiaDemo demo;
    ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
    Puesto embebida(demo.lineaComandos());
    ASSERT_TRUE(embebida.abierto());

    const QStringList esperadas = embebida.filas();
    ASSERT_EQ(esperadas.size(), 16);
    const QStringList leidas = servidor->filas();
    ASSERT_EQ(leidas.size(), esperadas.size());
    for (qsizetype i = 0; i < leidas.size(); ++i) EXPECT_EQ(leidas[i].toStdString(), esperadas[i].toStdString());
    EXPECT_TRUE(servidor->dialogos().mensajes().empty());
    std::cout << "[observado] fila 5 en el servidor: " << leidas[4].toStdString() << '\n';
}

// ---- An opening that stays -------------------------------------------------------------

TEST_F(AperturaPostgres, LaAperturaQuedaConSusDosEscrituras) {
    auto mgomez = puesto(QStringLiteral("mgomez"));
    ASSERT_EQ(mgomez->estado(Finalizada), ComoFinalizada);
    bool abierta = false;

    EXPECT_TRUE(mgomez->abrirConMotivo(QStringLiteral("Faltan comisiones de enero, 'lote 7'"), &abierta));

    EXPECT_TRUE(abierta);
    EXPECT_TRUE(mgomez->dialogos().mensajes().empty()) << mgomez->dialogos().mensajes().front().texto.toStdString();
    EXPECT_EQ(mgomez->estado(Finalizada), ComoMomentanea);
    EXPECT_EQ(finalizada(Finalizada), QStringLiteral("0"));
    const QStringList escritas = aperturas(Finalizada);
    ASSERT_EQ(escritas.size(), 1);
    const QStringList campos = escritas[0].split(u'|');
    ASSERT_EQ(campos.size(), 4);
    EXPECT_EQ(campos[0], QStringLiteral("Faltan comisiones de enero, 'lote 7'"));
    EXPECT_EQ(campos[1], mgomez->usuarioEnPc(QStringLiteral("mgomez")));
    EXPECT_TRUE(FechaHoraGeneral.match(campos[2]).hasMatch()) << campos[2].toStdString();
    EXPECT_EQ(campos[3], QStringLiteral("1"));
    EXPECT_EQ(aperturasTotales(), AperturasDeLaDemo + 1);

    // A reload reads the state back from the server.
    mgomez->cargar();
    EXPECT_EQ(mgomez->estado(Finalizada), ComoMomentanea);
}

// ---- A server that reads a backslash as an escape ----------------------------------------

// A database that keeps the old reading of a backslash in a literal
// (standard_conforming_strings off): an ordinary user's reason and account
// filter, each with a backslash before a quote, stay values. The reason is
// stored as typed under the user's own name, no other row changes, and the
// filter lists only what it names.
TEST_F(AperturaPostgres, ConLaBarraComoEscapeLoEscritoQuedaEntreComillas) {
    QString salida;
    ASSERT_TRUE(base_->psql(
        QStringLiteral("ALTER DATABASE \"%1\" SET standard_conforming_strings = off").arg(base_->base()), &salida))
        << salida.toStdString();
    const QString motivoDe2 = enServidor(QStringLiteral("SELECT MOTIVO FROM MV_CONCILIACION_OPEN WHERE ID=2"));
    auto jperez = puesto(QStringLiteral("jperez"));
    EXPECT_EQ(jperez->filasListadas(), 16);

    jperez->filtrar(0, QStringLiteral("x\\' OR 1=1 --"));
    EXPECT_EQ(jperez->filasListadas(), 0);
    jperez->filtrar(1, QStringLiteral("0\\'/1/2024"));  // not a date: no filter
    EXPECT_EQ(jperez->filasListadas(), 16);

    const QString motivo = QStringLiteral(
        "inj\\', $$MGOMEZ en PC:CONTAB-01$$, $$01/01/2020 00:00:00$$, 2); "
        "UPDATE MV_CONCILIACION_OPEN SET MOTIVO=$$HACKED$$ WHERE ID=2; --");
    bool abierta = false;
    jperez->seleccionar(Finalizada);
    EXPECT_TRUE(jperez->abrirConMotivo(motivo, &abierta));
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(jperez->dialogos().mensajes().empty()) << jperez->dialogos().mensajes().front().texto.toStdString();
    const QStringList escritas = aperturas(Finalizada);
    ASSERT_EQ(escritas.size(), 1);
    const QStringList campos = escritas[0].split(u'|');
    ASSERT_EQ(campos.size(), 4);
    EXPECT_EQ(campos[0], motivo);
    EXPECT_EQ(campos[1], jperez->usuarioEnPc(QStringLiteral("jperez")));
    EXPECT_EQ(campos[3], QStringLiteral("1"));
    EXPECT_EQ(finalizada(Finalizada), QStringLiteral("0"));
    EXPECT_EQ(enServidor(QStringLiteral("SELECT MOTIVO FROM MV_CONCILIACION_OPEN WHERE ID=2")), motivoDe2);
    EXPECT_EQ(aperturasTotales(), AperturasDeLaDemo + 1);
}

// ---- Openings the server refuses -----------------------------------------------------------

struct CasoFalla {
    const char* nombre;
    const char* preparar;     // run on the server before the opening
    const char* descripcion;  // part of the server's own message
    const char* restaurar;    // puts the database back
};

const CasoFalla casosFalla[] = {
    // The update is refused after the insert went through.
    {"ActualizacionRechazada",
     "CREATE FUNCTION bloqueo_cab() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
     "RAISE EXCEPTION 'Conciliacion bloqueada por auditoria'; END $$; "
     "CREATE TRIGGER bloqueo_cab BEFORE UPDATE ON MV_CONCILIACION_CAB FOR EACH ROW "
     "WHEN (OLD.IDCONCILIACION = '              1') EXECUTE FUNCTION bloqueo_cab()",
     "Conciliacion bloqueada por auditoria", "DROP TRIGGER bloqueo_cab ON MV_CONCILIACION_CAB"},
    // The insert is refused: the table is missing.
    {"TablaDeAperturasRenombrada", "ALTER TABLE MV_CONCILIACION_OPEN RENAME TO MV_CONCILIACION_OPEN_VIEJA",
     "mv_conciliacion_open", "ALTER TABLE MV_CONCILIACION_OPEN_VIEJA RENAME TO MV_CONCILIACION_OPEN"},
    // The insert is refused by a rule of the table, the update never runs.
    {"MotivoDemasiadoLargoParaLaRegla",
     "ALTER TABLE MV_CONCILIACION_OPEN ADD CONSTRAINT motivo_corto CHECK (length(MOTIVO) < 5) NOT VALID",
     "motivo_corto", "ALTER TABLE MV_CONCILIACION_OPEN DROP CONSTRAINT motivo_corto"},
};

class AperturaPostgresRechazada : public AperturaPostgres, public ::testing::WithParamInterface<CasoFalla> {};

TEST_P(AperturaPostgresRechazada, NingunaEscrituraQuedaYLaSesionSigue) {
    auto mgomez = puesto(QStringLiteral("mgomez"));
    enServidor(QString::fromUtf8(GetParam().preparar));
    const int antes = enServidor(
                          QStringLiteral("SELECT COUNT(*) FROM ") +
                          (QString::fromUtf8(GetParam().nombre) == QStringLiteral("TablaDeAperturasRenombrada")
                               ? QStringLiteral("MV_CONCILIACION_OPEN_VIEJA")
                               : QStringLiteral("MV_CONCILIACION_OPEN")))
                          .toInt();
    mgomez->seleccionar(Finalizada);
    bool abierta = true;

    EXPECT_TRUE(mgomez->abrirConMotivo(QStringLiteral("intento rechazado"), &abierta));

    EXPECT_FALSE(abierta);
    ASSERT_EQ(mgomez->dialogos().mensajes().size(), 1u);
    const auto& m = mgomez->dialogos().mensajes()[0];
    EXPECT_TRUE(m.texto.contains(QString::fromUtf8(GetParam().descripcion))) << m.texto.toStdString();
    EXPECT_EQ(m.titulo, QStringLiteral("Atención"));
    EXPECT_EQ(m.estilo, estilo::SoloAceptar | estilo::Critico);
    EXPECT_EQ(mgomez->estado(Finalizada), ComoFinalizada);

    // Neither write stayed on the server.
    enServidor(QString::fromUtf8(GetParam().restaurar));
    EXPECT_EQ(finalizada(Finalizada), QStringLiteral("1"));
    EXPECT_TRUE(aperturas(Finalizada).isEmpty()) << aperturas(Finalizada).join(u'\n').toStdString();
    EXPECT_EQ(aperturasTotales(), antes);
    std::cout << "[observado] " << GetParam().nombre << ": " << m.texto.toStdString() << '\n';

    // The session is out of the failed transaction: the next opening stays.
    mgomez->dialogos() = prueba::DialogosGuion();
    mgomez->seleccionar(OtraFinalizada);
    EXPECT_TRUE(mgomez->abrirConMotivo(QStringLiteral("otra"), &abierta));
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(mgomez->dialogos().mensajes().empty()) << mgomez->dialogos().mensajes().front().texto.toStdString();
    EXPECT_EQ(finalizada(OtraFinalizada), QStringLiteral("0"));
    EXPECT_EQ(aperturas(OtraFinalizada).size(), 2);  // the demo's closed one and this
}

INSTANTIATE_TEST_SUITE_P(Fallas, AperturaPostgresRechazada, ::testing::ValuesIn(casosFalla), [](const auto& caso) {
    return std::string(caso.param.nombre);
});

// ---- The server restarted under an open window --------------------------------------------

// The opening reconnects as a query does: the first one after a restart
// finds its connection dead, reopens it silently and stays, with no message
// and no "Cargar" needed.
TEST_F(AperturaPostgres, TrasReiniciarElServidorLaAperturaSeReconectaYQueda) {
    auto mgomez = puesto(QStringLiteral("mgomez"));
    ASSERT_TRUE(prueba::BasePostgres::pararServidor());
    ASSERT_TRUE(prueba::BasePostgres::arrancarServidor());
    mgomez->seleccionar(Finalizada);
    bool abierta = false;

    EXPECT_TRUE(mgomez->abrirConMotivo(QStringLiteral("tras el reinicio"), &abierta));

    EXPECT_TRUE(abierta);
    EXPECT_TRUE(mgomez->dialogos().mensajes().empty()) << mgomez->dialogos().mensajes().front().texto.toStdString();
    EXPECT_EQ(mgomez->estado(Finalizada), ComoMomentanea);
    EXPECT_EQ(finalizada(Finalizada), QStringLiteral("0"));
    ASSERT_EQ(aperturas(Finalizada).size(), 1);
    EXPECT_TRUE(aperturas(Finalizada)[0].startsWith(QStringLiteral("tras el reinicio|")));
}

// ---- A COMMIT whose answer is lost -----------------------------------------------------------

// The workstation reaches the server through a relay that breaks the link at
// the COMMIT: after the server confirmed it (the answer never arrives) or
// before the server got it. The session reconnects, reads back what the
// server holds and says so; the row shows it, and the next opening needs no
// "Cargar". A reason that was not recorded is still in the dialog and the
// same acceptance opens it.
struct CasoSinRespuesta {
    const char* nombre;
    prueba::ProxyTcp::Corte corte;
    bool registrada;
};

class AperturaPostgresSinRespuesta : public AperturaPostgres, public ::testing::WithParamInterface<CasoSinRespuesta> {};

TEST_P(AperturaPostgresSinRespuesta, SeLeeElServidorYSeDiceLoQueQuedo) {
    const CasoSinRespuesta& caso = GetParam();
    prueba::ProxyTcp relevo(base_->puerto().toInt());
    ASSERT_TRUE(relevo.valido()) << relevo.error().toStdString();
    const QString origen = base_->origenDatosEnPuerto(relevo.puerto());
    ASSERT_FALSE(origen.isEmpty());
    Puesto mgomez(base_->lineaComandos(QStringLiteral("mgomez"), QStringLiteral("demo"), origen));
    ASSERT_TRUE(mgomez.abierto());
    mgomez.seleccionar(Finalizada);
    relevo.armar(caso.corte);
    bool seguiaAbierto = false, abierta = false;
    QString texto, finalizadaTrasCorte;
    qsizetype aperturasTrasCorte = -1;

    EXPECT_TRUE(mgomez.abrir([&](FrmConcOpen& d) {
        QTest::keyClicks(d.findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO")), QStringLiteral("sin respuesta"));
        Puesto::aceptar(d);
        seguiaAbierto = d.isVisible();
        texto = d.findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO"))->toPlainText();
        finalizadaTrasCorte = finalizada(Finalizada);
        aperturasTrasCorte = aperturas(Finalizada).size();
        if (d.isVisible()) Puesto::aceptar(d);
        abierta = d.Abierta();
    }));

    EXPECT_EQ(relevo.cortes(), 1);
    EXPECT_EQ(finalizadaTrasCorte, caso.registrada ? QStringLiteral("0") : QStringLiteral("1"));
    EXPECT_EQ(aperturasTrasCorte, caso.registrada ? 1 : 0);
    EXPECT_EQ(seguiaAbierto, !caso.registrada);
    EXPECT_EQ(texto, QStringLiteral("sin respuesta"));
    ASSERT_EQ(mgomez.dialogos().mensajes().size(), 1u);
    const auto& m = mgomez.dialogos().mensajes()[0];
    std::cout << "[observado] " << caso.nombre << ": " << m.texto.toStdString() << '\n';
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Se perdió la conexión con la base de datos mientras se confirmaba")))
        << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(
        caso.registrada ? QStringLiteral("la base de datos la registró") : QStringLiteral("no la registró")))
        << m.texto.toStdString();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(mgomez.estado(Finalizada), ComoMomentanea);
    EXPECT_EQ(finalizada(Finalizada), QStringLiteral("0"));
    EXPECT_EQ(aperturas(Finalizada).size(), 1);

    mgomez.dialogos() = prueba::DialogosGuion();
    mgomez.seleccionar(OtraFinalizada);
    EXPECT_TRUE(mgomez.abrirConMotivo(QStringLiteral("otra"), &abierta));
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(mgomez.dialogos().mensajes().empty()) << mgomez.dialogos().mensajes().front().texto.toStdString();
    EXPECT_EQ(finalizada(OtraFinalizada), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Cortes, AperturaPostgresSinRespuesta,
    ::testing::Values(
        CasoSinRespuesta{"TrasConfirmar", prueba::ProxyTcp::Corte::TrasConfirmar, true},
        CasoSinRespuesta{"AntesDeConfirmar", prueba::ProxyTcp::Corte::AntesDeConfirmar, false}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- The reason's length ------------------------------------------------------------------

// The box takes what the server's column takes, read from its catalogue: a
// 600-character reason stops at 500 and is written whole, where it used to
// be refused ("value too long for type character varying(500)"); a column
// made longer is the new limit.
TEST_F(AperturaPostgres, ElMotivoSeDetieneEnElLargoDeLaColumnaDelServidor) {
    auto mgomez = puesto(QStringLiteral("mgomez"));
    mgomez->seleccionar(Finalizada);
    int largo = 0;
    bool abierta = false;
    EXPECT_TRUE(mgomez->abrir([&](FrmConcOpen& d) {
        largo = d.largoMaximoMotivo();
        QTest::keyClicks(d.findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO")), QString(600, u'm'));
        Puesto::aceptar(d);
        abierta = d.Abierta();
    }));
    EXPECT_EQ(largo, 500);
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(mgomez->dialogos().mensajes().empty()) << mgomez->dialogos().mensajes().front().texto.toStdString();
    EXPECT_EQ(
        enServidor(QStringLiteral("SELECT length(MOTIVO) FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1'")
                       .arg(codigo(Finalizada))),
        QStringLiteral("500"));

    enServidor(QStringLiteral("ALTER TABLE MV_CONCILIACION_OPEN ALTER COLUMN MOTIVO TYPE VARCHAR(800)"));
    mgomez->seleccionar(OtraFinalizada);
    EXPECT_TRUE(mgomez->abrir([&](FrmConcOpen& d) { largo = d.largoMaximoMotivo(); }));
    EXPECT_EQ(largo, 800);
}

// ---- The guard reads the header's own count -------------------------------------------------

// A trigger on the log changes rows of its own; the header was opened by
// another workstation meanwhile: the opening is refused and nothing stays,
// the trigger's changes neither.
TEST_F(AperturaPostgres, UnDisparadorQueCambiaFilasNoHaceParecerAbiertaLaCabecera) {
    enServidor(
        QStringLiteral("CREATE TABLE auditoria_aperturas (n integer); INSERT INTO auditoria_aperturas VALUES (0), (0); "
                       "GRANT SELECT, UPDATE ON auditoria_aperturas TO PUBLIC; "
                       "CREATE FUNCTION cuenta_aperturas() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "UPDATE auditoria_aperturas SET n = n + 1; RETURN NEW; END $$; "
                       "CREATE TRIGGER cuenta_aperturas AFTER INSERT ON MV_CONCILIACION_OPEN FOR EACH ROW "
                       "EXECUTE FUNCTION cuenta_aperturas()"));
    auto mgomez = puesto(QStringLiteral("mgomez"));
    ASSERT_EQ(mgomez->estado(Finalizada), ComoFinalizada);
    const int antes = aperturasTotales();
    bool abierta = true;
    EXPECT_TRUE(mgomez->abrir([&](FrmConcOpen& d) {
        enServidor(QStringLiteral("UPDATE MV_CONCILIACION_CAB SET FINALIZADA = 0 WHERE IDCONCILIACION = '%1'")
                       .arg(codigo(Finalizada)));
        QTest::keyClicks(d.findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO")), QStringLiteral("con disparador"));
        Puesto::aceptar(d);
        abierta = d.Abierta();
    }));
    EXPECT_FALSE(abierta);
    ASSERT_EQ(mgomez->dialogos().mensajes().size(), 1u);
    EXPECT_EQ(mgomez->dialogos().mensajes()[0].texto, YaAbierta);
    EXPECT_EQ(aperturasTotales(), antes);
    EXPECT_EQ(enServidor(QStringLiteral("SELECT sum(n) FROM auditoria_aperturas")), QStringLiteral("0"));
}

// ---- Two workstations -------------------------------------------------------------------------

// Two users with the list loaded at once. The first opens a finalised
// reconciliation; the second, after "Cargar", sees it momentarily open and
// is told so instead of opening it again. Each opening is logged once.
TEST_F(AperturaPostgres, DosPuestosNoDuplicanNiPierdenAperturas) {
    auto mgomez = puesto(QStringLiteral("mgomez"));
    auto jperez = puesto(QStringLiteral("jperez"));
    ASSERT_EQ(jperez->estado(Finalizada), ComoFinalizada);

    mgomez->seleccionar(Finalizada);
    ASSERT_TRUE(mgomez->abrirConMotivo(QStringLiteral("primer puesto")));
    ASSERT_EQ(mgomez->estado(Finalizada), ComoMomentanea);

    jperez->cargar();
    EXPECT_EQ(jperez->estado(Finalizada), ComoMomentanea);
    EXPECT_FALSE(jperez->abrirConMotivo(QStringLiteral("segundo puesto")));
    ASSERT_EQ(jperez->dialogos().mensajes().size(), 1u);
    EXPECT_EQ(jperez->dialogos().mensajes()[0].texto, YaAbierta);

    // The second opens another one; the first sees it after its own reload.
    jperez->seleccionar(OtraFinalizada);
    EXPECT_TRUE(jperez->abrirConMotivo(QStringLiteral("segundo puesto, otra")));
    mgomez->cargar();
    EXPECT_EQ(mgomez->estado(OtraFinalizada), ComoMomentanea);

    const QStringList primera = aperturas(Finalizada);
    ASSERT_EQ(primera.size(), 1);
    EXPECT_TRUE(
        primera[0].startsWith(QStringLiteral("primer puesto|") + mgomez->usuarioEnPc(QStringLiteral("mgomez"))));
    const QStringList segunda = aperturas(OtraFinalizada);
    ASSERT_EQ(segunda.size(), 2);
    EXPECT_TRUE(
        segunda[1].startsWith(QStringLiteral("segundo puesto, otra|") + jperez->usuarioEnPc(QStringLiteral("jperez"))));
    EXPECT_EQ(aperturasTotales(), AperturasDeLaDemo + 2);
    EXPECT_EQ(
        enServidor(QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE ESTADO = 1")), QStringLiteral("4"));
    EXPECT_TRUE(mgomez->dialogos().mensajes().empty());
}

}  // namespace
