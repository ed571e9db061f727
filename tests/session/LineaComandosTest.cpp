/*
 * Checks how LineaComandos::leer turns a launcher's command line, made of @Key=value items split
 * by semicolons, into session parameters, together with the helpers valor, unir and
 * NombreServidor. A table of CasoLinea rows drives one parameterized test. Each row holds a full
 * expected Parametros built by parametros(), and the test compares every field of it. Standalone
 * tests then cover the launcher's extra keys, the prefix trap of @UsuarioLogeado, default values,
 * rejoining arguments the shell split, and reducing a server name to its bare host.
 */
#include "session/core/LineaComandos.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using sesion::LineaComandos;

// One parsing case: a name gtest shows for the instance, the raw line, and every field leer is
// expected to return.
struct CasoLinea {
    const char* nombre;
    QString linea;
    LineaComandos::Parametros esperado;
};

// Lets gtest print a failing case by its name instead of a byte dump of the struct.
void PrintTo(const CasoLinea& caso, std::ostream* os) { *os << caso.nombre; }

// Builds the expected result with caja defaulting to "1" and an empty connection string, as most
// rows expect. Rows that expect an empty caja or an Oracle connection string pass them explicitly.
LineaComandos::Parametros parametros(
    QString servidor, QString base, QString usuario, QString contrasena, QString caja = QStringLiteral("1"),
    QString cadena = {}) {
    LineaComandos::Parametros p;
    p.servidor = std::move(servidor);
    p.baseDatos = std::move(base);
    p.usuario = std::move(usuario);
    p.contrasena = std::move(contrasena);
    p.caja = std::move(caja);
    p.cadenaConexion = std::move(cadena);
    return p;
}

// Rules these rows pin down: keys match in any letter case while values keep theirs, and only
// outer blanks are trimmed. A semicolon inside a value cuts it, and an equals sign inside it is
// dropped ("a=b==c" reads "abc"). A leading # marks an Oracle server: it is stripped from servidor
// and a connection string is built. A missing @Caja gives "1", but an empty or blank one gives
// empty. The first occurrence of a repeated key wins.
const CasoLinea casosLinea[] = {
    {"LineaVacia", "", parametros("", "", "", "")},
    {"LineaDelMenu", "@Server=SRVCONTABLE\\ZANTAR;@DbName=EMPRESA01;@Usuario=jperez;@Password=secreto;@Caja=3",
     parametros("SRVCONTABLE\\ZANTAR", "EMPRESA01", "jperez", "secreto", "3")},
    {"ClavesEnMayusculasValoresConservanSuCaja", "@SERVER=Srv;@DBNAME=Empresa;@USUARIO=JPerez;@PASSWORD=SeCreto",
     parametros("Srv", "Empresa", "JPerez", "SeCreto")},
    {"BlancosAlrededorDelValorSeQuitan", "@Server=SRV;@DbName= EMPRESA01 ;@Usuario = jperez ;@Password=x",
     parametros("SRV", "EMPRESA01", "jperez", "x")},
    {"SoloSeQuitanLosBlancosDeAfuera", "@DbName=  MI EMPRESA  ;@Usuario=a", parametros("", "MI EMPRESA", "a", "")},
    {"UltimoItemSinPuntoYComa", "@Server=SRV;@Usuario=jperez;@Password=clave final",
     parametros("SRV", "", "jperez", "clave final")},
    {"ContrasenaConPuntoYComaLlegaCortada", "@Server=SRV;@Usuario=u;@Password=ab;cd;@Caja=2",
     parametros("SRV", "", "u", "ab", "2")},
    {"ContrasenaConIgualLoPierde", "@Server=SRV;@Usuario=u;@Password=a=b==c;@Caja=2",
     parametros("SRV", "", "u", "abc", "2")},
    {"SinCajaEsUno", "@Server=SRV;@Usuario=u", parametros("SRV", "", "u", "")},
    {"CajaVaciaQuedaVacia", "@Server=SRV;@Usuario=u;@Caja=", parametros("SRV", "", "u", "", "")},
    {"CajaDeBlancosQuedaVacia", "@Server=SRV;@Caja=  ;@Usuario=u", parametros("SRV", "", "u", "", "")},
    {"ServidorOracle", "@Server=#ORCL;@DbName=TNS;@Usuario=u;@Password=p",
     parametros("ORCL", "TNS", "u", "p", "1", "Provider=OraOLEDB.Oracle.1;Data Source=TNS;User Id=u;Password=p;")},
    {"NumeralQueNoEstaAlPrincipioNoEsOracle", "@Server=SRV#2;@Usuario=u", parametros("SRV#2", "", "u", "")},
    {"ClaveSinValorAlFinal", "@Usuario=u;@Server", parametros("", "", "u", "")},
    {"LaPrimeraAparicionGana", "@Server=UNO;@Server=DOS;@Usuario=u", parametros("UNO", "", "u", "")},
};

class LineaComandosLectura : public ::testing::TestWithParam<CasoLinea> {};

// Compares field by field so a failure names the field that differs rather than just the struct.
TEST_P(LineaComandosLectura, DaLosParametrosDeLaSesion) {
    const CasoLinea& caso = GetParam();
    const LineaComandos::Parametros p = LineaComandos::leer(caso.linea);
    EXPECT_EQ(p.servidor, caso.esperado.servidor);
    EXPECT_EQ(p.baseDatos, caso.esperado.baseDatos);
    EXPECT_EQ(p.usuario, caso.esperado.usuario);
    EXPECT_EQ(p.contrasena, caso.esperado.contrasena);
    EXPECT_EQ(p.caja, caso.esperado.caja);
    EXPECT_EQ(p.cadenaConexion, caso.esperado.cadenaConexion);
}

