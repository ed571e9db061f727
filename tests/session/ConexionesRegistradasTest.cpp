// The list of registered connections, BASES.TXT: how its records are read,
// found and appended, byte for byte.

#include "session/core/ConexionesRegistradas.h"

#include "platform/RuntimeError.h"
#include "session/utility_component/Utilidades.h"
#include "tests/support/DialogosGuion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using sesion::ConexionesRegistradas;

// Each test starts with an empty temporary folder, and the list object is built on a path that
// ends with '/'.
class ConexionesRegistradasListaDeConexiones : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(carpeta_.isValid()); }

    QString carpeta() const { return carpeta_.path() + QStringLiteral("/"); }

    // Writes raw bytes to BASES.TXT, replacing whatever was there.
    void escribir(const QByteArray& contenido) {
        QFile archivo(carpeta() + QStringLiteral("BASES.TXT"));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
    }

    // Returns the raw bytes, or an empty array if the file cannot be opened, so a missing file and
    // an empty one look the same here.
    QByteArray contenido() const {
        QFile archivo(carpeta() + QStringLiteral("BASES.TXT"));
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
    }

    QTemporaryDir carpeta_;
    prueba::DialogosGuion dialogos_;
    // Declared after dialogos_, so by member order the Utilidades is built on an already built
    // dialogos_.
    utilidades::Utilidades utilidades_{dialogos_};
};

TEST_F(ConexionesRegistradasListaDeConexiones, SinArchivoNoHayRegistrosYLaPrimeraGrabacionLoCrea) {
    const ConexionesRegistradas lista(carpeta());
    EXPECT_FALSE(lista.existe());
    // Searching a list that has no file finds nothing and throws no error.
    EXPECT_FALSE(lista.buscar(QStringLiteral("CONTA / SRV01")).has_value());

    // The arguments are key, base, user, password, server, then the utilities used to cipher the
    // password.
    lista.GrabarConexion(
        QStringLiteral("CONTA / SRV01"), QStringLiteral("conta"), QStringLiteral("conta"), QStringLiteral("conta"),
        QStringLiteral("srv01:1450"), utilidades_);

    EXPECT_TRUE(lista.existe());
    ASSERT_EQ(lista.leer().size(), 1u);
}

// The written line: every field trimmed, the password ciphered, CR LF, in
// Latin-1; later records are appended after it.
TEST_F(ConexionesRegistradasListaDeConexiones, LaLineaEscritaByteAByte) {
    const ConexionesRegistradas lista(carpeta());
    // The spaces around the key, base and server are there to show that the written line trims
    // them.
    lista.GrabarConexion(
        QStringLiteral(" AÑO / SRV01\\INST "), QStringLiteral(" año "), QStringLiteral("año"), QStringLiteral("año"),
        QStringLiteral(" srv01\\inst:1433 "), utilidades_);
    lista.GrabarConexion(
        QStringLiteral("B / S"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("s"),
        utilidades_);

    // Ñ and ñ become one Latin-1 byte each. The password field holds cifrar's output, and both
    // records end with CR LF, the second appended after the first.
    const QByteArray esperado = QByteArray("A\xd1O / SRV01\\INST,a\xf1o,a\xf1o,") +
                                utilidades_.cifrar(QStringLiteral("año")).toLatin1() +
                                QByteArray(",srv01\\inst:1433\r\nB / S,b,b,") +
                                utilidades_.cifrar(QStringLiteral("b")).toLatin1() + QByteArray(",s\r\n");
    EXPECT_EQ(contenido(), esperado);

    // The search uses the trimmed key. The password comes back still ciphered, so it is passed
    // through descifrar before comparing.
    const auto leido = lista.buscar(QStringLiteral("AÑO / SRV01\\INST"));
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->baseDatos, QStringLiteral("año"));
    EXPECT_EQ(utilidades_.descifrar(leido->contrasena), QStringLiteral("año"));
    EXPECT_EQ(leido->servidor, QStringLiteral("srv01\\inst:1433"));
}

// The last line as a hand edit may leave it: a new entry never joins it.
struct CasoFinal {
    // The case name, printed when an expectation fails.
    const char* nombre;
    // What the file holds before the new record is added.
    const char* antes;
    // The expected bytes are antes + separador + the new line.
    const char* separador;  // what comes between the old content and the new line
};

