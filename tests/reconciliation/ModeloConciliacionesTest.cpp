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

// A text kept once for many rows shows in each cell given its number, also
// beside the same text given as a cell; the empty text is number 0, and a
// number the model never gave, or a cell with a text of its own, changes
// nothing.
TEST(ModeloConciliacionesTextos, UnTextoGuardadoSeMuestraEnCadaCeldaQueLoNombra) {
    ModeloConciliaciones modelo(QStringList(ModeloConciliaciones::Columnas, QString()));
    constexpr int Descripcion = 3;
    constexpr int Comentario = 5;
    const quint32 banco = modelo.guardarTexto(QStringLiteral("Banco Nación"));
    EXPECT_EQ(modelo.guardarTexto(QString()), 0u);
    for (int i = 0; i < 3; ++i) modelo.ponerCeldaGuardada(modelo.agregar(QString::number(i)), Descripcion, banco);
    modelo.ponerCelda(2, Cuenta, QStringLiteral("Banco Nación"));
    modelo.ponerCelda(2, Comentario, QStringLiteral("propio"));
    modelo.ponerCeldaGuardada(2, Comentario, banco);
    modelo.ponerCeldaGuardada(2, 1, banco);
    modelo.ponerCeldaGuardada(1, Descripcion, banco + 100);
    modelo.mostrarAgregadas();

    for (int fila = 0; fila < 3; ++fila) EXPECT_EQ(modelo.celda(fila, Descripcion), QStringLiteral("Banco Nación"));
    EXPECT_EQ(modelo.celda(2, Cuenta), QStringLiteral("Banco Nación"));
    EXPECT_EQ(modelo.celda(2, Comentario), QStringLiteral("propio"));
    EXPECT_EQ(modelo.celda(2, 1), QStringLiteral("2"));

    // Shown, a row tells the cell it changed.
    int avisos = 0;
    QObject::connect(&modelo, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        ++avisos;
        EXPECT_EQ(a, modelo.index(0, Cuenta));
        EXPECT_EQ(b, modelo.index(0, Cuenta));
    });
    modelo.ponerCeldaGuardada(0, Cuenta, banco);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(modelo.celda(0, Cuenta), QStringLiteral("Banco Nación"));
}

// A deferred tooltip is written by the helper only when asked, for the row's
// identifier, on the icon and the state as any tooltip; it travels with its
// row through a sort, gives way to one set on the row, and a row that changes
// its identifier keeps the text it had.
TEST(ModeloConciliacionesAyudas, UnaAyudaDiferidaSeEscribeAlPedirla) {
    ModeloConciliaciones modelo(QStringList(ModeloConciliaciones::Columnas, QString()));
    QStringList pedidas;
    modelo.fijarAyudante([&](const QString& id) {
        pedidas << id;
        return QStringLiteral("abierta: ") + id;
    });
    for (const char* id : {"3", "1", "2"}) modelo.agregar(QString::fromLatin1(id));
    modelo.diferirAyuda(0);
    modelo.diferirAyuda(2);
    modelo.mostrarAgregadas();
    EXPECT_TRUE(pedidas.isEmpty());

    const auto ayuda = [&](int fila, int columna, int rol = Qt::ToolTipRole) {
        return modelo.data(modelo.index(fila, columna), rol).toString();
    };
    EXPECT_EQ(ayuda(0, 0), QStringLiteral("abierta: 3"));
    EXPECT_EQ(ayuda(0, 9, Qt::AccessibleDescriptionRole), QStringLiteral("abierta: 3"));
    EXPECT_EQ(ayuda(1, 9), QString());
    EXPECT_EQ(ayuda(0, 4), QString());
    EXPECT_EQ(pedidas, QStringList({QStringLiteral("3"), QStringLiteral("3")}));

    modelo.sortear([&](int a, int b) { return modelo.celda(a, 1) < modelo.celda(b, 1); }, Qt::AscendingOrder);
    EXPECT_EQ(ayuda(0, 0), QString());                     // "1"
    EXPECT_EQ(ayuda(1, 0), QStringLiteral("abierta: 2"));  // "2"
    EXPECT_EQ(ayuda(2, 0), QStringLiteral("abierta: 3"));  // "3"

    modelo.ponerAyuda(1, QStringLiteral("propia"));
    EXPECT_EQ(ayuda(1, 0), QStringLiteral("propia"));
    modelo.ponerCelda(2, 1, QStringLiteral("30"));
    EXPECT_EQ(ayuda(2, 0), QStringLiteral("abierta: 3"));
    modelo.ponerAyuda(2, QString());
    EXPECT_EQ(ayuda(2, 0), QString());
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
