#include "reconciliation/GraficoAperturas.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QPixmap>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace conciliacion {

GraficoAperturas::GraficoAperturas(QWidget* padre) : QChartView(padre) {
    setObjectName(QStringLiteral("graficoAperturas"));
    setRenderHint(QPainter::Antialiasing);
    auto* grafico = new QChart();
    grafico->setTitle(QStringLiteral("Aperturas momentáneas por mes"));
    grafico->legend()->setAlignment(Qt::AlignBottom);
    setChart(grafico);
}

QList<QDate> GraficoAperturas::meses(const QDate& desde, const QDate& hasta, const QDate& hoy) {
    const auto primero = [](const QDate& d) { return QDate(d.year(), d.month(), 1); };
    QDate fin = primero(hasta.isValid() ? hasta : hoy);
    QDate inicio = desde.isValid() ? primero(desde) : fin.addMonths(-(MesesPredeterminados - 1));
    QList<QDate> lista;
    if (inicio > fin) return lista;
    for (QDate mes = inicio; mes <= fin; mes = mes.addMonths(1)) lista << mes;
    return lista;
}

QString GraficoAperturas::nombreMes(const QDate& mes) { return mes.toString(QStringLiteral("MM/yyyy")); }

void GraficoAperturas::mostrar(const QList<HistorialAperturas::Fila>& filas, const QDate& desde,
                               const QDate& hasta, const QDate& hoy) {
    meses_ = meses(desde, hasta, hoy);
    QMap<QString, QList<int>> porUsuario;  // sorted by name: the stack keeps its order from one drawing to the next
    for (const HistorialAperturas::Fila& fila : filas) {
        if (!fila.dia.isValid()) continue;
        const qsizetype mes = meses_.indexOf(QDate(fila.dia.year(), fila.dia.month(), 1));
        if (mes < 0) continue;
        QList<int>& cuentas = porUsuario[HistorialAperturas::nombreDeUsuario(fila.usuario)];
        if (cuentas.isEmpty()) cuentas.resize(meses_.size(), 0);
        ++cuentas[mes];
    }

    QChart* grafico = chart();
    grafico->removeAllSeries();
    for (QAbstractAxis* eje : grafico->axes()) {
        grafico->removeAxis(eje);
        delete eje;
    }
    serie_ = new QStackedBarSeries();
    int maximo = 0;
    QList<int> totales(meses_.size(), 0);
    for (auto usuario = porUsuario.cbegin(); usuario != porUsuario.cend(); ++usuario) {
        auto* conjunto = new QBarSet(usuario.key());
        for (qsizetype k = 0; k < usuario->size(); ++k) {
            *conjunto << usuario->at(k);
            totales[k] += usuario->at(k);
        }
        serie_->append(conjunto);
    }
    for (const int total : totales) maximo = std::max(maximo, total);
    grafico->addSeries(serie_);

    auto* ejeMeses = new QBarCategoryAxis();
    QStringList nombres;
    for (const QDate& mes : meses_) nombres << nombreMes(mes);
    ejeMeses->append(nombres);
    ejeMeses->setLabelsAngle(-90);
    grafico->addAxis(ejeMeses, Qt::AlignBottom);
    serie_->attachAxis(ejeMeses);

    auto* ejeCantidad = new QValueAxis();
    ejeCantidad->setLabelFormat(QStringLiteral("%d"));
    ejeCantidad->setRange(0, std::max(1, maximo));
    ejeCantidad->setTickCount(std::min(std::max(2, maximo + 1), 11));
    ejeCantidad->setTitleText(QStringLiteral("Aperturas"));
    grafico->addAxis(ejeCantidad, Qt::AlignLeft);
    serie_->attachAxis(ejeCantidad);
    grafico->legend()->setVisible(!porUsuario.isEmpty());
    grafico->setTitle(porUsuario.isEmpty() ? QStringLiteral("Aperturas momentáneas por mes: ninguna en el período")
                                           : QStringLiteral("Aperturas momentáneas por mes"));
}

bool GraficoAperturas::guardarPng(const QString& archivo) {
    QPixmap imagen = grab();
    return !imagen.isNull() && imagen.save(archivo, "PNG");
}

}  // namespace conciliacion
