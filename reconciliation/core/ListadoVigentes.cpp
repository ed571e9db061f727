#include "reconciliation/core/ListadoVigentes.h"

#include "platform/FuncionesBasicas.h"
#include "reconciliation/core/SesionDeTarea.h"
#include "session/core/OpcionesInformativas.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace conciliacion {

namespace {

const QString OpcionVigentes = QStringLiteral("--vigentes");
const QString OpcionMasDe = QStringLiteral("--mas-de");
const QString OpcionDemo = QStringLiteral("--demo");

// Read a page at a time, as the history reads the log: a company may have
// many openings left in force.
constexpr int FilasPorLectura = 500;
constexpr qint64 SegundosPorDia = 24 * 60 * 60;

// A field holds no tab (the separator) and no line break (a line is one
// opening); a reason typed on several lines reads as one.
QString enUnCampo(const QString& texto) { return plataforma::saltosEnBlancos(texto).replace(u'\t', u' '); }

std::optional<QDateTime> momento(const HistorialAperturas::Fila& fila) {
    if (!fila.dia.isValid()) return std::nullopt;
    return QDateTime(fila.dia, fila.hora.isValid() ? fila.hora : QTime(0, 0));
}

// A moment ahead of the workstation's clock (another workstation's clock
// running fast) has been open for no time yet.
qint64 segundosAbierta(const QDateTime& desde, const QDateTime& ahora) {
    return std::max<qint64>(0, desde.secsTo(ahora));
}

// Digits alone: a sign, a fraction or a blank is a mistake in the job's
// line, not a number to round. Six of them (over two thousand years) keep
// the count far from overflowing.
std::optional<int> diasDe(const QString& texto) {
    static const QRegularExpression entero(QStringLiteral("^\\d{1,6}$"));
    if (!entero.match(texto).hasMatch()) return std::nullopt;
    return texto.toInt();
}

// The opening's line: reconciliation, account, since, days open, user and
// reason, separated by tabs.
QString linea(const HistorialAperturas::Fila& fila, const QDateTime& ahora) {
    const std::optional<QDateTime> desde = momento(fila);
    const QString dias = desde ? QString::number(segundosAbierta(*desde, ahora) / SegundosPorDia) : QString();
    return QStringList{enUnCampo(fila.conciliacion), enUnCampo(fila.cuenta), enUnCampo(fila.fecha), dias,
                       enUnCampo(fila.usuario),      enUnCampo(fila.motivo)}
        .join(u'\t');
}

// Whether it has been open for more than `dias` days at `ahora`; one whose
// moment cannot be read might be, and is kept.
bool abiertaHaceMasDe(const HistorialAperturas::Fila& fila, int dias, const QDateTime& ahora) {
    const std::optional<QDateTime> desde = momento(fila);
    return !desde || segundosAbierta(*desde, ahora) > dias * SegundosPorDia;
}

}  // namespace

bool ListadoVigentes::pedido(const QStringList& argumentos) { return argumentos.contains(OpcionVigentes); }

std::optional<ListadoVigentes::Pedido> ListadoVigentes::leer(const QStringList& argumentos, QString& error) {
    // Unknown, repeated, valueless and misplaced options are refused there;
    // what is left is reading the number of days.
    if (const std::optional<QString> rechazo = sesion::OpcionesInformativas::rechazo(argumentos)) {
        error = *rechazo;
        return std::nullopt;
    }
    Pedido pedido;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == OpcionMasDe) {
            const QString& valor = argumentos.at(++i);
            pedido.masDe = diasDe(valor);
            if (!pedido.masDe) {
                error = QStringLiteral("El valor de %1 no es un número entero de días, 0 o más: %2.").arg(a, valor);
                return std::nullopt;
            }
        } else if (a == OpcionDemo) {
            pedido.demo = true;
        } else if (a != OpcionVigentes) {
            pedido.sesion << a;
        }
    }
    return pedido;
}

int ListadoVigentes::ejecutar(const QStringList& argumentos, std::FILE* salida, std::FILE* errores) {
    QString error;
    const std::optional<Pedido> leido = leer(argumentos, error);
    return SesionDeTarea::correr(leido ? QString() : error, errores, MalPedido, SinComprobar, [&] {
        return listar(*leido, salida, errores);
    });
}

// The whole list is read before a line is written: a read that fails half
// way must not leave a partial list that looks like a complete one.
int ListadoVigentes::listar(const Pedido& pedido, std::FILE* salida, std::FILE* errores) {
    SesionDeTarea tarea;
    if (const std::optional<int> fin = tarea.iniciar(pedido.demo, pedido.sesion, errores, MalPedido, SinComprobar))
        return *fin;
    sesion::Global& global = tarea.global();
    HistorialAperturas::Filtro filtro;
    filtro.estado = HistorialAperturas::Estado::Vigentes;
    HistorialAperturas lector(global.DB, global.gUtilidades, filtro);
    QList<HistorialAperturas::Fila> filas;
    while (!lector.terminado() && !lector.fallo() && !tarea.terminada()) lector.leer(FilasPorLectura, filas);
    if (lector.fallo() || tarea.terminada()) {
        SesionDeTarea::escribir(
            errores,
            QStringLiteral("No se pudieron leer las aperturas vigentes de %1: %2").arg(tarea.nombre(), tarea.motivo()));
        return SinComprobar;
    }

    const QDateTime ahora = QDateTime::currentDateTime();
    QString lista;
    int cantidad = 0;
    for (const HistorialAperturas::Fila& fila : filas) {
        if (pedido.masDe && !abiertaHaceMasDe(fila, *pedido.masDe, ahora)) continue;
        lista += linea(fila, ahora) + u'\n';
        ++cantidad;
    }
    // A list that did not reach its reader (a full disk, a closed pipe) is
    // no check either.
    if (std::fputs(lista.toLocal8Bit().constData(), salida) < 0 || std::fflush(salida) != 0) {
        SesionDeTarea::escribir(errores, QStringLiteral("No se pudo escribir la lista de aperturas vigentes."));
        return SinComprobar;
    }
    return cantidad > 0 ? Hay : Ninguna;
}

}  // namespace conciliacion
