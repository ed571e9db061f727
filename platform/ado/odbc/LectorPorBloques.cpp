/*
 * Reads a result's rows from an ODBC statement as Variants, one row per call of siguiente. How it
 * reads depends on what the driver allows of SQLGetData. With block support it fetches
 * FilasPorBloque rows at a time into bound buffers; with plain bound support it binds one row per
 * fetch; otherwise it reads every column through SQLGetData alone. enlazar gives each column a
 * buffer sized by its Lectura. Binary columns, and texts too long for their buffer, are read on
 * their own by valorSuelto, which first puts the cursor on the current row of the block. Bound
 * texts whose values repeat reuse the Variant made earlier for the same bytes.
 */
#include "platform/ado/odbc/LectorPorBloques.h"

#include "platform/ado/odbc/FormaTexto.h"
#include "platform/ado/odbc/LectorResultados.h"

#include <cstdint>
#include <cstring>

namespace ado::odbc {

namespace {

bool esBinario(const DescripcionColumna& d) {
    return d.tipoSql == SQL_LONGVARBINARY || d.tipoSql == SQL_BINARY || d.tipoSql == SQL_VARBINARY;
}

bool esLargo(const DescripcionColumna& d) {
    // A size of 0 is taken as unbounded.
    return d.tipoSql == SQL_LONGVARCHAR || d.tipoSql == SQL_WLONGVARCHAR || d.tamano == 0 ||
           d.tamano > LectorPorBloques::LargoEnlazable;
}

// The characters bound for a text: its size, or for a long or unbounded one
// the length most of its values have (a description, a reason); a longer
// value is read on its own.
SQLULEN caracteresEnlazados(const DescripcionColumna& d) {
    return esLargo(d) ? LectorPorBloques::TramoDeUnLargo : d.tamano;
}

// FNV-1a: cheap over the few bytes of a code or a date.
std::size_t dispersion(const char* texto, SQLLEN bytes) {
    // The 32-bit FNV offset basis and prime.
    std::uint32_t h = 2166136261u;
    for (SQLLEN i = 0; i < bytes; ++i) h = (h ^ static_cast<unsigned char>(texto[i])) * 16777619u;
    return h;
}

// Room for the widest text an amount of the column can be written as.
SQLULEN caracteresDeImporte(const DescripcionColumna& d) { return std::max<SQLULEN>(d.tamano, 38) + 3; }

}  // namespace

LectorPorBloques::LectorPorBloques(SentenciaOdbc& sentencia, std::vector<TablaDatos::Columna> columnas)
    : sentencia_(sentencia),
      columnas_(std::move(columnas)),
      enlaces_(columnas_.size()),
      modo_(modoDe(sentencia)),
      fila_(columnas_.size()) {
    // In Sueltos mode nothing is bound and the row-array attributes are left as the driver has
    // them.
    bloque_ = modo_ == Modo::Bloques ? FilasPorBloque : 1;
    if (modo_ != Modo::Sueltos) enlazar();
}

// What the driver answers of SQLGetData beside bound columns.
LectorPorBloques::Modo LectorPorBloques::modoDe(SentenciaOdbc& sentencia) {
    // If the query fails, the driver is treated as having no extensions.
    SQLUINTEGER extensiones = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfo(sentencia.conexion().get(), SQL_GETDATA_EXTENSIONS, &extensiones, sizeof extensiones, nullptr)))
        return Modo::Sueltos;
    // Mixing bound columns with SQLGetData needs both SQL_GD_ANY_COLUMN and SQL_GD_BOUND.
    // SQL_GD_BLOCK additionally allows SQLGetData inside a block of many rows.
    const bool alLado = (extensiones & SQL_GD_ANY_COLUMN) && (extensiones & SQL_GD_BOUND);
    if (!alLado) return Modo::Sueltos;
    return (extensiones & SQL_GD_BLOCK) ? Modo::Bloques : Modo::Filas;
}

