#include "platform/DialogosConsola.h"

#include <QRegularExpression>

namespace plataforma {

int DialogosConsola::respuestaPara(int estilo) {
    switch (estilo & estilo::BotonesMascara) {
        case estilo::AbortarReintentarIgnorar: return respuesta::Abortar;
        case estilo::SiNoCancelar:
        case estilo::SiNo: return respuesta::No;
        case estilo::AceptarCancelar:
        case estilo::ReintentarCancelar: return respuesta::Cancelar;
        default: return respuesta::Aceptar;
    }
}

// One line per message: the boxes' blank lines and line breaks mean nothing
// in a job's report.
int DialogosConsola::mensaje(const QString& texto, int estilo, const QString& /*titulo*/) {
    static const QRegularExpression saltos(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    mensajes_ << QString(texto).replace(saltos, QStringLiteral(" ")).trimmed();
    return respuestaPara(estilo);
}

QString DialogosConsola::entrada(const QString&, const QString&, const QString&) { return {}; }

QString DialogosConsola::elegirFecha(const QDate& /*inicial*/) { return {}; }

}  // namespace plataforma