// Each case rewrites the file and builds a fresh list object on it.
TEST_F(ConexionesRegistradasListaDeConexiones, UnaEntradaNuevaEmpiezaSiempreEnSuPropiaLinea) {
    const CasoFinal casos[] = {
        {"SinFinDeLinea", "A / S,a,a,00,s", "\r\n"},
        {"ConCrLf", "A / S,a,a,00,s\r\n", ""},
        {"SoloLf", "A / S,a,a,00,s\n", ""},
    };
    // Only a file with no final line end gets CR LF added. A lone LF is kept as it is and is not
    // turned into CR LF.
    for (const CasoFinal& caso : casos) {
        escribir(caso.antes);
        const ConexionesRegistradas lista(carpeta());
        lista.GrabarConexion(
            QStringLiteral("B / T"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("t"),
            utilidades_);
        EXPECT_EQ(
            contenido(), QByteArray(caso.antes) + caso.separador + "B / T,b,b," +
                             utilidades_.cifrar(QStringLiteral("b")).toLatin1() + ",t\r\n")
            << caso.nombre;
        // Reading back gives exactly two records, with the old one unchanged.
        const auto registros = lista.leer();
        ASSERT_EQ(registros.size(), 2u) << caso.nombre;
        EXPECT_EQ(registros[0].servidor, QStringLiteral("s")) << caso.nombre;
        EXPECT_EQ(registros[1].clave, QStringLiteral("B / T")) << caso.nombre;
    }
}

TEST_F(ConexionesRegistradasListaDeConexiones, UnArchivoQueNoSePuedeEscribirEsUnErrorParaQuienGraba) {
    // A folder named BASES.TXT makes opening the file for writing fail, and GrabarConexion reports
    // this by throwing plataforma::RuntimeError.
    QDir(carpeta()).mkdir(QStringLiteral("BASES.TXT"));  // a folder where the file should be
    const ConexionesRegistradas lista(carpeta());
    EXPECT_THROW(
        lista.GrabarConexion(
            QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("d"), QStringLiteral("d"), QStringLiteral("s"),
            utilidades_),
        plataforma::RuntimeError);
}

// ---- reading: the comma-delimited rules ---------------------------------------

struct CasoLectura {
    const char* nombre;
    // The raw bytes of BASES.TXT for the case.
    QByteArray contenido;
    // The expected records, each with five fields in the order clave, base, user, password,
    // server, written in UTF-8 for comparison.
    std::vector<std::array<const char*, 5>> registros;
};

// Lets gtest print the case name instead of dumping the struct's bytes.
void PrintTo(const CasoLectura& caso, std::ostream* os) { *os << caso.nombre; }

// Reuses the list fixture's folder and escribir, and adds the case as a parameter.
class ConexionesRegistradasLecturaDeRegistros : public ConexionesRegistradasListaDeConexiones,
                                                public ::testing::WithParamInterface<CasoLectura> {};

TEST_P(ConexionesRegistradasLecturaDeRegistros, CincoCamposPorRegistro) {
    escribir(GetParam().contenido);
    // A fresh list object reads the file that was just written.
    const auto registros = ConexionesRegistradas(carpeta()).leer();
    ASSERT_EQ(registros.size(), GetParam().registros.size());
    for (std::size_t i = 0; i < registros.size(); ++i) {
        const auto& e = GetParam().registros[i];
        const auto& r = registros[i];
        EXPECT_EQ(r.clave, QString::fromUtf8(e[0])) << i;
        EXPECT_EQ(r.baseDatos, QString::fromUtf8(e[1])) << i;
        EXPECT_EQ(r.usuario, QString::fromUtf8(e[2])) << i;
        EXPECT_EQ(r.contrasena, QString::fromUtf8(e[3])) << i;
        EXPECT_EQ(r.servidor, QString::fromUtf8(e[4])) << i;
    }
}

// The cases cover these reading rules: blanks around a field are dropped, quotes are removed, bare
// LF and a missing final line end are accepted, an empty key is still read, a short record gets
// empty fields, Latin-1 bytes are decoded, and blank lines are skipped. The last lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConexionesRegistradasLecturaDeRegistros,
    ::testing::Values(
        CasoLectura{"Simple", "A / S,a,a,AB,s\r\n", {{"A / S", "a", "a", "AB", "s"}}},
        CasoLectura{
            "BlancosAlrededorDescartados", "  A / S  , a ,a,AB,  s:1450  \r\n", {{"A / S", "a", "a", "AB", "s:1450"}}},
        CasoLectura{"ComillasQuitadas", "\"A / S\", \"a b\" ,a,AB,s\r\n", {{"A / S", "a b", "a", "AB", "s"}}},
        CasoLectura{"FinDeLineaSoloLF", "A,b,c,d,e\nF,g,h,i,j", {{"A", "b", "c", "d", "e"}, {"F", "g", "h", "i", "j"}}},
        CasoLectura{
            "ClaveVaciaSeLee", ",b,c,d,e\r\nF,g,h,i,j\r\n", {{"", "b", "c", "d", "e"}, {"F", "g", "h", "i", "j"}}},
        CasoLectura{"UltimoCampoVacio", "A,b,c,d,\r\n", {{"A", "b", "c", "d", ""}}},
        CasoLectura{"RegistroIncompletoConCamposVacios", "A,b,c\r\n", {{"A", "b", "c", "", ""}}},
        CasoLectura{"Latin1", "A\xd1O / S,a\xf1o,a,AB,s\r\n", {{"AÑO / S", "año", "a", "AB", "s"}}},
        CasoLectura{"LineasEnBlancoIgnoradas", "\r\nA,b,c,d,e\r\n\r\n", {{"A", "b", "c", "d", "e"}}}),
    [](const auto& prueba) { return std::string(prueba.param.nombre); });

