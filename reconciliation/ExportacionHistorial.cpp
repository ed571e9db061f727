/*
 * Runs the whole-log export from the command line without a window. ejecutar has leer turn the
 * arguments into a Pedido and hands either its error or the export to SesionDeTarea::correr;
 * exportar opens the session, reads the log through HistorialAperturas and writes it with
 * ModExportarExcel to a replacement file that takes the destination's place only on success. The
 * exit code is Exportado, Fallo or MalPedido.
 */
#include "reconciliation/ExportacionHistorial.h"

#include "data/DB_Dll.h"
#include "output/ModExportarExcel.h"
#include "platform/ArchivoReemplazado.h"
#include "platform/ui/Twips.h"
#include "reconciliation/DescripcionFiltro.h"
#include "reconciliation/ModeloHistorial.h"
#include "reconciliation/core/SesionDeTarea.h"
#include "session/core/OpcionesInformativas.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace conciliacion {

namespace {

const QString OpcionExportar = QStringLiteral("--exportar-historial");
const QString OpcionDesde = QStringLiteral("--desde");
const QString OpcionHasta = QStringLiteral("--hasta");
const QString OpcionDemo = QStringLiteral("--demo");

// dd/mm/aaaa whatever the regional settings: a scheduled job's environment
// seldom has the workstations' ("/", "-" or "." between the numbers, day and
// month with one or two digits).
QDate fechaDiaMesAnio(const QString& texto) {
    // One or two digits for day and month, four for the year, each separator chosen on its own:
    // "5-4-2024" and "05/04.2024" both read as 5 April 2024.
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    const QRegularExpressionMatch partes = forma.match(texto.trimmed());
    if (!partes.hasMatch()) return {};
    // Numbers that match but make no date, such as 31/02/2024, give an invalid QDate, which leer
    // reports as an invalid date.
    return QDate(partes.captured(3).toInt(), partes.captured(2).toInt(), partes.captured(1).toInt());
}

}  // namespace

bool ExportacionHistorial::pedida(const QStringList& argumentos) { return argumentos.contains(OpcionExportar); }

std::optional<ExportacionHistorial::Pedido> ExportacionHistorial::leer(const QStringList& argumentos, QString& error) {
    // Unknown, repeated and valueless options are refused here; what is
    // left is reading the values.
    if (const std::optional<QString> rechazo = sesion::OpcionesInformativas::rechazo(argumentos)) {
        error = *rechazo;
        return std::nullopt;
    }
    Pedido pedido;
    const auto fecha = [&](const QString& opcion, const QString& texto, QDate& destino) {
        destino = fechaDiaMesAnio(texto);
        if (!destino.isValid()) error = QStringLiteral("La fecha de %1 no es válida: %2.").arg(opcion, texto);
        return destino.isValid();
    };
    // Options may come in any order; every argument that is none of the four goes, in its order,
    // to the session's command line.
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == OpcionExportar) {
            pedido.archivo = argumentos.at(++i);
        } else if (a == OpcionDesde || a == OpcionHasta) {
            const QString& valor = argumentos.at(++i);
            // The first date that cannot be read stops the reading, with error already set by the
            // lambda.
            if (!fecha(a, valor, a == OpcionDesde ? pedido.filtro.desde : pedido.filtro.hasta)) return std::nullopt;
        } else if (a == OpcionDemo) {
            pedido.demo = true;
        } else {
            pedido.sesion << a;
        }
    }
    if (pedido.archivo.trimmed().isEmpty()) {
        error = QStringLiteral("Falta el archivo de la planilla.");
        return std::nullopt;
    }
    // Either end may be missing; only two valid dates are compared, so --desde 01/05/2024 --hasta
    // 30/04/2024 is refused while a lone --desde is kept.
    if (pedido.filtro.desde.isValid() && pedido.filtro.hasta.isValid() && pedido.filtro.desde > pedido.filtro.hasta) {
        error = QStringLiteral("La fecha de --desde es posterior a la de --hasta.");
        return std::nullopt;
    }
    return pedido;
}

int ExportacionHistorial::ejecutar(const QStringList& argumentos, std::FILE* errores) {
    QString error;
    const std::optional<Pedido> pedido = leer(argumentos, error);
    // An empty error string is passed when the arguments were read and the reason otherwise, along
    // with MalPedido and Fallo as the codes correr is given.
    return SesionDeTarea::correr(pedido ? QString() : error, errores, MalPedido, Fallo, [&] {
        return exportar(*pedido, errores);
    });
}

// The workbook is written beside the old one and put in its place only once
// complete, so a failed or killed run leaves the old one as it was; the
// destination is checked before the session opens, so a refused one costs
// no connection.
int ExportacionHistorial::exportar(const Pedido& pedido, std::FILE* errores) {
    SesionDeTarea tarea;
    std::optional<plataforma::ArchivoReemplazado> reemplazo;
    if (const std::optional<int> salida = tarea.iniciar(pedido.demo, pedido.sesion, errores, MalPedido, Fallo, [&] {
            reemplazo.emplace(QDir::current().absoluteFilePath(pedido.archivo));
        }))
        return *salida;
    plataforma::ArchivoReemplazado& destino = *reemplazo;
    sesion::Global& global = tarea.global();

    HistorialAperturas historial(global.DB, global.gUtilidades, pedido.filtro);
    salida::ModExportarExcel exportador(global.gUtilidades, global.dialogos);
    const bool escrito = exportador.exportarAArchivo(
        ModeloHistorial::origenExportable(historial, pedido.filtro), destino.rutaDeEscritura());
    // A failed read or an ended session is checked before the write result, so it is reported as a
    // read failure and the replacement is not put in place even when the workbook was written.
    if (historial.fallo() || tarea.terminada()) {
        SesionDeTarea::escribir(
            errores,
            QStringLiteral("No se pudo leer el historial de aperturas de %1: %2").arg(tarea.nombre(), tarea.motivo()));
        return Fallo;
    }
    if (!escrito) {
        SesionDeTarea::escribir(
            errores, QStringLiteral("No se pudo escribir %1: %2")
                         .arg(QDir::toNativeSeparators(destino.destino()), exportador.falla()));
        return Fallo;
    }
    // Only here does the new workbook take the destination's place.
    destino.colocar();
    return Exportado;
}

}  // namespace conciliacion
