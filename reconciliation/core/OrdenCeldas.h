#pragma once

#include "platform/ado/LectorFechas.h"

#include <QCollator>
#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace conciliacion {

// How two cells of one column of the reconciliation list compare when the
// list is sorted by that column. A date reads as a date in the workstation's
// order, not as its dd/mm/yyyy text; a period by its first date, then its
// last; a code in its fixed-width form as it is (right-aligned, so its text
// order is its numeric order); any other text by the workstation's collation,
// letter case aside. A cell that is not what its column holds (a date that
// does not read) goes after the ones that are, among them by its text, so the
// order stays total whatever the database holds.
class OrdenCeldas {
public:
    enum class Clase { Texto, Codigo, Fecha, Periodo };

private:
    // An empty date is the earliest of all: a period without its dates goes
    // first.
    using Periodo = std::pair<std::optional<QDate>, std::optional<QDate>>;

public:
    // What a cell sorts by, read once: sorting many rows compares each cell
    // many times, and reading its dates again each time would cost more than
    // the sort.
    struct Clave {
        Clase clase = Clase::Texto;
        // A date stands as a period from and to itself; unset when the cell
        // does not read as its column's kind.
        std::optional<Periodo> fechas;
        QString texto;
    };

    OrdenCeldas();

    Clave clave(Clase clase, const QString& texto) const;
    bool menor(const Clave& a, const Clave& b) const;

private:
    std::optional<QDate> fecha(const QString& texto) const;
    std::optional<Periodo> periodo(const QString& texto) const;
    std::optional<std::optional<QDate>> fechaOVacia(const QString& texto) const;
    template <typename Valor>
    bool menorPorClave(
        const std::optional<Valor>& a, const std::optional<Valor>& b, const QString& textoA,
        const QString& textoB) const;

    QCollator colacion_;
    ado::LectorFechas lector_;
};

}  // namespace conciliacion
