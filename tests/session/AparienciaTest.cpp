// The session banner on the demo database (the cash register looked up and
// registered when missing, written once) and the skin chosen for the
// workstation user.

#include "session/ui/Apariencia.h"

#include "data/DB_Dll.h"
#include "session/core/EleccionEstilo.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// ---- the banner -------------------------------------------------------------------

class AparienciaBanner : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo_.valida()) << demo_.error().toStdString();
        datos::DB_Dll& db = global_.DB;
        db.gServidor = demo_.servidor();
        db.gDBName = demo_.baseDatos();
        db.gUsuario = demo_.usuario();
        db.gUserPassWord = demo_.contrasena();
        db.OpenServerADODB();
        ASSERT_TRUE(db.gOpenFlag);
        // The version set here is what the VERSION panel is expected to show as "V.1.0.12".
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.12"));
        // The empty key makes a label with an empty object name, one that panel() and ayuda() are
        // never asked for.
        crearPaneles({"MENSAJE", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "", "VERSION"});
    }

    // Assigning barra_ destroys the previous bar and the labels parented to it, so a test can call
    // this again to replace the SetUp set of panels with a smaller one. Each label is owned by the
    // bar.
    void crearPaneles(std::initializer_list<const char*> claves) {
        barra_ = std::make_unique<QStatusBar>();
        for (const char* clave : claves) {
            auto* panel = new QLabel(barra_.get());
            panel->setObjectName(QString::fromLatin1(clave));
            // Design-time placeholders; the server panel starts empty.
            if (QByteArray(clave) != "SERVER" && QByteArray(clave) != "MENSAJE") panel->setText(QStringLiteral("?"));
            barra_->addWidget(panel);
        }
    }

    // A missing label yields "<sin panel>", which fails any comparison with a real panel text
    // instead of dereferencing a null pointer.
    QString panel(const char* clave) const {
        const auto* p = barra_->findChild<QLabel*>(QString::fromLatin1(clave));
        return p ? p->text() : QStringLiteral("<sin panel>");
    }

    QString ayuda(const char* clave) const { return barra_->findChild<QLabel*>(QString::fromLatin1(clave))->toolTip(); }

    // IdCajas and Descripcion of the rows whose trimmed code is `caja`.
    QStringList filasCaja(const QString& caja) {
        ado::Recordset filas;
        QString sentencia =
            QStringLiteral("SELECT IdCajas, Descripcion FROM TA_CAJAS WHERE LTRIM(RTRIM(IdCajas)) = '") +
            QString(caja).replace(u'\'', QStringLiteral("''")) + u'\'';
        global_.DB.AbrirRecordset(sentencia, filas);
        QStringList resultado;
        for (; !filas.EOF_(); filas.MoveNext())
            resultado << filas.Fields(0L).Value().texto() + u'|' + filas.Fields(1L).Value().texto();
        return resultado;
    }

    // Any connection error after the statement stops the test with the statement in the failure
    // message.
    void ejecutar(const QString& sentencia) {
        global_.DB.EjecutaConsultaSQL(sentencia);
        ASSERT_EQ(global_.DB.gCnn().errors().Count(), 0) << sentencia.toStdString();
    }

    prueba::CopiaDemo demo_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<QStatusBar> barra_;
};

