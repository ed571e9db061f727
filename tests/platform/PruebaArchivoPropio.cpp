// The program's own files on real files of a temporary folder: what a new
// file's mode is whatever the umask, what an existing file keeps, and what a
// link, a FIFO or a folder planted at the path gets when links are refused.

#include "platform/ArchivoPropio.h"
#include "tests/support/ModoArchivo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

using prueba::contenido;
using prueba::Mascara;
using prueba::modoDe;
using prueba::NoHay;

using plataforma::ArchivoPropio;
using Enlaces = plataforma::ArchivoPropio::Enlaces;

class ArchivoPropioDelPrograma : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        ruta = carpeta.filePath(QStringLiteral("QZERR.LOG"));
        ajeno = carpeta.filePath(QStringLiteral("de-otro.txt"));
    }

    void escribir(const QString& destino, const QByteArray& texto, QFileDevice::Permissions permisos) const {
        QFile archivo(destino);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(texto);
        archivo.close();
        ASSERT_TRUE(archivo.setPermissions(permisos));
    }

    QTemporaryDir carpeta;
    QString ruta;
    QString ajeno;
};

TEST_F(ArchivoPropioDelPrograma, UnArchivoNuevoEsSoloDeSuDuenoConCualquierMascara) {
    const struct {
        const char* caso;
        QIODevice::OpenMode modo;
        Enlaces enlaces;
    } casos[] = {
        {"agregar", QIODevice::Append, Enlaces::Terminal},
        {"agregar sin seguir enlaces", QIODevice::WriteOnly | QIODevice::Append, Enlaces::Rechazar},
        {"reemplazar", QIODevice::WriteOnly | QIODevice::Truncate, Enlaces::Rechazar},
        {"leer y escribir", QIODevice::ReadWrite, Enlaces::Rechazar},
        {"solo nuevo", QIODevice::NewOnly, Enlaces::Rechazar},
        {"texto", QIODevice::Append | QIODevice::Text, Enlaces::Terminal},
    };
    for (const mode_t mascara : {mode_t{022}, mode_t{0}}) {
        const Mascara conMascara(mascara);
        for (const auto& caso : casos) {
            QFile::remove(ruta);
            ArchivoPropio archivo(ruta, caso.enlaces);
            ASSERT_TRUE(archivo.open(caso.modo)) << caso.caso << ": " << archivo.errorString().toStdString();
            EXPECT_EQ(archivo.write("linea\r\n"), 7) << caso.caso;
            archivo.close();
            EXPECT_EQ(modoDe(ruta), mode_t{0600}) << caso.caso << ", umask " << std::oct << mascara;
            EXPECT_EQ(contenido(ruta), "linea\r\n") << caso.caso;
        }
    }
}

TEST_F(ArchivoPropioDelPrograma, UnArchivoQueYaExisteConservaSuModo) {
    escribir(
        ruta, "primera\n",
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ArchivoPropio archivo(ruta, Enlaces::Rechazar);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Append));
    archivo.write("segunda\n");
    archivo.close();
    EXPECT_EQ(modoDe(ruta), mode_t{0644});
    EXPECT_EQ(contenido(ruta), "primera\nsegunda\n");

    // Only a new one is asked for: the existing file is left alone.
    ArchivoPropio nuevo(ruta);
    EXPECT_FALSE(nuevo.open(QIODevice::NewOnly));
    EXPECT_EQ(contenido(ruta), "primera\nsegunda\n");
}

TEST_F(ArchivoPropioDelPrograma, LeerNoCreaNada) {
    ArchivoPropio archivo(ruta);
    EXPECT_FALSE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(modoDe(ruta), NoHay);
}

// What another user plants at a file's path is not written through, nor
// created: a link to a file, a dangling one, a FIFO, a folder; for the
// trace, which may name a terminal, a link is refused all the same.
TEST_F(ArchivoPropioDelPrograma, LoQueSePlantaEnLaRutaNoSeSigue) {
    struct Caso {
        const char* caso;
        std::function<void()> plantar;
        Enlaces enlaces;
        bool abre;
        QByteArray ajenoDespues;  // the file of the other user's choosing
    };
    const QFileDevice::Permissions permisosAjeno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const Caso casos[] = {
        {"enlace a un archivo",
         [&] {
             escribir(ajeno, "de otro\n", permisosAjeno);
             QFile::link(ajeno, ruta);
         },
         Enlaces::Rechazar, false, "de otro\n"},
        {"enlace colgante", [&] { QFile::link(ajeno, ruta); }, Enlaces::Rechazar, false, "<sin archivo>"},
        {"fifo", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(ruta).constData(), 0666), 0); }, Enlaces::Rechazar, false,
         "<sin archivo>"},
        {"carpeta", [&] { QDir().mkdir(ruta); }, Enlaces::Rechazar, false, "<sin archivo>"},
        {"enlace a un archivo, donde se admite una terminal",
         [&] {
             escribir(ajeno, "de otro\n", permisosAjeno);
             QFile::link(ajeno, ruta);
         },
         Enlaces::Terminal, false, "de otro\n"},
        {"enlace colgante, donde se admite una terminal", [&] { QFile::link(ajeno, ruta); }, Enlaces::Terminal, false,
         "<sin archivo>"},
        {"enlace a una terminal", [&] { QFile::link(QStringLiteral("/dev/null"), ruta); }, Enlaces::Terminal, false,
         "<sin archivo>"},
    };
    for (const Caso& caso : casos) {
        QFile::remove(ruta);
        QDir().rmdir(ruta);
        QFile::remove(ajeno);
        caso.plantar();

        ArchivoPropio archivo(ruta, caso.enlaces);
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(archivo.open(QIODevice::WriteOnly | QIODevice::Append), caso.abre) << caso.caso;
        EXPECT_LT(reloj.elapsed(), 5000) << caso.caso << ": the opening must not wait for a reader";
        if (archivo.isOpen()) archivo.write("escrito\n");
        archivo.close();

        EXPECT_EQ(contenido(ajeno), caso.ajenoDespues) << caso.caso;
        if (!caso.abre) {
            EXPECT_FALSE(archivo.errorString().isEmpty()) << caso.caso;
        }
    }
}

// A terminal named by its own path takes the trace; no other file of the
// program is written to a device.
TEST_F(ArchivoPropioDelPrograma, SoloLaTrazaSeEscribeEnUnaTerminal) {
    ArchivoPropio traza(QStringLiteral("/dev/null"), Enlaces::Terminal);
    EXPECT_TRUE(traza.open(QIODevice::Append | QIODevice::Text)) << traza.errorString().toStdString();
    ArchivoPropio registro(QStringLiteral("/dev/null"));
    EXPECT_FALSE(registro.open(QIODevice::Append));
}

}  // namespace
