// The tree lookup window on the demo company database: the family build and
// the automatic build by code prefix, finding by typing, F5 searches, check
// propagation, accept and cancel.

#include "lookup/ui/Lib_FrmCons3Tree.h"

#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using consultas::Lib_FrmCons3Tree;
namespace respuesta = plataforma::respuesta;

const QString Familias = QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS");
const QString FamiliasAutomatico = QStringLiteral("SELECT IdFamilia, Descripcion FROM TA_FAMILIAS ORDER BY IdFamilia");

class Lib_FrmCons3TreeVentana : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo_.valida()) << demo_.error().toStdString();
        global_.DB.gServidor = demo_.servidor();
        global_.DB.gDBName = demo_.baseDatos();
        global_.DB.gUsuario = prueba::CopiaDemo::usuario();
        global_.DB.gUserPassWord = demo_.contrasena();
        global_.DB.OpenServerADODB();
        ASSERT_TRUE(global_.DB.gOpenFlag);
        // The family statement names its view with SQL Server's owner, dbo;
        // the embedded engine finds it when the database is also known by
        // that name.
        ejecutar(QStringLiteral("ATTACH DATABASE '%1' AS dbo").arg(demo_.archivo()));
        ventana_ = std::make_unique<Lib_FrmCons3Tree>(global_);
    }

    void ejecutar(const QString& sentencia) {
        global_.DB.EjecutaConsultaSQL(sentencia);
        ASSERT_EQ(global_.DB.gCnn().errors().Count(), 0) << sentencia.toStdString();
    }

    // Sets the statement, the returned column and the check-box switch before cargar builds the
    // tree from them. The default column IDFAMILIA matches the family statements. Waiting until
    // the window is exposed lets the later key and mouse events reach a visible, active window.
    void mostrar(const QString& sql, const QString& devuelto = QStringLiteral("IDFAMILIA"), bool marcas = false) {
        ventana_->SQL = sql;
        ventana_->CampoDevuelto = devuelto;
        ventana_->CheckBoxes = marcas;
        ventana_->cargar();
        ventana_->show();
        ventana_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana_.get()));
    }

    // Nodes are keyed by "A" followed by their code, and the root's key is just "A". For example,
    // code 0101 is looked up as "A0101".
    QTreeWidgetItem* nodo(const QString& codigo) const { return ventana_->nodo(QStringLiteral("A") + codigo); }

    // The code of a node's parent; "-" for the root.
    QString padreDe(const QString& codigo) const {
        QTreeWidgetItem* n = nodo(codigo);
        // A missing node gives a marker that no expected code equals, so the failing expectation
        // shows that the node was never built.
        if (!n) return QStringLiteral("(sin nodo)");
        if (!n->parent()) return QStringLiteral("-");
        // mid(1) drops the leading "A" of the parent's key. A parent keyed "A01" gives "01", and
        // the root's key "A" gives an empty string, which is why top-level codes are expected to
        // have QString() as their parent.
        return n->parent()->data(0, Qt::UserRole).toString().mid(1);
    }

    QString seleccionado() const {
        QTreeWidgetItem* n = ventana_->TreeV()->currentItem();
        // Gives an empty string when the tree has no current item, so the expectations compare
        // keys without a null check.
        return n ? n->data(0, Qt::UserRole).toString() : QString();
    }

    void tecla(QWidget& control, Qt::Key k) {
        // Focus goes to the control first, as it would before a real key press, so focus-dependent
        // handling sees the right widget.
        control.setFocus();
        QTest::keyClick(&control, k);
    }

    // Declaration order matters: dialogos_ must be built before global_, whose initializer takes
    // it. ventana_ is destroyed first, before the global_ it was built with.
    prueba::CopiaDemo demo_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<Lib_FrmCons3Tree> ventana_;
};

