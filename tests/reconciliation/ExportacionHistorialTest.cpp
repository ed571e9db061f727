// "quintaro --exportar-historial": the built program run as a scheduled job
// runs it, on a copy of the demo company with confidentiality on. The
// workbook read back, the usage-log row, what an ordinary user gets, the
// exit codes with their one-line reasons on standard error, the old workbook
// kept through a failed or killed run, links at the destination refused, and
// the program's own folder.

#include "LectorLibro.h"
#include "data/DB_Dll.h"
#include "tests/support/SentenciaDemo.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Resultado {
    int codigo = -1;
    QString errores;
    QString salida;
};

class ExportacionHistorial : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        ASSERT_TRUE(base_.valida()) << base_.error().toStdString();
        ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR='SI' WHERE CLAVE='SS_CONFIDENCIALIDAD'"));
        // An opening on reconciliation 16, whose account is confidential.
        ejecutar(
            QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) "
                           "VALUES ('             16', 'Sueldos: ajuste', 'JPEREZ en PC:CONTAB-02', "
                           "'20/04/2024 12:00:00', 1)"));
    }

    void ejecutar(const QString& sentencia) {
        ASSERT_EQ(prueba::ejecutarEnDemo(base_, sentencia).toStdString(), "") << sentencia.toStdString();
    }

    int contar(const QString& sentencia) const {
        prueba::DialogosGuion dialogos;
        datos::DB_Dll db(dialogos);
        base_.abrirSesion(db);
        ado::Recordset rs;
        db.AbrirRecordset(sentencia, rs);
        if (rs.State() != ado::estado::Abierto) return -1;
        return rs.Fields(0L).Value().texto().toInt();
    }

    struct Ajustes {
        QString carpetaPrograma;         // QUINTARO_CARPETA; the test's folder when empty
        std::function<void()> enElHijo;  // run in the child before the program starts
    };

    // The program started with these arguments; its own files in a folder of
    // the test, and no display at all, as under cron.
    void iniciar(QProcess& programa, const QStringList& argumentos, const Ajustes& ajustes = {}) const {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(
            QStringLiteral("QUINTARO_CARPETA"),
            ajustes.carpetaPrograma.isEmpty() ? carpeta_.path() + u'/' : ajustes.carpetaPrograma);
        entorno.remove(QStringLiteral("DISPLAY"));
        entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
        entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
        programa.setProcessEnvironment(entorno);
        programa.setWorkingDirectory(carpeta_.path());
        if (ajustes.enElHijo) programa.setChildProcessModifier(ajustes.enElHijo);
        programa.start(QStringLiteral(QUINTARO_PROGRAMA), argumentos);
    }

    // The program run to its end.
    Resultado correr(const QStringList& argumentos, const Ajustes& ajustes = {}) const {
        QProcess programa;
        iniciar(programa, argumentos, ajustes);
        if (!programa.waitForFinished(120000)) {
            programa.kill();
            programa.waitForFinished();
            return {};
        }
        Resultado r;
        r.codigo = programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : -1;
        r.errores = QString::fromLocal8Bit(programa.readAllStandardError());
        r.salida = QString::fromLocal8Bit(programa.readAllStandardOutput());
        return r;
    }

    QString archivo(const char* nombre) const { return carpeta_.filePath(QString::fromLatin1(nombre)); }

    // The temporaries a run leaves beside `nombre` ("." + name + ".quintaro-...").
    QStringList temporales(const char* nombre) const {
        return QDir(carpeta_.path())
            .entryList(
                {QStringLiteral(".%1.quintaro-*").arg(QString::fromLatin1(nombre))},
                QDir::Files | QDir::Hidden | QDir::System);
    }

    // A good workbook of April at `nombre`, as a previous run left it; its bytes.
    QByteArray libroViejo(const char* nombre) {
        const Resultado r = correr(
            {QStringLiteral("--exportar-historial"), archivo(nombre), QStringLiteral("--desde"),
             QStringLiteral("01/04/2024"), QStringLiteral("--hasta"), QStringLiteral("30/04/2024"),
             base_.lineaComandos()});
        EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
        QFile libro(archivo(nombre));
        EXPECT_TRUE(libro.open(QIODevice::ReadOnly));
        return libro.readAll();
    }

    static QByteArray contenido(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
    }

    QTemporaryDir carpeta_;
    prueba::CopiaDemo base_;
};

