// Many workstations on one database at the same moment, each a process of its
// own with its own connections (this program started again as a workstation):
// all have loaded the list, a barrier releases them at once, and each then
// opens a reconciliation or starts the program. On the embedded engine (one
// file shared by the processes) and on the private PostgreSQL server.
// Bounded in count and time; the figures are printed.

#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ListaConciliaciones.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/EntornoPruebas.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Bounds each wait of a run: leerLinea gives each process this long to print LISTO and again to
// print RESULTADO, and largar then gives it this long to finish.
constexpr int SegundosMaximos = 120;  // for every phase of a run

// Right-justifies the number to 15 characters with spaces, so 1 becomes fourteen spaces and "1".
// Every code has the same width, so text comparison orders them as numbers: codigo(101) >
// codigo(100).
QString codigo(int numero) { return QString::number(numero).rightJustified(15, u' '); }

// ---- One workstation (the child process) ------------------------------------------------

void avisar(const QString& linea) { std::cout << linea.toStdString() << std::endl; }

// The barrier: blocks until the parent writes its line ("YA" in largar). The content is ignored,
// and a closed input also ends the wait.
void esperarLargada() {
    std::string linea;
    std::getline(std::cin, linea);
}

// Loads the list, waits for the barrier, then opens reconciliation `numero`
// with `motivo` as a user would: "RESULTADO <abierta> <ms> <first message>".
int puestoApertura(const QString& linea, int numero, const QString& motivo) {
    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    // terminarPrograma does nothing, so a failure inside the session cannot end the process before
    // its RESULTADO line is printed.
    global.lineaComandos = [linea] { return linea; };
    global.terminarPrograma = [] {};
    conciliacion::FrmOpenConc ventana(global, dialogos);
    ventana.cargar();
    // Exit code 2 prints no RESULTADO, so once the process has ended the parent's leerLinea
    // returns a null string and the session counts as "<colgado>".
    if (!global.DB.gOpenFlag) return 2;
    conciliacion::ListaConciliaciones& lista = ventana.lista();
    // Selects each row whose code column matches; if several match, the last one stays selected.
    for (int i = 0; i < lista.cantidadFilas(); ++i)
        if (lista.texto(i, 1) == codigo(numero)) lista.seleccionar(i);
    // Exit code 3 leaves LISTO unprinted, so listos() fails for the whole test.
    if (lista.filaSeleccionada() == conciliacion::ListaConciliaciones::Ninguna || lista.celda(1) != codigo(numero))
        return 3;
    // LISTO is printed only after the list is loaded, so the barrier releases processes that all
    // have their list ready.
    avisar(QStringLiteral("LISTO"));
    esperarLargada();

    bool abierta = false;
    // Polls for the reason dialog: until a visible modal FrmConcOpen exists, it queues itself
    // again with a zero-delay timer. The lambda is a std::function captured by reference so that
    // it can queue a copy of itself. Once found, it types the reason, presses Accept, records
    // Abierta() and closes the dialog if it is still shown.
    std::function<void()> buscar = [&] {
        if (auto* d = qobject_cast<conciliacion::FrmConcOpen*>(QApplication::activeModalWidget());
            d && d->isVisible()) {
            QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO")), motivo);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
            abierta = d->Abierta();
            if (d->isVisible()) d->close();
            return;
        }
        QTimer::singleShot(0, &ventana, buscar);
    };
    QElapsedTimer reloj;
    reloj.start();
    // Queued before the call, so it first runs from within the event loop the call enters and can
    // answer the modal dialog.
    QTimer::singleShot(0, &ventana, buscar);
    ventana.abrirMomentaneamente();
    // The time covers the whole opening, including the typing and click done by buscar.
    const qint64 ms = reloj.elapsed();
    // The first dialog shown, such as YaAbierta for a rejected opening; newlines become spaces so
    // the answer stays on the one line the parent reads.
    const QString mensaje = dialogos.mensajes().empty() ? QString() : dialogos.mensajes().front().texto;
    avisar(
        QStringLiteral("RESULTADO %1 %2 %3").arg(abierta ? 1 : 0).arg(ms).arg(QString(mensaje).replace(u'\n', u' ')));
    return 0;
}

