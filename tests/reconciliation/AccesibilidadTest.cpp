// Each window as a screen reader finds it, through Qt's accessibility
// interfaces (what the AT-SPI bridge hands on), on the offscreen platform:
// every control a user works with has a name, the main list's rows say
// their state in words, and Tab goes through the controls in the order they
// are seen. The windows: the main one, the momentary opening, the history
// (one reconciliation, the whole log and its chart), the connection dialog,
// the two lookup windows and the date picker.

#include "lookup/ui/Lib_FrmCons3.h"
#include "lookup/ui/Lib_FrmCons3Tree.h"
#include "platform/ui/SelectorFecha.h"
#include "reconciliation/FrmConcHist.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/ImagenesEstado.h"
#include "reconciliation/ModeloConciliaciones.h"
#include "session/ui/frmAcceso.h"
#include "tests/support/ArbolAccesible.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using prueba::ArbolAccesible;

// Builds the accessible tree of the window as it stands at the call, so a second call after a tab
// change checks the new controls; the test expects sinNombre to be empty and, on failure, prints
// those entries joined by commas followed by lectura's text.
void sinControlesAnonimos(QWidget& ventana) {
    const ArbolAccesible arbol(ventana);
    EXPECT_TRUE(arbol.sinNombre().isEmpty()) << arbol.sinNombre().join(QStringLiteral(", ")).toStdString() << "\n"
                                             << arbol.lectura().toStdString();
}

// Gives the accessible name of the node with that object name, or "<no está>" when de finds none,
// so a missing control fails the comparison with a readable value rather than through a null
// pointer.
QString nombreDe(const ArbolAccesible& arbol, const char* objeto) {
    const ArbolAccesible::Nodo* n = arbol.de(QString::fromLatin1(objeto));
    return n ? n->nombre : QStringLiteral("<no está>");
}

// The column headings a screen reader says, in their order.
QStringList encabezadosLeidos(QWidget& vista) {
    QStringList nombres;
    QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(&vista);
    // A view without a table interface counts zero columns, so the loop does not run and the list
    // stays empty.
    const int columnas = tabla->tableInterface() ? tabla->tableInterface()->columnCount() : 0;
    // Walks the accessible children in order, keeping only ColumnHeader ones, and stops once it
    // has as many names as the table has columns.
    for (int i = 0; i < tabla->childCount() && nombres.size() < columnas; ++i)
        if (QAccessibleInterface* hijo = tabla->child(i); hijo && hijo->role() == QAccessible::ColumnHeader)
            nombres << hijo->text(QAccessible::Name);
    return nombres;
}

// Fixture over the demo main window, using ventana, global and dialogos from VentanaPrincipalDemo,
// plus a helper that puts another window on screen.
class Accesibilidad : public prueba::VentanaPrincipalDemo {
protected:
    // Shows and activates the window and waits until it is exposed, so its accessible tree and
    // focus chain are read while it is on screen; ASSERT_TRUE returns from this helper alone, and
    // a caller sees the failure through HasFatalFailure.
    void mostrar(QWidget& otra) {
        otra.show();
        otra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    }
};

// ---- The main window ----------------------------------------------------------------

TEST_F(Accesibilidad, VentanaPrincipalCadaControlTieneNombre) {
    sinControlesAnonimos(*ventana);
    const ArbolAccesible arbol(*ventana);
    EXPECT_EQ(nombreDe(arbol, "cmdSalir"), QStringLiteral("Salir"));
    EXPECT_EQ(nombreDe(arbol, "cmdCargar"), QStringLiteral("Cargar"));
    EXPECT_EQ(nombreDe(arbol, "txtFields_0"), QStringLiteral("Cuenta"));
    EXPECT_EQ(nombreDe(arbol, "txtFields_1"), QStringLiteral("Fecha"));
    EXPECT_EQ(nombreDe(arbol, "Lvw"), QStringLiteral("Conciliaciones"));
    // The lock icon shows no text, so it is named by a sentence describing it.
    EXPECT_EQ(nombreDe(arbol, "Image2"), QStringLiteral("Icono de las abiertas momentáneamente: candado ámbar"));
    // cmdAbrir must carry a description besides its name.
    EXPECT_FALSE(arbol.de(QStringLiteral("cmdAbrir"))->descripcion.isEmpty());
}

