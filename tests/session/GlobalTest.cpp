/*
 * Checks a freshly built sesion::Global: its default values and its two linked sessions. It also
 * checks the access dialog Global installs, which refuses any connection request and explains why
 * through the scripted dialogs.
 */
#include "platform/Dialogos.h"
#include "session/core/AccesoSinDialogo.h"
#include "session/core/Global.h"
#include "tests/support/DialogosGuion.h"

#include <gtest/gtest.h>

namespace {

TEST(Global, ValoresIniciales) {
    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    EXPECT_EQ(global.gCaja, QStringLiteral("1"));
    EXPECT_EQ(global.gTimeOut, 360);
    EXPECT_TRUE(global.gUsuarioLogeado.isEmpty());
    EXPECT_TRUE(global.gCadenaReporte.isEmpty());
    EXPECT_FALSE(global.DB.gOpenFlag);
    EXPECT_EQ(&global.DB.principal(), &global.DB);
    // The statistics session is another session that knows the main one.
    EXPECT_NE(&global.gEstadisticas(), &global.DB);
    EXPECT_EQ(&global.gEstadisticas().principal(), &global.DB);
    // Repeated calls to gEstadisticas return the same session.
    EXPECT_EQ(&global.gEstadisticas(), &global.gEstadisticas());
}

TEST(Global, SinDialogoDeConexionSeExplicaYNoSeAcepta) {
    prueba::DialogosGuion dialogos;
    sesion::Global global(dialogos);
    ASSERT_NE(global.DB.dialogoAcceso, nullptr);
    QString servidor = QStringLiteral("S"), base, usuario, contrasena;
    int plataforma = 0;
    // The request is refused and the in-out arguments are left unchanged, so servidor still holds
    // "S".
    EXPECT_FALSE(global.DB.dialogoAcceso->pedirConexion(servidor, base, usuario, contrasena, plataforma));
    EXPECT_EQ(servidor, QStringLiteral("S"));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().front().texto, sesion::AccesoSinDialogo::mensaje());
    // The message offers only an accept button, with the exclamation icon.
    EXPECT_EQ(dialogos.mensajes().front().estilo, plataforma::estilo::SoloAceptar | plataforma::estilo::Exclamacion);
}

}  // namespace
