// "Control de Acceso" on the offscreen platform, driven by keys and the mouse:
// its hints, the registered connections, accepting and cancelling, and
// registrations against a real embedded database.

#include "session/ui/frmAcceso.h"

#include "data/DB_Dll.h"
#include "session/ui/AccesoConDialogo.h"
#include "session/utility_component/Utilidades.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoTemporal.h"
#include "tests/support/EntornoFijado.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using sesion::frmAcceso;
namespace respuesta = plataforma::respuesta;
namespace estilo = plataforma::estilo;

// Fixture for one "Control de Acceso" dialog per test. Members are built in declaration order:
// carpeta_ must exist before carpetaPrograma_ reads its path, and dialogos_ must exist before
// utilidades_ and sesion_, which are built with it. They are destroyed in reverse order, so
// dialogo_ goes first, before the session and the dialogs it was built with.
class frmAccesoDialogo : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without its
    // temporary folder and its copy of the demo database; the copy's error text is printed when it
    // is not valid.
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        ASSERT_TRUE(demo_.valida()) << demo_.error().toStdString();
    }

    // Ends in a slash so callers can append a file name directly, as rutaLista and several tests
    // do.
    QString carpeta() const { return carpeta_.path() + QStringLiteral("/"); }
    // The list of registered connections inside the temporary folder, which carpetaPrograma_ makes
    // the program's folder; the dialog reads its entries from here when it opens.
    QString rutaLista() const { return carpeta() + QStringLiteral("BASES.TXT"); }

    // Replaces the whole file; the QFile closes and flushes when it leaves scope, before the test
    // opens the dialog. A failed ASSERT here only returns from this helper, not from the calling
    // test.
    void escribirLista(const QByteArray& contenido) {
        QFile archivo(rutaLista());
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
    }

    // Gives an empty array both when the file is missing and when it is empty; tests that must
    // tell these apart check QFileInfo::exists instead.
    QByteArray lista() const {
        QFile archivo(rutaLista());
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
    }

    // One record as the list stores it: key, database, user, password ciphered with the same
    // Utilidades, server, then CRLF. For example, registro("A", "s:1") gives
    // "A,db,db,<cifrar(db)>,s:1\r\n".
    QByteArray registro(const char* clave, const char* servidor) const {
        return QByteArray(clave) + ",db,db," + utilidades_.cifrar(QStringLiteral("db")).toLatin1() + "," + servidor +
               "\r\n";
    }

    // Replaces any earlier dialog, so a loop that calls this more than once closes the previous
    // one. EXPECT is used instead of ASSERT because gtest's fatal assertions only work in
    // functions that return void.
    frmAcceso& abrir() {
        dialogo_ = std::make_unique<frmAcceso>(sesion_);
        dialogo_->show();
        dialogo_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo_.get()));
        return *dialogo_;
    }

    // Looks the button up by object name; gives nullptr when no child has that name.
    QPushButton* boton(const char* nombre) const {
        return dialogo_->findChild<QPushButton*>(QString::fromLatin1(nombre));
    }

    // Clears through key events instead of setText, so the box sees a real edit. On an empty box
    // selectAll selects nothing and the Backspace changes nothing, and then the text is typed.
    void escribirEn(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
    }

    void pulsarEntrada(int fila, bool doble = false) {
        QListWidget* lst = dialogo_->lstBases();
        // visualItemRect is in viewport coordinates, so the clicks go to the viewport and not to
        // the list widget itself.
        const QPoint punto = lst->visualItemRect(lst->item(fila)).center();
        // A double click starts as a click.
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, punto);
        if (doble) QTest::mouseDClick(lst->viewport(), Qt::LeftButton, {}, punto);
    }

    // Joins every recorded message as "title: text" lines, for the failure output of expectations
    // about messages.
    QString mensajes() const {
        QString todos;
        for (const auto& m : dialogos_.mensajes()) todos += m.titulo + QStringLiteral(": ") + m.texto + u'\n';
        return todos;
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir carpeta_;
    // Makes the temporary folder the program folder for the whole test; the lambda reads carpeta_,
    // which is already built by then.
    prueba::EntornoFijado carpetaPrograma_{[&](plataforma::Entorno& e) { e.carpeta = carpeta_.path(); }};
    prueba::CopiaDemo demo_;
    prueba::DialogosGuion dialogos_;
    // Used to cipher passwords the same way the stored records are ciphered, so expected records
    // can be built in the tests.
    utilidades::Utilidades utilidades_{dialogos_};
    datos::DB_Dll sesion_{dialogos_};
    // Empty until abrir; the shortcut and lineaExec tests that do not call abrir never touch it.
    std::unique_ptr<frmAcceso> dialogo_;
};

