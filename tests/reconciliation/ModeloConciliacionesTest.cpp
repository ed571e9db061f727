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
    for (const QString& texto :
         {compartido, QString(compartido), QString::fromLatin1("1.1.02.01"), QString::fromLatin1("1.1.02.02")})
        modelo.ponerCelda(modelo.agregar(QString::number(++numero)), Cuenta, texto);
    modelo.mostrarAgregadas();
    ASSERT_EQ(modelo.rowCount(), 4);
    EXPECT_EQ(modelo.celda(0, Cuenta), QStringLiteral("1.1.02.01"));
    EXPECT_EQ(modelo.celda(1, Cuenta), QStringLiteral("1.1.02.01"));
    EXPECT_EQ(modelo.celda(2, Cuenta), QStringLiteral("1.1.02.01"));
    EXPECT_EQ(modelo.celda(3, Cuenta), QStringLiteral("1.1.02.02"));
}

// A screen reader reads a cell by its accessible text: the icon's cell by its
// state in words (it shows no text), the identifier without the blanks of its
// code form, the rest as shown; a row's tooltip describes its icon and its
// state, and the icon's column, without a heading on screen, has a name.
TEST(ModeloConciliacionesLectura, ElIconoDiceSuEstadoYElNumeroSinBlancos) {
    const QStringList encabezados{"",           "Conc. Nro", "Cuenta",   "Descripción", "Fecha",
                                  "Comentario", "Periodo1",  "Periodo2", "Tipo",        "Estado"};
    ModeloConciliaciones modelo(encabezados);
    const struct {
        const char* clave;
        const char* leido;
    } estados[] = {{"Finalizada", "Finalizada"}, {"AbiertaM", "Momentaneamente"}, {"Abierta", "Abierta"}};
    int numero = 0;
    for (const auto& e : estados) {
        const int fila = modelo.agregar(QStringLiteral("             %1").arg(++numero, 2));
        modelo.ponerIcono(fila, QString::fromLatin1(e.clave));
        modelo.ponerCelda(fila, Cuenta, QStringLiteral("1.1.02.01"));
    }
    const int sinIcono = modelo.agregar(QStringLiteral("             99"));
    modelo.mostrarAgregadas();
    modelo.ponerAyuda(1, QStringLiteral("desde 08/04/2024 16:40, MGOMEZ en PC:CONTAB-01: Comisiones"));

    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(modelo.index(f, 0).data(Qt::AccessibleTextRole).toString(), QString::fromLatin1(estados[f].leido));
        EXPECT_EQ(modelo.index(f, 0).data(Qt::DisplayRole).toString(), QString());  // the icon alone on screen
        EXPECT_FALSE(modelo.index(f, 1).data(Qt::AccessibleTextRole).toString().startsWith(u' '));
        EXPECT_EQ(modelo.index(f, Cuenta).data(Qt::AccessibleTextRole).toString(), QStringLiteral("1.1.02.01"));
    }
    EXPECT_EQ(modelo.index(sinIcono, 0).data(Qt::AccessibleTextRole).toString(), QString());
    EXPECT_EQ(modelo.index(sinIcono, 1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("99"));
    for (int columna : {0, ModeloConciliaciones::Columnas - 1}) {
        EXPECT_EQ(
            modelo.index(1, columna).data(Qt::AccessibleDescriptionRole).toString(),
            QStringLiteral("desde 08/04/2024 16:40, MGOMEZ en PC:CONTAB-01: Comisiones"));
        EXPECT_EQ(modelo.index(0, columna).data(Qt::AccessibleDescriptionRole).toString(), QString());
    }
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(
        modelo.headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("Icono de estado"));
    EXPECT_EQ(modelo.headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Estado"));
}

}  // namespace
