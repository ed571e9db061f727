/*
 * Runs an unattended job's session in a fixed order. iniciar checks the log folders and reads
 * server and user from the demo setup or the command line. It then runs the caller's check and
 * opens the session through the suite's start-up. correr wraps the job's work and turns refusals
 * and run-time failures into exit codes. A start-up request to end the program only marks the
 * session as ended, and a failure is explained from the driver's first diagnostic or the first
 * console message kept.
 */
#include "reconciliation/core/SesionDeTarea.h"

#include "platform/RuntimeError.h"

#include "data/DB_Dll.h"
#include "platform/ArchivoPropio.h"
#include "platform/CarpetasPrograma.h"
#include "platform/ado/MensajesFalla.h"
#include "session/core/InicioSistema.h"
#include "session/core/LineaComandos.h"
#include "session/core/OpcionesInformativas.h"
#include "session/demo/BaseDemo.h"

#include <QDir>
#include <QRegularExpression>

namespace conciliacion {

// The start-up's call to end the program only sets a flag. The lambda keeps this, so a copy would
// still point at the original, which is why copying is deleted.
SesionDeTarea::SesionDeTarea() {
    global_.terminarPrograma = [this] { terminada_ = true; };
}

std::optional<QString> SesionDeTarea::faltaDondeAnotar() {
    const plataforma::CarpetasPrograma carpetas = plataforma::CarpetasPrograma::delProceso();
    // The first folder that cannot be created, or whose log cannot be opened for appending, ends
    // the check with its reason. The log is only opened, and it closes again when the loop turns.
    for (const QString& carpeta : {carpetas.propios(), carpetas.registros()}) {
        if (!plataforma::CarpetasPrograma::crearCarpetaPrivada(carpeta))
            return QStringLiteral("No se pudo crear la carpeta del programa %1.")
                .arg(QDir::toNativeSeparators(carpeta));
        plataforma::ArchivoPropio registro(
            carpeta + QStringLiteral("QZERR.LOG"), plataforma::ArchivoPropio::Enlaces::Rechazar);
        if (!registro.open(QIODevice::WriteOnly | QIODevice::Append))
            return QStringLiteral("No se puede escribir el registro de errores %1: %2")
                .arg(QDir::toNativeSeparators(registro.fileName()), registro.errorString());
    }
    return std::nullopt;
}

// No one is there to answer the connection dialog: without server or user
// the job cannot start.
bool SesionDeTarea::preparar(bool demo, const QStringList& parametros) {
    linea_ = demo ? sesion::BaseDemo::preparar() : sesion::LineaComandos::unir(parametros);
    const sesion::LineaComandos::Parametros leidos = sesion::LineaComandos::leer(linea_);
    return !leidos.servidor.trimmed().isEmpty() && !leidos.usuario.trimmed().isEmpty();
}

bool SesionDeTarea::abrir() {
    // The line is captured by value, so the start-up reads what preparar left even if linea_
    // changes later.
    global_.lineaComandos = [linea = linea_] { return linea; };
    sesion::InicioSistema(global_, 3);
    // The session counts as open only when the start-up did not end it and the database layer's
    // open flag is set.
    return !terminada_ && global_.DB.gOpenFlag;
}

std::optional<int> SesionDeTarea::iniciar(
    bool demo, const QStringList& parametros, std::FILE* errores, int malPedido, int fallo,
    const std::function<void()>& antesDeAbrir) {
    if (const std::optional<QString> falta = faltaDondeAnotar()) {
        escribir(errores, *falta);
        return fallo;
    }
    if (!preparar(demo, parametros)) {
        escribir(errores, QStringLiteral("Faltan los parámetros de la sesión (@Server y @Usuario)."));
        escribirUso(errores);
        return malPedido;
    }
    if (antesDeAbrir) antesDeAbrir();
    if (!abrir()) {
        escribir(errores, QStringLiteral("No se pudo abrir la sesión en %1: %2").arg(nombre(), motivo()));
        return fallo;
    }
    return std::nullopt;
}

int SesionDeTarea::correr(
    const QString& error, std::FILE* errores, int malPedido, int fallo, const std::function<int()>& trabajo) {
    if (!error.isEmpty()) {
        escribir(errores, error);
        escribirUso(errores);
        return malPedido;
    }
    // Only plataforma::RuntimeError becomes `fallo`; any other exception leaves correr.
    try {
        return trabajo();
    } catch (const plataforma::RuntimeError& falla) {
        escribir(errores, falla.Description());
        return fallo;
    }
}

QString SesionDeTarea::nombre() const {
    const datos::DB_Dll& db = global_.DB;
    return QStringLiteral("la base %1 del servidor %2 (usuario %3)").arg(db.gDBName, db.gServidor, db.gUsuario);
}

// The driver's diagnostic is explained when the program knows it.
QString SesionDeTarea::motivo() const {
    const ado::Errors& diagnosticos = global_.DB.gCnn().errors();
    // The first diagnostic wins, and MensajesFalla's explanation replaces its own description when
    // there is one.
    if (diagnosticos.Count() > 0) {
        const ado::Error& primero = diagnosticos.Item(0);
        return ado::MensajesFalla::explicacion(primero).value_or(primero.Description).simplified();
    }
    if (dialogos_.mensajes().isEmpty()) return QStringLiteral("sin detalle");
    // Strips a trailing retry question, so "Sin conexión - Desea Intentarlo Nuevamente?" becomes
    // "Sin conexión".
    static const QRegularExpression pregunta(QStringLiteral("\\s*-\\s*Desea Intentarlo Nuevamente\\?+\\s*$"));
    return QString(dialogos_.mensajes().constFirst()).remove(pregunta).simplified();
}

void SesionDeTarea::escribir(std::FILE* destino, const QString& texto) {
    std::fprintf(destino, "%s\n", qPrintable(texto));
    std::fflush(destino);
}

void SesionDeTarea::escribirUso(std::FILE* destino) {
    // The usage text is written as it comes, without an added line end.
    std::fputs(sesion::OpcionesInformativas::uso().toLocal8Bit().constData(), destino);
    std::fflush(destino);
}

}  // namespace conciliacion