// ---- what the dialog shows ------------------------------------------------------

TEST_F(frmAccesoDialogo, AlCargarMuestraSusControlesYLasAyudasEnLasCajasVacias) {
    frmAcceso& d = abrir();

    EXPECT_EQ(d.windowTitle(), QStringLiteral("Control de Acceso"));
    // No action yet, so the dialog has not been accepted.
    EXPECT_FALSE(d.Aceptar);
    struct Caja {
        QLineEdit* caja;
        const char* texto;
        const char* ayuda;
    };
    // Each box with the hint it must draw and its tooltip; the password box has no hint, only a
    // tooltip.
    const Caja cajas[] = {
        {d.TxtUserId(), "Ingrese el usuario", "Ingrese el nombre de usuario"},
        {d.TxtUserPassword(), "", "Ingrese la contraseña"},
        {d.TxtDbName(), "ingrese el nombre de la base de datos", "ingrese el nombre de la base de datos"},
        {d.TxtServidor(), "ingrese el nombre del servidor e instancia", "ingrese el nombre del servidor e instancia"},
    };
    for (const Caja& c : cajas) {
        // The hint is drawn in the empty box, never its text.
        EXPECT_EQ(c.caja->text(), QString()) << c.caja->objectName().toStdString();
        EXPECT_EQ(c.caja->placeholderText(), QString::fromUtf8(c.texto)) << c.caja->objectName().toStdString();
        EXPECT_EQ(c.caja->toolTip(), QString::fromUtf8(c.ayuda)) << c.caja->objectName().toStdString();
    }
    // The password is typed hidden.
    EXPECT_EQ(d.TxtUserPassword()->echoMode(), QLineEdit::Password);
    // Without any list entry the port box keeps its default of 1433.
    EXPECT_EQ(d.TxtPuerto()->text(), QStringLiteral("1433"));
    EXPECT_EQ(d.TxtPuerto()->toolTip(), QStringLiteral("Ingrese el Puerto "));
    // ASSERT so that itemText is never read past the end when the count is wrong.
    ASSERT_EQ(d.CboPlataformaDB()->count(), 2);
    EXPECT_EQ(d.CboPlataformaDB()->itemText(0), QStringLiteral("SQL Server"));
    EXPECT_EQ(d.CboPlataformaDB()->itemText(1), QStringLiteral("ORACLE"));
    // No BASES.TXT was written, so there is nothing to list.
    EXPECT_EQ(d.lstBases()->count(), 0);
    const char* botones[][2] = {
        {"bcAceptar", "Aceptar"},
        {"bcCancelar", "Cancelar"},
        {"CmdRegistrar", "Registrar"},
        {"CmdLineaComando", "Crear Acceso Directo"}};
    // Starts at -1 so a first button at x = 0 still passes the check that x keeps growing.
    int izquierda = -1;
    for (const auto& b : botones) {
        QPushButton* p = boton(b[0]);
        ASSERT_NE(p, nullptr) << b[0];
        EXPECT_EQ(p->text(), QString::fromLatin1(b[1]));
        EXPECT_GT(p->x(), izquierda) << b[0];  // a row in this order
        izquierda = p->x();
    }
    QStringList etiquetas;
    // Collects the text of every label in the dialog; only the presence of the two captions is
    // checked, not their place.
    for (const QLabel* l : d.findChildren<QLabel*>()) etiquetas << l->text();
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("Complete los datos de conexion")));
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("Conexiones registradas")));
    // The boxes stand one under the other, the list to their right.
    EXPECT_LT(d.TxtUserId()->mapTo(&d, QPoint()).y(), d.TxtUserPassword()->mapTo(&d, QPoint()).y());
    EXPECT_LT(d.TxtDbName()->mapTo(&d, QPoint()).y(), d.TxtServidor()->mapTo(&d, QPoint()).y());
    EXPECT_GT(d.lstBases()->mapTo(&d, QPoint()).x(), d.TxtServidor()->mapTo(&d, QPoint()).x());
}

// The same fixture run once for each font point size given below.
class frmAccesoLetra : public frmAccesoDialogo, public ::testing::WithParamInterface<int> {};