// Register 7 has no row, so the call inserts one with its code right-aligned to four characters
// and the description "CAJA 7". The CAJA panel shows the trimmed code and then the description.
// SERVER, USUARIO, BASEDEDATOS and CAJA carry their text as a tooltip as well, while MENSAJE and
// VERSION have none.
TEST_F(AparienciaBanner, UnaCajaSinFilaSeRegistraYSeMuestraConSuDescripcion) {
    global_.gCaja = QStringLiteral("7");
    ASSERT_TRUE(filasCaja(QStringLiteral("7")).isEmpty());
    sesion::MostrarDatosSesion(global_, *barra_, QStringLiteral("Listo"));

    EXPECT_EQ(filasCaja(QStringLiteral("7")), QStringList{QStringLiteral("   7|CAJA 7")});
    EXPECT_EQ(panel("CAJA"), QStringLiteral("7 CAJA 7"));
    EXPECT_EQ(panel("MENSAJE"), QStringLiteral("Listo"));
    EXPECT_EQ(panel("SERVER"), QStringLiteral("Srv: ") + demo_.servidor());
    EXPECT_EQ(panel("USUARIO"), QStringLiteral("Uid: mgomez"));
    EXPECT_EQ(panel("BASEDEDATOS"), QStringLiteral("Db: ZANTAR_DEMO"));
    EXPECT_EQ(panel("VERSION"), QStringLiteral("V.1.0.12"));
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
        EXPECT_EQ(ayuda(clave), panel(clave)) << clave;
    EXPECT_TRUE(ayuda("MENSAJE").isEmpty());
    EXPECT_TRUE(ayuda("VERSION").isEmpty());
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

// Register 2 already exists in the demo with its own description. That description is shown, and
// the row count stays at one.
TEST_F(AparienciaBanner, UnaCajaRegistradaNoSeVuelveAInsertar) {
    global_.gCaja = QStringLiteral("2");
    sesion::MostrarDatosSesion(global_, *barra_, QString());
    EXPECT_EQ(panel("CAJA"), QStringLiteral("2 CAJA SUCURSAL FUNES"));
    EXPECT_EQ(filasCaja(QStringLiteral("2")).size(), 1);
}

TEST_F(AparienciaBanner, UnaCajaVaciaSeMuestraYRegistraComo1) {
    // The demo's row for register 1 is removed so that the empty register, taken as "1", has to be
    // inserted again. That is why it shows the default "CAJA 1" rather than the demo's "CAJA
    // CENTRAL".
    ejecutar(QStringLiteral("DELETE FROM TA_CAJAS WHERE IdCajas = '   1'"));
    global_.gCaja.clear();
    sesion::MostrarDatosSesion(global_, *barra_, QString());

    EXPECT_EQ(global_.gCaja, QStringLiteral("1"));
    EXPECT_EQ(filasCaja(QStringLiteral("1")), QStringList{QStringLiteral("   1|CAJA 1")});
    EXPECT_EQ(panel("CAJA"), QStringLiteral("1 CAJA 1"));
}

// The register number goes between quotes: a quote in it is written as data.
TEST_F(AparienciaBanner, UnaComillaEnLaCajaNoRompeElInsert) {
    // "O'7" is three characters, so it is padded to four as " O'7".
    global_.gCaja = QStringLiteral("O'7");
    sesion::MostrarDatosSesion(global_, *barra_, QString());
    EXPECT_EQ(filasCaja(QStringLiteral("O'7")), QStringList{QStringLiteral(" O'7|CAJA O'7")});
}

// Between the two calls the server and the register change, yet only MENSAJE follows. Register 9
// gets no row, so the second call neither looks up nor inserts the register.
TEST_F(AparienciaBanner, UnaSegundaLlamadaSoloCambiaElMensaje) {
    sesion::MostrarDatosSesion(global_, *barra_, QStringLiteral("primero"));
    const QString servidor = panel("SERVER");
    const QString caja = panel("CAJA");
    global_.DB.gServidor = QStringLiteral("otro");
    global_.gCaja = QStringLiteral("9");
    sesion::MostrarDatosSesion(global_, *barra_, QStringLiteral("segundo"));

    EXPECT_EQ(panel("MENSAJE"), QStringLiteral("segundo"));
    EXPECT_EQ(panel("SERVER"), servidor);
    EXPECT_EQ(panel("CAJA"), caja);
    EXPECT_TRUE(filasCaja(QStringLiteral("9")).isEmpty());
}

// A missing panel leaves only its own part out.
TEST_F(AparienciaBanner, SinPanelDeUsuarioElRestoSeEscribe) {
    // This bar has no MENSAJE or USUARIO panel. The message "x" has nowhere to go, and the rest is
    // written anyway.
    crearPaneles({"SERVER", "BASEDEDATOS", "CAJA", "VERSION"});
    sesion::MostrarDatosSesion(global_, *barra_, QStringLiteral("x"));
    EXPECT_EQ(panel("SERVER"), QStringLiteral("Srv: ") + demo_.servidor());
    EXPECT_EQ(panel("CAJA"), QStringLiteral("1 CAJA CENTRAL"));
    EXPECT_EQ(panel("VERSION"), QStringLiteral("V.1.0.12"));
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

// Each dotted part loses its leading zeros, and a missing third part becomes 0. For example,
// "01.002.0003" becomes "V.1.2.3" and "2.5" becomes "V.2.5.0".
TEST(AparienciaTextoVersion, CadaNumeroSinCerosALaIzquierda) {
    const char* casos[][2] = {
        {"1.0.12", "V.1.0.12"}, {"01.002.0003", "V.1.2.3"}, {"2.5", "V.2.5.0"}, {"10.20.30", "V.10.20.30"}};
    for (const auto& caso : casos)
        EXPECT_EQ(sesion::textoVersion(QString::fromLatin1(caso[0])), QString::fromLatin1(caso[1])) << caso[0];
}

// ---- the skin ---------------------------------------------------------------------

QString leer(const QString& ruta) {
    QFile archivo(ruta);
    // An unreadable file gives an empty string, which the caller's non-empty sheet never equals.
    return archivo.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(archivo.readAll()) : QString();
}

class AparienciaEstilo : public ::testing::Test {
protected:
    // Only plain files are copied into the temporary Styles folder; subfolders of the source are
    // not.
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        ASSERT_TRUE(QDir().mkpath(carpeta() + QStringLiteral("Styles")));
        const QDir fuente(QStringLiteral(QUINTARO_ESTILOS_FUENTE));
        for (const QString& nombre : fuente.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fuente.filePath(nombre), carpeta() + QStringLiteral("Styles/") + nombre));
    }

    // The trailing slash lets callers append relative names such as "Styles/Vista.cjstyles"
    // directly.
    QString carpeta() const { return carpeta_.path() + QStringLiteral("/"); }

    // The section is the station user in capitals followed by "Styles", with Windows line endings.
    // Each call replaces the whole file.
    void ponerValor(const QString& valor) {
        QFile ini(carpeta() + QStringLiteral("cn000pr.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            ("[" + global_.gDatosEquipo.usuarioEstacion().toUpper() + "Styles]\r\nStyles=" + valor + "\r\n").toUtf8());
    }

    QTemporaryDir carpeta_;
    // This member is declared after carpeta_, so the lambda reads an already created temporary
    // folder.
    prueba::EntornoFijado carpetaPrograma_{[&](plataforma::Entorno& e) { e.carpeta = carpeta_.path(); }};
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    QMainWindow ventana_;
};

struct CasoEstilo {
    const char* nombre;
    // The value is written verbatim after "Styles=".
    const char* valor;  // nullptr: no entry for the user
    const char* archivo;
    // This is the INI file expected alongside the sheet, or empty when the skin has none.
    const char* ini;
};

void PrintTo(const CasoEstilo& caso, std::ostream* os) { *os << caso.nombre; }

class AparienciaEleccionDeEstilo : public AparienciaEstilo, public ::testing::WithParamInterface<CasoEstilo> {};

// The number read from the INI chooses the sheet file and its INI. AplicarEstilo must then record
// the same number in gEstilo and dress the window. Without an INI the sheet must equal the file's
// text. With an INI, the INI's colours must have replaced every '@' mark, giving for example
// "#3d80df".
TEST_P(AparienciaEleccionDeEstilo, ElNumeroDelUsuarioEligeLaHojaQueVisteLaVentana) {
    const CasoEstilo& caso = GetParam();
    if (caso.valor) ponerValor(QString::fromLatin1(caso.valor));

    const auto eleccion = sesion::EleccionEstilo::porNumero(
        sesion::EleccionEstilo::numeroDelUsuario(carpeta(), global_.gDatosEquipo.usuarioEstacion()));
    EXPECT_EQ(eleccion.archivo, QString::fromLatin1(caso.archivo));
    EXPECT_EQ(eleccion.ini, QString::fromLatin1(caso.ini));

    sesion::AplicarEstilo(global_, ventana_);
    EXPECT_EQ(global_.gEstilo, eleccion.numero);
    const QString hoja = ventana_.styleSheet();
    ASSERT_FALSE(hoja.isEmpty());
    if (eleccion.ini.isEmpty()) {
        EXPECT_EQ(hoja, leer(carpeta() + eleccion.archivo));
    } else {
        // The INI's colours stand in the sheet's marks.
        EXPECT_FALSE(hoja.contains(u'@')) << hoja.toStdString();
        EXPECT_TRUE(hoja.contains(QStringLiteral("#3d80df")));
    }
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

// These cases trace the number read from the INI. A missing entry means 1. "2.7" keeps 2, and "3
// azul" keeps 3. Text with no number and the out-of-range 70000 both fall to the Office2007 sheet,
// the same one that 9 gives.
INSTANTIATE_TEST_SUITE_P(
    Casos, AparienciaEleccionDeEstilo,
    ::testing::Values(
        CasoEstilo{"SinEntradaVista", nullptr, "Styles/Vista.cjstyles", ""},
        CasoEstilo{"Uno", "1", "Styles/Vista.cjstyles", ""},
        CasoEstilo{"DosLuna", "2", "Styles/WinXP.Luna.cjstyles", ""},
        CasoEstilo{"DosConFraccionLuna", "2.7", "Styles/WinXP.Luna.cjstyles", ""},
        CasoEstilo{"TresRoyaleConTextoDetras", "3 azul", "Styles/WinXP.Royale.cjstyles", ""},
        CasoEstilo{"CuatroITunesConSuIni", "4", "Styles/iTunes", "Normalitunes.ini"},
        CasoEstilo{"NueveOffice", "9", "Styles/Office2007.cjstyles", ""},
        CasoEstilo{"SinNumeroOffice", "azul", "Styles/Office2007.cjstyles", ""},
        CasoEstilo{"FueraDeRangoOffice", "70000", "Styles/Office2007.cjstyles", ""}),
    [](const auto& prueba) { return std::string(prueba.param.nombre); });

// The file as a Windows editor leaves it: names in another letter case, and
// a user name with "Ñ" written in Latin-1.
TEST_F(AparienciaEstilo, ElNumeroSeLeeSinDistinguirMayusculasYConNombresLatin1) {
    // Section and key names match regardless of letter case, and spaces around '=' are accepted.
    // Byte 0xD1 is Latin-1 "Ñ" and matches the user "muñoz". A user with no section reads 1.
    const struct {
        QByteArray contenido;
        const char* usuario;
        std::int16_t numero;
    } casos[] = {
        {"[rootstyles]\r\nSTYLES = 3\r\n", "root", 3},
        {"[Otro]\r\nStyles=2\r\n[MU\xD1OZSTYLES]\r\nstyles=4\r\n", "mu\u00f1oz", 4},
        {"[MU\xD1OZStyles]\r\nStyles=2\r\n", "otro", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        QFile ini(carpeta() + QStringLiteral("cn000pr.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.contenido);
        ini.close();
        EXPECT_EQ(sesion::EleccionEstilo::numeroDelUsuario(carpeta(), QString::fromUtf8(c.usuario)), c.numero);
    }
}

// With the Styles folder gone, the window keeps its empty sheet and no message reaches the
// dialogs.
TEST_F(AparienciaEstilo, SinArchivoDeEstiloLaVentanaQuedaComoEstabaYNadaSeAvisa) {
    QDir(carpeta() + QStringLiteral("Styles")).removeRecursively();
    ventana_.setStyleSheet(QString());
    sesion::AplicarEstilo(global_, ventana_);
    EXPECT_TRUE(ventana_.styleSheet().isEmpty());
    EXPECT_TRUE(dialogos_.mensajes().empty());
}

// Numbers 1 to 5 must give five distinct, non-empty sheets.
TEST_F(AparienciaEstilo, LasCincoHojasSonDistintas) {
    QStringList hojas;
    for (std::int16_t numero = 1; numero <= 5; ++numero)
        hojas << sesion::EleccionEstilo::porNumero(numero).hojaDeEstilo(carpeta());
    hojas.removeDuplicates();
    EXPECT_EQ(hojas.size(), 5);
    for (const QString& hoja : hojas) EXPECT_FALSE(hoja.isEmpty());
}

// ---- the focus in every skin -----------------------------------------------------

// Whether two pictures of one control differ on its edge (the outer three
// pixels), where the skins draw their borders; the caret of a focused box
// blinks inside and is not what a person looks for.
bool bordeDistinto(const QImage& a, const QImage& b) {
    // Pictures of different sizes count as different without comparing any pixels.
    if (a.size() != b.size()) return true;
    constexpr int Ancho = 3;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // For a 90×70 control, only the columns x<3 and x>=87 and the rows y<3 and y>=67 are
            // compared.
            const bool enBorde = x < Ancho || y < Ancho || x >= a.width() - Ancho || y >= a.height() - Ancho;
            if (enBorde && a.pixel(x, y) != b.pixel(x, y)) return true;
        }
    return false;
}

class AparienciaFocoEnCadaEstilo : public AparienciaEstilo, public ::testing::WithParamInterface<int> {};

// Every kind of control the windows and dialogs put under the keyboard shows
// on its edge that it has the focus, in each of the five skins.
TEST_P(AparienciaFocoEnCadaEstilo, ElControlConElFocoSeVeDistintoEnSuBorde) {
    QDialog dialogo;
    dialogo.setStyleSheet(
        sesion::EleccionEstilo::porNumero(static_cast<std::int16_t>(GetParam())).hojaDeEstilo(carpeta()));
    auto* columna = new QVBoxLayout(&dialogo);
    // The spin box is only a place to park the focus, so that each control can be captured
    // unfocused.
    auto* aparte = new QSpinBox(&dialogo);
    auto* comando = new QToolButton(&dialogo);
    comando->setText(QStringLiteral("Cargar"));
    comando->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    comando->setMinimumSize(90, 70);
    QWidget* controles[] = {
        comando, new QPushButton(QStringLiteral("Aceptar"), &dialogo),
        new QCheckBox(QStringLiteral("Finalizadas"), &dialogo), new QLineEdit(&dialogo), new QTreeWidget(&dialogo)};
    columna->addWidget(aparte);
    for (QWidget* c : controles) columna->addWidget(c);
    dialogo.show();
    dialogo.activateWindow();
    // The window must be active before any capture, or the focus could be set on controls of a
    // window that is not active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    for (QWidget* c : controles) {
        SCOPED_TRACE(c->metaObject()->className());
        // processEvents after each focus change lets the control repaint before grab() captures
        // it.
        aparte->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage sinFoco = c->grab().toImage();
        c->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c->hasFocus());
        EXPECT_TRUE(bordeDistinto(sinFoco, c->grab().toImage()));
    }
}

// Range(1, 6) excludes its end, so it yields the five skins, 1 to 5.
INSTANTIATE_TEST_SUITE_P(Estilos, AparienciaFocoEnCadaEstilo, ::testing::Range(1, 6));

}  // namespace
