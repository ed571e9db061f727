/*
 * Reads a statement's current result into a TablaDatos. columnas describes each column, either
 * fully (type name, base table and base column) or from the result alone, and lets the caller's
 * Ajuste change that description. It then derives the column's ADO type, reading and defined size
 * from the adjusted description through TiposColumna. leer then fetches row by row and reads each
 * value on its own in column order, and a null always comes out as an empty Variant.
 */
#include "platform/ado/odbc/LectorResultados.h"

#include "platform/ado/odbc/TiposColumna.h"

#include <array>
#include <clocale>

namespace ado::odbc {

FechaHora LectorResultados::fechaDe(const SQL_TIMESTAMP_STRUCT& t) {
    // The ODBC fraction counts nanoseconds, so dividing by 1,000,000 keeps whole milliseconds:
    // 123456789 becomes 123 ms, and the finer digits are dropped.
    return {QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, static_cast<int>(t.fraction / 1000000))};
}

Variant LectorResultados::fechaDeTexto(const QString& texto, const LectorFechas& fechas) {
    const std::optional<FechaHora> fecha = fechas.leer(texto);
    // Text that is no date is shown as it was stored, not as an empty date.
    return fecha ? Variant(*fecha) : Variant(texto);
}

// No amount passes through a double. Some drivers (psqlODBC) write it with
// the C library's decimal point, which the workstation's regional settings
// make a comma.
Variant LectorResultados::importeDeTexto(const QString& texto) {
    Importe i;
    if (Importe::leer(texto, u'.', i)) return Variant(i);
    // Only the first character of the C library's decimal point is taken.
    const QChar puntoDeLaBiblioteca = QLatin1Char(*std::localeconv()->decimal_point);
    // Example: "12,50" under a comma locale fails with '.' and is read with ','. Under a '.'
    // locale the second attempt is skipped. A text that reads with neither is kept as text.
    if (puntoDeLaBiblioteca != u'.' && Importe::leer(texto, puntoDeLaBiblioteca, i)) return Variant(i);
    return Variant(texto);
}

DescripcionColumna LectorResultados::describir(SentenciaOdbc& sentencia, SQLUSMALLINT columna) {
    DescripcionColumna d = sentencia.describir(columna);
    d.nombreTipo = sentencia.atributoTexto(columna, SQL_DESC_TYPE_NAME);
    d.tablaBase = sentencia.atributoTexto(columna, SQL_DESC_BASE_TABLE_NAME);
    d.columnaBase = sentencia.atributoTexto(columna, SQL_DESC_BASE_COLUMN_NAME);
    return d;
}

// The generic type of a date or time is SQL_DATETIME: the type's name tells
// which of the three it is.
DescripcionColumna LectorResultados::describirDelResultado(SentenciaOdbc& sentencia, SQLUSMALLINT columna) {
    // The type is not asked of describir here: tipoSql is set below from SQL_DESC_TYPE, and the
    // name comes from SQL_DESC_LOCAL_TYPE_NAME.
    DescripcionColumna d = sentencia.describir(columna, false);
    d.nombreTipo = sentencia.atributoTexto(columna, SQL_DESC_LOCAL_TYPE_NAME);
    const auto generico = static_cast<SQLSMALLINT>(sentencia.atributoNumero(columna, SQL_DESC_TYPE));
    const auto es = [&](const char* nombre) {
        return d.nombreTipo.startsWith(QLatin1String(nombre), Qt::CaseInsensitive);
    };
    // "timestamp" also starts with "time", hence the exclusion. A date-time name that starts with
    // neither "date" nor "time" falls to SQL_TYPE_TIMESTAMP.
    if (generico != SQL_DATETIME)
        d.tipoSql = generico;
    else if (es("date"))
        d.tipoSql = SQL_TYPE_DATE;
    else if (es("time") && !es("timestamp"))
        d.tipoSql = SQL_TYPE_TIME;
    else
        d.tipoSql = SQL_TYPE_TIMESTAMP;
    return d;
}

