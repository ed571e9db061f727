#include "session/ui/frmAcceso.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/Pasos.h"
#include "platform/RuntimeError.h"
#include "platform/ui/AnchoDeCaja.h"
#include "platform/ui/LugarEnPantalla.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>

namespace sesion {

using plataforma::RuntimeError;

frmAcceso::frmAcceso(datos::DB_Dll& sesion, QWidget* padre)
    : QDialog(padre),
      sesion_(sesion),
      utilidades_(sesion.dialogos()),
      lista_(utilidades_.carpeta(plataforma::carpetaAplicacion())) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);
    crearControles();
    ordenarControles();
    describirParaLectores();
    conectarControles();
    // Loading.
    centrarEnPantalla();
    llenarlist();
    for (QLineEdit* caja : {txtUserId_, txtUserPassword_, txtDbName_, txtServidor_}) MensajeInicial(caja);
    // The hints have widened the boxes: the dialog takes its final size, in
    // the middle of the screen.
    colocarLista();
    centrarEnPantalla();
    plataforma::ui::LugarEnPantalla::mantener(*this);
}

// ---- Buttons ----------------------------------------------------------------

void frmAcceso::aceptar() {
    Aceptar = true;
    QDialog::accept();
}

// "Cancelar", Esc and the title bar's close button.
void frmAcceso::reject() {
    Aceptar = false;
    QDialog::reject();
}

// ---- The list of registered connections --------------------------------------

void frmAcceso::llenarlist() {
    // However the filling ends, the list is as wide as its keys.
    const auto ajustarAncho = qScopeGuard([this] { ajustarAnchoDeLaLista(); });
    std::vector<ConexionesRegistradas::Registro> registros;
    std::int16_t contados = 0;
    const plataforma::TratamientoDeError tratar = [this](const RuntimeError& error) {
        return datos::TratamientoErroresGeneral(sesion_.principal(), error, std::nullopt, QStringLiteral("FormLoad"));
    };
    if (!lista_.existe()) {
        lstBases_->clear();
        return;
    }
    plataforma::ejecutarPasos(
        {
            [&] {
                lstBases_->clear();
                registros = lista_.leer();
            },
            [&] {
                for (const ConexionesRegistradas::Registro& registro : registros) {
                    if (contados == ConexionesRegistradas::MaximoRegistros)
                        throw RuntimeError(plataforma::numero::Desbordamiento, QStringLiteral("Desbordamiento"));
                    ++contados;
                    if (!registro.clave.trimmed().isEmpty()) lstBases_->addItem(registro.clave);
                }
            },
            [&] {
                if (lstBases_->count() == 0) return;
                lstBases_->setCurrentRow(0);
                AsignarDatosBase();
            },
        },
        tratar);
}

void frmAcceso::DatosBase(const QString& Nombre) {
    try {
        const std::optional<ConexionesRegistradas::Registro> registro = lista_.buscar(Nombre);
        if (!registro) return;
        // Server, database and user first: a password that does not
        // decipher is reported and left empty, but the entry still applies.
        encontrado_ = *registro;
        encontrado_.contrasena.clear();
        encontrado_.contrasena = utilidades_.descifrar(registro->contrasena);
    } catch (const RuntimeError& error) {
        utilidades_.dialogoError(error);
    }
}

void frmAcceso::AsignarDatosBase() {
    const QListWidgetItem* elegida = lstBases_->currentItem();
    DatosBase(elegida ? elegida->text().trimmed() : QString());
    QString servidor = encontrado_.servidor;
    const qsizetype dosPuntos = servidor.indexOf(u':');
    if (dosPuntos >= 0) {
        puerto_ = servidor.mid(dosPuntos + 1);
        servidor = servidor.left(dosPuntos).toUpper().trimmed();
    }
    txtServidor_->setText(servidor);
    txtUserId_->setText(QString());
    txtUserPassword_->setText(QString());
    txtDbName_->setText(encontrado_.baseDatos);
    txtPuerto_->setText(puerto_);
}

// ---- Hints ------------------------------------------------------------------

QString frmAcceso::hint(const QString& nombreCaja) {
    if (nombreCaja == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (nombreCaja == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
    if (nombreCaja == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

// The hint is drawn in the empty box, never held as its text: a click into
// the box cannot put the cursor inside it, the first key starts the value,
// and a box left empty hands the caller an empty value (a hint read back as
// a user or server name reached the log and the driver manager).
void frmAcceso::MensajeInicial(QLineEdit* ObjTxt) {
    if (!ObjTxt) return;
    ObjTxt->setPlaceholderText(hint(ObjTxt->objectName()));
    anchoParaLaAyuda(*ObjTxt);
}

// The box is never narrower than its hint at the workstation's font, measured
// as the box measures its own size: the hint is what tells an empty box apart.
void frmAcceso::anchoParaLaAyuda(QLineEdit& caja) {
    caja.setMinimumWidth(std::max(caja.minimumWidth(), plataforma::ui::anchoParaTexto(caja, caja.placeholderText())));
}

}  // namespace sesion
