// How long the main window takes to load its list from a company database
// with 1,000, 10,000 and 100,000 reconciliations, against the one set-based
// query that yields the same facts (the header, the account's description and
// whether an opening is in force) on the same database, in the same run. The
// list is loaded through the real window on the offscreen platform, until the
// window has taken its events (the rows laid out). Prints both times, their
// ratio, the statements one load sends and the peak resident memory of a
// process that opens the window on that database; checks no time.
//
// Beside them, each on a connection opened before the clock starts: the
// engine itself (the same query run and every column of every row read
// through the sqlite3 library on the same file, libpq on the server), and
// the floor of any list over ODBC, through the same driver alone (every
// column bound in a buffer sized to it, rows fetched 256 at a time): the
// three statements a load sends ("ODBC"), and the engine's one query
// ("unida"). The list is printed against the floor (target 1.5x at 10,000
// rows and more), and at 10,000 rows the same rows over 10,000 accounts
// against 40 (target 1.3x).
// At the end, the peak resident memory of this measuring process.
//
//     rendimiento_lista_conciliaciones [filas ...]
//
// With the private PostgreSQL server's variables set (scripts/servidor-postgres.sh)
// the same runs on the server.
//
//     rendimiento_lista_conciliaciones --perfil filas cuentas veces [postgres]
//
// only loads the list so many times over generated rows and prints the best
// load, for a profiler to watch.

#include "data/DB_Dll.h"
#include "platform/ado/proveedores/ProveedorPostgres.h"
#include "reconciliation/core/DescripcionesCuentas.h"
#include "reconciliation/FrmOpenConc.h"
#include "session/demo/BaseDemo.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/ConciliacionesGeneradas.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/EntornoPruebas.h"
#include "tests/support/PisoOdbc.h"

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

using prueba::piso::leerConOdbc;
using prueba::piso::mejorDe;
using prueba::piso::milisegundos;
using prueba::piso::picoPropioKb;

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

int sentenciasEnTraza(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression marca(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "), QRegularExpression::MultilineOption);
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

// The query through the sqlite3 library on the database file, opened once
// beforehand as a load finds its connection: every column of every row read
// as text, as the list shows them. -1 when it failed.
class MotorSqlite {
public:
    explicit MotorSqlite(const QString& archivo) {
        if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &base_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "sqlite3: no se pudo abrir %s\n", qPrintable(archivo));
    }
    ~MotorSqlite() { sqlite3_close(base_); }
    MotorSqlite(const MotorSqlite&) = delete;
    MotorSqlite& operator=(const MotorSqlite&) = delete;

    double consulta(int& filas) {
        QElapsedTimer reloj;
        reloj.start();
        sqlite3_stmt* consulta = nullptr;
        const QByteArray texto = ConsultaDirecta.toUtf8();
        if (sqlite3_prepare_v2(base_, texto.constData(), int(texto.size()), &consulta, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(base_));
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
        return bytes == 0 ? -1 : milisegundos(reloj);
    }

private:
    sqlite3* base_ = nullptr;
};

// The query through libpq on the private server, connected beforehand: the
// whole result fetched and every value read. -1 when it failed.
class MotorLibpq {
public:
    explicit MotorLibpq(const prueba::BasePostgres& pg) {
        const QByteArray conexion = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password=%4")
                                        .arg(pg.puerto(), pg.base(), pg.usuario(), pg.clave())
                                        .toUtf8();
        servidor_ = PQconnectdb(conexion.constData());
        if (PQstatus(servidor_) != CONNECTION_OK) std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(servidor_));
    }
    ~MotorLibpq() { PQfinish(servidor_); }
    MotorLibpq(const MotorLibpq&) = delete;
    MotorLibpq& operator=(const MotorLibpq&) = delete;

    double consulta(int& filas) {
        QElapsedTimer reloj;
        reloj.start();
        PGresult* resultado = PQexec(servidor_, ConsultaDirecta.toUtf8().constData());
        double ms = -1;
        if (PQresultStatus(resultado) == PGRES_TUPLES_OK) {
            filas = PQntuples(resultado);
            const int columnas = PQnfields(resultado);
            std::size_t bytes = 0;
            for (int f = 0; f < filas; ++f)
                for (int k = 0; k < columnas; ++k)
                    if (!PQgetisnull(resultado, f, k)) bytes += std::size_t(PQgetlength(resultado, f, k));
            ms = bytes > 0 ? milisegundos(reloj) : -1;
        } else {
            std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(resultado));
        }
        PQclear(resultado);
        return ms;
    }

private:
    PGconn* servidor_ = nullptr;
};

