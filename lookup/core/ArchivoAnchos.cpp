/*
 * Reads and rewrites the lookup window's column-width file. lineas loads the file as Latin-1
 * lines, separarLinea splits each line into a table name and a width list, and leerAnchos turns
 * that list into numbers. grabar rebuilds the whole text without the table's old lines and swaps
 * it in through the auxiliary file.
 */
#include "lookup/core/ArchivoAnchos.h"

#include "platform/ArchivoPropio.h"
#include "platform/FuncionesBasicas.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace consultas {

namespace {

const QString NombreArchivo = QStringLiteral("CONSULTASLEN.QZT");
const QString NombreAuxiliar = QStringLiteral("CONSULTASLEN.AUX");

QString sinComillas(const QString& campo) { return plataforma::sinComillas(campo.trimmed(), u'"'); }

// A width as a Windows workstation may have written it, with its decimal
// comma ("1234,5").
double anchoEscrito(const QString& texto) { return plataforma::numeroInicial(QString(texto).replace(u',', u'.')); }

QStringList lineas(const QString& ruta) {
    QFile archivo(ruta);
    // A missing or unreadable file reads as no lines: leer then returns nothing, and grabar writes
    // just the new line.
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList resultado;
    QTextStream entrada(&archivo);
    entrada.setEncoding(QStringConverter::Latin1);
    while (!entrada.atEnd()) resultado << entrada.readLine();
    return resultado;
}

}  // namespace

ArchivoAnchos::ArchivoAnchos(const QString& carpeta) : carpeta_(carpeta) {}

QString ArchivoAnchos::ruta() const { return carpeta_ + NombreArchivo; }
QString ArchivoAnchos::rutaAuxiliar() const { return carpeta_ + NombreAuxiliar; }

bool ArchivoAnchos::separarLinea(const QString& linea, QString& tabla, QString& anchos) {
    bool entreComillas = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        if (linea[i] == u'"')
            entreComillas = !entreComillas;
        else if (linea[i] == u',' && !entreComillas) {
            tabla = sinComillas(linea.left(i));
            anchos = sinComillas(linea.mid(i + 1));
            return true;
        }
    }
    return false;
}

QVector<double> ArchivoAnchos::leerAnchos(QString anchos) {
    QVector<double> resultado;
    // The copy is consumed from the left: "2500|1200|30" yields 2500 and 1200, and the unclosed 30
    // is dropped.
    for (qsizetype fin = anchos.indexOf(u'|'); fin >= 0; fin = anchos.indexOf(u'|')) {
        resultado << anchoEscrito(anchos.left(fin));
        anchos = anchos.mid(fin + 1);
    }
    return resultado;
}

QVector<QVector<double>> ArchivoAnchos::leer(const QString& tabla) const {
    QVector<QVector<double>> resultado;
    for (const QString& linea : lineas(ruta())) {
        QString nombre, anchos;
        if (separarLinea(linea, nombre, anchos) && nombre.compare(tabla, Qt::CaseInsensitive) == 0)
            resultado << leerAnchos(anchos);
    }
    return resultado;
}

bool ArchivoAnchos::grabar(const QString& tabla, const QVector<double>& anchos) const {
    QString contenido;
    for (const QString& linea : lineas(ruta())) {
        QString nombre, resto;
        // Lines that do not split are kept. Every kept line is re-ended with CR LF, because
        // readLine dropped its ending.
        if (separarLinea(linea, nombre, resto) && nombre.compare(tabla, Qt::CaseInsensitive) == 0) continue;
        contenido += linea + QStringLiteral("\r\n");
    }
    QString textoAnchos;
    // QString::number writes at most 6 significant digits with "." as the decimal point; {2500,
    // 1200} for ARTICULOS becomes "ARTICULOS","2500|1200|".
    for (double ancho : anchos) textoAnchos += QString::number(ancho) + u'|';
    contenido += QStringLiteral("\"%1\",\"%2\"\r\n").arg(tabla, textoAnchos);

    plataforma::ArchivoPropio auxiliar(rutaAuxiliar());
    if (!auxiliar.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = contenido.toLatin1();
    // Every byte must be written and flushed; otherwise the auxiliary file is removed and the
    // width file stays as it was.
    const bool escrito = auxiliar.write(bytes) == bytes.size() && auxiliar.flush();
    auxiliar.close();
    if (!escrito) {
        QFile::remove(rutaAuxiliar());
        return false;
    }
    // The system's rename replaces the old file in one step, so a crash
    // leaves either the old widths or the new ones, never half a file.
    return std::rename(QFile::encodeName(rutaAuxiliar()).constData(), QFile::encodeName(ruta()).constData()) == 0;
}

}  // namespace consultas
