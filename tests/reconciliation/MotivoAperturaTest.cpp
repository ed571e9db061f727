// The reason of a momentary opening against the log column's size: what a
// text takes there, what of a typed or pasted piece may stay, and the text
// as it is written.

#include "reconciliation/core/MotivoApertura.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using conciliacion::MotivoApertura;

TEST(MotivoApertura, CadaSaltoDeLineaOcupaDos) {
    EXPECT_EQ(MotivoApertura::largoGuardado(QString()), 0);
    EXPECT_EQ(MotivoApertura::largoGuardado(QStringLiteral("abc")), 3);
    EXPECT_EQ(MotivoApertura::largoGuardado(QStringLiteral("a\nb")), 4);
    // A cursor's selection ends its lines with the paragraph separator.
    EXPECT_EQ(MotivoApertura::largoGuardado(QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + u'b'), 4);

    const MotivoApertura motivo(5);
    EXPECT_TRUE(motivo.cabe(QStringLiteral("abcde")));
    EXPECT_FALSE(motivo.cabe(QStringLiteral("abcdef")));
    EXPECT_TRUE(motivo.cabe(QStringLiteral("ab\nc")));
    EXPECT_FALSE(motivo.cabe(QStringLiteral("abc\nd")));
    EXPECT_EQ(MotivoApertura().largoMaximo(), 500);
}

TEST(MotivoApertura, SoloBlancosNoEsMotivo) {
    for (const char* vacio : {"", " ", "\n\n", "\t\t", " \n\t \n"})
        EXPECT_TRUE(MotivoApertura::vacio(QString::fromUtf8(vacio))) << '"' << vacio << '"';
    EXPECT_FALSE(MotivoApertura::vacio(QStringLiteral("  x  ")));
}

TEST(MotivoApertura, SeGuardaConRetornoYAvanceYSinRecortar) {
    EXPECT_EQ(MotivoApertura::comoSeGuarda(QStringLiteral("  uno\ndos\n")), QStringLiteral("  uno\r\ndos\r\n"));
    EXPECT_EQ(MotivoApertura::comoSeGuarda(QStringLiteral("sin saltos ")), QStringLiteral("sin saltos "));
}

// What the box holds after a change (`texto`, the added piece in it) and
// what of the piece stays, in a column of ten.
struct CasoAgregado {
    const char* nombre;
    QString texto;
    QString agregado;
    QString queda;
};

class MotivoAperturaLoQueQueda : public ::testing::TestWithParam<CasoAgregado> {};

TEST_P(MotivoAperturaLoQueQueda, SeLimpiaYSeCortaDondeTerminaLaColumna) {
    const CasoAgregado& caso = GetParam();
    EXPECT_EQ(MotivoApertura(10).loQueQueda(caso.texto, caso.agregado), caso.queda);
}

const QString Cara = QString::fromUtf8("\xF0\x9F\x98\x80");  // a surrogate pair

INSTANTIATE_TEST_SUITE_P(
    Casos, MotivoAperturaLoQueQueda,
    ::testing::Values(
        CasoAgregado{"CabeEntero", QStringLiteral("abcdef"), QStringLiteral("def"), QStringLiteral("def")},
        CasoAgregado{
            "LoAnteriorQuedaEntero", QStringLiteral("12345678pqrs"), QStringLiteral("pqrs"), QStringLiteral("pq")},
        CasoAgregado{"UnSaltoOcupaDos", QStringLiteral("1234567\nxy"), QStringLiteral("\nxy"), QStringLiteral("\nx")},
        CasoAgregado{
            "SinControlesYTabComoBlanco", QStringLiteral("a\tb") + QChar(7), QStringLiteral("a\tb") + QChar(7),
            QStringLiteral("a b")},
        CasoAgregado{"NoPartePares", QStringLiteral("123456789") + Cara, Cara, QString()},
        CasoAgregado{"ElParEntraSiCabe", QStringLiteral("12345678") + Cara, Cara, Cara}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
