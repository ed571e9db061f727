#include "tests/support/BasePostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>
#include <QtGlobal>

#include <iostream>

namespace prueba {

namespace {

// Applies to starting and finishing separately, so one run can take up to twice this.
constexpr int kEsperaProceso = 120'000;  // ms; the control script bounds its own waits

QString variable(const char* nombre) { return qEnvironmentVariable(nombre); }

// Doubles inner double quotes before wrapping: a"b becomes "a""b", so the name cannot end the
// quoted identifier early.
QString identificador(const QString& nombre) {
    QString t = nombre;
    return u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// PGPASSWORD avoids a password prompt, and PGCONNECT_TIMEOUT bounds a connection attempt to 10
// seconds. PGOPTIONS hides notices, so output holds only results and real problems.
QProcessEnvironment entornoPsql() {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("PGHOST"), QStringLiteral("127.0.0.1"));
    e.insert(QStringLiteral("PGPORT"), variable("QUINTARO_PG_PUERTO"));
    e.insert(QStringLiteral("PGUSER"), variable("QUINTARO_PG_USUARIO"));
    e.insert(QStringLiteral("PGPASSWORD"), variable("QUINTARO_PG_CLAVE"));
    e.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    e.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    return e;
}

// Runs a program to its end; its standard output, or its messages in `salida`
// when it failed.
bool correr(const QString& programa, const QStringList& argumentos, QString* salida) {
    QProcess p;
    p.setProcessEnvironment(entornoPsql());
    p.start(programa, argumentos);
    // All four must hold. A failed start short-circuits, so no wait for finishing happens.
    bool bien = p.waitForStarted(kEsperaProceso) && p.waitForFinished(kEsperaProceso) &&
                p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // A timed-out process is still running; it is killed and reaped so it does not outlive this
    // call.
    if (!bien && p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    // On failure, standard output is dropped and the text names the program, QProcess's error and
    // the program's stderr.
    if (salida) {
        *salida = bien ? QString::fromUtf8(p.readAllStandardOutput())
                       : programa + QStringLiteral(": ") + p.errorString() + u'\n' +
                             QString::fromUtf8(p.readAllStandardError());
    }
    return bien;
}

// Runs "bash <control script> <accion> <data folder>"; on failure the script's messages go to
// stderr.
bool controlarServidor(const char* accion) {
    QString salida;
    bool bien = correr(
        QStringLiteral("bash"),
        {variable("QUINTARO_PG_CONTROL"), QString::fromLatin1(accion), variable("QUINTARO_PG_DATOS")}, &salida);
    if (!bien) std::cerr << "servidor-postgres.sh " << accion << ": " << salida.toStdString() << '\n';
    return bien;
}

}  // namespace

bool BasePostgres::disponible() {
    // All five must be non-empty; QUINTARO_PG_EXIGIDO is not required.
    for (const char* v :
         {"QUINTARO_PG_PUERTO", "QUINTARO_PG_USUARIO", "QUINTARO_PG_CLAVE", "QUINTARO_PG_CONTROL", "QUINTARO_PG_DATOS"})
        if (qEnvironmentVariableIsEmpty(v)) return false;
    return true;
}

// Only the exact value "1" counts.
bool BasePostgres::exigido() { return variable("QUINTARO_PG_EXIGIDO") == QStringLiteral("1"); }

BasePostgres::BasePostgres(QString nombreBase, bool conDemo) : base_(std::move(nombreBase)) {
    if (!disponible()) {
        error_ = QStringLiteral("Sin servidor PostgreSQL (QUINTARO_PG_PUERTO y los demas)");
        return;
    }
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal: ") + carpeta_.errorString();
        return;
    }
    // A program stopped in the middle of a test may have left the server down.
    if (!respondeServidor() && !arrancarServidor()) {
        error_ = QStringLiteral("El servidor PostgreSQL no arranca");
        return;
    }
    // The data source is written only once the database is ready.
    if (prepararBase(conDemo)) escribirOrigenDatos();
}

BasePostgres::~BasePostgres() {
    // Restores the state escribirOrigenDatos recorded: the saved value when ODBCINI had been set,
    // otherwise removes it.
    if (habiaOdbcini_)
        qputenv("ODBCINI", odbciniAnterior_);
    else
        qunsetenv("ODBCINI");
}

bool BasePostgres::prepararBase(bool conDemo) {
    QString salida;
    bool bien;
    // With the demo, the repository's script loads it into base_. Otherwise psql drops and
    // recreates an empty UTF8 database from template0. ON_ERROR_STOP keeps the CREATE from running
    // after a failed DROP and makes psql exit non-zero.
    if (conDemo) {
        bien = correr(
            QStringLiteral("bash"), {QStringLiteral(QUINTARO_RAIZ_FUENTE "/scripts/cargar-demo-postgres.sh"), base_},
            &salida);
    } else {
        bien = correr(
            QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
             QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-c"),
             QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(identificador(base_)), QStringLiteral("-c"),
             QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(identificador(base_))},
            &salida);
    }
    // salida carries the failing program's message.
    if (!bien) error_ = QStringLiteral("No se pudo preparar la base ") + base_ + QStringLiteral(": ") + salida;
    return bien;
}

