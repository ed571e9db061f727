/*
 * Small text and file helpers. They cover case-blind comparison, reading a leading number,
 * stripping blanks, quotes and control characters, and flattening line breaks. They also give
 * error causes in Spanish and probe whether a path can be written. Each is independent, and only
 * the two file functions touch the disk.
 */
#include "platform/FuncionesBasicas.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

bool contiene(const QString& texto, const QString& buscado) { return texto.contains(buscado, Qt::CaseInsensitive); }

bool esIgual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

double numeroInicial(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = numero.match(texto);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

bool ExisteArchivo(const QString& ruta) {
    // An existing file that cannot be read also answers false; the QFile closes it when it goes
    // out of scope.
    QFile archivo(QString(ruta).remove(u'"'));
    return archivo.open(QIODevice::ReadOnly);
}

QString sinBlancosExtremos(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto.at(inicio) == u' ') ++inicio;
    while (fin > inicio && texto.at(fin - 1) == u' ') --fin;
    return texto.mid(inicio, fin - inicio);
}

QString sinComillas(const QString& texto, QChar comilla) {
    // The size check keeps a lone quote character from counting as both ends; "\"\"" becomes
    // empty.
    if (texto.size() >= 2 && texto.startsWith(comilla) && texto.endsWith(comilla))
        return texto.mid(1, texto.size() - 2);
    return texto;
}

// Only code points below 0x20 count; DEL (0x7F) and everything above pass.
bool esControlProhibido(QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; }

QString textoSinControles(const QString& texto, bool variasLineas) {
    QString limpio;
    limpio.reserve(texto.size());
    for (const QChar c : texto) {
        // In a one-line box, CR LF becomes two blanks, one for each character.
        if (c == u'\n' || c == u'\r') {
            limpio += variasLineas ? c : QChar(u' ');
        } else if (c == u'\t') {
            limpio += u' ';
        } else if (c.unicode() >= 0x20) {
            limpio += c;
        }
    }
    return limpio;
}

QString saltosEnBlancos(QString texto) {
    // CR LF is replaced first so that it leaves one blank, not two.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar salto :
         {QChar(u'\r'), QChar(u'\n'), QChar(u'\v'), QChar(u'\f'), QChar(0x85), QChar(0x2028), QChar(0x2029)})
        texto.replace(salto, u' ');
    return texto;
}

QString causaDelSistema(int numero) {
    switch (numero) {
        case ENOENT: return QStringLiteral("la carpeta no existe");
        case ENOTDIR: return QStringLiteral("una parte de la ruta no es una carpeta");
        case EACCES:
        case EPERM: return QStringLiteral("no hay permiso para escribir allí");
        case EROFS: return QStringLiteral("el sistema de archivos es de solo lectura");
        case ENOSPC: return QStringLiteral("el disco está lleno");
        case EDQUOT: return QStringLiteral("se agotó la cuota de disco del usuario");
        case EFBIG: return QStringLiteral("el archivo supera el tamaño que el sistema permite");
        case EIO: return QStringLiteral("el disco no respondió a la escritura");
        case EISDIR: return QStringLiteral("es una carpeta");
        // Any other number gets the system's own message.
        default: return qt_error_string(numero);
    }
}

QString causaSiNoSeEscribe(const QString& ruta) {
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat datos {};
    // Recorded before the open, so that only a file this probe itself creates is removed
    // afterwards.
    const bool existia = ::lstat(nombre.constData(), &datos) == 0;  // a link counts, even a dangling one
    // O_APPEND without O_TRUNC leaves any content intact; a created file gets 0666 less the umask.
    const int descriptor = ::open(nombre.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) return causaDelSistema(errno);
    ::close(descriptor);
    if (!existia) ::unlink(nombre.constData());
    return {};
}

}  // namespace plataforma
