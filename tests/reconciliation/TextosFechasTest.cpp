// A load's texts of dates and periods, each written once, against the value's
// own text (empty for null) as every cell wrote it before: in two regional
// settings, with values that must not share a text (midnight and a time
// that is no time, a date kept as text), asked again so that the second
// answer comes from what the first wrote.

#include "reconciliation/core/TextosFechas.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ado::FechaHora;
using ado::Variant;
using conciliacion::TextosFechas;

QString comoSiempre(const Variant& v) { return v.esNulo() ? QString() : v.texto(); }

std::vector<Variant> valores() {
    const QDate dia(2024, 3, 5);
    return {
        Variant(),
        Variant(FechaHora{dia, QTime(0, 0)}),
        Variant(FechaHora{dia, QTime(9, 15, 22)}),
        Variant(FechaHora{dia, QTime(9, 15, 22, 400)}),
        Variant(FechaHora{dia, QTime()}),
        Variant(FechaHora{dia.addDays(1), QTime(0, 0)}),
        Variant(FechaHora{QDate(), QTime(0, 0)}),
        Variant(FechaHora{QDate(1, 1, 1), QTime(0, 0)}),
        Variant(QStringLiteral("05/03/2024 sin hora")),
        Variant(QStringLiteral("")),
        Variant(true),
        Variant(45356LL),
    };
}

class TextosFechasTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    void TearDown() override { QLocale::setDefault(anterior_); }
    QLocale anterior_;
};

TEST_P(TextosFechasTest, CadaValorSeEscribeComoSuPropioTexto) {
    TextosFechas textos;
    const std::vector<Variant> v = valores();
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const Variant& valor : v)
            EXPECT_EQ(textos.texto(valor), comoSiempre(valor))
                << "vuelta " << vuelta << ": " << qPrintable(valor.texto());
}

TEST_P(TextosFechasTest, CadaPeriodoEsSusDosExtremosConUnGuion) {
    TextosFechas textos;
    const std::vector<Variant> v = valores();
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const Variant& desde : v)
            for (const Variant& hasta : v)
                EXPECT_EQ(textos.periodo(desde, hasta), comoSiempre(desde) + u'-' + comoSiempre(hasta))
                    << qPrintable(desde.texto()) << " / " << qPrintable(hasta.texto());
}

INSTANTIATE_TEST_SUITE_P(Regiones, TextosFechasTest, ::testing::Values("es_AR", "en_US", "de_DE"));

// Emptied between two loads, the texts follow the regional settings of the
// second.
TEST(TextosFechasCarga, VaciarDejaVerElCambioDeConfiguracionRegional) {
    const QLocale anterior;
    const Variant dia(FechaHora{QDate(2024, 3, 5), QTime(0, 0)});
    TextosFechas textos;
    QLocale::setDefault(QLocale(QStringLiteral("es_AR")));
    const QString argentino = textos.texto(dia);
    const QString periodoArgentino = textos.periodo(dia, dia);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    textos.vaciar();
    const QString norteamericano = textos.texto(dia);
    EXPECT_EQ(norteamericano, dia.texto());
    EXPECT_NE(argentino, norteamericano);
    EXPECT_EQ(textos.periodo(dia, dia), norteamericano + u'-' + norteamericano);
    EXPECT_NE(periodoArgentino, textos.periodo(dia, dia));
    QLocale::setDefault(anterior);
}

}  // namespace
