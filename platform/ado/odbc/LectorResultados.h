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

    static TablaDatos leer(SentenciaOdbc& sentencia, const Ajuste& ajustar,
                           Descripcion descripcion = Descripcion::Completa);

private:
    static DescripcionColumna describir(SentenciaOdbc& sentencia, SQLUSMALLINT columna);
    static DescripcionColumna describirDelResultado(SentenciaOdbc& sentencia, SQLUSMALLINT columna);
    static Variant leerValor(SentenciaOdbc& sentencia, SQLUSMALLINT columna, Lectura lectura);
    static Variant leerFechaEnTexto(SentenciaOdbc& sentencia, SQLUSMALLINT columna, const LectorFechas& fechas);
};

}  // namespace ado::odbc
