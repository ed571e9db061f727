#pragma once

#include "output/FichaLibro.h"
#include "reconciliation/core/HistorialAperturas.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace conciliacion {

// The filter of the whole log in words, the same wherever it is read: the
// chart's title, the workbook's "Filtros" sheet and the state box's items.
// A chart or a workbook handed on without the window that made it must
// still say which openings it counts.
class DescripcionFiltro {
public:
    // One condition of the filter: its name and its value in words; an end
    // of the period also as the date itself (invalid when it has none).
    struct Condicion {
        QString nombre;
        QString texto;
        QDate fecha;
    };

    // "Todas", "Vigentes", "Cerradas".
    static QString nombreEstado(HistorialAperturas::Estado estado);

    // Desde, Hasta, Usuario and Estado, in that order; an open end of the
    // period reads "Sin límite", no user "Todos".
    static QList<Condicion> condiciones(const HistorialAperturas::Filtro& filtro);

    // "Desde: 01/04/2024 · Hasta: Sin límite · Usuario: Todos · Estado: Todas".
    static QString linea(const HistorialAperturas::Filtro& filtro);

    // The whole log's workbook's "Filtros" sheet: the conditions (the ends of
    // the period as real dates), how many openings the workbook holds and
    // when it was exported.
    static salida::FichaLibro ficha(
        const HistorialAperturas::Filtro& filtro, qsizetype aperturas, const QDateTime& momento);
    static QString nombreHoja() { return QStringLiteral("Filtros"); }
};

}  // namespace conciliacion
