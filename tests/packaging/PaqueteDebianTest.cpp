// The Debian package that "cpack -G DEB" makes from this build: its name,
// its dependencies, what it installs, and the menu entry it brings.

#include "tests/support/Ordenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using prueba::correr;
using prueba::Resultado;

// The name cpack gives the DEB: the package name, QUINTARO_VERSION and amd64, joined by
// underscores.
const QString NombrePaquete = QStringLiteral("quintaro_" QUINTARO_VERSION "_amd64.deb");

// SetUp builds the package again for each test into that test's own temporary folder, so no test
// depends on another's output.
class PaqueteDebian : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        // Uses this build's CPackConfig.cmake and -B so the package is written into carpeta_
        // instead of the build tree.
        const Resultado cpack = correr(
            QStringLiteral(QUINTARO_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(QUINTARO_CONSTRUCCION "/CPackConfig.cmake"), QStringLiteral("-B"), carpeta_.path()},
            {}, 600);
        // An ASSERT in SetUp skips the test body, so a failed build reports cpack's output once
        // instead of a cascade of missing-file failures.
        ASSERT_EQ(cpack.codigo, 0) << cpack.salida.toStdString();
    }

    QString paquete() const { return carpeta_.filePath(NombrePaquete); }

    // dpkg-deb -f prints one control field and trimmed drops its trailing newline; the check is an
    // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    QString campo(const QString& nombre) const {
        const Resultado r = correr(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), paquete(), nombre});
        EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
        return r.salida.trimmed();
    }

    QTemporaryDir carpeta_;
};

// The package names of a Depends field, without versions or alternatives.
QSet<QString> paquetesDe(const QString& dependencias) {
    QSet<QString> nombres;
    for (const QString& dependencia : dependencias.split(u','))
        nombres.insert(dependencia.trimmed().section(u' ', 0, 0));
    return nombres;
}

TEST_F(PaqueteDebian, LlevaElNombreYLaVersionDelPrograma) {
    // On failure, lists the folder's contents so a package under a different name shows up.
    ASSERT_TRUE(QFile::exists(paquete())) << QDir(carpeta_.path()).entryList().join(u' ').toStdString();
    EXPECT_EQ(campo(QStringLiteral("Package")), QStringLiteral("quintaro"));
    EXPECT_EQ(campo(QStringLiteral("Version")), QStringLiteral(QUINTARO_VERSION));
    EXPECT_EQ(campo(QStringLiteral("Architecture")), QStringLiteral("amd64"));
}

TEST_F(PaqueteDebian, DependeDeSusBibliotecasYDeLasPiezasOdbcQueCargaSinEnlazarlas) {
    // Only containment is checked; dependencies beyond the listed ones are allowed.
    const QSet<QString> dependencias = paquetesDe(campo(QStringLiteral("Depends")));
    // Loaded at run time: the driver manager's tools, the embedded engine's
    // driver and Qt's Spanish translations; the rest comes from the linked
    // libraries.
    for (const char* nombre :
         {"libsqliteodbc", "unixodbc", "libodbc2", "libqt6widgets6", "libqt6printsupport6", "libqt6svg6",
          "qt6-translations-l10n", "libxlsxwriter4", "libqt6charts6", "libc6"})
        EXPECT_TRUE(dependencias.contains(QString::fromLatin1(nombre))) << nombre;
}

TEST_F(PaqueteDebian, InstalaElProgramaSusArchivosYSuEntradaDeMenuBajoUsr) {
    const Resultado lista = correr(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), paquete()});
    ASSERT_EQ(lista.codigo, 0) << lista.salida.toStdString();
    QSet<QString> rutas;
    // Each line of the dpkg-deb -c listing ends with the path, so the last space-separated field
    // is kept.
    for (const QString& linea : lista.salida.split(u'\n', Qt::SkipEmptyParts)) rutas.insert(linea.section(u' ', -1));

    for (const char* ruta :
         {"./usr/bin/quintaro", "./usr/share/quintaro/Styles/Vista.cjstyles",
          "./usr/share/quintaro/Styles/Normalitunes.ini", "./usr/share/quintaro/demo-sql/empresa-esquema.sql",
          "./usr/share/quintaro/demo-sql/empresa-datos.sql", "./usr/share/quintaro/demo-sql/estadisticas.sql",
          "./usr/share/applications/quintaro.desktop", "./usr/share/icons/hicolor/scalable/apps/quintaro.svg",
          "./usr/share/metainfo/quintaro.metainfo.xml", "./usr/share/man/man1/quintaro.1.gz",
          "./usr/share/doc/quintaro/copyright", "./usr/share/doc/quintaro/changelog.gz"})
        EXPECT_TRUE(rutas.contains(QString::fromLatin1(ruta))) << ruta;
    // Every entry, folders included, must lie under ./usr/, and none may contain "prueba", which
    // keeps test files out of the package.
    for (const QString& ruta : rutas) {
        EXPECT_TRUE(ruta.startsWith(QStringLiteral("./usr/"))) << ruta.toStdString();
        EXPECT_FALSE(ruta.contains(QStringLiteral("prueba"))) << ruta.toStdString();
    }
}

