// The main window for a screen reader: every control's name and what it
// does, in Spanish, and the focus going through them in the order they are
// seen (the command buttons left to right, the state boxes, the filter
// boxes, the list).

#include "reconciliation/FrmOpenConc.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

namespace conciliacion {

namespace {

struct Descripcion {
    const char* nombre;  // objectName
    const char* leido;   // the accessible name; null keeps the caption's
    const char* que;     // what it does
};

// The buttons' captions read well as names, but for "[Esc] Salir", whose key
// the description tells.
constexpr Descripcion descripciones[] = {
    {"cmdCargar", nullptr, "Vuelve a leer la lista de conciliaciones con los filtros elegidos."},
    {"cmdReporte", nullptr, "Muestra el reporte de la conciliación seleccionada."},
    {"cmdAbrir", nullptr, "Abre momentáneamente la conciliación finalizada seleccionada; pide el motivo."},
    {"cmdHistorial", nullptr, "Muestra las aperturas momentáneas de la conciliación seleccionada, o de todas."},
    {"cmdSalir", "Salir", "Cierra el programa. Tecla Esc."},
    {"Frame1", "Filtros de la lista", "Estados y campos que eligen las conciliaciones que se listan al cargar."},
    {"Image1", "Icono de las finalizadas: tilde verde", nullptr},
    {"Image2", "Icono de las abiertas momentáneamente: candado ámbar", nullptr},
    {"Image3", "Icono de las abiertas: candado azul", nullptr},
    {"chkFinalizadas", nullptr, "Lista las conciliaciones finalizadas al cargar."},
    {"chkAbiertasM", nullptr, "Lista las conciliaciones abiertas momentáneamente al cargar."},
    {"chkAbiertas", nullptr, "Lista las conciliaciones abiertas al cargar. Sin ningún estado marcado se listan todas."},
    {"txtFields_0", "Cuenta", "Lista solo las conciliaciones de esta cuenta. F5 busca la cuenta."},
    {"Lvw", "Conciliaciones",
     "Una fila por conciliación; la primera columna dice su estado. Los botones de arriba actúan sobre la fila "
     "seleccionada."},
    {"sbStatusBar", "Barra de estado", "Servidor, base de datos, usuario, caja y aperturas vigentes."},
};

}  // namespace

QString FrmOpenConc::descripcionFecha() {
    return QStringLiteral("Lista solo las conciliaciones de esta fecha, día/mes/año. F5 abre un calendario.");
}

void FrmOpenConc::describirParaLectores() {
    for (const Descripcion& d : descripciones) {
        auto* control = findChild<QWidget*>(QString::fromLatin1(d.nombre));
        if (!control) continue;
        if (d.leido) control->setAccessibleName(QString::fromUtf8(d.leido));
        if (d.que) control->setAccessibleDescription(QString::fromUtf8(d.que));
    }
    txtFields_[1]->setAccessibleName(QStringLiteral("Fecha"));
    txtFields_[1]->setAccessibleDescription(descripcionFecha());
    // The captions name their boxes also for the reader's "labelled by".
    if (auto* cuenta = Frame1_->findChild<QLabel*>(QStringLiteral("Label1"))) cuenta->setBuddy(txtFields_[0]);
    if (auto* fecha = Frame1_->findChild<QLabel*>(QStringLiteral("Label2"))) fecha->setBuddy(txtFields_[1]);

    QWidget* orden[] = {cmdCargar_,    cmdReporte_,  cmdAbrir_,     cmdHistorial_, cmdSalir_, chkFinalizadas_,
                        chkAbiertasM_, chkAbiertas_, txtFields_[0], txtFields_[1], Lvw_};
    for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
}

}  // namespace conciliacion