// April 2024, as the administrator: the demo's openings of that month in
// log order, the confidential one among them, with the reconciliation and
// account columns; the start is in the usage log.
TEST_F(ExportacionHistorial, ExportaElPeriodoEnElLibroDeExportarYRegistraElUso) {
    const int usosAntes = contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso"));
    const Resultado r = correr(
        {QStringLiteral("--exportar-historial"), QStringLiteral("abril.xlsx"), QStringLiteral("--desde"),
         QStringLiteral("01/04/2024"), QStringLiteral("--hasta"), QStringLiteral("30/04/2024"), base_.lineaComandos()});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.toStdString();

    const prueba::LectorLibro libro(archivo("abril.xlsx"));
    ASSERT_TRUE(libro.valido()) << libro.error().toStdString();
    const QStringList encabezados{"CONCILIACION", "CUENTA", "DESCRIPCION", "FECHA", "USUARIO", "MOTIVO", "ESTADO"};
    const QString columnas = QStringLiteral("ABCDEFG");
    for (int k = 0; k < encabezados.size(); ++k) {
        const prueba::LectorLibro::Celda c = libro.celda(columnas.at(k) + QStringLiteral("1"));
        EXPECT_EQ(c.valor, QVariant(encabezados.at(k)));
        EXPECT_TRUE(c.negrita);  // the heading cells of "Exportar"
    }
    // 08/04 (3), 15/04 (9), 02/04 (9), 18/04 (9), 20/04 (16).
    ASSERT_EQ(libro.filas(), 1 + 5);
    const QStringList motivos{
        "Falta registrar comisiones bancarias de marzo", "Revisión de pagos a proveedores de febrero",
        "Pagos duplicados a Distribuidora Norte", "Consulta de auditoría externa", "Sueldos: ajuste"};
    for (int f = 0; f < motivos.size(); ++f)
        EXPECT_EQ(libro.celda(QStringLiteral("F%1").arg(f + 2)).valor, QVariant(motivos.at(f))) << f;
    EXPECT_EQ(libro.celda(QStringLiteral("A2")).valor, QVariant(3.0));  // an identifier reads as a number
    EXPECT_EQ(libro.celda(QStringLiteral("B3")).valor, QVariant(QStringLiteral("2.1.01.01")));
    EXPECT_EQ(libro.celda(QStringLiteral("C3")).valor, QVariant(QStringLiteral("Proveedores")));
    EXPECT_EQ(libro.celda(QStringLiteral("D2")).tipo, QStringLiteral("fecha"));
    EXPECT_EQ(libro.celda(QStringLiteral("D2")).valor, QVariant(QStringLiteral("2024-04-08 16:40:05")));
    EXPECT_EQ(libro.celda(QStringLiteral("G2")).valor, QVariant(QStringLiteral("ABIERTA")));
    EXPECT_EQ(libro.celda(QStringLiteral("G4")).valor, QVariant(QStringLiteral("FINALIZADA")));

    // The period and the filters on a sheet of their own; the first sheet
    // keeps its headings in row 1.
    EXPECT_EQ(libro.hojas(), (QStringList{"Hoja1", "Filtros"}));
    const prueba::LectorLibro filtros(archivo("abril.xlsx"), QStringLiteral("Filtros"));
    ASSERT_TRUE(filtros.valido()) << filtros.error().toStdString();
    const QStringList nombres{"Desde", "Hasta", "Usuario", "Estado", "Aperturas", "Exportado"};
    for (int f = 0; f < nombres.size(); ++f)
        EXPECT_EQ(filtros.celda(QStringLiteral("A%1").arg(f + 1)).valor, QVariant(nombres.at(f)));
    EXPECT_EQ(filtros.celda(QStringLiteral("B1")).valor, QVariant(QStringLiteral("2024-04-01 00:00:00")));
    EXPECT_EQ(filtros.celda(QStringLiteral("B2")).valor, QVariant(QStringLiteral("2024-04-30 00:00:00")));
    EXPECT_EQ(filtros.celda(QStringLiteral("B3")).valor, QVariant(QStringLiteral("Todos")));
    EXPECT_EQ(filtros.celda(QStringLiteral("B4")).valor, QVariant(QStringLiteral("Todas")));
    EXPECT_DOUBLE_EQ(filtros.celda(QStringLiteral("B5")).valor.toDouble(), 5);
    EXPECT_EQ(filtros.celda(QStringLiteral("B6")).tipo, QStringLiteral("fecha"));

    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), usosAntes + 1);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE Usuario='MGOMEZ' AND "
                              "Formulario='QUINTARO'")),
        1);
}

