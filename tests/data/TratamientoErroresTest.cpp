#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "platform/Dialogos.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/FallaDeDatos.h"
#include "session/utility_component/DatosEquipo.h"
#include "tests/support/EntornoTemporal.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

namespace estilo = plataforma::estilo;
namespace respuesta = plataforma::respuesta;
using plataforma::RuntimeError;

QByteArray contenido(const QString& ruta) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Checks one log line: the date month first and today's, the time, then the
// rest exactly (Latin-1 bytes, CR LF at the end).
void esperarLinea(const QByteArray& linea, const QByteArray& resto, QDate antes, QDate despues) {
    ASSERT_GE(linea.size(), 19);
    const QString fechaHora = QString::fromLatin1(linea.left(19));
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(fechaHora).hasMatch())
        << fechaHora.toStdString();
    const QDate fecha = QDate::fromString(fechaHora.left(10), "MM-dd-yyyy");
    EXPECT_TRUE(fecha >= antes && fecha <= despues) << fechaHora.toStdString();
    EXPECT_EQ(linea.mid(19), resto);
}

// A session whose program folder is a temporary one, so that the default
// log lands there.
class TratamientoErroresSesion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        entorno.cambiar([this](plataforma::Entorno& e) { e.carpeta = carpeta.path() + "/"; });
    }

    QString logPrograma() const { return carpeta.filePath("QZERR.LOG"); }

    QTemporaryDir carpeta;
    prueba::EntornoFijado entorno;
    prueba::DialogosGuion dialogos;
    datos::DB_Dll db{dialogos};
};

TEST_F(TratamientoErroresSesion, MuestraElErrorYRegistraLaRespuesta) {
    dialogos.responder(respuesta::Reintentar);
    const QDate antes = QDate::currentDate();
    const int r = db.TratamientoErrores(
        RuntimeError(3709, "  La conexion esta cerrada.  ", "ADODB.Recordset"), std::nullopt,
        QString("AbrirRecordset"));
    const QDate despues = QDate::currentDate();

    EXPECT_EQ(r, respuesta::Reintentar);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    const auto& caja = dialogos.mensajes().front();
    EXPECT_EQ(caja.texto, "Ha ocurrido el Siguiente Error (3709) La conexion esta cerrada.");
    EXPECT_EQ(caja.titulo, "AbrirRecordset - ADODB.Recordset Aviso al operador!!! - 5 ");
    EXPECT_EQ(caja.estilo, estilo::AbortarReintentarIgnorar | estilo::Critico);
    esperarLinea(
        contenido(logPrograma()),
        " Rutina: AbrirRecordset - Mensaje Ha ocurrido el Siguiente Error (3709) La conexion esta "
        "cerrada. Respondi\xF3 : Reintentar\r\n",
        antes, despues);
}

TEST_F(TratamientoErroresSesion, CadaRespuestaConSuNombreEnElRegistro) {
    const struct {
        int respuesta;
        int estilo;
        QByteArray nombre;
    } casos[] = {
        {respuesta::Reintentar, estilo::AbortarReintentarIgnorar, "Reintentar"},
        {respuesta::Ignorar, estilo::AbortarReintentarIgnorar, "Ignorar"},
        {respuesta::Abortar, estilo::AbortarReintentarIgnorar, "Abortar"},
        {respuesta::Cancelar, estilo::AceptarCancelar, "Cancelar"},
        {respuesta::Si, estilo::SiNo, "S\xED"},
        {respuesta::No, estilo::SiNo, "No"},
        {respuesta::Aceptar, estilo::SoloAceptar, ""},  // OK has no name in the log
    };
    for (const auto& caso : casos) dialogos.responder(caso.respuesta);
    for (const auto& caso : casos) EXPECT_EQ(db.TratamientoErrores(RuntimeError(5, "x"), caso.estilo), caso.respuesta);

    const QList<QByteArray> lineas = contenido(logPrograma()).split('\n');
    ASSERT_EQ(lineas.size(), static_cast<qsizetype>(std::size(casos)) + 1);  // the last line ends the file
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        // Without a place name the colon is followed by two blanks.
        EXPECT_EQ(
            lineas[static_cast<qsizetype>(i)].mid(19),
            " Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) x Respondi\xF3 : " + casos[i].nombre + "\r");
        EXPECT_EQ(dialogos.mensajes()[i].estilo, casos[i].estilo);
        EXPECT_EQ(dialogos.mensajes()[i].titulo, " Aviso al operador!!! - 5 ");
    }
}

