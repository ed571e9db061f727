#include "reconciliation/core/MotivoApertura.h"

#include "platform/FuncionesBasicas.h"

namespace conciliacion {

// A box's text ends its lines with LF, a cursor's selection with the
// paragraph separator: both are one line break.
int MotivoApertura::largoGuardado(const QString& texto) {
    return static_cast<int>(texto.size() + texto.count(u'\n') + texto.count(QChar::ParagraphSeparator));
}

QString MotivoApertura::loQueQueda(const QString& texto, const QString& agregado) const {
    QString queda = plataforma::textoSinControles(agregado, true);
    int largo = largoGuardado(texto) - largoGuardado(agregado) + largoGuardado(queda);
    while (!queda.isEmpty() && (largo > largoMaximo_ || queda.back().isHighSurrogate())) {
        largo -= largoGuardado(queda.right(1));
        queda.chop(1);
    }
    return queda;
}

QString MotivoApertura::comoSeGuarda(QString texto) { return texto.replace(u'\n', plataforma::crlf()); }

}  // namespace conciliacion
