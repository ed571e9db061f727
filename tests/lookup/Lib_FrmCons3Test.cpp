// The list lookup window on the demo company database, driven by keys and
// the mouse: columns and search boxes, searching in the list and in the
// database, accept and cancel, check marks, quantities, stock colours,
// sorting, the missing-stock report, "N&uevo" and the remembered widths.

#include "lookup/ui/Lib_FrmCons3.h"

#include "lookup/core/ArchivoAnchos.h"
#include "platform/ui/Twips.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace twips = plataforma::twips;

namespace {

using consultas::Lib_FrmCons3;
namespace respuesta = plataforma::respuesta;

// The statement the lookup class builds for MA_CUENTAS from its definition, used as the default
// for `mostrar`.
const QString SentenciaCuentas =
    QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION");

// Fixture: a temporary folder set as the environment folder, the global session opened on the demo
// copy, and a fresh list window.
class Lib_FrmCons3VentanaLista : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        // The trailing slash matters because file names are appended to this folder; the widths
        // file the window writes lands there.
        entorno_.cambiar([this](plataforma::Entorno& e) { e.carpeta = carpeta_.path() + u'/'; });
        ASSERT_TRUE(demo_.valida()) << demo_.error().toStdString();
        global_.DB.gServidor = demo_.servidor();
        global_.DB.gDBName = demo_.baseDatos();
        global_.DB.gUsuario = prueba::CopiaDemo::usuario();
        global_.DB.gUserPassWord = demo_.contrasena();
        global_.DB.OpenServerADODB();
        ASSERT_TRUE(global_.DB.gOpenFlag);
        // Built only after the session is open, since the window loads its rows through `global_`.
        ventana_ = std::make_unique<Lib_FrmCons3>(global_);
    }

    void ejecutar(const QString& sentencia) {
        // Fails the test when the connection reports any error, with the statement in the message.
        global_.DB.EjecutaConsultaSQL(sentencia);
        ASSERT_EQ(global_.DB.gCnn().errors().Count(), 0) << sentencia.toStdString();
    }

    // Loads and shows the window on the statement, as the lookup class does.
    void mostrar(const QString& sql = SentenciaCuentas, const QString& devuelto = QStringLiteral("CODIGO")) {
        ventana_->SQL = sql;
        ventana_->CampoDevuelto = devuelto;
        // `cargar()` fills columns and rows before showing. Waiting for exposure makes positions
        // and widths final before tests measure them.
        ventana_->cargar();
        ventana_->show();
        ventana_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana_.get()));
    }

    // The list and the search boxes, reached through the window's accessors.
    QTreeWidget& lista() const { return *ventana_->ListView1(); }
    QComboBox& busqueda(int i) const { return *ventana_->CmbSearch(i); }

    QStringList columna(int c) const {
        QStringList textos;
        // Texts of column `c` in display order, top to bottom.
        for (int r = 0; r < lista().topLevelItemCount(); ++r) textos << lista().topLevelItem(r)->text(c);
        return textos;
    }

    // Column 1 is CODIGO in the accounts statement; returns an empty string when no row is
    // current.
    QString actual(int c = 1) const { return lista().currentItem() ? lista().currentItem()->text(c) : QString(); }

    int filaDe(const QString& codigo, int c = 1) const {
        // Returns the first row whose column `c` matches exactly, or -1.
        for (int r = 0; r < lista().topLevelItemCount(); ++r)
            if (lista().topLevelItem(r)->text(c) == codigo) return r;
        return -1;
    }

    void elegir(const QString& codigo, int c = 1) {
        const int r = filaDe(codigo, c);
        // A missing row fails the test before `topLevelItem(-1)` could be used.
        ASSERT_GE(r, 0) << codigo.toStdString();
        lista().setCurrentItem(lista().topLevelItem(r));
    }

    void tecla(QWidget& control, Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        // Focus is moved first because the window's key handling depends on which control has it.
        control.setFocus();
        QTest::keyClick(&control, k, mod);
    }

    // The left edge of search box i and of column i, in the strip's coordinates.
    int izquierdaBusqueda(int i) const { return busqueda(i).x(); }
    // The header gives the section's position inside the list's viewport. Adding the list's x and
    // frame width moves it into the parent's coordinates, where the boxes' x is measured.
    int izquierdaColumna(int i) const {
        return lista().x() + lista().frameWidth() + lista().header()->sectionViewportPosition(i);
    }

    // Members are built in declaration order: the folder before the environment that points at it,
    // the dialogs before `global_`. The window, declared last, is destroyed first.
    QTemporaryDir carpeta_;
    prueba::EntornoFijado entorno_;
    prueba::CopiaDemo demo_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<Lib_FrmCons3> ventana_;
};

// Checks column titles, window title, list font, column widths and that each search box lines up
// under its column.
TEST_F(Lib_FrmCons3VentanaLista, CuentasColumnasYBusquedasAlineadas) {
    mostrar();
    ASSERT_EQ(lista().columnCount(), 2);
    EXPECT_EQ(lista().headerItem()->text(0), QStringLiteral("DESCRIPCION"));
    EXPECT_EQ(lista().headerItem()->text(1), QStringLiteral("CODIGO"));
    EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("Consulta..."));
    EXPECT_EQ(ventana_->TablaConsulta(), QStringLiteral("MA_CUENTAS"));
    EXPECT_TRUE(lista().font().bold());
    EXPECT_EQ(lista().font().pointSize(), 10);
    // DESCRIPCION holds 100 characters: cut to 60 letters X; CODIGO 15.
    const QFontMetrics medida = ventana_->fontMetrics();
    const int anchoDescripcion = medida.horizontalAdvance(QString(60, u'X'));
    const int anchoCodigo = medida.horizontalAdvance(QString(15, u'X'));
    // Width comes from the declared size: DESCRIPCION is capped at 60 X characters and CODIGO
    // takes 15.
    EXPECT_NEAR(lista().columnWidth(0), anchoDescripcion, 1);
    EXPECT_NEAR(lista().columnWidth(1), anchoCodigo, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(izquierdaBusqueda(i), izquierdaColumna(i)) << i;
        // Each box's "tag" property holds its column's title.
        EXPECT_EQ(busqueda(i).property("tag").toString(), lista().headerItem()->text(i));
        EXPECT_EQ(busqueda(i).toolTip(), QStringLiteral("F5 realiza nueva busqueda"));
    }
    // Each box is 50 twips narrower than its column.
    EXPECT_EQ(busqueda(1).width(), lista().columnWidth(1) - twips::aPixeles(50));
    // The server's order stands: the statement has its own ORDER BY.
    const QStringList descripciones = columna(0);
    QStringList ordenadas = descripciones;
    ordenadas.sort(Qt::CaseInsensitive);
    // The demo has 17 accounts. The three rows checked are the third to fifth in the server's
    // DESCRIPCION order.
    EXPECT_EQ(descripciones.size(), 17);
    EXPECT_EQ(
        descripciones.mid(2, 3),
        (QStringList{"Acreedores varios", "Banco Galicia cuenta corriente", "Banco Nación cuenta corriente"}));
}

