// How long the main window takes to load its list from a company database
// with 1,000, 10,000 and 100,000 reconciliations, against the one set-based
// query that yields the same facts (the header, the account's description and
// whether an opening is in force) on the same database, in the same run. The
// list is loaded through the real window on the offscreen platform, until the
// window has taken its events (the rows laid out). Prints both times, their
// ratio, the statements one load sends and the peak resident memory of a
// process that opens the window on that database; checks no time.
//
// Beside them, the engine itself: the same query run and every column of
// every row read through the sqlite3 library on the same file (libpq on the
// server), what no layer of ours can go under; and the list load's ratio to
// it. And the floor of any list over ODBC, through the same driver alone
// (columns bound, rows fetched in blocks, no layer of ours): the three
// statements a load sends ("ODBC"), and the engine's one query ("unida"),
// each with its ratio to the engine: what the list's ratio cannot go under
// on this stack.
// At the end, the peak resident memory of this measuring process.
//
//     rendimiento_lista_conciliaciones [filas ...]
//
// With the private PostgreSQL server's variables set (scripts/servidor-postgres.sh)
// the same runs on the server.

#include "data/DB_Dll.h"
#include "reconciliation/FrmOpenConc.h"
#include "session/demo/BaseDemo.h"
#include "session/core/Global.h"
#include "support/CopiaDemo.h"
#include "support/BasePostgres.h"
#include "support/ConciliacionesGeneradas.h"
#include "support/DialogosGuion.h"
#include "support/EntornoFijado.h"
#include "support/EntornoPruebas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <vector>

namespace {

const QString ConsultaDirecta = QStringLiteral(
    "SELECT C.*, M.DESCRIPCION, (SELECT COUNT(*) FROM MV_CONCILIACION_OPEN O WHERE "
    "O.IDCONCILIACION = C.IDCONCILIACION AND O.ESTADO = 1) AS VIGENTES FROM MV_CONCILIACION_CAB C "
    "LEFT JOIN MA_CUENTAS M ON M.CODIGO = C.Cuenta ORDER BY C.IDCONCILIACION");

struct Medida {
    double listaMs = 0;
    double consultaMs = 0;
    double motorMs = 0;  // the engine's own library, no layer of ours
    double odbcMs = 0;   // a load's statements through the driver alone
    double unaMs = 0;    // the engine's one query through the driver alone
    int filas = 0;
    int sentencias = 0;
    double picoMb = 0;
};

double milisegundos(const QElapsedTimer& reloj) { return double(reloj.nsecsElapsed()) / 1e6; }

// The best of a few runs: what the code costs, not what the busy machine adds.
template <typename F>
double mejorDe(int veces, F&& f) {
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) mejor = std::min(mejor, f());
    return mejor;
}

int sentenciasEnTraza(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression marca(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "),
                                          QRegularExpression::MultilineOption);
    return int(QString::fromUtf8(f.readAll()).count(marca));
}

// The main window opened with the session's command line, shown; its
// start-up already loads the list once.
struct VentanaAbierta {
    explicit VentanaAbierta(const QString& lineaComandos) {
        global.lineaComandos = [lineaComandos] { return lineaComandos; };
        global.terminarPrograma = [] {};
        ventana.cargar();
        ventana.show();
        QCoreApplication::processEvents();
    }

    prueba::DialogosGuion dialogos;
    sesion::Global global{dialogos};
    conciliacion::FrmOpenConc ventana{global, dialogos};
};