// Waits for the barrier, then runs the whole start-up (connection, settings,
// usage log): "RESULTADO <open> <ms> <first message>".
int puestoInicio(const QString& linea) {
    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    global.lineaComandos = [linea] { return linea; };
    global.terminarPrograma = [] {};
    // Nothing is loaded before start-up, so LISTO is printed at once; all timed work comes after
    // the barrier.
    avisar(QStringLiteral("LISTO"));
    esperarLargada();
    QElapsedTimer reloj;
    reloj.start();
    sesion::InicioSistema(global, 3);
    const qint64 ms = reloj.elapsed();
    const QString mensaje = dialogos.mensajes().empty() ? QString() : dialogos.mensajes().front().texto;
    // Success here is only whether the connection ended up open; the parent separately expects an
    // empty message.
    avisar(QStringLiteral("RESULTADO %1 %2 %3")
               .arg(global.DB.gOpenFlag ? 1 : 0)
               .arg(ms)
               .arg(QString(mensaje).replace(u'\n', u' ')));
    return 0;
}

// ---- The test: the processes and the barrier ---------------------------------------------

struct Resultado {
    bool exito = false;
    qint64 ms = 0;
    QString mensaje;
};

// Starts one process per argument list, waits until all are ready, releases
// them at once and collects what each answered. A process that does not
// answer in time is ended and counts as hung.
class Puestos {
public:
    // Each process is this same executable, which main sends to a workstation function by the
    // first argument. Its stderr is forwarded, leaving stdout free for the LISTO and RESULTADO
    // lines.
    explicit Puestos(const std::vector<QStringList>& argumentos) {
        for (const QStringList& args : argumentos) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), args);
            procesos_.push_back(std::move(p));
        }
    }
    // Kills any process still running when the test ends, waiting up to 5 s for each, so a failing
    // test leaves no workstation behind.
    ~Puestos() {
        for (auto& p : procesos_) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(5000);
        }
    }

    // All said LISTO in time.
    bool listos() {
        // Reads the processes in order and stops at the first one that fails to answer, so later
        // ones are never checked.
        for (auto& p : procesos_)
            if (leerLinea(*p, QStringLiteral("LISTO")).isNull()) return false;
        return true;
    }

    std::vector<Resultado> largar() {
        // Every YA is written before any result is read, so all workstations are released at
        // nearly the same moment; reading the answers one by one afterwards does not hold them
        // back.
        for (auto& p : procesos_) p->write("YA\n");
        for (auto& p : procesos_) p->waitForBytesWritten(1000);
        std::vector<Resultado> resultados;
        for (auto& p : procesos_) {
            const QString linea = leerLinea(*p, QStringLiteral("RESULTADO "));
            Resultado r;
            if (!linea.isNull()) {
                // For "RESULTADO 0 812 La conciliación ..." partes[1] is "0", partes[2] is "812",
                // and mid(3) joined with spaces restores the message. A missing field reads as
                // empty, giving failure and 0 ms.
                const QStringList partes = linea.split(u' ');
                r.exito = partes.value(1) == QStringLiteral("1");
                r.ms = partes.value(2).toLongLong();
                r.mensaje = partes.mid(3).join(u' ');
            } else {
                r.mensaje = QStringLiteral("<colgado>");
            }
            resultados.push_back(r);
            // Waits for this process to exit before reading the next one's answer.
            p->waitForFinished(SegundosMaximos * 1000);
        }
        return resultados;
    }

private:
    // Skips stdout lines that do not start with the prefix. The prefix is trimmed because each
    // line is, so "RESULTADO " still matches. A null string means the process ended without such a
    // line or the time ran out.
    QString leerLinea(QProcess& p, const QString& comienzo) {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < SegundosMaximos * 1000) {
            while (p.canReadLine()) {
                const QString linea = QString::fromUtf8(p.readLine()).trimmed();
                if (linea.startsWith(comienzo.trimmed())) return linea;
            }
            if (p.state() == QProcess::NotRunning && !p.canReadLine()) return QString();
            p.waitForReadyRead(500);
        }
        return QString();
    }
    std::vector<std::unique_ptr<QProcess>> procesos_;
};

// The database the workstations share, and what it holds.
class BaseCompartida {
public:
    virtual ~BaseCompartida() = default;
    virtual QString lineaComandos() const = 0;
    virtual QString textoConexion() const = 0;
    // Opens a new connection on every call and returns the first column of the first row as an
    // integer, or -1 when there is no row.
    long numero(const QString& consulta) const {
        ado::Connection cnn;
        cnn.Open(textoConexion());
        ado::Recordset rs;
        rs.Open(consulta, cnn);
        return rs.EOF_() ? -1 : static_cast<long>(rs.Fields(0L).Value().aEntero());
    }
};

