/*
 * Builds the database session, hands out its connection and recordset on first use, and routes
 * failures to the user and the error log. gCnn creates the connection lazily and wires its
 * write-wait notice to avisarEspera, which picks this session's hook or the main session's.
 * TratamientoErrores reads the connection's error list and passes it, with the dialogs and a log
 * writer for rutaLogErrores, to avisarYAnotar; AnotarEnLog writes to the same log without a box.
 */
#include "data/DB_Dll.h"

#include "data/ErroresGenerales.h"
#include "data/NombresDB_Dll.h"
#include "data/RegistroErrores.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"

#include <QCoreApplication>
#include <QDateTime>

namespace datos {

DB_Dll::DB_Dll(plataforma::Dialogos& dialogos, DB_Dll* principal)
    : dialogos_(dialogos), principal_(principal), utilidades_(dialogos) {
    // QCoreApplication::exit only asks the event loop to stop, so std::exit follows to end the
    // process at once.
    terminarPrograma = [] {
        QCoreApplication::exit(0);
        std::exit(0);
    };
}

DB_Dll::~DB_Dll() = default;

// ---- Properties -----------------------------------------------------------

ado::Connection& DB_Dll::gCnn() { return cnn_ ? *cnn_ : conexionNueva(); }

const ado::Connection& DB_Dll::gCnn() const { return cnn_ ? *cnn_ : conexionNueva(); }

// Const so that the const gCnn can create the connection too; cnn_ is mutable for this.
ado::Connection& DB_Dll::conexionNueva() const {
    cnn_ = std::make_unique<ado::Connection>();
    cnn_->setAvisoEspera([this](bool esperando) { avisarEspera(esperando); });
    return *cnn_;
}

void DB_Dll::avisarEspera(bool esperando) const {
    // This session's own hook wins. Without one, a secondary session uses the main session's, and
    // a main session without one tells no one.
    const auto& aviso = avisoEsperaEscritura || !principal_ ? avisoEsperaEscritura : principal_->avisoEsperaEscritura;
    if (aviso) aviso(esperando);
}

ado::Recordset& DB_Dll::glrcs() {
    if (!lrcs_) lrcs_ = std::make_unique<ado::Recordset>();
    return *lrcs_;
}

ado::Variant DB_Dll::ArchivoErrores() const { return ado::Variant(gLogErr); }

void DB_Dll::setArchivoErrores(const ado::Variant& vNewValue) { gLogErr = vNewValue.texto(); }

// A null principal_ means this object is the main session, so it answers itself.
DB_Dll& DB_Dll::principal() { return principal_ ? *principal_ : *this; }

// ---- Error treatment ------------------------------------------------------------

int DB_Dll::TratamientoErrores(const RuntimeError& CodErr, std::optional<int> Botones, std::optional<QString> Rutina) {
    return tratarErrores(CodErr, gCnn().errors(), Botones, std::move(Rutina));
}

int DB_Dll::tratarErrores(
    const RuntimeError& CodErr, const ado::Errors& diagnosticos, std::optional<int> Botones,
    std::optional<QString> Rutina) {
    // The log is opened for the line alone: an error that shows no box
    // leaves no file behind.
    const QString ruta = rutaLogErrores();
    const DestinoAviso destino{dialogos_, QStringLiteral("5"), [&ruta](const QString& linea) {
                                   RegistroErrores(ruta).escribir(linea);
                               }};
    return avisarYAnotar(destino, CodErr, diagnosticos, Botones, Rutina);
}

void DB_Dll::AnotarEnLog(const QString& Rutina, const QString& mensaje) const {
    RegistroErrores(rutaLogErrores())
        .escribir(RegistroErrores::linea(QDateTime::currentDateTime(), Rutina + QStringLiteral(" - "), mensaje, 0));
}

QString DB_Dll::rutaLogErrores() const {
    // An empty gLogErr falls back to QZERR.LOG in the application's folder.
    return gLogErr.isEmpty() ? plataforma::carpetaAplicacion() + QStringLiteral("QZERR.LOG") : gLogErr;
}

}  // namespace datos
