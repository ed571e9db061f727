/*
 * Holds up to Columnas cells per row in Fila records, with repeated texts kept once in textos_ and
 * named by number. Rows are first added aside (agregar) and enter the view in one insertion
 * (mostrarAgregadas); only rows below mostradas_ answer data or send change signals. Tooltips are
 * kept by identifier, or written on demand by the helper for rows marked with diferirAyuda.
 * sortear reorders only the shown rows and remaps the view's persistent indexes so selection
 * follows the rows.
 */
#include "reconciliation/ModeloConciliaciones.h"

#include "reconciliation/ImagenesEstado.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace conciliacion {

ModeloConciliaciones::ModeloConciliaciones(QStringList encabezados, QObject* padre)
    : QAbstractTableModel(padre), encabezados_(std::move(encabezados)) {
    // Place 0 must be the empty text: a new Fila has every repetidas entry and claveIcono at 0, so
    // its cells and icon read empty until set.
    textos_.agregar(QString());
}

int ModeloConciliaciones::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : mostradas_; }

int ModeloConciliaciones::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Columnas; }

QVariant ModeloConciliaciones::data(const QModelIndex& indice, int rol) const {
    // Rows still aside are outside rowCount, so a view asking about them gets nothing.
    if (!indice.isValid() || !mostrada(indice.row())) return {};
    const int fila = indice.row();
    const int columna = indice.column();
    switch (rol) {
        case Qt::DisplayRole: return celda(fila, columna);
        case Qt::DecorationRole: {
            // Icons are built once per key on first request and cached in the mutable iconos_, so
            // every row with the same state shares one QIcon.
            const QString& clave = textos_[filas_[std::size_t(fila)].claveIcono];
            if (columna != 0 || clave.isEmpty()) return {};
            auto icono = iconos_.constFind(clave);
            if (icono == iconos_.constEnd()) icono = iconos_.insert(clave, ImagenesEstado::icono(clave));
            return *icono;
        }
        case Qt::ToolTipRole:
            // The tooltip shows only on the icon's column and the last one (9, the state).
            if (columna == 0 || columna == Columnas - 1) return ayuda(fila);
            return {};
        case Qt::AccessibleTextRole: return textoLeido(fila, columna);
        case Qt::AccessibleDescriptionRole:
            if (columna == 0 || columna == Columnas - 1) return ayuda(fila);
            return {};
        default: return {};
    }
}

// A screen reader reads a cell by this text: the icon's cell says its state
// in words, the identifier goes without the blanks of its code form (as the
// list shows it); the other cells read as shown.
QString ModeloConciliaciones::textoLeido(int fila, int columna) const {
    if (columna == 0) {
        const QString& clave = textos_[filas_[std::size_t(fila)].claveIcono];
        return clave.isEmpty() ? QString() : ImagenesEstado::textoEstado(clave);
    }
    if (columna == Identificador) return identificador(fila).trimmed();
    return celda(fila, columna);
}

// Repeated cells map to repetidas by lugarRepetida, skipping 0, 1 and 5: position 2 gives slot 0,
// 4 gives 2, 6 gives 3 and 9 gives 6. Column 0 or any position out of range answers empty.
QString ModeloConciliaciones::celda(int fila, int posicion) const {
    const Fila& f = filas_[std::size_t(fila)];
    if (posicion == Identificador) return f.identificador;
    if (posicion == Comentario) return f.comentario;
    if (posicion <= 0 || posicion >= Columnas) return {};
    return textos_[f.repetidas[lugarRepetida(posicion)]];
}

// The empty text is number 0; any other is held once (TextosUnicos).
quint32 ModeloConciliaciones::lugarDe(const QString& texto) {
    return texto.isEmpty() ? 0 : quint32(textos_.lugar(texto));
}

QString ModeloConciliaciones::clave(int fila) const { return QStringLiteral("A") + identificador(fila); }

QString ModeloConciliaciones::ayuda(int fila) const {
    const Fila& f = filas_[std::size_t(fila)];
    // A deferred row with a helper set calls the helper on each request; otherwise the stored
    // text, or empty when the row has none.
    if (f.ayudaDiferida && ayudante_) return ayudante_(f.identificador);
    return ayudas_.value(f.identificador);
}

QVariant ModeloConciliaciones::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= encabezados_.size()) return {};
    if (rol == Qt::DisplayRole) return encabezados_[seccion];
    // The icon's column has no heading on screen; a screen reader names it.
    if (rol == Qt::AccessibleTextRole && seccion == 0 && encabezados_[0].isEmpty()) return NombreColumnaIcono;
    return {};
}

// The reset drops shown and aside rows alike; the empty text is put back at place 0. The helper
// and the icon cache are kept.
void ModeloConciliaciones::vaciar() {
    beginResetModel();
    filas_.clear();
    ayudas_.clear();
    textos_.vaciar();
    textos_.agregar(QString());
    mostradas_ = 0;
    endResetModel();
}

// No signal: the row waits aside. Its index is where it will show, since aside rows follow the
// shown ones.
int ModeloConciliaciones::agregar(const QString& identificador) {
    filas_.emplace_back().identificador = identificador;
    return int(filas_.size()) - 1;
}

// One insertion for all waiting rows: with 3 shown and 5 held, rows 3 to 4 enter. Nothing is
// signalled when none wait.
void ModeloConciliaciones::mostrarAgregadas() {
    const int total = int(filas_.size());
    if (total == mostradas_) return;
    beginInsertRows({}, mostradas_, total - 1);
    mostradas_ = total;
    endInsertRows();
}