// The ordinary user's workbook holds what the restricted views show them:
// no opening of the confidential account. Without a period, the whole log.
TEST_F(ExportacionHistorial, ElUsuarioComunNoVeLaCuentaConfidencial) {
    const Resultado r = correr(
        {QStringLiteral("--exportar-historial"), archivo("todo.xlsx"), base_.lineaComandos(QStringLiteral("jperez"))});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    const prueba::LectorLibro libro(archivo("todo.xlsx"));
    ASSERT_TRUE(libro.valido()) << libro.error().toStdString();
    EXPECT_EQ(libro.filas(), 1 + 7);  // the demo's seven
    for (int f = 2; f <= libro.filas(); ++f)
        EXPECT_NE(libro.celda(QStringLiteral("F%1").arg(f)).valor, QVariant(QStringLiteral("Sueldos: ajuste")));
}

struct CasoFallido {
    const char* nombre;
    QStringList argumentos;  // "<base>" stands for the session's command line
    int codigo;
    const char* motivo;  // in standard error
};

void PrintTo(const CasoFallido& c, std::ostream* os) { *os << c.nombre; }

class ExportacionHistorialFallida : public ExportacionHistorial, public ::testing::WithParamInterface<CasoFallido> {};

TEST_P(ExportacionHistorialFallida, TerminaConSuCodigoYDiceElMotivo) {
    const CasoFallido& caso = GetParam();
    QStringList argumentos;
    for (const QString& a : caso.argumentos) {
        if (a == QStringLiteral("<base>"))
            argumentos << base_.lineaComandos();
        else if (a == QStringLiteral("<otra-base>"))
            argumentos << base_.lineaComandos().replace(prueba::CopiaDemo::baseDatos(), QStringLiteral("NO_EXISTE"));
        else
            argumentos << QString(a).replace(QStringLiteral("<carpeta>"), carpeta_.path());
    }
    const Resultado r = correr(argumentos);
    EXPECT_EQ(r.codigo, caso.codigo) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains(QString::fromUtf8(caso.motivo)
                                       .replace(QStringLiteral("<servidor>"), base_.servidor())
                                       .replace(QStringLiteral("<carpeta>"), carpeta_.path())))
        << r.errores.toStdString();
    EXPECT_TRUE(QDir(carpeta_.path()).entryList({QStringLiteral("*.xlsx")}).isEmpty());
    EXPECT_EQ(temporales("x.xlsx"), QStringList());
    // A job's reader gets the job's reason only: no question to a person, no
    // box title, no library's own English.
    for (const char* ajeno : {"Desea Intentarlo", "Aviso al operador", "Error de Conexion", "[ERROR]"})
        EXPECT_FALSE(r.errores.contains(QString::fromLatin1(ajeno))) << r.errores.toStdString();
    if (caso.codigo == 1) {
        EXPECT_EQ(r.errores.count(u'\n'), 1) << r.errores.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExportacionHistorialFallida,
    ::testing::Values(
        CasoFallido{"SinArchivo", {"--exportar-historial", "<base>"}, 2, "Falta el valor de --exportar-historial."},
        CasoFallido{
            "FechaInvalida",
            {"--exportar-historial", "x.xlsx", "--desde", "31/02/2024", "<base>"},
            2,
            "La fecha de --desde no es válida: 31/02/2024."},
        CasoFallido{
            "FechaQueNoEsDiaMesAnio",
            {"--exportar-historial", "x.xlsx", "--hasta", "2024-04-30", "<base>"},
            2,
            "La fecha de --hasta no es válida: 2024-04-30."},
        CasoFallido{
            "PeriodoAlReves",
            {"--exportar-historial", "x.xlsx", "--desde", "01/05/2024", "--hasta", "01/04/2024", "<base>"},
            2,
            "La fecha de --desde es posterior a la de --hasta."},
        CasoFallido{"SinSesion", {"--exportar-historial", "x.xlsx"}, 2, "Faltan los parámetros de la sesión"},
        CasoFallido{
            "BaseInexistente",
            {"--exportar-historial", "x.xlsx", "<otra-base>"},
            1,
            "No se pudo abrir la sesión en la base NO_EXISTE del servidor <servidor>"},

        CasoFallido{
            "CarpetaInexistente",
            {"--exportar-historial", "<carpeta>/no/existe/x.xlsx", "<base>"},
            1,
            "No se pudo crear un archivo en <carpeta>/no/existe: la carpeta no existe"}),
    [](const ::testing::TestParamInfo<CasoFallido>& caso) { return std::string(caso.param.nombre); });

