/*
 * Draws one reconciliation report on a single A4 page: header, title, data rows, framed balances
 * and footer, all placed in millimetres. imprimir prepares any paged device and hands its size in
 * millimetres and its units per millimetre to dibujar, which converts through an Escala;
 * guardarPdf sets up a 300-dpi PDF writer and goes through imprimir. The layout picks the title
 * and the labels of the account line and of the balances; the rest of the page is shared.
 */
#include "reconciliation/DocumentoConciliacion.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>

namespace conciliacion {

namespace {

// Positions on the page are in millimetres, turned into the device's units
// as they are drawn; font sizes stay in points, which the device resolves.
constexpr double kMargen = 18.0;
constexpr double kMmPorPulgada = 25.4;

// Case and surrounding spaces are ignored: " der " aligns right, "CEN" centres, and any other
// code, "IZQ" among them, aligns left.
Qt::Alignment alineacion(const QString& codigo) {
    const QString c = codigo.trimmed().toUpper();
    if (c == QLatin1String("DER")) return Qt::AlignRight;
    if (c == QLatin1String("CEN")) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

QFont fuente(double puntos, bool negrita = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// Device units per millimetre.
struct Escala {
    double f;
    // At 300 dpi f is 300 / 25.4 ≈ 11.81, so the 18 mm margin becomes about 213 device units.
    QRectF rect(double x, double y, double w, double h) const { return QRectF(x * f, y * f, w * f, h * f); }
    QPointF punto(double x, double y) const { return QPointF(x * f, y * f); }
};

// One "label: value" line of the data block.
double renglonDato(
    QPainter& p, const Escala& e, double y, double ancho, const QString& etiqueta, const QString& valor) {
    p.setFont(fuente(10, true));
    p.drawText(e.rect(kMargen, y, 45, 6), Qt::AlignLeft | Qt::AlignVCenter, etiqueta);
    p.setFont(fuente(10));
    p.drawText(e.rect(kMargen + 45, y, ancho - 2 * kMargen - 45, 6), Qt::AlignLeft | Qt::AlignVCenter, valor);
    // Each row is 6 mm high with 1 mm before the next; the label column is 45 mm wide and the
    // value takes the rest of the usable width.
    return y + 7;
}

}  // namespace

DocumentoConciliacion::Diseno DocumentoConciliacion::disenoPorNombre(const QString& nombre) {
    // Exact, case-sensitive match: "conciliacionbancaria" gives the accounts layout.
    return nombre == QLatin1String("ConciliacionBancaria") ? Diseno::Bancaria : Diseno::Cuentas;
}

QString DocumentoConciliacion::tituloEfectivo() const {
    // A title of only spaces counts as empty; a real one is returned as written, spaces included.
    if (!titulo.trimmed().isEmpty()) return titulo;
    return diseno == Diseno::Bancaria ? QStringLiteral("Conciliación Bancaria")
                                      : QStringLiteral("Conciliación de Cuentas");
}

std::array<QString, 4> DocumentoConciliacion::etiquetasSaldos() const {
    if (diseno == Diseno::Bancaria)
        return {
            QStringLiteral("Saldo anterior según libros"), QStringLiteral("Partidas pendientes de conciliar"),
            QStringLiteral("Partidas conciliadas"), QStringLiteral("Saldo actual según libros")};
    return {
        QStringLiteral("Saldo anterior de la cuenta"), QStringLiteral("Importe a conciliar"),
        QStringLiteral("Importe conciliado"), QStringLiteral("Saldo actual de la cuenta")};
}

void DocumentoConciliacion::imprimir(QPagedPaintDevice& dispositivo) const {
    dispositivo.setPageSize(QPageSize(QPageSize::A4));
    dispositivo.setPageOrientation(QPageLayout::Portrait);
    // Zero margins make the device's width and height the whole sheet, so dibujar's margins are
    // the only ones: on A4 about 210 by 297 mm.
    dispositivo.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter pintor;
    // A device that cannot be painted on gets nothing drawn, and nothing is reported.
    if (!pintor.begin(&dispositivo)) return;
    const double porMm = dispositivo.logicalDpiX() / kMmPorPulgada;
    dibujar(pintor, dispositivo.width() / porMm, dispositivo.height() / porMm, porMm);
    pintor.end();
}

bool DocumentoConciliacion::guardarPdf(const QString& archivo) const {
    QPdfWriter pdf(archivo);
    pdf.setResolution(300);
    pdf.setTitle(tituloEfectivo() + QLatin1Char(' ') + identificador);
    pdf.setCreator(QStringLiteral("QUINTARO"));
    QPainter prueba;
    // The trial begin and end is what tells an unwritable file apart, since imprimir returns
    // nothing of its own.
    if (!prueba.begin(&pdf)) return false;
    prueba.end();
    imprimir(pdf);
    return true;
}

void DocumentoConciliacion::dibujar(QPainter& p, double ancho, double alto, double porMm) const {
    const Escala e{porMm};
    p.setPen(QPen(Qt::black, 0.3 * porMm));
    // On A4, 210 - 2 × 18 = 174 mm of usable width.
    const double util = ancho - 2 * kMargen;
    // Header: the company in one corner, the moment of printing in the other.
    p.setFont(fuente(9, true));
    // Each corner code aligns its own line, the company on the first and the print moment on the
    // second, so both may sit on the same side.
    p.drawText(e.rect(kMargen, kMargen, util, 6), alineacion(esquinaIzquierda) | Qt::AlignVCenter, empresa);
    p.setFont(fuente(8));
    p.drawText(
        e.rect(kMargen, kMargen + 6, util, 5), alineacion(esquinaDerecha) | Qt::AlignVCenter,
        QStringLiteral("Emitido: ") + emitido);
    p.drawLine(e.punto(kMargen, kMargen + 12), e.punto(ancho - kMargen, kMargen + 12));

    p.setFont(fuente(16, true));
    p.drawText(e.rect(kMargen, kMargen + 16, util, 10), Qt::AlignHCenter | Qt::AlignVCenter, tituloEfectivo());
    p.setFont(fuente(11));
    p.drawText(
        e.rect(kMargen, kMargen + 26, util, 7), Qt::AlignHCenter | Qt::AlignVCenter,
        QStringLiteral("Conciliación N° ") + identificador);

    double y = kMargen + 40;
    const QString etiquetaCuenta =
        diseno == Diseno::Bancaria ? QStringLiteral("Cuenta bancaria:") : QStringLiteral("Cuenta:");
    y = renglonDato(p, e, y, ancho, etiquetaCuenta, cuenta + QStringLiteral("  ") + descripcion);
    y = renglonDato(p, e, y, ancho, QStringLiteral("Fecha:"), fecha);
    y = renglonDato(p, e, y, ancho, QStringLiteral("Período:"), periodo);
    // Empty optional rows are skipped, moving every later row up by 7 mm.
    if (!segundoPeriodo.isEmpty()) y = renglonDato(p, e, y, ancho, QStringLiteral("Segundo período:"), segundoPeriodo);
    if (!estado.isEmpty()) y = renglonDato(p, e, y, ancho, QStringLiteral("Estado:"), estado);
    y = renglonDato(p, e, y, ancho, QStringLiteral("Comentario:"), observaciones);

    // The balances, labels left and amounts right, in a framed block. The
    // four are independent figures read each on its own (the current balance
    // is not the sum of the three above it), so they stand alike: one
    // weight, no rule before any of them, in the order the formulas give them.
    y += 6;
    p.setFont(fuente(11, true));
    p.drawText(e.rect(kMargen, y, util, 7), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Saldos"));
    y += 8;
    const double inicioBloque = y;
    const auto etiquetas = etiquetasSaldos();
    p.setFont(fuente(10.5));
    // Each balance row takes 9 mm; the label's box covers the left 60% of the usable width and the
    // amount is right-aligned 3 mm inside the frame.
    for (std::size_t i = 0; i < saldos.size(); ++i) {
        p.drawText(e.rect(kMargen + 3, y + 1, util * 0.6, 7), Qt::AlignLeft | Qt::AlignVCenter, etiquetas[i]);
        p.drawText(
            e.rect(kMargen + util * 0.55, y + 1, util * 0.45 - 3, 7), Qt::AlignRight | Qt::AlignVCenter, saldos[i]);
        y += 9;
    }
    // The frame starts 1 mm above the first row and ends 1 mm below the last: with four rows, 4 ×
    // 9 + 2 = 38 mm high.
    p.drawRect(e.rect(kMargen, inicioBloque - 1, util, y - inicioBloque + 2));

    // Footer.
    const double pie = alto - kMargen;
    // The footer's rule sits 7 mm above the bottom margin, with the print moment at the left and
    // the page count at the right of the same box below it.
    p.drawLine(e.punto(kMargen, pie - 7), e.punto(ancho - kMargen, pie - 7));
    p.setFont(fuente(8));
    p.drawText(e.rect(kMargen, pie - 6, util, 5), Qt::AlignLeft | Qt::AlignVCenter, emitido);
    p.drawText(e.rect(kMargen, pie - 6, util, 5), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página 1 de 1"));
}

}  // namespace conciliacion
