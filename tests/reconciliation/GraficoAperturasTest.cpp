// The chart of openings per month on its own, with rows made here: the axis
// of counts at whole, round ticks whatever the counts; each user's colour
// the same whatever the filter shows beside them, and two users who share a
// colour told apart; the title that names the months and the filter, drawn
// whole on the chart and in its saved picture; and what a screen reader
// finds in it.

#include "reconciliation/GraficoAperturas.h"

#include <QAccessible>
#include <QBarSet>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

using conciliacion::GraficoAperturas;
using conciliacion::HistorialAperturas;

const QDate Hoy(2024, 6, 20);

QList<HistorialAperturas::Fila> aperturas(const QString& usuario, const QDate& dia, int cantidad) {
    QList<HistorialAperturas::Fila> filas;
    for (int i = 0; i < cantidad; ++i) {
        HistorialAperturas::Fila f;
        f.usuario = usuario + QStringLiteral(" en PC:CONTAB-01");
        f.dia = dia;
        filas << f;
    }
    return filas;
}

// The values the axis marks: its range cut in its fixed number of ticks.
QList<double> marcasDelEje(const QValueAxis& eje) {
    QList<double> valores;
    const int n = eje.tickCount();
    for (int k = 0; k < n; ++k) valores << eje.min() + k * (eje.max() - eje.min()) / (n - 1);
    return valores;
}

// What the chart shows as text, one entry per text item of its scene.
QStringList textosDibujados(const GraficoAperturas& grafico) {
    QStringList textos;
    for (QGraphicsItem* item : grafico.scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item); texto && texto->isVisible())
            textos << texto->toPlainText().replace(QChar::LineSeparator, u'\n');
    return textos;
}

class GraficoAperturasDibujado : public ::testing::Test {
protected:
    void SetUp() override {
        grafico_.resize(1000, 640);
        grafico_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grafico_));
    }

    void mostrar(const QList<HistorialAperturas::Fila>& filas, const HistorialAperturas::Filtro& filtro = {}) {
        grafico_.mostrar(filas, filtro, Hoy);
        QCoreApplication::processEvents();
    }

    QMap<QString, QBarSet*> conjuntos() const {
        QMap<QString, QBarSet*> porUsuario;
        for (QBarSet* conjunto : grafico_.serie()->barSets()) porUsuario.insert(conjunto->label(), conjunto);
        return porUsuario;
    }

    GraficoAperturas grafico_;
};

// ---- The axis of counts -------------------------------------------------------------

struct CasoMarcas {
    int maximo;
    QList<int> marcas;
};

void PrintTo(const CasoMarcas& c, std::ostream* os) { *os << c.maximo; }

class GraficoAperturasMarcas : public ::testing::TestWithParam<CasoMarcas> {};

