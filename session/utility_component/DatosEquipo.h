#pragma once

#include <QString>

namespace utilidades {

// Facts about the workstation.
class DatosEquipo {
public:
    QString nombreMaquina() const;    // the host name
    QString usuarioEstacion() const;  // the login name
    // The general error log's folder, ending in "/": the user's own, never
    // one that every user writes (see plataforma::carpetaRegistros).
    QString carpetaLogErrores() const;
};

}  // namespace utilidades