// What a load sends, as the engines receive it for the administrator (both
// take out the hint "with(nolock)", and the session's synonym
// "@Admin_MA_CUENTAS" is the accounts table itself): the list's statement,
// the descriptions of the accounts it names and the openings in force.
QStringList sentenciasDeUnaCarga(SQLHDBC enlace, bool siempreExacta) {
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
    // Both engines compare texts exactly, the embedded one whatever the
    // database declares: the descriptions' reads are the ones such an engine
    // sends (with no row, nothing is asked again).
    const conciliacion::DescripcionesCuentas descripciones(
        true, [&](const QString& sentencia, const auto&) { sentencias << sentencia; }, siempreExacta);
    const qsizetype porLectura = descripciones.cuentasPorLectura(cuentas);
    for (qsizetype desde = 0; desde < cuentas.size(); desde += porLectura)
        descripciones.leer(cuentas.mid(desde, porLectura));
    sentencias << FrmOpenConc::sentenciaAperturasVigentes();
    for (QString& s : sentencias)
        s.remove(QStringLiteral(" with(nolock)"), Qt::CaseInsensitive).replace(QStringLiteral("@Admin_"), QString());
    return sentencias;
}

// The floor of any list over ODBC: the statements through the driver alone
// (leerConOdbc), on a connection opened beforehand as a load finds it. On
// the server the list's statement is read as the program reads it: asked
// for a block and one row, and when more came, again from a cursor a block
// of rows per trip (ProveedorPostgres::leerPorTramos).
class PisoOdbc {
public:
    PisoOdbc(const QString& conexion, bool siempreExacta, bool listaPorTramos)
        : conexion_(conexion), siempreExacta_(siempreExacta), listaPorTramos_(listaPorTramos) {
        if (listaPorTramos_) fijar(ado::ProveedorPostgres::FilasPorLectura, ado::ProveedorPostgres::FilasPorTramo);
    }

    // `sentencias` empty: those of a load. The rows of the first in
    // `filas`; -1 when one failed.
    double consulta(QStringList sentencias, int& filas) {
        if (!conexion_.conectada()) return -1;
        if (sentencias.isEmpty()) sentencias = sentenciasDeUnaCarga(conexion_.enlace(), siempreExacta_);
        QElapsedTimer reloj;
        reloj.start();
        for (qsizetype i = 0; i < sentencias.size(); ++i) {
            const long leidas =
                listaPorTramos_ && i == 0 ? leerLista(sentencias[i]) : leerConOdbc(conexion_.enlace(), sentencias[i]);
            if (leidas < 0) return -1;
            if (i == 0) filas = int(leidas);
        }
        return milisegundos(reloj);
    }

private:
    long leerLista(const QString& sentencia) {
        using ado::ProveedorPostgres;
        const long tanteo = leerConOdbc(
            conexion_.enlace(), sentencia + QStringLiteral(" LIMIT %1").arg(ProveedorPostgres::FilasPorTramo + 1));
        if (tanteo < 0 || SQLULEN(tanteo) <= ProveedorPostgres::FilasPorTramo) return tanteo;
        fijar(ProveedorPostgres::UsarCursor, 1);
        const long leidas = leerConOdbc(conexion_.enlace(), sentencia);
        fijar(ProveedorPostgres::UsarCursor, 0);
        return leidas;
    }

    void fijar(SQLINTEGER atributo, SQLULEN valor) {
        if (conexion_.conectada())
            SQLSetConnectAttr(conexion_.enlace(), atributo, reinterpret_cast<SQLPOINTER>(valor), 0);
    }

    prueba::piso::ConexionDirecta conexion_;
    bool siempreExacta_;
    bool listaPorTramos_;
};

QString conexionOdbcSqlite(const QString& archivo) {
    return QStringLiteral("Driver=SQLite3;Database=%1;NoCreat=1;StepAPI=1").arg(archivo);
}

