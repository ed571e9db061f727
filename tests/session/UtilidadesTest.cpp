/*
 * Tests utilidades::Utilidades: code padding, parsing of amounts and integers, the reversible
 * cipher, text helpers, null handling, the error dialog and the date picker. Fixtures give each
 * test a scripted dialog double. ConRegional switches the process-wide default QLocale for one
 * test, so importe is checked with the comma decimal of Spanish (Argentina) and with the C locale.
 * Amounts are compared as diezmilesimos, whole ten-thousandths, so "1234,5" is 12345000. Overflow
 * and bad cipher text are checked through the RuntimeError numbers they throw.
 */
#include "platform/RuntimeError.h"
#include "platform/Dialogos.h"
#include "session/utility_component/Utilidades.h"
#include "tests/support/DialogosGuion.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

using utilidades::Utilidades;

class UtilidadesConUtilidades : public ::testing::Test {
protected:
    prueba::DialogosGuion dialogos;
    // Built after dialogos by declaration order, so the reference it receives is already
    // constructed.
    Utilidades util{dialogos};
};

// ---- code form ----------------------------------------------------------

struct CasoCodigo {
    const char* texto;
    int ancho;
    const char* esperado;
};

class UtilidadesFormaDeCodigo : public UtilidadesConUtilidades, public ::testing::WithParamInterface<CasoCodigo> {};

