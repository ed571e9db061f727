/*
 * Tests the fixed-point amount type ado::Importe, the value type ado::Variant and the regional
 * helpers of ado::FormatoRegional. Importe holds an amount as a 64-bit count of ten-thousandths,
 * and its tests cover parsing, shortest text and conversion from double. The Variant tests drive
 * each value through text, double, integer, amount and boolean, one table row per test case
 * through INSTANTIATE_TEST_SUITE_P. The conversion table expects es_AR as the default locale, so
 * every test that changes QLocale's default first saves it in antes and puts it back as its last
 * step.
 */
#include "ConexionDePrueba.h"

#include "platform/ado/FormatoRegional.h"
#include "platform/ado/Variant.h"

#include <QLocale>
#include <limits>

using ado::Importe;
using ado::Variant;

namespace {

// --- Importe ------------------------------------------------------------------

struct LecturaImporte {
    // Input for Importe::leer, taken as Latin-1.
    const char* texto;
    // Decimal mark passed to leer; a text using the other mark, such as "1,5" read with '.', is
    // rejected.
    char separador;
    // Expected return value of leer.
    bool valido;
    // Expected amount in ten-thousandths, compared only when valido is true: "-0,25" gives -0.25 ×
    // 10000 = -2500, and "1.5E+3" gives 1500 × 10000 = 15000000.
    std::int64_t diezmilesimos;
};

// Lets gtest show a failing row as its quoted text instead of the struct's raw bytes; gtest finds
// this overload by argument-dependent lookup.
void PrintTo(const LecturaImporte& l, std::ostream* os) { *os << '"' << l.texto << '"'; }

// The edge rows trace the rounding and range rules: "0.00005" is half a ten-thousandth and rounds
// away from zero to 1 (to -1 when negative), while "0.000049999" falls to 0; the int64 maximum
// 9223372036854775807 is 922337203685477.5807 in ten-thousandths, so one unit more is rejected,
// and the minimum likewise ends in .5808.
const LecturaImporte lecturas[] = {
    {"1234.5", '.', true, 12345000},
    {"-0,25", ',', true, -2500},
    {"12", ',', true, 120000},
    {" +7.0001 ", '.', true, 70001},
    {"0.00005", '.', true, 1},  // half away from zero
    {"-0.00005", '.', true, -1},
    {"0.000049999", '.', true, 0},
    {"2.99995", '.', true, 30000},
    {"1.0e-05", '.', true, 0},  // as the driver may print a small double
    {"1.5E+3", '.', true, 15000000},
    {".5", '.', true, 5000},
    {"5.", '.', true, 50000},
    {"922337203685477.5807", '.', true, std::numeric_limits<std::int64_t>::max()},
    {"922337203685477.5808", '.', false, 0},  // too large
    // The most negative amount SQL Server's money holds, and one past it.
    {"-922337203685477.5808", '.', true, std::numeric_limits<std::int64_t>::min()},
    {"-922337203685477.5809", '.', false, 0},
    {"-9.223372036854775808E14", '.', true, std::numeric_limits<std::int64_t>::min()},
    {"6.17E+29", '.', false, 0},
    // An exponent of any length is read whole: far out of range one way,
    // nothing left of the number the other.
    {"1e1000", '.', false, 0},
    {"1e-1000", '.', true, 0},
    {"0.0000000000000000000000001e25", '.', true, 10000},
    {"0e99999999999", '.', true, 0},
    {"1,5", '.', false, 0},
    {"12abc", '.', false, 0},
    {"", '.', false, 0},
    {"-", '.', false, 0},
    {"1e", '.', false, 0},
};

// Empty fixture that only carries the row type as the test parameter.
class VariantImporteLeer : public ::testing::TestWithParam<LecturaImporte> {};

}  // namespace

TEST_P(VariantImporteLeer, LeeExactoORechaza) {
    const auto& l = GetParam();
    // Starting from -99 makes a row that expects 0, such as "1e-1000", prove that leer really
    // wrote its result.
    Importe i = Importe::desdeDiezmilesimos(-99);
    EXPECT_EQ(Importe::leer(QString::fromLatin1(l.texto), QChar::fromLatin1(l.separador), i), l.valido);
    // Rejected rows make no demand on the output value.
    if (l.valido) {
        EXPECT_EQ(i.diezmilesimos(), l.diezmilesimos);
    }
}

// One test per entry of lecturas, under the prefix Textos.
INSTANTIATE_TEST_SUITE_P(Textos, VariantImporteLeer, ::testing::ValuesIn(lecturas));

