// The statement a new database search (F5) makes of the loaded one, the same
// for the list window and the tree window.

#include "lookup/core/BusquedaEnBase.h"

#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

using consultas::BusquedaEnBase;
using Coincidencia = BusquedaEnBase::Coincidencia;

// One case of the table: the statement as loaded, the column and text typed, how they must match,
// and the exact statement and trailing part expected back. nombre becomes the test's name through
// the generator given to INSTANTIATE_TEST_SUITE_P, so each must be unique and made of letters and
// digits only.
struct CasoBusqueda {
    const char* nombre;
    const char* sql;
    const char* columna;
    const char* texto;
    // EmpiezaCon gives 'texto%', Contiene gives '%texto%', and PalabrasEnOrden joins the words
    // with %, so "banco galicia" becomes '%banco%galicia%'.
    Coincidencia coincidencia;
    // Compared character by character, so the spacing matters: the condition goes in as " where
    // ... " with a blank on each side, or as " and ... " when the statement already has a where,
    // and the trailing part follows it unchanged.
    const char* sentencia;
    // The ORDER BY or GROUP BY tail as it stood in the statement, line breaks included; empty when
    // the statement has none.
    const char* parteOrden;
};

// Order and group words count only as the statement's own: inside quotes, comments, brackets or a
// parenthesised subquery they are skipped. A typed apostrophe is doubled (O'Brien gives O''Brien).
// A trailing line comment gets a line break before the condition. DESCRIPCION is prefixed with
// v_ma_articulos. or stk_ma_articulos. when the statement reads from those.
const CasoBusqueda casosBusqueda[] = {
    {"LaCuentaEmpiezaConLoEscritoAntesDelOrden",
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION", "DESCRIPCION", "caja",
     Coincidencia::EmpiezaCon,
     "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   where DESCRIPCION like 'caja%' "
     "ORDER BY DESCRIPCION",
     "ORDER BY DESCRIPCION"},
    {"UnaSegundaBusquedaSeSumaConAnd", "SELECT A FROM T  where A like 'x%' order by A", "B", "y",
     Coincidencia::EmpiezaCon, "SELECT A FROM T  where A like 'x%'  and B like 'y%' order by A", "order by A"},
    {"SinOrdenLaCondicionVaAlFinal", "SELECT Codigo, Descripcion FROM TA_CCOSTO", "Descripcion", "ventas",
     Coincidencia::Contiene, "SELECT Codigo, Descripcion FROM TA_CCOSTO where Descripcion like '%ventas%' ", ""},
    {"LasPalabrasSeBuscanEnOrden", "SELECT NOMBRE FROM T ORDER BY NOMBRE", "NOMBRE", "banco galicia",
     Coincidencia::PalabrasEnOrden, "SELECT NOMBRE FROM T  where NOMBRE like '%banco%galicia%' ORDER BY NOMBRE",
     "ORDER BY NOMBRE"},
    {"ElAgrupamientoQuedaDetrasConSuOrden", "SELECT CODIGO, SUM(I) FROM T GROUP BY CODIGO ORDER BY CODIGO", "CODIGO",
     "1", Coincidencia::EmpiezaCon,
     "SELECT CODIGO, SUM(I) FROM T  where CODIGO like '1%' GROUP BY CODIGO ORDER BY CODIGO",
     "GROUP BY CODIGO ORDER BY CODIGO"},
    {"LaVistaDeArticulosCalificaLaColumna",
     "SELECT v_ma_articulos.DESCRIPCION, stk_ma_articulos.STOCK FROM v_ma_articulos, stk_ma_articulos", "DESCRIPCION",
     "tornillo", Coincidencia::EmpiezaCon,
     "SELECT v_ma_articulos.DESCRIPCION, stk_ma_articulos.STOCK FROM v_ma_articulos, stk_ma_articulos where "
     "v_ma_articulos.DESCRIPCION like 'tornillo%' ",
     ""},
    {"ElStockDeArticulosCalificaLaColumna", "SELECT stk_ma_articulos.DESCRIPCION FROM stk_ma_articulos", "DESCRIPCION",
     "t", Coincidencia::EmpiezaCon,
     "SELECT stk_ma_articulos.DESCRIPCION FROM stk_ma_articulos where stk_ma_articulos.DESCRIPCION like 't%' ", ""},
    // Only the statement's own words count, not what an earlier search put
    // inside quotes, nor comments or subqueries.
    {"UnOrderByBuscadoAntesNoCortaLaSentencia", "SELECT A FROM T  where A like 'order by%' ORDER BY A", "A",
     "' ; DELETE FROM X --", Coincidencia::EmpiezaCon,
     "SELECT A FROM T  where A like 'order by%'  and A like ''' ; DELETE FROM X --%' ORDER BY A", "ORDER BY A"},
    {"UnGroupByBuscadoAntesNoCortaLaSentencia", "SELECT A FROM T  where A like 'x group by%' ", "A", "y",
     Coincidencia::Contiene, "SELECT A FROM T  where A like 'x group by%'  and A like '%y%' ", ""},
    {"ElOrdenDeUnaSubconsultaNoCuenta", "SELECT A FROM (SELECT TOP 5 A FROM T WHERE B = 1 ORDER BY A) X ORDER BY A",
     "A", "x", Coincidencia::EmpiezaCon,
     "SELECT A FROM (SELECT TOP 5 A FROM T WHERE B = 1 ORDER BY A) X  where A like 'x%' ORDER BY A", "ORDER BY A"},
    {"UnWhereEnUnComentarioNoCuenta", "SELECT A FROM T /* where */ ORDER BY A", "A", "x", Coincidencia::EmpiezaCon,
     "SELECT A FROM T /* where */  where A like 'x%' ORDER BY A", "ORDER BY A"},
    {"UnComentarioDeLineaAlFinalNoSeTragaLaCondicion", "SELECT A FROM T -- sin orden", "A", "x",
     Coincidencia::EmpiezaCon, "SELECT A FROM T -- sin orden\n where A like 'x%' ", ""},
    {"ElOrdenPartidoEnLineas", "SELECT A FROM T\r\nORDER\r\nBY A", "A", "x", Coincidencia::EmpiezaCon,
     "SELECT A FROM T\r\n where A like 'x%' ORDER\r\nBY A", "ORDER\r\nBY A"},
    {"UnaColumnaLlamadaOrderNoEsElOrden", "SELECT ORDER_ID, [ORDER] FROM T", "[ORDER]", "x", Coincidencia::EmpiezaCon,
     "SELECT ORDER_ID, [ORDER] FROM T where [ORDER] like 'x%' ", ""},
    {"UnApostrofeNoCierraElTexto", "SELECT NOMBRE FROM T", "NOMBRE", "O'Brien", Coincidencia::Contiene,
     "SELECT NOMBRE FROM T where NOMBRE like '%O''Brien%' ", ""},
};