// codigo trims the text and right-aligns it with blanks to the width: " 7  " at width 4 gives "
// 7". Text already longer is kept whole, and all blanks at width 2 gives two blanks.
TEST_P(UtilidadesFormaDeCodigo, AlineaALaDerechaConBlancos) {
    EXPECT_EQ(
        util.codigo(QString::fromUtf8(GetParam().texto), GetParam().ancho), QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, UtilidadesFormaDeCodigo,
    ::testing::Values(
        CasoCodigo{"1", 4, "   1"}, CasoCodigo{" 7  ", 4, "   7"}, CasoCodigo{"1", 15, "              1"},
        CasoCodigo{"A 1", 5, "  A 1"}, CasoCodigo{"1234", 4, "1234"}, CasoCodigo{"12345", 4, "12345"},
        CasoCodigo{"", 4, "    "}, CasoCodigo{"   ", 2, "  "}));

// ---- amounts under both regional settings ---------------------------------

struct CasoImporte {
    const char* texto;
    std::int64_t diezmilesimos;
};

void PrintTo(const CasoImporte& caso, std::ostream* os) { *os << '"' << caso.texto << '"'; }

// Sets the workstation's regional settings for one test and puts the
// previous ones back.
class ConRegional : public UtilidadesConUtilidades {
protected:
    // anterior_ is default-constructed before this body runs, so it captures the previous default
    // locale before setDefault replaces it.
    explicit ConRegional(const QLocale& regional) { QLocale::setDefault(regional); }
    // Restores that locale so later tests are not parsed under this one.
    ~ConRegional() override { QLocale::setDefault(anterior_); }

private:
    QLocale anterior_;
};

class UtilidadesImporteArgentino : public ConRegional, public ::testing::WithParamInterface<CasoImporte> {
protected:
    UtilidadesImporteArgentino() : ConRegional(QLocale(QLocale::Spanish, QLocale::Argentina)) {}
};

TEST_P(UtilidadesImporteArgentino, LeeElNumeroDelPrincipio) {
    EXPECT_EQ(util.importe(QString::fromUtf8(GetParam().texto)).diezmilesimos(), GetParam().diezmilesimos);
}

// Without a comma the point is the decimal separator, so "1.234" is 1.234 → 12340, and in
// "1.234.567" the second point stops reading. In "1.23,4" the point groups only two digits, so
// reading ends at 1 → 10000. "0,00005" is half a unit and rounds to 1. The INT64_MAX row is the
// largest amount that fits.
INSTANTIATE_TEST_SUITE_P(
    Casos, UtilidadesImporteArgentino,
    ::testing::Values(
        CasoImporte{"1234,5", 12345000}, CasoImporte{"-0,25", -2500}, CasoImporte{"1.234,56", 12345600},
        CasoImporte{"1.234.567,8", 12345678000},
        // Without a comma the point is the decimal separator.
        CasoImporte{"12.5", 125000}, CasoImporte{"1.234", 12340}, CasoImporte{"1.234.567", 12340},
        // A point that does not group three digits ends the number.
        CasoImporte{"1.23,4", 10000}, CasoImporte{"  42abc", 420000}, CasoImporte{"+3", 30000},
        CasoImporte{"12,5%", 125000}, CasoImporte{",5", 5000}, CasoImporte{"abc", 0}, CasoImporte{"", 0},
        CasoImporte{",", 0}, CasoImporte{"-", 0}, CasoImporte{"$ 10", 0},
        // Past the fourth decimal: half away from zero.
        CasoImporte{"1,23456", 12346}, CasoImporte{"1,23454", 12345}, CasoImporte{"-1,23455", -12346},
        CasoImporte{"0,00005", 1}, CasoImporte{"922.337.203.685.477,5807", INT64_MAX}));

// The engines write very small and very large numbers with an exponent
// (SQLite's sum of 100.10, 200.20 and -300.30 is -5.6843418860808e-14): it
// is applied, not taken for the end of the number.
INSTANTIATE_TEST_SUITE_P(
    Exponente, UtilidadesImporteArgentino,
    ::testing::Values(
        CasoImporte{"-5,6843418860808E-14", 0}, CasoImporte{"5,6843418860808e-14", 0}, CasoImporte{"1,5E+3", 15000000},
        CasoImporte{"1,5e3", 15000000}, CasoImporte{"1,23456E2", 1234560}, CasoImporte{"-2,5E-1", -2500},
        // Rounded after the exponent moved the decimals.
        CasoImporte{"1,5e-4", 2}, CasoImporte{"1,49e-4", 1}, CasoImporte{"-1,5E-4", -2},
        CasoImporte{"9,22337203685477E+14", 9223372036854770000}, CasoImporte{"1.234,5E1", 123450000},
        CasoImporte{"12,5E1%", 1250000}, CasoImporte{"1e-99999999999", 0}, CasoImporte{"0e99999999999", 0},
        // Without digits after it an "e" is no exponent.
        CasoImporte{"2E", 20000}, CasoImporte{"2e+x", 20000}, CasoImporte{"2 e3", 20000},
        // The most negative amount SQL Server's money holds.
        CasoImporte{"-922.337.203.685.477,5808", INT64_MIN}, CasoImporte{"-9,223372036854775808E+14", INT64_MIN}));

class UtilidadesImporteSinRegional : public ConRegional, public ::testing::WithParamInterface<CasoImporte> {
protected:
    UtilidadesImporteSinRegional() : ConRegional(QLocale::c()) {}
};

TEST_P(UtilidadesImporteSinRegional, LeeElNumeroDelPrincipio) {
    EXPECT_EQ(util.importe(QString::fromUtf8(GetParam().texto)).diezmilesimos(), GetParam().diezmilesimos);
}

// Under the C locale the comma groups thousands. "1,5" does not group three digits, so reading
// stops at 1 → 10000, and "1,234" reads 1234.
INSTANTIATE_TEST_SUITE_P(
    Casos, UtilidadesImporteSinRegional,
    ::testing::Values(
        CasoImporte{"1234.5", 12345000}, CasoImporte{"1,234.5", 12345000}, CasoImporte{"1,234", 12340000},
        CasoImporte{"1,5", 10000}, CasoImporte{"-0.0001", -1}, CasoImporte{"7", 70000}, CasoImporte{"x7", 0},
        CasoImporte{"-5.6843418860808e-14", 0}, CasoImporte{"1e3", 10000000}, CasoImporte{"1.5E-0003", 15},
        CasoImporte{"9.22337203685477e14", 9223372036854770000}));

TEST_F(UtilidadesConUtilidades, UnImporteFueraDeRangoEsDesbordamiento) {
    // Each text lies just outside the 64-bit range of ten-thousandths. INT64_MAX is
    // 922337203685477,5807, so ",5808" is one unit over, and ",5809" is one unit under the
    // negative limit. Each must throw number 6.
    for (const char* texto :
         {"922337203685478", "999999999999999999999,5", "922337203685477,5808", "-922337203685477,5809", "6,17E+29",
          "1E+15", "-9,3E14", "1e99999999999"}) {
        try {
            util.importe(QString::fromLatin1(texto));
            ADD_FAILURE() << texto << " no desbordó";
        } catch (const plataforma::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 6) << texto;
        }
    }
}