TEST(VariantImporte, TextoMasCortoYDesdeDouble) {
    // Each pair is an amount in ten-thousandths and the text texto(u',') must give: trailing zeros
    // and a bare decimal mark are dropped, so 12345000 writes "1234,5" and 120000 writes "12", and
    // the minimum is written whole with its sign.
    const std::pair<std::int64_t, const char*> textos[] = {
        {12345000, "1234,5"}, {-2500, "-0,25"}, {120000, "12"},
        {1, "0,0001"},        {0, "0"},         {std::numeric_limits<std::int64_t>::min(), "-922337203685477,5808"}};
    for (const auto& [d, t] : textos) EXPECT_EQ(Importe::desdeDiezmilesimos(d).texto(u','), QString::fromLatin1(t));
    // A double that reads 0.1 is 0.1; sums stay exact.
    EXPECT_EQ(Importe::desdeDouble(0.1).diezmilesimos(), 1000);
    // The expected 10001 is 1.00005 × 10000 = 10000.5 rounded half away from zero, taking the
    // double as the decimal it reads as.
    EXPECT_EQ(Importe::desdeDouble(1.00005).diezmilesimos(), 10001);
    // As doubles 0.1 + 0.2 differs from 0.3; as amounts it is 1000 + 2000 = 3000 ten-thousandths,
    // equal to 0.3's amount.
    EXPECT_EQ((Importe::desdeDouble(0.1) + Importe::desdeDouble(0.2)), Importe::desdeDouble(0.3));
    // A NaN has no amount and becomes zero.
    EXPECT_EQ(Importe::desdeDouble(std::numeric_limits<double>::quiet_NaN()).diezmilesimos(), 0);
}

// --- Variant -------------------------------------------------------------------

namespace {

// One Variant and what each of its conversions must give.
struct Conversion {
    const char* nombre;
    Variant valor;
    const char* texto;
    // Expected aDouble(); it also decides below whether the integer and amount checks run.
    double doble;
    // Expected aEntero(); per the rows halves go to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4, and true gives -1.
    std::int64_t entero;
    // Expected aImporte() in ten-thousandths; true gives -10000, that is -1.
    std::int64_t diezmilesimos;
    // Expected aBooleano(); per the rows a text with a leading nonzero number, such as "  12,75
    // kg", or "Verdadero" is true, while "S" and the empty text are false.
    bool booleano;
};

// Names a failing row by nombre.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.nombre; }

// Under es_AR: decimal comma, dates dd/MM/yyyy.
const Conversion conversiones[] = {
    {"nulo", Variant(), "", 0, 0, 0, false},
    {"verdadero", Variant(true), "Verdadero", -1, -1, -10000, true},
    {"falso", Variant(false), "Falso", 0, 0, 0, false},
    {"entero", Variant(42), "42", 42, 42, 420000, true},
    {"doble", Variant(1234.5), "1234,5", 1234.5, 1234, 12345000, true},
    {"doble redondea a par", Variant(2.5), "2,5", 2.5, 2, 25000, true},
    {"doble grande", Variant(1e20), "1E+20", 1e20, 0, 0, true},
    {"importe", Variant(Importe::desdeDiezmilesimos(-12345)), "-1,2345", -1.2345, -1, -12345, true},
    {"importe a entero", Variant(Importe::desdeDiezmilesimos(35000)), "3,5", 3.5, 4, 35000, true},
    {"texto numerico", Variant("  12,75 kg"), "  12,75 kg", 12.75, 13, 127500, true},
    {"texto con punto", Variant("3.5"), "3.5", 3.5, 4, 35000, true},
    {"texto sin numero", Variant("S"), "S", 0, 0, 0, false},
    {"texto verdadero", Variant("Verdadero"), "Verdadero", 0, 0, 0, true},
    {"texto vacio", Variant(""), "", 0, 0, 0, false},
    {"fecha", Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024", 45356, 45356, 453560000, true},
    {"fecha y hora", Variant(QDateTime(QDate(2024, 3, 5), QTime(18, 0, 0))), "05/03/2024 18:00:00", 45356.75, 45357,
     453567500, true},
};

class VariantConversion : public ::testing::TestWithParam<Conversion> {};

}  // namespace

// Texts are read leniently: "  12,75 kg" gives 12.75 from its leading number, and "3.5" is read
// although the locale's mark is a comma; dates become day counts, 5 March 2024 being 45356 and its
// 18:00 adding 0.75.
TEST_P(VariantConversion, ComoLoConvierteElEntorno) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.valor.texto(), QString::fromUtf8(c.texto));
    // EXPECT_DOUBLE_EQ allows a few units in the last place, enough for -1.2345, which a double
    // cannot hold exactly.
    EXPECT_DOUBLE_EQ(c.valor.aDouble(), c.doble);
    // 1e20 lies beyond the int64 range of about 9.2e18, so this check is skipped for that row and
    // its 0 is never compared.
    if (c.doble < 1e18) {
        EXPECT_EQ(c.valor.aEntero(), c.entero);
    }
    // An amount reaches only about 9.2e14, so values from 1e14 up skip this check; in this table
    // that is the 1e20 row alone.
    if (c.doble < 1e14) {
        EXPECT_EQ(c.valor.aImporte().diezmilesimos(), c.diezmilesimos);
    }
    EXPECT_EQ(c.valor.aBooleano(), c.booleano);
}

