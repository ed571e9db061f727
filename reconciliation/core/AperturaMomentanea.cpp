#include "reconciliation/core/AperturaMomentanea.h"

#include "data/DB_Dll.h"
#include "data/GuardaTransaccion.h"
#include "data/LiteralesSql.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ado/MensajesFalla.h"
#include "platform/ado/Recordset.h"

#include <QDateTime>

#include <optional>

using plataforma::crlf;

namespace conciliacion {

using Resultado = AperturaMomentanea::Resultado;

bool AperturaMomentanea::Desenlace::abierta() const {
    return resultado == Resultado::Abierta || resultado == Resultado::RegistradaSinRespuesta;
}

bool AperturaMomentanea::Desenlace::reintentable() const {
    switch (resultado) {
        case Resultado::SinMotivo:
        case Resultado::MotivoLargo:
        case Resultado::Fallida:
        case Resultado::SinConexion:
        case Resultado::NoRegistradaSinRespuesta:
        case Resultado::DesconocidaSinRespuesta: return true;
        default: return false;
    }
}

AperturaMomentanea::Cabecera AperturaMomentanea::Desenlace::cabecera() const {
    switch (resultado) {
        case Resultado::YaAbierta: return Cabecera::NoFinalizada;
        case Resultado::Inexistente: return Cabecera::Inexistente;
        case Resultado::SinRecuento: return Cabecera::Finalizada;
        default: return Cabecera::SinLeer;
    }
}

AperturaMomentanea::AperturaMomentanea(datos::DB_Dll& sesion, const utilidades::Utilidades& utilidades)
    : sesion_(sesion),
      utilidades_(utilidades),
      motivo_(static_cast<int>(sesion.LargoCampoDB(
          QStringLiteral("MV_CONCILIACION_OPEN"), QStringLiteral("MOTIVO"), MotivoApertura::LargoPredeterminado))) {}

QString AperturaMomentanea::fechaHoraActual() {
    return ado::FormatoRegional::textoFechaHora(QDateTime::currentDateTime());
}

AperturaMomentanea::Desenlace AperturaMomentanea::abrir(
    const QString& id, const QString& motivo, const QString& usuario) {
    if (MotivoApertura::vacio(motivo)) return {Resultado::SinMotivo, {}, {}};
    // The window keeps the reason within the column; should it not, nothing
    // longer than the column reaches the engine.
    if (!motivo_.cabe(motivo)) return {Resultado::MotivoLargo, {}, {}};
    if (datos::recortar(id).isEmpty()) return {Resultado::SinNumero, {}, {}};
    return escribir(id, MotivoApertura::comoSeGuarda(motivo), usuario);
}

// The batch opens the transaction; the separate COMMIT or ROLLBACK closes it
// on the same connection, so the record and the state change stay together.
// A COMMIT the database refuses is a failure too: nothing was opened.
//
// Another workstation may have opened the reconciliation since this list was
// loaded: the header's update only changes a row that is still finalised,
// and that update itself (its own count, which no trigger adds to) must have
// changed the header before the COMMIT; otherwise nothing is recorded.
//
// A connection lost before the batch or during it took the transaction with
// it, so nothing was written: the session reconnects as a query does and the
// batch runs once more. One lost during the COMMIT leaves the outcome to be
// read from the database.
AperturaMomentanea::Desenlace AperturaMomentanea::escribir(
    const QString& id, const QString& motivo, const QString& usuario) {
    const QString fecha = fechaHoraActual();
    const QString texto = lote(id, motivo, usuario, fecha);
    datos::GuardaTransaccion transaccion(sesion_);
    std::optional<ado::FallaDeDatos> falla = transaccion.comenzar(texto);
    if (sesion_.ConexionPerdida()) {
        transaccion.abandonar();
        if (!sesion_.ReconectarTrasPerdida()) return {Resultado::SinConexion, {}, fecha};
        falla = transaccion.comenzar(texto);
    }
    const bool sinCabecera = falla ? faltaLaReferencia(*falla) : sesion_.gCnn().FilasUltimaSentencia() < 1;
    if (sinCabecera) {
        Desenlace desenlace = rechazo(id, explicacion(falla), transaccion);
        desenlace.fecha = fecha;
        return desenlace;
    }
    if (!falla) {
        falla = transaccion.confirmar();
        if (sesion_.ConexionPerdida()) {
            transaccion.abandonar();
            return {confirmacionSinRespuesta(id, usuario, fecha), {}, fecha};
        }
        if (!falla) return {Resultado::Abierta, {}, fecha};
    }
    transaccion.deshacer();
    return {Resultado::Fallida, explicacion(falla), fecha};
}

// The log row ties the opening to its header: the row written with this
// user and this time, in force, and the header no longer finalised, is the
// transaction committed; neither of them, the transaction lost.
//
// Read as committed, on the new connection: no "with(nolock)", which would
// also see another workstation's unfinished work. The log rows are compared
// here, not in the statement: an engine may read a date-like text in a
// condition as a date.
Resultado AperturaMomentanea::confirmacionSinRespuesta(
    const QString& id, const QString& usuario, const QString& fecha) {
    if (!sesion_.ReconectarTrasPerdida()) return Resultado::DesconocidaSinRespuesta;
    const QString idSql = datos::comillasSql(id);
    std::optional<bool> hayRegistro;
    std::optional<bool> finalizada;
    ado::Recordset rs;
    plataforma::ejecutarSaltandoErrores({
        [&] {
            sesion_.AbrirRecordset(
                QStringLiteral("SELECT USUARIO, FECHA FROM MV_CONCILIACION_OPEN WHERE IDCONCILIACION = '") + idSql +
                    QStringLiteral("' AND ESTADO = 1"),
                rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
        },
        [&] {
            bool esta = false;
            for (; !rs.EOF_() && !esta; rs.MoveNext())
                esta = utilidades_.valor(rs.Fields(0L)) == usuario && utilidades_.valor(rs.Fields(1L)) == fecha;
            hayRegistro = esta;
        },
        [&] { sesion_.CierraRecordset(rs); },
        [&] {
            sesion_.AbrirRecordset(
                QStringLiteral("SELECT FINALIZADA FROM MV_CONCILIACION_CAB WHERE IDCONCILIACION = '") + idSql +
                    QStringLiteral("'"),
                rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
        },
        [&] {
            if (!rs.EOF_()) finalizada = rs[QStringLiteral("FINALIZADA")].aBooleano();
        },
        [&] { sesion_.CierraRecordset(rs); },
    });
    if (hayRegistro && *hayRegistro && finalizada && !*finalizada) return Resultado::RegistradaSinRespuesta;
    if (hayRegistro && !*hayRegistro && finalizada && *finalizada) return Resultado::NoRegistradaSinRespuesta;
    return Resultado::DesconocidaSinRespuesta;
}

// The log row's reference to its header was refused: the header may be
// gone.
bool AperturaMomentanea::faltaLaReferencia(const ado::FallaDeDatos& falla) {
    return falla.error().NativeError == ado::nativo::Restriccion;
}

// Three lines joined by CR LF. Every value goes in as a quoted literal with
// its quotes doubled: the reason is stored exactly as typed, leading blanks
// included, and never becomes part of the statement.
QString AperturaMomentanea::lote(
    const QString& id, const QString& motivo, const QString& usuario, const QString& fecha) const {
    const QString idSql = datos::comillasSql(id);
    return datos::GuardaTransaccion::lote(
        crlf(),
        QStringLiteral("INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION,MOTIVO,USUARIO,FECHA,ESTADO) VALUES ('") +
            idSql + QStringLiteral("','") + datos::comillasSql(motivo) + QStringLiteral("','") +
            datos::comillasSql(usuario) + QStringLiteral("','") + datos::comillasSql(fecha) + QStringLiteral("',1)") +
            crlf() + QStringLiteral("UPDATE MV_CONCILIACION_CAB SET FINALIZADA = 0 WHERE IDCONCILIACION = '") + idSql +
            QStringLiteral("' AND FINALIZADA = 1"));
}

// The failure's description, explained when the engine's failure is one the
// user can act on; a null text when there is none.
QString AperturaMomentanea::explicacion(const std::optional<ado::FallaDeDatos>& falla) {
    if (!falla) return QString();
    if (const auto claro = ado::MensajesFalla::conDetalle(falla->error())) return *claro;
    const QString& descripcion = falla->error().Description;
    return descripcion.isNull() ? QStringLiteral("") : descripcion;
}

// The reconciliation was no longer finalised, or no longer there, when the
// batch ran: nothing is kept, and the header is read to tell what the
// database holds. Another rule of the database that refused the batch is
// told in its own words, unless the header is gone.
AperturaMomentanea::Desenlace AperturaMomentanea::rechazo(
    const QString& id, const QString& falla, datos::GuardaTransaccion& transaccion) {
    transaccion.deshacer();
    const Cabecera cabecera = leerCabecera(id);
    if (!falla.isNull() && cabecera != Cabecera::Inexistente) return {Resultado::RechazadaPorLaBase, falla, {}};
    switch (cabecera) {
        case Cabecera::Inexistente: return {Resultado::Inexistente, {}, {}};
        // Finalised and yet unchanged: the engine reported no row counts
        // (SET NOCOUNT ON), so the guard cannot tell; nothing was recorded.
        case Cabecera::Finalizada: return {Resultado::SinRecuento, {}, {}};
        default: return {Resultado::YaAbierta, {}, {}};
    }
}

// A failed read leaves the header taken for open: the refusal itself said it
// was no longer finalised.
AperturaMomentanea::Cabecera AperturaMomentanea::leerCabecera(const QString& id) {
    Cabecera cabecera = Cabecera::NoFinalizada;
    ado::Recordset rs;
    plataforma::ejecutarSaltandoErrores({
        [&] {
            sesion_.AbrirRecordset(
                QStringLiteral("SELECT FINALIZADA FROM MV_CONCILIACION_CAB with(nolock) "
                               "WHERE IDCONCILIACION = '") +
                    datos::comillasSql(id) + QStringLiteral("'"),
                rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
        },
        [&] {
            if (rs.EOF_())
                cabecera = Cabecera::Inexistente;
            else if (rs[QStringLiteral("FINALIZADA")].aBooleano())
                cabecera = Cabecera::Finalizada;
        },
        [&] { sesion_.CierraRecordset(rs); },
    });
    return cabecera;
}

}  // namespace conciliacion