void LectorPorBloques::enlazar() {
    SQLHSTMT h = sentencia_.get();
    const auto verificar = [&](SQLRETURN rc) { sentencia_.verificador()(rc, SQL_HANDLE_STMT, h); };
    verificar(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(bloque_), 0));
    // Each fetch writes its row count into traidas_, which traerBloque and siguiente depend on.
    verificar(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &traidas_, 0));
    // Narrow texts reserve 4 bytes per character, the most a UTF-8 character takes.
    const SQLLEN caracter = sentencia_.textos() == Textos::Anchos ? SQLLEN(sizeof(SQLWCHAR)) : 4;
    const SQLSMALLINT tipoTexto = sentencia_.textos() == Textos::Anchos ? SQL_C_WCHAR : SQL_C_CHAR;
    for (std::size_t k = 0; k < columnas_.size(); ++k) {
        const TablaDatos::Columna& c = columnas_[k];
        Enlace& e = enlaces_[k];
        switch (c.lectura) {
            case Lectura::Entero: e.tipoC = SQL_C_SBIGINT, e.ancho = sizeof(SQLBIGINT); break;
            case Lectura::Doble: e.tipoC = SQL_C_DOUBLE, e.ancho = sizeof(double); break;
            case Lectura::Booleano: e.tipoC = SQL_C_BIT, e.ancho = sizeof(unsigned char); break;
            case Lectura::FechaHora:
                if (c.descripcion.fechaEnTexto)
                    e.tipoC = tipoTexto, e.ancho = SQLLEN(64) * caracter;
                else
                    e.tipoC = SQL_C_TYPE_TIMESTAMP, e.ancho = sizeof(SQL_TIMESTAMP_STRUCT);
                break;
            case Lectura::Importe:
                // The +1 leaves room for the terminating zero. Example: tamano 10 gives
                // max(10,38)+3 = 41 characters, plus 1 is 42, times 4 is 168 bytes for a narrow
                // driver.
                e.tipoC = tipoTexto, e.ancho = SQLLEN(caracteresDeImporte(c.descripcion) + 1) * caracter;
                break;
            case Lectura::Texto:
                // continue leaves enlazada false, so leerFila sends the column to valorSuelto.
                if (esBinario(c.descripcion)) continue;  // read on its own
                e.tipoC = tipoTexto, e.ancho = SQLLEN(caracteresEnlazados(c.descripcion) + 1) * caracter;
                break;
        }
        e.enlazada = true;
        // One slot of ancho bytes and one indicator for each row of the block.
        e.datos.assign(std::size_t(e.ancho) * bloque_, 0);
        e.indicadores.assign(bloque_, 0);
        verificar(SQLBindCol(h, SQLUSMALLINT(k + 1), e.tipoC, e.datos.data(), e.ancho, e.indicadores.data()));
    }
}

bool LectorPorBloques::siguiente() {
    if (terminado_) return false;
    if (modo_ == Modo::Sueltos) {
        // Sets terminado_ and returns false. Later calls return false without touching the
        // statement.
        if (!sentencia_.siguienteFila()) return !(terminado_ = true);
        traidas_ = 1, actual_ = 0;
    } else if (++actual_ >= traidas_ && !traerBloque()) {
        return !(terminado_ = true);
    }
    // With one row per fetch the cursor is already on the row. Inside a block, situar must call
    // SQLSetPos before the first SQLGetData.
    situada_ = bloque_ == 1;
    leerFila();
    return true;
}

bool LectorPorBloques::traerBloque() {
    traidas_ = 0;
    actual_ = 0;
    // A fetch that succeeds with zero rows also ends the result.
    return sentencia_.siguienteFila() && traidas_ > 0;
}

void LectorPorBloques::leerFila() {
    for (std::size_t k = 0; k < columnas_.size(); ++k)
        fila_[k] = enlaces_[k].enlazada ? valorEnlazado(k) : valorSuelto(k);
}