QString conexionOdbcPostgres(const prueba::BasePostgres& pg) {
    return QStringLiteral("DSN=%1;Database=%2;UID=%3;PWD=%4")
        .arg(pg.origenDatos(), pg.base(), pg.usuario(), pg.clave());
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

double picoPropioMb() { return picoPropioKb().toDouble() / 1024.0; }

// A process of its own opens the window on the database and loads the list:
// its peak resident memory is the window's with that list.
double picoDeMemoria(const QString& programa, const QString& lineaComandos) {
    QProcess proceso;
    proceso.start(programa, {QStringLiteral("--memoria"), lineaComandos});
    if (!proceso.waitForFinished(600000)) return -1;
    return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed().toDouble() / 1024.0;
}

// For a profiler: the list loaded so many times, on the embedded engine or
// (`postgres`) on the private server.
double cargasRepetidas(const QString& lineaComandos, int veces) {
    VentanaAbierta abierta(lineaComandos);
    return mejorDe(veces, [&] {
        QElapsedTimer reloj;
        reloj.start();
        abierta.ventana.CargarLista();
        QCoreApplication::processEvents();
        return milisegundos(reloj);
    });
}

int perfilar(int filas, int cuentas, int veces, bool postgres) {
    const prueba::ConciliacionesGeneradas::Opciones opciones{filas, cuentas, false};
    prueba::DialogosGuion dialogos;
    datos::DB_Dll sesionCarga(dialogos);
    double mejor = 0;
    if (postgres) {
        prueba::BasePostgres pg(QStringLiteral("rendimiento_lista"), true);
        if (!pg.valida()) return 1;
        pg.prepararSesion(sesionCarga);
        sesionCarga.OpenServerADODB();
        prueba::ConciliacionesGeneradas::cargar(sesionCarga, opciones);
        mejor = cargasRepetidas(pg.lineaComandos(), veces);
    } else {
        prueba::CopiaDemo demo;
        if (!demo.valida()) return 1;
        demo.abrirSesion(sesionCarga);
        prueba::ConciliacionesGeneradas::cargar(sesionCarga, opciones);
        mejor = cargasRepetidas(demo.lineaComandos(), veces);
    }
    std::printf("%.2f ms la mejor carga de %d\n", mejor, veces);
    return 0;
}

int memoriaDeUnaCarga(const QString& lineaComandos) {
    const VentanaAbierta abierta(lineaComandos);
    std::printf("%s\n", qPrintable(picoPropioKb()));
    return 0;
}

void imprimirCabecera(const char* motor, const char* biblioteca) {
    std::printf(
        "\n%s (compilación %s; motor directo: %s; conexiones ya abiertas)\n", motor, QUINTARO_TIPO_COMPILACION,
        biblioteca);
    std::printf(
        "%8s %7s %10s %12s %10s %12s %9s %11s %9s %11s %10s %9s %10s\n", "filas", "cuentas", "lista ms", "consulta ms",
        "motor ms", "lista/motor", "ODBC ms", "lista/ODBC", "unida ms", "unida/motor", "sentencias", "pico MB",
        "KB/fila");
}

constexpr double MetaPiso = 1.5;     // the list load against the ODBC floor, at 10,000 rows and more
constexpr double MetaCuentas = 1.3;  // 10,000 accounts against 40, the same rows

void imprimir(const Medida& m, int cuentas) {
    const bool hayMotor = m.motorMs > 0 && m.motorMs < 1e300;
    const bool hayPiso = m.odbcMs > 0 && m.odbcMs < 1e300;
    std::printf("%8d %7d %10.1f %12.1f", m.filas, cuentas, m.listaMs, m.consultaMs);
    if (hayMotor)
        std::printf(" %10.1f %11.2fx", m.motorMs, m.listaMs / m.motorMs);
    else
        std::printf(" %10s %12s", "-", "-");
    if (hayPiso)
        std::printf(" %9.1f %10.2fx", m.odbcMs, m.listaMs / m.odbcMs);
    else
        std::printf(" %9s %11s", "-", "-");
    if (hayMotor && m.unaMs > 0 && m.unaMs < 1e300)
        std::printf(" %9.1f %10.2fx", m.unaMs, m.unaMs / m.motorMs);
    else
        std::printf(" %9s %11s", "-", "-");
    std::printf(" %10d %9.1f %10.2f", m.sentencias, m.picoMb, m.filas > 0 ? m.picoMb * 1024 / m.filas : 0);
    if (m.filas >= 10000 && hayPiso)
        std::printf(
            "   meta ante el piso ODBC %.1fx: %s", MetaPiso,
            m.listaMs / m.odbcMs <= MetaPiso ? "cumplida" : "NO cumplida");
    std::printf("\n");
    std::fflush(stdout);
}

void imprimirCuentas(const Medida& pocas, const Medida& muchas) {
    const double proporcion = muchas.listaMs / pocas.listaMs;
    std::printf(
        "  %d filas: %d cuentas / 40 cuentas = %.2fx   meta %.1fx: %s\n", muchas.filas, 10000, proporcion, MetaCuentas,
        proporcion <= MetaCuentas ? "cumplida" : "NO cumplida");
    std::fflush(stdout);
}

// A company's generated reconciliations over so many accounts, measured
// through the window, the engine's own library and the driver alone.
template <typename Base, typename Preparar, typename Motor>
Medida medirCaso(
    const QString& programa, int filas, int cuentas, Base& base, Preparar&& prepararSesion, Motor&& motor,
    const QString& odbc, bool siempreExacta, bool listaPorTramos) {
    {
        prueba::DialogosGuion dialogos;
        datos::DB_Dll sesionCarga(dialogos);
        prepararSesion(sesionCarga);
        prueba::ConciliacionesGeneradas::cargar(sesionCarga, {filas, cuentas, false});
    }
    // Best of several: a virtual machine's runs vary by a tenth.
    const int veces = filas >= 100000 ? 3 : 10;
    Medida m = medir(base.lineaComandos(), veces);
    m.motorMs = medirMotor(veces, m.filas, [&](int& leidas) { return motor.consulta(leidas); });
    PisoOdbc piso(odbc, siempreExacta, listaPorTramos);
    m.odbcMs = medirMotor(veces, m.filas, [&](int& leidas) { return piso.consulta({}, leidas); });
    m.unaMs = medirMotor(veces, m.filas, [&](int& leidas) { return piso.consulta({ConsultaDirecta}, leidas); });
    m.picoMb = picoDeMemoria(programa, base.lineaComandos());
    imprimir(m, cuentas);
    return m;
}

// The sizes asked, each over 40 accounts, and at 10,000 rows (when asked)
// the same rows over 10,000 accounts.
template <typename Nueva>
void medirMotorEntero(const QList<int>& tamanos, Nueva&& nuevaBase) {
    for (int filas : tamanos) {
        const Medida pocas = nuevaBase(filas, 40);
        if (filas == 10000) imprimirCuentas(pocas, nuevaBase(filas, 10000));
    }
}

}  // namespace

