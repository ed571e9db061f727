#include "session/ui/AccesoConDialogo.h"

#include "session/ui/frmAcceso.h"

#include <QComboBox>
#include <QLineEdit>

namespace sesion {

namespace {

void presetear(QLineEdit* caja, const QString& valor) {
    if (!valor.trimmed().isEmpty()) caja->setText(valor);
}

}  // namespace

AccesoConDialogo::AccesoConDialogo(datos::DB_Dll& sesion)
    : mostrar([](frmAcceso& dialogo) { dialogo.exec(); }), sesion_(sesion) {}

bool AccesoConDialogo::pedirConexion(
    QString& servidor, QString& baseDatos, QString& usuario, QString& contrasena, int& plataforma) {
    frmAcceso dialogo(sesion_);
    // A value the session does not have yet leaves what the dialog filled in
    // from the registered connection it shows selected.
    presetear(dialogo.TxtDbName(), baseDatos);
    presetear(dialogo.TxtServidor(), servidor);
    presetear(dialogo.TxtUserId(), usuario);
    presetear(dialogo.TxtUserPassword(), contrasena);
    dialogo.CboPlataformaDB()->setCurrentIndex(0);
    mostrar(dialogo);
    if (!dialogo.Aceptar) return false;
    baseDatos = dialogo.TxtDbName()->text();
    servidor = dialogo.TxtServidor()->text();
    usuario = dialogo.TxtUserId()->text();
    contrasena = dialogo.TxtUserPassword()->text();
    plataforma = dialogo.CboPlataformaDB()->currentIndex();
    return true;
}

}  // namespace sesion