void ModeloConciliaciones::ponerCelda(int fila, int posicion, const QString& texto) {
    if (posicion <= 0 || posicion >= Columnas) return;
    Fila& f = filas_[std::size_t(fila)];
    if (posicion == Identificador) {
        // The tooltip goes with the row to its new identifier; one still to
        // be written is written for the old one.
        if (f.ayudaDiferida && f.identificador != texto) ponerAyuda(fila, ayuda(fila));
        if (f.identificador != texto)
            if (const QString ayudaDeLaFila = ayudas_.take(f.identificador); !ayudaDeLaFila.isEmpty())
                ayudas_.insert(texto, ayudaDeLaFila);
        f.identificador = texto;
    } else if (posicion == Comentario) {
        f.comentario = texto;
    } else {
        // lugarDe looks the text up in textos_, adding it when absent.
        f.repetidas[lugarRepetida(posicion)] = lugarDe(texto);
    }
    avisarCambio(fila, posicion, posicion);
}

quint32 ModeloConciliaciones::guardarTexto(const QString& texto) {
    return texto.isEmpty() ? 0 : quint32(textos_.agregar(texto));
}

void ModeloConciliaciones::ponerCeldaGuardada(int fila, int posicion, quint32 texto) {
    if (posicion <= 0 || posicion >= Columnas || posicion == Identificador || posicion == Comentario) return;
    // A number textos_ never answered is ignored, so a cell can only name a held text.
    if (texto >= quint32(textos_.size())) return;
    filas_[std::size_t(fila)].repetidas[lugarRepetida(posicion)] = texto;
    avisarCambio(fila, posicion, posicion);
}

void ModeloConciliaciones::ponerIcono(int fila, const QString& claveIcono) {
    filas_[std::size_t(fila)].claveIcono = lugarDe(claveIcono);
    avisarCambio(fila, 0, 0);
}

// Giving a text ends the deferral; the whole row is signalled because the tooltip sits on columns
// 0 and 9.
void ModeloConciliaciones::ponerAyuda(int fila, const QString& texto) {
    filas_[std::size_t(fila)].ayudaDiferida = false;
    if (texto.isEmpty())
        ayudas_.remove(identificador(fila));
    else
        ayudas_.insert(identificador(fila), texto);
    avisarCambio(fila, 0, Columnas - 1);
}

void ModeloConciliaciones::diferirAyuda(int fila) {
    // The stored text is dropped so the helper's answer is the only one.
    ayudas_.remove(identificador(fila));
    filas_[std::size_t(fila)].ayudaDiferida = true;
    avisarCambio(fila, 0, Columnas - 1);
}

// A row aside is not seen yet: nobody is told.
void ModeloConciliaciones::avisarCambio(int fila, int desde, int hasta) {
    if (mostrada(fila)) Q_EMIT dataChanged(index(fila, desde), index(fila, hasta));
}

// An index out of range does nothing. A row still aside leaves without signals and without
// changing mostradas_.
void ModeloConciliaciones::quitar(int fila) {
    if (fila < 0 || fila >= int(filas_.size())) return;
    const bool visible = mostrada(fila);
    if (visible) beginRemoveRows({}, fila, fila);
    ayudas_.remove(identificador(fila));
    filas_.erase(filas_.begin() + fila);
    if (visible) {
        --mostradas_;
        endRemoveRows();
    }
}

// Only the shown rows are sorted; the rows aside keep their order after them. menor compares the
// rows' positions before the sort, since it runs before any row moves.
void ModeloConciliaciones::sortear(const Menor& menor, Qt::SortOrder orden) {
    std::vector<int> nuevoOrden(static_cast<std::size_t>(mostradas_));
    std::iota(nuevoOrden.begin(), nuevoOrden.end(), 0);
    // Descending swaps the comparator's arguments instead of reversing, so equal rows still keep
    // their original order.
    if (orden == Qt::AscendingOrder)
        std::stable_sort(nuevoOrden.begin(), nuevoOrden.end(), menor);
    else
        std::stable_sort(nuevoOrden.begin(), nuevoOrden.end(), [&](int a, int b) { return menor(b, a); });

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // nuevoLugar maps old row to new row: for nuevoOrden [2, 0, 1], old row 2 goes to 0, old 0 to
    // 1 and old 1 to 2.
    std::vector<int> nuevoLugar(nuevoOrden.size());
    std::vector<Fila> ordenadas;
    ordenadas.reserve(filas_.size());
    for (std::size_t lugar = 0; lugar < nuevoOrden.size(); ++lugar) {
        nuevoLugar[std::size_t(nuevoOrden[lugar])] = int(lugar);
        ordenadas.push_back(std::move(filas_[std::size_t(nuevoOrden[lugar])]));
    }
    for (std::size_t i = nuevoOrden.size(); i < filas_.size(); ++i) ordenadas.push_back(std::move(filas_[i]));
    filas_ = std::move(ordenadas);
    // Persistent indexes (the view's selection and current row) are moved between the two layout
    // signals, so they follow their rows.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    despues.reserve(antes.size());
    for (const QModelIndex& i : antes) despues << index(nuevoLugar[std::size_t(i.row())], i.column());
    changePersistentIndexList(antes, despues);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace conciliacion
