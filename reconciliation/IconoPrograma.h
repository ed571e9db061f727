#pragma once

#include <QIcon>
#include <QList>

namespace conciliacion {

// The program's picture (the momentarily opened padlock, packaging's SVG)
// drawn at each size a desktop asks for, from the title bar to the
// application switcher, so that none is scaled up from a small one.
class IconoPrograma {
public:
    static QList<int> lados() { return {16, 22, 24, 32, 48, 64, 128, 256}; }
    static QIcon icono();
};

}  // namespace conciliacion
