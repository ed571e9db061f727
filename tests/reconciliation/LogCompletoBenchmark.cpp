// What reading the whole log of openings and exporting it without a window
// cost, on a demo company with 10,000 and 100,000 openings (or the counts
// given), against their limits measured in the same run; checks no time.
//
// The whole log as the history's "Todas las conciliaciones" reads it
// (HistorialAperturas, page after page), against the same page statements
// through the driver alone (columns bound, rows fetched in blocks) on a
// connection opened beforehand. And "quintaro --exportar-historial" run in
// this process, against a small program doing the same: the log read through
// the sqlite3 library and its cells written with libxlsxwriter directly (the
// same cells and types, in constant-memory mode). Each export's peak resident
// memory is that of a process of its own.
//
//     rendimiento_historial [aperturas ...]

#include "data/DB_Dll.h"
#include "reconciliation/core/AperturasVisibles.h"
#include "reconciliation/ExportacionHistorial.h"
#include "reconciliation/core/HistorialAperturas.h"
#include "reconciliation/ModeloHistorial.h"
#include "session/core/Global.h"
#include "tests/support/ConciliacionesGeneradas.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoPruebas.h"
#include "tests/support/PisoOdbc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

using prueba::piso::leerConOdbc;
using prueba::piso::mejorDe;
using prueba::piso::milisegundos;
using prueba::piso::picoPropioKb;

// The company's log replaced by `cantidad` openings over 1,000 generated
// reconciliations, a few users and moments over four years.
void generarLog(const prueba::CopiaDemo& demo, int cantidad) {
    prueba::DialogosGuion dialogos;
    datos::DB_Dll sesion(dialogos);
    demo.abrirSesion(sesion);
    prueba::ConciliacionesGeneradas::cargar(sesion, {1000, 40, false});
    QStringList filas;
    const auto volcar = [&] {
        if (filas.isEmpty()) return;
        sesion.EjecutaConsultaSQL(
            QStringLiteral(
                "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) VALUES ") +
            filas.join(u','));
        filas.clear();
    };
    for (int i = 0; i < cantidad; ++i) {
        const QDateTime momento = QDateTime(QDate(2021, 1, 1), QTime(8, 0)).addSecs(qint64(i) * 1200);
        filas
            << QStringLiteral("('%1', 'control de cierre %2', '%3 en PC:CONTAB-0%4', '%5', %6)")
                   .arg(
                       QString::number(i % 1000 + 1).rightJustified(15, u' '), QString::number(i),
                       QStringList{QStringLiteral("MGOMEZ"), QStringLiteral("JPEREZ"), QStringLiteral("LRUIZ")}[i % 3],
                       QString::number(i % 4), momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                       i % 50 ? QStringLiteral("0") : QStringLiteral("1"));
        if (filas.size() == 500) volcar();
    }
    volcar();
}

// ---- The whole log ------------------------------------------------------------

// A page statement as the embedded engine receives it for the
// administrator: no hint, the synonym the table itself, TOP as LIMIT.
QString comoLoRecibeElMotor(QString sentencia) {
    static const QRegularExpression top(QStringLiteral("^SELECT TOP (\\d+) "));
    const QString limite = top.match(sentencia).captured(1);
    sentencia.replace(top, QStringLiteral("SELECT "));
    sentencia.remove(QStringLiteral(" with(nolock)"), Qt::CaseInsensitive)
        .replace(QStringLiteral("@Admin_"), QString());
    return limite.isEmpty() ? sentencia : sentencia + QStringLiteral(" LIMIT ") + limite;
}

// The whole log through the history's reader, page after page.
double leerLog(sesion::Global& global, int& filas) {
    QElapsedTimer reloj;
    reloj.start();
    conciliacion::HistorialAperturas historial(global.DB, global.gUtilidades, {});
    QList<conciliacion::HistorialAperturas::Fila> leidas;
    while (!historial.terminado() && !historial.fallo()) {
        leidas.clear();  // as the export would write them and let them go
        historial.leer(conciliacion::ModeloHistorial::PaginaCompleta, leidas);
        filas += int(leidas.size());
    }
    return historial.fallo() ? -1 : milisegundos(reloj);
}

