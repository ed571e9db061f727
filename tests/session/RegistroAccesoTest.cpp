// The usage log on the demo company database: the row every start leaves,
// the task named by the user's menu rights, the executable-name rule, quotes
// in names and values that read "null".

#include "tests/support/EntornoFijado.h"
#include "platform/Aplicacion.h"
#include "platform/ado/Recordset.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "session/core/RegistroAcceso.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stands for NULL columns in ultimaFila so they differ from an empty string.
const QString Nulo = QStringLiteral("<NULL>");

class RegistroAcceso : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works on its own copy of the demo database.
        ASSERT_TRUE(demo.valida()) << demo.error().toStdString();
        ASSERT_TRUE(programa.isValid());
        // A no-op, so any call InicioSistema makes to it has no effect on the test run.
        global.terminarPrograma = [] {};
        global.lineaComandos = [this] { return demo.lineaComandos(); };
        // Starting the session here already writes one access row, which the first test counts.
        sesion::InicioSistema(global, 3);
        // Confirms the connection opened before any test queries it.
        ASSERT_TRUE(global.DB.gOpenFlag);
    }

    void ejecutar(const QString& sentencia) {
        global.DB.EjecutaConsultaSQL(sentencia);
        // Checks the connection's error list after every statement and shows the SQL that failed.
        ASSERT_EQ(global.DB.gCnn().errors().Count(), 0) << sentencia.toStdString();
    }

    // A menu entry that starts this test program, granted to `usuario`.
    void concederTarea(const QString& clave, const QString& nombre, const QString& usuario) {
        // Proceso holds this test executable's name in capitals plus .EXE, so the entry counts as
        // starting the running program.
        ejecutar(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('%1', '%2.EXE', '%3')")
                     .arg(clave, plataforma::nombreEjecutable().toUpper(), nombre));
        // Apostrophes in the user are doubled so the literal stays valid SQL.
        ejecutar(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('%1', '%2')")
                     .arg(QString(usuario).replace(u'\'', QStringLiteral("''")), clave));
    }

    long filas() {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso"), global.DB.gCnn());
        // COUNT(*) is read as text and converted to long.
        return rs.Fields(0L).Value().texto().toLong();
    }

    // Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario of the last row.
    QStringList ultimaFila() {
        ado::Recordset rs;
        // Newest row first by ID; only the first row is read.
        rs.Open(
            QStringLiteral("SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario "
                           "FROM Control_Acceso ORDER BY ID DESC"),
            global.DB.gCnn());
        QStringList valores;
        // An empty list when the table has no rows; callers assert six values.
        if (rs.EOF_()) return valores;
        for (long i = 0; i < 6; ++i) {
            const ado::Variant v = rs.Fields(i).Value();
            valores << (v.esNulo() ? Nulo : v.texto());
        }
        return valores;
    }

    // Trimmed and in capitals, the form expected in the Maquina column.
    static QString maquina() { return QSysInfo::machineHostName().trimmed().toUpper(); }
    static QString programaEnMayusculas() { return plataforma::nombreEjecutable().toUpper(); }

    prueba::CopiaDemo demo;
    QTemporaryDir programa;
    prueba::EntornoFijado carpeta{[&](plataforma::Entorno& e) { e.carpeta = programa.path(); }};
    prueba::DialogosGuion dialogos;
    sesion::Global global{dialogos};
};

