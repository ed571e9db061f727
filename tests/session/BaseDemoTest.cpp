/*
 * Checks the demo database the program builds, in two parts. BaseDemoCreada opens one shared copy
 * per suite and queries it: each row state the program shows must have rows, each named table and
 * view must answer, restricted views must hide rows, code comparisons must ignore trailing blanks,
 * and inserts through views must reach their tables. BaseDemoPreparacion points the program folder
 * at a temporary directory and runs the build itself. It checks that missing databases are created
 * and the demo command line is returned, that an existing database is left alone, and that missing
 * scripts, a failing script or a full disk leave no partial files.
 */
#include "tests/support/EntornoFijado.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "session/demo/BaseDemo.h"
#include "tests/support/CopiaDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

#include <sys/resource.h>

namespace {

// One demo copy for the whole suite: these tests only read it, apart from
// the writes they undo inside a transaction.
class BaseDemoCreada : public ::testing::Test {
protected:
    // Runs once before any SetUp. If the copy is invalid it returns with conexion_ still null. A
    // failed Open is caught and its description kept, so each test fails with that text instead of
    // the whole suite stopping.
    static void SetUpTestSuite() {
        demo_ = new prueba::CopiaDemo;
        if (!demo_->valida()) return;
        conexion_ = new ado::Connection;
        try {
            conexion_->Open(demo_->textoConexion());
        } catch (const plataforma::RuntimeError& e) {
            errorApertura_ = e.Description().toStdString();
        }
    }
    // The connection is deleted before the copy it was opened on. Both pointers go back to null
    // for the next SetUpTestSuite.
    static void TearDownTestSuite() {
        delete conexion_;
        delete demo_;
        conexion_ = nullptr;
        demo_ = nullptr;
    }
    // The first assertion returns from SetUp when the copy is invalid, so the next line never
    // dereferences a null conexion_.
    void SetUp() override {
        ASSERT_TRUE(demo_->valida()) << demo_->error().toStdString();
        ASSERT_EQ(conexion_->State(), ado::estado::Abierto) << errorApertura_;
    }

    // Opens the statement on the shared connection and reads the first field of the current row as
    // an integer. It is meant for SELECT COUNT(*) statements, which yield one row.
    static long contar(const QString& sentencia) {
        ado::Recordset rs;
        rs.Open(sentencia, *conexion_);
        return static_cast<long>(rs.Fields(0L).Value().aEntero());
    }

