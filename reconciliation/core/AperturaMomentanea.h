#pragma once

#include "reconciliation/core/MotivoApertura.h"

#include <QString>

#include <optional>

namespace ado {
class FallaDeDatos;
}
namespace datos {
class DB_Dll;
class GuardaTransaccion;
}  // namespace datos
namespace utilidades {
class Utilidades;
}

namespace conciliacion {

// The momentary opening of a finalised reconciliation on a database session:
// the log row (who, from which machine, when, why) and the header's state
// change, written in one transaction, and what the database holds when that
// could not be done. It shows nothing: each way an opening ends is an
// outcome, and the window that asked tells the user.
//
// Built when the opening is about to be asked for: it reads the size of the
// log's MOTIVO column from the engine's catalogue then.
class AperturaMomentanea {
public:
    // What the header held when the database refused the opening because
    // the reconciliation was no longer finalised (another workstation opened,
    // deleted or renumbered it after the list was loaded).
    enum class Cabecera { SinLeer, Finalizada, NoFinalizada, Inexistente };

    enum class Resultado {
        Abierta,
        // Refused before anything is sent.
        SinMotivo,    // blanks alone
        MotivoLargo,  // more than the column takes
        SinNumero,    // no identifier: nothing to open
        // Nothing written; trying again may work.
        Fallida,      // the batch or its COMMIT refused: `falla`
        SinConexion,  // lost before the batch and not reopened (the session told the user)
        // Nothing written; trying again cannot change it.
        RechazadaPorLaBase,  // another rule of the database refused the batch: `falla`
        YaAbierta,           // the header was no longer finalised
        Inexistente,         // the header is gone
        SinRecuento,         // finalised and unchanged: the engine reported no row counts
        // The COMMIT's answer was lost; the session reconnected and read back
        // what the database holds.
        RegistradaSinRespuesta,    // the opening stayed
        NoRegistradaSinRespuesta,  // nothing stayed
        DesconocidaSinRespuesta,   // it could not be told
    };

    struct Desenlace {
        Resultado resultado = Resultado::Fallida;
        // The database's own words when it refused; a null text otherwise.
        QString falla;
        // The date and time the log row was written with (or would have been).
        QString fecha;

        // The reconciliation ended opened: the list row turns momentarily open.
        bool abierta() const;
        // Nothing was written and the same reason may be accepted again.
        bool reintentable() const;
        // What the header held after a refusal; SinLeer for any other outcome.
        Cabecera cabecera() const;
    };

    AperturaMomentanea(datos::DB_Dll& sesion, const utilidades::Utilidades& utilidades);

    const MotivoApertura& motivo() const { return motivo_; }

    // Opens reconciliation `id` (in its stored code form) for `motivo` as
    // typed, in the name of `usuario` (the user and the machine as the
    // window shows them).
    Desenlace abrir(const QString& id, const QString& motivo, const QString& usuario);

    // The current date and time as the workstation writes them.
    static QString fechaHoraActual();

private:
    QString lote(const QString& id, const QString& motivo, const QString& usuario, const QString& fecha) const;
    Desenlace escribir(const QString& id, const QString& motivo, const QString& usuario);
    Resultado confirmacionSinRespuesta(const QString& id, const QString& usuario, const QString& fecha);
    Desenlace rechazo(const QString& id, const QString& falla, datos::GuardaTransaccion& transaccion);
    Cabecera leerCabecera(const QString& id);
    static QString explicacion(const std::optional<ado::FallaDeDatos>& falla);
    static bool faltaLaReferencia(const ado::FallaDeDatos& falla);

    datos::DB_Dll& sesion_;
    const utilidades::Utilidades& utilidades_;
    MotivoApertura motivo_;
};

}  // namespace conciliacion
