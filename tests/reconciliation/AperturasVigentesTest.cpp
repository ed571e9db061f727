// The openings in force as a load reads them, in the log's order: a
// reconciliation opened twice tells of its first opening, its identifier
// found whatever blanks follow it; one whose account the user may not see
// still counts as open but tells nothing.

#include "reconciliation/core/AperturasVigentes.h"

#include <gtest/gtest.h>

namespace {

using conciliacion::AperturasVigentes;

TEST(AperturasVigentesLectura, UnaConciliacionAbiertaDosVecesCuentaSuPrimeraApertura) {
    AperturasVigentes vigentes;
    vigentes.agregar(
        QStringLiteral("  12"), QStringLiteral("ayer a la tarde"), QStringLiteral("MGOMEZ en PC:A"),
        QStringLiteral(" primera "));
    vigentes.agregar(
        QStringLiteral("  12  "), QStringLiteral("hoy"), QStringLiteral("JPEREZ en PC:B"), QStringLiteral("segunda"));
    vigentes.agregar(QStringLiteral("  13"), QStringLiteral("antes"), QStringLiteral("X"), QString(), false);

    const QDate hoy(2024, 4, 20);
    EXPECT_EQ(
        vigentes.textoAyuda(QStringLiteral("  12   "), hoy),
        QStringLiteral("desde ayer a la tarde, MGOMEZ en PC:A: primera"));
    EXPECT_EQ(vigentes.cantidad(), 2);
    EXPECT_TRUE(vigentes.contiene(QStringLiteral("  12")));
    // The hidden one is open, and says nothing of itself.
    EXPECT_TRUE(vigentes.contiene(QStringLiteral("  13")));
    EXPECT_EQ(vigentes.textoAyuda(QStringLiteral("  13"), hoy), QString());
    EXPECT_FALSE(vigentes.contiene(QStringLiteral("  14")));
}

}  // namespace
