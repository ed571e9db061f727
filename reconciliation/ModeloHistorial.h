#pragma once

#include "output/ModExportarExcel.h"
#include "reconciliation/core/HistorialAperturas.h"

#include <QAbstractTableModel>
#include <memory>

namespace conciliacion {

// The whole log as a grid's model: the rows the reader has brought so far,
// and more as the grid scrolls towards the end (fetchMore), so that a log of
// any length opens with its first page. The reason shows whole as the
// cell's tooltip.
class ModeloHistorial : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PrimeraPagina = 200;
    static constexpr int Pagina = 2000;
    // Reading the rest in one go wants fewer, larger pages.
    static constexpr int PaginaCompleta = 20000;
    enum Columna { Conciliacion, Cuenta, Descripcion, Fecha, Usuario, Motivo, Estado, Columnas };

    // The width a grid gives each column, in twips: the reason the most.
    static int anchoTwips(int columna);

    explicit ModeloHistorial(QObject* padre = nullptr);
    ~ModeloHistorial() override;

    // Starts over with a new reader: the rows go, and its first page is read.
    void empezar(std::unique_ptr<HistorialAperturas> lector);
    // Reads what is left (for the export and the chart). False when a read
    // failed.
    bool leerTodo();
    bool completo() const;
    bool fallo() const { return lector_ && lector_->fallo(); }

    const QList<HistorialAperturas::Fila>& filas() const { return filas_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;

    // What a column of the grid shows of a row.
    static QString texto(const HistorialAperturas::Fila& fila, int columna);
    // The log as the grid shows it, for an export that writes each row as
    // it is read: the reader's pages go one after the other, none is kept.
    static salida::ModExportarExcel::Origen origenExportable(
        HistorialAperturas& historial, const HistorialAperturas::Filtro& filtro);

private:
    void leerMas(int cantidad);

    std::unique_ptr<HistorialAperturas> lector_;
    QList<HistorialAperturas::Fila> filas_;
    // True while the model tells a change (a reset, an insertion). What is
    // told to then (a view, a checker) may ask for more rows at once; a
    // read started there would insert rows in the middle of the change, so
    // nothing is read until the change is told whole.
    bool cambiando_ = false;
};

}  // namespace conciliacion
