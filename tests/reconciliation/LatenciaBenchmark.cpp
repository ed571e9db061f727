// What a branch office far from the server waits for: the private PostgreSQL
// server reached through the tests' own delaying relay (support/ProxyTcp.h),
// at 0, 2 and 20 ms per round trip. For start-up to a settled main window, a
// "Cargar" of the generated reconciliations, a momentary opening and the
// history dialog it prints the time, the statements the program handed to
// its data layer (the statement trace) and the request/answer turns the relay
// saw (what the distance multiplies). Checks no time.
//
//     rendimiento_latencia [filas]      (10,000 by default)
//     rendimiento_latencia --humo       (200 rows, 2 ms only: the ctest run)
//
// Needs the private server's variables (scripts/servidor-postgres.sh).

#include "data/DB_Dll.h"
#include "reconciliation/FrmConcHist.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/FrmOpenConc.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/ListaConciliaciones.h"
#include "session/core/Global.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/ConciliacionesGeneradas.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/EntornoPruebas.h"
#include "tests/support/ProxyTcp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using conciliacion::FrmConcOpen;
using conciliacion::FrmOpenConc;

struct Medida {
    double ms = 0;
    int sentencias = 0;
    long rondas = 0;
};

int sentenciasEnTraza(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression marca(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "), QRegularExpression::MultilineOption);
    return int(QString::fromUtf8(f.readAll()).count(marca));
}

// One step timed, with the statements it traced and the turns the relay saw.
Medida medir(prueba::ProxyTcp& relevo, const std::function<void()>& paso) {
    QTemporaryDir carpeta;
    const QString traza = carpeta.filePath(QStringLiteral("traza.sql"));
    prueba::EntornoFijado trazada([&](plataforma::Entorno& e) { e.trazaSql = traza; });
    relevo.reiniciarRondas();
    QElapsedTimer reloj;
    reloj.start();
    paso();
    Medida m;
    m.ms = double(reloj.nsecsElapsed()) / 1e6;
    m.rondas = relevo.rondas();
    trazada.restaurar();
    m.sentencias = sentenciasEnTraza(traza);
    return m;
}

// The main window of one workstation, started by the measure itself.
class Puesto {
public:
    explicit Puesto(const QString& lineaComandos) {
        global_.lineaComandos = [lineaComandos] { return lineaComandos; };
        global_.terminarPrograma = [] {};
    }

    void arrancar() {
        ventana_ = std::make_unique<FrmOpenConc>(global_, dialogos_);
        ventana_->cargar();
        ventana_->show();
        (void)QTest::qWaitForWindowExposed(ventana_.get());
        QCoreApplication::processEvents();
    }

    bool abierto() const { return ventana_ && global_.DB.gOpenFlag; }
    int filas() const { return ventana_->lista().cantidadFilas(); }
    const prueba::DialogosGuion& dialogos() const { return dialogos_; }

    void cargar() {
        QTest::mouseClick(boton(QStringLiteral("cmdCargar")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The next finalised row after `desde`; -1 when there is none.
    int seleccionarFinalizada(int desde) {
        conciliacion::ListaConciliaciones& lista = ventana_->lista();
        for (int i = desde; i < lista.cantidadFilas(); ++i) {
            lista.seleccionar(i);
            if (lista.iconKey() == conciliacion::ImagenesEstado::Finalizada) return i;
        }
        return -1;
    }

    // "Apertura Momentanea" on the selected row, a reason typed and accepted.
    void abrirMomentaneamente() {
        QTimer::singleShot(0, ventana_.get(), [] { contestarApertura(); });
        QTest::mouseClick(boton(QStringLiteral("cmdAbrir")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The history of the selected row, opened and settled, then closed.
    void verHistorial() {
        conciliacion::FrmConcHist historial(global_, dialogos_, ventana_.get());
        historial.IdConc = ventana_->lista().celda(1);
        historial.Cuenta = ventana_->lista().celda(2);
        historial.DescCuenta = ventana_->lista().celda(3);
        historial.show();
        (void)QTest::qWaitForWindowExposed(&historial);
        QCoreApplication::processEvents();
    }

private:
    QToolButton* boton(const QString& nombre) const { return ventana_->findChild<QToolButton*>(nombre); }

    // Re-queued through the event loop until the dialog is up.
    static void contestarApertura() {
        auto* d = qobject_cast<FrmConcOpen*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            QTimer::singleShot(0, [] { contestarApertura(); });
            return;
        }
        QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("TXTMOTIVO")), QStringLiteral("latencia"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        if (d->isVisible()) d->close();
    }

    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<FrmOpenConc> ventana_;
};

void imprimir(int retardoMs, const char* fase, const Medida& m, long metaRondas) {
    std::printf("%13d  %-22s %10.1f %11d %8ld", retardoMs, fase, m.ms, m.sentencias, m.rondas);
    if (metaRondas > 0 && retardoMs == 20)
        std::printf("   meta < %ld rondas: %s", metaRondas, m.rondas < metaRondas ? "cumplida" : "NO cumplida");
    std::printf("\n");
    std::fflush(stdout);
}

bool prepararBase(prueba::BasePostgres& pg, int filas) {
    prueba::DialogosGuion dialogos;
    datos::DB_Dll sesionCarga(dialogos);
    pg.prepararSesion(sesionCarga);
    sesionCarga.OpenServerADODB();
    if (!sesionCarga.gOpenFlag) return false;
    prueba::ConciliacionesGeneradas::cargar(sesionCarga, {filas, 40, false});
    return true;
}

// One workstation through the relay at one delay; false when a step failed.
bool medirRetardo(
    prueba::BasePostgres& pg, prueba::ProxyTcp& relevo, const QString& origen, int retardoMs, int& siguienteFila) {
    relevo.retrasar(std::chrono::microseconds(retardoMs * 500));
    Puesto puesto(pg.lineaComandos(QStringLiteral("mgomez"), QStringLiteral("demo"), origen));
    imprimir(retardoMs, "arranque", medir(relevo, [&] { puesto.arrancar(); }), 20);
    if (!puesto.abierto()) return std::fprintf(stderr, "no se abrió la sesión\n"), false;
    const Medida carga = medir(relevo, [&] { puesto.cargar(); });
    imprimir(retardoMs, qPrintable(QStringLiteral("Cargar (%1 filas)").arg(puesto.filas())), carga, 5);
    siguienteFila = puesto.seleccionarFinalizada(siguienteFila);
    if (siguienteFila < 0) return std::fprintf(stderr, "no queda una conciliación finalizada\n"), false;
    ++siguienteFila;
    imprimir(retardoMs, "apertura momentánea", medir(relevo, [&] { puesto.abrirMomentaneamente(); }), 0);
    imprimir(retardoMs, "historial", medir(relevo, [&] { puesto.verHistorial(); }), 0);
    if (!puesto.dialogos().mensajes().empty())
        std::fprintf(stderr, "se mostró: %s\n", qPrintable(puesto.dialogos().mensajes().front().texto));
    return puesto.dialogos().mensajes().empty();
}

}  // namespace

int main(int argc, char** argv) {
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    const QStringList argumentos = aplicacion.arguments().mid(1);
    const bool humo = argumentos.contains(QStringLiteral("--humo"));
    const int filas = humo ? 200 : (argumentos.isEmpty() ? 10000 : argumentos.front().toInt());
    const QList<int> retardos = humo ? QList<int>{2} : QList<int>{0, 2, 20};

    if (!prueba::BasePostgres::disponible()) {
        std::printf("PostgreSQL: sin las variables del servidor privado, no se mide.\n");
        return prueba::BasePostgres::exigido() ? 1 : 0;
    }
    QTemporaryDir carpeta;
    const prueba::EntornoFijado programa([&](plataforma::Entorno& e) { e.carpeta = carpeta.path() + u'/'; });
    prueba::BasePostgres pg(QStringLiteral("rendimiento_latencia"), true);
    if (!pg.valida()) return std::fprintf(stderr, "%s\n", qPrintable(pg.error())), 1;
    if (!prepararBase(pg, filas)) return std::fprintf(stderr, "no se cargaron las conciliaciones\n"), 1;
    prueba::ProxyTcp relevo(pg.puerto().toInt(), std::chrono::seconds(1800));
    if (!relevo.valido()) return std::fprintf(stderr, "%s\n", qPrintable(relevo.error())), 1;
    const QString origen = pg.origenDatosEnPuerto(relevo.puerto());

    std::printf(
        "PostgreSQL por un relevo que demora cada paquete (%d conciliaciones, compilación %s)\n", filas,
        QUINTARO_TIPO_COMPILACION);
    std::printf("%13s  %-22s %10s %11s %8s\n", "ida+vuelta ms", "", "ms", "sentencias", "rondas");
    int siguienteFila = 0;
    bool bien = true;
    for (int retardo : retardos) bien = medirRetardo(pg, relevo, origen, retardo, siguienteFila) && bien;
    return bien ? 0 : 1;
}