TEST_P(GraficoAperturasMarcas, EnterasARedondasDesdeCeroHastaPasarElMaximo) {
    EXPECT_EQ(GraficoAperturas::marcas(GetParam().maximo), GetParam().marcas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, GraficoAperturasMarcas,
    ::testing::Values(
        CasoMarcas{0, {0, 1}}, CasoMarcas{1, {0, 1}}, CasoMarcas{3, {0, 1, 2, 3}},
        CasoMarcas{10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, CasoMarcas{11, {0, 2, 4, 6, 8, 10, 12}},
        CasoMarcas{24, {0, 5, 10, 15, 20, 25}}, CasoMarcas{50, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
        CasoMarcas{99, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}}, CasoMarcas{101, {0, 20, 40, 60, 80, 100, 120}},
        CasoMarcas{5008, {0, 1000, 2000, 3000, 4000, 5000, 6000}},
        CasoMarcas{123456, {0, 20000, 40000, 60000, 80000, 100000, 120000, 140000}}),
    [](const ::testing::TestParamInfo<CasoMarcas>& c) { return "Hasta" + std::to_string(c.param.maximo); });

// Every count up to 20,000: the step is 1, 2 or 5 times a power of ten, at
// most ten steps, and the last tick is the first one at or past the count.
TEST(GraficoAperturasMarcasTodas, CadaPasoEsRedondoYElUltimoEsElPrimeroQuePasaElMaximo) {
    const auto redondo = [](int paso) {
        while (paso % 10 == 0) paso /= 10;
        return paso == 1 || paso == 2 || paso == 5;
    };
    for (int maximo = 1; maximo <= 20000; ++maximo) {
        const QList<int> m = GraficoAperturas::marcas(maximo);
        ASSERT_GE(m.size(), 2) << maximo;
        const int paso = m.at(1);
        ASSERT_TRUE(redondo(paso)) << maximo << ": " << paso;
        ASSERT_LE(m.size() - 1, GraficoAperturas::PasosMaximos) << maximo;
        ASSERT_EQ(m.first(), 0) << maximo;
        ASSERT_GE(m.last(), maximo) << maximo;
        ASSERT_LT(m.last() - paso, maximo) << maximo;
        for (int k = 0; k < m.size(); ++k) ASSERT_EQ(m.at(k), k * paso) << maximo;
    }
}

// 5,008 openings in one month: the axis the chart draws marks 0, 1000 ...
// 6000, and those are the numbers it shows, not 0, 500.8, 1001.6 cut to 0,
// 500, 1001.
TEST_F(GraficoAperturasDibujado, ElEjeDeCantidadesMarcaEnterosRedondos) {
    QList<HistorialAperturas::Fila> filas = aperturas(QStringLiteral("MGOMEZ"), QDate(2024, 5, 3), 4000);
    filas += aperturas(QStringLiteral("JPEREZ"), QDate(2024, 5, 9), 1008);
    filas += aperturas(QStringLiteral("JPEREZ"), QDate(2024, 4, 9), 7);
    mostrar(filas);
    const QValueAxis* eje = grafico_.ejeCantidad();
    ASSERT_NE(eje, nullptr);
    EXPECT_EQ(eje->tickType(), QValueAxis::TicksFixed);
    EXPECT_EQ(marcasDelEje(*eje), (QList<double>{0, 1000, 2000, 3000, 4000, 5000, 6000}));
    QStringList numeros;
    static const QRegularExpression soloCifras(QStringLiteral("^\\d+$"));
    for (const QString& texto : textosDibujados(grafico_))
        if (soloCifras.match(texto).hasMatch()) numeros << texto;
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{"0", "1000", "2000", "3000", "4000", "5000", "6000"}));
}

// ---- Colours --------------------------------------------------------------------------

// A user's colour is the name's, not the place among the users shown: the
// same with others beside them and alone, and the same on every workstation
// (a hash seeded per process would change it from run to run).
TEST_F(GraficoAperturasDibujado, CadaUsuarioConservaSuColorConCualquierFiltro) {
    const QList<HistorialAperturas::Fila> mgomez = aperturas(QStringLiteral("MGOMEZ"), QDate(2024, 5, 3), 3);
    const QList<HistorialAperturas::Fila> jperez = aperturas(QStringLiteral("JPEREZ"), QDate(2024, 5, 9), 2);
    const QList<HistorialAperturas::Fila> rlopez = aperturas(QStringLiteral("RLOPEZ"), QDate(2024, 6, 1), 1);
    const QList<QList<HistorialAperturas::Fila>> vistas{
        mgomez + jperez + rlopez, mgomez, jperez + rlopez, rlopez + mgomez};
    for (const auto& filas : vistas) {
        mostrar(filas);
        const QMap<QString, QBarSet*> dibujados = conjuntos();
        for (auto c = dibujados.cbegin(); c != dibujados.cend(); ++c) {
            SCOPED_TRACE(c.key().toStdString());
            EXPECT_EQ((*c)->brush().color(), GraficoAperturas::colorDeUsuario(c.key()));
            EXPECT_EQ((*c)->brush().style(), Qt::SolidPattern);
        }
    }
    EXPECT_EQ(GraficoAperturas::colorDeUsuario(QStringLiteral("MGOMEZ")), QColor(0x88, 0xCC, 0xEE));
    EXPECT_EQ(GraficoAperturas::colorDeUsuario(QStringLiteral("JPEREZ")), QColor(0xAA, 0x44, 0x99));
    EXPECT_EQ(GraficoAperturas::colorDeUsuario(QStringLiteral(" mgomez ")), QColor(0x88, 0xCC, 0xEE));
    // A palette of colours that differ from each other.
    const QList<QColor>& paleta = GraficoAperturas::paleta();
    EXPECT_GE(paleta.size(), 8);
    for (qsizetype i = 0; i < paleta.size(); ++i)
        for (qsizetype j = i + 1; j < paleta.size(); ++j) EXPECT_NE(paleta.at(i), paleta.at(j)) << i << " " << j;
}