// For each size of the workstation's font each empty box shows its whole
// hint (a box writes inside its frame less 2 pixels a side), and the buttons
// their whole captions.
TEST_P(frmAccesoLetra, CadaAyudaYCadaBotonSeVenEnteros) {
    // Saved so the application font can be restored; otherwise later tests would run with the
    // changed size.
    const QFont anterior = QApplication::font();
    QFont letra = anterior;
    letra.setPointSize(GetParam());
    // Set before abrir so that the dialog is laid out with this size.
    QApplication::setFont(letra);
    frmAcceso& d = abrir();
    for (QLineEdit* caja : {d.TxtUserId(), d.TxtDbName(), d.TxtServidor()}) {
        // With a frame width of 2 the hint may take at most width - 8 pixels: 2 of frame and 2 of
        // margin on each side.
        const int marco = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, caja);
        EXPECT_LE(caja->fontMetrics().horizontalAdvance(caja->placeholderText()), caja->width() - 2 * (marco + 2))
            << caja->objectName().toStdString();
    }
    // A button narrower than its size hint would cut its caption.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    // The dialog is destroyed first, then the font is restored; this test has no fatal assertion,
    // so it always gets here.
    dialogo_.reset();
    QApplication::setFont(anterior);
}

// Five instances of the test, one for each point size.
INSTANTIATE_TEST_SUITE_P(Puntos, frmAccesoLetra, ::testing::Values(8, 9, 11, 12, 14));

TEST_F(frmAccesoDialogo, ElTabuladorRecorreUsuarioContrasenaBaseYServidor) {
    frmAcceso& d = abrir();
    d.TxtUserId()->setFocus();
    const QLineEdit* orden[] = {d.TxtUserPassword(), d.TxtDbName(), d.TxtServidor()};
    for (const QLineEdit* siguiente : orden) {
        // The key goes to whatever has focus now, so the check follows the real focus chain, not a
        // fixed widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), siguiente) << siguiente->objectName().toStdString();
    }
}

// A click into an empty box and typing gives only what was typed, whatever
// the hint; emptied again, the box is empty and still shows its hint.
TEST_F(frmAccesoDialogo, ClicEnUnaCajaVaciaYEscribirDaSoloLoEscrito) {
    frmAcceso& d = abrir();
    for (QLineEdit* caja : {d.TxtUserId(), d.TxtDbName(), d.TxtServidor()}) {
        const std::string nombre = caja->objectName().toStdString();
        // A real mouse click, so focus reaches the box the way a user would give it.
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), caja) << nombre;
        QTest::keyClicks(caja, QStringLiteral("mgomez"));
        EXPECT_EQ(caja->text(), QStringLiteral("mgomez")) << nombre;

        // Six Backspaces remove exactly the six letters of "mgomez".
        for (int i = 0; i < 6; ++i) QTest::keyClick(caja, Qt::Key_Backspace);
        EXPECT_EQ(caja->text(), QString()) << nombre;
        // hint gives the placeholder for a box's object name; emptying the box must leave the hint
        // unchanged.
        EXPECT_EQ(caja->placeholderText(), frmAcceso::hint(caja->objectName())) << nombre;
    }
    // Reached with the keyboard, the empty user box stays empty.
    d.TxtDbName()->setFocus();
    // Two Backtabs from the database box go back through the password box to the user box, the
    // reverse of the tab order tested above.
    QTest::keyClick(d.TxtDbName(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), d.TxtUserId());
    EXPECT_EQ(d.TxtUserId()->text(), QString());
}

// ---- the registered connections -------------------------------------------------

TEST_F(frmAccesoDialogo, LaListaMuestraLasClavesNoVaciasYAplicaLaPrimera) {
    // The middle key is only spaces, so it must be left out of the list.
    escribirLista(
        registro("CONTA / SRV01", "srv01:1450") + registro("   ", "srv09") + registro("VENTAS / SRV02", "srv02"));
    frmAcceso& d = abrir();

    ASSERT_EQ(d.lstBases()->count(), 2);
    EXPECT_EQ(d.lstBases()->item(0)->text(), QStringLiteral("CONTA / SRV01"));
    EXPECT_EQ(d.lstBases()->item(1)->text(), QStringLiteral("VENTAS / SRV02"));
    // The first entry is selected at load and its data fill the boxes.
    EXPECT_EQ(d.lstBases()->currentRow(), 0);
    // From the record "srv01:1450" the boxes show "SRV01" and port "1450".
    EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("SRV01"));
    EXPECT_EQ(d.TxtPuerto()->text(), QStringLiteral("1450"));
    EXPECT_EQ(d.TxtDbName()->text(), QStringLiteral("db"));
}