    static prueba::CopiaDemo* demo_;
    static ado::Connection* conexion_;
    static std::string errorApertura_;
};

prueba::CopiaDemo* BaseDemoCreada::demo_ = nullptr;
ado::Connection* BaseDemoCreada::conexion_ = nullptr;
std::string BaseDemoCreada::errorApertura_;

// ---- every state the program shows has rows ------------------------------------

struct Estado {
    // Used as the test's name suffix and by PrintTo, so it must be a valid, unique identifier.
    const char* nombre;
    const char* consulta;  // counts the rows in that state
};

// Lets gtest print a failing parameter by its name instead of the struct's bytes.
void PrintTo(const Estado& estado, std::ostream* os) { *os << estado.nombre; }

class BaseDemoEstadoPresente : public BaseDemoCreada, public ::testing::WithParamInterface<Estado> {};

TEST_P(BaseDemoEstadoPresente, TieneFilas) {
    EXPECT_GT(contar(QString::fromUtf8(GetParam().consulta)), 0) << GetParam().consulta;
}

// Each Estado becomes one TieneFilas test named after its nombre, e.g.
// BaseDemoEstadoPresente.TieneFilas/Estados/Finalizada or similar, through the naming lambda at
// the end.
INSTANTIATE_TEST_SUITE_P(
    Estados, BaseDemoEstadoPresente,
    ::testing::Values(
        Estado{"Finalizada", "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE Finalizada = 1"},
        Estado{
            "AbiertaConCero",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB C WHERE Finalizada = 0 AND NOT EXISTS "
            "(SELECT 1 FROM MV_CONCILIACION_OPEN O WHERE O.IDCONCILIACION = C.IDCONCILIACION "
            "AND O.ESTADO = 1)"},
        Estado{"AbiertaConNulo", "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE Finalizada IS NULL"},
        Estado{
            "MomentaneamenteAbierta",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB C WHERE (Finalizada = 0 OR Finalizada IS NULL) "
            "AND EXISTS (SELECT 1 FROM MV_CONCILIACION_OPEN O WHERE O.IDCONCILIACION = "
            "C.IDCONCILIACION AND O.ESTADO = 1)"},
        Estado{"AperturaYaCerrada", "SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE ESTADO = 0"},
        Estado{"AperturaConOtroEstado", "SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE ESTADO <> 0 AND ESTADO <> 1"},
        Estado{
            "ConPeriodo",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE FechaDesde IS NOT NULL "
            "AND FechaHasta IS NOT NULL"},
        Estado{
            "SinPeriodo",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE FechaDesde IS NULL "
            "AND FechaHasta IS NULL"},
        Estado{
            "PeriodoSinFin",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE FechaDesde IS NOT NULL "
            "AND FechaHasta IS NULL"},
        Estado{"ConSegundoPeriodo", "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE fechadesde2 IS NOT NULL"},
        Estado{"Bancaria", "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE Tipo = 'BCO'"},
        Estado{"DeCuenta", "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE Tipo <> 'BCO'"},
        Estado{
            "CuentaConBlancosAlFinal",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB WHERE LENGTH(Cuenta) > LENGTH(RTRIM(Cuenta))"},
        Estado{
            "CuentaSinDescripcion",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB C JOIN MA_CUENTAS M ON M.CODIGO = C.Cuenta "
            "WHERE M.DESCRIPCION IS NULL OR M.DESCRIPCION = ''"},
        Estado{
            "CuentaConDescripcion",
            "SELECT COUNT(*) FROM MV_CONCILIACION_CAB C JOIN MA_CUENTAS M ON M.CODIGO = C.Cuenta "
            "WHERE M.DESCRIPCION <> ''"},
        Estado{"LineaConciliada", "SELECT COUNT(*) FROM MV_CONCILIACION WHERE CONCILIADO = 1"},
        Estado{"LineaPendienteConCero", "SELECT COUNT(*) FROM MV_CONCILIACION WHERE CONCILIADO = 0"},
        Estado{"LineaPendienteNula", "SELECT COUNT(*) FROM MV_CONCILIACION WHERE CONCILIADO IS NULL"},
        Estado{"AsientoDebe", "SELECT COUNT(*) FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'D'"},
        Estado{"AsientoHaber", "SELECT COUNT(*) FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'H'"},
        Estado{"SaldoDeCuenta", "SELECT COUNT(*) FROM Ve_SaldosCta WHERE Saldo <> 0"},
        Estado{"Administrador", "SELECT COUNT(*) FROM TA_USUARIOS WHERE Administrador = 1"},
        Estado{"UsuarioComun", "SELECT COUNT(*) FROM TA_USUARIOS WHERE Administrador = 0"},
        Estado{
            "TareaDelPrograma",
            "SELECT COUNT(*) FROM TA_TAREAS T JOIN TA_MENU M ON T.TAREA = M.Clave "
            "WHERE M.Proceso LIKE '%quintaro%'"},
        Estado{"CajaUno", "SELECT COUNT(*) FROM V_TA_Cajas WHERE IdCajas = '   1'"},
        Estado{"NombreDeLaEmpresa", "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'nombre'"}),
    [](const auto& prueba) { return std::string(prueba.param.nombre); });

// Besides the total of 12 to 20 headers, every IDCONCILIACION must be 15 characters long and start
// with a blank. Every row of MV_CONCILIACION_OPEN must point to an existing header.
TEST_F(BaseDemoCreada, ConciliacionesEnFormaDeCodigo) {
    const long total = contar(QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_CAB"));
    EXPECT_GE(total, 12);
    EXPECT_LE(total, 20);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_CAB "
                              "WHERE LENGTH(IDCONCILIACION) <> 15 OR IDCONCILIACION NOT LIKE ' %'")),
        0);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN O WHERE NOT EXISTS "
                              "(SELECT 1 FROM MV_CONCILIACION_CAB C "
                              "WHERE C.IDCONCILIACION = O.IDCONCILIACION)")),
        0);
}

// Every table and view the program names answers a query.
class BaseDemoObjetoPresente : public BaseDemoCreada, public ::testing::WithParamInterface<const char*> {};

// Only needs the query not to throw; a table with zero rows passes.
TEST_P(BaseDemoObjetoPresente, Responde) {
    EXPECT_NO_THROW(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(GetParam())));
}

// TA_USUARIOS and TA_CONFIGURACION appear in both upper and lower case, so both spellings must
// resolve.
INSTANTIATE_TEST_SUITE_P(
    Objetos, BaseDemoObjetoPresente,
    ::testing::Values(
        "MV_CONCILIACION_CAB", "MV_CONCILIACION_OPEN", "MV_CONCILIACION", "MA_CUENTAS", "MV_ASIENTOS", "Ve_SaldosCta",
        "TA_USUARIOS", "ta_usuarios", "AUX_ERR", "TA_TAREAS", "TA_MENU", "Control_Acceso", "V_TA_Cajas",
        "TA_CONFIGURACION", "ta_configuracion", "SS_MA_CUENTAS", "SS_MV_ASIENTOS", "SS_V_TA_CAJAS", "SS_V_TA_DEPOSITO",
        "SS_V_TA_FAMILIAS", "V_MA_ARTICULOS", "VT_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CONTACTOS",
        "V_TA_VENDEDORES", "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "V_TA_Tareas", "V_TA_UnidadNegocio", "V_TA_DEPOSITO",
        "V_TA_FAMILIAS", "MA_POSICIONES", "TA_CCOSTO", "V_MV_FALTANTES"));

