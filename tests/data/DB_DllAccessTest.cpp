/*
 * Tests how a DB_Dll session opens a local *.MDB database file. ArchivoGuionado answers the file
 * dialog from a queue and records each request, so each test sets its answers first and checks the
 * prompts afterwards. SetUp wires the session to that dialog and changes the platform's driver
 * before any open. OpenLocalADODB can then prompt, re-prompt and report without a real dialog.
 */
#include "SesionDePrueba.h"

#include "data/DialogoArchivo.h"
#include "platform/Dialogos.h"

#include <QFile>

namespace {

namespace estilo = plataforma::estilo;
using datos::DB_Dll;

// The file-open dialog as the user answers it.
class ArchivoGuionado : public datos::DialogoArchivo {
public:
    // Records each request as title|filter so tests can compare whole prompts, then hands out the
    // queued answers in order. An empty queue yields a null string, which the first test shows
    // ends the attempt with the connection closed and no message.
    QString abrirArchivo(const QString& titulo, const QString& filtro) override {
        pedidos << titulo + u'|' + filtro;
        return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    }
    QStringList respuestas;
    QStringList pedidos;
};

// Access files through the Jet provider's stand-in driver.
class DB_DllAccess : public SesionDePrueba {
protected:
    void SetUp() override {
        SesionDePrueba::SetUp();
        // Set before anything opens, so OpenLocalADODB uses this driver name;
        // OtraFallaSeMuestraConNumeroYDescripcion replaces it to force a different failure.
        entorno.cambiar([](plataforma::Entorno& e) { e.controladorAccess = QStringLiteral("SQLite3"); });
        sesion.CmdDlg = &archivo;
        sesion.gProveedor = DB_Dll::pJETOLEDB40();
    }
    // The exact prompt each open request is expected to produce, with title and filter joined by
    // '|' as ArchivoGuionado records them.
    QString pedido() const { return QStringLiteral("Buscar Base de Datos|Base de Datos de Microsoft Access |*.MDB"); }

    ArchivoGuionado archivo;
    // Declared after archivo, so it is destroyed first and never outlives the dialog SetUp hands
    // it through CmdDlg.
    DB_Dll sesion{dialogos};
};

TEST_F(DB_DllAccess, SinArchivoLoPideYCancelarNoAbreNada) {
    sesion.OpenLocalADODB();
    EXPECT_EQ(archivo.pedidos, QStringList{pedido()});
    EXPECT_EQ(sesion.gCnn().State(), ado::estado::Cerrado);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DB_DllAccess, UnArchivoInexistenteSePideDeNuevo) {
    sesion.gDBName = carpeta.filePath("falta.mdb");
    // Two misses in a row: neither the stored name nor the answered one exists. The second prompt
    // gets the empty answer and the session stops, with gDBName holding the last choice.
    archivo.respuestas << carpeta.filePath("tampoco.mdb");  // then cancel
    sesion.OpenLocalADODB();
    EXPECT_EQ(archivo.pedidos, QStringList({pedido(), pedido()}));
    EXPECT_EQ(sesion.gDBName, carpeta.filePath("tampoco.mdb"));
    EXPECT_EQ(sesion.gCnn().State(), ado::estado::Cerrado);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(DB_DllAccess, OtraFallaSeMuestraConNumeroYDescripcion) {
    entorno.cambiar([](plataforma::Entorno& e) { e.controladorAccess = QStringLiteral("no instalado"); });
    sesion.gDBName = carpeta.filePath("base.mdb");
    // An empty file is created so the missing-file path, which re-prompts, is skipped and the
    // driver failure is what gets reported.
    QFile vacio(sesion.gDBName);
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    sesion.OpenLocalADODB();
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    ASSERT_GT(sesion.gCnn().errors().Count(), 0);
    const ado::Error& error = sesion.gCnn().errors().Item(0);
    EXPECT_EQ(dialogos.mensajes()[0].texto, QString::number(error.Number) + "  " + error.Description);
    EXPECT_EQ(dialogos.mensajes()[0].estilo, estilo::SoloAceptar | estilo::Critico);
    EXPECT_TRUE(archivo.pedidos.isEmpty());
}

}  // namespace
