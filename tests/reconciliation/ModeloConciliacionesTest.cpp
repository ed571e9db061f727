// The list's model keeps each repeated text once and finds a copy of one it
// holds by where its characters are: emptied, it must forget those places,
// or a text still alive elsewhere would name whatever took its place.

#include "reconciliation/ModeloConciliaciones.h"

#include <gtest/gtest.h>

namespace {

using conciliacion::ModeloConciliaciones;

constexpr int Cuenta = 2;

TEST(ModeloConciliacionesTextos, VaciadoOlvidaDondeEstabanSusTextos) {
    ModeloConciliaciones modelo(QStringList(ModeloConciliaciones::Columnas, QString()));
    const QString banco = QString::fromLatin1("Banco");  // alive across the emptying
    modelo.ponerCelda(modelo.agregar(QStringLiteral("1")), Cuenta, banco);
    modelo.vaciar();

    // Another text of the same length takes the first place; then the old
    // one comes again, from the same characters.
    modelo.ponerCelda(modelo.agregar(QStringLiteral("1")), Cuenta, QString::fromLatin1("Otros"));
    const int fila = modelo.agregar(QStringLiteral("2"));
    modelo.ponerCelda(fila, Cuenta, banco);

    EXPECT_EQ(modelo.celda(0, Cuenta), QStringLiteral("Otros"));
    EXPECT_EQ(modelo.celda(fila, Cuenta), QStringLiteral("Banco"));
}

TEST(ModeloConciliacionesTextos, UnaCopiaYUnTextoIgualDanLaMismaCelda) {
    ModeloConciliaciones modelo(QStringList(ModeloConciliaciones::Columnas, QString()));
    const QString compartido = QString::fromLatin1("1.1.02.01");
    int numero = 0;
    for (const QString& texto : {compartido, QString(compartido), QString::fromLatin1("1.1.02.01"),
                                 QString::fromLatin1("1.1.02.02")})
        modelo.ponerCelda(modelo.agregar(QString::number(++numero)), Cuenta, texto);
    modelo.mostrarAgregadas();
    ASSERT_EQ(modelo.rowCount(), 4);
    EXPECT_EQ(modelo.celda(0, Cuenta), QStringLiteral("1.1.02.01"));
    EXPECT_EQ(modelo.celda(1, Cuenta), QStringLiteral("1.1.02.01"));
    EXPECT_EQ(modelo.celda(2, Cuenta), QStringLiteral("1.1.02.01"));
    EXPECT_EQ(modelo.celda(3, Cuenta), QStringLiteral("1.1.02.02"));
}

}  // namespace