// The same pages through the driver alone, on a connection opened beforehand.
double leerLogOdbc(SQLHDBC enlace, sesion::Global& global, int& filas) {
    const conciliacion::HistorialAperturas historial(global.DB, global.gUtilidades, {});
    constexpr int Pagina = conciliacion::ModeloHistorial::PaginaCompleta;
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultimo = -1;
    for (;;) {
        const long leidas =
            leerConOdbc(enlace, comoLoRecibeElMotor(historial.sentencia(ultimo, Pagina)), [&](const char* id, SQLLEN) {
                ultimo = QByteArray(id).toLongLong();
            });
        if (leidas < 0) return -1;
        filas += int(leidas);
        if (leidas < Pagina) return milisegundos(reloj);
    }
}

// ---- The export ---------------------------------------------------------------

int exportarConElPrograma(const QString& lineaComandos, const QString& archivo) {
    return conciliacion::ExportacionHistorial::ejecutar(
        {QStringLiteral("--exportar-historial"), archivo, lineaComandos}, stderr);
}

// dd/mm/aaaa hh:mm:ss as the spreadsheet's date and time.
bool momento(const char* t, lxw_datetime& d) {
    int dia, mes, anio, h, m, s;
    if (std::sscanf(t, "%d/%d/%d %d:%d:%d", &dia, &mes, &anio, &h, &m, &s) != 6) return false;
    d = {anio, mes, dia, h, m, double(s)};
    return true;
}

// What a small program does: the log read through sqlite3, its cells
// written with libxlsxwriter as the export writes them (a heading row; the
// reconciliation as a number, the moment as a date, the rest as text; the
// columns fitted to their widest text), in constant-memory mode.
int exportarEnC(const char* base, const char* archivo, const char* sentencia) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(base, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    sqlite3_stmt* consulta = nullptr;
    if (sqlite3_prepare_v2(db, sentencia, -1, &consulta, nullptr) != SQLITE_OK) return sqlite3_close(db), 1;
    lxw_workbook_options opciones = {};
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook* libro = workbook_new_opt(archivo, &opciones);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    lxw_format* encabezado = workbook_add_format(libro);
    format_set_bold(encabezado);
    format_set_font_color(encabezado, LXW_COLOR_WHITE);
    format_set_bg_color(encabezado, 0x0000FF);
    format_set_border(encabezado, LXW_BORDER_THIN);
    lxw_format* fecha = workbook_add_format(libro);
    format_set_num_format(fecha, "dd/mm/yyyy hh:mm:ss");
    const char* titulos[] = {"CONCILIACION", "CUENTA", "DESCRIPCION", "FECHA", "USUARIO", "MOTIVO", "ESTADO"};
    double anchos[7] = {};
    for (lxw_col_t k = 0; k < 7; ++k) {
        worksheet_write_string(hoja, 0, k, titulos[k], encabezado);
        anchos[k] = double(std::strlen(titulos[k]));
    }
    lxw_row_t fila = 1;
    while (sqlite3_step(consulta) == SQLITE_ROW) {
        for (int k = 0; k < 7; ++k) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(consulta, k + 1));
            if (!t) continue;
            const auto col = lxw_col_t(k);
            lxw_datetime d;
            if (k == 0)
                worksheet_write_number(hoja, fila, col, std::atof(t), nullptr);
            else if (k == 3 && momento(t, d))
                worksheet_write_datetime(hoja, fila, col, &d, fecha);
            else
                worksheet_write_string(hoja, fila, col, t, nullptr);
            anchos[k] = std::max(anchos[k], double(std::strlen(t)));
        }
        ++fila;
    }
    for (lxw_col_t k = 0; k < 7; ++k) worksheet_set_column(hoja, k, k, std::min(anchos[k] + 1, 255.0), nullptr);
    sqlite3_finalize(consulta);
    sqlite3_close(db);
    return workbook_close(libro) == LXW_NO_ERROR ? 0 : 1;
}

// A process of its own runs one export; its peak resident memory in MB.
double picoDe(const QString& programa, const QStringList& argumentos) {
    QProcess proceso;
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(600000)) return -1;
    return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed().section(u'\n', -1).toDouble() / 1024.0;
}

struct Medida {
    int filas = 0;
    double logMs = 0, pisoMs = 0, exportaMs = 0, cMs = 0, picoExporta = 0, picoC = 0;
};