// Three users whose names give the same colour keep that colour, and the
// second and third (by name) get hatchings of it, each a different one, so
// no two of them look alike in the bars or the legend.
TEST_F(GraficoAperturasDibujado, DosUsuariosDelMismoColorSeDistinguenPorElRayado) {
    QStringList mismoColor;
    const QColor buscado = GraficoAperturas::colorDeUsuario(QStringLiteral("USUARIO0"));
    for (int i = 0; mismoColor.size() < 3 && i < 1000; ++i) {
        const QString nombre = QStringLiteral("USUARIO%1").arg(i);
        if (GraficoAperturas::colorDeUsuario(nombre) == buscado) mismoColor << nombre;
    }
    ASSERT_EQ(mismoColor.size(), 3);
    QList<HistorialAperturas::Fila> filas;
    for (const QString& nombre : mismoColor) filas += aperturas(nombre, QDate(2024, 6, 2), 2);
    mostrar(filas);
    QSet<int> estilos;
    for (const QString& nombre : mismoColor) {
        const QBrush pincel = conjuntos().value(nombre)->brush();
        EXPECT_EQ(pincel.color(), buscado) << nombre.toStdString();
        estilos.insert(int(pincel.style()));
    }
    EXPECT_EQ(estilos.size(), 3);
    EXPECT_EQ(conjuntos().value(mismoColor.first())->brush().style(), Qt::SolidPattern);
    // Alone, the second one is plain again: the hatching only parts users
    // shown together.
    mostrar(aperturas(mismoColor.at(1), QDate(2024, 6, 2), 1));
    EXPECT_EQ(conjuntos().value(mismoColor.at(1))->brush().style(), Qt::SolidPattern);
    EXPECT_EQ(conjuntos().value(mismoColor.at(1))->brush().color(), buscado);
}

// ---- The title --------------------------------------------------------------------------

struct CasoTitulo {
    const char* nombre;
    HistorialAperturas::Filtro filtro;
    QStringList titulo;
};

void PrintTo(const CasoTitulo& c, std::ostream* os) { *os << c.nombre; }

class GraficoAperturasTitulo : public GraficoAperturasDibujado, public ::testing::WithParamInterface<CasoTitulo> {};

// The title names the months shown and the filter, and the chart draws it
// whole (not cut to "..."): a picture of it says what it counts.
TEST_P(GraficoAperturasTitulo, NombraLosMesesYElFiltroYSeDibujaEntero) {
    const CasoTitulo& caso = GetParam();
    mostrar(aperturas(QStringLiteral("MGOMEZ"), QDate(2024, 4, 8), 2), caso.filtro);
    EXPECT_EQ(grafico_.titulo(), caso.titulo);
    EXPECT_TRUE(textosDibujados(grafico_).contains(caso.titulo.join(u'\n')))
        << textosDibujados(grafico_).join(u'|').toStdString();
}

HistorialAperturas::Filtro filtroDe(QDate desde, QDate hasta, const char* usuario, HistorialAperturas::Estado estado) {
    HistorialAperturas::Filtro f;
    f.desde = desde;
    f.hasta = hasta;
    f.usuario = QString::fromUtf8(usuario);
    f.estado = estado;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, GraficoAperturasTitulo,
    ::testing::Values(
        CasoTitulo{
            "SinFiltro",
            {},
            {"Aperturas momentáneas por mes, de 07/2022 a 06/2024",
             "Desde: Sin límite · Hasta: Sin límite · Usuario: Todos · Estado: Todas"}},
        CasoTitulo{
            "TodoElFiltro",
            filtroDe(QDate(2024, 3, 15), QDate(2024, 6, 30), "mgomez", HistorialAperturas::Estado::Vigentes),
            {"Aperturas momentáneas por mes, de 03/2024 a 06/2024",
             "Desde: 15/03/2024 · Hasta: 30/06/2024 · Usuario: mgomez · Estado: Vigentes"}},
        CasoTitulo{
            "UnMes",
            filtroDe(QDate(2024, 4, 1), QDate(2024, 4, 30), "", HistorialAperturas::Estado::Cerradas),
            {"Aperturas momentáneas por mes, 04/2024",
             "Desde: 01/04/2024 · Hasta: 30/04/2024 · Usuario: Todos · Estado: Cerradas"}},
        CasoTitulo{
            "NingunaEnElPeriodo",
            filtroDe(QDate(2024, 5, 1), QDate(), "", HistorialAperturas::Estado::Todos),
            {"Aperturas momentáneas por mes, de 05/2024 a 06/2024: ninguna en el período",
             "Desde: 01/05/2024 · Hasta: Sin límite · Usuario: Todos · Estado: Todas"}},
        // Typed text is shown as typed, never taken for markup.
        CasoTitulo{
            "UsuarioConMarcas",
            filtroDe(QDate(), QDate(2024, 6, 30), "<b>x</b>", HistorialAperturas::Estado::Todos),
            {"Aperturas momentáneas por mes, de 07/2022 a 06/2024",
             "Desde: Sin límite · Hasta: 30/06/2024 · Usuario: <b>x</b> · Estado: Todas"}}),
    [](const ::testing::TestParamInfo<CasoTitulo>& c) { return std::string(c.param.nombre); });

