/*
 * Serves the openings log to a grid, reading it through a HistorialAperturas reader a page at a
 * time. empezar resets and reads the first 200 rows, fetchMore adds 2000 as the grid scrolls, and
 * leerTodo reads 20000-row pages until the reader finishes or fails. cambiando_ stays true during
 * each reset or insertion, so a read requested from inside a change signal is refused.
 * origenExportable builds a separate, streaming source for the workbook export that reads the
 * reader directly and keeps no rows.
 */
#include "reconciliation/ModeloHistorial.h"

#include "platform/ui/Twips.h"
#include "reconciliation/DescripcionFiltro.h"

#include <QDateTime>
#include <memory>

#include "platform/ui/AyudaLiteral.h"

namespace conciliacion {

int ModeloHistorial::anchoTwips(int columna) {
    static constexpr int anchos[Columnas] = {1400, 1100, 2100, 2300, 2800, 4800, 1200};
    // A column out of range gets 1000 twips.
    return columna >= 0 && columna < Columnas ? anchos[columna] : 1000;
}

ModeloHistorial::ModeloHistorial(QObject* padre) : QAbstractTableModel(padre) {}

ModeloHistorial::~ModeloHistorial() = default;

void ModeloHistorial::empezar(std::unique_ptr<HistorialAperturas> lector) {
    // Set around the reset so that a view reacting to it cannot start a read; the first page is
    // read only after the reset is told whole.
    cambiando_ = true;
    beginResetModel();
    filas_.clear();
    lector_ = std::move(lector);
    endResetModel();
    cambiando_ = false;
    leerMas(PrimeraPagina);
}

// No reader, a finished reader or a failed one all count as complete, so a failure stops every
// further read.
bool ModeloHistorial::completo() const { return !lector_ || lector_->terminado() || lector_->fallo(); }

bool ModeloHistorial::leerTodo() {
    while (!cambiando_ && !completo()) leerMas(PaginaCompleta);
    return !fallo();
}

void ModeloHistorial::leerMas(int cantidad) {
    if (cambiando_ || completo()) return;
    QList<HistorialAperturas::Fila> nuevas;
    lector_->leer(cantidad, nuevas);
    // An empty read sends no insertion signal.
    if (nuevas.isEmpty()) return;
    cambiando_ = true;
    beginInsertRows({}, int(filas_.size()), int(filas_.size() + nuevas.size()) - 1);
    filas_.append(std::move(nuevas));
    endInsertRows();
    cambiando_ = false;
}

int ModeloHistorial::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloHistorial::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Columnas; }

QString ModeloHistorial::texto(const HistorialAperturas::Fila& fila, int columna) {
    switch (columna) {
        case Conciliacion: return fila.conciliacion;
        case Cuenta: return fila.cuenta;
        case Descripcion: return fila.descripcion;
        case Fecha: return fila.fecha;
        case Usuario: return fila.usuario;
        case Motivo: return fila.motivo;
        case Estado: return fila.estado;
        default: return {};
    }
}

QVariant ModeloHistorial::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= filas_.size()) return {};
    const HistorialAperturas::Fila& fila = filas_.at(indice.row());
    if (rol == Qt::DisplayRole) return texto(fila, indice.column());
    if (rol == Qt::ToolTipRole && indice.column() == Motivo && !fila.motivo.isEmpty())
        return plataforma::ui::ayudaLiteral(fila.motivo);
    // The state's word is the log's; a screen reader also says what it means.
    if (rol == Qt::AccessibleDescriptionRole && indice.column() == Estado)
        return fila.estado == QStringLiteral("ABIERTA") ? QStringLiteral("La apertura sigue vigente")
                                                        : QStringLiteral("La apertura ya se cerró");
    return {};
}

// A screen reader names the columns in words with their accents; the
// headings on screen (and in the workbook) are the log's.
QVariant ModeloHistorial::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    // Other orientations and roles fall to the base class.
    if (orientacion != Qt::Horizontal || (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    static const QStringList leidos{QStringLiteral("Conciliación"), QStringLiteral("Cuenta"),
                                    QStringLiteral("Descripción"),  QStringLiteral("Fecha"),
                                    QStringLiteral("Usuario"),      QStringLiteral("Motivo"),
                                    QStringLiteral("Estado")};
    // The screen shows the reader's headings; a screen reader gets the accented names.
    const QStringList encabezados = rol == Qt::DisplayRole ? HistorialAperturas::encabezados() : leidos;
    return seccion >= 0 && seccion < encabezados.size() ? QVariant(encabezados.at(seccion)) : QVariant();
}

bool ModeloHistorial::canFetchMore(const QModelIndex& padre) const {
    return !padre.isValid() && !cambiando_ && !completo();
}

void ModeloHistorial::fetchMore(const QModelIndex& padre) {
    if (!padre.isValid()) leerMas(Pagina);
}

// The log's rows as they are read, a page at a time: the workbook takes each
// row as it comes and none is kept. The columns as the grid's.
salida::ModExportarExcel::Origen ModeloHistorial::origenExportable(
    HistorialAperturas& historial, const HistorialAperturas::Filtro& filtro) {
    salida::ModExportarExcel::Origen origen;
    origen.encabezados = HistorialAperturas::encabezados();
    // Each width goes to pixels and back into twips before it is written.
    for (int k = 0; k < ModeloHistorial::Columnas; ++k)
        origen.anchosTwips << plataforma::twips::desdePixeles(
            plataforma::twips::aPixeles(ModeloHistorial::anchoTwips(k)));
    // The page, its cursor and the written count live in shared pointers so they outlive this call
    // and the ficha lambda sees the same count; historial is held by reference and must outlive
    // the origin.
    auto pagina = std::make_shared<QList<HistorialAperturas::Fila>>();
    auto siguiente = std::make_shared<qsizetype>(0);
    auto escritas = std::make_shared<qsizetype>(0);
    origen.siguiente = [&historial, pagina, siguiente, escritas](QStringList& celdas) {
        // When the page is used up the next is read; a finished or failed reader, or an empty
        // page, ends the export by answering false.
        if (*siguiente >= pagina->size()) {
            pagina->clear();
            *siguiente = 0;
            if (historial.terminado() || historial.fallo()) return false;
            historial.leer(ModeloHistorial::PaginaCompleta, *pagina);
            if (pagina->isEmpty()) return false;
        }
        const HistorialAperturas::Fila& fila = pagina->at((*siguiente)++);
        celdas.clear();
        for (int k = 0; k < ModeloHistorial::Columnas; ++k) celdas << ModeloHistorial::texto(fila, k);
        ++*escritas;
        return true;
    };
    // The workbook names its period on a sheet of its own; the first sheet
    // keeps the layout the auditor's programs read.
    origen.ficha = [filtro, escritas] {
        // The count is however many rows siguiente has handed out when this is called.
        return DescripcionFiltro::ficha(filtro, *escritas, QDateTime::currentDateTime());
    };
    return origen;
}

}  // namespace conciliacion