// A server with a port fills both boxes; one without leaves the port as it
// was.
TEST_F(frmAccesoDialogo, ElegirUnaEntradaLlenaServidorBaseYPuertoYVaciaUsuarioYContrasena) {
    // The first entry has a port and the second has none.
    escribirLista(registro("CONTA / SRV01", "srv01:1450") + registro("VENTAS / SRV02", "srv02"));
    frmAcceso& d = abrir();
    // Filled by hand only to check that choosing an entry clears them.
    d.TxtUserId()->setText(QStringLiteral("mgomez"));
    d.TxtUserPassword()->setText(QStringLiteral("demo"));

    // A single click on the second row; the first was already applied at load.
    pulsarEntrada(1);

    EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("srv02"));
    // The second entry has no port, so the 1450 left by the first stays.
    EXPECT_EQ(d.TxtPuerto()->text(), QStringLiteral("1450"));
    EXPECT_EQ(d.TxtUserId()->text(), QString());
    EXPECT_EQ(d.TxtUserPassword()->text(), QString());
    // A single click only fills the boxes; it neither accepts nor closes.
    EXPECT_FALSE(d.Aceptar);
    EXPECT_TRUE(d.isVisible());

    // A key on the list applies the entry it leaves selected; Enter accepts it.
    QTest::keyClick(d.lstBases(), Qt::Key_Up);
    // Up moves the selection back to the first entry and fills its server again.
    EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("SRV01"));
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(d.lstBases(), Qt::Key_Return);
    EXPECT_TRUE(d.Aceptar);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("SRV01"));
}

TEST_F(frmAccesoDialogo, UnaEntradaSinPuertoEnUnDialogoNuevoDejaElPuertoVacio) {
    escribirLista(registro("VENTAS / SRV02", "srv02"));
    frmAcceso& d = abrir();
    EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("srv02"));
    // The one entry has no port and fills the dialog at load, so the port box is empty, not 1433.
    EXPECT_EQ(d.TxtPuerto()->text(), QString());
}

TEST_F(frmAccesoDialogo, UnaContrasenaIlegibleSeAvisaPeroLaEntradaLlenaServidorYBase) {
    // The second record's password field is not ciphered text, so reading it raises a message.
    escribirLista(registro("CONTA / SRV01", "srv01") + "MALA / X,mala,u,no-cifrada,x:1500\r\n");
    frmAcceso& d = abrir();
    pulsarEntrada(1);

    // The first record was read without any message at load, so the one message comes from the
    // unreadable password.
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("X"));
    EXPECT_EQ(d.TxtDbName()->text(), QStringLiteral("mala"));
    EXPECT_EQ(d.TxtPuerto()->text(), QStringLiteral("1500"));
}

// The records are counted in 16 bits: the one after the 32767th overflows and
// goes to the error treatment; Ignore goes on with selecting the first entry,
// Abort leaves the list without a selection.
TEST_F(frmAccesoDialogo, UnaListaDeMasDe32767RegistrosDesbordaYSeTrata) {
    // The loop writes MaximoRegistros + 1 records with keys "0", "1", and so on, one more than the
    // list takes.
    QByteArray contenido;
    for (int i = 0; i <= sesion::ConexionesRegistradas::MaximoRegistros; ++i)
        contenido += registro(QByteArray::number(i).constData(), "srv");
    escribirLista(contenido);
    struct Caso {
        int respuesta;
        int filaElegida;
    };
    // Abort must leave no row selected (-1); Ignore must go on and select row 0.
    for (const Caso caso : {Caso{respuesta::Abortar, -1}, Caso{respuesta::Ignorar, 0}}) {
        // Starts each case with an empty record of messages and one scripted answer, so the
        // overflow message is counted per case.
        dialogos_ = prueba::DialogosGuion();
        dialogos_.responder(caso.respuesta);
        frmAcceso& d = abrir();

        ASSERT_EQ(dialogos_.mensajes().size(), 1u);
        // The error treatment reports under a title starting "FormLoad - ".
        EXPECT_TRUE(dialogos_.mensajes().front().titulo.startsWith(QStringLiteral("FormLoad - ")));
        // In both cases the list holds exactly MaximoRegistros entries; the overflowing record is
        // not shown.
        EXPECT_EQ(d.lstBases()->count(), sesion::ConexionesRegistradas::MaximoRegistros);
        EXPECT_EQ(d.lstBases()->currentRow(), caso.filaElegida) << caso.respuesta;
    }
}

// ---- leaving the dialog ---------------------------------------------------------

TEST_F(frmAccesoDialogo, DobleClicEnUnaEntradaAceptaConSusDatos) {
    escribirLista(registro("CONTA / SRV01", "srv01:1450") + registro("VENTAS / SRV02", "srv02"));
    frmAcceso& d = abrir();
    // Row 1 is double clicked, so the data accepted are those of the second entry.
    pulsarEntrada(1, true);

    EXPECT_TRUE(d.Aceptar);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("srv02"));
}