Medida medir(const QString& lineaComandos, int veces) {
    Medida m;
    VentanaAbierta abierta(lineaComandos);
    conciliacion::FrmOpenConc& ventana = abierta.ventana;
    sesion::Global& global = abierta.global;
    const prueba::DialogosGuion& dialogos = abierta.dialogos;
    m.listaMs = mejorDe(veces, [&] {
        QElapsedTimer reloj;
        reloj.start();
        ventana.CargarLista();
        QCoreApplication::processEvents();
        return milisegundos(reloj);
    });
    m.filas = ventana.lista().cantidadFilas();
    m.consultaMs = mejorDe(veces, [&] {
        QElapsedTimer reloj;
        reloj.start();
        ado::Recordset rs;
        rs.Open(ConsultaDirecta, global.DB.gCnn(), ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
        long leidas = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            for (long k = 0; k < rs.FieldCount(); ++k) (void)rs.Fields(k).Value();
            ++leidas;
        }
        rs.Close();
        if (leidas != m.filas) std::fprintf(stderr, "la consulta directa leyó %ld filas\n", leidas);
        return milisegundos(reloj);
    });
    QTemporaryDir carpeta;
    const QString traza = carpeta.filePath(QStringLiteral("traza.sql"));
    {
        const prueba::EntornoFijado trazada([&](plataforma::Entorno& e) { e.trazaSql = traza; });
        ventana.CargarLista();
    }
    m.sentencias = sentenciasEnTraza(traza);
    if (!dialogos.mensajes().empty())
        std::fprintf(stderr, "la carga mostró: %s\n", qPrintable(dialogos.mensajes().front().texto));
    return m;
}

// The query through the sqlite3 library on the database file: every column
// of every row read as text, as the list shows them. -1 when it failed.
double consultaSqlite(const QString& archivo, int& filas) {
    QElapsedTimer reloj;
    reloj.start();
    sqlite3* base = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &base, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(base);
        return -1;
    }
    sqlite3_stmt* consulta = nullptr;
    const QByteArray texto = ConsultaDirecta.toUtf8();
    if (sqlite3_prepare_v2(base, texto.constData(), int(texto.size()), &consulta, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(base));
        sqlite3_close(base);
        return -1;
    }
    filas = 0;
    std::size_t bytes = 0;
    const int columnas = sqlite3_column_count(consulta);
    while (sqlite3_step(consulta) == SQLITE_ROW) {
        for (int k = 0; k < columnas; ++k)
            if (sqlite3_column_text(consulta, k)) bytes += std::size_t(sqlite3_column_bytes(consulta, k));
        ++filas;
    }
    sqlite3_finalize(consulta);
    sqlite3_close(base);
    if (bytes == 0) return -1;
    return milisegundos(reloj);
}

// The query through libpq on the private server, the whole result fetched
// and every value read. -1 when it failed.
double consultaLibpq(const prueba::BasePostgres& pg, int& filas) {
    QElapsedTimer reloj;
    reloj.start();
    const QByteArray conexion = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password=%4")
                                    .arg(pg.puerto(), pg.base(), pg.usuario(), pg.clave())
                                    .toUtf8();
    PGconn* servidor = PQconnectdb(conexion.constData());
    if (PQstatus(servidor) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(servidor));
        PQfinish(servidor);
        return -1;
    }
    PGresult* resultado = PQexec(servidor, ConsultaDirecta.toUtf8().constData());
    double ms = -1;
    if (PQresultStatus(resultado) == PGRES_TUPLES_OK) {
        filas = PQntuples(resultado);
        const int columnas = PQnfields(resultado);
        std::size_t bytes = 0;
        for (int f = 0; f < filas; ++f)
            for (int k = 0; k < columnas; ++k)
                if (!PQgetisnull(resultado, f, k)) bytes += std::strlen(PQgetvalue(resultado, f, k));
        ms = bytes > 0 ? milisegundos(reloj) : -1;
    } else {
        std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(resultado));
    }
    PQclear(resultado);
    PQfinish(servidor);
    return ms;
}

// An ODBC handle freed when it goes.
struct ManejadorOdbc {
    ManejadorOdbc(SQLSMALLINT clase, SQLHANDLE padre) : tipo(clase) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(clase, padre, &h))) h = SQL_NULL_HANDLE;
    }
    ~ManejadorOdbc() {
        if (h == SQL_NULL_HANDLE) return;
        if (tipo == SQL_HANDLE_DBC) SQLDisconnect(h);
        SQLFreeHandle(tipo, h);
    }
    ManejadorOdbc(const ManejadorOdbc&) = delete;
    ManejadorOdbc& operator=(const ManejadorOdbc&) = delete;
    SQLSMALLINT tipo;
    SQLHANDLE h = SQL_NULL_HANDLE;
};

