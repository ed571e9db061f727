#pragma once

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <sql.h>
#include <sqlext.h>

// What the benchmarks share: the time of a run, the best of a few, this
// process's peak memory, and the floor of any read over ODBC (the driver with
// nothing of ours in between).
namespace prueba::piso {

inline double milisegundos(const QElapsedTimer& reloj) { return double(reloj.nsecsElapsed()) / 1e6; }

// The best of a few runs: what the code costs, not what the busy machine adds.
template <typename F>
double mejorDe(int veces, F&& f) {
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) mejor = std::min(mejor, f());
    return mejor;
}

// This process's peak resident memory, in kB as the kernel counts it.
QString picoPropioKb();

// An ODBC handle freed when it goes (a connection disconnected first).
struct ManejadorOdbc {
    ManejadorOdbc(SQLSMALLINT clase, SQLHANDLE padre);
    ~ManejadorOdbc();
    ManejadorOdbc(const ManejadorOdbc&) = delete;
    ManejadorOdbc& operator=(const ManejadorOdbc&) = delete;
    SQLSMALLINT tipo;
    SQLHANDLE h = SQL_NULL_HANDLE;
};

// A connection through the driver alone, opened once, as a load finds its
// connection open.
class ConexionDirecta {
public:
    explicit ConexionDirecta(const QString& cadenaOdbc);
    bool conectada() const { return conectada_; }
    SQLHDBC enlace() const { return enlace_.h; }

private:
    ManejadorOdbc entorno_{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
    ManejadorOdbc enlace_{SQL_HANDLE_DBC, nullptr};
    bool conectada_ = false;
};

// A statement through the driver alone, the cheapest way ODBC offers: every
// column bound as text in a buffer sized to the column (a long one, 4,000
// characters), rows fetched 256 at a time; each row's first value handed to
// `primera`. Its rows; -1 when it failed (said on the error output).
long leerConOdbc(SQLHDBC enlace, const QString& sql, const std::function<void(const char*, SQLLEN)>& primera = {});

}  // namespace prueba::piso
