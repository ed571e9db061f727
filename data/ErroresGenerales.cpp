#include "data/ErroresGenerales.h"

#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "data/RegistroErrores.h"
#include "platform/Aplicacion.h"
#include "platform/Pasos.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/MensajesFalla.h"
#include "platform/Dialogos.h"
#include "session/utility_component/DatosEquipo.h"
#include "session/utility_component/Utilidades.h"

#include <QDateTime>

namespace datos {

namespace {

// The folder the workstation data gives for error logs: the user's own.
// Never the temporary folder, where any user could plant a link under the
// log's fixed name and have this user's errors written over a file of theirs.
QString rutaLogGeneral(const utilidades::Utilidades& utilidades) {
    QString carpeta = utilidades.carpeta(utilidades::DatosEquipo().carpetaLogErrores());
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta + QStringLiteral("QZERR.LOG");
}

// AUX_ERR's Fecha as the column holds it: the suite's text column gets the
// workstation's writing of the moment; a server whose column is a date type
// gets the moment itself, which the layer binds as a timestamp.
ado::Variant fechaDelRegistro(const ado::Field& columna, const QDateTime& momento) {
    if (DB_Dll::adodate(columna.Type())) return momento;
    return momento.toString(formatoFechaHoraQt());
}

bool impideEscribirFila(long nativo) {
    namespace n = ado::nativo;
    return nativo == n::Bloqueo || nativo == n::SoloLectura || nativo == n::DiscoLleno || nativo == n::ArchivoCambiado;
}

}  // namespace

QString mensajeParaOperador(const plataforma::RuntimeError& error, const ado::Errors& diagnosticos) {
    if (const auto claro = ado::MensajesFalla::conDetalle(error, diagnosticos)) return *claro;
    return mensajeDelLog(error);
}

QString mensajeDelLog(const plataforma::RuntimeError& error) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Number()) + QStringLiteral(") ") +
           recortar(error.Description());
}

int avisarYAnotar(
    const DestinoAviso& destino, const plataforma::RuntimeError& CodErr, const ado::Errors& diagnosticos,
    std::optional<int> Botones, const std::optional<QString>& Rutina) {
    const QString mensaje = mensajeParaOperador(CodErr, diagnosticos);
    const QString lugar = Rutina ? *Rutina + QStringLiteral(" - ") : QString();
    const QString titulo =
        lugar + CodErr.Source() + QStringLiteral(" Aviso al operador!!! - ") + destino.marca + QLatin1Char(' ');
    const int estiloCaja = Botones.value_or(plataforma::estilo::AbortarReintentarIgnorar | plataforma::estilo::Critico);
    if (CodErr.Number() == 0) return 0;
    const int respuesta = destino.dialogos.mensaje(mensaje, estiloCaja, titulo);
    // The log keeps the suite's line whatever the box explained.
    destino.anotar(RegistroErrores::linea(QDateTime::currentDateTime(), lugar, mensajeDelLog(CodErr), respuesta));
    return respuesta;
}

int TratamientoErroresGeneral(
    DB_Dll& principal, const plataforma::RuntimeError& CodErr, std::optional<int> Botones,
    std::optional<QString> Rutina) {
    const utilidades::Utilidades utilidades(principal.dialogos());
    // The log is open from here to the end, whatever happens.
    RegistroErrores registro(rutaLogGeneral(utilidades));
    const DestinoAviso destino{principal.dialogos(), QStringLiteral("2"), [&registro](const QString& linea) {
                                   registro.escribir(linea);
                               }};
    return avisarYAnotar(destino, CodErr, principal.gCnn().errors(), Botones, Rutina);
}

void RegistrarErrorAux(
    DB_Dll& principal, const QString& SentenciaSQL, QString& Proceso, long Error, const QString& Descripcion) {
    // The row goes to the same database: when the failure was that nothing
    // can be written there now, the row would fail the same way (against a
    // lock, only after waiting for it a second time). The error log file
    // keeps it instead.
    if (impideEscribirFila(Error)) {
        principal.AnotarEnLog(
            QStringLiteral("AUX_ERR"), Descripcion.simplified() + QStringLiteral(" - ") + SentenciaSQL.simplified());
        return;
    }
    const utilidades::Utilidades utilidades(principal.dialogos());
    const QString ejecutable = plataforma::nombreEjecutable();
    ado::Recordset fila;
    auto poner = [&fila](const char* columna, const ado::Variant& valor) {
        fila.Fields(QString::fromLatin1(columna)).setValue(valor);
    };
    // Nothing here may fail the caller, which is already handling a failure.
    plataforma::ejecutarSaltandoErrores({
        [&] {
            if (Proceso.isEmpty()) Proceso = ejecutable;
        },
        [&] {
            principal.AbrirRecordset(
                QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), fila, {}, ado::cursor::Dynamic,
                ado::bloqueo::Optimistic, -1, true);
        },
        [&] { fila.AddNew(); },
        [&] { poner("Proceso", ejecutable); },
        [&] { poner("Fecha", fechaDelRegistro(fila.Fields(QStringLiteral("Fecha")), QDateTime::currentDateTime())); },
        [&] { poner("Error", Error); },
        [&] { poner("Descripcion", utilidades.ajustar(Descripcion, 250)); },
        [&] { poner("SQL", SentenciaSQL); },
        [&] { poner("pc", utilidades::DatosEquipo().nombreMaquina()); },
        [&] { poner("Usuario", principal.gUsuario); },
        [&] { fila.Update(); },
        [&] { principal.CierraRecordset(fila); },
    });
}

}  // namespace datos