TEST_F(frmAccesoDialogo, AceptarYCancelar) {
    struct Caso {
        const char* nombre;
        std::function<void(frmAcceso&)> accion;
        bool aceptar;
        bool sigueVisible;
    };
    // Each case gives how the dialog is left, the Aceptar it must leave, and whether the dialog is
    // still shown after.
    const Caso casos[] = {
        {"Aceptar", [this](frmAcceso&) { QTest::mouseClick(boton("bcAceptar"), Qt::LeftButton); }, true, false},
        {"Cancelar", [this](frmAcceso&) { QTest::mouseClick(boton("bcCancelar"), Qt::LeftButton); }, false, false},
        {"Esc", [](frmAcceso& d) { QTest::keyClick(d.TxtDbName(), Qt::Key_Escape); }, false, false},
        {"Cerrar", [](frmAcceso& d) { d.close(); }, false, false},
        {"EnterTrasLaContrasena",
         [](frmAcceso& d) {
             // Typing the password and pressing Return accepts, as the default button would.
             QTest::keyClicks(d.TxtUserPassword(), QStringLiteral("demo"));
             QTest::keyClick(d.TxtUserPassword(), Qt::Key_Return);
         },
         true, false},
        {"EnterEnLaBase", [](frmAcceso& d) { QTest::keyClick(d.TxtDbName(), Qt::Key_Enter); }, true, false},
        // Enter presses the focused button, not the dialog's default one.
        {"EnterEnCancelar",
         [this](frmAcceso&) {
             boton("bcCancelar")->setFocus();
             QTest::keyClick(boton("bcCancelar"), Qt::Key_Return);
         },
         false, false},
    };
    for (const Caso& caso : casos) {
        // Each case gets a new dialog; abrir destroys the one from the case before.
        frmAcceso& d = abrir();
        // A cancel also undoes an earlier acceptance.
        if (!caso.sigueVisible) d.Aceptar = !caso.aceptar;
        caso.accion(d);
        // Aceptar was set to the opposite value beforehand, so this only passes when the action
        // itself wrote the flag.
        EXPECT_EQ(d.Aceptar, caso.aceptar) << caso.nombre;
        EXPECT_EQ(d.isVisible(), caso.sigueVisible) << caso.nombre;
    }
}

// What the session reads back: the boxes as the user left them (a box left
// empty is empty, whatever hint it showed) and the platform chosen.
TEST_F(frmAccesoDialogo, LaSesionLeeLasCajasTalComoQuedaronSinSusAyudas) {
    // pedirConexion builds its own dialog and passes it to mostrar, which here stands in for
    // showing it to a user.
    sesion::AccesoConDialogo acceso(sesion_);
    acceso.mostrar = [this](frmAcceso& d) {
        dialogo_.reset();
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // The session's server and password passed to pedirConexion fill their boxes.
        EXPECT_EQ(d.TxtServidor()->text(), QStringLiteral("srv01"));
        EXPECT_EQ(d.TxtUserPassword()->text(), QStringLiteral("clave"));
        d.TxtUserId()->setFocus();
        // Index 1 is "ORACLE", the second platform in the combo.
        d.CboPlataformaDB()->setCurrentIndex(1);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("bcAceptar")), Qt::LeftButton);
    };
    QString servidor = QStringLiteral("srv01");
    QString base;
    QString usuario;
    QString contrasena = QStringLiteral("clave");
    int plataforma = 0;
    // Accepting makes pedirConexion return true and write the boxes back through the references.
    ASSERT_TRUE(acceso.pedirConexion(servidor, base, usuario, contrasena, plataforma));

    EXPECT_EQ(servidor, QStringLiteral("srv01"));
    // The database and user boxes showed only their hints, so they come back empty and not as hint
    // text.
    EXPECT_EQ(base, QString());
    EXPECT_EQ(usuario, QString());
    EXPECT_EQ(contrasena, QStringLiteral("clave"));
    EXPECT_EQ(plataforma, 1);
}