TEST_F(Lib_FrmCons3VentanaLista, LaBarraDesplazaBusquedasYListaJuntas) {
    mostrar();
    const int antesLista = lista().mapTo(ventana_.get(), QPoint(0, 0)).x();
    const int antesCaja = busqueda(1).mapTo(ventana_.get(), QPoint(0, 0)).x();
    // 1500 twips of scroll must move the list and the boxes by the same number of pixels.
    ventana_->HScroll1()->setValue(1500);
    EXPECT_EQ(lista().mapTo(ventana_.get(), QPoint(0, 0)).x(), antesLista - twips::aPixeles(1500));
    EXPECT_EQ(busqueda(1).mapTo(ventana_.get(), QPoint(0, 0)).x(), antesCaja - twips::aPixeles(1500));
}

// A load the engine refuses, each error ignored, leaves no columns to
// measure: the window keeps its width, and "Nueva Busqueda" lists the
// accounts again.
TEST_F(Lib_FrmCons3VentanaLista, UnaCargaFallidaNoAchicaLaVentana) {
    mostrar();
    const int ancho = ventana_->width();
    // Eight Ignorar answers are queued so every error dialog of the failed load is answered.
    for (int i = 0; i < 8; ++i) dialogos_.responder(plataforma::respuesta::Ignorar);
    ventana_->SQL = QStringLiteral("SELECT DESCRIPCION,CODIGO FROM NO_EXISTE");
    ventana_->cargar();
    EXPECT_FALSE(dialogos_.mensajes().empty());
    EXPECT_EQ(ventana_->width(), ancho);
    // Clicked directly, with no focus or key involved.
    ventana_->findChild<QPushButton*>(QStringLiteral("CmdNueva"))->click();
    EXPECT_EQ(ventana_->width(), ancho);
    EXPECT_EQ(lista().columnCount(), 2);
    EXPECT_GT(lista().topLevelItemCount(), 0);
}

TEST_F(Lib_FrmCons3VentanaLista, EscribirEnUnaBusquedaEligeLaPrimeraFilaQueEmpieza) {
    mostrar();
    // In the list's order (by description) Galicia comes before Nación.
    busqueda(1).setFocus();
    QTest::keyClicks(&busqueda(1), QStringLiteral("1.1.02"));
    EXPECT_EQ(actual(), QStringLiteral("1.1.02.02"));
    // The current column follows the box being typed in.
    EXPECT_EQ(ventana_->ColumnaActual(), 1);
    // No row starts with it: the selection stays.
    QTest::keyClicks(&busqueda(1), QStringLiteral("X"));
    EXPECT_EQ(actual(), QStringLiteral("1.1.02.02"));
    // Box 0, any letter case.
    QTest::keyClicks(&busqueda(0), QStringLiteral("sUeL"));
    // Matching ignores letter case: "sUeL" selects the description starting with "Suel".
    EXPECT_EQ(actual(), QStringLiteral("2.1.03.01"));
    // An emptied box selects the first row.
    busqueda(0).setEditText(QString());
    EXPECT_EQ(lista().indexOfTopLevelItem(lista().currentItem()), 0);
}

TEST_F(Lib_FrmCons3VentanaLista, AbreConElFocoEnLaBusquedaYUnaBusquedaDeDosPalabrasNoAcepta) {
    mostrar();
    // Waits until the window is active, so the focus widget checked is the real one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana_.get()));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    // The focus may sit on the combo box's own line edit, which is a child of the box.
    EXPECT_TRUE(foco == &busqueda(0) || busqueda(0).isAncestorOf(foco)) << foco->objectName().toStdString();
    EXPECT_EQ(ventana_->ColumnaActual(), 0);
    // Typed where the focus is, as a user types: the space is part of the search.
    QTest::keyClicks(foco, QStringLiteral("Banco Galicia"));
    EXPECT_TRUE(ventana_->isVisible());
    EXPECT_EQ(busqueda(0).currentText(), QStringLiteral("Banco Galicia"));
    EXPECT_EQ(actual(0), QStringLiteral("Banco Galicia cuenta corriente"));
    EXPECT_TRUE(ventana_->ValorDevuelto.isEmpty());
    // A button the user moved to takes the space.
    ventana_->cmdAceptar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ventana_->cmdAceptar(), Qt::Key_Space);
    EXPECT_FALSE(ventana_->isVisible());
    EXPECT_EQ(ventana_->ValorDevuelto, QStringLiteral("1.1.02.02"));
}

