#include "reconciliation/ExportacionHistorial.h"

#include "data/DB_Dll.h"
#include "output/ModExportarExcel.h"
#include "platform/ArchivoPropio.h"
#include "platform/ArchivoReemplazado.h"
#include "platform/CarpetasPrograma.h"
#include "platform/RuntimeError.h"
#include "platform/DialogosConsola.h"
#include "platform/ado/MensajesFalla.h"
#include "platform/ui/Twips.h"
#include "reconciliation/ModeloHistorial.h"
#include "session/demo/BaseDemo.h"
#include "session/core/Global.h"
#include "session/core/InicioSistema.h"
#include "session/core/LineaComandos.h"
#include "session/core/OpcionesInformativas.h"

#include <QDir>
#include <QRegularExpression>
#include <QTableView>
#include <memory>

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
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    const QRegularExpressionMatch partes = forma.match(texto.trimmed());
    if (!partes.hasMatch()) return {};
    return QDate(partes.captured(3).toInt(), partes.captured(2).toInt(), partes.captured(1).toInt());
}

void escribir(std::FILE* errores, const QString& texto) {
    std::fprintf(errores, "%s\n", qPrintable(texto));
    std::fflush(errores);
}

void escribirUso(std::FILE* errores) {
    std::fputs(sesion::OpcionesInformativas::uso().toLocal8Bit().constData(), errores);
    std::fflush(errores);
}

// The job's own files: a first run under a new QUINTARO_CARPETA finds no
// folder yet, and a job whose failures could not be logged would leave its
// operator nothing to read afterwards. The reason when they cannot be had.
std::optional<QString> faltaDondeAnotar() {
    const plataforma::CarpetasPrograma carpetas = plataforma::CarpetasPrograma::delProceso();
    for (const QString& carpeta : {carpetas.propios(), carpetas.registros()}) {
        if (!plataforma::CarpetasPrograma::crearCarpetaPrivada(carpeta))
            return QStringLiteral("No se pudo crear la carpeta del programa %1.").arg(QDir::toNativeSeparators(carpeta));
        plataforma::ArchivoPropio registro(carpeta + QStringLiteral("QZERR.LOG"),
                                           plataforma::ArchivoPropio::Enlaces::Rechazar);
        if (!registro.open(QIODevice::WriteOnly | QIODevice::Append))
            return QStringLiteral("No se puede escribir el registro de errores %1: %2")
                .arg(QDir::toNativeSeparators(registro.fileName()), registro.errorString());
    }
    return std::nullopt;
}

// What went wrong, in one line: the driver's diagnostic when the connection
// kept one (explained when the program knows it), else the first box the
// run would have shown, without its question to a person.
QString motivo(const datos::DB_Dll& db, const plataforma::DialogosConsola& dialogos) {
    const ado::Errors& diagnosticos = db.gCnn().errors();
    if (diagnosticos.Count() > 0) {
        const ado::Error& primero = diagnosticos.Item(0);
        return ado::MensajesFalla::explicacion(primero).value_or(primero.Description).simplified();
    }
    if (dialogos.mensajes().isEmpty()) return QStringLiteral("sin detalle");
    static const QRegularExpression pregunta(QStringLiteral("\\s*-\\s*Desea Intentarlo Nuevamente\\?+\\s*$"));
    return QString(dialogos.mensajes().constFirst()).remove(pregunta).simplified();
}

QString sesionNombrada(const datos::DB_Dll& db) {
    return QStringLiteral("la base %1 del servidor %2 (usuario %3)").arg(db.gDBName, db.gServidor, db.gUsuario);
}

}  // namespace

bool ExportacionHistorial::pedida(const QStringList& argumentos) { return argumentos.contains(OpcionExportar); }

std::optional<ExportacionHistorial::Pedido> ExportacionHistorial::leer(const QStringList& argumentos,
                                                                       QString& error) {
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
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == OpcionExportar) {
            pedido.archivo = argumentos.at(++i);
        } else if (a == OpcionDesde || a == OpcionHasta) {
            const QString& valor = argumentos.at(++i);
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
    if (pedido.filtro.desde.isValid() && pedido.filtro.hasta.isValid() && pedido.filtro.desde > pedido.filtro.hasta) {
        error = QStringLiteral("La fecha de --desde es posterior a la de --hasta.");
        return std::nullopt;
    }
    return pedido;
}

int ExportacionHistorial::ejecutar(const QStringList& argumentos, std::FILE* errores) {
    QString error;
    const std::optional<Pedido> pedido = leer(argumentos, error);
    if (!pedido) {
        escribir(errores, error);
        escribirUso(errores);
        return MalPedido;
    }
    try {
        return exportar(*pedido, errores);
    } catch (const plataforma::RuntimeError& falla) {
        escribir(errores, falla.Description());
        return Fallo;
    }
}

// No one is there to answer the connection dialog: without server or user
// the export cannot start. The workbook is written beside the old one and
// put in its place only once complete, so a failed or killed run leaves the
// old one as it was; the destination is checked before the session opens,
// so a refused one costs no connection.
int ExportacionHistorial::exportar(const Pedido& pedido, std::FILE* errores) {
    if (const std::optional<QString> falta = faltaDondeAnotar()) {
        escribir(errores, *falta);
        return Fallo;
    }
    const QString linea = pedido.demo ? sesion::BaseDemo::preparar() : sesion::LineaComandos::unir(pedido.sesion);
    const sesion::LineaComandos::Parametros parametros = sesion::LineaComandos::leer(linea);
    if (parametros.servidor.trimmed().isEmpty() || parametros.usuario.trimmed().isEmpty()) {
        escribir(errores, QStringLiteral("Faltan los parámetros de la sesión (@Server y @Usuario)."));
        escribirUso(errores);
        return MalPedido;
    }
    plataforma::ArchivoReemplazado destino(QDir::current().absoluteFilePath(pedido.archivo));

    plataforma::DialogosConsola dialogos;
    sesion::Global global(dialogos);
    bool terminado = false;
    global.lineaComandos = [linea] { return linea; };
    global.terminarPrograma = [&terminado] { terminado = true; };
    sesion::InicioSistema(global, 3);
    if (terminado || !global.DB.gOpenFlag) {
        escribir(errores, QStringLiteral("No se pudo abrir la sesión en %1: %2")
                              .arg(sesionNombrada(global.DB), motivo(global.DB, dialogos)));
        return Fallo;
    }

    ModeloHistorial modelo;
    modelo.empezar(std::make_unique<HistorialAperturas>(global.DB, global.gUtilidades, pedido.filtro));
    if (!modelo.leerTodo() || terminado) {
        escribir(errores, QStringLiteral("No se pudo leer el historial de aperturas de %1: %2")
                              .arg(sesionNombrada(global.DB), motivo(global.DB, dialogos)));
        return Fallo;
    }
    QTableView vista;
    vista.setModel(&modelo);
    for (int k = 0; k < ModeloHistorial::Columnas; ++k)
        vista.setColumnWidth(k, plataforma::twips::aPixeles(ModeloHistorial::anchoTwips(k)));
    salida::ModExportarExcel exportador(global.gUtilidades, dialogos);
    if (!exportador.exportarAArchivo(vista, destino.rutaDeEscritura())) {
        escribir(errores, QStringLiteral("No se pudo escribir %1: %2").arg(QDir::toNativeSeparators(destino.destino()),
                                                                            exportador.falla()));
        return Fallo;
    }
    destino.colocar();
    return Exportado;
}

}  // namespace conciliacion