TEST_F(UtilidadesConUtilidades, NumeroEsElEnteroDelPrincipio) {
    const struct {
        const char* texto;
        long esperado;
    } casos[] = {{"42", 42}, {" -7x", -7}, {"3,9", 3}, {"3.9", 3}, {"abc", 0}, {"", 0}, {"+5", 5}};
    for (const auto& caso : casos) EXPECT_EQ(util.numero(QString::fromLatin1(caso.texto)), caso.esperado) << caso.texto;
    // An integer too large for long throws instead of wrapping.
    EXPECT_THROW(util.numero(QStringLiteral("99999999999999999999")), plataforma::RuntimeError);
}

// ---- cipher ----------------------------------------------------------------

class UtilidadesCifrado : public UtilidadesConUtilidades, public ::testing::WithParamInterface<const char*> {};

TEST_P(UtilidadesCifrado, VuelveAlTextoYNoLlevaSeparadores) {
    const QString texto = QString::fromUtf8(GetParam());
    const QString cifrado = util.cifrar(texto);
    EXPECT_EQ(util.descifrar(cifrado), texto);
    // It must survive a comma-separated file read back with blanks dropped.
    static const QRegularExpression soloHexadecimal(QStringLiteral("\\A[0-9A-F]*\\z"));
    EXPECT_TRUE(soloHexadecimal.match(cifrado).hasMatch()) << cifrado.toStdString();
    // Any non-empty text must not show through in its cipher.
    if (!texto.isEmpty()) {
        EXPECT_NE(cifrado, texto);
        EXPECT_FALSE(cifrado.contains(texto));
    }
}

// Covers commas, both quote kinds, CR LF, non-ASCII letters and a currency sign, outer blanks and
// a long run of one letter.
INSTANTIATE_TEST_SUITE_P(
    Textos, UtilidadesCifrado,
    ::testing::Values(
        "", "secreto", "con,coma", "con \"comillas\" y 'apóstrofos'", "línea1\r\nlínea2", "ñandú €", "  blancos  ",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));

TEST_F(UtilidadesConUtilidades, DescifrarAlgoQueNoEsCifradoEsArgumentoInvalido) {
    // Plain text, an odd number of hex digits and a non-hex digit must each be refused.
    for (const char* texto : {"plano", "ABC", "0G"}) {
        try {
            util.descifrar(QString::fromLatin1(texto));
            ADD_FAILURE() << texto;
        } catch (const plataforma::RuntimeError& e) {
            EXPECT_EQ(e.Number(), plataforma::numero::ArgumentoInvalido);
        }
    }
}

// ---- texts and folders -----------------------------------------------------

TEST_F(UtilidadesConUtilidades, CarpetaTerminaEnBarra) {
    EXPECT_EQ(util.carpeta(QStringLiteral("/opt/zantar")), QStringLiteral("/opt/zantar/"));
    EXPECT_EQ(util.carpeta(QStringLiteral("/opt/zantar/")), QStringLiteral("/opt/zantar/"));
    EXPECT_EQ(util.carpeta(QStringLiteral("relativa")), QStringLiteral("relativa/"));
    // Not "/": a file name appended to it would land in the root.
    EXPECT_EQ(util.carpeta(QString()), QString());
}

