#pragma once

#include "platform/ado/LectorFechas.h"
#include "platform/ado/TablaDatos.h"
#include "platform/ado/odbc/SentenciaOdbc.h"

#include <functional>

namespace ado::odbc {

// Fetches the current result set of a statement whole: describes its
// columns (letting the provider adjust each description) and reads every row.
class LectorResultados {
public:
    using Ajuste = std::function<void(DescripcionColumna&)>;

    static TablaDatos leer(
        SentenciaOdbc& sentencia, const Ajuste& ajustar, Descripcion descripcion = Descripcion::Completa);

    // The result's columns, each described and given its reading.
    static std::vector<TablaDatos::Columna> columnas(
        SentenciaOdbc& sentencia, const Ajuste& ajustar, Descripcion descripcion);

    // One value of the current row, read on its own.
    static Variant leerValor(SentenciaOdbc& sentencia, SQLUSMALLINT columna, Lectura lectura);
    // What a value read as text is: an amount, or a date the engine keeps
    // as text (text that is no date stays as it was stored).
    static Variant importeDeTexto(const QString& texto);
    static Variant fechaDeTexto(const QString& texto, const LectorFechas& fechas);
    static FechaHora fechaDe(const SQL_TIMESTAMP_STRUCT& t);

private:
    static DescripcionColumna describir(SentenciaOdbc& sentencia, SQLUSMALLINT columna);
    static DescripcionColumna describirDelResultado(SentenciaOdbc& sentencia, SQLUSMALLINT columna);
    static Variant leerFechaEnTexto(SentenciaOdbc& sentencia, SQLUSMALLINT columna, const LectorFechas& fechas);
};

}  // namespace ado::odbc