class BaseEmbebidaCompartida : public BaseCompartida {
public:
    bool valida() const { return demo_.valida(); }
    QString lineaComandos() const override { return demo_.lineaComandos(); }
    QString textoConexion() const override { return demo_.textoConexion(); }

private:
    prueba::CopiaDemo demo_;
};

class BasePostgresCompartida : public BaseCompartida {
public:
    // Workstations log in as mgomez with password demo, through lineaComandos.
    BasePostgresCompartida() : pg_(QStringLiteral("quintaro_carga"), true) {}
    bool valida() const { return pg_.valida(); }
    QString lineaComandos() const override {
        return pg_.lineaComandos(QStringLiteral("mgomez"), QStringLiteral("demo"));
    }
    QString textoConexion() const override { return pg_.textoConexion(); }

private:
    prueba::BasePostgres pg_;
};

struct Motor {
    const char* nombre;
    bool postgres;
};

class CargaConcurrente : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam().postgres) {
            QUINTARO_EXIGIR_POSTGRES();
            auto pg = std::make_unique<BasePostgresCompartida>();
            ASSERT_TRUE(pg->valida());
            base_ = std::move(pg);
        } else {
            auto demo = std::make_unique<BaseEmbebidaCompartida>();
            ASSERT_TRUE(demo->valida());
            base_ = std::move(demo);
        }
        ASSERT_TRUE(carpeta_.isValid());
        // The workstations it starts read the variable; this process, its settings.
        qputenv("QUINTARO_CARPETA", QFile::encodeName(carpeta_.path() + u'/'));
        entorno_.cambiar([this](plataforma::Entorno& e) { e.carpeta = carpeta_.path() + u'/'; });
    }
    void TearDown() override {
        // Removed so that later tests do not inherit the folder.
        qunsetenv("QUINTARO_CARPETA");
        entorno_.restaurar();
    }

    // "Rechazadas" is everything not successful, hung sessions included; with 20 sessions and 1
    // success it prints 19.
    static void imprimir(const char* prueba, const char* motor, const std::vector<Resultado>& r, long registradas) {
        const long exitos = std::count_if(r.begin(), r.end(), [](const Resultado& x) { return x.exito; });
        const qint64 lenta =
            r.empty() ? 0 : std::max_element(r.begin(), r.end(), [](auto& a, auto& b) { return a.ms < b.ms; })->ms;
        std::cout << "[cifras] " << prueba << " en " << motor << ": sesiones " << r.size() << ", con exito " << exitos
                  << ", rechazadas " << (static_cast<long>(r.size()) - exitos) << ", filas registradas " << registradas
                  << ", la mas lenta " << lenta << " ms\n";
    }

    QTemporaryDir carpeta_;
    prueba::EntornoFijado entorno_;
    std::unique_ptr<BaseCompartida> base_;
};

// Matched exactly against each rejected session's first message, after its newlines became spaces.
const QString YaAbierta = QStringLiteral("La conciliación seleccionada ya se encuentra abierta!!!");

TEST_P(CargaConcurrente, VeinteSesionesSobreLaMismaConciliacionLaAbrenUnaVez) {
    // A before/after difference, so any earlier openings of reconciliation 1 in the shared copy do
    // not count.
    const long antes = base_->numero(
        QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1'").arg(codigo(1)));
    std::vector<QStringList> argumentos;
    for (int i = 0; i < 20; ++i)
        argumentos.push_back(
            {QStringLiteral("--puesto-apertura"), base_->lineaComandos(), QStringLiteral("1"),
             QStringLiteral("sesion %1").arg(i)});
    Puestos puestos(argumentos);
    ASSERT_TRUE(puestos.listos());
    const std::vector<Resultado> r = puestos.largar();

    const long registradas =
        base_->numero(
            QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1'").arg(codigo(1))) -
        antes;
    imprimir("misma conciliacion", GetParam().nombre, r, registradas);
    // Of twenty openings of one reconciliation only one may win. The other nineteen must each get
    // YaAbierta, none may hang, exactly one row is added, and Finalizada must read 0.
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const Resultado& x) { return x.exito; }), 1);
    EXPECT_EQ(
        std::count_if(r.begin(), r.end(), [](const Resultado& x) { return !x.exito && x.mensaje == YaAbierta; }), 19);
    for (const Resultado& x : r) EXPECT_NE(x.mensaje, QStringLiteral("<colgado>"));
    EXPECT_EQ(registradas, 1);
    EXPECT_EQ(
        base_->numero(
            QStringLiteral("SELECT Finalizada FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION = '%1'").arg(codigo(1))),
        0);
}