Variant LectorResultados::leerFechaEnTexto(SentenciaOdbc& sentencia, SQLUSMALLINT columna, const LectorFechas& fechas) {
    QString texto;
    return sentencia.leerTexto(columna, texto) ? fechaDeTexto(texto, fechas) : Variant();
}

Variant LectorResultados::leerValor(SentenciaOdbc& sentencia, SQLUSMALLINT columna, Lectura lectura) {
    switch (lectura) {
        case Lectura::Entero: {
            SQLBIGINT n = 0;
            // Each case reads with SQLGetData on the current row; a false answer means null and
            // gives an empty Variant.
            return sentencia.leerFijo(columna, SQL_C_SBIGINT, &n, sizeof n) ? Variant(static_cast<long long>(n))
                                                                            : Variant();
        }
        case Lectura::Doble: {
            double d = 0;
            return sentencia.leerFijo(columna, SQL_C_DOUBLE, &d, sizeof d) ? Variant(d) : Variant();
        }
        case Lectura::Booleano: {
            unsigned char b = 0;
            return sentencia.leerFijo(columna, SQL_C_BIT, &b, sizeof b) ? Variant(b != 0) : Variant();
        }
        case Lectura::FechaHora: {
            SQL_TIMESTAMP_STRUCT t{};
            return sentencia.leerFijo(columna, SQL_C_TYPE_TIMESTAMP, &t, sizeof t) ? Variant(fechaDe(t)) : Variant();
        }
        case Lectura::Importe: {
            QString texto;
            return sentencia.leerTexto(columna, texto) ? importeDeTexto(texto) : Variant();
        }
        // Texto leaves the switch and is read as text below.
        case Lectura::Texto: break;
    }
    QString texto;
    return sentencia.leerTexto(columna, texto) ? Variant(texto) : Variant();
}

std::vector<TablaDatos::Columna> LectorResultados::columnas(
    SentenciaOdbc& sentencia, const Ajuste& ajustar, Descripcion descripcion) {
    std::vector<TablaDatos::Columna> descritas;
    const SQLSMALLINT n = sentencia.columnas();
    // ODBC columns are numbered from 1.
    for (SQLUSMALLINT c = 1; c <= n; ++c) {
        TablaDatos::Columna columna;
        columna.descripcion =
            descripcion == Descripcion::Completa ? describir(sentencia, c) : describirDelResultado(sentencia, c);
        // The Ajuste may be an empty function, so it is called only when set.
        if (ajustar) ajustar(columna.descripcion);
        columna.tipoAdo = TiposColumna::tipoAdo(columna.descripcion);
        columna.lectura = TiposColumna::lectura(columna.descripcion);
        columna.tamanoDefinido = TiposColumna::tamanoDefinido(columna.descripcion);
        descritas.push_back(std::move(columna));
    }
    return descritas;
}

TablaDatos LectorResultados::leer(SentenciaOdbc& sentencia, const Ajuste& ajustar, Descripcion descripcion) {
    TablaDatos tabla;
    tabla.columnas = columnas(sentencia, ajustar, descripcion);
    const auto n = static_cast<SQLUSMALLINT>(tabla.columnas.size());
    // A single LectorFechas serves every row of the result.
    const LectorFechas fechas;
    // The loop ends at SQL_NO_DATA; a failed fetch raises through the statement's checks.
    while (sentencia.siguienteFila()) {
        std::vector<Variant> fila;
        fila.reserve(tabla.columnas.size());
        // Values are read in ascending column order, the order SQLGetData accepts on drivers that
        // do not allow any order.
        for (SQLUSMALLINT c = 1; c <= n; ++c) {
            const auto& columna = tabla.columnas[c - 1];
            // A date the engine keeps as text is read as text and parsed. Every other date is read
            // as a timestamp.
            fila.push_back(
                columna.lectura == Lectura::FechaHora && columna.descripcion.fechaEnTexto
                    ? leerFechaEnTexto(sentencia, c, fechas)
                    : leerValor(sentencia, c, columna.lectura));
        }
        tabla.filas.push_back(std::move(fila));
    }
    return tabla;
}

}  // namespace ado::odbc