// A registered connection shown selected at start fills the boxes the session
// has no value for; the user types the rest and accepts with Enter.
TEST_F(frmAccesoDialogo, LaConexionElegidaAlAbrirLlenaLasCajasQueLaSesionNoTrae) {
    // A single entry, selected when the dialog opens.
    escribirLista(registro("ZANTAR / SRV01", "srv01:1450"));
    sesion::AccesoConDialogo acceso(sesion_);
    acceso.mostrar = [](frmAcceso& d) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The user box is clicked, then Tab moves to the password box, and Return accepts from
        // there.
        QTest::mouseClick(d.TxtUserId(), Qt::LeftButton, {}, d.TxtUserId()->rect().center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mgomez"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("demo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    QString servidor, base, usuario, contrasena;
    int plataforma = 0;
    ASSERT_TRUE(acceso.pedirConexion(servidor, base, usuario, contrasena, plataforma));

    // Server and database come from the entry, because the session passed empty strings for them.
    EXPECT_EQ(servidor, QStringLiteral("SRV01"));
    EXPECT_EQ(base, QStringLiteral("db"));
    EXPECT_EQ(usuario, QStringLiteral("mgomez"));
    EXPECT_EQ(contrasena, QStringLiteral("demo"));
}

// By default the dialog runs modally: the request returns once it is hidden.
TEST_F(frmAccesoDialogo, PorOmisionElDialogoEsModal) {
    // No mostrar is set, so pedirConexion shows the dialog in its own way.
    sesion::AccesoConDialogo acceso(sesion_);
    bool eraModal = false;
    // A zero timer runs once the event loop turns, which happens inside the modal loop
    // pedirConexion enters; it records modality and cancels with Escape.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        eraModal = d->isModal();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QString servidor, base, usuario, contrasena;
    int plataforma = 0;
    // Escape cancels, so the request gives false and leaves base as it was.
    EXPECT_FALSE(acceso.pedirConexion(servidor, base, usuario, contrasena, plataforma));
    EXPECT_TRUE(eraModal);
    EXPECT_TRUE(base.isEmpty());
}

// ---- registering a connection ---------------------------------------------------

TEST_F(frmAccesoDialogo, RegistrarUnaBaseQueAbreLaAgregaALaListaYCierraLaConexion) {
    frmAcceso& d = abrir();
    // The leading and trailing spaces are trimmed; the key uses the name in capitals and the
    // record keeps it in lower case.
    escribirEn(d.TxtDbName(), QStringLiteral(" zantar_demo "));
    escribirEn(d.TxtServidor(), demo_.servidor());
    QTest::mouseClick(boton("CmdRegistrar"), Qt::LeftButton);

    // A registration that opens writes no message at all.
    EXPECT_TRUE(dialogos_.mensajes().empty()) << mensajes().toStdString();
    const QString clave = QStringLiteral("ZANTAR_DEMO / ") + demo_.servidor().toUpper();
    // The database name stands in the user and password fields.
    EXPECT_EQ(
        lista(), (clave + QStringLiteral(",zantar_demo,zantar_demo,") +
                  utilidades_.cifrar(QStringLiteral("zantar_demo")) + u',' + demo_.servidor() + QStringLiteral("\r\n"))
                     .toLatin1());
    ASSERT_EQ(d.lstBases()->count(), 1);
    EXPECT_EQ(d.lstBases()->item(0)->text(), clave);
    // After the check the session's connection is left closed.
    EXPECT_EQ(sesion_.gCnn().State(), 0);
    // Registering does not close the dialog.
    EXPECT_TRUE(d.isVisible());

    // The same key again is refused before any connection is tried.
    escribirEn(d.TxtDbName(), QStringLiteral("ZANTAR_DEMO"));
    escribirEn(d.TxtServidor(), demo_.servidor());
    QTest::mouseClick(boton("CmdRegistrar"), Qt::LeftButton);
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    // The text ends in a space.
    EXPECT_EQ(dialogos_.mensajes().front().texto, QStringLiteral("La conexion que intenta registrar ya existe "));
    EXPECT_EQ(dialogos_.mensajes().front().titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogos_.mensajes().front().estilo, estilo::Informacion);
    // The refused duplicate adds nothing to the list.
    EXPECT_EQ(d.lstBases()->count(), 1);
}

// The key is cut at the port, the server field keeps it.
TEST_F(frmAccesoDialogo, LaClaveCortaElPuertoYElServidorLoConserva) {
    frmAcceso& d = abrir();
    escribirEn(d.TxtDbName(), QStringLiteral("ZANTAR_DEMO"));
    // The server is typed with ":1450" after it.
    escribirEn(d.TxtServidor(), demo_.servidor() + QStringLiteral(":1450"));
    // The embedded engine takes no port: the typed connection cannot open.
    dialogos_.responder(respuesta::No);
    QTest::mouseClick(boton("CmdRegistrar"), Qt::LeftButton);
    // The failed attempt writes nothing.
    EXPECT_TRUE(lista().isEmpty());

    // Registered by hand, the port goes to its box.
    ASSERT_NO_THROW(sesion::ConexionesRegistradas(carpeta()).GrabarConexion(
        sesion::ConexionesRegistradas::clave(QStringLiteral("ZANTAR_DEMO"), demo_.servidor() + ":1450"),
        QStringLiteral("ZANTAR_DEMO"), QStringLiteral("ZANTAR_DEMO"), QStringLiteral("ZANTAR_DEMO"),
        demo_.servidor() + ":1450", utilidades_));
    // llenarlist reads the list again and applies its first entry.
    d.llenarlist();
    // The key drops ":1450" and keeps the server in capitals.
    EXPECT_EQ(d.lstBases()->item(0)->text(), QStringLiteral("ZANTAR_DEMO / ") + demo_.servidor().toUpper());
    EXPECT_EQ(d.TxtServidor()->text(), demo_.servidor().toUpper());
    EXPECT_EQ(d.TxtPuerto()->text(), QStringLiteral("1450"));
}

TEST_F(frmAccesoDialogo, UnaConexionQueNoAbreSeAvisaYNoSeGraba) {
    frmAcceso& d = abrir();
    escribirEn(d.TxtDbName(), QStringLiteral("NO_EXISTE"));
    escribirEn(d.TxtServidor(), demo_.servidor());
    escribirEn(d.TxtUserId(), QStringLiteral("mgomez"));
    // The user name is typed, so the failure message speaks of user and password.
    QTest::mouseClick(boton("CmdRegistrar"), Qt::LeftButton);

    ASSERT_FALSE(dialogos_.mensajes().empty());
    EXPECT_EQ(
        dialogos_.mensajes().back().texto, QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + demo_.servidor() +
                                               QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"))
        << mensajes().toStdString();
    EXPECT_EQ(dialogos_.mensajes().back().titulo, QStringLiteral("AVISO AL OPERADOR"));
    // After the failed attempt the list file does not exist at all.
    EXPECT_FALSE(QFileInfo::exists(rutaLista()));
    // The session keeps the typed values.
    EXPECT_EQ(sesion_.gDBName, QStringLiteral("NO_EXISTE"));
    EXPECT_EQ(sesion_.gUsuario, QStringLiteral("mgomez"));
}

// A comma, a quote or a line break would shift the fields of every later
// reading: such a connection is refused before anything is tried.
TEST_F(frmAccesoDialogo, UnNombreQueRomperiaLaListaSeRechaza) {
    // A comma and a quote; each name is tried in its own dialog.
    const QString nombres[] = {QStringLiteral("a,b"), QStringLiteral("a\"b")};
    for (const QString& nombre : nombres) {
        frmAcceso& d = abrir();
        // Cleared after abrir, so only the messages of this registration are counted.
        dialogos_ = prueba::DialogosGuion();
        d.TxtDbName()->setText(nombre);
        d.TxtServidor()->setText(demo_.servidor());
        QTest::mouseClick(boton("CmdRegistrar"), Qt::LeftButton);

        // Exactly one message, and no connection attempt.
        ASSERT_EQ(dialogos_.mensajes().size(), 1u) << nombre.toStdString();
        EXPECT_EQ(dialogos_.mensajes().front().titulo, QStringLiteral("Atencion"));
        EXPECT_FALSE(QFileInfo::exists(rutaLista()));
        EXPECT_EQ(sesion_.gCnn().State(), 0);
    }
}

TEST_F(frmAccesoDialogo, TrasRegistrarSeIniciaElAyudanteOdbcConSuLinea) {
    // The helper's arguments end up in this file.
    const QString salida = carpeta() + QStringLiteral("odbc-args.txt");
    {
        QFile ayudante(carpeta() + QStringLiteral("ODBC.exe"));
        ASSERT_TRUE(ayudante.open(QIODevice::WriteOnly));
        // A shell script named ODBC.exe in the program folder. It writes its arguments to a .tmp
        // file and renames it, so the file the test waits for only appears once it is complete.
        ayudante.write(
            ("#!/bin/sh\nprintf '%s' \"$*\" > '" + salida + ".tmp' && mv '" + salida + ".tmp' '" + salida + "'\n")
                .toUtf8());
        ayudante.close();
        // Without execute permission the script could not be started.
        ayudante.setPermissions(ayudante.permissions() | QFileDevice::ExeOwner);
    }
    frmAcceso& d = abrir();
    escribirEn(d.TxtDbName(), QStringLiteral("ZANTAR_DEMO"));
    escribirEn(d.TxtServidor(), demo_.servidor());
    QTest::mouseClick(boton("CmdRegistrar"), Qt::LeftButton);

    // Polls for up to 20 seconds until the helper has written its arguments.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(salida); }, 20000));
    QFile argumentos(salida);
    ASSERT_TRUE(argumentos.open(QIODevice::ReadOnly));
    // The database is the session's current one: the test connection does not
    // set it.
    EXPECT_EQ(
        QString::fromUtf8(argumentos.readAll()),
        QStringLiteral("Server=") + demo_.servidor() + QStringLiteral(";DB=") + sesion_.gDBName + QStringLiteral(";"));
}

// ---- the desktop shortcut -------------------------------------------------------

// The entry starts the program that is running, not one the program's folder
// would hold, and the user is told where it was left.
TEST_F(frmAccesoDialogo, CrearAccesoDirectoDejaUnaEntradaAlProgramaQueCorreYLoDice) {
    // HOME and the XDG folders point into a temporary folder, so the shortcut lands there and not
    // in the real desktop.
    QTemporaryDir casa;
    prueba::EntornoTemporal home("HOME", casa.path());
    prueba::EntornoTemporal configuracion("XDG_CONFIG_HOME", casa.path() + QStringLiteral("/.config"));
    prueba::EntornoTemporal datos("XDG_DATA_HOME", casa.path() + QStringLiteral("/.local/share"));
    abrir();
    QTest::mouseClick(boton("CmdLineaComando"), Qt::LeftButton);

    // The desktop entry the button must create under the temporary home.
    const QFileInfo acceso(casa.path() + QStringLiteral("/Desktop/Trevanis.desktop"));
    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    EXPECT_EQ(dialogos_.mensajes().front().titulo, QStringLiteral("Crear Acceso Directo"));
    EXPECT_EQ(dialogos_.mensajes().front().estilo, estilo::Informacion);
    // The message ends with the path where the entry was left.
    EXPECT_TRUE(dialogos_.mensajes().front().texto.endsWith(acceso.filePath())) << mensajes().toStdString();
    ASSERT_TRUE(acceso.exists());
    // The entry file is made executable.
    EXPECT_TRUE(acceso.isExecutable());
    QFile archivo(acceso.filePath());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(archivo.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // Exec names the running binary, quoted as one argument.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() + QStringLiteral("\"\n")))
        << texto.toStdString();
    // The program's folder must not appear anywhere in the entry.
    EXPECT_FALSE(texto.contains(carpeta())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("\nIcon=")));
}

// The Exec key as the desktop entry rules read it back: one quoted argument,
// the reserved characters escaped, backslashes escaped twice, "%" doubled.
TEST(frmAccesoLineaExec, CitaElProgramaComoUnSoloArgumento) {
    // For example, a quote becomes \" and then each backslash is doubled, giving \\"; a backslash
    // becomes four backslashes.
    const char* casos[][2] = {
        {"/usr/bin/quintaro", R"("/usr/bin/quintaro")"},
        {"/home/ana/mis programas/quintaro", R"("/home/ana/mis programas/quintaro")"},
        {"/opt/z\"a`b$HOME/q", R"("/opt/z\\"a\\`b\\$HOME/q")"},
        {"/opt/c\\d/q", R"("/opt/c\\\\d/q")"},
        {"/opt/100%/q", R"("/opt/100%%/q")"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(frmAcceso::lineaExec(QString::fromUtf8(caso[0])), QString::fromUtf8(caso[1])) << caso[0];
}

TEST_F(frmAccesoDialogo, UnEscritorioInalcanzableSeAvisa) {
    QTemporaryDir casa;
    // Creating the Desktop folder fails because a file already has its name.
    QFile estorbo(casa.path() + QStringLiteral("/Desktop"));  // a file where the folder should be
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    prueba::EntornoTemporal home("HOME", casa.path());
    prueba::EntornoTemporal configuracion("XDG_CONFIG_HOME", casa.path() + QStringLiteral("/.config"));
    abrir();
    QTest::mouseClick(boton("CmdLineaComando"), Qt::LeftButton);

    ASSERT_EQ(dialogos_.mensajes().size(), 1u);
    EXPECT_EQ(dialogos_.mensajes().front().titulo, QStringLiteral("Crear Acceso Directo"));
    // Why, and what to do about it.
    const QString& texto = dialogos_.mensajes().front().texto;
    // The message begins by saying what failed.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo crear el acceso directo en el escritorio. ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("hay un archivo con ese nombre en lugar de la carpeta")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("vuelva a intentarlo"))) << texto.toStdString();
}

// ---- running a command and waiting ------------------------------------------------

TEST_F(frmAccesoDialogo, EjecutarCmdRegDBEsperaElFinDelComando) {
    // EjecutarCmdRegDB returns true only after the command has finished.
    frmAcceso& d = abrir();
    const QString marca = carpeta() + QStringLiteral("hecho");
    QString error;
    // The command line is split with its quotes, so sh gets the touch command as one argument.
    EXPECT_TRUE(d.EjecutarCmdRegDB(QStringLiteral("/bin/sh -c \"touch '") + marca + QStringLiteral("'\""), error));
    // The marker exists as soon as the call returns, which shows the call waited for the command.
    EXPECT_TRUE(QFileInfo::exists(marca));
    EXPECT_TRUE(error.isEmpty());
    // A program that does not exist raises RuntimeError instead of returning false.
    EXPECT_THROW(d.EjecutarCmdRegDB(carpeta() + QStringLiteral("no-existe"), error), plataforma::RuntimeError);
}

}  // namespace
