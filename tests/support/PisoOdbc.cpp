/*
 * Holds the benchmarks' raw ODBC pieces. ManejadorOdbc is a self-freeing handle. ConexionDirecta
 * owns an environment handle and a connection handle allocated from it, and connects once.
 * leerConOdbc takes that connection, makes its own statement handle, freed on return, binds every
 * column as text and fetches rows in blocks. picoPropioKb reads the peak from the kernel's status
 * file for this process.
 */
#include "tests/support/PisoOdbc.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <vector>

namespace prueba::piso {

QString picoPropioKb() {
    QFile estado(QStringLiteral("/proc/self/status"));
    estado.open(QIODevice::ReadOnly);
    // VmHWM is the resident high-water mark; if the file cannot be read or the line does not
    // match, the capture is an empty string.
    return QRegularExpression(QStringLiteral("VmHWM:\\s*(\\d+)"))
        .match(QString::fromLatin1(estado.readAll()))
        .captured(1);
}

ManejadorOdbc::ManejadorOdbc(SQLSMALLINT clase, SQLHANDLE padre) : tipo(clase) {
    // Only an environment handle may go without a parent. Any other kind given a null parent stays
    // SQL_NULL_HANDLE, so its destructor does nothing; that is how enlace_ starts, until
    // ConexionDirecta allocates it on the environment.
    if (clase != SQL_HANDLE_ENV && padre == nullptr) return;
    if (!SQL_SUCCEEDED(SQLAllocHandle(clase, padre, &h))) h = SQL_NULL_HANDLE;
}

ManejadorOdbc::~ManejadorOdbc() {
    if (h == SQL_NULL_HANDLE) return;
    // A connected connection handle must be disconnected before ODBC will free it.
    if (tipo == SQL_HANDLE_DBC) SQLDisconnect(h);
    SQLFreeHandle(tipo, h);
}

ConexionDirecta::ConexionDirecta(const QString& cadenaOdbc) {
    // The ODBC 3 version has to be set on the environment before a connection handle is allocated
    // from it.
    SQLSetEnvAttr(entorno_.h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, entorno_.h, &enlace_.h))) return;
    QByteArray texto = cadenaOdbc.toUtf8();
    conectada_ = SQL_SUCCEEDED(SQLDriverConnect(
        enlace_.h, nullptr, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS, nullptr, 0, nullptr,
        SQL_DRIVER_NOPROMPT));
    if (!conectada_) std::fprintf(stderr, "ODBC: no se pudo conectar con %s\n", texto.constData());
}

long leerConOdbc(SQLHDBC enlace, const QString& sql, const std::function<void(const char*, SQLLEN)>& primera) {
    ManejadorOdbc sentencia(SQL_HANDLE_STMT, enlace);
    constexpr SQLULEN Bloque = 256;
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
    std::vector<SQLLEN> anchos(static_cast<std::size_t>(columnas), 0);
    for (SQLSMALLINT k = 0; k < columnas; ++k) {
        SQLULEN tamano = 0;
        SQLDescribeCol(sentencia.h, SQLUSMALLINT(k + 1), nullptr, 0, nullptr, nullptr, &tamano, nullptr, nullptr);
        // UTF-8: up to four bytes a character, and the terminating zero.
        anchos[std::size_t(k)] = SQLLEN(std::clamp<SQLULEN>(tamano, 1, 4000)) * 4 + 1;
    }
    std::vector<std::vector<char>> valores;
    // Each column gets one buffer of ancho*256 bytes and 256 lengths: column-wise binding, where
    // row i's value sits at offset i*ancho.
    std::vector<std::vector<SQLLEN>> largos(static_cast<std::size_t>(columnas), std::vector<SQLLEN>(Bloque, 0));
    for (const SQLLEN ancho : anchos) valores.emplace_back(std::size_t(ancho) * Bloque);
    SQLULEN traidas = 0;
    SQLSetStmtAttr(sentencia.h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(Bloque), 0);
    SQLSetStmtAttr(sentencia.h, SQL_ATTR_ROWS_FETCHED_PTR, &traidas, 0);
    for (SQLSMALLINT k = 0; k < columnas; ++k)
        SQLBindCol(
            sentencia.h, SQLUSMALLINT(k + 1), SQL_C_CHAR, valores[std::size_t(k)].data(), anchos[std::size_t(k)],
            largos[std::size_t(k)].data());
    long filas = 0;
    // Each fetch fills up to 256 rows and sets traidas, and the loop stops at SQL_NO_DATA or an
    // empty block. A first value that is NULL comes with the length SQL_NULL_DATA.
    while (SQL_SUCCEEDED(SQLFetch(sentencia.h)) && traidas > 0) {
        filas += long(traidas);
        if (primera && columnas > 0)
            for (SQLULEN i = 0; i < traidas; ++i) primera(valores[0].data() + i * std::size_t(anchos[0]), largos[0][i]);
    }
    return filas;
}

}  // namespace prueba::piso
