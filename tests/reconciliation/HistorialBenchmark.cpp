// How long the history dialog takes to open on the whole log of 100,000
// openings ("Todas las conciliaciones", until the window has taken its
// events), against the embedded engine reading the same rows itself through
// the sqlite3 library (every row and column of the log joined with its
// reconciliation and account, as the dialog's statement asks for them),
// measured in the same run. Also prints what reading the whole log through
// the program costs (what "Exportar" and the chart wait for). Run by hand:
//
//     bench_historial --benchmark_filter=AbrirHistorial/100000/
//
// The 1,000-row size runs as a smoke test.

#include "data/DB_Dll.h"
#include "reconciliation/FrmConcHist.h"
#include "reconciliation/core/HistorialAperturas.h"
#include "reconciliation/ModeloHistorial.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoPruebas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The dialog's statement as the embedded engine runs it, without the page
// limit: every row of the log.
const char* const LecturaDirecta =
    "SELECT O.ID, O.IDCONCILIACION, C.Cuenta, M.DESCRIPCION, O.FECHA, O.USUARIO, O.MOTIVO, "
    "CASE WHEN O.ESTADO=1 THEN 'ABIERTA' ELSE 'FINALIZADA' END AS ESTADO "
    "FROM MV_CONCILIACION_OPEN O "
    "LEFT JOIN MV_CONCILIACION_CAB C ON C.IDCONCILIACION = O.IDCONCILIACION "
    "LEFT JOIN MA_CUENTAS M ON M.CODIGO = C.Cuenta "
    "WHERE O.ID > -1 AND (M.CODIGO IS NOT NULL OR NOT EXISTS (SELECT 1 FROM MA_CUENTAS R WHERE R.CODIGO = C.Cuenta)) "
    "ORDER BY O.ID";

struct Base {
    sqlite3* db = nullptr;
    explicit Base(const QString& archivo) { sqlite3_open(QFile::encodeName(archivo).constData(), &db); }
    ~Base() { sqlite3_close(db); }
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
};

// The log replaced by `filas` openings over the demo's reconciliations,
// their users and states, a few days apart.
bool llenarHistorial(const QString& archivo, int filas) {
    Base base(archivo);
    if (!base.db) return false;
    sqlite3_exec(base.db, "BEGIN; DELETE FROM MV_CONCILIACION_OPEN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insertar = nullptr;
    sqlite3_prepare_v2(
        base.db,
        "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) "
        "VALUES (?, ?, ?, ?, ?)",
        -1, &insertar, nullptr);
    const QDate inicio(2020, 1, 1);
    for (int i = 0; i < filas; ++i) {
        const QByteArray id = QByteArray::number(1 + i % 16).rightJustified(15, ' ');
        const QByteArray motivo = "Revisión pedida por control interno, caso " + QByteArray::number(i);
        const QByteArray usuario = i % 3 ? "MGOMEZ en PC:CONTAB-01" : "JPEREZ en PC:CONTAB-02";
        const QByteArray fecha = inicio.addDays(i / 40).toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + " 10:15:00";
        sqlite3_bind_text(insertar, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 2, motivo.constData(), int(motivo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 3, usuario.constData(), int(usuario.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 4, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insertar, 5, i % 5 == 0 ? 1 : 0);
        if (sqlite3_step(insertar) != SQLITE_DONE) return false;
        sqlite3_reset(insertar);
    }
    sqlite3_finalize(insertar);
    return sqlite3_exec(base.db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The engine reading the rows itself: every column of every row as text.
qint64 leerDirecto(const QString& archivo, int& filas) {
    QElapsedTimer reloj;
    reloj.start();
    Base base(archivo);
    sqlite3_stmt* consulta = nullptr;
    sqlite3_prepare_v2(base.db, LecturaDirecta, -1, &consulta, nullptr);
    filas = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(consulta) == SQLITE_ROW) {
        for (int k = 0; k < sqlite3_column_count(consulta); ++k) {
            const unsigned char* texto = sqlite3_column_text(consulta, k);
            if (texto) bytes += std::size_t(sqlite3_column_bytes(consulta, k));
        }
        ++filas;
    }
    sqlite3_finalize(consulta);
    benchmark::DoNotOptimize(bytes);
    return reloj.nsecsElapsed();
}

void AbrirHistorial(benchmark::State& estado) {
    const int filas = static_cast<int>(estado.range(0));
    prueba::CopiaDemo demo;
    if (!demo.valida() || !llenarHistorial(demo.archivo(), filas)) {
        estado.SkipWithError("no demo database");
        return;
    }
    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    global.lineaComandos = [&] { return demo.lineaComandos(); };
    global.terminarPrograma = [] {};
    sesion::InicioSistema(global, 3);
    if (!global.DB.gOpenFlag) {
        estado.SkipWithError("no session");
        return;
    }

    qint64 abrir = 0, directo = 0, todo = 0;
    int directas = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        {
            conciliacion::FrmConcHist dialogo(global, dialogos);
            dialogo.IdConc = global.gUtilidades.codigo(QStringLiteral("9"), 15);
            dialogo.verTodas(true);
            dialogo.show();
            if (!QTest::qWaitForWindowExposed(&dialogo)) estado.SkipWithError("not shown");
            QCoreApplication::processEvents();
            abrir += reloj.nsecsElapsed();
            estado.PauseTiming();
            // The whole log through the program, as "Exportar" reads it.
            QElapsedTimer completo;
            completo.start();
            dialogo.modeloTodas().leerTodo();
            todo += completo.nsecsElapsed();
            if (dialogo.modeloTodas().rowCount() != filas) estado.SkipWithError("rows missing");
        }
        directo += leerDirecto(demo.archivo(), directas);
        if (directas != filas) estado.SkipWithError("direct read missed rows");
        estado.ResumeTiming();
    }
    if (!dialogos.mensajes().empty()) std::printf("mensaje: %s\n", qPrintable(dialogos.mensajes().front().texto));
    const double n = static_cast<double>(estado.iterations());
    const double abrirMs = static_cast<double>(abrir) / 1e6 / n;
    const double directoMs = static_cast<double>(directo) / 1e6 / n;
    const double todoMs = static_cast<double>(todo) / 1e6 / n;
    const double veces = abrirMs / directoMs;
    estado.counters["veces_directo"] = veces;
    std::printf(
        "Historial de %d aperturas: abrir el diálogo %.1f ms; lectura directa (sqlite3) %.1f ms; "
        "%.2f veces (meta 1,5: %s); leer todo el historial por el programa %.1f ms (%.2f veces)\n",
        filas, abrirMs, directoMs, veces, veces <= 1.5 ? "cumplida" : "NO cumplida", todoMs, todoMs / directoMs);
    std::fflush(stdout);
}

BENCHMARK(AbrirHistorial)->Arg(100000)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