// A row reads its state in words in the icon's cell, its identifier without
// the blanks of its code form, and an opening in force as the description
// of its state.
TEST_F(Accesibilidad, LasFilasDeLaListaLeenSuEstadoComoTexto) {
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(&ventana->lista());
    ASSERT_NE(lista, nullptr);
    QAccessibleTableInterface* tabla = lista->tableInterface();
    ASSERT_NE(tabla, nullptr);
    const int filas = ventana->lista().cantidadFilas();
    // More than three rows are needed so that all three states can appear in the demo list.
    ASSERT_GT(filas, 3);
    QSet<QString> estados;
    int conAyuda = 0;
    for (int f = 0; f < filas; ++f) {
        SCOPED_TRACE(f);
        // Column 0 holds the state icon; its accessible name must equal the words the list keeps
        // in column 9, headed "Estado", and the words ImagenesEstado gives for the row's icon key.
        QAccessibleInterface* icono = tabla->cellAt(f, 0);
        ASSERT_NE(icono, nullptr);
        const QString estado = icono->text(QAccessible::Name);
        EXPECT_EQ(estado, ventana->lista().texto(f, 9));
        EXPECT_EQ(estado, conciliacion::ImagenesEstado::textoEstado(ventana->lista().claveIconoDe(f)));
        estados.insert(estado);
        // The identifier in column 1 is compared trimmed, because the list's own text keeps the
        // padding blanks of the stored code.
        EXPECT_EQ(tabla->cellAt(f, 1)->text(QAccessible::Name), ventana->lista().texto(f, 1).trimmed());
        // The icon cell's description is the row's help text for column 0; conAyuda counts the
        // rows where it is not empty.
        EXPECT_EQ(icono->text(QAccessible::Description), ventana->lista().ayuda(f, 0));
        if (!icono->text(QAccessible::Description).isEmpty()) ++conAyuda;
    }
    // The demo has the three states, and openings in force that say since when.
    EXPECT_EQ(estados, (QSet<QString>{"Finalizada", "Momentaneamente", "Abierta"}));
    EXPECT_GT(conAyuda, 0);
    // The ten headings as read, in column order; the first names the icon column, which shows no
    // text.
    EXPECT_EQ(
        encabezadosLeidos(ventana->lista()), (QStringList{
                                                 "Icono de estado", "Conc. Nro", "Cuenta", "Descripción", "Fecha",
                                                 "Comentario", "Periodo1", "Periodo2", "Tipo", "Estado"}));
}

TEST_F(Accesibilidad, VentanaPrincipalTabSigueElOrdenVisual) {
    // Tab from cmdCargar crosses the five buttons, then the three state filters, then the two
    // fields and finally the list.
    EXPECT_EQ(
        ArbolAccesible::recorridoConTab(*ventana->findChild<QWidget*>(QStringLiteral("cmdCargar")), 20),
        (QStringList{
            "cmdCargar", "cmdReporte", "cmdAbrir", "cmdHistorial", "cmdSalir", "chkFinalizadas", "chkAbiertasM",
            "chkAbiertas", "txtFields_0", "txtFields_1", "Lvw"}));
}

// ---- The momentary opening -----------------------------------------------------------

TEST_F(Accesibilidad, AperturaMomentaneaNombresYOrden) {
    // The dialog gets the demo globals and the main window as parent; preparar receives the
    // identifier padded to 15 characters by codigo, the account and its description before the
    // dialog is shown.
    conciliacion::FrmConcOpen dialogo(global, dialogos, ventana.get());
    dialogo.preparar(
        global.gUtilidades.codigo(QStringLiteral("2"), 15), QStringLiteral("1.1.02.01"),
        QStringLiteral("Banco Nación cuenta corriente"));
    mostrar(dialogo);
    sinControlesAnonimos(dialogo);
    const ArbolAccesible arbol(dialogo);
    EXPECT_EQ(nombreDe(arbol, "TXTMOTIVO"), QStringLiteral("Motivo de apertura"));
    EXPECT_EQ(nombreDe(arbol, "cmdAceptar"), QStringLiteral("Aceptar"));
    // From the reason box, Tab reaches the two buttons and nothing else.
    EXPECT_EQ(
        ArbolAccesible::recorridoConTab(*dialogo.findChild<QWidget*>(QStringLiteral("TXTMOTIVO")), 10),
        (QStringList{"TXTMOTIVO", "cmdAceptar", "cmdCancelar"}));
}

// ---- The history ---------------------------------------------------------------------

class AccesibilidadHistorial : public Accesibilidad {
protected:
    void SetUp() override {
        Accesibilidad::SetUp();
        // After a fatal failure in the base SetUp, the history is not built over a main window
        // that may be missing.
        if (HasFatalFailure()) return;
        historial = std::make_unique<conciliacion::FrmConcHist>(global, dialogos, ventana.get());
        // The identifier goes in the 15-character padded form codigo produces; it and the account
        // fields are set before the window is shown.
        historial->IdConc = global.gUtilidades.codigo(QStringLiteral("9"), 15);
        historial->Cuenta = QStringLiteral("2.1.01.01");
        historial->DescCuenta = QStringLiteral("Proveedores");
        mostrar(*historial);
    }