TEST_F(BaseDemoCreada, LasVistasRestringidasOcultanLoConfidencial) {
    EXPECT_LT(
        contar(QStringLiteral("SELECT COUNT(*) FROM SS_MA_CUENTAS")),
        contar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM SS_MV_ASIENTOS WHERE CUENTA = '2.1.03.01'")), 0);
    EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA = '2.1.03.01'")), 0);
}

TEST_F(BaseDemoCreada, LosCodigosNoMiranLosBlancosDelFinal) {
    // The account with trailing blanks finds its description, as on the
    // suite's server.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = '1.1.02.02   '")), 1);
    // The literal has one trailing blank and must still match exactly 3 task rows.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TA_TAREAS WHERE USUARIO = 'mgomez '")), 3);
}

// All three inserts run inside one transaction that is rolled back, so the shared copy stays as
// the other tests expect it.
TEST_F(BaseDemoCreada, SePuedeInsertarEnLasVistasQueElProgramaEscribe) {
    conexion_->BeginTrans();
    conexion_->Execute(QStringLiteral("INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   7','CAJA 7')"));
    conexion_->Execute(
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                       "values('05/03/2024 10:00:00','PAP-A4-75','Resma papel A4 75 g','mgomez')"));
    conexion_->Execute(
        QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION,MOTIVO,USUARIO,FECHA,ESTADO) "
                       "VALUES ('              1','prueba','MGOMEZ en PC:X','05/03/2024 10:00:00',1)"));
    // The insert into V_TA_Cajas must show up in TA_CAJAS, and the one into V_MV_FALTANTES in
    // MV_FALTANTES. A count of exactly 1 there means that table held no rows before.
    const long cajas = contar(QStringLiteral("SELECT COUNT(*) FROM TA_CAJAS WHERE IdCajas = '   7'"));
    const long faltantes = contar(QStringLiteral("SELECT COUNT(*) FROM MV_FALTANTES"));
    // The insert gives no ID, so a row with ID above 5 shows the database numbered it itself.
    const long numerada =
        contar(QStringLiteral("SELECT COUNT(*) FROM MV_CONCILIACION_OPEN WHERE ID > 5 AND MOTIVO = 'prueba'"));
    // The counts are read before the rollback; the expectations check them afterwards.
    conexion_->RollbackTrans();
    EXPECT_EQ(cajas, 1);
    EXPECT_EQ(faltantes, 1);
    EXPECT_EQ(numerada, 1);
}

// Opens a second connection on the same server as the demo copy, to the statistics database, with
// its own user.
TEST_F(BaseDemoCreada, LaBaseDeEstadisticasTieneSusAjustes) {
    ado::Connection estadisticas;
    estadisticas.Open(
        QStringLiteral("PROVIDER=SQLOLEDB;Server=") + demo_->servidor() +
        QStringLiteral(";Database =QZ_ESTADISTICAS;UId=QZ_ESTADISTICAS;Pwd=KV_PARAMETRICOS;"));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"), estadisticas);
    // Stops the test on an empty result, so Fields is never read past the end.
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0L).Value().texto(), QStringLiteral("360"));
}

// ---- building the demo for "--demo" -----------------------------------------------

class BaseDemoPreparacion : public ::testing::Test {
protected:
    QTemporaryDir programa;
    // Declared after programa, so the temporary folder already exists when the lambda sets the
    // program folder to it. BaseDemo then works under programa/demo.
    prueba::EntornoFijado carpeta{[&](plataforma::Entorno& e) { e.carpeta = programa.path(); }};

    QString archivo(const char* nombre) const {
        return programa.filePath(QStringLiteral("demo/") + QString::fromLatin1(nombre));
    }
};

// Besides the command line, the demo folder must hold exactly the two databases and no other file.
TEST_F(BaseDemoPreparacion, CreaLaBaseQueFaltaYDaLaLineaDeComandos) {
    ASSERT_TRUE(programa.isValid());
    EXPECT_EQ(
        sesion::BaseDemo::preparar(),
        QStringLiteral("@Server=demo;@DbName=ZANTAR_DEMO;@Usuario=mgomez;@Password=demo;@Caja=1"));
    EXPECT_TRUE(QFileInfo::exists(archivo("ZANTAR_DEMO.db")));
    EXPECT_TRUE(QFileInfo::exists(archivo("QZ_ESTADISTICAS.db")));
    EXPECT_EQ(QDir(programa.filePath(QStringLiteral("demo"))).entryList(QDir::Files).size(), 2);
}