TEST_P(CargaConcurrente, VeinteSesionesSobreVeinteConciliacionesAbrenVeinte) {
    // Twenty finalised reconciliations of their own, 101 to 120.
    {
        ado::Connection cnn;
        cnn.Open(base_->textoConexion());
        // Inserted finalised (Finalizada 1); each workstation's opening must set it back to 0 and
        // add one row with its own reason and ESTADO 1.
        for (int n = 101; n <= 120; ++n)
            cnn.Execute(
                QStringLiteral("INSERT INTO MV_CONCILIACION_CAB (IDCONCILIACION,Cuenta,Fecha,Observaciones,FechaDesde,"
                               "FechaHasta,fechadesde2,fechahasta2,Tipo,Finalizada) VALUES ('%1','1.1.02.01',"
                               "'31/01/2024','carga','01/01/2024','31/01/2024','01/01/2024','31/01/2024','BCO',1)")
                    .arg(codigo(n)));
    }
    std::vector<QStringList> argumentos;
    for (int n = 101; n <= 120; ++n)
        argumentos.push_back(
            {QStringLiteral("--puesto-apertura"), base_->lineaComandos(), QString::number(n),
             QStringLiteral("motivo %1").arg(n)});
    Puestos puestos(argumentos);
    ASSERT_TRUE(puestos.listos());
    const std::vector<Resultado> r = puestos.largar();

    // A plain count, not a difference: it equals 20 only if no rows with codes above codigo(100)
    // existed before the run.
    const long registradas = base_->numero(
        QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION > '%1'").arg(codigo(100)));
    imprimir("veinte conciliaciones", GetParam().nombre, r, registradas);
    for (const Resultado& x : r) EXPECT_TRUE(x.exito) << x.mensaje.toStdString();
    EXPECT_EQ(registradas, 20);
    for (int n = 101; n <= 120; ++n) {
        EXPECT_EQ(
            base_->numero(QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '%1' "
                                         "AND MOTIVO = 'motivo %2' AND ESTADO = 1")
                              .arg(codigo(n))
                              .arg(n)),
            1)
            << n;
        EXPECT_EQ(
            base_->numero(QStringLiteral("SELECT Finalizada FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION = '%1'")
                              .arg(codigo(n))),
            0)
            << n;
    }
}

TEST_P(CargaConcurrente, CincuentaIniciosDejanCincuentaFilasDeUso) {
    const long antes = base_->numero(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso"));
    // Fifty identical start-ups; each must open without a message and add exactly one row to
    // Control_Acceso.
    std::vector<QStringList> argumentos(50, QStringList{QStringLiteral("--puesto-inicio"), base_->lineaComandos()});
    Puestos puestos(argumentos);
    ASSERT_TRUE(puestos.listos());
    const std::vector<Resultado> r = puestos.largar();

    const long registradas = base_->numero(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")) - antes;
    imprimir("cincuenta inicios", GetParam().nombre, r, registradas);
    for (const Resultado& x : r) {
        EXPECT_TRUE(x.exito);
        EXPECT_TRUE(x.mensaje.isEmpty()) << x.mensaje.toStdString();
    }
    EXPECT_EQ(registradas, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Motores, CargaConcurrente, ::testing::Values(Motor{"Embebido", false}, Motor{"PostgreSQL", true}),
    [](const auto& motor) { return std::string(motor.param.nombre); });

}  // namespace

int main(int argc, char** argv) {
    // Set up before QApplication, in the test process and in every workstation alike.
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A workstation needs the program name plus three arguments (line, number, reason). It returns
    // before InitGoogleTest, so its exit code (0, 2 or 3) is all it reports besides its output.
    if (args.size() >= 5 && args[1] == QStringLiteral("--puesto-apertura"))
        return puestoApertura(args[2], args[3].toInt(), args[4]);
    // A start-up workstation needs only the command line after the option.
    if (args.size() >= 3 && args[1] == QStringLiteral("--puesto-inicio")) return puestoInicio(args[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