    QStringList recorrido() const {
        // Tab order starting from the export button, which both views of the history have.
        return ArbolAccesible::recorridoConTab(*historial->findChild<QWidget*>(QStringLiteral("cmdExportar")), 30);
    }

    // Owned by the fixture, with the main window as its Qt parent.
    std::unique_ptr<conciliacion::FrmConcHist> historial;
};

TEST_F(AccesibilidadHistorial, DeUnaConciliacion) {
    // One reconciliation's view: a single grid, with chkTodas last in the Tab order.
    sinControlesAnonimos(*historial);
    const ArbolAccesible arbol(*historial);
    EXPECT_EQ(nombreDe(arbol, "cmdSalir"), QStringLiteral("Salir"));
    EXPECT_EQ(nombreDe(arbol, "MSHFlexGrid1"), QStringLiteral("Aperturas de la conciliación"));
    EXPECT_EQ(recorrido(), (QStringList{"cmdExportar", "cmdSalir", "MSHFlexGrid1", "chkTodas"}));
}

TEST_F(AccesibilidadHistorial, TodasLasConciliacionesYSuGrafico) {
    // verTodas(true) switches to the whole log; processEvents lets the pending widget changes
    // settle before the tree is read.
    historial->verTodas(true);
    QCoreApplication::processEvents();
    sinControlesAnonimos(*historial);
    const ArbolAccesible arbol(*historial);
    EXPECT_EQ(nombreDe(arbol, "txtDesde"), QStringLiteral("Desde"));
    // A combo box reads its value as its name; its caption names it.
    EXPECT_EQ(arbol.de(QStringLiteral("cboEstado"))->rotulo, QStringLiteral("Estado:"));
    EXPECT_EQ(arbol.de(QStringLiteral("txtUsuario"))->rotulo, QStringLiteral("Usuario:"));
    EXPECT_EQ(nombreDe(arbol, "grdTodas"), QStringLiteral("Aperturas de todas las conciliaciones"));
    const QStringList filtros{"chkTodas", "txtDesde", "txtHasta", "txtUsuario", "cboEstado", "cmdFiltrar"};
    // The tab bar sits between the buttons and the grid, and the filters follow in the order they
    // are seen.
    EXPECT_EQ(recorrido(), QStringList({"cmdExportar", "cmdSalir", "qt_tabwidget_tabbar", "grdTodas"}) + filtros);

    // The grid's columns by their names in words, its state explained.
    QAccessibleTableInterface* tabla =
        QAccessible::queryAccessibleInterface(&historial->grillaTodas())->tableInterface();
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(
        encabezadosLeidos(historial->grillaTodas()),
        (QStringList{"Conciliación", "Cuenta", "Descripción", "Fecha", "Usuario", "Motivo", "Estado"}));
    // Column 6 is "Estado", the last of the seven headings checked above.
    const int estado = 6;
    ASSERT_GT(tabla->rowCount(), 0);
    // Row 0's state cell must explain itself in one of the two sentences, whichever state that row
    // holds.
    const QString leido = tabla->cellAt(0, estado)->text(QAccessible::Description);
    EXPECT_TRUE(
        leido == QStringLiteral("La apertura sigue vigente") || leido == QStringLiteral("La apertura ya se cerró"))
        << leido.toStdString();

    // The chart's tab: the chart and its button in the focus order.
    historial->findChild<QTabWidget*>(QStringLiteral("tabTodas"))->setCurrentIndex(1);
    QCoreApplication::processEvents();
    sinControlesAnonimos(*historial);
    const ArbolAccesible conGrafico(*historial);
    const ArbolAccesible::Nodo* grafico = conGrafico.de(QStringLiteral("graficoAperturas"));
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->rol, QAccessible::Chart);
    // The chart is named by what it counts, and its description begins with the filters in force,
    // all at their defaults here.
    EXPECT_TRUE(grafico->nombre.startsWith(QStringLiteral("Aperturas momentáneas por mes, de ")))
        << grafico->nombre.toStdString();
    EXPECT_TRUE(
        grafico->descripcion.startsWith(QStringLiteral("Desde: Sin límite · Hasta: Sin límite · Usuario: Todos")))
        << grafico->descripcion.toStdString();
    EXPECT_TRUE(grafico->descripcion.contains(QStringLiteral("apertura"))) << grafico->descripcion.toStdString();
    // The chart and its PNG save button take the grid's place in the Tab order, before the same
    // filters.
    EXPECT_EQ(
        recorrido(),
        QStringList({"cmdExportar", "cmdSalir", "qt_tabwidget_tabbar", "graficoAperturas", "cmdGuardarPng"}) + filtros);
}

