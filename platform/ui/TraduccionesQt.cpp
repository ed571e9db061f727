#include "platform/ui/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace plataforma {

// Spanish whatever the workstation's language: the program's own texts are
// Spanish, and Qt's dialogs should speak as the program does.
TraduccionesQt::TraduccionesQt() {
    instalada_ =
        traductor_.load(QStringLiteral("qtbase_es"), carpeta()) && QCoreApplication::installTranslator(&traductor_);
    // Installed last, so looked in first: it only holds what the other lacks.
    faltantesInstalados_ = faltantes_.load(QStringLiteral(":/traducciones/quintaro_qt_es.qm")) &&
                           QCoreApplication::installTranslator(&faltantes_);
}

TraduccionesQt::~TraduccionesQt() {
    if (faltantesInstalados_) QCoreApplication::removeTranslator(&faltantes_);
    if (instalada_) QCoreApplication::removeTranslator(&traductor_);
}

QString TraduccionesQt::carpeta() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

}  // namespace plataforma
