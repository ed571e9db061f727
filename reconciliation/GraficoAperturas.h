#pragma once

#include "reconciliation/HistorialAperturas.h"

#include <QChartView>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QChart;
class QStackedBarSeries;

namespace conciliacion {

// The openings per month, one bar per month stacked by the user who made
// them: the last 24 months up to today by default, or the months of a date
// range. Saved as a PNG picture of what is shown.
class GraficoAperturas : public QChartView {
    Q_OBJECT
public:
    static constexpr int MesesPredeterminados = 24;

    explicit GraficoAperturas(QWidget* padre = nullptr);

    // The months the chart covers for a range (either end may be invalid)
    // on the given day: the first day of each month, oldest first.
    static QList<QDate> meses(const QDate& desde, const QDate& hasta, const QDate& hoy);
    // "03/2024".
    static QString nombreMes(const QDate& mes);

    // Counts the rows by month and user and draws them.
    void mostrar(const QList<HistorialAperturas::Fila>& filas, const QDate& desde, const QDate& hasta,
                 const QDate& hoy);

    // What is drawn, for those who check it: per user, one count per month.
    const QList<QDate>& mesesMostrados() const { return meses_; }
    QStackedBarSeries* serie() const { return serie_; }

    // Writes the chart as shown into a PNG file; false when it cannot.
    bool guardarPng(const QString& archivo);

private:
    QList<QDate> meses_;
    QStackedBarSeries* serie_ = nullptr;
};

}  // namespace conciliacion