// A statement through the driver with nothing of ours in between, the
// cheapest way ODBC offers: every column bound as text, rows fetched 256 at
// a time. Its rows; -1 when it failed.
long leerConOdbc(SQLHDBC enlace, const QString& sql, const std::function<void(const char*, SQLLEN)>& celda = {}) {
    ManejadorOdbc sentencia(SQL_HANDLE_STMT, enlace);
    constexpr SQLULEN Bloque = 256;
    constexpr SQLLEN Ancho = 512;
    QByteArray texto = sql.toUtf8();
    if (!SQL_SUCCEEDED(SQLExecDirect(sentencia.h, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS))) {
        SQLCHAR estado[6] = {};
        SQLCHAR mensaje[512] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT largo = 0;
        SQLGetDiagRec(SQL_HANDLE_STMT, sentencia.h, 1, estado, &nativo, mensaje, sizeof mensaje, &largo);
        std::fprintf(stderr, "ODBC: %s %s en %s\n", estado, mensaje, texto.constData());
        return -1;
    }
    SQLSMALLINT columnas = 0;
    SQLNumResultCols(sentencia.h, &columnas);
    std::vector<std::vector<char>> valores(std::size_t(columnas), std::vector<char>(Bloque * Ancho, 0));
    std::vector<std::vector<SQLLEN>> largos(std::size_t(columnas), std::vector<SQLLEN>(Bloque, 0));
    SQLULEN traidas = 0;
    SQLSetStmtAttr(sentencia.h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(Bloque), 0);
    SQLSetStmtAttr(sentencia.h, SQL_ATTR_ROWS_FETCHED_PTR, &traidas, 0);
    for (SQLSMALLINT k = 0; k < columnas; ++k)
        SQLBindCol(sentencia.h, SQLUSMALLINT(k + 1), SQL_C_CHAR, valores[std::size_t(k)].data(), Ancho,
                   largos[std::size_t(k)].data());
    long filas = 0;
    while (SQL_SUCCEEDED(SQLFetch(sentencia.h))) {
        filas += long(traidas);
        if (celda && columnas > 0)
            for (SQLULEN i = 0; i < traidas; ++i) celda(valores[0].data() + i * Ancho, largos[0][i]);
    }
    return filas;
}

// What a load sends, as the engines receive it for the administrator (both
// take out the hint "with(nolock)", and the session's synonym
// "@Admin_MA_CUENTAS" is the accounts table itself): the list's statement,
// the descriptions of the accounts it names and the openings in force.
QStringList sentenciasDeUnaCarga(SQLHDBC enlace) {
    using conciliacion::FrmOpenConc;
    QStringList cuentas;
    QSet<QString> vistas;
    leerConOdbc(enlace, QStringLiteral("SELECT Cuenta FROM MV_CONCILIACION_CAB"), [&](const char* valor, SQLLEN largo) {
        if (largo < 0) return;
        const QString cuenta = QString::fromUtf8(valor, largo);
        if (vistas.contains(cuenta)) return;
        vistas.insert(cuenta);
        cuentas << cuenta;
    });
    QStringList sentencias{FrmOpenConc::sentenciaLista({})};
    for (qsizetype desde = 0; desde < cuentas.size(); desde += 1000)
        sentencias << FrmOpenConc::sentenciaDescripciones(cuentas.mid(desde, 1000));
    sentencias << FrmOpenConc::sentenciaAperturasVigentes();
    for (QString& s : sentencias)
        s.remove(QStringLiteral(" with(nolock)"), Qt::CaseInsensitive).replace(QStringLiteral("@Admin_"), QString());
    return sentencias;
}