TEST_F(UtilidadesConUtilidades, QuitarSacaCadaCaracterDado) {
    // Every character of the set is removed wherever it appears; NUL and 0xFF padding is stripped
    // the same way, and an empty set changes nothing.
    EXPECT_EQ(Utilidades::quitar(QStringLiteral("= a=b =="), QStringLiteral("=")), QStringLiteral(" ab "));
    const QString conRelleno = QStringLiteral("MA_CUENTAS") + QChar(0) + QChar(0xFF) + QChar(0);
    EXPECT_EQ(Utilidades::quitar(conRelleno, QString(QChar(0)) + QChar(0xFF)), QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(Utilidades::quitar(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
}

TEST_F(UtilidadesConUtilidades, ReemplazarTodasOLaPrimera) {
    const struct {
        const char* texto;
        const char* buscar;
        const char* por;
        const char* todas;
        const char* primera;
    } casos[] = {
        {"|DESCRIPCION|CODIGO|", "|", ",", ",DESCRIPCION,CODIGO,", ",DESCRIPCION|CODIGO|"},
        {"aaa", "a", "aa", "aaaaaa", "aaaa"},
        {"Aba", "a", "x", "Abx", "Abx"},  // letter case counts
        {"abc", "z", "y", "abc", "abc"},
        {"abc", "", "x", "abc", "abc"},
    };
    // Inserted text is not searched again ("aaa" with a → aa gives six a's), and an empty search
    // text leaves the input as it is.
    for (const auto& c : casos) {
        const QString texto = QString::fromLatin1(c.texto);
        const QString buscar = QString::fromLatin1(c.buscar);
        const QString por = QString::fromLatin1(c.por);
        EXPECT_EQ(util.reemplazar(texto, buscar, por), QString::fromLatin1(c.todas)) << c.texto;
        EXPECT_EQ(util.reemplazarPrimero(texto, buscar, por), QString::fromLatin1(c.primera)) << c.texto;
    }
}

TEST_F(UtilidadesConUtilidades, AjustarYContarPalabras) {
    // ajustar cuts to the length and leaves shorter text alone. contarPalabras treats runs of
    // blanks, CR and LF as one separator.
    EXPECT_EQ(util.ajustar(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(util.ajustar(QStringLiteral("ab"), 250), QStringLiteral("ab"));
    EXPECT_EQ(util.contarPalabras(QString()), 0);
    EXPECT_EQ(util.contarPalabras(QStringLiteral("  SELECT  ")), 1);
    EXPECT_EQ(util.contarPalabras(QStringLiteral("SELECT\r\nTOP  1")), 3);
}

TEST_F(UtilidadesConUtilidades, ValorDeUnNuloEsVacio) {
    // A null Variant reads as an empty string, and a text Variant gives its text.
    EXPECT_EQ(util.valor(ado::Variant()), QString());
    EXPECT_EQ(util.valor(ado::Variant(QStringLiteral("Caja"))), QStringLiteral("Caja"));
}

// ---- the error dialog --------------------------------------------------------

TEST_F(UtilidadesConUtilidades, DialogoDeErrorContestaAbortarReintentarOIgnorar) {
    // Retry maps to 4 and ignore to 5; abort and any other answer map to 3.
    const struct {
        int boton;
        int esperado;
    } casos[] = {
        {plataforma::respuesta::Reintentar, 4},
        {plataforma::respuesta::Ignorar, 5},
        {plataforma::respuesta::Abortar, 3},
        {plataforma::respuesta::Aceptar, 3}};
    const plataforma::RuntimeError error(13, QStringLiteral(" No coinciden los tipos "), QStringLiteral("CargarLista"));
    for (const auto& caso : casos) {
        // A fresh script per row, so each answer queue and message list starts empty.
        prueba::DialogosGuion guion;
        Utilidades conGuion(guion);
        guion.responder(caso.boton);
        EXPECT_EQ(conGuion.dialogoError(error), caso.esperado);
        ASSERT_EQ(guion.mensajes().size(), 1u);
        const auto& caja = guion.mensajes().front();
        // One critical abort/retry/ignore box showing the error number and the description without
        // its outer blanks.
        EXPECT_EQ(caja.estilo, plataforma::estilo::AbortarReintentarIgnorar | plataforma::estilo::Critico);
        EXPECT_TRUE(caja.texto.contains(QStringLiteral("13")));
        EXPECT_TRUE(caja.texto.contains(QStringLiteral("No coinciden los tipos")));
    }
}

TEST_F(UtilidadesConUtilidades, ElegirFechaPreguntaAlUsuario) {
    dialogos.elegir(QStringLiteral("05/03/2024"));
    EXPECT_EQ(util.elegirFecha(), QStringLiteral("05/03/2024"));
    // No answer is scripted for this second call, so the picker reports a cancel as an empty
    // string.
    EXPECT_EQ(util.elegirFecha(QDate(2024, 2, 10)), QString());  // cancelled
    // Records the date each call opened on: a null QDate for the default, then the date given.
    EXPECT_EQ(dialogos.fechasIniciales(), (std::vector<QDate>{QDate(), QDate(2024, 2, 10)}));
}

}  // namespace