// Names each instance after its row, so every nombre must be unique and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Casos, LineaComandosLectura, ::testing::ValuesIn(casosLinea), [](const auto& prueba) {
    return std::string(prueba.param.nombre);
});

// The launcher's keys, and the trap of a key that starts a longer one.
TEST(LineaComandos, ElUsuarioLogeadoAntesDelUsuarioSeLoLleva) {
    // Looking for @Usuario first finds the start of @UsuarioLogeado, so usuario takes the rest of
    // that item. That rest is "Logeado= Juan Perez ", which loses its = and outer blanks to give
    // "Logeado Juan Perez". usuarioLogeado still reads its own key correctly.
    const QString linea = QStringLiteral("@Server=SRV;@UsuarioLogeado= Juan Perez ;@Usuario=jperez");
    const auto p = LineaComandos::leer(linea);
    EXPECT_EQ(p.usuario, QStringLiteral("Logeado Juan Perez"));
    EXPECT_EQ(p.usuarioLogeado, QStringLiteral("Juan Perez"));
}

TEST(LineaComandos, SinUsuarioElUsuarioLogeadoTambienSeLoLleva) {
    const auto p = LineaComandos::leer(QStringLiteral("@Server=SRV;@UsuarioLogeado=jperez"));
    // Same trap with no blank after the =: "Logeado=" plus the value loses the equals sign, so the
    // key's tail and the value run together.
    EXPECT_EQ(p.usuario, QStringLiteral("Logeadojperez"));
}

TEST(LineaComandos, ElFormatoDelLanzadorDaSusClavesExtra) {
    // The text before the first @ and the extra keys after the standard ones must not disturb the
    // standard fields. @ParametroAdicional keeps its inner blank, and menu is expected back as a
    // null QString.
    const auto p =
        LineaComandos::leer(QStringLiteral("kemo@Server=SRV;@DbName=EMP;@Usuario=jperez;@Password=x;@Caja=2;"
                                           "@ParametroAdicional=FACTURA 12;@UsuarioLogeado=jperez"));
    EXPECT_EQ(p.usuario, QStringLiteral("jperez"));
    EXPECT_EQ(p.parametroAdicional, QStringLiteral("FACTURA 12"));
    EXPECT_EQ(p.usuarioLogeado, QStringLiteral("jperez"));
    EXPECT_EQ(p.menu, QString());
}

TEST(LineaComandos, ValorConPredeterminado) {
    // valor falls back to the given default when the key is absent, and finds the key in any case
    // ("@caja" answers for "@Caja").
    EXPECT_EQ(
        LineaComandos::valor(QStringLiteral("@Server=X"), QStringLiteral("@Caja"), QStringLiteral("1")),
        QStringLiteral("1"));
    EXPECT_EQ(
        LineaComandos::valor(QStringLiteral("@caja=7"), QStringLiteral("@Caja"), QStringLiteral("1")),
        QStringLiteral("7"));
}

TEST(LineaComandos, LosArgumentosSeUnenConBlancos) {
    // No arguments give a null QString, and a single argument passes through unchanged.
    EXPECT_EQ(LineaComandos::unir({}), QString());
    EXPECT_EQ(LineaComandos::unir({QStringLiteral("@Server=X;@DbName=Y")}), QStringLiteral("@Server=X;@DbName=Y"));
    // A command line split by the shell at its blanks reads as it was written.
    const QString linea =
        LineaComandos::unir({QStringLiteral("@Server=X;@DbName=MI"), QStringLiteral("EMPRESA;@Usuario=u")});
    // The blank put back between the two arguments is what lets baseDatos read as two words.
    EXPECT_EQ(LineaComandos::leer(linea).baseDatos, QStringLiteral("MI EMPRESA"));
}

struct CasoServidor {
    const char* servidor;
    const char* esperado;
};

class LineaComandosNombreDelServidor : public ::testing::TestWithParam<CasoServidor> {};

TEST_P(LineaComandosNombreDelServidor, EsElNombreDesnudo) {
    // NombreServidor is fed UTF-8 literals and must return the bare server name.
    EXPECT_EQ(
        LineaComandos::NombreServidor(QString::fromUtf8(GetParam().servidor)), QString::fromUtf8(GetParam().esperado));
}

// Expected rules: a :port suffix is dropped, and so is everything before the first slash, but a
// second slash stays ("A/B/C" gives "B/C", "A:1/B" gives "B"). Blanks are never trimmed and
// backslash instance names stay whole.
INSTANTIATE_TEST_SUITE_P(
    Casos, LineaComandosNombreDelServidor,
    ::testing::Values(
        CasoServidor{"SRV", "SRV"}, CasoServidor{"SRV:1433", "SRV"}, CasoServidor{"A/B:1", "B"},
        CasoServidor{"A/ B", " B"}, CasoServidor{"A/B/C", "B/C"}, CasoServidor{"A:1/B", "B"},
        CasoServidor{" SRV ", " SRV "}, CasoServidor{"SRV\\ZANTAR", "SRV\\ZANTAR"}, CasoServidor{"", ""},
        CasoServidor{"demo", "demo"},
        // A folder of the embedded engine stays whole.
        CasoServidor{"/srv/zantar/demo", "/srv/zantar/demo"}, CasoServidor{"./nodemo", "./nodemo"},
        CasoServidor{"../empresas/central", "../empresas/central"}));

}  // namespace
