#pragma once

#include "reconciliation/ModeloConciliaciones.h"
#include "reconciliation/core/OrdenCeldas.h"

#include <QString>
#include <QTreeView>
#include <array>

namespace conciliacion {

// The list `Lvw`: one row per reconciliation in ten columns, the state icon
// in column 0 and cells 1 to 9 addressed by position, as the dialogs that act
// on the selected row read and change them. Each row has its key ("A" +
// identifier) and its icon key; the rows live in the list's model.
//
// A header click sorts by that column and flips the order on every click,
// also when another column is clicked; the order starts ascending, so the
// first click sorts descending. Dates and periods sort as dates, texts by the
// workstation's collation (OrdenCeldas), and the heading shows the order.
// Once sorted the list stays sorted, also for the rows of later loads.
class ListaConciliaciones : public QTreeView {
    Q_OBJECT
public:
    static constexpr int Columnas = ModeloConciliaciones::Columnas;
    // No row: an empty list, or its only selection taken away.
    static constexpr int Ninguna = -1;

    explicit ListaConciliaciones(QWidget* padre = nullptr);

    const ModeloConciliaciones& modelo() const { return modelo_; }

    // Removes every row and sets the ten columns' widths.
    void prepararColumnas();
    // The list's width that shows each column at its own width.
    int anchoParaSusColumnas() const;
    // A new row for the identifier (cell 1; its key is "A" and the
    // identifier), its other cells empty; the first row added since
    // prepararColumnas is the one a load leaves selected. The rows of a load
    // wait aside and enter the list together (mostrarAgregadas, terminarCarga):
    // one insertion, not one layout and repaint per row.
    int agregarFila(const QString& identificador);
    // The rows added so far enter the list, so that what the user sees
    // meanwhile (an error dialog in the middle of a load) is up to date.
    void mostrarAgregadas();
    void ponerCelda(int fila, int posicion, const QString& texto);
    // A text many rows show (a load's account, its description), kept once;
    // ponerCeldaGuardada shows it in a cell by the number answered.
    quint32 guardarTexto(const QString& texto) { return modelo_.guardarTexto(texto); }
    void ponerCeldaGuardada(int fila, int posicion, quint32 texto) {
        modelo_.ponerCeldaGuardada(fila, posicion, texto);
    }
    // The row's tooltip, on its icon and on its "Estado" cell; empty removes it.
    void ponerAyuda(int fila, const QString& texto);
    // Tooltips written when shown (ModeloConciliaciones::diferirAyuda).
    void fijarAyudante(ModeloConciliaciones::Ayudante ayudante) { modelo_.fijarAyudante(std::move(ayudante)); }
    void diferirAyuda(int fila) {
        if (fila != Ninguna) modelo_.diferirAyuda(fila);
    }
    void ponerIcono(int fila, const QString& claveIcono);
    // The row's state: its picture and, in cell 9, its text.
    void ponerEstado(int fila, const QString& claveIcono);
    // After a load: the rows enter the list, the sort in force is applied and
    // the first row added is selected.
    void terminarCarga();

    // Rows as shown, from the top.
    int cantidadFilas() const { return modelo_.rowCount(); }
    QString texto(int fila, int posicion) const;
    // What the pointer resting on the cell shows as the row's own tooltip.
    QString ayuda(int fila, int posicion) const;
    QString claveDe(int fila) const;
    QString claveIconoDe(int fila) const;
    // Where the row is on screen, all its columns.
    QRect rectanguloDe(int fila) const;
    // Makes the row the current and selected one.
    void seleccionar(int fila);

    // Takes a row out of the list (nothing for none).
    void quitarFila(int fila);

    // The selected row (Ninguna when the list is empty).
    int filaSeleccionada() const;
    QString celda(int posicion) const;
    QString iconKey() const;
    void setIconKey(const QString& claveIcono);
    void setCell(int posicion, const QString& texto);
    void setEstado(const QString& claveIcono);

    // Sorting state, as the header clicks left it.
    bool ordenada() const { return ordenada_; }
    int columnaOrden() const { return columnaOrden_; }
    Qt::SortOrder orden() const { return orden_; }

public Q_SLOTS:
    void ordenarPorColumna(int columna);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicarOrden();
    int anchoMinimo(int columna) const;
    int anchoTitulo(int columna) const;
    static int turnoParaCeder(int columna);
    void repartirAncho();

    ModeloConciliaciones modelo_;
    bool ordenada_ = false;
    int columnaOrden_ = 0;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
    OrdenCeldas ordenCeldas_;
    // Each column's width before a wide list shares its room among them.
    std::array<int, Columnas> anchosBase_{};
};

}  // namespace conciliacion