bool BasePostgres::escribirOrigenDatos() {
    const QString ruta = carpeta_.filePath(QStringLiteral("odbc.ini"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error_ = QStringLiteral("No se pudo escribir ") + ruta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    // No database line: the session names the database.
    QTextStream(&f) << '[' << origenDatos() << "]\n"
                    << "Description = QUINTARO, servidor PostgreSQL de prueba\n"
                    << "Driver = PostgreSQL Unicode\n"
                    << "Servername = 127.0.0.1\n"
                    << "Port = " << puerto() << '\n';
    f.close();
    // Recorded just before overwriting, so the destructor can put it back.
    habiaOdbcini_ = qEnvironmentVariableIsSet("ODBCINI");
    odbciniAnterior_ = qgetenv("ODBCINI");
    // Process-wide: every ODBC connection in the process reads this file until the destructor
    // runs.
    qputenv("ODBCINI", QFile::encodeName(ruta));
    return true;
}

QString BasePostgres::origenDatos() const { return QStringLiteral("QUINTARO_PG"); }

// Appends a second section named by the port: 54321 gives "QUINTARO_PG_54321", with the same
// driver and host. It returns empty only when the file cannot be opened.
QString BasePostgres::origenDatosEnPuerto(int puertoLocal) {
    const QString nombre = QStringLiteral("QUINTARO_PG_%1").arg(puertoLocal);
    QFile f(carpeta_.filePath(QStringLiteral("odbc.ini")));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return {};
    QTextStream(&f) << '[' << nombre << "]\n"
                    << "Description = QUINTARO, servidor PostgreSQL de prueba por el puerto " << puertoLocal << '\n'
                    << "Driver = PostgreSQL Unicode\n"
                    << "Servername = 127.0.0.1\n"
                    << "Port = " << puertoLocal << '\n';
    return nombre;
}
QString BasePostgres::usuario() const { return variable("QUINTARO_PG_USUARIO"); }
QString BasePostgres::clave() const { return variable("QUINTARO_PG_CLAVE"); }
QString BasePostgres::puerto() const { return variable("QUINTARO_PG_PUERTO"); }

// The data source name goes in as Server, and the database and server login follow.
QString BasePostgres::textoConexion() const {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=") + origenDatos() + QStringLiteral(";Database =") + base_ +
           QStringLiteral(";UId=") + usuario() + QStringLiteral(";Pwd=") + clave() + QStringLiteral(";");
}

QString BasePostgres::lineaComandos(const QString& usuarioLinea, const QString& claveLinea) const {
    return lineaComandos(usuarioLinea, claveLinea, origenDatos());
}

QString BasePostgres::lineaComandos(
    const QString& usuarioLinea, const QString& claveLinea, const QString& origen) const {
    // Caja is always 1.
    return QStringLiteral("@Server=") + origen + QStringLiteral(";@DbName=") + base_ + QStringLiteral(";@Usuario=") +
           usuarioLinea + QStringLiteral(";@Password=") + claveLinea + QStringLiteral(";@Caja=1");
}

// -A and -t give unaligned rows without headers or footers, and -X skips any psqlrc, so salida
// holds just the data.
bool BasePostgres::psql(const QString& sql, QString* salida) const {
    return correr(
        QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-v"),
         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), base_, QStringLiteral("-c"), sql},
        salida);
}

// Both go through the control script and its data folder.
bool BasePostgres::pararServidor() { return controlarServidor("parar"); }
bool BasePostgres::arrancarServidor() { return controlarServidor("arrancar"); }

bool BasePostgres::respondeServidor() {
    // A trivial query on the maintenance database. It succeeds only when the server accepts the
    // configured login; the output is discarded.
    return correr(
        QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("postgres"),
         QStringLiteral("-c"), QStringLiteral("SELECT 1")},
        nullptr);
}

}  // namespace prueba