TEST_F(RegistroAcceso, CadaInicioDejaUnaFilaConLosDatosDeLaSesion) {
    // Minute precision, taken before and after the start, so a minute boundary crossed during the
    // start still matches.
    const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm"));
    global.lineaComandos = [this] { return demo.lineaComandos(); };
    sesion::InicioSistema(global, 3);
    const QString despues = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm"));

    EXPECT_EQ(filas(), 2);  // the start of SetUp and this one
    const QStringList fila = ultimaFila();
    ASSERT_EQ(fila.size(), 6);
    EXPECT_EQ(fila[0], maquina());
    // Usuario is stored in capitals while NombreUsuario keeps the session's spelling.
    EXPECT_EQ(fila[1], QStringLiteral("MGOMEZ"));
    EXPECT_EQ(fila[2], programaEnMayusculas());
    EXPECT_EQ(fila[3], QString());  // no menu entry starts this program
    // Ingreso must equal one of the two timestamps taken around the start.
    EXPECT_TRUE(fila[4] == antes || fila[4] == despues) << fila[4].toStdString();
    EXPECT_EQ(fila[5], QStringLiteral("mgomez"));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

struct CasoTarea {
    const char* nombre;
    const char* usuario;      // the session's user
    const char* formulario;   // given to RegistrarAcceso
    bool concedida;           // a menu entry starting this program is granted to the user
    const char* tarea;        // expected; "*" the executable's name
    const char* usuarioFila;  // expected Usuario
    const char* nombreFila;   // expected NombreUsuario
};

// Usuario is trimmed and put in capitals, while NombreUsuario keeps the blanks. An apostrophe is
// removed from both. A user equal to the database name, or the supervisor, gets the executable's
// name as the task. A formulario other than the program no longer matches the granted entry, and
// the demo's own program entry is granted to one user only.
const CasoTarea casosTarea[] = {
    {"TareaConcedida", "mgomez", "", true, "CONCILIACIONES DE PRUEBA", "MGOMEZ", "mgomez"},
    {"SinTarea", "jperez", "", false, "", "JPEREZ", "jperez"},
    {"UsuarioIgualALaBase", "zantar_demo", "", false, "*", "ZANTAR_DEMO", "zantar_demo"},
    {"Supervisor", "Supervisor Quorvel MC", "", false, "*", "SUPERVISOR QUORVEL MC", "Supervisor Quorvel MC"},
    {"BlancosYMayusculas", "  Ana Paz ", "", true, "CONCILIACIONES DE PRUEBA", "ANA PAZ", "  Ana Paz "},
    {"ComillaEnElNombre", "o'neil", "", true, "CONCILIACIONES DE PRUEBA", "ONEIL", "oneil"},
    {"OtroFormulario", "mgomez", "frmOtro", false, "", "MGOMEZ", "mgomez"},
    // The demo's menu: only mgomez may reopen reconciliations.
    {"ProgramaDelDemo", "mgomez", "quintaro", false, "APERTURA MOMENTÁNEA DE CONCILIACIONES", "MGOMEZ", "mgomez"},
    {"ProgramaDelDemoSinDerecho", "jperez", "quintaro", false, "", "JPEREZ", "jperez"},
};

class RegistroAccesoTarea : public RegistroAcceso, public ::testing::WithParamInterface<CasoTarea> {};

TEST_P(RegistroAccesoTarea, NombraLaTareaYEscribeLaFila) {
    const CasoTarea& caso = GetParam();
    const QString usuario = QString::fromUtf8(caso.usuario);
    // The grant is made for the user exactly as the row gives it, blanks and apostrophe included.
    if (caso.concedida) concederTarea(QStringLiteral("PRUEBA01"), QStringLiteral("Conciliaciones de prueba"), usuario);
    global.DB.gUsuario = usuario;
    // Counted before the call so the test can require exactly one new row.
    const long antes = filas();

    sesion::RegistrarAcceso(global, QString::fromUtf8(caso.formulario));

    EXPECT_EQ(filas(), antes + 1);
    const QStringList fila = ultimaFila();
    ASSERT_EQ(fila.size(), 6);
    const QString tarea = QString::fromUtf8(caso.tarea);
    // "*" in the row stands for the executable's name in capitals.
    EXPECT_EQ(fila[3], tarea == QLatin1String("*") ? programaEnMayusculas() : tarea);
    EXPECT_EQ(fila[1], QString::fromUtf8(caso.usuarioFila));
    EXPECT_EQ(fila[5], QString::fromUtf8(caso.nombreFila));
    // An empty formulario is recorded as the program's name; a given one is recorded in capitals.
    EXPECT_EQ(fila[2], *caso.formulario ? QString::fromUtf8(caso.formulario).toUpper() : programaEnMayusculas());
    // The rest of the run records the name as logged.
    EXPECT_EQ(global.gUsuarioLogeado, QString::fromUtf8(caso.nombreFila));
    EXPECT_TRUE(dialogos.mensajes().empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, RegistroAccesoTarea, ::testing::ValuesIn(casosTarea), [](const auto& caso) {
    return std::string(caso.param.nombre);
});

// Two grants for the same program: which row the query returns first is not fixed, so either name
// is accepted.
TEST_F(RegistroAcceso, ConDosTareasConcedidasTomaLaPrimeraFila) {
    concederTarea(QStringLiteral("PRUEBA01"), QStringLiteral("Primera"), QStringLiteral("mgomez"));
    concederTarea(QStringLiteral("PRUEBA02"), QStringLiteral("Segunda"), QStringLiteral("mgomez"));

    sesion::RegistrarAcceso(global, QString());

    const QStringList fila = ultimaFila();
    ASSERT_EQ(fila.size(), 6);
    EXPECT_TRUE(fila[3] == QLatin1String("PRIMERA") || fila[3] == QLatin1String("SEGUNDA"));
}

TEST_F(RegistroAcceso, UnValorQueDiceNullSeEscribeComoNulo) {
    // Any letter case of "null" counts.
    global.DB.gUsuario = QStringLiteral("nUlL");

    sesion::RegistrarAcceso(global, QStringLiteral("Null"));

    const QStringList fila = ultimaFila();
    ASSERT_EQ(fila.size(), 6);
    // Usuario, Formulario and NombreUsuario become SQL NULL, while Maquina is still filled.
    EXPECT_EQ(fila[1], Nulo);
    EXPECT_EQ(fila[2], Nulo);
    EXPECT_EQ(fila[5], Nulo);
    EXPECT_EQ(fila[0], maquina());
}

// Without the rights table the task is named as for a user without rights:
// the executable's name for the users who get it then, empty for the others;
// the row is written all the same.
TEST_F(RegistroAcceso, SinLaTablaDeDerechosLaTareaSigueLaReglaDelEjecutable) {
    struct Caso {
        const char* usuario;
        const char* tarea;  // "*" the executable's name
    };
    // Affects only this test's copy of the demo database.
    ejecutar(QStringLiteral("DROP TABLE TA_TAREAS"));
    // The same users the rights table would treat this way: the executable's name for the
    // supervisor and the database-named user, empty for the rest.
    for (const Caso& caso : {Caso{"Supervisor Quorvel MC", "*"}, Caso{"zantar_demo", "*"}, Caso{"jperez", ""}}) {
        global.DB.gUsuario = QString::fromUtf8(caso.usuario);
        const long antes = filas();

        sesion::RegistrarAcceso(global, QString());

        EXPECT_EQ(filas(), antes + 1) << caso.usuario;
        const QStringList fila = ultimaFila();
        ASSERT_EQ(fila.size(), 6);
        const QString tarea = QString::fromUtf8(caso.tarea);
        EXPECT_EQ(fila[3], tarea == QLatin1String("*") ? programaEnMayusculas() : tarea) << caso.usuario;
    }
}

// Exercises the statement builders with no open connection; the DB_Dll only needs the dialog
// double.
TEST(RegistroAccesoArmarSentencia, UneNombresYLiteralesEnUnInsert) {
    prueba::DialogosGuion dialogos;
    datos::DB_Dll sesion(dialogos);
    sesion::CamposPendientes campos;
    QString a = QStringLiteral("it's");
    QString b = QStringLiteral("NULL");
    QString c = QString();
    // The last argument true starts a new pending list; the two false calls add to it.
    sesion::AgregarCampo(campos, sesion, QStringLiteral("A"), a, QStringLiteral("'"), true);
    sesion::AgregarCampo(campos, sesion, QStringLiteral("B"), b, QStringLiteral("'"), false);
    sesion::AgregarCampo(campos, sesion, QStringLiteral("C"), c, QStringLiteral("'"), false);
    QStringList sentencias{QString()};

    sesion::ArmarSentencia(campos, sentencias, QStringLiteral("T"), false);

    EXPECT_EQ(a, QStringLiteral("its"));  // the caller's variable loses its quotes
    // The statement is appended after the existing empty entry and followed by another empty one.
    // "NULL" becomes an unquoted Null and a null QString becomes ''.
    EXPECT_EQ(
        sentencias,
        (QStringList{QString(), QStringLiteral("INSERT INTO T (A,B,C) VALUES ('its',Null,'')"), QString()}));
    // After building, the pending list holds one entry with no name.
    ASSERT_EQ(campos.size(), 1u);
    EXPECT_TRUE(campos.front().nombre.isEmpty());

    // A new list drops what was pending.
    QString d = QStringLiteral("x");
    sesion::AgregarCampo(campos, sesion, QStringLiteral("A"), a, QStringLiteral("'"), false);
    // The true flag on D discards the pending A, so only D reaches the statement.
    sesion::AgregarCampo(campos, sesion, QStringLiteral("D"), d, QStringLiteral("'"), true);
    sesion::ArmarSentencia(campos, sentencias, QStringLiteral("T"), true);
    // The list already held three entries, so the new statement lands at index 3.
    EXPECT_EQ(sentencias.at(3), QStringLiteral("INSERT INTO T (D) VALUES ('x')"));
    EXPECT_EQ(campos.size(), 1u);  // kept
}

}  // namespace