// A file that is already at the database's name, even one that is not a database, keeps its
// contents after preparar.
TEST_F(BaseDemoPreparacion, UnaBaseExistenteNoSeToca) {
    ASSERT_TRUE(QDir().mkpath(programa.filePath(QStringLiteral("demo"))));
    {
        QFile existente(archivo("ZANTAR_DEMO.db"));
        ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
        existente.write("datos del usuario");
    }
    sesion::BaseDemo::preparar();
    QFile existente(archivo("ZANTAR_DEMO.db"));
    ASSERT_TRUE(existente.open(QIODevice::ReadOnly));
    EXPECT_EQ(existente.readAll(), QByteArray("datos del usuario"));
}

// Given an empty scripts folder, crear throws and the demo folder is left with no files.
TEST_F(BaseDemoPreparacion, SinLosScriptsFallaSinDejarNada) {
    QTemporaryDir vacia;
    EXPECT_THROW(
        sesion::BaseDemo::crear(programa.filePath(QStringLiteral("demo")), vacia.path()), plataforma::RuntimeError);
    EXPECT_TRUE(QDir(programa.filePath(QStringLiteral("demo"))).entryList(QDir::Files).isEmpty());
}

// Copies the three real scripts and appends a statement on a missing table to the data script.
// Neither the database nor a file named ZANTAR_DEMO.db.nuevo may remain after crear throws.
TEST_F(BaseDemoPreparacion, UnScriptQueFallaNoDejaUnaBaseAMedias) {
    QTemporaryDir scripts;
    for (const char* nombre : {"empresa-esquema.sql", "empresa-datos.sql", "estadisticas.sql"})
        ASSERT_TRUE(QFile::copy(
            sesion::BaseDemo::carpetaScripts() + QString::fromLatin1(nombre),
            scripts.filePath(QString::fromLatin1(nombre))));
    {
        QFile datos(scripts.filePath(QStringLiteral("empresa-datos.sql")));
        ASSERT_TRUE(datos.open(QIODevice::Append));
        datos.write("\nINSERT INTO TABLA_QUE_NO_EXISTE (X) VALUES (1);\n");
    }
    EXPECT_THROW(
        sesion::BaseDemo::crear(programa.filePath(QStringLiteral("demo")), scripts.path()), plataforma::RuntimeError);
    EXPECT_FALSE(QFileInfo::exists(archivo("ZANTAR_DEMO.db")));
    EXPECT_FALSE(QFileInfo::exists(archivo("ZANTAR_DEMO.db.nuevo")));
}

// The whole process may write no file beyond `bytes` while the object lives,
// as on a disk that fills up: a write past it fails with "file too large"
// instead of ending the process.
class DiscoLimitado {
public:
    // Saves the current limit, then ignores SIGXFSZ, whose default action ends the process. Only
    // the soft limit is lowered; the hard limit stays, so the destructor can raise it back.
    explicit DiscoLimitado(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &antes_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limitado = antes_;
        limitado.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limitado);
    }
    // Undoes the constructor's steps in reverse order: the limit first, then the signal handler.
    ~DiscoLimitado() {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    // Not copyable, so the saved limit and handler are restored exactly once.
    DiscoLimitado(const DiscoLimitado&) = delete;
    DiscoLimitado& operator=(const DiscoLimitado&) = delete;

private:
    rlimit antes_{};
    void (*senal_)(int) = nullptr;
};

// Tries 16, 64, 160 and 320 KiB, so the build is cut at different stages, and each one must throw.
TEST_F(BaseDemoPreparacion, UnDiscoLlenoNoDejaRestos) {
    const QString demo = programa.filePath(QStringLiteral("demo"));
    for (const rlim_t limite : {rlim_t{16} * 1024, rlim_t{64} * 1024, rlim_t{160} * 1024, rlim_t{320} * 1024}) {
        {
            // The limit lasts only for this block. It is lifted before the folder is listed and
            // before the next limit.
            const DiscoLimitado disco(limite);
            EXPECT_THROW(sesion::BaseDemo::crear(demo, sesion::BaseDemo::carpetaScripts()), plataforma::RuntimeError)
                << limite;
        }
        // The statistics database goes first and may be finished; nothing
        // else of the build may stay.
        QStringList restos = QDir(demo).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // Hidden and system entries are listed as well. Only the statistics database may remain;
        // any other name, joined into one string, shows in the failure message.
        restos.removeAll(QStringLiteral("QZ_ESTADISTICAS.db"));
        EXPECT_EQ(restos.join(u' ').toStdString(), "") << "limite " << limite;
    }
}

}  // namespace
