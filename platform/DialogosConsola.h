#pragma once

#include "platform/Dialogos.h"

#include <QString>
#include <QStringList>

namespace plataforma {

// The standard boxes of a run with no one at the screen (a scheduled job):
// each is answered as a person leaving would answer it (abort, cancel or no);
// nothing is typed and no date is picked. A box's text speaks to a person
// ("Desea Intentarlo Nuevamente???" with no one to answer), so it is not
// printed: the texts are kept, each on one line, for the job to give its own
// reason once.
class DialogosConsola : public Dialogos {
public:
    int mensaje(const QString& texto, int estilo, const QString& titulo) override;
    QString entrada(const QString& pregunta, const QString& titulo, const QString& predeterminado) override;
    QString elegirFecha(const QDate& inicial) override;

    // The texts of the boxes shown, in order.
    const QStringList& mensajes() const { return mensajes_; }

    // The answer given to a box of that style.
    static int respuestaPara(int estilo);

private:
    QStringList mensajes_;
};

}  // namespace plataforma
