#pragma once

#include "reconciliation/core/HistorialAperturas.h"

#include <QChartView>
#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QChart;
class QStackedBarSeries;
class QValueAxis;

namespace conciliacion {

// The openings per month, one bar per month stacked by the user who made
// them: the last 24 months up to today by default, or the months of a date
// range. Its title names the months and the filter, so a saved picture says
// what it counts. Saved as a PNG picture of what is shown.
//
// Each user keeps one colour, taken from the name alone: the same in every
// chart, whatever the filter shows beside them, and on every workstation.
// Two users of one chart whose names give the same colour are told apart
// by a hatching on the later one's bars (by name), in that same colour.
//
// A screen reader reads the chart as its name and a summary in words
// (resumen): the title, the total and each user's count.
class GraficoAperturas : public QChartView {
    Q_OBJECT
public:
    static constexpr int MesesPredeterminados = 24;
    // The axis of counts never has more steps than this.
    static constexpr int PasosMaximos = 10;

    explicit GraficoAperturas(QWidget* padre = nullptr);

    // The months the chart covers for a range (either end may be invalid)
    // on the given day: the first day of each month, oldest first.
    static QList<QDate> meses(const QDate& desde, const QDate& hasta, const QDate& hoy);
    // "03/2024".
    static QString nombreMes(const QDate& mes);

    // The ticks of the axis of counts when the tallest bar is `maximo`:
    // whole numbers at a round step (1, 2 or 5 times a power of ten), from
    // 0 to the first tick at or past `maximo`, in at most PasosMaximos
    // steps (0 and 1 when there is nothing to count).
    static QList<int> marcas(int maximo);

    // The user's colour: a fixed palette of colours that stay distinct to
    // the colour-blind, indexed by a hash of the name that is the same in
    // every run (Qt's own hash is seeded anew in each process).
    static QColor colorDeUsuario(const QString& usuario);
    static const QList<QColor>& paleta();

    // Counts the rows by month and user and draws them, under a title that
    // names the months and the filter.
    void mostrar(
        const QList<HistorialAperturas::Fila>& filas, const HistorialAperturas::Filtro& filtro, const QDate& hoy);

    // What is drawn, for those who check it: per user, one count per month.
    const QList<QDate>& mesesMostrados() const { return meses_; }
    QStackedBarSeries* serie() const { return serie_; }
    QValueAxis* ejeCantidad() const { return ejeCantidad_; }
    // The title's lines: the months, then the filter.
    const QStringList& titulo() const { return titulo_; }
    // The chart in words, as a screen reader says it.
    const QString& resumen() const { return resumen_; }

    // Writes the chart as shown, title included, into a PNG file; false when
    // it cannot.
    bool guardarPng(const QString& archivo);

private:
    void dibujarSerie(const QMap<QString, QList<int>>& porUsuario);
    void dibujarEjes(int maximo);
    void ponerTitulo(const HistorialAperturas::Filtro& filtro, bool vacio);
    void resumir(const QMap<QString, QList<int>>& porUsuario);

    QList<QDate> meses_;
    QStackedBarSeries* serie_ = nullptr;
    QValueAxis* ejeCantidad_ = nullptr;
    QStringList titulo_;
    QString resumen_;
};

}  // namespace conciliacion