// Inside a block, SQLGetData reads the row the cursor was put on.
void LectorPorBloques::situar() {
    if (situada_) return;
    // SQLSetPos numbers the rows of a block from 1.
    sentencia_.verificador()(
        SQLSetPos(sentencia_.get(), SQLSETPOSIROW(actual_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE), SQL_HANDLE_STMT,
        sentencia_.get());
    situada_ = true;
}

Variant LectorPorBloques::valorEnlazado(std::size_t k) {
    const Enlace& e = enlaces_[k];
    const SQLLEN indicador = e.indicadores[actual_];
    if (indicador == SQL_NULL_DATA) return {};
    // The current row's slot lies ancho * actual_ bytes into the column's buffer.
    const unsigned char* dato = e.datos.data() + std::size_t(e.ancho) * actual_;
    switch (e.tipoC) {
        case SQL_C_SBIGINT: {
            SQLBIGINT n;
            // memcpy reads the value without relying on how the byte buffer is aligned.
            std::memcpy(&n, dato, sizeof n);
            return Variant(static_cast<long long>(n));
        }
        case SQL_C_DOUBLE: {
            double d;
            std::memcpy(&d, dato, sizeof d);
            return Variant(d);
        }
        case SQL_C_BIT: return Variant(*dato != 0);
        case SQL_C_TYPE_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT t;
            std::memcpy(&t, dato, sizeof t);
            return Variant(LectorResultados::fechaDe(t));
        }
        default: break;
    }
    // A text the buffer could not hold whole is read again on its own.
    if (indicador == SQL_NO_TOTAL || indicador >= e.ancho) return valorSuelto(k);
    return textoEnlazado(k, dato, indicador);
}

Variant LectorPorBloques::textoEnlazado(std::size_t k, const unsigned char* dato, SQLLEN bytes) {
    const auto leer = [&] {
        const QString texto = segunTextos(sentencia_.textos(), [&](auto forma) {
            using Forma = decltype(forma);
            return Forma::leer(
                reinterpret_cast<const typename Forma::Caracter*>(dato),
                qsizetype(bytes / SQLLEN(sizeof(typename Forma::Caracter))));
        });
        return textoLeido(k, texto);
    };
    Repetidos& r = enlaces_[k].repetidos;
    // Once turned off, reuse stays off for this column for the rest of the reader's life.
    if (!r.activos) return leer();
    // Texts that hardly repeat (an identifier, a comment) cost a lookup and
    // a copy each for nothing.
    if (++r.vistos == FilasDePrueba && r.hallados * 2 < r.vistos) {
        r.activos = false;
        r.lugares = {};
        return leer();
    }
    if (r.lugares.empty()) r.lugares.resize(Repetidos::Lugares);
    const auto* texto = reinterpret_cast<const char*>(dato);
    // One entry per hash slot; a collision replaces the entry already there.
    Repetido& lugar = r.lugares[dispersion(texto, bytes) % Repetidos::Lugares];
    // The null check keeps an empty text from matching a slot that was never filled, whose
    // QByteArray is null; a stored empty text is not null and does match.
    if (lugar.bytes.size() == bytes && std::memcmp(lugar.bytes.constData(), texto, std::size_t(bytes)) == 0 &&
        !lugar.bytes.isNull()) {
        ++r.hallados;
        return lugar.valor;
    }
    lugar.bytes = QByteArray(texto, qsizetype(bytes));
    lugar.valor = leer();
    return lugar.valor;
}

// A false answer from leerTexto gives a null Variant.
Variant LectorPorBloques::valorSuelto(std::size_t k) {
    situar();
    const TablaDatos::Columna& c = columnas_[k];
    const auto columna = SQLUSMALLINT(k + 1);
    if (c.lectura == Lectura::Texto || c.lectura == Lectura::Importe ||
        (c.lectura == Lectura::FechaHora && c.descripcion.fechaEnTexto)) {
        QString texto;
        return sentencia_.leerTexto(columna, texto) ? textoLeido(k, texto) : Variant();
    }
    return LectorResultados::leerValor(sentencia_, columna, c.lectura);
}

// A value that came as text, as the column's reading makes it.
Variant LectorPorBloques::textoLeido(std::size_t k, const QString& texto) {
    const TablaDatos::Columna& c = columnas_[k];
    if (c.lectura == Lectura::Importe) return LectorResultados::importeDeTexto(texto);
    if (c.lectura != Lectura::FechaHora) return Variant(texto);
    // fechas_ is passed along with every text date of the reader.
    return LectorResultados::fechaDeTexto(texto, fechas_);
}

}  // namespace ado::odbc
