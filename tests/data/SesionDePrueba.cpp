/*
 * Builds the fixture's embedded database and main session, and gives tests ways to open it, read
 * the SQL trace and count rows. SetUp creates the server and program folders in the temporary
 * folder, points the environment's SQL trace and program folder there, writes the schema to a
 * script file and has the engine build `prueba.db` from it. It then creates the session and fills
 * its connection fields. `abrir` and `abrirComoOracle` open that session and then delete the
 * trace, so `trazadas` returns only the statements the test itself causes.
 */
#include "SesionDePrueba.h"

#include "platform/ado/BaseEmbebida.h"

#include <QDir>
#include <QFile>

namespace {

// The tables the session's own routines use, with the rows the tests look for.
const char* const esquema = R"sql(
-- ROWNUM stands in for Oracle's row number, so the administrator check of a
-- session that names Oracle (whose TOP 1 becomes a ROWNUM condition) runs.
CREATE TABLE TA_USUARIOS (
    Nombre         VARCHAR(30) NOT NULL COLLATE NOCASE PRIMARY KEY,
    Administrador  VARCHAR(5),
    ROWNUM         INTEGER DEFAULT 1
);
INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', '1');

CREATE TABLE MA_CUENTAS (
    Codigo       VARCHAR(20) NOT NULL PRIMARY KEY,
    Descripcion  VARCHAR(60),
    Nivel        INTEGER
);
INSERT INTO MA_CUENTAS (Codigo, Descripcion, Nivel) VALUES ('A1', 'Caja', 1);
INSERT INTO MA_CUENTAS (Codigo, Descripcion, Nivel) VALUES ('O''Brien', 'Banco O''Brien', 2);
INSERT INTO MA_CUENTAS (Codigo, Descripcion, Nivel) VALUES ('N1', NULL, 3);

CREATE VIEW V_CUENTAS AS SELECT Codigo FROM MA_CUENTAS;

CREATE TABLE CORTA (Texto VARCHAR(5));
CREATE TRIGGER CORTA_LARGO BEFORE INSERT ON CORTA WHEN length(NEW.Texto) > 5
BEGIN
    SELECT RAISE(ABORT, 'String or binary data would be truncated.');
END;

-- ROWNUM as in TA_USUARIOS: the error row is written through a TOP 1 query.
CREATE TABLE AUX_ERR (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    ROWNUM       INTEGER DEFAULT 1,
    Proceso      VARCHAR(50),
    Fecha        VARCHAR(30),
    Error        INTEGER,
    Descripcion  VARCHAR(250),
    SQL          TEXT,
    pc           VARCHAR(50),
    Usuario      VARCHAR(30)
);
)sql";

// `SetUp` sets this path as the environment's SQL trace; `trazadas` reads it and `olvidarTraza`
// deletes it.
QString traza(const QTemporaryDir& carpeta) { return carpeta.filePath(QStringLiteral("traza.log")); }

}  // namespace

void SesionDePrueba::SetUp() {
    ASSERT_TRUE(carpeta.isValid());
    ASSERT_TRUE(QDir().mkpath(carpetaServidor()));
    ASSERT_TRUE(QDir().mkpath(carpetaPrograma()));
    // The environment is changed before the session is created at the end of `SetUp`.
    entorno.cambiar([this](plataforma::Entorno& e) {
        e.trazaSql = traza(carpeta);
        e.carpeta = carpetaPrograma();
    });

    const QString script = carpeta.filePath(QStringLiteral("esquema.sql"));
    QFile archivo(script);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(esquema);
    // Closing flushes the script to disk before `crearBaseEmbebida` reads it by path.
    archivo.close();
    ado::crearBaseEmbebida(carpetaServidor() + QStringLiteral("/prueba.db"), {script});

    db = std::make_unique<datos::DB_Dll>(dialogos);
    apuntar(*db);
}

void SesionDePrueba::TearDown() {
    // The session is destroyed first, while the test's environment is still in place.
    db.reset();
    entorno.restaurar();
}

void SesionDePrueba::apuntar(datos::DB_Dll& sesion) const {
    sesion.gServidor = carpetaServidor();
    sesion.gDBName = QStringLiteral("prueba");
    sesion.gUsuario = QStringLiteral("ana");
    sesion.gUserPassWord = QStringLiteral("clave");
}

void SesionDePrueba::abrir() {
    db->OpenServerADODB();
    ASSERT_TRUE(db->gOpenFlag);
    ASSERT_EQ(db->gCnn().State(), ado::estado::Abierto);
    // The streamed text is evaluated only when the assertion fails, that is, when the list is not
    // empty, so `front()` always has an element.
    ASSERT_TRUE(dialogos.mensajes().empty()) << dialogos.mensajes().front().texto.toStdString();
    olvidarTraza();
}

void SesionDePrueba::abrirComoOracle() {
    const QString enlace = carpeta.filePath(QStringLiteral("oracle"));
    ASSERT_TRUE(QFile::link(carpetaServidor(), enlace));
    // The open connection is closed before the server changes, so `OpenServerADODB` connects again
    // through the link.
    db->gCnn().Close();
    db->gServidor = enlace;
    db->OpenServerADODB();
    ASSERT_TRUE(db->gOpenFlag);
    ASSERT_TRUE(db->gCnn().ConnectionString().contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive));
    ASSERT_TRUE(dialogos.mensajes().empty()) << dialogos.mensajes().front().texto.toStdString();
    // This holds only if the Oracle-style administrator query finds `ana` with `Administrador`
    // `'1'`.
    ASSERT_TRUE(db->gEsAdmin);
    olvidarTraza();
}

QStringList SesionDePrueba::trazadas() const {
    QFile archivo(traza(carpeta));
    // A missing file, meaning nothing was traced since the last deletion, gives an empty list.
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    QStringList sentencias;
    // Each line: "yyyy-MM-dd hh:mm:ss.zzz " and the statement.
    const QStringList lineas = QString::fromUtf8(archivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The prefix is 24 characters long: 10 for the date, 1 blank, 12 for `hh:mm:ss.zzz` and the
    // trailing blank.
    for (const QString& linea : lineas) sentencias << linea.mid(24);
    return sentencias;
}

void SesionDePrueba::olvidarTraza() const { QFile::remove(traza(carpeta)); }

long SesionDePrueba::contar(const QString& consulta) {
    ado::Recordset filas;
    filas.Open(consulta, db->gCnn());
    // The result is the first field of the first row, read as an integer.
    return static_cast<long>(filas.Fields(0L).Value().aEntero());
}

long SesionDePrueba::confirmado(const QString& consulta) const {
    ado::Connection otra;
    // This is a separate connection opened from the session's connection text, so it does not
    // share the main session's connection.
    otra.Open(db->gConnString);
    ado::Recordset filas;
    filas.Open(consulta, otra);
    return static_cast<long>(filas.Fields(0L).Value().aEntero());
}

void SesionDePrueba::crear(const QString& sentencia) {
    db->EjecutaConsultaSQL(sentencia);
    // The statement is streamed into the failure message, so a failing set-up step names itself.
    ASSERT_EQ(db->gCnn().errors().Count(), 0) << sentencia.toStdString();
}
