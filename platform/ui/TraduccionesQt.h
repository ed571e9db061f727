#pragma once

#include <QTranslator>

namespace plataforma {

// Qt's own texts in Spanish (the print and page set-up dialogs, the print
// preview's tools, the file dialogs, the standard buttons), from the system's
// Qt translations, and the few texts those lack from the program's own
// (built into it); installed on the application while the object lives.
class TraduccionesQt {
public:
    TraduccionesQt();
    ~TraduccionesQt();
    TraduccionesQt(const TraduccionesQt&) = delete;
    TraduccionesQt& operator=(const TraduccionesQt&) = delete;

    // Whether the translation was found and installed; without it Qt speaks
    // English and the program goes on.
    bool instalada() const { return instalada_; }
    // Where the translation is looked for.
    static QString carpeta();

private:
    QTranslator traductor_;
    QTranslator faltantes_;  // what the system's translation lacks
    bool instalada_ = false;
    bool faltantesInstalados_ = false;
};

}  // namespace plataforma
