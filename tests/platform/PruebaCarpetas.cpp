// Which folder holds what: a copy in a folder named for it, a copy run from
// its build folder and an installed copy, on real folders laid out as each
// copy finds them.

#include "platform/CarpetasPrograma.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using plataforma::CarpetasPrograma;

// A workstation in a temporary folder: an installed prefix (usr/bin with
// usr/share/quintaro), a build folder with nothing installed beside it, and
// the user's home.
class CarpetasEstacion : public ::testing::Test {
protected:
    // SetUp lays out one workstation under the temporary root: usr/bin with usr/share/quintaro
    // beside it, fuente/build with nothing installed beside it, and the home casa. Among the
    // executable folders used, only usr/bin has a share/quintaro beside it, and only copies run
    // from usr/bin without an override are expected to report instalada().
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        ASSERT_TRUE(QDir().mkpath(ruta("usr/bin")));
        ASSERT_TRUE(QDir().mkpath(ruta("usr/share/quintaro/Styles")));
        ASSERT_TRUE(QDir().mkpath(ruta("fuente/build")));
        ASSERT_TRUE(QDir().mkpath(ruta("casa")));
    }

    // ruta puts a relative path under the temporary root. carpeta adds a final '/' because every
    // folder CarpetasPrograma answers is compared with its trailing slash, e.g. carpeta("usr/bin")
    // is "<root>/usr/bin/".
    QString ruta(const char* relativa) const { return raiz.filePath(QString::fromUtf8(relativa)); }
    QString carpeta(const char* relativa) const { return ruta(relativa) + u'/'; }

    // The Entorno fields go by position: the executable's folder, the QUINTARO_CARPETA override,
    // XDG_DATA_HOME, the home and XDG_STATE_HOME. An empty QString stands for a variable that is
    // not set.
    CarpetasPrograma instalada(
        const QString& datosUsuario = QString(), const QString& estadoUsuario = QString()) const {
        return CarpetasPrograma::segun({ruta("usr/bin"), QString(), datosUsuario, ruta("casa"), estadoUsuario});
    }

    QTemporaryDir raiz;
};

TEST_F(CarpetasEstacion, UnaCopiaInstaladaLeeLoQueTraeYEscribeEnLosDatosDelUsuario) {
    const CarpetasPrograma c = instalada();

    // The copy reads what it ships from the prefix's share folder, and writes its own data and
    // logs under the home's .local/share and .local/state, each with a quintaro subfolder.
    EXPECT_TRUE(c.instalada());
    EXPECT_EQ(c.ejecutables(), carpeta("usr/bin"));
    EXPECT_EQ(c.instalados(), carpeta("usr/share/quintaro"));
    EXPECT_EQ(c.propios(), carpeta("casa/.local/share/quintaro"));
    EXPECT_EQ(c.registros(), carpeta("casa/.local/state/quintaro"));
}

// The general error log: the user's state folder for an installed copy, the
// one folder of everything otherwise; never the temporary folder.
TEST_F(CarpetasEstacion, ElRegistroGeneralVaALaCarpetaDeEstadoDelUsuarioOJuntoAlPrograma) {
    struct Caso {
        const char* caso;
        CarpetasPrograma::Entorno entorno;
        QString esperada;
    };
    // A relative XDG_STATE_HOME ("estado") is ignored in favour of casa/.local/state. A copy run
    // from its build folder logs there even with XDG_STATE_HOME set, and the override names the
    // log folder even for a copy in usr/bin.
    const Caso casos[] = {
        {"instalada",
         {ruta("usr/bin"), QString(), QString(), ruta("casa"), QString()},
         carpeta("casa/.local/state/quintaro")},
        {"instalada con XDG_STATE_HOME",
         {ruta("usr/bin"), QString(), QString(), ruta("casa"), ruta("casa/estado")},
         carpeta("casa/estado/quintaro")},
        {"XDG_STATE_HOME relativa: no vale",
         {ruta("usr/bin"), QString(), QString(), ruta("casa"), QStringLiteral("estado")},
         carpeta("casa/.local/state/quintaro")},
        {"desde su construccion",
         {ruta("fuente/build"), QString(), QString(), ruta("casa"), ruta("casa/estado")},
         carpeta("fuente/build")},
        {"QUINTARO_CARPETA",
         {ruta("usr/bin"), ruta("otra"), QString(), ruta("casa"), ruta("casa/estado")},
         carpeta("otra")},
    };
    // Each case is resolved from its own Entorno, so one case's settings never carry over to the
    // next. The streamed name identifies a failing case.
    for (const Caso& caso : casos)
        EXPECT_EQ(CarpetasPrograma::segun(caso.entorno).registros(), caso.esperada) << caso.caso;
}