// ---- finding a record -------------------------------------------------------------

TEST_F(ConexionesRegistradasListaDeConexiones, SeEncuentraElPrimeroConLaClaveExactaSinImportarBlancos) {
    // Three records share one key, differing only in case and padding.
    escribir(
        "conta / srv01,minus,u,AB,s1\r\n"
        "CONTA / SRV01,primero,u,AB,s2\r\n"
        "  CONTA / SRV01  ,segundo,u,AB,s3\r\n");
    const ConexionesRegistradas lista(carpeta());

    // The search key is trimmed and compared exactly, and the first equal key wins. The padded
    // third record, whose key reads back trimmed, would also match but comes after "primero".
    const auto encontrado = lista.buscar(QStringLiteral(" CONTA / SRV01 "));
    ASSERT_TRUE(encontrado.has_value());
    EXPECT_EQ(encontrado->baseDatos, QStringLiteral("primero"));
    EXPECT_EQ(lista.buscar(QStringLiteral("conta / srv01"))->baseDatos, QStringLiteral("minus"));
    // Mixed case matches no record because the comparison is case-sensitive, and a prefix such as
    // "CONTA" is not a match.
    EXPECT_FALSE(lista.buscar(QStringLiteral("Conta / Srv01")).has_value());
    EXPECT_FALSE(lista.buscar(QStringLiteral("CONTA")).has_value());
}

// ---- the key and what a field can hold ------------------------------------------

TEST(ConexionesRegistradasClaveDeRegistro, BaseYServidorEnMayusculasConElServidorCortadoEnLosDosPuntos) {
    // Both parts are trimmed and upper-cased, then joined with " / ". The server is cut at its
    // first ':', so "a:1:2" gives "A".
    EXPECT_EQ(
        ConexionesRegistradas::clave(QStringLiteral(" conta "), QStringLiteral(" srv01\\inst:1433 ")),
        QStringLiteral("CONTA / SRV01\\INST"));
    EXPECT_EQ(
        ConexionesRegistradas::clave(QStringLiteral("conta"), QStringLiteral("srv02")),
        QStringLiteral("CONTA / SRV02"));
    EXPECT_EQ(ConexionesRegistradas::clave(QStringLiteral("c"), QStringLiteral("a:1:2")), QStringLiteral("C / A"));
}

// cabeEnCampo accepts only text that reads back exactly as written. It rejects commas, double
// quotes, CR, LF and any character outside Latin-1.
TEST(ConexionesRegistradasCampoDeRegistro, SoloTextosQueSeLeenComoSeEscribieron) {
    struct Caso {
        const char* texto;
        bool cabe;
    };
    const Caso casos[] = {
        {"srv01\\inst:1433", true},
        {"año", true},
        {"/tmp/demo server", true},
        {"a,b", false},
        {"a\"b", false},
        {"a\nb", false},
        {"a\rb", false},
        {"snow☃", false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(ConexionesRegistradas::cabeEnCampo(QString::fromUtf8(caso.texto)), caso.cabe) << caso.texto;
}

}  // namespace