// The workbook replaces the old one whole and then has the mode a document
// the user saves gets, whatever mode the old one had.
TEST_F(ExportacionHistorial, ReemplazaElLibroViejoConElModoDeUnDocumentoGuardado) {
    ASSERT_TRUE(QFile(archivo("abril.xlsx")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::setPermissions(archivo("abril.xlsx"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const Resultado r = correr(
        {QStringLiteral("--exportar-historial"), QStringLiteral("abril.xlsx"), base_.lineaComandos()},
        {{}, [] { ::umask(027); }});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(prueba::LectorLibro(archivo("abril.xlsx")).valido());
    struct stat datos {};
    ASSERT_EQ(::stat(QFile::encodeName(archivo("abril.xlsx")).constData(), &datos), 0);
    EXPECT_EQ(datos.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(temporales("abril.xlsx"), QStringList());
}

// An export that fails leaves the good old workbook as it was and no
// temporary beside it (the temporary is made before the session opens, so
// the failure has one to remove).
TEST_F(ExportacionHistorial, UnaExportacionFallidaDejaElLibroViejoYNingunTemporal) {
    const QByteArray viejo = libroViejo("abril.xlsx");
    ASSERT_FALSE(viejo.isEmpty());
    const Resultado r = correr(
        {QStringLiteral("--exportar-historial"), QStringLiteral("abril.xlsx"),
         base_.lineaComandos().replace(prueba::CopiaDemo::baseDatos(), QStringLiteral("NO_EXISTE"))});
    EXPECT_EQ(r.codigo, 1) << r.errores.toStdString();
    EXPECT_EQ(contenido(archivo("abril.xlsx")), viejo);
    EXPECT_EQ(temporales("abril.xlsx"), QStringList());
}

// Killed while it writes a large log: the old workbook reads as it was; the
// half-written temporary is recognisable and its owner's alone, and the next
// run is not stopped by it.
TEST_F(ExportacionHistorial, UnaExportacionMatadaDejaElLibroViejoYNoEstorbaALaSiguiente) {
    const QByteArray viejo = libroViejo("abril.xlsx");
    ASSERT_FALSE(viejo.isEmpty());
    ejecutar(QStringLiteral(
        "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
        "SELECT '              3', 'Revisión pedida por control interno, caso ' || i, 'MGOMEZ en PC:CONTAB-01', "
        "'10/05/2024 10:15:00', i % 2 FROM n"));

    QProcess programa;
    iniciar(programa, {QStringLiteral("--exportar-historial"), QStringLiteral("abril.xlsx"), base_.lineaComandos()});
    ASSERT_TRUE(programa.waitForStarted());
    QElapsedTimer reloj;
    reloj.start();
    QString aMedias;
    // Killed once the workbook's bytes are going into the temporary.
    while (aMedias.isEmpty() && programa.state() == QProcess::Running && reloj.elapsed() < 120000) {
        for (const QString& nombre : temporales("abril.xlsx"))
            if (QFileInfo(carpeta_.filePath(nombre)).size() > 0) aMedias = carpeta_.filePath(nombre);
        if (aMedias.isEmpty()) QThread::usleep(500);
    }
    programa.kill();
    programa.waitForFinished();
    ASSERT_FALSE(aMedias.isEmpty()) << "no se vio el libro a medias; salida " << programa.exitCode() << ": "
                                    << programa.readAllStandardError().toStdString();

    EXPECT_EQ(contenido(archivo("abril.xlsx")), viejo);
    struct stat datos {};
    ASSERT_EQ(::stat(QFile::encodeName(aMedias).constData(), &datos), 0);
    EXPECT_EQ(datos.st_mode & 07777, mode_t(0600));

    const Resultado r = correr(
        {QStringLiteral("--exportar-historial"), QStringLiteral("abril.xlsx"), QStringLiteral("--desde"),
         QStringLiteral("01/04/2024"), QStringLiteral("--hasta"), QStringLiteral("30/04/2024"), base_.lineaComandos()});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    const prueba::LectorLibro libro(archivo("abril.xlsx"));
    ASSERT_TRUE(libro.valido()) << libro.error().toStdString();
    EXPECT_EQ(libro.filas(), 1 + 5);
}

// On a disk too small for the new workbook (a full disk), the export fails
// with its reason, the old workbook stays whole and nothing is left beside
// it. The workbook library's scratch files go to the same disk, so they fail
// with it rather than leave a cut workbook reported as written.
TEST_F(ExportacionHistorial, EnUnDiscoLlenoElLibroViejoQueda) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small file system of its own needs root to mount";
    const QString chico = archivo("chico");
    ASSERT_TRUE(QDir().mkpath(chico));
    if (::mount("tmpfs", QFile::encodeName(chico).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs could be mounted here: " << std::strerror(errno);
    const auto desmontar = qScopeGuard([&] { ::umount2(QFile::encodeName(chico).constData(), MNT_DETACH); });
    const QByteArray viejo = libroViejo("abril.xlsx");
    ASSERT_FALSE(viejo.isEmpty());
    const QString destino = chico + QStringLiteral("/abril.xlsx");
    ASSERT_TRUE(QFile::copy(archivo("abril.xlsx"), destino));
    ejecutar(QStringLiteral(
        "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "SELECT '              3', 'Revisión pedida por control interno, caso ' || i, 'MGOMEZ en PC:CONTAB-01', "
        "'10/05/2024 10:15:00', i % 2 FROM n"));

    const Resultado r = correr({QStringLiteral("--exportar-historial"), destino, base_.lineaComandos()});
    EXPECT_EQ(r.codigo, 1) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.startsWith(QStringLiteral("No se pudo escribir ") + destino)) << r.errores.toStdString();
    EXPECT_EQ(r.errores.count(u'\n'), 1) << r.errores.toStdString();
    EXPECT_EQ(contenido(destino), viejo);
    EXPECT_EQ(
        QDir(chico).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("abril.xlsx")});
}

// A link at the destination, to someone's file or to nothing, is refused
// with its reason: the linked file keeps its content, a dangling link's
// target is not created, and the link stays as it was.
TEST_F(ExportacionHistorial, UnEnlaceEnElDestinoSeRechaza) {
    const QString victima = archivo("victima.txt");
    const QString inexistente = archivo("no-existe.xlsx");
    for (const QString& apuntado : {victima, inexistente}) {
        SCOPED_TRACE(apuntado.toStdString());
        QFile v(victima);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
        v.write("ajeno");
        v.close();
        const QString enlace = archivo("enlace.xlsx");
        QFile::remove(enlace);
        ASSERT_TRUE(QFile::link(apuntado, enlace));
        const Resultado r = correr({QStringLiteral("--exportar-historial"), enlace, base_.lineaComandos()});
        EXPECT_EQ(r.codigo, 1) << r.errores.toStdString();
        EXPECT_EQ(
            r.errores, enlace + QStringLiteral(" es un enlace simbólico: no se escribe a través de él. "
                                               "Indique el archivo mismo.\n"));
        EXPECT_EQ(contenido(victima), QByteArray("ajeno"));
        EXPECT_FALSE(QFileInfo::exists(inexistente));
        EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), apuntado);
        EXPECT_EQ(temporales("enlace.xlsx"), QStringList());
    }
}

struct CasoCarpeta {
    const char* nombre;
    const char* carpeta;  // QUINTARO_CARPETA under the test's folder
    const char* plantar;  // a file ("archivo") or folder ("carpeta/") put there first, or ""
    int codigo;
    const char* motivo;  // "" when it goes well
};

void PrintTo(const CasoCarpeta& c, std::ostream* os) { *os << c.nombre; }

class ExportacionHistorialCarpeta : public ExportacionHistorial, public ::testing::WithParamInterface<CasoCarpeta> {};

// The program's folder is made when missing, for its owner alone; a job that
// could not log its failures says so and does not go on.
TEST_P(ExportacionHistorialCarpeta, SeCreaOSeDiceQueNoSePuedeAnotar) {
    const CasoCarpeta& caso = GetParam();
    const QString plantado = archivo(caso.plantar);
    if (QString::fromLatin1(caso.plantar).endsWith(u'/')) {
        ASSERT_TRUE(QDir().mkpath(plantado));
    } else if (*caso.plantar) {
        ASSERT_TRUE(QFile(plantado).open(QIODevice::WriteOnly));
    }
    const QString programa = archivo(caso.carpeta);
    const Resultado r = correr(
        {QStringLiteral("--exportar-historial"), QStringLiteral("x.xlsx"), base_.lineaComandos()}, {programa, {}});
    EXPECT_EQ(r.codigo, caso.codigo) << r.errores.toStdString();
    if (caso.codigo == 0) {
        EXPECT_TRUE(r.errores.isEmpty()) << r.errores.toStdString();
        struct stat datos {};
        ASSERT_EQ(::stat(QFile::encodeName(programa).constData(), &datos), 0);
        EXPECT_TRUE(S_ISDIR(datos.st_mode));
        EXPECT_EQ(datos.st_mode & 07777, mode_t(0700));
        return;
    }
    EXPECT_TRUE(
        r.errores.startsWith(QString::fromUtf8(caso.motivo).replace(QStringLiteral("<carpeta>"), carpeta_.path())))
        << r.errores.toStdString();
    EXPECT_EQ(r.errores.count(u'\n'), 1) << r.errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archivo("x.xlsx")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExportacionHistorialCarpeta,
    ::testing::Values(
        CasoCarpeta{"Nueva", "nueva/quintaro", "", 0, ""},
        CasoCarpeta{
            "BajoUnArchivo", "archivo/quintaro", "archivo", 1,
            "No se pudo crear la carpeta del programa <carpeta>/archivo/quintaro/."},
        CasoCarpeta{
            "RegistroQueEsCarpeta", "programa", "programa/QZERR.LOG/", 1,
            "No se puede escribir el registro de errores <carpeta>/programa/QZERR.LOG: "}),
    [](const ::testing::TestParamInfo<CasoCarpeta>& caso) { return std::string(caso.param.nombre); });

}  // namespace