TEST_F(PaqueteDebian, SuEntradaDeMenuEsValidaYArrancaElProgramaInstaladoConSuIcono) {
    QTemporaryDir raiz;
    // Unpacks into a temporary root so files can be checked at their installed paths without
    // installing the package.
    ASSERT_EQ(correr(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), paquete(), raiz.path()}).codigo, 0);
    const QString entrada = raiz.filePath(QStringLiteral("usr/share/applications/quintaro.desktop"));

    const Resultado validacion = correr(QStringLiteral("desktop-file-validate"), {entrada});
    EXPECT_EQ(validacion.codigo, 0) << validacion.salida.toStdString();
    // Exit code 0 still allows printed hints; requiring empty output makes any message from the
    // validator fail the test.
    EXPECT_TRUE(validacion.salida.trimmed().isEmpty()) << validacion.salida.toStdString();

    QFile archivo(entrada);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(archivo.readAll()).split(u'\n');
    // Returns what follows "clave=" on the first line that starts with it, or an empty string:
    // "Exec=quintaro" gives "quintaro", while "Name[es]=..." never matches "Name".
    const auto valor = [&lineas](const QString& clave) {
        for (const QString& l : lineas)
            if (l.startsWith(clave + u'=')) return l.mid(clave.size() + 1);
        return QString();
    };
    // Exec must be the bare program name, and the file it should find, usr/bin/quintaro, must be
    // executable.
    EXPECT_EQ(valor(QStringLiteral("Exec")), QStringLiteral("quintaro"));
    EXPECT_TRUE(QFileInfo(raiz.filePath(QStringLiteral("usr/bin/quintaro"))).isExecutable());
    // Icon holds a name without extension; the test adds ".svg" and looks for it in the scalable
    // hicolor folder.
    EXPECT_TRUE(QFile::exists(raiz.filePath(
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/") + valor(QStringLiteral("Icon")) +
        QStringLiteral(".svg"))));
    // Categories is split on ';' so "Office" must be a whole entry and not part of a longer one.
    EXPECT_TRUE(valor(QStringLiteral("Categories")).split(u';').contains(QStringLiteral("Office")));
    EXPECT_FALSE(valor(QStringLiteral("Name")).isEmpty());
    EXPECT_FALSE(valor(QStringLiteral("Comment")).isEmpty());
}

// Debian's own checker: no error and no warning (its notes are allowed).
TEST_F(PaqueteDebian, LintianNoEncuentraErroresNiAdvertencias) {
    const Resultado lintian = correr(QStringLiteral("lintian"), {paquete()}, {}, 300);
    EXPECT_EQ(lintian.codigo, 0) << lintian.salida.toStdString();
    // Only lines starting with "E:" or "W:" fail; other tags, such as notes, pass.
    for (const QString& linea : lintian.salida.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(linea.startsWith(QStringLiteral("E:")) || linea.startsWith(QStringLiteral("W:")))
            << linea.toStdString();
}

// Software centres read the AppStream entry; it names the menu entry the
// package installs, and its manual page is one man can show.
TEST_F(PaqueteDebian, SuEntradaAppStreamEsValidaYSuManualSeLee) {
    QTemporaryDir raiz;
    ASSERT_EQ(correr(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), paquete(), raiz.path()}).codigo, 0);
    const QString metainfo = raiz.filePath(QStringLiteral("usr/share/metainfo/quintaro.metainfo.xml"));
    // --no-net keeps validation offline, and --pedantic makes it report even minor issues, yet the
    // exit code must still be 0.
    const Resultado validacion = correr(
        QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo});
    EXPECT_EQ(validacion.codigo, 0) << validacion.salida.toStdString();
    QFile archivo(metainfo);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The launchable id is matched as text, and the desktop file it names must then exist in the
    // unpacked package.
    EXPECT_TRUE(archivo.readAll().contains("<launchable type=\"desktop-id\">quintaro.desktop</launchable>"));
    EXPECT_TRUE(QFile::exists(raiz.filePath(QStringLiteral("usr/share/applications/quintaro.desktop"))));

    // man -l formats the gzip page straight from the extracted file; the page must render and
    // mention QUINTARO_TRAZA_SQL.
    const Resultado manual = correr(
        QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                raiz.filePath(QStringLiteral("usr/share/man/man1/quintaro.1.gz"))});
    EXPECT_EQ(manual.codigo, 0) << manual.salida.toStdString();
    EXPECT_TRUE(manual.salida.contains(QStringLiteral("QUINTARO_TRAZA_SQL"))) << manual.salida.toStdString();
}

}  // namespace