// The floor of any list over ODBC: the statements through the driver alone
// (leerConOdbc), the statements only, not the connection, as a load finds it
// open. `sentencias` empty: those of a load. The rows of the first in
// `filas`; -1 when one failed.
double consultaOdbc(const QString& conexion, QStringList sentencias, int& filas) {
    ManejadorOdbc entorno(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    SQLSetEnvAttr(entorno.h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ManejadorOdbc enlace(SQL_HANDLE_DBC, entorno.h);
    QByteArray texto = conexion.toUtf8();
    if (!SQL_SUCCEEDED(SQLDriverConnect(enlace.h, nullptr, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS,
                                        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
        std::fprintf(stderr, "ODBC: no se pudo conectar con %s\n", texto.constData());
        return -1;
    }
    if (sentencias.isEmpty()) sentencias = sentenciasDeUnaCarga(enlace.h);
    QElapsedTimer reloj;
    reloj.start();
    for (qsizetype i = 0; i < sentencias.size(); ++i) {
        const long leidas = leerConOdbc(enlace.h, sentencias[i]);
        if (leidas < 0) return -1;
        if (i == 0) filas = int(leidas);
    }
    return milisegundos(reloj);
}

QString conexionOdbcSqlite(const QString& archivo) {
    return QStringLiteral("Driver=SQLite3;Database=%1;NoCreat=1").arg(archivo);
}

QString conexionOdbcPostgres(const prueba::BasePostgres& pg) {
    return QStringLiteral("DSN=%1;Database=%2;UID=%3;PWD=%4").arg(pg.origenDatos(), pg.base(), pg.usuario(), pg.clave());
}

template <typename F>
double medirMotor(int veces, int filasLista, F&& consulta) {
    return mejorDe(veces, [&] {
        int filas = 0;
        const double ms = consulta(filas);
        if (ms >= 0 && filas != filasLista) std::fprintf(stderr, "el motor leyó %d filas\n", filas);
        return ms < 0 ? 1e300 : ms;
    });
}

// This process's peak resident memory, in kB as the kernel counts it.
QString picoPropioKb() {
    QFile estado(QStringLiteral("/proc/self/status"));
    estado.open(QIODevice::ReadOnly);
    const QString texto = QString::fromLatin1(estado.readAll());
    return QRegularExpression(QStringLiteral("VmHWM:\\s*(\\d+)")).match(texto).captured(1);
}

double picoPropioMb() { return picoPropioKb().toDouble() / 1024.0; }

// A process of its own opens the window on the database and loads the list:
// its peak resident memory is the window's with that list.
double picoDeMemoria(const QString& programa, const QString& lineaComandos) {
    QProcess proceso;
    proceso.start(programa, {QStringLiteral("--memoria"), lineaComandos});
    if (!proceso.waitForFinished(600000)) return -1;
    return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed().toDouble() / 1024.0;
}

int memoriaDeUnaCarga(const QString& lineaComandos) {
    const VentanaAbierta abierta(lineaComandos);
    std::printf("%s\n", qPrintable(picoPropioKb()));
    return 0;
}

void imprimirCabecera(const char* motor, const char* biblioteca) {
    std::printf("\n%s (compilación %s; motor directo: %s)\n", motor, QUINTARO_TIPO_COMPILACION, biblioteca);
    std::printf("%8s %10s %12s %11s %10s %12s %9s %11s %9s %11s %11s %9s\n", "filas", "lista ms", "consulta ms",
                "proporción", "motor ms", "lista/motor", "ODBC ms", "ODBC/motor", "unida ms", "unida/motor",
                "sentencias", "pico MB");
}

constexpr double MetaMotor = 1.5;  // the list load against the engine itself, at 10,000 rows and more

void imprimir(const Medida& m, double meta, int filas) {
    const double proporcion = m.consultaMs > 0 ? m.listaMs / m.consultaMs : 0;
    const bool hayMotor = m.motorMs > 0 && m.motorMs < 1e300;
    const double anteMotor = hayMotor ? m.listaMs / m.motorMs : 0;
    std::printf("%8d %10.1f %12.1f %10.2fx", m.filas, m.listaMs, m.consultaMs, proporcion);
    if (hayMotor) std::printf(" %10.1f %11.2fx", m.motorMs, anteMotor);
    else std::printf(" %10s %12s", "-", "-");
    for (const double piso : {m.odbcMs, m.unaMs}) {
        if (hayMotor && piso > 0 && piso < 1e300) std::printf(" %9.1f %10.2fx", piso, piso / m.motorMs);
        else std::printf(" %9s %11s", "-", "-");
    }
    std::printf(" %11d %9.1f", m.sentencias, m.picoMb);
    if (filas == 10000) std::printf("   meta %.0fx: %s", meta, proporcion <= meta ? "cumplida" : "NO cumplida");
    if (filas >= 10000 && hayMotor)
        std::printf("   meta ante el motor %.1fx: %s", MetaMotor, anteMotor <= MetaMotor ? "cumplida" : "NO cumplida");
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    const QStringList argumentos = aplicacion.arguments().mid(1);
    if (argumentos.size() == 2 && argumentos[0] == QStringLiteral("--memoria"))
        return memoriaDeUnaCarga(argumentos[1]);

    QList<int> tamanos;
    for (const QString& a : argumentos) tamanos << a.toInt();
    if (tamanos.isEmpty()) tamanos = {1000, 10000, 100000};
    const QString programa = aplicacion.applicationFilePath();

    imprimirCabecera("Motor embebido", "sqlite3");
    for (int filas : tamanos) {
        prueba::CopiaDemo demo;
        if (!demo.valida()) return std::fprintf(stderr, "%s\n", qPrintable(demo.error())), 1;
        {
            prueba::DialogosGuion dialogos;
            datos::DB_Dll sesionCarga(dialogos);
            demo.abrirSesion(sesionCarga);
            prueba::ConciliacionesGeneradas::cargar(sesionCarga, {filas, 40, false});
        }
        const int veces = filas >= 100000 ? 1 : 3;
        Medida m = medir(demo.lineaComandos(), veces);
        m.motorMs = medirMotor(veces, m.filas, [&](int& leidas) { return consultaSqlite(demo.archivo(), leidas); });
        const QString odbc = conexionOdbcSqlite(demo.archivo());
        m.odbcMs = medirMotor(veces, m.filas, [&](int& leidas) { return consultaOdbc(odbc, {}, leidas); });
        m.unaMs = medirMotor(veces, m.filas, [&](int& leidas) { return consultaOdbc(odbc, {ConsultaDirecta}, leidas); });
        m.picoMb = picoDeMemoria(programa, demo.lineaComandos());
        imprimir(m, 2, filas);
    }

    if (!prueba::BasePostgres::disponible()) {
        std::printf("\nPostgreSQL: sin las variables del servidor privado, no se mide.\n");
        std::printf("\nPico de memoria de este proceso: %.1f MB\n", picoPropioMb());
        return 0;
    }
    imprimirCabecera("PostgreSQL (127.0.0.1)", "libpq");
    for (int filas : tamanos) {
        prueba::BasePostgres pg(QStringLiteral("rendimiento_lista"), true);
        if (!pg.valida()) return std::fprintf(stderr, "%s\n", qPrintable(pg.error())), 1;
        {
            prueba::DialogosGuion dialogos;
            datos::DB_Dll sesionCarga(dialogos);
            pg.prepararSesion(sesionCarga);
            sesionCarga.OpenServerADODB();
            prueba::ConciliacionesGeneradas::cargar(sesionCarga, {filas, 40, false});
        }
        const int veces = filas >= 100000 ? 1 : 3;
        Medida m = medir(pg.lineaComandos(), veces);
        m.motorMs = medirMotor(veces, m.filas, [&](int& leidas) { return consultaLibpq(pg, leidas); });
        const QString odbc = conexionOdbcPostgres(pg);
        m.odbcMs = medirMotor(veces, m.filas, [&](int& leidas) { return consultaOdbc(odbc, {}, leidas); });
        m.unaMs = medirMotor(veces, m.filas, [&](int& leidas) { return consultaOdbc(odbc, {ConsultaDirecta}, leidas); });
        m.picoMb = picoDeMemoria(programa, pg.lineaComandos());
        imprimir(m, 3, filas);
    }
    std::printf("\nPico de memoria de este proceso: %.1f MB\n", picoPropioMb());
    return 0;
}