TEST_F(Lib_FrmCons3VentanaLista, ColoresDeFoco) {
    mostrar();
    busqueda(1).setFocus();
    QApplication::processEvents();
    // The focused box turns cyan (0, 255, 255) and the others return to white.
    EXPECT_EQ(busqueda(1).palette().color(QPalette::Base), QColor(0, 255, 255));
    busqueda(0).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(busqueda(1).palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(busqueda(0).palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(ventana_->ColumnaActual(), 0);
}

TEST_F(Lib_FrmCons3VentanaLista, FiltroInicialEligeLaFila) {
    // Set before loading, so it is copied into box 0 and selects as if typed: "banco p" picks
    // 1.1.02.03.
    ventana_->FiltroInicial = QStringLiteral("banco p");
    mostrar();
    EXPECT_EQ(busqueda(0).currentText(), QStringLiteral("banco p"));
    EXPECT_EQ(actual(), QStringLiteral("1.1.02.03"));
}

TEST_F(Lib_FrmCons3VentanaLista, F5UnaYDosVecesAgreganCondicionesAntesDelOrden) {
    mostrar();
    QTest::keyClicks(&busqueda(0), QStringLiteral("Banco"));
    tecla(busqueda(0), Qt::Key_F5);
    // `base` is the statement up to ORDER BY; F5 inserts its conditions in front of the ORDER BY.
    const QString base = SentenciaCuentas.left(SentenciaCuentas.indexOf(QStringLiteral("ORDER BY")));
    const QString primera = base + QStringLiteral(" where DESCRIPCION like 'Banco%' ORDER BY DESCRIPCION ");
    // Checked exactly, spacing included: one F5 leaves a single trailing blank after the ORDER BY
    // clause.
    EXPECT_EQ(ventana_->SQL, primera + u' ');
    EXPECT_EQ(columna(1), (QStringList{"1.1.02.02", "1.1.02.01", "1.1.02.03"}));
    // F5 empties the box it searched with.
    EXPECT_TRUE(busqueda(0).currentText().isEmpty());

    QTest::keyClicks(&busqueda(1), QStringLiteral("1.1.02.0*"));
    busqueda(1).setEditText(QStringLiteral("1.1.02.0*1"));
    tecla(busqueda(1), Qt::Key_F5);
    EXPECT_EQ(
        ventana_->SQL, base + QStringLiteral(" where DESCRIPCION like 'Banco%'  and CODIGO like "
                                             "'1.1.02.0%1%' ORDER BY DESCRIPCION   "));
    EXPECT_EQ(columna(1), QStringList{"1.1.02.01"});

    // "&Nueva Busqueda" goes back to the first statement.
    QTest::mouseClick(ventana_->CmdNueva(), Qt::LeftButton);
    // The original statement comes back, followed by two blanks.
    EXPECT_EQ(ventana_->SQL, SentenciaCuentas + QStringLiteral("  "));
    EXPECT_EQ(lista().topLevelItemCount(), 17);
    EXPECT_TRUE(busqueda(0).hasFocus());
}

TEST_F(Lib_FrmCons3VentanaLista, F5ConLikeBuscaLasPalabrasEnOrdenYUnApostrofeNoRompeLaSentencia) {
    // The doubled quote stores the apostrophe in "O'Brien".
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9.9.99', 'Deuda con O''Brien')"));
    ventana_->CfgUsaConsultaLIKE = true;
    mostrar();
    busqueda(0).setEditText(QStringLiteral("co ent"));
    tecla(busqueda(0), Qt::Key_F5);
    // With LIKE on, the words are joined and wrapped by '%' in their order: "co ent" becomes
    // '%co%ent%'.
    EXPECT_TRUE(ventana_->SQL.contains(QStringLiteral(" where DESCRIPCION like '%co%ent%' ORDER BY")))
        << ventana_->SQL.toStdString();
    EXPECT_EQ(columna(1), (QStringList{"1.1.02.02", "1.1.02.01"}));

    QTest::mouseClick(ventana_->CmdNueva(), Qt::LeftButton);
    busqueda(0).setEditText(QStringLiteral("o'bri"));
    tecla(busqueda(0), Qt::Key_F5);
    // The apostrophe in the search is doubled, so the statement stays valid and finds 9.9.99.
    EXPECT_TRUE(ventana_->SQL.contains(QStringLiteral("like '%o''bri%'"))) << ventana_->SQL.toStdString();
    EXPECT_EQ(columna(1), QStringList{"9.9.99"});
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

TEST_F(Lib_FrmCons3VentanaLista, EnterDevuelveElCodigoYEscapeNada) {
    mostrar();
    elegir(QStringLiteral("1.1.01.01"));
    // Enter on the list accepts the current row and hides the window.
    tecla(lista(), Qt::Key_Return);
    EXPECT_EQ(ventana_->ValorDevuelto, QStringLiteral("1.1.01.01"));
    EXPECT_EQ(ventana_->result(), QDialog::Accepted);
    EXPECT_FALSE(ventana_->isVisible());

    // The same window is shown again; each round starts from the previous round's state.
    ventana_->show();
    QTest::keyClicks(&busqueda(0), QStringLiteral("Ventas"));
    // Enter in a search box accepts the row its text selected.
    tecla(busqueda(0), Qt::Key_Return);
    EXPECT_EQ(ventana_->ValorDevuelto, QStringLiteral("4.1.01.01"));

    ventana_->show();
    tecla(lista(), Qt::Key_Escape);
    EXPECT_EQ(ventana_->ValorDevuelto, QString());
    // Escape leaves `Valores` without a value, which tells a cancel apart from an accepted empty
    // selection.
    EXPECT_FALSE(ventana_->Valores.has_value());
    EXPECT_EQ(ventana_->result(), QDialog::Rejected);
    EXPECT_FALSE(ventana_->isVisible());
}

// Enter presses the button that has the focus: "Cancelar" leaves with
// nothing, "Nueva Busqueda" stays in the window; from anywhere else it
// accepts.
TEST_F(Lib_FrmCons3VentanaLista, EnterPulsaElBotonEnfocado) {
    mostrar();
    elegir(QStringLiteral("1.1.01.01"));
    tecla(*ventana_->cmdCancelar(), Qt::Key_Return);
    EXPECT_EQ(ventana_->result(), QDialog::Rejected);
    EXPECT_EQ(ventana_->ValorDevuelto, QString());
    EXPECT_FALSE(ventana_->isVisible());

    ventana_->show();
    elegir(QStringLiteral("1.1.01.01"));
    // Key_Enter on "Nueva Busqueda" runs the new search; the window stays open with nothing
    // returned.
    tecla(*ventana_->findChild<QPushButton*>(QStringLiteral("CmdNueva")), Qt::Key_Enter);
    EXPECT_TRUE(ventana_->isVisible());
    EXPECT_EQ(ventana_->ValorDevuelto, QString());

    elegir(QStringLiteral("1.1.01.01"));
    tecla(lista(), Qt::Key_Return);
    EXPECT_EQ(ventana_->result(), QDialog::Accepted);
    EXPECT_EQ(ventana_->ValorDevuelto, QStringLiteral("1.1.01.01"));
}

TEST_F(Lib_FrmCons3VentanaLista, DobleClicAceptaYCmpsDevueltosLlenanValores) {
    // NOEXISTE is not a column of the list; CODIGO is listed last.
    ventana_->CmpsDevueltos = QStringList{"DESCRIPCION", "NOEXISTE", "CODIGO"};
    mostrar();
    const int r = filaDe(QStringLiteral("5.1.01.01"));
    const QRect area = lista().visualItemRect(lista().topLevelItem(r));
    // A single click selects the row before the double-click accepts it.
    QTest::mouseClick(lista().viewport(), Qt::LeftButton, {}, area.center());
    QTest::mouseDClick(lista().viewport(), Qt::LeftButton, {}, area.center());
    EXPECT_EQ(ventana_->ValorDevuelto, QStringLiteral("5.1.01.01"));
    // A column that is not in the list repeats the value before it.
    EXPECT_EQ(ventana_->Valores, (QStringList{"Gastos bancarios", "Gastos bancarios", "5.1.01.01"}));
}

// The user narrows the accounts with F5 until one is left and presses Enter:
// the row shown comes back, as the first row of a load is the selected one.
TEST_F(Lib_FrmCons3VentanaLista, EnterTrasF5DevuelveLaFilaQueQuedo) {
    mostrar();
    EXPECT_EQ(actual(), QStringLiteral("1.1.09.99"));  // the first row in DESCRIPCION order
    QTest::keyClicks(&busqueda(0), QStringLiteral("Banco Na"));
    // F5 reloads with the condition, leaving a single row, and that row becomes current.
    tecla(busqueda(0), Qt::Key_F5);
    ASSERT_EQ(columna(1), QStringList{"1.1.02.01"});
    tecla(busqueda(0), Qt::Key_Return);
    EXPECT_FALSE(ventana_->isVisible());
    EXPECT_EQ(ventana_->ValorDevuelto, QStringLiteral("1.1.02.01"));
}

TEST_F(Lib_FrmCons3VentanaLista, EnterSinFilaElegidaNoDevuelveNada) {
    // A statement that returns no rows leaves nothing selected.
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = 'ninguna'"));
    // Enter with no row closes the window and returns an empty value.
    tecla(busqueda(0), Qt::Key_Return);
    EXPECT_FALSE(ventana_->isVisible());
    EXPECT_EQ(ventana_->ValorDevuelto, QString());
}

TEST_F(Lib_FrmCons3VentanaLista, MarcasConEspacioYMarcarDevuelvenLasFilasMarcadas) {
    ventana_->CheckBoxes = true;
    // Codes separated by ';' are marked when the list loads.
    ventana_->ValoresDefault = QStringLiteral("1.1.01.02;4.1.01.01");
    mostrar();
    const auto marcadas = [&] {
        QStringList codigos;
        for (int r = 0; r < lista().topLevelItemCount(); ++r)
            if (lista().topLevelItem(r)->checkState(0) == Qt::Checked) codigos << lista().topLevelItem(r)->text(1);
        return codigos;
    };
    EXPECT_EQ(marcadas(), (QStringList{"1.1.01.02", "4.1.01.01"}));
    // Space toggles the row's mark; it is not typed into a search box.
    elegir(QStringLiteral("1.1.01.01"));
    tecla(lista(), Qt::Key_Space);
    EXPECT_EQ(marcadas(), (QStringList{"1.1.01.01", "1.1.01.02", "4.1.01.01"}));
    EXPECT_TRUE(busqueda(0).currentText().isEmpty());
    tecla(lista(), Qt::Key_Space);
    EXPECT_EQ(marcadas(), (QStringList{"1.1.01.02", "4.1.01.01"}));
    // "&Marcar" inverts every mark.
    QTest::mouseClick(ventana_->CmdTodos(), Qt::LeftButton);
    // Inverting turns 2 marks of 17 rows into 17 − 2 = 15; the second click brings the 2 back.
    EXPECT_EQ(marcadas().size(), 15);
    QTest::mouseClick(ventana_->CmdTodos(), Qt::LeftButton);
    tecla(lista(), Qt::Key_Return);
    EXPECT_EQ(ventana_->Valores, (QStringList{"1.1.01.02", "4.1.01.01"}));
    // With check marks, accepting returns the marked codes in `Valores` and leaves `ValorDevuelto`
    // empty.
    EXPECT_EQ(ventana_->ValorDevuelto, QString());
}

TEST_F(Lib_FrmCons3VentanaLista, AceptarConMarcasYNingunaMarcadaDejaValoresVacio) {
    ventana_->CheckBoxes = true;
    // An empty returned field makes the window take the first column's title.
    mostrar(SentenciaCuentas, QString());
    tecla(lista(), Qt::Key_Return);
    ASSERT_TRUE(ventana_->Valores.has_value());
    // `Valores` holds an empty list, not no value, because the lookup was accepted.
    EXPECT_TRUE(ventana_->Valores->isEmpty());
    // With no returned column the first column's title is taken.
    EXPECT_EQ(ventana_->CampoDevuelto, QStringLiteral("DESCRIPCION"));
}

// The quantity keys of a list with a "**Cantidad**" column.
class Lib_FrmCons3Cantidades : public Lib_FrmCons3VentanaLista {
protected:
    // Loads a statement whose constant third column is named **Cantidad**, with marks and
    // quantities on.
    void SetUp() override {
        Lib_FrmCons3VentanaLista::SetUp();
        ventana_->CheckBoxes = true;
        ventana_->UsaCantidades = true;
        mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION, '0.00' AS [**Cantidad**] FROM MA_CUENTAS ORDER BY CODIGO"));
        // The title is found without regard to case and counted from one: 3 here while
        // `cantidad()` reads column index 2.
        ASSERT_EQ(ventana_->IndiceColumna(QStringLiteral("**cantidad**")), 3);
        // Column 1 is DESCRIPCION in this statement, so the row is found by its description.
        elegir(QStringLiteral("Caja"), 1);
    }
    QString cantidad() const { return lista().currentItem()->text(2); }
    bool marcada() const { return lista().currentItem()->checkState(0) == Qt::Checked; }
};

TEST_F(Lib_FrmCons3Cantidades, InsertSumaYDeleteRestaHastaCero) {
    tecla(lista(), Qt::Key_Insert);
    // Insert adds one, written "1,0" with a comma and one decimal, and marks the row.
    EXPECT_EQ(cantidad(), QStringLiteral("1,0"));
    EXPECT_TRUE(marcada());
    tecla(lista(), Qt::Key_Insert);
    EXPECT_EQ(cantidad(), QStringLiteral("2,0"));
    tecla(lista(), Qt::Key_Delete);
    EXPECT_EQ(cantidad(), QStringLiteral("1,0"));
    EXPECT_TRUE(marcada());
    tecla(lista(), Qt::Key_Delete);
    // Removing the last unit puts back the column's original text "0.00" and clears the mark.
    EXPECT_EQ(cantidad(), QStringLiteral("0.00"));
    EXPECT_FALSE(marcada());
}

TEST_F(Lib_FrmCons3Cantidades, ShiftInsertPideLaCantidad) {
    // Queues the text the quantity prompt will return.
    dialogos_.escribir(QStringLiteral("12,5"));
    tecla(lista(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(dialogos_.preguntas(), QStringList{"Ingrese la Cantidad del Articulo..."});
    // The typed quantity is shown with two decimals: "12,5" becomes "12,50".
    EXPECT_EQ(cantidad(), QStringLiteral("12,50"));
    EXPECT_TRUE(marcada());
    // Cancelled or zero: the row stays as it was.
    for (const QString& respuestaDada : {QString(), QStringLiteral("0")}) {
        dialogos_.escribir(respuestaDada);
        tecla(lista(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(cantidad(), QStringLiteral("12,50"));
        EXPECT_TRUE(marcada());
    }
}

TEST_F(Lib_FrmCons3Cantidades, MilOMasSeEscribenSinSeparadorDeMiles) {
    dialogos_.escribir(QStringLiteral("1234,5"));
    tecla(lista(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(cantidad(), QStringLiteral("1234,50"));
    tecla(lista(), Qt::Key_Insert);
    // After a quantity of 1234,50, Insert gives "1235,5": one decimal and no thousands separator.
    EXPECT_EQ(cantidad(), QStringLiteral("1235,5"));
}

TEST_F(Lib_FrmCons3VentanaLista, MarcarSinCheckBoxesNoMuestraMarcas) {
    mostrar();
    QTest::mouseClick(ventana_->CmdTodos(), Qt::LeftButton);
    // Without check boxes no row even has check-state data.
    for (int r = 0; r < lista().topLevelItemCount(); ++r)
        EXPECT_FALSE(lista().topLevelItem(r)->data(0, Qt::CheckStateRole).isValid()) << r;
}

TEST_F(Lib_FrmCons3VentanaLista, SinColumnaDeCantidadLasTeclasVanAlDialogoDeError) {
    ventana_->UsaCantidades = true;
    mostrar();
    elegir(QStringLiteral("1.1.01.01"));
    // The missing quantity column raises the error dialog; Abortar answers it.
    dialogos_.responder(respuesta::Abortar);
    tecla(lista(), Qt::Key_Insert);
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    // The row stays unmarked after the failed key.
    EXPECT_EQ(lista().currentItem()->checkState(0), Qt::Unchecked);
}

TEST_F(Lib_FrmCons3VentanaLista, TeclasDeLaListaEscribenEnLaBusquedaActual) {
    mostrar();
    busqueda(1).setFocus();
    // A key pressed on the list goes to the box that last had the focus, which takes the focus
    // back.
    tecla(lista(), Qt::Key_1);
    EXPECT_EQ(busqueda(1).currentText(), QStringLiteral("1"));
    EXPECT_TRUE(busqueda(1).hasFocus());
    EXPECT_EQ(actual(), QStringLiteral("1.1.09.99"));  // the first code starting with 1, by description
    tecla(lista(), Qt::Key_2, Qt::KeypadModifier);     // the keypad's digit, not a letter
    EXPECT_EQ(busqueda(1).currentText(), QStringLiteral("12"));
    // Backspace takes the last character away.
    tecla(lista(), Qt::Key_Backspace);
    EXPECT_EQ(busqueda(1).currentText(), QStringLiteral("1"));
    busqueda(0).setFocus();
    tecla(lista(), Qt::Key_S);
    EXPECT_EQ(busqueda(0).currentText(), QStringLiteral("S"));
    // "S" in box 0 selects the first description starting with it.
    EXPECT_EQ(actual(), QStringLiteral("2.1.03.01"));
    // Down in a search box moves into the list.
    tecla(busqueda(1), Qt::Key_Down);
    EXPECT_TRUE(lista().hasFocus());
}

TEST_F(Lib_FrmCons3VentanaLista, DosClicsEnUnTituloOrdenanDescendenteYAscendente) {
    // The statement has no ORDER BY, so the window sorts the rows itself, ascending on load.
    ventana_->OrdenarPorLwv = true;
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS"));
    QStringList codigos = columna(0);
    QStringList ascendentes = codigos;
    ascendentes.sort();
    EXPECT_EQ(codigos, ascendentes);
    QHeaderView* titulos = lista().header();
    // A point 5 pixels inside the CODIGO title, halfway down the header.
    const QPoint enCodigo(titulos->sectionViewportPosition(0) + 5, titulos->height() / 2);
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, enCodigo);
    QStringList descendentes = ascendentes;
    std::reverse(descendentes.begin(), descendentes.end());
    EXPECT_EQ(columna(0), descendentes);
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, enCodigo);
    EXPECT_EQ(columna(0), ascendentes);
}

TEST_F(Lib_FrmCons3VentanaLista, SentenciaVaciaDejaLaListaSinColumnas) {
    // An empty statement leaves no columns and no rows, and shows no error.
    mostrar(QString());
    EXPECT_EQ(lista().topLevelItemCount(), 0);
    EXPECT_EQ(lista().columnCount(), 0);
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

TEST_F(Lib_FrmCons3VentanaLista, AnchoDeImporteYDeTextoLargo) {
    // The table stays empty, so only the declared sizes set the widths: VARCHAR(255) takes 70
    // characters and NUMERIC(18,4) takes 22.
    ejecutar(QStringLiteral("CREATE TABLE T_ANCHOS (LARGO VARCHAR(255), MONTO NUMERIC(18,4))"));
    ventana_->ValoresDefault = QStringLiteral("@10");
    mostrar(QStringLiteral("SELECT LARGO, MONTO FROM T_ANCHOS"));
    const QFontMetrics medida = ventana_->fontMetrics();
    EXPECT_NEAR(lista().columnWidth(0), medida.horizontalAdvance(QString(70, u'X')), 1);
    EXPECT_NEAR(lista().columnWidth(1), medida.horizontalAdvance(QString(22, u'X')), 1);
}

// Stock colours of an article list: one level per item of the demo.
struct CasoStock {
    // Article code looked up in column 0.
    const char* articulo;
    // Colour with red in the low byte, green next and blue above, as the QColor built below reads
    // it.
    long color;
};

TEST_F(Lib_FrmCons3VentanaLista, ColoresDeStockPorNivel) {
    ventana_->MuestraStock = QStringLiteral("si");
    ventana_->StkNivel1 = 0x0000FF;
    ventana_->StkNivel2 = 0x00FF00;
    ventana_->StkNivel3 = 0xFF0000;
    ventana_->StkNivel4 = 0x808080;
    mostrar(
        QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM STK_MA_ARTICULOS ORDER BY IDARTICULO"),
        QStringLiteral("IDARTICULO"));
    // A statement on STK_MA_ARTICULOS counts as an article list.
    EXPECT_TRUE(ventana_->EsArticulos());
    const CasoStock casos[] = {
        {"PAP-A4-75", 0x0000FF},   // no reorder point, stock 20
        {"PAP-OF-80", 0x00FF00},   // reorder point 10, stock 30
        {"BOL-AZ-12", 0xFF0000},   // reorder point 10, stock 4
        {"TON-HP-85A", 0x808080},  // neither
    };
    for (const CasoStock& caso : casos) {
        const int r = filaDe(QString::fromLatin1(caso.articulo), 0);
        ASSERT_GE(r, 0) << caso.articulo;
        const QColor esperado(
            static_cast<int>(caso.color & 0xFF), static_cast<int>((caso.color >> 8) & 0xFF),
            static_cast<int>((caso.color >> 16) & 0xFF));
        // All four cells of the row take the level's colour and bold type.
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(lista().topLevelItem(r)->foreground(c).color(), esperado) << caso.articulo << " " << c;
            EXPECT_TRUE(lista().topLevelItem(r)->font(c).bold());
        }
    }
}

TEST_F(Lib_FrmCons3VentanaLista, UnNivelSinColorConfiguradoNoSePinta) {
    ventana_->MuestraStock = QStringLiteral("SI");
    ventana_->StkNivel3 = 0xFF0000;  // levels 1, 2 and 4 have no colour set
    mostrar(
        QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM STK_MA_ARTICULOS ORDER BY IDARTICULO"),
        QStringLiteral("IDARTICULO"));
    for (const char* articulo : {"PAP-A4-75", "PAP-OF-80", "TON-HP-85A"}) {
        const int r = filaDe(QString::fromLatin1(articulo), 0);
        ASSERT_GE(r, 0) << articulo;
        // A level with no colour leaves the cells without foreground or font data at all.
        EXPECT_FALSE(lista().topLevelItem(r)->data(0, Qt::ForegroundRole).isValid()) << articulo;
        EXPECT_FALSE(lista().topLevelItem(r)->data(0, Qt::FontRole).isValid()) << articulo;
    }
    // The one level that has a colour is still painted.
    const int r = filaDe(QStringLiteral("BOL-AZ-12"), 0);
    ASSERT_GE(r, 0);
    EXPECT_EQ(lista().topLevelItem(r)->foreground(0).color(), QColor(0, 0, 255));
}

TEST_F(Lib_FrmCons3VentanaLista, ListaDeArticulosSinStockNoSeColoreaNiFalla) {
    ventana_->MuestraStock = QStringLiteral("SI");
    ventana_->StkNivel1 = 0x0000FF;
    mostrar(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS"), QStringLiteral("IDARTICULO"));
    // VT_MA_ARTICULOS has no Stock column: the five rows load with no error and no colour.
    EXPECT_EQ(lista().topLevelItemCount(), 5);
    EXPECT_TRUE(dialogos_.mensajes().empty());
    EXPECT_FALSE(lista().topLevelItem(0)->data(0, Qt::ForegroundRole).isValid());
}

TEST_F(Lib_FrmCons3VentanaLista, F12InformaElFaltanteConSuDescripcion) {
    // The doubled quote stores "Clip N'1", and the question must show it undoubled.
    ejecutar(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('CLIP-1', 'Clip N''1')"));
    mostrar(
        QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"),
        QStringLiteral("IDARTICULO"));
    elegir(QStringLiteral("CLIP-1"), 0);
    // "Si" confirms the report.
    dialogos_.responder(respuesta::Si);
    tecla(lista(), Qt::Key_F12);
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    EXPECT_EQ(
        dialogos_.mensajes()[0].texto,
        QStringLiteral("Desea informar el articulo CLIP-1 Clip N'1\r\ncomo un faltante de stock?"));
    EXPECT_EQ(dialogos_.mensajes()[0].titulo, QStringLiteral("Atención!"));
    ado::Recordset rs;
    global_.DB.AbrirRecordset(QStringLiteral("SELECT IdArticulo, Descripcion, Usuario FROM MV_FALTANTES"), rs);
    ASSERT_FALSE(rs.EOF_());
    // The stored code is compared with what `gUtilidades.codigo` gives for CLIP-1 and 25, and the
    // user is the demo login.
    EXPECT_EQ(rs.Fields(0L).Value().texto(), global_.gUtilidades.codigo(QStringLiteral("CLIP-1"), 25));
    EXPECT_EQ(rs.Fields(1L).Value().texto(), QStringLiteral("Clip N'1"));
    EXPECT_EQ(rs.Fields(2L).Value().texto(), prueba::CopiaDemo::usuario());
    // "No" records nothing; outside article lists F12 asks nothing.
    dialogos_.responder(respuesta::No);
    // "No" answers the second question, and the window stays open.
    tecla(lista(), Qt::Key_F12);
    EXPECT_TRUE(ventana_->isVisible());
}

// "N&uevo" starts the table's maintenance program through the launcher.
struct CasoNuevo {
    // Statement loaded into the window.
    const char* sentencia;
    // Program the launcher is asked to start.
    const char* destino;
    // Parameter handed to it.
    const char* parametro;
};

TEST_F(Lib_FrmCons3VentanaLista, NuevoLanzaElProgramaDeLaTabla) {
    const CasoNuevo casos[] = {
        {"SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES", "SHELL:V_MA_CLIENTES", "1"},
        {"SELECT CODIGO, RAZON_SOCIAL FROM VT_PROVEEDORES", "SHELL:V_MA_CLIENTES", "0"},
        {"SELECT IDTECNICO, NOMBRE FROM v_ta_tecnicos", "SHELL:V_TA_Tecnicos", ""},
        {"SELECT IDVENDEDOR, NOMBRE FROM V_TA_VENDEDORES", "SHELL:V_TA_VENDEDORES", ""},
        {"SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS", "SHELL:V_MA_ARTICULOS", ""},
        {"SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)", "SHELL:V_TA_TABLAS", "MA_CUENTAS"},
    };
    for (const CasoNuevo& caso : casos) {
        // A fresh window for each case, loaded without being shown, so no case sees another's
        // state.
        Lib_FrmCons3 ventana(global_);
        QStringList llamadas;
        // Records each launch as "destino|parametro|modo" instead of starting a program.
        ventana.lanzador = [&](const QString& destino, const QString& parametro, int modo) {
            llamadas << destino + u'|' + parametro + u'|' + QString::number(modo);
        };
        ventana.SQL = QString::fromLatin1(caso.sentencia);
        ventana.cargar();
        QTest::mouseClick(ventana.CmdNuevo(), Qt::LeftButton);
        // One call per click, always with mode 0. Clients and suppliers share a program but differ
        // in the parameter, and MA_CUENTAS goes to the tables program with its table name.
        EXPECT_EQ(
            llamadas,
            QStringList{QStringLiteral("%1|%2|0").arg(QLatin1String(caso.destino), QLatin1String(caso.parametro))})
            << caso.sentencia;
    }
}

TEST_F(Lib_FrmCons3VentanaLista, AnchosRecordadosSeAplicanYSeGuardan) {
    const consultas::ArchivoAnchos archivo(carpeta_.path() + u'/');
    {
        QFile f(archivo.ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two lines: the lower-case "ma_cuentas" line must still apply to MA_CUENTAS, and the
        // VT_CLIENTES line must survive the save.
        f.write("\"VT_CLIENTES\",\"900|\"\r\n\"ma_cuentas\",\"2500|1200|\"\r\n");
    }
    // Widths are read and written only when `GrabarCfg` is on.
    ventana_->GrabarCfg = true;
    mostrar();
    EXPECT_EQ(lista().columnWidth(0), twips::aPixeles(2500));
    EXPECT_EQ(lista().columnWidth(1), twips::aPixeles(1200));
    EXPECT_EQ(izquierdaBusqueda(1), izquierdaColumna(1));
    // The window: the columns' widths + 360 for the list + 280, never
    // narrower than its button bar needs to keep its three buttons apart.
    const int columnas = twips::desdePixeles(lista().columnWidth(0)) + twips::desdePixeles(lista().columnWidth(1));
    EXPECT_EQ(ventana_->width(), std::max(twips::aPixeles(columnas + 360 + 280), ventana_->minimumWidth()));
    EXPECT_GT(ventana_->cmdCancelar()->x(), ventana_->cmdAceptar()->geometry().right());
    EXPECT_GT(ventana_->CmdNueva()->x(), ventana_->cmdCancelar()->geometry().right());

    // A new width for column 1, which closing must save.
    lista().setColumnWidth(1, 100);
    ventana_->close();
    QFile f(archivo.ruta());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // On close the line is rewritten in upper case and the other line is kept. The first width is
    // written after a round trip through pixels, so its number can differ from 2500.
    EXPECT_EQ(
        f.readAll(), QByteArray("\"VT_CLIENTES\",\"900|\"\r\n\"MA_CUENTAS\",\"") +
                         QByteArray::number(twips::desdePixeles(twips::aPixeles(2500))) + "|1500|\"\r\n");
    // The auxiliary file used while saving is gone afterwards.
    EXPECT_FALSE(QFile::exists(archivo.rutaAuxiliar()));
}

// Widths no column can have: clamped, the load goes on without error 380 and
// every column keeps a visible search box.
struct CasoAnchoAbsurdo {
    // Case name for failure messages.
    const char* nombre;
    // The widths text written for MA_CUENTAS.
    const char* anchos;
    // Widths in twips expected after clamping.
    int twipsPrimera, twipsSegunda;
};

TEST_F(Lib_FrmCons3VentanaLista, AnchosAbsurdosSeAcotanYLaColumnaSigueVisible) {
    // 0, -500, 20 and 49 each become 450; 999999999 is capped at 30000; 1200 is kept.
    const CasoAnchoAbsurdo casos[] = {
        {"CeroYNegativo", "0|-500|", 450, 450},
        {"MasAngostaQueSuCaja", "20|49|", 450, 450},
        {"Enorme", "999999999|1200|", 30000, 1200},
    };
    const consultas::ArchivoAnchos archivo(carpeta_.path() + u'/');
    for (const CasoAnchoAbsurdo& caso : casos) {
        {
            QFile f(archivo.ruta());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("\"MA_CUENTAS\",\"") + caso.anchos + "\"\r\n");
        }
        // A new window per case, so widths loaded in an earlier case do not carry over.
        ventana_ = std::make_unique<Lib_FrmCons3>(global_);
        mostrar();
        EXPECT_TRUE(dialogos_.mensajes().empty()) << caso.nombre;
        EXPECT_EQ(lista().topLevelItemCount(), 17) << caso.nombre;
        EXPECT_NEAR(lista().columnWidth(0), twips::aPixeles(caso.twipsPrimera), 1) << caso.nombre;
        EXPECT_NEAR(lista().columnWidth(1), twips::aPixeles(caso.twipsSegunda), 1) << caso.nombre;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(busqueda(i).isVisible()) << caso.nombre << " " << i;
            EXPECT_GT(busqueda(i).width(), 0) << caso.nombre << " " << i;
        }
    }
}

TEST_F(Lib_FrmCons3VentanaLista, UnaColumnaMasAngostaQueSuCajaNoInterrumpeLaCarga) {
    mostrar();
    lista().setColumnWidth(1, twips::aPixeles(20));
    // Recomputing after a 20-twip column brings it back to 450 without an error dialog.
    ventana_->CalcularAncho();
    EXPECT_TRUE(dialogos_.mensajes().empty());
    EXPECT_NEAR(lista().columnWidth(1), twips::aPixeles(450), 1);
    EXPECT_GT(busqueda(1).width(), 0);
}

TEST_F(Lib_FrmCons3VentanaLista, SinGrabarCfgElArchivoDeAnchosNoSeToca) {
    mostrar();
    ventana_->close();
    // With `GrabarCfg` off, closing creates no widths file in the environment folder.
    EXPECT_FALSE(QFile::exists(carpeta_.filePath(QStringLiteral("CONSULTASLEN.QZT"))));
}

TEST_F(Lib_FrmCons3VentanaLista, UnaSentenciaRechazadaSeInformaYLaVentanaQuedaVacia) {
    // Three answers, used in order by the three messages the rejected statement raises.
    dialogos_.responder(respuesta::Aceptar);
    dialogos_.responder(respuesta::Ignorar);
    dialogos_.responder(respuesta::Ignorar);
    mostrar(QStringLiteral("SELECT CODIGO FROM NO_EXISTE"));
    // The session reports the database's refusal; building the columns shows
    // the description; reading the rows goes to the load's error dialog.
    const auto& mensajes = dialogos_.mensajes();
    ASSERT_EQ(mensajes.size(), 3u);
    EXPECT_TRUE(mensajes[0].texto.contains(QStringLiteral("NO_EXISTE")));
    EXPECT_TRUE(mensajes[1].titulo.isEmpty());
    EXPECT_TRUE(mensajes[2].titulo.startsWith(QStringLiteral("FORM_LOAD"))) << mensajes[2].titulo.toStdString();
    EXPECT_EQ(lista().topLevelItemCount(), 0);
    // The window is still shown, with no rows.
    EXPECT_TRUE(ventana_->isVisible());
}

}  // namespace

namespace {

// The workstation's font for one test, and back afterwards.
class LetraDeAplicacion {
public:
    // `anterior_` is initialised before this body runs, so it keeps the font in use before the
    // size change.
    explicit LetraDeAplicacion(int puntos) {
        QFont letra = anterior_;
        letra.setPointSize(puntos);
        QApplication::setFont(letra);
    }
    // Puts the earlier font back when the test ends, even if an assertion failed.
    ~LetraDeAplicacion() { QApplication::setFont(anterior_); }
    // Not copyable, so the font is put back exactly once.
    LetraDeAplicacion(const LetraDeAplicacion&) = delete;
    LetraDeAplicacion& operator=(const LetraDeAplicacion&) = delete;

private:
    const QFont anterior_ = QApplication::font();
};

class Lib_FrmCons3Letra : public Lib_FrmCons3VentanaLista, public ::testing::WithParamInterface<int> {};

// For each size of the workstation's font the three buttons show their whole
// caption, inside their bar and clear of each other.
TEST_P(Lib_FrmCons3Letra, LosBotonesMuestranSuTituloEnteroSinSolaparse) {
    // The font is changed before the window is made.
    const LetraDeAplicacion letra(GetParam());
    ventana_ = std::make_unique<Lib_FrmCons3>(global_);  // made under the font, as the lookup makes it
    mostrar();
    const QList<QPushButton*> botones{
        ventana_->cmdAceptar(), ventana_->cmdCancelar(), ventana_->findChild<QPushButton*>(QStringLiteral("CmdNueva"))};
    for (const QPushButton* b : botones) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->width(), b->sizeHint().width());
        EXPECT_GE(b->height(), b->sizeHint().height());
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry()));
        // The '&' is removed because it marks the shortcut and takes no space in the caption.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')), b->contentsRect().width());
    }
    for (qsizetype i = 0; i < botones.size(); ++i)
        for (qsizetype j = i + 1; j < botones.size(); ++j)
            EXPECT_FALSE(botones[i]->geometry().intersects(botones[j]->geometry())) << i << " " << j;
}

// Point sizes on both sides of the default.
INSTANTIATE_TEST_SUITE_P(Puntos, Lib_FrmCons3Letra, ::testing::Values(8, 9, 11, 12, 14));

// The button bar's layout for a window width, with and without "&Nueva Busqueda".
struct CasoBotones {
    // Window width in twips.
    int anchoTwips;
    // Hides "&Nueva Busqueda" for the case.
    bool sinNueva;
    // Expected left edge and width of Aceptar and Cancelar, in twips.
    int izqAceptar, anchoAceptar, izqCancelar, anchoCancelar;  // twips
};

TEST_F(Lib_FrmCons3VentanaLista, BotonesSegunElAnchoDeLaVentana) {
    // At 9000 twips with Nueva shown, Cancelar is centred at (9000 − 1695) / 2 = 3652 and Nueva
    // sits at 9000 − 1845 = 7155. Without Nueva, Cancelar moves to that right-hand place. At 3000
    // the buttons shrink to 847.
    const CasoBotones casos[] = {
        {9000, false, 100, 1695, (9000 - 1695) / 2, 1695},
        {9000, true, 100, 1695, 9000 - (1695 + 150), 1695},
        {3000, true, 100, 847, 3000 - (847 + 150), 847},
        {3000, true, 100, 847, 3000 - (847 + 150), 847},  // resized again: the same
    };
    mostrar();
    for (const CasoBotones& caso : casos) {
        ventana_->CmdNueva()->setHidden(caso.sinNueva);
        // Clears the minimum size so the window can go down to 3000 twips.
        ventana_->setMinimumSize(0, 0);
        // Resizing one pixel wider first makes sure the real resize always produces a resize
        // event.
        ventana_->resize(twips::aPixeles(caso.anchoTwips) + 1, ventana_->height());  // a resize each time
        ventana_->resize(twips::aPixeles(caso.anchoTwips), ventana_->height());
        QApplication::processEvents();
        ASSERT_EQ(ventana_->width(), twips::aPixeles(caso.anchoTwips));
        EXPECT_EQ(ventana_->cmdAceptar()->x(), twips::aPixeles(caso.izqAceptar)) << caso.anchoTwips;
        EXPECT_EQ(ventana_->cmdAceptar()->width(), twips::aPixeles(caso.anchoAceptar)) << caso.anchoTwips;
        EXPECT_EQ(ventana_->cmdCancelar()->x(), twips::aPixeles(caso.izqCancelar)) << caso.anchoTwips;
        EXPECT_EQ(ventana_->cmdCancelar()->width(), twips::aPixeles(caso.anchoCancelar)) << caso.anchoTwips;
        if (!caso.sinNueva) {
            EXPECT_EQ(ventana_->CmdNueva()->x(), twips::aPixeles(caso.anchoTwips - (1695 + 150)));
        }
    }
}

}  // namespace

namespace {

TEST_F(Lib_FrmCons3VentanaLista, LosPreciosDeArticulosSeTitulanConSuClase) {
    QStringList leidas;
    // Records each key read; only NOM_PCLASE2 has a value.
    ventana_->leerAjuste = [&](const QString& clave) {
        leidas << clave;
        return clave == QStringLiteral("NOM_PCLASE2") ? QStringLiteral("Mayorista") : QString();
    };
    ventana_->ValoresDefault = QStringLiteral("@10");  // no wider columns in article lists
    mostrar(
        QStringLiteral("SELECT IDARTICULO, PRECIO AS PRECIO2, PRECIO AS PRECIO9 FROM V_MA_ARTICULOS"),
        QStringLiteral("IDARTICULO"));
    EXPECT_EQ(lista().headerItem()->text(0), QStringLiteral("IDARTICULO"));
    // The PRECIO2 title is replaced by the name of price class 2. PRECIO9 keeps its title, and its
    // key is never read.
    EXPECT_EQ(lista().headerItem()->text(1), QStringLiteral("Mayorista"));
    EXPECT_EQ(lista().headerItem()->text(2), QStringLiteral("PRECIO9"));
    EXPECT_EQ(leidas, QStringList{"NOM_PCLASE2"});
    // The price column is 12 characters wide.
    EXPECT_NEAR(lista().columnWidth(1), ventana_->fontMetrics().horizontalAdvance(QString(12, u'X')), 1);
}

TEST_F(Lib_FrmCons3VentanaLista, ConUsarUDBCLeeDeLaSegundaSesionHastaCerrar) {
    prueba::DialogosGuion otrosDialogos;
    // The second session is created with the global session passed in, and with its own dialogs.
    datos::DB_Dll segunda(otrosDialogos, &global_.DB);
    segunda.gServidor = demo_.servidor();
    segunda.gDBName = demo_.baseDatos();
    segunda.gUsuario = prueba::CopiaDemo::usuario();
    segunda.gUserPassWord = demo_.contrasena();
    segunda.OpenServerADODB();
    ASSERT_TRUE(segunda.gOpenFlag);
    // A row only the second session sees, inside its open transaction.
    segunda.gCnn().BeginTrans();
    segunda.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('8.8', 'Solo en la segunda')"));
    ventana_->sesionSecundaria = &segunda;
    ventana_->UsarUDBC = true;
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '8.8'"));
    // The one row proves the window read through the second session.
    EXPECT_EQ(lista().topLevelItemCount(), 1);
    ventana_->close();
    // Closing the window turns `UsarUDBC` off.
    EXPECT_FALSE(ventana_->UsarUDBC);
    // Rolling back removes the row from the demo copy.
    segunda.gCnn().RollbackTrans();
}

}  // namespace