// The saved picture carries the title: where the chart draws it, the PNG
// has its letters.
TEST_F(GraficoAperturasDibujado, ElPngGuardadoLlevaElTitulo) {
    mostrar(
        aperturas(QStringLiteral("MGOMEZ"), QDate(2024, 4, 8), 2),
        filtroDe(QDate(2024, 4, 1), QDate(2024, 4, 30), "", HistorialAperturas::Estado::Todos));
    QGraphicsTextItem* titulo = nullptr;
    for (QGraphicsItem* item : grafico_.scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item);
            texto && texto->toPlainText().startsWith(grafico_.titulo().first()))
            titulo = texto;
    ASSERT_NE(titulo, nullptr);
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("grafico.png"));
    ASSERT_TRUE(grafico_.guardarPng(archivo));
    const QImage imagen(archivo);
    ASSERT_FALSE(imagen.isNull());
    const double escala = grafico_.devicePixelRatioF();
    const QRect lugar = grafico_.mapFromScene(titulo->sceneBoundingRect()).boundingRect();
    const QRect enLaImagen(QPoint(int(lugar.left() * escala), int(lugar.top() * escala)), lugar.size() * escala);
    ASSERT_TRUE(imagen.rect().contains(enLaImagen)) << lugar.x() << "," << lugar.y();
    int oscuros = 0;
    for (int y = enLaImagen.top(); y <= enLaImagen.bottom(); ++y)
        for (int x = enLaImagen.left(); x <= enLaImagen.right(); ++x)
            if (qGray(imagen.pixel(x, y)) < 128) ++oscuros;
    // Two lines of letters, not a blank strip.
    EXPECT_GT(oscuros, 200);
}

// ---- For a screen reader ---------------------------------------------------------------------

// The chart is a chart to a screen reader, named by its title and told in
// words: the filter, the total and each user's count.
TEST_F(GraficoAperturasDibujado, UnLectorDePantallaLoEncuentraComoGraficoYLoLeeEnPalabras) {
    mostrar(
        aperturas(QStringLiteral("MGOMEZ"), QDate(2024, 5, 3), 3) +
            aperturas(QStringLiteral("JPEREZ"), QDate(2024, 6, 1), 1234),
        filtroDe(QDate(2024, 5, 1), QDate(2024, 6, 30), "", HistorialAperturas::Estado::Todos));
    QAccessibleInterface* accesible = QAccessible::queryAccessibleInterface(&grafico_);
    ASSERT_NE(accesible, nullptr);
    EXPECT_EQ(accesible->role(), QAccessible::Chart);
    EXPECT_TRUE(accesible->state().focusable);
    EXPECT_EQ(
        accesible->text(QAccessible::Name), QStringLiteral("Aperturas momentáneas por mes, de 05/2024 a 06/2024"));
    EXPECT_EQ(
        accesible->text(QAccessible::Description),
        QStringLiteral("Desde: 01/05/2024 · Hasta: 30/06/2024 · Usuario: Todos · Estado: Todas. "
                       "1.237 aperturas: JPEREZ: 1.234, MGOMEZ: 3."));
}

}  // namespace
