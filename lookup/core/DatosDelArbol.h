#pragma once

#include "platform/ado/Variant.h"

#include <QString>
#include <QVector>
#include <optional>

namespace datos {
class DB_Dll;
}
namespace utilidades {
class Utilidades;
}

namespace consultas {

// The tree lookup's database work, without its window: the statements the
// tree is built from, their rows, and the value a picked or checked code
// returns. Everything runs on the main session's connection, so that the
// session's rewriting of a statement (the "@Admin_" markers, the company's
// synonyms) applies to it as to every other statement of the program.
class DatosDelArbol {
public:
    // One row of a statement: its columns' values, in order.
    using Fila = QVector<ado::Variant>;

    // A row as the tree shows it: its code, its text ("code - description")
    // and, for a family, the code of the family it hangs under (empty: the
    // root).
    struct Rama {
        QString codigo;
        QString texto;
        QString pariente;
    };

    DatosDelArbol(datos::DB_Dll& sesion, const utilidades::Utilidades& utilidades);

    // A statement on the article families, whatever its columns, gives way to
    // the family statement (familias).
    static bool esDeFamilias(const QString& SQL);

    // Every row of `SQL`, all at once. `SQL` receives the statement as the
    // session rewrote it.
    QVector<Fila> filas(QString& SQL) const;
    // The families, each with the greatest shorter code that sorts before its
    // own (its "relative"), in code order: `SQL` becomes the family statement,
    // as the session rewrote it.
    QVector<Fila> familias(QString& SQL) const;

    // A row of the family statement, and a row of any other statement (code
    // first, description second). A row without the column asked for raises
    // run-time error 9, row by row, as the build meets it.
    Rama ramaDeFamilia(const Fila& fila) const;
    Rama ramaAutomatica(const Fila& fila) const;

    // What a picked code returns for the column `campoDevuelto`: that column
    // of the family, position, cost centre or (failing a cost centre) account
    // with that code, or empty when there is none. Nothing for any other
    // column: the window keeps the value it had.
    std::optional<QString> valorElegido(const QString& campoDevuelto, const QString& codigo) const;
    // What a checked code adds to the values: the code itself for families
    // and codes, the position's column for positions; nothing for a position
    // that does not exist or any other column.
    std::optional<QString> valorMarcado(const QString& campoDevuelto, const QString& codigo) const;

private:
    // The column `campoDevuelto` of the row of `tabla` whose `columna` is
    // `codigo`; nothing when there is no such row.
    std::optional<QString> valorDeTabla(
        const QString& tabla, const QString& codigo, const QString& columna, const QString& campoDevuelto) const;
    QString texto(const Fila& fila, int columna) const;

    datos::DB_Dll& sesion_;
    const utilidades::Utilidades& utilidades_;
};

}  // namespace consultas
