/*
 * Fills the reader by running python3 on the QUINTARO_LEER_LIBRO script with the workbook path
 * and, when one is given, the sheet name, then parsing the JSON it prints. A failure at either
 * step leaves only error_ set, which valido() reports. On success the sheet list, row count,
 * column widths and cells are copied from the document's keys.
 */
#include "LectorLibro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace prueba {

LectorLibro::LectorLibro(const QString& archivo, const QString& hoja) {
    QProcess lector;
    QStringList argumentos{QStringLiteral(QUINTARO_LEER_LIBRO), archivo};
    if (!hoja.isEmpty()) argumentos << hoja;
    lector.start(QStringLiteral("/usr/bin/python3"), argumentos);
    // waitForFinished(-1) waits with no time limit; a process that fails to start or exits nonzero
    // puts its standard error into error_.
    if (!lector.waitForFinished(-1) || lector.exitCode() != 0) {
        error_ = QStringLiteral("leer_libro.py: ") + QString::fromUtf8(lector.readAllStandardError());
        return;
    }
    QJsonParseError falla;
    const QJsonObject libro = QJsonDocument::fromJson(lector.readAllStandardOutput(), &falla).object();
    if (falla.error != QJsonParseError::NoError) {
        error_ = falla.errorString();
        return;
    }
    for (const QJsonValue& h : libro[QStringLiteral("hojas")].toArray()) hojas_ << h.toString();
    filas_ = libro[QStringLiteral("filas")].toInt();
    const QJsonObject columnas = libro[QStringLiteral("columnas")].toObject();
    for (auto it = columnas.begin(); it != columnas.end(); ++it) columnas_[it.key()] = it.value().toDouble();
    for (const QJsonValue& v : libro[QStringLiteral("celdas")].toArray()) {
        const QJsonObject o = v.toObject();
        Celda c;
        c.ref = o[QStringLiteral("ref")].toString();
        c.valor = o[QStringLiteral("valor")].toVariant();
        c.tipo = o[QStringLiteral("tipo")].toString();
        c.formato = o[QStringLiteral("formato")].toString();
        c.tamanio = o[QStringLiteral("tamanio")].toDouble();
        c.negrita = o[QStringLiteral("negrita")].toBool();
        c.color = o[QStringLiteral("color")].toString();
        c.relleno = o[QStringLiteral("relleno")].toString();
        for (const QJsonValue& b : o[QStringLiteral("bordes")].toArray()) c.bordes << b.toString();
        // Cells are keyed by ref, so a repeated ref keeps the last one read.
        celdas_[c.ref] = c;
    }
}

}  // namespace prueba