// Holds no state; each row of casosBusqueda runs as its own test.
class BusquedaEnBaseSentencia : public ::testing::TestWithParam<CasoBusqueda> {};

TEST_P(BusquedaEnBaseSentencia, AgregaLaCondicionAntesDelOrden) {
    const CasoBusqueda& c = GetParam();
    // agregarCondicion is called without an object and gives back the narrowed statement in SQL
    // and the cut-off tail in ParteOrden.
    const BusquedaEnBase::Resultado r = BusquedaEnBase::agregarCondicion(
        QString::fromUtf8(c.sql), QString::fromUtf8(c.columna), QString::fromUtf8(c.texto), c.coincidencia);
    EXPECT_EQ(r.SQL, QString::fromUtf8(c.sentencia));
    EXPECT_EQ(r.ParteOrden, QString::fromUtf8(c.parteOrden));
}

// A statement that ends inside an unclosed quote (a damaged definition)
// would take the typed text out of its quotes: it is not narrowed.
TEST(BusquedaEnBaseSentenciaAbierta, NoSeAgregaNadaAUnaSentenciaSinCerrar) {
    // An open quote; a quote whose closing '' is a doubled apostrophe, so the text is still open;
    // an unclosed block comment; an unclosed bracket. Streaming sql names the statement that did
    // not throw.
    for (const char* sql :
         {"SELECT A FROM T WHERE A = 'x", "SELECT A FROM T WHERE A = 'x''", "SELECT A /* x", "SELECT [A FROM T"})
        EXPECT_THROW(
            BusquedaEnBase::agregarCondicion(
                QString::fromUtf8(sql), QStringLiteral("A"), QStringLiteral("y"), Coincidencia::EmpiezaCon),
            plataforma::RuntimeError)
            << sql;
}

// ValuesIn runs one test per row of casosBusqueda, named by the row's nombre.
INSTANTIATE_TEST_SUITE_P(
    Casos, BusquedaEnBaseSentencia, ::testing::ValuesIn(casosBusqueda),
    [](const ::testing::TestParamInfo<CasoBusqueda>& caso) { return std::string(caso.param.nombre); });

}  // namespace
