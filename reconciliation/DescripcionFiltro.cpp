/*
 * Turns a log filter into named conditions in words, which linea joins into one line and ficha
 * lays out as a workbook sheet, so both show the same names, order and placeholders.
 */
#include "reconciliation/DescripcionFiltro.h"

#include "platform/ado/FormatoRegional.h"

#include <QStringList>

namespace conciliacion {

namespace {

const QString SinLimite = QStringLiteral("Sin límite");

// An end of the period with no date reads "Sin límite" and keeps the invalid date, which ficha
// later uses to tell a text from a real date.
DescripcionFiltro::Condicion extremo(const QString& nombre, const QDate& fecha) {
    return {nombre, fecha.isValid() ? ado::FormatoRegional::textoFecha(fecha) : SinLimite, fecha};
}

}  // namespace

QString DescripcionFiltro::nombreEstado(HistorialAperturas::Estado estado) {
    switch (estado) {
        case HistorialAperturas::Estado::Vigentes: return QStringLiteral("Vigentes");
        case HistorialAperturas::Estado::Cerradas: return QStringLiteral("Cerradas");
        case HistorialAperturas::Estado::Todos: break;
    }
    return QStringLiteral("Todas");
}

QList<DescripcionFiltro::Condicion> DescripcionFiltro::condiciones(const HistorialAperturas::Filtro& filtro) {
    const QString usuario = filtro.usuario.trimmed();
    return {
        extremo(QStringLiteral("Desde"), filtro.desde),
        extremo(QStringLiteral("Hasta"), filtro.hasta),
        {QStringLiteral("Usuario"), usuario.isEmpty() ? QStringLiteral("Todos") : usuario, {}},
        {QStringLiteral("Estado"), nombreEstado(filtro.estado), {}}};
}

QString DescripcionFiltro::linea(const HistorialAperturas::Filtro& filtro) {
    QStringList partes;
    for (const Condicion& c : condiciones(filtro)) partes << c.nombre + QStringLiteral(": ") + c.texto;
    return partes.join(QStringLiteral(" · "));
}

salida::FichaLibro DescripcionFiltro::ficha(
    const HistorialAperturas::Filtro& filtro, qsizetype aperturas, const QDateTime& momento) {
    salida::FichaLibro f{nombreHoja(), {}};
    // An end with a valid date goes in as a QDate and every other condition as its text: a Desde
    // of 1 April 2024 with no Hasta gives a date cell and the text "Sin límite".
    for (const Condicion& c : condiciones(filtro))
        f.datos << salida::FichaLibro::Dato{c.nombre, c.fecha.isValid() ? QVariant(c.fecha) : QVariant(c.texto)};
    f.datos << salida::FichaLibro::Dato{QStringLiteral("Aperturas"), QVariant(qlonglong(aperturas))};
    f.datos << salida::FichaLibro::Dato{QStringLiteral("Exportado"), QVariant(momento)};
    return f;
}

}  // namespace conciliacion
