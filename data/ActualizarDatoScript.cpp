#include "data/ActualizarDatoScript.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "data/GuardaTransaccion.h"
#include "data/LiteralesSql.h"
#include "platform/Aplicacion.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/Errors.h"
#include "platform/ado/MensajesFalla.h"
#include "platform/Dialogos.h"

#include <optional>

using plataforma::cr;
using plataforma::crlf;

namespace datos {

namespace {

using plataforma::RuntimeError;
namespace estilo = plataforma::estilo;

QString lineaError(const ado::Error& error) {
    return QString::number(error.NativeError) + QStringLiteral(" : ") + error.Description + crlf();
}

// Every non-blank entry, untrimmed, on a line of its own opened by CR.
QString unirSentencias(const QStringList& sentencias) {
    QString lote;
    for (const QString& sentencia : sentencias)
        if (!recortar(sentencia).isEmpty()) lote += cr() + sentencia;
    return lote;
}

// One run of the routine: the batch, what the connection answered and the
// caller's out-parameters.
class EjecucionScript {
public:
    EjecucionScript(
        DB_Dll& principal, bool& HuboError, long& NumeroError, QString& SentenciaEjecutada, QString& MensajeError)
        : principal_(principal),
          HuboError_(HuboError),
          NumeroError_(NumeroError),
          SentenciaEjecutada_(SentenciaEjecutada),
          MensajeError_(MensajeError),
          transaccion_(principal) {}

    void ejecutar(
        const QStringList& Sentencias, bool ControlaDuplicados, bool ControlaRelaciones, bool MostrarMensaje) {
        HuboError_ = false;
        lote_ = unirSentencias(Sentencias);
        if (lote_.isEmpty()) return;
        lote_ = GuardaTransaccion::lote(QStringLiteral(" ") + cr() + cr(), lote_ + cr());
        plataforma::ejecutarPasos(
            {
                [&] { enviarLote(); },  // 5.-6.
                [&] { anotarFalla(ControlaDuplicados, ControlaRelaciones); },
                [&] { confirmarSiBien(); },
                [&] { anotarFalla(ControlaDuplicados, ControlaRelaciones); },  // the COMMIT's
                [&] { deshacerSiFallo(); },
                [&] { registrarSiFallo(); },
                [&] { avisarSiFallo(MostrarMensaje); },
                [&] { NumeroError_ = primerNumero_; },
            },
            [&](const RuntimeError& error) {
                return TratamientoErroresGeneral(
                    principal_, error, std::nullopt, QStringLiteral("GActualizarDatoScript"));
            });
    }

private:
    void enviarLote() {
        plataforma::ejecutarSaltandoErrores({
            [&] { SentenciaEjecutada_ = lote_; },
            [&] { falla_ = transaccion_.comenzar(lote_); },
        });
        // The batch as the session left it: markers handled and, on Oracle,
        // the part from the failing statement on.
        registrado_ = lote_;
    }

    // The first failure of the batch or of its COMMIT; the message lists
    // every diagnostic the command left.
    void anotarFalla(bool ControlaDuplicados, bool ControlaRelaciones) {
        if (HuboError_ || !falla_) return;
        primerError_ = falla_->error();
        primerNumero_ = primerError_.NativeError;
        HuboError_ = true;
        ado::Errors& errores = principal_.gCnn().errors();
        mensaje_ = mensajeErroresScript(errores);
        MensajeError_ = mensaje_;
        if ((ControlaDuplicados && primerNumero_ == ado::nativo::ClaveDuplicada) ||
            (ControlaRelaciones && primerNumero_ == ado::nativo::Restriccion)) {
            MensajeError_ = primerError_.Description;
            mensaje_.clear();
        }
        errores.Clear();
    }

    void deshacerSiFallo() {
        if (!HuboError_) return;
        plataforma::ejecutarSaltandoErrores({[&] { transaccion_.deshacer(); }});
    }

    void registrarSiFallo() {
        if (!HuboError_) return;
        QString proceso = plataforma::nombreEjecutable();
        RegistrarErrorAux(principal_, registrado_, proceso, primerNumero_, mensaje_);
    }

    void avisarSiFallo(bool MostrarMensaje) {
        if (!HuboError_ || recortar(mensaje_).isEmpty() || !MostrarMensaje) return;
        principal_.dialogos().mensaje(
            ado::MensajesFalla::conDetalle(primerError_).value_or(mensaje_), estilo::SoloAceptar | estilo::Critico,
            QStringLiteral("Aviso al Operador!"));
    }

    // A COMMIT the database refuses is read as the batch's errors are: the
    // transaction is rolled back, the failure logged and shown, so the
    // connection never stays inside it and no later batch nests there.
    void confirmarSiBien() {
        if (HuboError_) return;
        falla_ = transaccion_.confirmar();
    }

    DB_Dll& principal_;
    bool& HuboError_;
    long& NumeroError_;
    QString& SentenciaEjecutada_;
    QString& MensajeError_;
    QString lote_;
    QString registrado_;
    QString mensaje_;
    long primerNumero_ = 0;
    ado::Error primerError_;
    GuardaTransaccion transaccion_;
    std::optional<ado::FallaDeDatos> falla_;
};

}  // namespace

void GActualizarDatoScript(
    DB_Dll& sesion, const QStringList& Sentencias, bool& HuboError, long& NumeroError, bool ControlaDuplicados,
    bool ControlaRelaciones, QString& SentenciaEjecutada, QString& MensajeError, bool MostrarMensaje) {
    EjecucionScript(sesion.principal(), HuboError, NumeroError, SentenciaEjecutada, MensajeError)
        .ejecutar(Sentencias, ControlaDuplicados, ControlaRelaciones, MostrarMensaje);
}

QString mensajeErroresScript(const ado::Errors& errores) {
    if (errores.Count() == 1) return lineaError(errores.Item(0));
    QString mensaje;
    for (long i = 0; i + 1 < errores.Count(); ++i) mensaje += lineaError(errores.Item(i));
    return mensaje;
}

}  // namespace datos