// The failures the box explains (what failed and what to do, then
// "Detalle: ...") and engine messages that break their own lines: the box
// may say more, the log keeps one physical line per box in the suite's
// form, every line break of the message a blank.
TEST_F(TratamientoErroresSesion, CadaFallaExplicadaDejaUnaSolaLineaEnElRegistro) {
    const struct {
        const char* nombre;
        const char* estado;
        long nativo;
    } fallas[] = {
        {"bloqueada", "HY000", ado::nativo::Bloqueo},
        {"conexion perdida", "08S01", 0},
        {"base inexistente", "3D000", 0},
        {"base inexistente en la carpeta", "HY000", ado::nativo::SinBase},
        {"sin controlador", "IM002", 0},
        {"usuario rechazado", "28000", 0},
        {"sin explicacion", "42000", 0},
    };
    const QString descripcion = QStringLiteral("ERROR: primera\r\nsegunda\rtercera\ncuarta\u2028quinta");
    for (const auto& falla : fallas) {
        SCOPED_TRACE(falla.nombre);
        ado::Errors diagnosticos;
        const ado::Error registro = ado::FallaDeDatos::registro(
            QString::fromLatin1(falla.estado), falla.nativo, descripcion, QStringLiteral("Motor"));
        diagnosticos.Add(registro);
        QStringList lineas;
        const datos::DestinoAviso destino{dialogos, QStringLiteral("5"), [&lineas](const QString& linea) {
                                              lineas << linea;
                                          }};
        datos::avisarYAnotar(
            destino, ado::FallaDeDatos(registro), diagnosticos, std::nullopt, QStringLiteral("AbrirRecordset"));
        ASSERT_EQ(lineas.size(), 1);
        const QString linea = lineas.front();
        EXPECT_EQ(
            linea.mid(19), QStringLiteral(" Rutina: AbrirRecordset - Mensaje Ha ocurrido el Siguiente Error (%1) "
                                          "ERROR: primera segunda tercera cuarta quinta Respondió : Abortar\r\n")
                               .arg(registro.Number));
        EXPECT_EQ(linea.count(u'\n'), 1);
        EXPECT_EQ(linea.count(u'\r'), 1);
    }
    // The box itself explained the ones the table knows.
    EXPECT_TRUE(dialogos.mensajes().front().texto.contains(QStringLiteral("Detalle: ")));
}

TEST_F(TratamientoErroresSesion, ElArchivoDeErroresDeLaSesionManda) {
    const QString otro = carpeta.filePath("otro/errores.txt");
    QDir().mkpath(carpeta.filePath("otro"));
    db.setArchivoErrores(ado::Variant(otro));
    EXPECT_EQ(db.gLogErr, otro);
    EXPECT_EQ(db.ArchivoErrores().texto(), otro);

    db.TratamientoErrores(RuntimeError(13, "Tipos no coinciden"));
    EXPECT_TRUE(contenido(otro).endsWith("Respondi\xF3 : Abortar\r\n"));
    EXPECT_FALSE(QFile::exists(logPrograma()));
}

TEST_F(TratamientoErroresSesion, UnErrorCeroNoMuestraNiRegistraNada) {
    EXPECT_EQ(db.TratamientoErrores(RuntimeError(0, "nada")), 0);
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_FALSE(QFile::exists(logPrograma()));
}

