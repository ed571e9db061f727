// A file replaced whole, on real files of a temporary folder: the old file
// stays until the new one is put in place, no temporary outlives a failure,
// the new file gets a saved document's mode, and a link at the destination
// is never written through.

#include "platform/ArchivoReemplazado.h"
#include "platform/RuntimeError.h"
#include "tests/support/ModoArchivo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

using prueba::contenido;
using prueba::Mascara;
using prueba::modoDe;
using prueba::NoHay;

using plataforma::ArchivoReemplazado;
using plataforma::RuntimeError;

class ArchivoReemplazadoEnCarpeta : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        destino = carpeta.filePath(QStringLiteral("abril.xlsx"));
        victima = carpeta.filePath(QStringLiteral("victima.txt"));
    }

    static void escribir(const QString& ruta, const QByteArray& texto) {
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(archivo.write(texto), texto.size());
    }

    // Every name in the folder but the ones the test made itself.
    QStringList sobrantes(const QStringList& propios) const {
        QStringList nombres =
            QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& propio : propios) nombres.removeAll(propio);
        return nombres;
    }

    QTemporaryDir carpeta;
    QString destino;
    QString victima;
};

// Until it is put in place the old file reads as it was; a run that ends
// before (a failure, an exception) leaves it so, with nothing beside it.
TEST_F(ArchivoReemplazadoEnCarpeta, ElViejoQuedaHastaColocarYUnaFallaNoDejaTemporal) {
    escribir(destino, "libro viejo");
    {
        ArchivoReemplazado nuevo(destino);
        escribir(nuevo.rutaDeEscritura(), "libro nuevo a medias");
        EXPECT_TRUE(nuevo.temporal().startsWith(ArchivoReemplazado::prefijoTemporal(destino)));
        EXPECT_EQ(modoDe(nuevo.temporal()), mode_t(0600));  // while written, its owner's alone
        EXPECT_EQ(contenido(destino), QByteArray("libro viejo"));
    }
    EXPECT_EQ(contenido(destino), QByteArray("libro viejo"));
    EXPECT_EQ(sobrantes({QStringLiteral("abril.xlsx")}), QStringList());

    {
        ArchivoReemplazado nuevo(destino);
        escribir(nuevo.rutaDeEscritura(), "libro nuevo");
        nuevo.colocar();
    }
    EXPECT_EQ(contenido(destino), QByteArray("libro nuevo"));
    EXPECT_EQ(sobrantes({QStringLiteral("abril.xlsx")}), QStringList());
}

// The temporary is written through its descriptor: a name put in its place
// by someone else, a link above all, never receives the content.
TEST_F(ArchivoReemplazadoEnCarpeta, SeEscribeElTemporalMismoAunqueCambieSuNombre) {
    escribir(victima, "ajeno");
    ArchivoReemplazado nuevo(destino);
    ASSERT_EQ(::unlink(QFile::encodeName(nuevo.temporal()).constData()), 0);
    ASSERT_TRUE(QFile::link(victima, nuevo.temporal()));
    escribir(nuevo.rutaDeEscritura(), "libro nuevo");
    EXPECT_EQ(contenido(victima), QByteArray("ajeno"));
}

// The mode a document the user saves gets, whatever the umask.
TEST_F(ArchivoReemplazadoEnCarpeta, ElColocadoTieneElModoDeUnDocumentoGuardado) {
    for (const mode_t mascara : {mode_t(022), mode_t(027), mode_t(077), mode_t(0)}) {
        const Mascara fijada(mascara);
        ArchivoReemplazado nuevo(destino);
        escribir(nuevo.rutaDeEscritura(), "libro");
        nuevo.colocar();
        EXPECT_EQ(modoDe(destino), mode_t(0666 & ~mascara)) << std::oct << mascara;
    }
}

// A link (to a file or to nothing) or a folder at the destination is refused
// before anything is written, and left as it was; so is one put there while
// the new file was being written.
TEST_F(ArchivoReemplazadoEnCarpeta, UnEnlaceOUnaCarpetaEnElDestinoSeRechazan) {
    const QString nadie = carpeta.filePath(QStringLiteral("no-existe.xlsx"));
    const struct {
        const char* caso;
        std::function<void()> plantar;
        const char* motivo;
    } casos[] = {
        {"enlace a un archivo", [&] { ASSERT_TRUE(QFile::link(victima, destino)); }, "es un enlace simbólico"},
        {"enlace colgante", [&] { ASSERT_TRUE(QFile::link(nadie, destino)); }, "es un enlace simbólico"},
        {"carpeta", [&] { ASSERT_TRUE(QDir().mkdir(destino)); }, "no es un archivo común"},
    };
    for (const bool durante : {false, true}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.caso) + (durante ? " (durante)" : " (antes)"));
            escribir(victima, "ajeno");
            QString motivo;
            try {
                std::optional<ArchivoReemplazado> nuevo;
                if (durante) nuevo.emplace(destino);
                caso.plantar();
                if (!durante) nuevo.emplace(destino);
                escribir(nuevo->rutaDeEscritura(), "libro");
                nuevo->colocar();
            } catch (const RuntimeError& error) {
                motivo = error.Description();
            }
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(caso.motivo))) << motivo.toStdString();
            EXPECT_TRUE(motivo.contains(destino)) << motivo.toStdString();
            EXPECT_EQ(contenido(victima), QByteArray("ajeno"));
            EXPECT_EQ(modoDe(nadie), NoHay);
            EXPECT_EQ(sobrantes({QStringLiteral("abril.xlsx"), QStringLiteral("victima.txt")}), QStringList());
            (void)QFile::remove(destino);
            (void)QDir().rmdir(destino);
        }
    }
}

// A temporary left by a killed run does not stop the next one, which takes
// another name and puts its file in place.
TEST_F(ArchivoReemplazadoEnCarpeta, UnTemporalDeUnaCorridaMuertaNoEstorba) {
    escribir(destino, "libro viejo");
    const QString muerto = ArchivoReemplazado::prefijoTemporal(destino) + QStringLiteral("abc");
    escribir(muerto, "a medias");
    ArchivoReemplazado nuevo(destino);
    EXPECT_NE(nuevo.temporal(), muerto);
    escribir(nuevo.rutaDeEscritura(), "libro nuevo");
    nuevo.colocar();
    EXPECT_EQ(contenido(destino), QByteArray("libro nuevo"));
    EXPECT_EQ(contenido(muerto), QByteArray("a medias"));
}

}  // namespace
