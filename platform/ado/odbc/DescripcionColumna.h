#pragma once

#include <sql.h>

#include <QString>

namespace ado::odbc {

// How a column's values are read from the driver and held.
enum class Lectura { Texto, Entero, Doble, Importe, FechaHora, Booleano };

// How a result's columns are described. `Completa` asks the driver for the
// column's SQL type, its type's name and the table and column it comes from.
// `DelResultado` asks only what the result's own description answers: psqlODBC
// looks every table a result reads up in the server's catalogue (a round trip
// per table and connection) before it answers the SQL type, the type's
// name, whether the column takes NULL or where it comes from; the generic
// type and the local type's name it answers from the result. A column of a
// domain then has the domain's own type, and the base names stay empty.
enum class Descripcion { Completa, DelResultado };

// What the driver tells about one result column, as the provider may adjust
// it before the layer chooses how to read it.
struct DescripcionColumna {
    QString nombre;
    SQLSMALLINT tipoSql = SQL_VARCHAR;
    SQLULEN tamano = 0;
    SQLSMALLINT decimales = 0;
    QString nombreTipo;  // the type's name in the engine (SQL_DESC_TYPE_NAME)
    QString tablaBase;   // the table the column comes from, when the driver knows
    QString columnaBase;
    // The engine keeps dates as text that its driver would misread: the
    // layer reads the text and understands it itself.
    bool fechaEnTexto = false;
};

}  // namespace ado::odbc