TEST_F(Lib_FrmCons3TreeVentana, FamiliasCuelganDeSuPariente) {
    // The root is captioned "Consulta...", is keyed "A" and is expanded. Families with a two-digit
    // code sit directly under it, and longer codes hang from their family.
    mostrar(Familias);
    QTreeWidget& arbol = *ventana_->TreeV();
    ASSERT_EQ(arbol.topLevelItemCount(), 1);
    QTreeWidgetItem* raiz = arbol.topLevelItem(0);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Consulta..."));
    EXPECT_EQ(raiz->data(0, Qt::UserRole).toString(), QStringLiteral("A"));
    EXPECT_TRUE(raiz->isExpanded());
    EXPECT_EQ(raiz->childCount(), 3);  // 01, 02, 99
    EXPECT_EQ(padreDe(QStringLiteral("01")), QString());
    EXPECT_EQ(padreDe(QStringLiteral("0101")), QStringLiteral("01"));
    EXPECT_EQ(padreDe(QStringLiteral("0102")), QStringLiteral("01"));
    EXPECT_EQ(padreDe(QStringLiteral("02")), QString());
    EXPECT_EQ(padreDe(QStringLiteral("0201")), QStringLiteral("02"));
    EXPECT_EQ(nodo(QStringLiteral("0101"))->text(0), QStringLiteral("0101 - PAPEL"));
    // The given statement gave way to the family statement.
    EXPECT_TRUE(ventana_->SQL.startsWith(QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ")));
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

TEST_F(Lib_FrmCons3TreeVentana, SinSuPadreLaFamiliaVaConSuParienteYElAutomaticoALaRaiz) {
    ejecutar(QStringLiteral("DELETE FROM TA_FAMILIAS WHERE IdFamilia IN ('02', '99')"));
    // With 02 and 99 deleted, the family build still finds a relative for 0201 and hangs it under
    // 01.
    mostrar(Familias);
    EXPECT_EQ(padreDe(QStringLiteral("0201")), QStringLiteral("01"));

    // A second window built on the stack and never shown; cargar alone builds its tree. The
    // statement on TA_FAMILIAS goes through the automatic prefix build.
    Lib_FrmCons3Tree automatico(global_);
    automatico.SQL = FamiliasAutomatico;
    automatico.cargar();
    QTreeWidgetItem* n = automatico.nodo(QStringLiteral("A0201"));
    ASSERT_TRUE(n);
    // No row has the code 02, so the automatic build has no prefix for 0201 and puts it straight
    // under the root. 0101 still finds 01.
    EXPECT_EQ(n->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("A"));
    EXPECT_EQ(
        automatico.nodo(QStringLiteral("A0101"))->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("A01"));
}

TEST_F(Lib_FrmCons3TreeVentana, ElAutomaticoEligeElPrefijoMasLargo) {
    ejecutar(QStringLiteral("CREATE TABLE T_CODIGOS (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(20))"));
    // The insertion order is deliberate: 1000 comes before 100, so 100 cannot yet be a parent when
    // 1000 is placed.
    for (const char* codigo : {"1", "10", "1000", "100", "2", "10001", "11"})
        ejecutar(QStringLiteral("INSERT INTO T_CODIGOS VALUES ('%1', 'd%1')").arg(QLatin1String(codigo)));
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS"), QStringLiteral("CODIGO"));
    // Rows in the statement's order: 1000 came before 100, so it hangs under 10.
    EXPECT_EQ(padreDe(QStringLiteral("1")), QString());
    EXPECT_EQ(padreDe(QStringLiteral("10")), QStringLiteral("1"));
    EXPECT_EQ(padreDe(QStringLiteral("1000")), QStringLiteral("10"));
    EXPECT_EQ(padreDe(QStringLiteral("100")), QStringLiteral("10"));
    // Tracing the rows in order: 1 goes under the root; 10 under 1; 1000 under 10, its longest
    // prefix so far; 100 under 10, since 1000 is not its prefix; 2 under the root; 10001 under
    // 1000, longer than 100, 10 or 1; 11 under 1.
    EXPECT_EQ(padreDe(QStringLiteral("10001")), QStringLiteral("1000"));
    EXPECT_EQ(padreDe(QStringLiteral("11")), QStringLiteral("1"));
    EXPECT_EQ(padreDe(QStringLiteral("2")), QString());
}

TEST_F(Lib_FrmCons3TreeVentana, ElPrimeroDeLosCodigosQueSoloDifierenEnMayusculasQuedaDePadre) {
    ejecutar(QStringLiteral("CREATE TABLE T_CASOS (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(20))"));
    for (const char* codigo : {"ab", "AB", "Ab", "ABC", "abcd", "aBcD1"})
        ejecutar(QStringLiteral("INSERT INTO T_CASOS VALUES ('%1', 'd%1')").arg(QLatin1String(codigo)));
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CASOS"), QStringLiteral("CODIGO"));
    // Prefixes are compared ignoring letter case, and "ab" arrived first, so "AB" and "Ab" hang
    // under it rather than becoming parents.
    EXPECT_EQ(padreDe(QStringLiteral("AB")), QStringLiteral("ab"));
    EXPECT_EQ(padreDe(QStringLiteral("Ab")), QStringLiteral("ab"));
    // "ABC" goes under "ab", not "AB", because only the first of the equal codes keeps the parent
    // role. "abcd" then finds "ABC", and "aBcD1" finds "abcd".
    EXPECT_EQ(padreDe(QStringLiteral("ABC")), QStringLiteral("ab"));
    EXPECT_EQ(padreDe(QStringLiteral("abcd")), QStringLiteral("ABC"));
    EXPECT_EQ(padreDe(QStringLiteral("aBcD1")), QStringLiteral("abcd"));
}

TEST_F(Lib_FrmCons3TreeVentana, UnCodigoRepetidoVaAlDialogoDeError) {
    ejecutar(QStringLiteral("CREATE TABLE T_REPETIDOS (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(20))"));
    ejecutar(QStringLiteral("INSERT INTO T_REPETIDOS VALUES ('1', 'uno'), ('1', 'otra vez'), ('12', 'doce')"));
    // The answer is scripted before mostrar because the dialog comes up while cargar is building
    // the tree.
    dialogos_.responder(respuesta::Ignorar);
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_REPETIDOS"), QStringLiteral("CODIGO"));
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    // Ignore: the repeated row is passed over and the build goes on.
    EXPECT_EQ(nodo(QStringLiteral("1"))->text(0), QStringLiteral("1 - uno"));
    EXPECT_EQ(padreDe(QStringLiteral("12")), QStringLiteral("1"));
}

TEST_F(Lib_FrmCons3TreeVentana, SinFilasSoloLaRaiz) {
    mostrar(
        QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = 'ninguna'"),
        QStringLiteral("CODIGO"));
    // Even with no rows the root is built and expanded, so the list holds exactly one node.
    ASSERT_EQ(ventana_->nodos().size(), 1);
    EXPECT_TRUE(ventana_->TreeV()->topLevelItem(0)->isExpanded());
}

TEST_F(Lib_FrmCons3TreeVentana, EscribirEligeElPrimerNodoPorCodigoODescripcion) {
    mostrar(Familias);
    QComboBox& caja = *ventana_->CmbSearch();
    struct Caso {
        const char* texto;
        const char* clave;
    };
    const Caso casos[] = {
        {"c", "A"},                          // the root's "Consulta..." comes first
        {"01", "A01"},    {"pap", "A0101"},  // a description, any letter case
        {"020", "A0201"}, {"", "A"},
    };
    for (const Caso& caso : casos) {
        caja.setEditText(QString::fromUtf8(caso.texto));
        EXPECT_EQ(seleccionado(), QLatin1String(caso.clave)) << caso.texto;
    }
    // Setting "0101" first fixes a known selection, so the next step shows that a text without a
    // match leaves it unchanged.
    caja.setEditText(QStringLiteral("0101"));
    caja.setEditText(QStringLiteral("zz"));  // nothing matches: the selection stays
    EXPECT_EQ(seleccionado(), QStringLiteral("A0101"));
    // Down moves into the tree without moving its selection.
    tecla(caja, Qt::Key_Down);
    EXPECT_TRUE(ventana_->TreeV()->hasFocus());
    EXPECT_EQ(seleccionado(), QStringLiteral("A0101"));
}

TEST_F(Lib_FrmCons3TreeVentana, F5DosVecesEstrechaLaSentencia) {
    ejecutar(
        QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('9.1', 'Caja de gastos de O''Brien')"));
    // The inserted account holds both "gas" and a quote, so one row serves both searches.
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO"), QStringLiteral("CODIGO"));
    QComboBox& caja = *ventana_->CmbSearch();
    caja.setEditText(QStringLiteral("gas"));
    // The first F5 puts the condition before ORDER BY, rebuilds the tree and empties the search
    // box.
    tecla(caja, Qt::Key_F5);
    EXPECT_EQ(
        ventana_->SQL, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS  where Descripcion like "
                                      "'%gas%' ORDER BY CODIGO"));
    EXPECT_EQ(ventana_->nodos().size(), 3);  // the root, Gastos bancarios and the new one
    EXPECT_TRUE(caja.currentText().isEmpty());
    caja.setEditText(QStringLiteral("o'brien"));
    // The second F5 adds its condition with "and" after the first, and the quote typed in the box
    // is doubled inside the literal. The text is searched as typed, in lower case, and still finds
    // "O'Brien".
    tecla(caja, Qt::Key_F5);
    EXPECT_EQ(
        ventana_->SQL, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS  where Descripcion like "
                                      "'%gas%'  and Descripcion like '%o''brien%' ORDER BY CODIGO"));
    // Only the new account meets both conditions, so the tree is the root plus one node.
    ASSERT_EQ(ventana_->nodos().size(), 2);
    EXPECT_EQ(ventana_->nodos()[1]->text(0), QStringLiteral("9.1 - Caja de gastos de O'Brien"));
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

TEST_F(Lib_FrmCons3TreeVentana, F5SinOrdenNiWhereAgregaWhereAlFinal) {
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS"), QStringLiteral("CODIGO"));
    ventana_->CmbSearch()->setEditText(QStringLiteral("banco"));
    tecla(*ventana_->CmbSearch(), Qt::Key_F5);
    // With neither WHERE nor ORDER BY in the statement, the condition is added at the end,
    // followed by a space.
    EXPECT_EQ(
        ventana_->SQL, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS where Descripcion like '%banco%' "));
    // The root plus three accounts matching "banco".
    EXPECT_EQ(ventana_->nodos().size(), 4);
    // "&Nueva Busqueda" keeps the conditions.
    QTest::mouseClick(ventana_->CmdNueva(), Qt::LeftButton);
    EXPECT_EQ(ventana_->nodos().size(), 4);
}

TEST_F(Lib_FrmCons3TreeVentana, F5EnFamiliasVuelveAlArbolCompleto) {
    mostrar(Familias);
    ventana_->CmbSearch()->setEditText(QStringLiteral("papel"));
    tecla(*ventana_->CmbSearch(), Qt::Key_F5);
    // On the family statement F5 clears the box and keeps no condition.
    EXPECT_TRUE(ventana_->CmbSearch()->currentText().isEmpty());
    // The whole family tree: the root, 01, 0101, 0102, 02, 0201 and 99.
    EXPECT_EQ(ventana_->nodos().size(), 7);
}

TEST_F(Lib_FrmCons3TreeVentana, LaMarcaBajaSeisNivelesYNoSiete) {
    ejecutar(QStringLiteral("CREATE TABLE T_NIVELES (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(20))"));
    QString codigo;
    // Builds one chain of eight levels, 1, 12, 123 and so on up to 12345678, each code extending
    // the one before it.
    for (int nivel = 1; nivel <= 8; ++nivel) {
        codigo += QString::number(nivel);
        ejecutar(QStringLiteral("INSERT INTO T_NIVELES VALUES ('%1', 'nivel %2')").arg(codigo).arg(nivel));
    }
    mostrar(
        QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_NIVELES ORDER BY CODIGO"), QStringLiteral("CODIGO"), true);
    // Checks that the chain really nests one level at a time before counting how far the check
    // travels.
    ASSERT_EQ(padreDe(QStringLiteral("12345678")), QStringLiteral("1234567"));
    nodo(QStringLiteral("1"))->setCheckState(0, Qt::Checked);
    // "1" is checked; "12" … "1234567" are the six levels below it.
    for (const char* c : {"1", "12", "123", "1234", "12345", "123456", "1234567"})
        EXPECT_EQ(nodo(QLatin1String(c))->checkState(0), Qt::Checked) << c;
    // Seven levels below the checked node is past the limit, and the root above is never checked
    // from below.
    EXPECT_EQ(nodo(QStringLiteral("12345678"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(ventana_->TreeV()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    nodo(QStringLiteral("12"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(nodo(QStringLiteral("1"))->checkState(0), Qt::Checked);
    // Unchecking 12 clears its own descendants but does not change its checked parent 1.
    EXPECT_EQ(nodo(QStringLiteral("1234567"))->checkState(0), Qt::Unchecked);
}

TEST_F(Lib_FrmCons3TreeVentana, AceptarConMarcasJuntaLosCodigosEnOrden) {
    // The column is given in lower case, and the family column is still found.
    mostrar(Familias, QStringLiteral("idfamilia"), true);
    ventana_->TreeV()->topLevelItem(0)->setCheckState(0, Qt::Checked);  // every family below too
    // Unchecking each top-level family also clears what the root check set below it, leaving only
    // the two checks made next.
    for (const char* c : {"01", "02", "99"}) nodo(QLatin1String(c))->setCheckState(0, Qt::Unchecked);
    nodo(QStringLiteral("0201"))->setCheckState(0, Qt::Checked);
    nodo(QStringLiteral("0102"))->setCheckState(0, Qt::Checked);
    QTest::mouseClick(ventana_->cmdAceptar(), Qt::LeftButton);
    // The codes come out in tree order, 0102 before 0201, although 0201 was checked first. With
    // check boxes, ValorDevuelto stays empty and the window hides.
    EXPECT_EQ(ventana_->Valores, (QStringList{"", "0102", "0201"}));
    EXPECT_EQ(ventana_->ValorDevuelto, QString());
    EXPECT_FALSE(ventana_->isVisible());
}

TEST_F(Lib_FrmCons3TreeVentana, AceptarConMarcasDePosicionesLeeLaTabla) {
    mostrar(
        QStringLiteral("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION"),
        QStringLiteral("IDPOSICION"), true);
    nodo(QStringLiteral("9608.10"))->setCheckState(0, Qt::Checked);
    // Return in the tree accepts just as the button does.
    tecla(*ventana_->TreeV(), Qt::Key_Return);
    EXPECT_EQ(ventana_->Valores, QStringList{"9608.10"});
}

// Accept without check boxes: what each returned column gives for a code.
struct CasoAceptar {
    // Each case gives a statement, the returned column, the code to select and the ValorDevuelto
    // expected after accept.
    const char* sentencia;
    const char* campo;
    const char* codigo;
    const char* esperado;
};

TEST_F(Lib_FrmCons3TreeVentana, AceptarUnNodoDevuelveSegunLaColumna) {
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('ADM', 'Cuenta homónima')"));
    const CasoAceptar casos[] = {
        {"SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS", "IDFAMILIA", "0101", "0101"},
        {"SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES", "idposicion", "4802.56", "4802.56"},
        {"SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO", "CODIGO", "VTA", "VTA"},
        {"SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS", "Codigo", "1.1.01.01", "1.1.01.01"},
        {"SELECT IdFamilia, Descripcion FROM TA_FAMILIAS", "CODIGO", "0101", ""},  // neither a centre nor an account
        {"SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS", "DESCRIPCION", "1.1.01.01", "previo"},  // keeps its content
    };
    for (const CasoAceptar& caso : casos) {
        // A fresh window for each case, so no tree or return value carries over between cases.
        Lib_FrmCons3Tree ventana(global_);
        ventana.SQL = QString::fromLatin1(caso.sentencia);
        ventana.CampoDevuelto = QString::fromLatin1(caso.campo);
        // Preset so the cases that leave ValorDevuelto untouched show "previo". For example, the
        // DESCRIPCION column keeps it.
        ventana.ValorDevuelto = QStringLiteral("previo");
        ventana.cargar();
        QTreeWidgetItem* n = ventana.nodo(QStringLiteral("A") + QLatin1String(caso.codigo));
        ASSERT_TRUE(n) << caso.sentencia;
        ventana.TreeV()->setCurrentItem(n);
        ventana.aceptar();
        EXPECT_EQ(ventana.ValorDevuelto, QLatin1String(caso.esperado)) << caso.sentencia << " " << caso.campo;
    }
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

TEST_F(Lib_FrmCons3TreeVentana, UnCodigoQueEsCentroYCuentaDevuelveElCentro) {
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('ADM', 'Cuenta homónima')"));
    QTemporaryDir carpeta;
    const QString traza = carpeta.filePath(QStringLiteral("traza.sql"));
    mostrar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO"), QStringLiteral("CODIGO"));
    ventana_->TreeV()->setCurrentItem(nodo(QStringLiteral("ADM")));
    // SQL tracing to the temporary file is switched on only around the click and the double-click.
    prueba::EntornoFijado trazada([&](plataforma::Entorno& e) { e.trazaSql = traza; });
    const QPoint centro = ventana_->TreeV()->visualItemRect(nodo(QStringLiteral("ADM"))).center();
    QTest::mouseClick(ventana_->TreeV()->viewport(), Qt::LeftButton, {}, centro);
    // The double-click on the node accepts it.
    QTest::mouseDClick(ventana_->TreeV()->viewport(), Qt::LeftButton, {}, centro);
    // Tracing is switched off before the file is read, so the file holds only the statements the
    // accept ran.
    trazada.restaurar();
    EXPECT_EQ(ventana_->ValorDevuelto, QStringLiteral("ADM"));
    QFile f(traza);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sentencias = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(sentencias.contains(QStringLiteral("TA_CCOSTO"))) << sentencias.toStdString();
    // The code ADM is both a centre and an account. The trace shows the centre table was read and
    // the accounts table was not, so the centre is returned.
    EXPECT_FALSE(sentencias.contains(QStringLiteral("MA_CUENTAS"))) << sentencias.toStdString();
}

TEST_F(Lib_FrmCons3TreeVentana, AceptarSinNodoElegidoVaAlDialogoDeError) {
    mostrar(Familias);
    ventana_->TreeV()->setCurrentItem(nullptr);
    // Abort is scripted as the answer to the error dialog that the accept with no node brings up.
    dialogos_.responder(respuesta::Abortar);
    ventana_->aceptar();
    EXPECT_EQ(dialogos_.mensajes().size(), 1u);
    // The failed accept leaves the window open.
    EXPECT_TRUE(ventana_->isVisible());
}

TEST_F(Lib_FrmCons3TreeVentana, CancelarNoDevuelveNada) {
    mostrar(Familias);
    ventana_->ValorDevuelto = QStringLiteral("algo");
    // Escape in the search box cancels: both results are cleared, even a value set beforehand, and
    // the dialog ends as Rejected.
    tecla(*ventana_->CmbSearch(), Qt::Key_Escape);
    EXPECT_EQ(ventana_->ValorDevuelto, QString());
    EXPECT_FALSE(ventana_->Valores.has_value());
    EXPECT_FALSE(ventana_->isVisible());
    EXPECT_EQ(ventana_->result(), QDialog::Rejected);
}

// The same fixture, run once for each font point size listed below.
class Lib_FrmCons3TreeLetra : public Lib_FrmCons3TreeVentana, public ::testing::WithParamInterface<int> {};

// For each size of the workstation's font the three buttons show their whole
// caption, inside their bar and clear of each other.
TEST_P(Lib_FrmCons3TreeLetra, LosBotonesMuestranSuTituloEntero) {
    // The application font is saved here and restored at the end, so other tests keep their usual
    // font.
    const QFont anterior = QApplication::font();
    QFont letra = anterior;
    letra.setPointSize(GetParam());
    QApplication::setFont(letra);
    ventana_ = std::make_unique<Lib_FrmCons3Tree>(global_);  // made under the font, as the lookup makes it
    mostrar(Familias);
    const QList<QPushButton*> botones{ventana_->cmdAceptar(), ventana_->cmdCancelar(), ventana_->CmdNueva()};
    for (const QPushButton* b : botones) {
        // A button at least as large as its size hint can show its whole caption. Its geometry
        // must also lie inside its parent's rectangle.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->objectName().toStdString();
        EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry())) << b->objectName().toStdString();
    }
    // Each pair of buttons is compared once (i < j), which gives three pairs for three buttons.
    for (qsizetype i = 0; i < botones.size(); ++i)
        for (qsizetype j = i + 1; j < botones.size(); ++j)
            EXPECT_FALSE(botones[i]->geometry().intersects(botones[j]->geometry())) << i << " " << j;
    // The window is destroyed before the font is restored, so it never receives the font change.
    ventana_.reset();
    QApplication::setFont(anterior);
}

// Five sizes, each running the button test once.
INSTANTIATE_TEST_SUITE_P(Puntos, Lib_FrmCons3TreeLetra, ::testing::Values(8, 9, 11, 12, 14));

}  // namespace
