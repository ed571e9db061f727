#pragma once

#include "platform/Dialogos.h"

#include <cstdio>

namespace plataforma {

// The standard boxes of a run with no one at the screen (a scheduled job):
// every message goes to a stream (standard error) with its title, and is
// answered as a person leaving would answer it: abort, cancel or no. Nothing
// is typed and no date is picked.
class DialogosConsola : public Dialogos {
public:
    explicit DialogosConsola(std::FILE* salida = stderr) : salida_(salida) {}

    int mensaje(const QString& texto, int estilo, const QString& titulo) override;
    QString entrada(const QString& pregunta, const QString& titulo, const QString& predeterminado) override;
    QString elegirFecha(const QDate& inicial) override;

    // The answer given to a box of that style.
    static int respuestaPara(int estilo);

private:
    std::FILE* salida_;
};

}  // namespace plataforma
