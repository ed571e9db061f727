/*
 * Checks three helpers of the utility component. Teclado::buscarCampo finds a box by its "campo"
 * property, and ArchivoIni::leer reads an INI value, covering case, quotes, empty and repeated
 * keys, comments, a missing file, a bare file name resolved in the program folder, and a Latin-1
 * file. DatosEquipo reports the workstation. The INI fixture writes its file into a fresh
 * temporary folder before every test.
 */
#include "tests/support/EntornoFijado.h"
#include "session/utility_component/ArchivoIni.h"
#include "session/utility_component/DatosEquipo.h"
#include "session/utility_component/Teclado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// ---- field finding -----------------------------------------------------------

TEST(ComponenteUtilidadesTeclado, BuscarCampoDaElIndiceDeLaCajaSinMirarMayusculas) {
    // cajas owns the boxes, and lista holds raw pointers that stay valid while cajas lives.
    std::vector<std::unique_ptr<QObject>> cajas;
    QList<QObject*> lista;
    for (const char* campo : {"Cuenta", "Fecha"}) {
        cajas.push_back(std::make_unique<QObject>());
        cajas.back()->setProperty("campo", QString::fromLatin1(campo));
        lista << cajas.back().get();
    }
    // After the null entry is prepended, Cuenta sits at index 1 and Fecha at 2. The expected
    // indexes count the null entry, so the result is the position in the list as given.
    lista.prepend(nullptr);  // a box that is gone does not stop the search
    const utilidades::Teclado teclado;
    EXPECT_EQ(teclado.buscarCampo(QStringLiteral("Cuenta"), lista), 1);
    EXPECT_EQ(teclado.buscarCampo(QStringLiteral("FECHA"), lista), 2);
    // An unknown name and an empty list both give -1.
    EXPECT_EQ(teclado.buscarCampo(QStringLiteral("Importe"), lista), -1);
    EXPECT_EQ(teclado.buscarCampo(QStringLiteral("Cuenta"), {}), -1);
}

// ---- INI files -------------------------------------------------------------------

class ComponenteUtilidadesLecturaIni : public ::testing::Test {
protected:
    // The file mixes a comment line, spaces around '=', a quoted value, an empty value, a repeated
    // key and a commented-out key, all with CR LF ends.
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        escribir(
            "cn000pr.ini",
            "; estilos por usuario\r\n"
            "[JPEREZStyles]\r\n"
            "Styles = 3\r\n"
            "\r\n"
            "[General]\r\n"
            "Empresa=\"Distribuidora del Litoral\"\r\n"
            "Vacio=\r\n"
            "Clave=primera\r\n"
            "Clave=segunda\r\n"
            "; Oculta=si\r\n");
    }

    // Creates or overwrites a file in the temporary folder. A failed ASSERT here only leaves this
    // helper, not the test.
    void escribir(const char* nombre, const QByteArray& contenido) {
        QFile archivo(carpeta.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
    }

    QString ruta(const char* nombre) const { return carpeta.filePath(QString::fromLatin1(nombre)); }

    QTemporaryDir carpeta;
    // leer is called on a const object.
    const utilidades::ArchivoIni ini{};
};

TEST_F(ComponenteUtilidadesLecturaIni, LeeSeccionesYClavesSinMirarMayusculas) {
    // Each row gives section, key and expected text, and "predeterminado" is the default passed to
    // leer, so it shows where nothing was found.
    const struct {
        const char* seccion;
        const char* clave;
        const char* esperado;
    } casos[] = {
        {"JPEREZStyles", "Styles", "3"},
        {"jperezstyles", "STYLES", "3"},
        {"General", "Empresa", "Distribuidora del Litoral"},  // quotes dropped
        {"General", "Vacio", ""},                             // empty, not the default
        {"General", "Clave", "primera"},                      // first one wins
        {"General", "Oculta", "predeterminado"},              // commented out
        {"General", "Styles", "predeterminado"},              // key of another section
        {"MGOMEZStyles", "Styles", "predeterminado"},
    };
    // The section and key are streamed on failure so the failing row can be identified.
    for (const auto& c : casos)
        EXPECT_EQ(
            ini.leer(
                ruta("cn000pr.ini"), QString::fromLatin1(c.seccion), QString::fromLatin1(c.clave),
                QStringLiteral("predeterminado")),
            QString::fromLatin1(c.esperado))
            << c.seccion << "/" << c.clave;
}

// A missing file gives back the default that was passed in.
TEST_F(ComponenteUtilidadesLecturaIni, SinArchivoDaElPredeterminado) {
    EXPECT_EQ(
        ini.leer(ruta("no-existe.ini"), QStringLiteral("General"), QStringLiteral("x"), QStringLiteral("1")),
        QStringLiteral("1"));
}

TEST_F(ComponenteUtilidadesLecturaIni, UnNombreSinCarpetaSeBuscaEnLaCarpetaDelPrograma) {
    // Only inside this test's scope, Entorno's carpeta points at the temporary folder, so the bare
    // name "cn000pr.ini" is resolved there and finds Styles = 3.
    const prueba::EntornoFijado programa{[&](plataforma::Entorno& e) { e.carpeta = carpeta.path(); }};
    EXPECT_EQ(
        ini.leer(
            QStringLiteral("cn000pr.ini"), QStringLiteral("JPEREZStyles"), QStringLiteral("Styles"),
            QStringLiteral("1")),
        QStringLiteral("3"));
}

TEST_F(ComponenteUtilidadesLecturaIni, UnArchivoEnLatin1SeLeeIgual) {
    // The bytes are single-byte Latin-1, not UTF-8. The literal is split after each hex escape so
    // that a following letter such as 'a' is not read as another hex digit.
    escribir(
        "latin1.ini", QByteArray("[Empresa]\nNombre=Compa\xF1"
                                 "\xED"
                                 "a del A\xF1"
                                 "o\n"));
    EXPECT_EQ(
        ini.leer(ruta("latin1.ini"), QStringLiteral("Empresa"), QStringLiteral("Nombre"), {}),
        QStringLiteral("Compañía del Año"));
}

// ---- workstation data ------------------------------------------------------------

TEST(ComponenteUtilidadesDatosEquipo, DaNombreDeMaquinaUsuarioYCarpetaParaElLog) {
    // The test needs only a non-empty machine name and user, and a log folder that exists and ends
    // with '/'.
    const utilidades::DatosEquipo equipo;
    EXPECT_FALSE(equipo.nombreMaquina().isEmpty());
    EXPECT_FALSE(equipo.usuarioEstacion().isEmpty());
    const QString carpeta = equipo.carpetaLogErrores();
    EXPECT_TRUE(carpeta.endsWith(QLatin1Char('/'))) << carpeta.toStdString();
    EXPECT_TRUE(QFileInfo(carpeta).isDir()) << carpeta.toStdString();
}

}  // namespace