INSTANTIATE_TEST_SUITE_P(Valores, VariantConversion, ::testing::ValuesIn(conversiones));

// Texts are read in the workstation's day-month-year order, with or without leading zeros, or in
// ISO form with a space or a T before the time; an impossible day such as 31 February, or a word,
// gives an invalid QDateTime.
TEST(VariantFechas, LeeElOrdenDelPuestoYElIso) {
    const std::pair<const char*, QDateTime> textos[] = {
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5/3/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/2024 10:20:30", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05 10:20:30", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
        {"2024-03-05T10:20", QDateTime(QDate(2024, 3, 5), QTime(10, 20))},
        {"31/02/2024", QDateTime()},
        {"ayer", QDateTime()},
    };
    // The text streamed after the check names the failing entry.
    for (const auto& [texto, fecha] : textos) EXPECT_EQ(Variant(texto).aFechaHora(), fecha) << texto;
    // A double is read as a day count whose fraction is the time of day: 0.75 of a day is 18:00.
    EXPECT_EQ(Variant(45356.75).aFechaHora(), QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    EXPECT_FALSE(Variant().aFechaHora().isValid());
}

// A machine without regional settings runs under the C locale, whose short
// date names the month ("d MMM yyyy"): dates are still digits, ten
// characters long, and read back.
TEST(VariantFechas, SinAjustesRegionalesLasFechasSonNumericas) {
    // The C locale's short date uses a month name; the checks show that the helpers write and read
    // dd/MM/yyyy in d-m-y order instead.
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ado::FormatoRegional::formatoFecha(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ado::FormatoRegional::ordenFecha(), QStringLiteral("dmy"));
    EXPECT_EQ(ado::FormatoRegional::textoFecha(QDate(2024, 1, 1)), QStringLiteral("01/01/2024"));
    EXPECT_EQ(Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))).texto(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(
        ado::FormatoRegional::leerFechaHora(QStringLiteral("05/03/2024 10:30:00")),
        QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    QLocale::setDefault(antes);
}

// What a user types in a date box: the workstation's order, "/", "-" or "."
// between the parts, and a two-digit year in 1930-2029.
TEST(VariantFechas, UnaFechaEscritaSeLeeEnElOrdenDelPuesto) {
    const QLocale antes;
    const struct {
        const char* locale;
        const char* texto;
        QDate fecha;
    } casos[] = {
        {"es_AR", "25/03/24", QDate(2024, 3, 25)},
        {"es_AR", "25-03-2024", QDate(2024, 3, 25)},
        {"es_AR", "5.3.2024", QDate(2024, 3, 5)},
        {"es_AR", " 1/1/30 ", QDate(1930, 1, 1)},
        {"es_AR", "31/12/29", QDate(2029, 12, 31)},
        {"es_AR", "31/02/24", QDate()},
        {"es_AR", "2024/03/25", QDate()},
        {"es_AR", "25/03/024", QDate()},
        {"es_AR", "25/03", QDate()},
        {"es_AR", "25/03/2024 10:00", QDate()},
        {"es_AR", "05-03-2024", QDate(2024, 3, 5)},
        {"es_AR", " 5.3.24 ", QDate(2024, 3, 5)},
        {"en_US", "03/25/24", QDate(2024, 3, 25)},
        {"en_US", "25/03/24", QDate()},
        // Digits alone: two for the day, two for the month, the rest the year.
        {"es_AR", "10022024", QDate(2024, 2, 10)},
        {"es_AR", "100224", QDate(2024, 2, 10)},
        {"es_AR", "20240210", QDate()},
        {"es_AR", "1002202", QDate()},
        {"es_AR", "31022024", QDate()},
        {"en_US", "02102024", QDate(2024, 2, 10)},
    };
    // SCOPED_TRACE names the row in any failure, and each row sets its own default locale, because
    // the reading order comes from the locale in force.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.texto);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // A two-digit year 30 gives 1930 and 29 gives 2029; bare digits split as two for the day,
        // two for the month and the rest for the year, so "10022024" is 10 February 2024, while
        // "20240210" would be day 20 of month 24 and fails.
        EXPECT_EQ(ado::FormatoRegional::leerFechaEscrita(QString::fromLatin1(c.texto)), c.fecha);
    }
    QLocale::setDefault(antes);
}

