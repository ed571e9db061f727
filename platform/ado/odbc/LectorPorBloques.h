#pragma once

#include "platform/ado/LectorFechas.h"
#include "platform/ado/TablaDatos.h"
#include "platform/ado/Variant.h"
#include "platform/ado/odbc/SentenciaOdbc.h"

#include <QByteArray>
#include <vector>

namespace ado::odbc {

// Reads a result row by row as the driver hands it over, holding one block
// of rows at a time: the columns are bound to buffers sized to them and
// fetched many rows a call, a long or unbounded text to TramoDeUnLargo
// characters; a binary column, and a value longer than its buffer, is read
// on its own (SQLGetData). The values come out as LectorResultados reads
// them.
//
// Drivers differ in what they allow beside bound columns: one that can read
// a single value of a row inside a block fetches blocks; one that can read
// values beside bound ones only row by row fetches a row a call; one that
// can do neither reads every value on its own.
class LectorPorBloques {
public:
    static constexpr SQLULEN FilasPorBloque = 256;
    // Longer texts (in characters) are read on their own.
    static constexpr SQLULEN LargoEnlazable = 4000;
    // A longer or unbounded text is bound for so many characters.
    static constexpr SQLULEN TramoDeUnLargo = 255;

    LectorPorBloques(SentenciaOdbc& sentencia, std::vector<TablaDatos::Columna> columnas);
    LectorPorBloques(const LectorPorBloques&) = delete;
    LectorPorBloques& operator=(const LectorPorBloques&) = delete;

    const std::vector<TablaDatos::Columna>& columnas() const { return columnas_; }

    // Moves to the next row and reads its values; false past the last. A
    // failure raises through the statement's checks.
    bool siguiente();
    // The current row's values.
    const std::vector<Variant>& fila() const { return fila_; }

private:
    enum class Modo { Bloques, Filas, Sueltos };
    // A column's texts repeat from row to row (an account, a type, a date
    // kept as text): each is made into its value once and the rows share it,
    // found again by its bytes as the driver gave them, in a table of a few
    // hundred places by a cheap hash of them (a text that lands where
    // another is takes its place). A column whose texts hardly repeat stops
    // looking after a while.
    struct Repetido {
        QByteArray bytes;
        Variant valor;
    };
    struct Repetidos {
        static constexpr std::size_t Lugares = 512;
        bool activos = true;
        int vistos = 0;
        int hallados = 0;
        std::vector<Repetido> lugares;  // made at the first text
    };
    struct Enlace {
        bool enlazada = false;
        SQLSMALLINT tipoC = SQL_C_CHAR;
        SQLLEN ancho = 0;  // bytes per row
        std::vector<unsigned char> datos;
        std::vector<SQLLEN> indicadores;
        Repetidos repetidos;
    };

    static Modo modoDe(SentenciaOdbc& sentencia);
    void enlazar();
    bool traerBloque();
    void leerFila();
    Variant valorEnlazado(std::size_t columna);
    Variant valorSuelto(std::size_t columna);
    Variant textoLeido(std::size_t columna, const QString& texto);
    Variant textoEnlazado(std::size_t columna, const unsigned char* dato, SQLLEN bytes);
    void situar();

    SentenciaOdbc& sentencia_;
    std::vector<TablaDatos::Columna> columnas_;
    std::vector<Enlace> enlaces_;
    Modo modo_;
    SQLULEN bloque_ = 1;
    SQLULEN traidas_ = 0;   // rows in the block
    SQLULEN actual_ = 0;    // the current row in it
    bool situada_ = false;  // the driver's cursor is on the current row
    bool terminado_ = false;
    std::vector<Variant> fila_;
    const LectorFechas fechas_;
    static constexpr int FilasDePrueba = 256;  // rows a column has to show its texts repeat
};

}  // namespace ado::odbc
