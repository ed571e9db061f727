#include "platform/ado/proveedores/ProveedorPostgres.h"

#include "platform/ado/Codigos.h"
#include "platform/ado/FallaDeDatos.h"
#include "platform/ado/DialectoPostgres.h"
#include "platform/ado/LexicoSql.h"
#include "platform/ado/odbc/SentenciaOdbc.h"

#include <QHash>
#include <QRegularExpression>

namespace ado {

namespace {

// The server's SQLSTATE and what SQL Server reports for the same failure.
struct Equivalencia {
    const char* estadoPostgres;
    const char* estadoSqlServer;
    long nativo;  // 0: the one the driver gave stays
};
constexpr Equivalencia equivalencias[] = {
    {"23505", "23000", nativo::ClaveDuplicada},      // unique_violation
    {"23503", "23000", nativo::Restriccion},         // foreign_key_violation
    {"23514", "23000", nativo::Restriccion},         // check_violation
    {"23502", "23000", nativo::NuloNoAdmitido},      // not_null_violation
    {"22001", "22001", nativo::TextoTruncado},       // string_data_right_truncation
    {"22003", "22003", nativo::Desbordamiento},      // numeric_value_out_of_range
    {"22012", "22012", nativo::DivisionPorCero},     // division_by_zero
    {"22007", "22007", nativo::FechaInvalida},       // invalid_datetime_format
    {"22008", "22008", nativo::FechaFueraDeRango},   // datetime_field_overflow
    {"42P01", "42S02", nativo::TablaInexistente},    // undefined_table
    {"42703", "42S22", nativo::ColumnaInexistente},  // undefined_column
    {"42601", "42000", nativo::Sintaxis},            // syntax_error
    {"42883", "42000", nativo::FuncionInexistente},  // undefined_function
    {"40P01", "40001", nativo::Interbloqueo},        // deadlock_detected
    {"55P03", "HYT00", nativo::Bloqueo},             // lock_not_available: another workstation's write held on
    {"57014", "HYT00", 0},                           // query_canceled: the statement time-out
    // The server went away under the connection: it is lost, as SQL Server
    // reports a broken link.
    {"57P01", "08S01", 0},  // admin_shutdown
    {"57P02", "08S01", 0},  // crash_shutdown
    {"57P03", "08001", 0},  // cannot_connect_now
    {"08006", "08S01", 0},  // connection_failure
    {"08003", "08S01", 0},  // connection_does_not_exist
};

// psqlODBC writes "ERROR:  message\nDETAIL: ...;\nError while executing the
// query": the server's words are the description.
QString descripcionDelServidor(QString texto) {
    static const QRegularExpression prefijo(QStringLiteral(R"(^(ERROR|FATAL|PANIC):\s*)"));
    static const QRegularExpression colaDelControlador(QStringLiteral(R"(;?\s*\n[^\n]*$)"));
    if (!prefijo.match(texto).hasMatch()) return texto;
    texto.remove(prefijo);
    const qsizetype ultima = texto.lastIndexOf(u'\n');
    if (ultima > 0 && texto.mid(ultima + 1).startsWith(QLatin1String("Error while"))) texto.remove(colaDelControlador);
    return texto.replace(u'\n', u' ').trimmed();
}

}  // namespace

QString ProveedorPostgres::cadenaOdbc(const TextoConexion&, const QString&, const QString&, const QStringList&) const {
    // The server's address, port and options live in the data source.
    throw FallaDeDatos(FallaDeDatos::alConectar(
        QStringLiteral("IM002"), 0,
        QStringLiteral("PostgreSQL se alcanza por un origen de datos ODBC: el servidor debe nombrarlo"), origen()));
}

void ProveedorPostgres::conectado(
    odbc::ConexionOdbc& conexion, const odbc::VerificadorOdbc& /*verificar*/, long /*segundosEspera*/) {
    // The dates the program writes day first ('05/03/2024') are read day
    // first, and a backslash in a plain literal is an ordinary character, as
    // on every other engine (a database may keep the old setting for its
    // older programs). A write waits for another workstation's lock as long
    // as on the embedded engine, and then fails as a lock, not as the
    // statement's whole time-out. The settings go to the server with the
    // session's first time-out, in one trip, and again whenever a rollback
    // undid them. The literals the program sends do not depend on the
    // second: one with a backslash goes as an escape string, read alike
    // either way.
    conexion.tiempoEnSesion(
        [](long segundos) { return QStringLiteral("SET statement_timeout = %1").arg(segundos * 1000); },
        {QStringLiteral("SET DateStyle = 'ISO, DMY'"), QStringLiteral("SET standard_conforming_strings = on"),
         QStringLiteral("SET lock_timeout = %1").arg(esperaEscrituraMs())});
    // The block size counts only for queries read from a cursor: none but
    // ours when the data source reads whole results.
    tramos_ = conexion.entero(UsarCursor) == 0 && conexion.intentarEntero(FilasPorLectura, FilasPorTramo);
}

// The driver decides when the query runs: the switch is back off before the
// first row is read, and the query keeps its cursor to the end.
void ProveedorPostgres::leerPorTramos(odbc::ConexionOdbc& conexion, bool activos) const {
    if (tramos_) conexion.intentarEntero(UsarCursor, activos ? 1 : 0);
}

bool ProveedorPostgres::enAislamiento(odbc::ConexionOdbc& conexion, SQLULEN nivel) const {
    const SQLULEN enElServidor = nivel == SQL_TXN_READ_UNCOMMITTED ? SQL_TXN_READ_COMMITTED : nivel;
    return conexion.entero(SQL_ATTR_TXN_ISOLATION) == enElServidor;
}

void ProveedorPostgres::normalizar(Error& error) const {
    error.Description = descripcionDelServidor(error.Description);
    for (const Equivalencia& e : equivalencias) {
        if (error.SQLState != QLatin1String(e.estadoPostgres)) continue;
        error.SQLState = QString::fromLatin1(e.estadoSqlServer);
        if (e.nativo != 0) error.NativeError = e.nativo;
        return;
    }
}

QString ProveedorPostgres::reescribir(const QString& sentencia, const TipoDeclarado&) const {
    return DialectoPostgres().reescribir(sentencia);
}

void ProveedorPostgres::nombrarColumnas(TablaDatos& resultado, const QString& sentencia) const {
    QHash<QString, QString> escritos;  // the server's name -> the first spelling in the statement
    LexicoSql::recorrer(sentencia, [&](LexicoSql::Clase clase, qsizetype inicio, qsizetype fin) {
        QString nombre;
        if (clase == LexicoSql::Clase::Palabra)
            nombre = sentencia.mid(inicio, fin - inicio);
        else if (clase == LexicoSql::Clase::Nombre)
            nombre = sentencia.mid(inicio + 1, fin - inicio - 2);
        else
            return;
        const QString enServidor = nombreEnCatalogo(nombre);
        if (!escritos.contains(enServidor)) escritos.insert(enServidor, nombre);
    });
    for (auto& columna : resultado.columnas)
        columna.descripcion.nombre = escritos.value(columna.descripcion.nombre, columna.descripcion.nombre);
}

QString ProveedorPostgres::citar(const QString& identificador) const {
    QString nombre = nombreEnCatalogo(identificador);
    return u'"' + nombre.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString ProveedorPostgres::nombreEnCatalogo(const QString& nombre) const {
    return DialectoPostgres::nombreEnServidor(nombre);
}

}  // namespace ado