TEST_F(CarpetasEstacion, LaCarpetaDelRegistroSeCreaParaSuDueno) {
    const CarpetasPrograma c = instalada();
    ASSERT_TRUE(c.crearRegistros());
    const QFileInfo creada(c.registros());
    ASSERT_TRUE(creada.isDir());
    // Masking away every owner and user bit must leave nothing, so neither group nor others may
    // hold any permission on the new log folder.
    EXPECT_EQ(
        creada.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
        QFileDevice::Permissions());
}

TEST_F(CarpetasEstacion, LosDatosDelUsuarioSiguenAXdgDataHomeSoloCuandoEsAbsoluto) {
    struct Caso {
        const char* caso;
        QString xdgDataHome;
        QString esperada;
    };
    // A trailing '/' on XDG_DATA_HOME must not double the slash. A relative or empty value falls
    // back to casa/.local/share/quintaro.
    const Caso casos[] = {
        {"absoluta", ruta("casa/datos"), carpeta("casa/datos/quintaro")},
        {"con barra final", ruta("casa/datos") + u'/', carpeta("casa/datos/quintaro")},
        {"relativa: no vale", QStringLiteral("datos"), carpeta("casa/.local/share/quintaro")},
        {"vacia", QString(), carpeta("casa/.local/share/quintaro")},
    };
    for (const Caso& caso : casos) EXPECT_EQ(instalada(caso.xdgDataHome).propios(), caso.esperada) << caso.caso;
}

TEST_F(CarpetasEstacion, UnaCopiaEnSuCarpetaDeConstruccionTieneTodoJunto) {
    // XDG data and state are set here, yet a build-folder copy keeps executables, shipped files
    // and its own data in that one folder and is not reported as installed.
    const CarpetasPrograma c = CarpetasPrograma::segun(
        {ruta("fuente/build"), QString(), ruta("casa/datos"), ruta("casa"), ruta("casa/estado")});

    EXPECT_FALSE(c.instalada());
    EXPECT_EQ(c.ejecutables(), carpeta("fuente/build"));
    EXPECT_EQ(c.instalados(), carpeta("fuente/build"));
    EXPECT_EQ(c.propios(), carpeta("fuente/build"));
}

TEST_F(CarpetasEstacion, QuintaroCarpetaNombraUnaSolaCarpetaTambienParaUnaCopiaInstalada) {
    // With the override set, even the usr/bin copy uses the named folder for everything and stops
    // counting as installed.
    const CarpetasPrograma c =
        CarpetasPrograma::segun({ruta("usr/bin"), ruta("otra"), ruta("casa/datos"), ruta("casa"), ruta("casa/estado")});

    EXPECT_FALSE(c.instalada());
    EXPECT_EQ(c.ejecutables(), carpeta("otra"));
    EXPECT_EQ(c.instalados(), carpeta("otra"));
    EXPECT_EQ(c.propios(), carpeta("otra"));
}

TEST_F(CarpetasEstacion, LaCarpetaPropiaSeCreaParaSuDuenoSoloCuandoFalta) {
    const CarpetasPrograma c = instalada();
    // The folder must be absent first, so the call below really creates it rather than finding it.
    ASSERT_FALSE(QFileInfo::exists(c.propios()));

    ASSERT_TRUE(c.crearPropios());
    const QFileInfo creada(c.propios());
    ASSERT_TRUE(creada.isDir());
    // Only the owner's bits may be set: every group and other bit is masked in and must come out
    // clear.
    EXPECT_EQ(
        creada.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther |
                                QFileDevice::WriteGroup | QFileDevice::ExeOther | QFileDevice::ExeGroup),
        QFileDevice::Permissions());

    // Made once; a second call keeps what is in it.
    QFile guardado(c.propios() + QStringLiteral("BASES.TXT"));
    // A file is put in the folder before crearPropios is called again. The second call must still
    // answer true and leave that file in place.
    ASSERT_TRUE(guardado.open(QIODevice::WriteOnly));
    guardado.close();
    EXPECT_TRUE(c.crearPropios());
    EXPECT_TRUE(QFileInfo::exists(guardado.fileName()));
}

TEST_F(CarpetasEstacion, UnaCarpetaPropiaQueNoPuedeCrearseSeContesta) {
    // A file where the data folder's parent should be.
    QFile estorbo(ruta("casa/datos"));
    // A regular file at casa/datos stands where the parent of casa/datos/quintaro would have to
    // be. crearPropios reports this with false rather than throwing.
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();

    EXPECT_FALSE(instalada(ruta("casa/datos")).crearPropios());
}

}  // namespace
