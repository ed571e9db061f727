#pragma once

#include "data/DB_Dll.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/DialogosGuion.h"

#include <QString>

namespace prueba {

// Runs a statement on the copy as its administrator, through a session of
// its own, as a fixture prepares the company: the engine's first complaint,
// empty when there was none.
inline QString ejecutarEnDemo(const CopiaDemo& demo, const QString& sentencia) {
    DialogosGuion dialogos;
    datos::DB_Dll db(dialogos);
    demo.abrirSesion(db);
    if (!db.gOpenFlag) return QStringLiteral("sin sesión en la copia");
    db.EjecutaConsultaSQL(sentencia);
    return db.gCnn().errors().Count() == 0 ? QString() : db.gCnn().errors().Item(0).Description;
}

}  // namespace prueba
