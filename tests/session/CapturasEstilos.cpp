// Draws the main window on the demo database once per skin, offscreen, and
// saves the pictures into the folder given as the first argument, so that
// the looks can be compared (docs/estilo-*.png); then "Control de Acceso"
// with two registered connections (docs/control-de-acceso.png).
//
//     capturas_estilos docs

#include "reconciliation/FrmOpenConc.h"
#include "session/core/ConexionesRegistradas.h"
#include "session/core/Global.h"
#include "session/ui/frmAcceso.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/EntornoPruebas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Pairs the number written as the Styles value in cn000pr.ini with the name that goes into the
// picture's file name.
struct Piel {
    int numero;
    const char* nombre;
};

// The skins are rendered in this order, and each one gives one estilo-<numero>-<nombre>.png.
constexpr Piel pieles[] = {
    {1, "vista"}, {2, "winxp-luna"}, {3, "winxp-royale"}, {4, "itunes"}, {5, "office2007"},
};

// Creates <carpeta>/Styles and copies into it every file of the style folder fixed at build time,
// returning false at the first failure. QFile::copy does not overwrite an existing file, so this
// expects a fresh folder, which main supplies through a new QTemporaryDir.
bool prepararCarpeta(const QString& carpeta) {
    const QDir fuente(QStringLiteral(QUINTARO_ESTILOS_FUENTE));
    if (!QDir().mkpath(carpeta + QStringLiteral("/Styles"))) return false;
    for (const QString& nombre : fuente.entryList(QDir::Files))
        if (!QFile::copy(fuente.filePath(nombre), carpeta + QStringLiteral("/Styles/") + nombre)) return false;
    return true;
}

// Truncates cn000pr.ini so that only the current skin stays, with a single section named after the
// upper-cased user plus "Styles" and CR LF line ends. For example, user jperez with skin 3 writes
// "[JPEREZStyles]\r\nStyles=3\r\n".
bool elegirPiel(const QString& carpeta, const QString& usuario, int numero) {
    QFile ini(carpeta + QStringLiteral("/cn000pr.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    ini.write(QStringLiteral("[%1Styles]\r\nStyles=%2\r\n").arg(usuario.toUpper()).arg(numero).toUtf8());
    return true;
}

// Writes two records to BASES.TXT in carpeta, each keyed by clave(base, server) and using the base
// name as user and password too. It then shows frmAcceso and saves its picture, returning false if
// the window is never exposed or the save fails.
bool capturarAcceso(const QString& carpeta, const QString& destino) {
    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    const sesion::ConexionesRegistradas lista(carpeta + QStringLiteral("/"));
    const QString conexiones[][2] = {
        {QStringLiteral("ZANTAR_DEMO"), QStringLiteral("demo")},
        {QStringLiteral("EMPRESA01"), QStringLiteral("srvcontable\\zantar:1450")}};
    for (const auto& c : conexiones)
        lista.GrabarConexion(
            sesion::ConexionesRegistradas::clave(c[0], c[1]), c[0], c[0], c[0], c[1], global.gUtilidades);
    // The dialog is built only after both records are on disk.
    sesion::frmAcceso dialogo(global.DB);
    dialogo.show();
    // The grab is taken only once the window is exposed, so the picture shows a painted window.
    if (!QTest::qWaitForWindowExposed(&dialogo)) return false;
    const QString archivo = destino + QStringLiteral("/control-de-acceso.png");
    if (!dialogo.grab().save(archivo)) return false;
    std::printf("%s\n", qPrintable(archivo));
    return true;
}

}  // namespace

// The usage error returns 2 and setup failures return 1, so the two can be told apart.
int main(int argc, char** argv) {
    prueba::fijarEntorno();
    QApplication aplicacion(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: capturas_estilos <carpeta>\n");
        return 2;
    }
    const QString destino = QString::fromLocal8Bit(argv[1]);
    // A temporary folder serves as the program folder and is removed when main returns.
    QTemporaryDir programa;
    prueba::CopiaDemo demo;
    if (!programa.isValid() || !demo.valida() || !prepararCarpeta(programa.path())) {
        std::fprintf(stderr, "no se pudo preparar la carpeta del programa\n");
        return 1;
    }
    // For the rest of main, Entorno's carpeta points at the temporary folder, so the program
    // folder there is the one holding the copied Styles and the cn000pr.ini that elegirPiel
    // writes.
    const prueba::EntornoFijado carpeta([&](plataforma::Entorno& e) { e.carpeta = programa.path(); });
    for (const Piel& piel : pieles) {
        // Each skin gets its own Global and window. The INI is rewritten after the Global exists,
        // because the user name comes from its gDatosEquipo, but before the window is built.
        prueba::DialogosGuion dialogos;
        sesion::Global global(dialogos);
        if (!elegirPiel(programa.path(), global.gDatosEquipo.usuarioEstacion(), piel.numero)) return 1;
        // The window gets the demo copy's command line instead of the process's own.
        global.lineaComandos = [&demo] { return demo.lineaComandos(); };
        conciliacion::FrmOpenConc ventana(global, dialogos);
        ventana.cargar();
        // Every picture has the same size, so the skins can be compared side by side.
        ventana.resize(960, 560);
        ventana.show();
        if (!QTest::qWaitForWindowExposed(&ventana)) return 1;
        const QString archivo =
            destino + QStringLiteral("/estilo-%1-%2.png").arg(piel.numero).arg(QString::fromLatin1(piel.nombre));
        // A failed save stops the run with 1, and the skins after it are not rendered.
        if (!ventana.grab().save(archivo)) return 1;
        std::printf("%s\n", qPrintable(archivo));
    }
    // The access dialog is captured last, and the exit code is 0 only if this capture succeeds as
    // well.
    return capturarAcceso(programa.path(), destino) ? 0 : 1;
}