// The pattern follows the locale in use at each call, whatever was written
// under the one before: a workstation whose regional settings change writes
// its next date in the new order. Years of other than four digits, and
// digits other than 0-9, are written as the locale itself writes them.
TEST(VariantFechas, CadaFechaSeEscribeConElLocaleVigente) {
    const QLocale antes;
    const struct {
        const char* locale;
        QDate fecha;
        QTime hora;
        const char* texto;
    } casos[] = {
        {"es_AR", QDate(1969, 12, 31), QTime(23, 59, 59), "31/12/1969 23:59:59"},
        {"en_US", QDate(1969, 12, 31), QTime(0, 0), "12/31/1969"},
        {"es_AR", QDate(2038, 1, 19), QTime(3, 14, 8), "19/01/2038 03:14:08"},
        {"sv_SE", QDate(2038, 1, 19), QTime(0, 0, 0, 500), "2038-01-19"},
        {"de_DE", QDate(1, 1, 1), QTime(0, 0, 1), "01.01.0001 00:00:01"},
        {"es_AR", QDate(9999, 12, 31), QTime(12, 0), "31/12/9999 12:00:00"},
        {"en_US", QDate(10000, 1, 2), QTime(0, 0), "01/02/10000"},
        {"es_AR", QDate(-44, 3, 15), QTime(0, 0), "15/03/-0044"},
        {"fa_IR", QDate(2024, 3, 5), QTime(0, 0), "۲۰۲۴/۰۳/۰۵"},
        {"C", QDate(2024, 3, 5), QTime(0, 0), "05/03/2024"},
        {"es_AR", QDate(2024, 3, 5), QTime(0, 0), "05/03/2024"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.texto);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Both value forms, ado::FechaHora and QDateTime, must write the same text; a midnight
        // time, or one of only 500 ms as in sv_SE, writes the date alone, and fa_IR writes its own
        // digits.
        EXPECT_EQ(Variant(ado::FechaHora{c.fecha, c.hora}).texto(), QString::fromUtf8(c.texto));
        EXPECT_EQ(Variant(QDateTime(c.fecha, c.hora)).texto(), QString::fromUtf8(c.texto));
    }
    QLocale::setDefault(antes);
}

// A time of day as QTime writes it, with or without the seconds; nothing for
// a time that is none.
TEST(VariantFechas, LaHoraSeEscribeComoLaEscribeQTime) {
    // Includes an invalid QTime, for which both sides give an empty text, and 23:59:59.999, whose
    // milliseconds are dropped rather than rounded.
    for (const QTime hora : {QTime(0, 0), QTime(9, 5, 7), QTime(23, 59, 59, 999), QTime(12, 0), QTime()}) {
        SCOPED_TRACE(hora.toString(QStringLiteral("hh:mm:ss.zzz")).toStdString());
        EXPECT_EQ(ado::FormatoRegional::textoHora(hora), hora.toString(QStringLiteral("hh:mm:ss")));
        EXPECT_EQ(ado::FormatoRegional::textoHora(hora, false), hora.toString(QStringLiteral("hh:mm")));
    }
}

TEST(VariantFechas, ElFormatoSigueAlLocaleConAnioDeCuatroCifras) {
    // ensancharFormato pads a single d or M to two letters and widens yy to yyyy; a quoted literal
    // such as 'd' is left untouched.
    EXPECT_EQ(ado::FormatoRegional::ensancharFormato(QStringLiteral("d/M/yy")), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ado::FormatoRegional::ensancharFormato(QStringLiteral("M/d/yy")), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(ado::FormatoRegional::ensancharFormato(QStringLiteral("yyyy-MM-dd")), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(ado::FormatoRegional::ensancharFormato(QStringLiteral("dd.MM.yy 'd'")), QStringLiteral("dd.MM.yyyy 'd'"));

    const QLocale antes;
    // Under en_US the date is written month first and the decimal mark is a point when writing and
    // when reading.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))).texto(), QStringLiteral("03/05/2024"));
    EXPECT_EQ(Variant(1234.5).texto(), QStringLiteral("1234.5"));
    EXPECT_EQ(Variant("12.5").aDouble(), 12.5);
    QLocale::setDefault(antes);
}
