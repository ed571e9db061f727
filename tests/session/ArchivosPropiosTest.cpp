// Every file the program creates, made by the program's own routines in a
// program folder of the test's own on a workstation whose umask gives new
// files 644: each is its owner's alone, and so is each folder it makes.

#include "tests/support/EntornoFijado.h"
#include "data/ErroresGenerales.h"
#include "lookup/core/ArchivoAnchos.h"
#include "lookup/core/ArchivoConsultas.h"
#include "platform/RuntimeError.h"
#include "platform/ado/TrazaSql.h"
#include "session/demo/BaseDemo.h"
#include "session/core/ConexionesRegistradas.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/ModoArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace {

using prueba::contenido;
using prueba::modoDe;

class ArchivosPropios : public ::testing::Test {
protected:
    ArchivosPropios() : mascaraAnterior_(umask(022)) {}
    ~ArchivosPropios() override { umask(mascaraAnterior_); }

    void SetUp() override {
        ASSERT_TRUE(programa.isValid());
        global.terminarPrograma = [] {};
    }

    QString ruta(const QString& relativa) const { return programa.filePath(relativa); }

    mode_t mascaraAnterior_;
    QTemporaryDir programa;
    prueba::EntornoFijado entorno{[this](plataforma::Entorno& e) {
        e.carpeta = programa.path();
        e.trazaSql = programa.filePath(QStringLiteral("traza.sql"));
    }};
    prueba::DialogosGuion dialogos;
    sesion::Global global{dialogos};
};

TEST_F(ArchivosPropios, CadaArchivoQueCreaEsSoloDeSuDueno) {
    struct Caso {
        const char* caso;
        std::function<void()> crear;
        std::vector<const char*> archivos;
        mode_t modo;
    };
    const Caso casos[] = {
        // The first start on the demo: its databases (with the engine's log
        // and index while the session is open), the lookup definitions and
        // the statement trace.
        {"arranque en la demo",
         [this] {
             global.lineaComandos = [] { return sesion::BaseDemo::preparar(); };
             sesion::InicioSistema(global, 3);
         },
         {"demo/ZANTAR_DEMO.db", "demo/ZANTAR_DEMO.db-wal", "demo/ZANTAR_DEMO.db-shm", "demo/QZ_ESTADISTICAS.db",
          "consultas.qzt", "traza.sql"},
         0600},
        {"carpeta de la demo", [] {}, {"demo"}, 0700},
        {"lista de conexiones",
         [this] {
             sesion::ConexionesRegistradas(programa.path() + u'/')
                 .GrabarConexion(
                     QStringLiteral("EMPRESA01 / SRV01"), QStringLiteral("EMPRESA01"), QStringLiteral("EMPRESA01"),
                     QStringLiteral("EMPRESA01"), QStringLiteral("SRV01"), global.gUtilidades);
         },
         {"BASES.TXT"},
         0600},
        {"anchos de la busqueda",
         [this] {
             ASSERT_TRUE(
                 consultas::ArchivoAnchos(programa.path() + u'/').grabar(QStringLiteral("MA_CUENTAS"), {1200, 3400}));
         },
         {"CONSULTASLEN.QZT"},
         0600},
        {"registro de la sesion",
         [this] { global.DB.TratamientoErrores(plataforma::RuntimeError(5, QStringLiteral("x"))); },
         {"QZERR.LOG"},
         0600},
        {"registro general",
         [this] {
             QFile::remove(ruta(QStringLiteral("QZERR.LOG")));
             datos::TratamientoErroresGeneral(global.DB, plataforma::RuntimeError(5, QStringLiteral("x")));
         },
         {"QZERR.LOG"},
         0600},
    };
    for (const Caso& caso : casos) {
        caso.crear();
        for (const char* archivo : caso.archivos)
            EXPECT_EQ(modoDe(ruta(QString::fromLatin1(archivo))), caso.modo)
                << caso.caso << ": " << archivo << " " << std::oct << modoDe(ruta(QString::fromLatin1(archivo)));
    }
    EXPECT_TRUE(global.DB.gOpenFlag);
}

// What another user (or a program of the user's) plants at one of the
// program's file names, a link to a file of theirs or a dangling one, is
// never written through, and a dangling link's target is never created.
TEST_F(ArchivosPropios, NingunArchivoSeEscribeATravesDeUnEnlace) {
    struct Caso {
        const char* archivo;
        std::function<void()> escribir;
    };
    const Caso casos[] = {
        {"traza.sql", [] { ado::TrazaSql::anotar(QStringLiteral("SELECT 1")); }},
        {"consultas.qzt",
         [this] { consultas::ArchivoConsultas(ruta(QStringLiteral("consultas.qzt"))).agregarIncorporadas(); }},
        {"BASES.TXT",
         [this] {
             sesion::ConexionesRegistradas(programa.path() + u'/')
                 .GrabarConexion(
                     QStringLiteral("EMPRESA01 / SRV01"), QStringLiteral("EMPRESA01"), QStringLiteral("EMPRESA01"),
                     QStringLiteral("EMPRESA01"), QStringLiteral("SRV01"), global.gUtilidades);
         }},
        {"CONSULTASLEN.QZT",
         [this] { consultas::ArchivoAnchos(programa.path() + u'/').grabar(QStringLiteral("MA_CUENTAS"), {1200}); }},
        {"QZERR.LOG", [this] { global.DB.TratamientoErrores(plataforma::RuntimeError(5, QStringLiteral("x"))); }},
    };
    for (const bool colgante : {false, true}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.archivo) + (colgante ? " colgante" : ""));
            const QString nombre = ruta(QString::fromLatin1(caso.archivo));
            const QString victima = ruta(QStringLiteral("ajeno-") + QString::fromLatin1(caso.archivo));
            QFile::remove(nombre);
            QFile::remove(victima);
            if (!colgante) {
                QFile f(victima);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("ajeno\n");
            }
            ASSERT_TRUE(QFile::link(victima, nombre));
            try {
                caso.escribir();
            } catch (const plataforma::RuntimeError&) {
                // a file that cannot be written may be reported; it must not be written
            }
            // (The widths file is written aside and renamed: the link itself
            // is replaced, which writes nothing through it.)
            EXPECT_EQ(contenido(victima), colgante ? QByteArray("<sin archivo>") : QByteArray("ajeno\n"));
        }
    }
}

// A file the user already has keeps the mode they gave it.
TEST_F(ArchivosPropios, UnArchivoQueYaTeniaSigueComoEstaba) {
    const QString lista = ruta(QStringLiteral("BASES.TXT"));
    QFile existente(lista);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    ASSERT_TRUE(existente.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));

    sesion::ConexionesRegistradas(programa.path() + u'/')
        .GrabarConexion(
            QStringLiteral("A / B"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"),
            global.gUtilidades);
    EXPECT_EQ(modoDe(lista), mode_t{0640});
    EXPECT_GT(QFileInfo(lista).size(), 0);
}

}  // namespace