// ---- The connection dialog -------------------------------------------------------------

TEST_F(Accesibilidad, DialogoDeConexionNombresYOrden) {
    // The dialog works on the session's database object, with the main window as parent.
    sesion::frmAcceso dialogo(global.DB, ventana.get());
    mostrar(dialogo);
    sinControlesAnonimos(dialogo);
    const ArbolAccesible arbol(dialogo);
    EXPECT_EQ(nombreDe(arbol, "TxtUserId"), QStringLiteral("Usuario"));
    EXPECT_EQ(nombreDe(arbol, "TxtUserPassword"), QStringLiteral("Contraseña"));
    EXPECT_EQ(nombreDe(arbol, "lstBases"), QStringLiteral("Conexiones registradas"));
    EXPECT_EQ(arbol.de(QStringLiteral("TxtUserId"))->descripcion, QStringLiteral("Ingrese el nombre de usuario"));
    // From TxtUserId, Tab goes through user, password, database, server, platform and port, then
    // the registered list, then the four buttons.
    EXPECT_EQ(
        ArbolAccesible::recorridoConTab(*dialogo.TxtUserId(), 20),
        (QStringList{
            "TxtUserId", "TxtUserPassword", "TxtDbName", "TxtServidor", "CboPlataformaDB", "TxtPuerto", "lstBases",
            "bcAceptar", "bcCancelar", "CmdRegistrar", "CmdLineaComando"}));
}

// ---- The lookups and the date picker ------------------------------------------------------

TEST_F(Accesibilidad, ConsultaDeCuentasNombraCadaBusquedaPorSuColumna) {
    consultas::Lib_FrmCons3 consulta(global);
    // Two selected columns give two search boxes, numbered in SELECT order and named after their
    // columns.
    consulta.SQL =
        QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION");
    // The returned field is set before cargar loads the rows.
    consulta.CampoDevuelto = QStringLiteral("CODIGO");
    consulta.cargar();
    mostrar(consulta);
    sinControlesAnonimos(consulta);
    const ArbolAccesible arbol(consulta);
    EXPECT_EQ(nombreDe(arbol, "CmbSearch_0"), QStringLiteral("Buscar en DESCRIPCION"));
    EXPECT_EQ(nombreDe(arbol, "CmbSearch_1"), QStringLiteral("Buscar en CODIGO"));
    EXPECT_EQ(nombreDe(arbol, "ListView1"), QStringLiteral("Filas de la consulta"));
    QStringList esperado{"CmdNuevo"};
    // CmdTodos joins the expected order only when it is visible, since a hidden widget takes no
    // focus; the test holds either way.
    if (consulta.findChild<QWidget*>(QStringLiteral("CmdTodos"))->isVisible()) esperado << QStringLiteral("CmdTodos");
    esperado << QStringList{"CmbSearch_0", "CmbSearch_1", "ListView1", "cmdAceptar", "cmdCancelar", "CmdNueva"};
    EXPECT_EQ(ArbolAccesible::recorridoConTab(*consulta.findChild<QWidget*>(QStringLiteral("CmdNuevo")), 20), esperado);
}

TEST_F(Accesibilidad, ConsultaEnArbolNombres) {
    // Shown without any query set; its single search box is named just "Buscar".
    consultas::Lib_FrmCons3Tree arbolConsulta(global);
    mostrar(arbolConsulta);
    sinControlesAnonimos(arbolConsulta);
    const ArbolAccesible arbol(arbolConsulta);
    EXPECT_EQ(nombreDe(arbol, "CmbSearch_0"), QStringLiteral("Buscar"));
    EXPECT_EQ(nombreDe(arbol, "TreeV"), QStringLiteral("Árbol de la consulta"));
}

// The calendar's arrows show no text: they are named.
TEST_F(Accesibilidad, SelectorDeFechaNombraLasFlechasDelCalendario) {
    // Opened on 8 April 2024, with the main window as parent.
    plataforma::SelectorFecha selector(ventana.get(), QDate(2024, 4, 8));
    mostrar(selector);
    sinControlesAnonimos(selector);
    const ArbolAccesible arbol(selector);
    // qt_calendar_prevmonth and qt_calendar_nextmonth are QCalendarWidget's own arrow buttons;
    // they show only an arrow, so without a name set on them they would read as anonymous.
    EXPECT_EQ(nombreDe(arbol, "qt_calendar_prevmonth"), QStringLiteral("Mes anterior"));
    EXPECT_EQ(nombreDe(arbol, "qt_calendar_nextmonth"), QStringLiteral("Mes siguiente"));
    EXPECT_EQ(nombreDe(arbol, "txtFecha"), QStringLiteral("Fecha"));
}

}  // namespace
