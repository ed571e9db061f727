#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace salida {

// What an exported sheet holds, said on a sheet of its own (its period and
// filters, for one): the names in the first column, their values beside
// them. The exported sheet itself keeps its layout, headings in row 1 and
// the rows from row 2, which the programs that read the workbooks rely on.
struct FichaLibro {
    struct Dato {
        QString nombre;
        QVariant valor;  // a text, a number, or a QDate / QDateTime written as a real date
    };

    QString hoja;  // the sheet's name
    QList<Dato> datos;

    bool vacia() const { return hoja.isEmpty() || datos.isEmpty(); }
};

}  // namespace salida
