#pragma once

#include "reconciliation/core/TextosUnicos.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace conciliacion {

// The rows of the reconciliation list: per row its cells by position, its
// state's icon key and, for the few that have one, its tooltip. Column 0
// shows the icon alone; cell 1 is the row's identifier and its key is "A" and
// the identifier. To a screen reader (Qt::AccessibleTextRole) the icon's
// cell reads as its state's text and its column as NombreColumnaIcono; the
// tooltip is the icon's and the state's description. A load adds its rows aside and they enter the model
// together (mostrarAgregadas): one insertion for the whole batch. A row
// already shown changes in place and tells only its own cells as changed.
//
// A list of 100,000 rows lives in it: a row holds its own texts (the
// identifier and the comment) and nothing that can be worked out from them;
// the texts that repeat from row to row (account, description, dates,
// periods, type, state, icon key) are held once and the rows name them.
class ModeloConciliaciones : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Columnas = 10;
    static inline const QString NombreColumnaIcono = QStringLiteral("Icono de estado");

    // Whether the first row goes before the second, given their positions
    // among the rows; it decides the order of sortear.
    using Menor = std::function<bool(int, int)>;

    explicit ModeloConciliaciones(QStringList encabezados, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

    // Every row out, those aside too.
    void vaciar();
    // A new row aside, not yet shown, for the identifier; its number is
    // where it will show.
    int agregar(const QString& identificador);
    void mostrarAgregadas();

    // Rows shown or aside alike.
    QString celda(int fila, int posicion) const;
    QString clave(int fila) const;
    QString claveIcono(int fila) const { return textos_[filas_[std::size_t(fila)].claveIcono]; }
    QString ayuda(int fila) const;
    // Column 0 holds no text: writing it changes nothing.
    void ponerCelda(int fila, int posicion, const QString& texto);
    // A text its caller gives once for many rows (a load's account, its
    // description): kept as it comes, without looking for an equal one among
    // those held, and named by the number answered. A cell other than the
    // identifier and the comment then shows it by that number.
    quint32 guardarTexto(const QString& texto);
    void ponerCeldaGuardada(int fila, int posicion, quint32 texto);
    void ponerIcono(int fila, const QString& claveIcono);
    // On the icon and on the "Estado" cell; empty removes it.
    void ponerAyuda(int fila, const QString& texto);
    // A row's tooltip written only when it is asked for (a load may mark
    // thousands of rows; few are ever pointed at): the helper takes the row's
    // identifier and answers the text. A marked row keeps the helper's text
    // until ponerAyuda gives it one of its own.
    using Ayudante = std::function<QString(const QString& identificador)>;
    void fijarAyudante(Ayudante ayudante) { ayudante_ = std::move(ayudante); }
    void diferirAyuda(int fila);
    void quitar(int fila);

    // A stable sort: rows the order leaves equal keep their order. The view's
    // selection and current row follow their rows.
    void sortear(const Menor& menor, Qt::SortOrder orden);

private:
    static constexpr int Identificador = 1;
    static constexpr int Comentario = 5;

    struct Fila {
        QString identificador;
        QString comentario;
        // Places in textos_ of the other cells (2 to 4, 6 to 9) and of the
        // icon key.
        std::array<quint32, Columnas - 3> repetidas{};
        quint32 claveIcono = 0;
        bool ayudaDiferida = false;
    };

    static std::size_t lugarRepetida(int posicion) {
        return std::size_t(posicion < Comentario ? posicion - 2 : posicion - 3);
    }
    quint32 lugarDe(const QString& texto);
    const QString& identificador(int fila) const { return filas_[std::size_t(fila)].identificador; }
    QString textoLeido(int fila, int columna) const;
    bool mostrada(int fila) const { return fila >= 0 && fila < mostradas_; }
    void avisarCambio(int fila, int desde, int hasta);

    QStringList encabezados_;
    std::vector<Fila> filas_;
    // The first rows are shown; the rest wait aside.
    int mostradas_ = 0;
    // Every repeated text once; the first is the empty one.
    TextosUnicos textos_;
    // The tooltips, by identifier: few rows have one.
    QHash<QString, QString> ayudas_;
    Ayudante ayudante_;
    // One picture per state, shared by every row.
    mutable QHash<QString, QIcon> iconos_;
};

}  // namespace conciliacion
