/*
 * Allocates the ODBC environment handle, declares ODBC 3 behaviour on it, and lists the drivers
 * and the data sources the driver manager knows. Both listings start with SQL_FETCH_FIRST and
 * continue with SQL_FETCH_NEXT until the call stops succeeding, which is also how the usual end of
 * the list, SQL_NO_DATA, stops them. Both return an empty list when the handle could not be
 * allocated.
 */
#include "platform/ado/odbc/EntornoOdbc.h"

namespace ado::odbc {

EntornoOdbc::EntornoOdbc() : h_(ManejadorOdbc<SQL_HANDLE_ENV>::asignar(SQL_NULL_HANDLE)) {
    // The version must be declared before any connection is allocated on this environment.
    if (h_) SQLSetEnvAttr(h_.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
}

QStringList EntornoOdbc::controladores() const {
    QStringList nombres;
    if (!h_) return nombres;
    SQLUSMALLINT direccion = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR nombre[512] = {};
        SQLCHAR atributos[2048] = {};
        SQLSMALLINT largoNombre = 0, largoAtributos = 0;
        const SQLRETURN rc = SQLDrivers(
            h_.get(), direccion, nombre, sizeof nombre, &largoNombre, atributos, sizeof atributos, &largoAtributos);
        if (!SQL_SUCCEEDED(rc)) break;
        // Only the driver's name is kept; its attribute list is read and discarded.
        nombres << QString::fromUtf8(reinterpret_cast<const char*>(nombre));
        direccion = SQL_FETCH_NEXT;
    }
    return nombres;
}

std::vector<EntornoOdbc::OrigenDatos> EntornoOdbc::origenesDeDatos() const {
    std::vector<OrigenDatos> origenes;
    if (!h_) return origenes;
    SQLUSMALLINT direccion = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR nombre[SQL_MAX_DSN_LENGTH + 1] = {};
        SQLCHAR controlador[1024] = {};
        SQLSMALLINT largoNombre = 0, largoControlador = 0;
        const SQLRETURN rc = SQLDataSources(
            h_.get(), direccion, nombre, sizeof nombre, &largoNombre, controlador, sizeof controlador,
            &largoControlador);
        if (!SQL_SUCCEEDED(rc)) break;
        origenes.push_back(
            {QString::fromUtf8(reinterpret_cast<const char*>(nombre)),
             QString::fromUtf8(reinterpret_cast<const char*>(controlador))});
        direccion = SQL_FETCH_NEXT;
    }
    return origenes;
}

}  // namespace ado::odbc