// The general treatment logs in the user's own log folder, which for a copy
// in a folder of its own is that folder; the temporary folder, named by any
// of the variables a workstation may set, plays no part.
class TratamientoErroresFueraDeSesion : public TratamientoErroresSesion {
protected:
    void SetUp() override {
        TratamientoErroresSesion::SetUp();
        QDir().mkpath(carpeta.filePath("tmp"));
        db.gLogErr = carpeta.filePath("no-se-usa.log");
    }

    QString logTemporal() const { return carpeta.filePath("tmp/QZERR.LOG"); }
    QString logGeneral() const { return utilidades::DatosEquipo().carpetaLogErrores() + "QZERR.LOG"; }

    prueba::EntornoTemporal temp{"temp", "cualquiera"};
    prueba::EntornoTemporal tmp{"tmp", carpeta.filePath("tmp")};
    prueba::EntornoTemporal tmpdir{"TMPDIR", carpeta.filePath("tmp")};
};

TEST_F(TratamientoErroresFueraDeSesion, EscribeEnLaCarpetaDelUsuarioConSuPropioTitulo) {
    ASSERT_EQ(logGeneral(), logPrograma());
    dialogos.responder(respuesta::Ignorar);
    const QDate antes = QDate::currentDate();
    const int r = datos::TratamientoErroresGeneral(
        db, RuntimeError(-2147217900, "Sintaxis", "Proveedor"), std::nullopt, QString("GActualizarDatoScript"));
    EXPECT_EQ(r, respuesta::Ignorar);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].titulo, "GActualizarDatoScript - Proveedor Aviso al operador!!! - 2 ");
    EXPECT_EQ(dialogos.mensajes()[0].texto, "Ha ocurrido el Siguiente Error (-2147217900) Sintaxis");
    esperarLinea(
        contenido(logGeneral()),
        " Rutina: GActualizarDatoScript - Mensaje Ha ocurrido el Siguiente Error (-2147217900) "
        "Sintaxis Respondi\xF3 : Ignorar\r\n",
        antes, QDate::currentDate());
    // Neither the session's log file nor the temporary folder is used.
    EXPECT_FALSE(QFile::exists(db.gLogErr));
    EXPECT_FALSE(QFile::exists(logTemporal()));
}

TEST_F(TratamientoErroresFueraDeSesion, UnErrorCeroDejaSoloUnArchivoVacio) {
    EXPECT_EQ(datos::TratamientoErroresGeneral(db, RuntimeError(0, "")), 0);
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_TRUE(QFile::exists(logGeneral()));
    EXPECT_TRUE(contenido(logGeneral()).isEmpty());
}

// Both logs: a new one is the user's alone, and a link planted at its path
// is not written through, whichever file it points at.
TEST_F(TratamientoErroresFueraDeSesion, UnRegistroNuevoEsDelUsuarioYUnEnlaceNoSeSigue) {
    const QString ajeno = carpeta.filePath("de-otro.txt");
    const auto tratarGeneral = [this] { datos::TratamientoErroresGeneral(db, RuntimeError(5, "general")); };
    const auto tratarSesion = [this] {
        db.gLogErr.clear();
        db.TratamientoErrores(RuntimeError(5, "sesion"));
    };
    for (const auto& tratar : {std::function<void()>(tratarGeneral), std::function<void()>(tratarSesion)}) {
        QFile::remove(logPrograma());
        tratar();
        EXPECT_EQ(QFileInfo(logPrograma()).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

        QFile::remove(logPrograma());
        QFile objetivo(ajeno);
        ASSERT_TRUE(objetivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        objetivo.write("de otro\n");
        objetivo.close();
        ASSERT_TRUE(QFile::link(ajeno, logPrograma()));
        tratar();
        EXPECT_EQ(contenido(ajeno), "de otro\n");
        EXPECT_TRUE(QFileInfo(logPrograma()).isSymLink());
    }
    // The boxes were shown all the same: a log that cannot be written is skipped.
    EXPECT_EQ(dialogos.mensajes().size(), 4u);
}

}  // namespace
