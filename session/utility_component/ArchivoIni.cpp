/*
 * Reads one value from an INI file. The file's path is resolved and its bytes are decoded to text.
 * The lines are then scanned in order while a flag tracks whether the current section matches, and
 * the first matching key's value is returned.
 */
#include "session/utility_component/ArchivoIni.h"

#include "platform/Aplicacion.h"
#include "platform/FuncionesBasicas.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace utilidades {

namespace {

QString rutaDelArchivo(const QString& archivo) {
    // A name containing a slash is used as given, even when relative, so "conf/a.ini" stays as it
    // is; only a bare name like "a.ini" goes to the program's folder.
    if (QFileInfo(archivo).isAbsolute() || archivo.contains(QLatin1Char('/'))) return archivo;
    return plataforma::carpetaAplicacion() + archivo;
}

// INI files come from Windows editors as often as from Linux ones: UTF-8 when
// the bytes are valid UTF-8, else the Latin-1 of the suite's workstations.
QString textoDelArchivo(QFile& archivo) {
    const QByteArray bytes = archivo.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    // The stateless decoder reports errors for the whole buffer, so a single invalid byte makes
    // the entire file Latin-1, never a mix.
    if (utf8.hasError()) texto = QString::fromLatin1(bytes);
    // Dropping the byte-order mark lets a first line "[Datos]" still start with "[".
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    return texto;
}

QString sinComillas(const QString& valor) { return plataforma::sinComillas(valor, u'"'); }

bool esSeccion(const QString& linea, QString& nombre) {
    if (!linea.startsWith(QLatin1Char('['))) return false;
    const qsizetype cierre = linea.indexOf(QLatin1Char(']'));
    if (cierre < 0) return false;
    // Text after "]" is ignored: "[ Datos ] x" gives "Datos".
    nombre = linea.mid(1, cierre - 1).trimmed();
    return true;
}

}  // namespace

QString ArchivoIni::leer(
    const QString& archivo, const QString& seccion, const QString& clave, const QString& predeterminado) const {
    QFile ini(rutaDelArchivo(archivo));
    if (!ini.open(QIODevice::ReadOnly)) return predeterminado;

    const QString buscada = seccion.trimmed();
    const QString claveBuscada = clave.trimmed();
    bool enLaSeccion = false;
    const QStringList lineas = textoDelArchivo(ini).split(QLatin1Char('\n'));
    for (const QString& cruda : lineas) {
        // Trimming also removes the "\r" that Windows line ends leave after the split on "\n".
        const QString linea = cruda.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';'))) continue;
        QString nombre;
        if (esSeccion(linea, nombre)) {
            // Every header resets the flag, so a section repeated later in the file is searched
            // again.
            enLaSeccion = nombre.compare(buscada, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!enLaSeccion) continue;
        // The line is split at the first "=", so "a = b=c" gives key "a" and value "b=c".
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        if (linea.left(igual).trimmed().compare(claveBuscada, Qt::CaseInsensitive) == 0)
            return sinComillas(linea.mid(igual + 1).trimmed());
    }
    return predeterminado;
}

}  // namespace utilidades
