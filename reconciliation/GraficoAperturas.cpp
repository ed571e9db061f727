#include "reconciliation/GraficoAperturas.h"

#include "reconciliation/DescripcionFiltro.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLocale>
#include <QPixmap>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace conciliacion {

namespace {

// The hatchings that tell apart users of one chart who share a colour, in
// the order the second, third... of them take them.
constexpr Qt::BrushStyle Rayados[] = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern, Qt::CrossPattern,
                                      Qt::HorPattern,   Qt::VerPattern,   Qt::Dense5Pattern};

// FNV-1a over the name's UTF-8: the same number for the same name in every
// process and on every workstation.
quint32 hashEstable(const QString& texto) {
    quint32 hash = 2166136261u;
    for (const char c : texto.toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

// A screen reader finds the chart as a chart, with its name and its
// summary, and nothing inside it: as the scrolling view it is made of, it
// would be a nameless pane over a nameless drawing area.
class GraficoAccesible : public QAccessibleWidget {
public:
    explicit GraficoAccesible(QWidget* grafico) : QAccessibleWidget(grafico, QAccessible::Chart) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* accesibleComoGrafico(const QString& clase, QObject* objeto) {
    if (clase != QLatin1String(GraficoAperturas::staticMetaObject.className())) return nullptr;
    auto* grafico = qobject_cast<GraficoAperturas*>(objeto);
    return grafico ? new GraficoAccesible(grafico) : nullptr;
}

}  // namespace

GraficoAperturas::GraficoAperturas(QWidget* padre) : QChartView(padre) {
    [[maybe_unused]] static const bool registrado = [] {
        QAccessible::installFactory(&accesibleComoGrafico);
        return true;
    }();
    setObjectName(QStringLiteral("graficoAperturas"));
    setRenderHint(QPainter::Antialiasing);
    // Tab reaches it, so a screen reader reads its summary.
    setFocusPolicy(Qt::StrongFocus);
    auto* grafico = new QChart();
    grafico->legend()->setAlignment(Qt::AlignBottom);
    setChart(grafico);
    titulo_ = QStringList{QStringLiteral("Aperturas momentáneas por mes")};
    grafico->setTitle(titulo_.first());
    setAccessibleName(titulo_.first());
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

// The smallest round step that reaches `maximo` within PasosMaximos steps:
// 1, 2, 5, 10, 20, 50...
QList<int> GraficoAperturas::marcas(int maximo) {
    const qint64 alto = std::max(1, maximo);
    qint64 paso = 1;
    for (qint64 potencia = 1;; potencia *= 10) {
        const qint64 candidatos[] = {potencia, 2 * potencia, 5 * potencia};
        const auto alcanza = [&](qint64 p) { return (alto + p - 1) / p <= PasosMaximos; };
        const auto hallado = std::find_if(std::begin(candidatos), std::end(candidatos), alcanza);
        if (hallado != std::end(candidatos)) {
            paso = *hallado;
            break;
        }
    }
    const qint64 pasos = (alto + paso - 1) / paso;
    QList<int> lista;
    for (qint64 k = 0; k <= pasos; ++k) lista << int(k * paso);
    return lista;
}

// Paul Tol's "muted" scheme: nine colours told apart with every common
// kind of colour blindness, none too pale for a bar on white.
const QList<QColor>& GraficoAperturas::paleta() {
    static const QList<QColor> colores{QColor(0xCC, 0x66, 0x77), QColor(0x33, 0x22, 0x88), QColor(0xDD, 0xCC, 0x77),
                                       QColor(0x11, 0x77, 0x33), QColor(0x88, 0xCC, 0xEE), QColor(0x88, 0x22, 0x55),
                                       QColor(0x44, 0xAA, 0x99), QColor(0x99, 0x99, 0x33), QColor(0xAA, 0x44, 0x99)};
    return colores;
}

QColor GraficoAperturas::colorDeUsuario(const QString& usuario) {
    const QList<QColor>& colores = paleta();
    return colores.at(qsizetype(hashEstable(usuario.trimmed().toUpper()) % quint32(colores.size())));
}

void GraficoAperturas::mostrar(
    const QList<HistorialAperturas::Fila>& filas, const HistorialAperturas::Filtro& filtro, const QDate& hoy) {
    meses_ = meses(filtro.desde, filtro.hasta, hoy);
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
    dibujarSerie(porUsuario);
    int maximo = 0;
    for (qsizetype k = 0; k < meses_.size(); ++k) {
        int total = 0;
        for (const QList<int>& cuentas : porUsuario) total += cuentas.at(k);
        maximo = std::max(maximo, total);
    }
    dibujarEjes(maximo);
    grafico->legend()->setVisible(!porUsuario.isEmpty());
    ponerTitulo(filtro, porUsuario.isEmpty());
    resumir(porUsuario);
}

void GraficoAperturas::dibujarSerie(const QMap<QString, QList<int>>& porUsuario) {
    serie_ = new QStackedBarSeries();
    QMap<QRgb, int> yaUsado;  // how many users before this one took the colour
    for (auto usuario = porUsuario.cbegin(); usuario != porUsuario.cend(); ++usuario) {
        auto* conjunto = new QBarSet(usuario.key());
        for (const int cuenta : *usuario) *conjunto << cuenta;
        const QColor color = colorDeUsuario(usuario.key());
        const int anteriores = yaUsado[color.rgb()]++;
        const Qt::BrushStyle estilo =
            anteriores == 0 ? Qt::SolidPattern : Rayados[(anteriores - 1) % int(std::size(Rayados))];
        conjunto->setBrush(QBrush(color, estilo));
        conjunto->setBorderColor(color.darker(130));
        serie_->append(conjunto);
    }
    chart()->addSeries(serie_);
}

void GraficoAperturas::dibujarEjes(int maximo) {
    auto* ejeMeses = new QBarCategoryAxis();
    QStringList nombres;
    for (const QDate& mes : meses_) nombres << nombreMes(mes);
    ejeMeses->append(nombres);
    ejeMeses->setLabelsAngle(-90);
    chart()->addAxis(ejeMeses, Qt::AlignBottom);
    serie_->attachAxis(ejeMeses);

    // Fixed ticks over a range that ends on one: each falls on a whole,
    // round number.
    const QList<int> valores = marcas(maximo);
    ejeCantidad_ = new QValueAxis();
    ejeCantidad_->setLabelFormat(QStringLiteral("%d"));
    ejeCantidad_->setTickType(QValueAxis::TicksFixed);
    ejeCantidad_->setRange(0, valores.last());
    ejeCantidad_->setTickCount(int(valores.size()));
    ejeCantidad_->setMinorTickCount(0);
    ejeCantidad_->setTitleText(QStringLiteral("Aperturas"));
    chart()->addAxis(ejeCantidad_, Qt::AlignLeft);
    serie_->attachAxis(ejeCantidad_);
}

// Two lines: the months shown, and the filter they were counted with.
void GraficoAperturas::ponerTitulo(const HistorialAperturas::Filtro& filtro, bool vacio) {
    QString periodo;
    if (!meses_.isEmpty())
        periodo = meses_.size() == 1
                      ? QStringLiteral(", ") + nombreMes(meses_.first())
                      : QStringLiteral(", de %1 a %2").arg(nombreMes(meses_.first()), nombreMes(meses_.last()));
    titulo_ = QStringList{
        QStringLiteral("Aperturas momentáneas por mes") + periodo +
            (vacio ? QStringLiteral(": ninguna en el período") : QString()),
        DescripcionFiltro::linea(filtro)};
    QStringList html;
    for (const QString& linea : titulo_) html << linea.toHtmlEscaped();
    chart()->setTitle(html.join(QStringLiteral("<br>")));
    setAccessibleName(titulo_.first());
}

void GraficoAperturas::resumir(const QMap<QString, QList<int>>& porUsuario) {
    const QLocale regional;
    int total = 0;
    QStringList usuarios;
    for (auto usuario = porUsuario.cbegin(); usuario != porUsuario.cend(); ++usuario) {
        int suyas = 0;
        for (const int cuenta : *usuario) suyas += cuenta;
        total += suyas;
        usuarios << QStringLiteral("%1: %2").arg(usuario.key(), regional.toString(suyas));
    }
    QString texto = titulo_.at(1) + QStringLiteral(". ");
    texto += total == 0   ? QStringLiteral("Ninguna apertura")
             : total == 1 ? QStringLiteral("1 apertura")
                          : regional.toString(total) + QStringLiteral(" aperturas");
    if (!usuarios.isEmpty()) texto += QStringLiteral(": ") + usuarios.join(QStringLiteral(", "));
    resumen_ = texto + u'.';
    setAccessibleDescription(resumen_);
}

bool GraficoAperturas::guardarPng(const QString& archivo) {
    QPixmap imagen = grab();
    return !imagen.isNull() && imagen.save(archivo, "PNG");
}

}  // namespace conciliacion
