// The run-time's small services: a case-blind search, the leading number of
// a text and the file test, on real files in a temporary folder.

#include "platform/FuncionesBasicas.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The cases trace a reading that skips leading blanks and tabs, takes an optional sign and a point
// as the decimal mark, and stops at the first other character: "1,5" gives 1, "- 3" gives 0
// because a blank follows the sign, and a text with no leading digits gives 0.
TEST(FuncionesBasicasNumeroInicial, LeeElNumeroDelComienzoConPuntoDecimal) {
    const struct {
        const char* texto;
        double numero;
    } casos[] = {
        {"250", 250}, {" 250 filas", 250}, {"99.6 filas", 99.6}, {".5", 0.5}, {"5.", 5},  {"-3", -3},
        {"+2", 2},    {"1,5", 1},          {"muchas", 0},        {"", 0},     {"- 3", 0}, {"\t12", 12},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(plataforma::numeroInicial(QString::fromLatin1(c.texto)), c.numero) << c.texto;
}

// Case is ignored, even for letters outside plain ASCII such as ñ against Ñ, but blanks are not:
// the trailing space makes esIgual false.
TEST(FuncionesBasicasContieneYEsIgual, SinDistinguirMayusculas) {
    EXPECT_TRUE(plataforma::contiene(QStringLiteral("SELECT * FROM T Order By A"), QStringLiteral("order by")));
    EXPECT_TRUE(plataforma::contiene(QStringLiteral("Año"), QStringLiteral("AÑO")));
    EXPECT_FALSE(plataforma::contiene(QStringLiteral("SELECT * FROM T"), QStringLiteral("where")));
    EXPECT_TRUE(plataforma::esIgual(QStringLiteral("IdFamilia"), QStringLiteral("IDFAMILIA")));
    EXPECT_FALSE(plataforma::esIgual(QStringLiteral("IdFamilia "), QStringLiteral("IDFAMILIA")));
}

// Quotes come off only when the given quote character both opens and closes the text, and only
// once, so "\"\"x\"\"" keeps its inner pair.
TEST(FuncionesBasicasSinComillas, QuitaSoloUnParQueEncierraTodoElTexto) {
    const struct {
        const char* texto;
        char comilla;
        const char* esperado;
    } casos[] = {
        {"\"C:\\Zantar\\x.exe\"", '"', "C:\\Zantar\\x.exe"},
        {"'ACME'", '\'', "ACME"},
        {"\"\"", '"', ""},
        {"\"", '"', "\""},  // one quote alone is no pair
        {"\"abc", '"', "\"abc"},
        {"'a'", '"', "'a'"},          // another quote is left alone
        {"\"\"x\"\"", '"', "\"x\""},  // one pair only
    };
    for (const auto& c : casos)
        EXPECT_EQ(
            plataforma::sinComillas(QString::fromUtf8(c.texto), QLatin1Char(c.comilla)), QString::fromUtf8(c.esperado))
            << c.texto;
    EXPECT_EQ(plataforma::crlf(), QStringLiteral("\r\n"));
}

// Existence means a regular file that can be read: double quotes around the path are dropped
// before the test, while a folder, a missing name or an empty path give false.
TEST(FuncionesBasicasExisteArchivo, SoloUnArchivoQueSePuedeLeer) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString archivo = carpeta.filePath(QStringLiteral("BASES.TXT"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Any content serves; only the file's presence and its mode matter to these cases.
        f.write("EMPRESA,EMP,u,ABCD,SRV\r\n");
    }
    const struct {
        QString ruta;
        bool existe;
    } casos[] = {
        {archivo, true},
        {QLatin1Char('"') + archivo + QLatin1Char('"'), true},  // quotes do not count
        {carpeta.filePath(QStringLiteral("consultas.qzt")), false},
        {carpeta.path(), false},  // a folder is not a file
        {QString(), false},
    };
    for (const auto& c : casos) EXPECT_EQ(plataforma::ExisteArchivo(c.ruta), c.existe) << c.ruta.toStdString();
}

TEST(FuncionesBasicasExisteArchivo, UnArchivoQueNoSePuedeLeerNoCuenta) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("QZERR.LOG"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Write-only for its owner, the file is there but cannot be read, and ExisteArchivo must then
    // report it as absent.
    QFile::setPermissions(archivo, QFileDevice::WriteOwner);
    EXPECT_FALSE(plataforma::ExisteArchivo(archivo));
}

}  // namespace