int main(int argc, char** argv) {
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    const QStringList argumentos = aplicacion.arguments().mid(1);
    if (argumentos.size() == 2 && argumentos[0] == QStringLiteral("--memoria")) return memoriaDeUnaCarga(argumentos[1]);
    if (argumentos.size() >= 4 && argumentos[0] == QStringLiteral("--perfil"))
        return perfilar(
            argumentos[1].toInt(), argumentos[2].toInt(), argumentos[3].toInt(),
            argumentos.value(4) == QStringLiteral("postgres"));

    QList<int> tamanos;
    for (const QString& a : argumentos) tamanos << a.toInt();
    if (tamanos.isEmpty()) tamanos = {1000, 10000, 100000};
    const QString programa = aplicacion.applicationFilePath();

    imprimirCabecera("Motor embebido", "sqlite3");
    bool fallo = false;
    medirMotorEntero(tamanos, [&](int filas, int cuentas) {
        prueba::CopiaDemo demo;
        if (!demo.valida()) {
            std::fprintf(stderr, "%s\n", qPrintable(demo.error()));
            fallo = true;
            return Medida{};
        }
        MotorSqlite motor(demo.archivo());
        return medirCaso(
            programa, filas, cuentas, demo, [&](datos::DB_Dll& sesion) { demo.abrirSesion(sesion); }, motor,
            conexionOdbcSqlite(demo.archivo()), true, false);
    });
    if (fallo) return 1;

    if (!prueba::BasePostgres::disponible()) {
        std::printf("\nPostgreSQL: sin las variables del servidor privado, no se mide.\n");
        std::printf("\nPico de memoria de este proceso: %.1f MB\n", picoPropioMb());
        return 0;
    }
    imprimirCabecera("PostgreSQL (127.0.0.1)", "libpq");
    medirMotorEntero(tamanos, [&](int filas, int cuentas) {
        prueba::BasePostgres pg(QStringLiteral("rendimiento_lista"), true);
        if (!pg.valida()) {
            std::fprintf(stderr, "%s\n", qPrintable(pg.error()));
            fallo = true;
            return Medida{};
        }
        MotorLibpq motor(pg);
        return medirCaso(
            programa, filas, cuentas, pg,
            [&](datos::DB_Dll& sesion) {
                pg.prepararSesion(sesion);
                sesion.OpenServerADODB();
            },
            motor, conexionOdbcPostgres(pg), false, true);
    });
    std::printf("\nPico de memoria de este proceso: %.1f MB\n", picoPropioMb());
    return fallo ? 1 : 0;
}
