#include "platform/ado/TrazaSql.h"

#include "platform/ArchivoPropio.h"
#include "platform/Entorno.h"

#include <QDateTime>

namespace ado {

void TrazaSql::anotar(const QString& sentencia) {
    const QString& archivo = plataforma::Entorno::delPrograma().trazaSql;
    if (archivo.isEmpty()) return;
    // It holds every statement sent, with the company's data in them: never
    // written through a link, but support staff may name a terminal.
    plataforma::ArchivoPropio traza(archivo, plataforma::ArchivoPropio::Enlaces::Terminal);
    // A trace that cannot be written must not stop the program's work.
    if (!traza.open(QIODevice::Append | QIODevice::Text)) return;
    const QString linea =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) + sentencia + u'\n';
    traza.write(linea.toUtf8());
}

}  // namespace ado