void imprimirCabecera() {
    std::printf("\nMotor embebido (compilación %s)\n", QUINTARO_TIPO_COMPILACION);
    std::printf(
        "%9s %10s %11s %10s %12s %9s %10s %15s %9s %11s\n", "aperturas", "log ms", "piso ms", "log/piso", "exporta ms",
        "C ms", "exporta/C", "pico exporta MB", "pico C MB", "KB/fila");
}

void imprimir(const Medida& m) {
    std::printf(
        "%9d %10.1f %11.1f %9.2fx %12.1f %9.1f %9.2fx %15.1f %9.1f %11.2f", m.filas, m.logMs, m.pisoMs,
        m.logMs / m.pisoMs, m.exportaMs, m.cMs, m.exportaMs / m.cMs, m.picoExporta, m.picoC,
        m.picoExporta * 1024 / m.filas);
    std::printf(
        "   metas 1.5x: log %s, exporta %s\n", m.logMs / m.pisoMs <= 1.5 ? "cumplida" : "NO cumplida",
        m.exportaMs / m.cMs <= 1.5 ? "cumplida" : "NO cumplida");
    std::fflush(stdout);
}

Medida medir(const QString& programa, int aperturas) {
    Medida m;
    prueba::CopiaDemo demo;
    generarLog(demo, aperturas);
    prueba::DialogosGuion dialogos;
    sesion::Global global{dialogos};
    demo.abrirSesion(global.DB);
    const int veces = aperturas >= 100000 ? 1 : 3;
    m.logMs = mejorDe(veces, [&] {
        int filas = 0;
        const double ms = leerLog(global, filas);
        m.filas = filas;
        return ms;
    });
    const prueba::piso::ConexionDirecta directa(
        QStringLiteral("Driver=SQLite3;Database=%1;NoCreat=1;StepAPI=1").arg(demo.archivo()));
    m.pisoMs = mejorDe(veces, [&] {
        int filas = 0;
        const double ms = leerLogOdbc(directa.enlace(), global, filas);
        if (filas != m.filas) std::fprintf(stderr, "el piso leyó %d filas\n", filas);
        return ms;
    });
    QTemporaryDir carpeta;
    const QString libro = carpeta.filePath(QStringLiteral("log.xlsx"));
    const QString libroC = carpeta.filePath(QStringLiteral("log-c.xlsx"));
    const QString todo = comoLoRecibeElMotor(
        conciliacion::HistorialAperturas(global.DB, global.gUtilidades, {}).sentencia(-1, aperturas + 1));
    m.exportaMs = mejorDe(veces, [&] {
        QElapsedTimer reloj;
        reloj.start();
        if (exportarConElPrograma(demo.lineaComandos(), libro) != 0) std::fprintf(stderr, "la exportación falló\n");
        return milisegundos(reloj);
    });
    m.cMs = mejorDe(veces, [&] {
        QElapsedTimer reloj;
        reloj.start();
        if (exportarEnC(
                QFile::encodeName(demo.archivo()).constData(), QFile::encodeName(libroC).constData(),
                todo.toUtf8().constData()) != 0)
            std::fprintf(stderr, "la exportación en C falló\n");
        return milisegundos(reloj);
    });
    m.picoExporta = picoDe(programa, {QStringLiteral("--exportar"), demo.lineaComandos(), libro});
    m.picoC = picoDe(programa, {QStringLiteral("--exportar-c"), demo.archivo(), libroC, todo});
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    const QStringList argumentos = aplicacion.arguments().mid(1);
    if (argumentos.size() == 3 && argumentos[0] == QStringLiteral("--exportar")) {
        const int salida = exportarConElPrograma(argumentos[1], argumentos[2]);
        std::printf("%s\n", qPrintable(picoPropioKb()));
        return salida;
    }
    if (argumentos.size() == 4 && argumentos[0] == QStringLiteral("--exportar-c")) {
        const int salida = exportarEnC(
            QFile::encodeName(argumentos[1]).constData(), QFile::encodeName(argumentos[2]).constData(),
            argumentos[3].toUtf8().constData());
        std::printf("%s\n", qPrintable(picoPropioKb()));
        return salida;
    }
    QList<int> tamanos;
    for (const QString& a : argumentos) tamanos << a.toInt();
    if (tamanos.isEmpty()) tamanos = {10000, 100000};
    imprimirCabecera();
    for (const int aperturas : tamanos) imprimir(medir(aplicacion.applicationFilePath(), aperturas));
    return 0;
}
