// The connection dialog's controls, their order and the keys they pass on.

#include "session/ui/frmAcceso.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "platform/Dialogos.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/ValidadorSinControles.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace sesion {

namespace {

QLineEdit* nuevaCaja(const char* nombre, const QString& ayuda, QWidget* padre) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    plataforma::ui::ValidadorSinControles::en(*caja);
    caja->setToolTip(ayuda);
    return caja;
}

QPushButton* nuevoBoton(const char* nombre, const QString& titulo, QWidget* padre) {
    auto* boton = new QPushButton(titulo, padre);
    boton->setObjectName(QString::fromLatin1(nombre));
    // Enter presses the focused button; from a box or the list it accepts.
    boton->setAutoDefault(true);
    return boton;
}

}  // namespace

// ---- Controls ---------------------------------------------------------------

void frmAcceso::crearControles() {
    lblDatos_ = new QLabel(QStringLiteral("Complete los datos de conexion"), this);
    lblDatos_->setObjectName(QStringLiteral("Label1_0"));
    lblRegistradas_ = new QLabel(QStringLiteral("Conexiones registradas"), this);
    lblRegistradas_->setObjectName(QStringLiteral("Label1_1"));

    txtUserId_ = nuevaCaja("TxtUserId", QStringLiteral("Ingrese el nombre de usuario"), this);
    txtUserPassword_ = nuevaCaja("TxtUserPassword", QStringLiteral("Ingrese la contraseña"), this);
    txtUserPassword_->setEchoMode(QLineEdit::Password);
    txtDbName_ = nuevaCaja("TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"), this);
    txtServidor_ = nuevaCaja("TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"), this);
    txtPuerto_ = nuevaCaja("TxtPuerto", QStringLiteral("Ingrese el Puerto "), this);
    txtPuerto_->setText(QStringLiteral("1433"));
    // Shown only: the port travels in the server text ("server:port").
    txtPuerto_->setReadOnly(true);

    cboPlataformaDB_ = new QComboBox(this);
    cboPlataformaDB_->setObjectName(QStringLiteral("CboPlataformaDB"));
    cboPlataformaDB_->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});

    lstBases_ = new QListWidget(this);
    lstBases_->setObjectName(QStringLiteral("lstBases"));

    bcAceptar_ = nuevoBoton("bcAceptar", QStringLiteral("Aceptar"), this);
    bcCancelar_ = nuevoBoton("bcCancelar", QStringLiteral("Cancelar"), this);
    cmdRegistrar_ = nuevoBoton("CmdRegistrar", QStringLiteral("Registrar"), this);
    cmdLineaComando_ = nuevoBoton("CmdLineaComando", QStringLiteral("Crear Acceso Directo"), this);
    bcAceptar_->setDefault(true);
}

// The boxes one under the other, platform and port side by side below them,
// the registered connections to their right, the buttons in a row at the
// bottom.
void frmAcceso::ordenarControles() {
    auto* framAcceso = new QGroupBox(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    auto* cajas = new QVBoxLayout(framAcceso);
    for (QLineEdit* caja : {txtUserId_, txtUserPassword_, txtDbName_, txtServidor_}) cajas->addWidget(caja);
    auto* plataformaYPuerto = new QHBoxLayout;
    plataformaYPuerto->addWidget(cboPlataformaDB_, 2);
    plataformaYPuerto->addWidget(txtPuerto_, 1);
    cajas->addLayout(plataformaYPuerto);
    cajas->addStretch();

    rejilla_ = new QGridLayout;
    rejilla_->addWidget(lblDatos_, 0, 0);
    rejilla_->addWidget(framAcceso, 1, 0);
    rejilla_->setColumnStretch(0, 1);

    auto* botones = new QHBoxLayout;
    for (QPushButton* boton : {bcAceptar_, bcCancelar_, cmdRegistrar_, cmdLineaComando_}) botones->addWidget(boton);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla_);
    todo->addLayout(botones);

    setTabOrder(txtUserId_, txtUserPassword_);
    setTabOrder(txtUserPassword_, txtDbName_);
    setTabOrder(txtDbName_, txtServidor_);
    setTabOrder(txtServidor_, cboPlataformaDB_);
    setTabOrder(cboPlataformaDB_, txtPuerto_);
    setTabOrder(txtPuerto_, lstBases_);
    setTabOrder(lstBases_, bcAceptar_);
    setTabOrder(bcAceptar_, bcCancelar_);
    setTabOrder(bcCancelar_, cmdRegistrar_);
    setTabOrder(cmdRegistrar_, cmdLineaComando_);
    colocarLista();
}

// The registered connections stand to the right of the boxes while the
// screen has room for both side by side (a large font or a scaled screen
// may not leave it); under them otherwise. The dialog then takes the size
// its controls ask, as the screen allows.
void frmAcceso::colocarLista() {
    const auto poner = [this](int fila, int columna) {
        rejilla_->removeWidget(lblRegistradas_);
        rejilla_->removeWidget(lstBases_);
        rejilla_->addWidget(lblRegistradas_, fila, columna);
        rejilla_->addWidget(lstBases_, fila + 1, columna);
        rejilla_->setColumnStretch(1, columna);
        rejilla_->invalidate();
        layout()->invalidate();
    };
    // The boxes' frame measures them as they are now (their hints widen them).
    if (auto* marco = findChild<QGroupBox*>(QStringLiteral("framAcceso")); marco && marco->layout())
        marco->layout()->activate();
    poner(0, 1);
    if (layout()->minimumSize().width() > plataforma::ui::LugarEnPantalla::tamanoMaximo(*this).width()) poner(2, 0);
    resize(plataforma::ui::LugarEnPantalla::acotado(*this, sizeHint().expandedTo(QSize(560, 300))));
}

// The registered connections read whole, whatever the font: the list is
// never narrower than its longest key (and room for its scroll bar).
void frmAcceso::ajustarAnchoDeLaLista() {
    const int barra = lstBases_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstBases_);
    const int claves = lstBases_->count() > 0 ? lstBases_->sizeHintForColumn(0) : 0;
    lstBases_->setMinimumWidth(claves + 2 * lstBases_->frameWidth() + barra + 4);
    if (rejilla_) colocarLista();
}

// The boxes have no captions on screen, only their hints and tips: a screen
// reader names them (the tips are their descriptions).
void frmAcceso::describirParaLectores() {
    txtUserId_->setAccessibleName(QStringLiteral("Usuario"));
    txtUserPassword_->setAccessibleName(QStringLiteral("Contraseña"));
    txtDbName_->setAccessibleName(QStringLiteral("Base de datos"));
    txtServidor_->setAccessibleName(QStringLiteral("Servidor"));
    txtServidor_->setAccessibleDescription(
        QStringLiteral("Ingrese el nombre del servidor e instancia; un puerto va después de dos puntos."));
    cboPlataformaDB_->setAccessibleName(QStringLiteral("Plataforma"));
    // Its value is what a screen reader reads as its name; the description
    // says what it chooses.
    cboPlataformaDB_->setAccessibleDescription(QStringLiteral("Plataforma de la base de datos: SQL Server u ORACLE."));
    txtPuerto_->setAccessibleName(QStringLiteral("Puerto"));
    txtPuerto_->setAccessibleDescription(QStringLiteral("Solo lectura: el puerto de la conexión elegida."));
    lblRegistradas_->setBuddy(lstBases_);
    lstBases_->setAccessibleName(QStringLiteral("Conexiones registradas"));
    lstBases_->setAccessibleDescription(
        QStringLiteral("Elegir una completa el servidor y la base de datos; Enter o doble clic acepta."));
    if (auto* marco = findChild<QWidget*>(QStringLiteral("framAcceso")))
        marco->setAccessibleName(QStringLiteral("Complete los datos de conexion"));
    bcAceptar_->setAccessibleDescription(QStringLiteral("Se conecta con estos datos."));
    bcCancelar_->setAccessibleDescription(QStringLiteral("Cierra sin conectarse. Tecla Esc."));
    cmdRegistrar_->setAccessibleDescription(
        QStringLiteral("Prueba la conexión y la agrega a las conexiones registradas."));
    cmdLineaComando_->setAccessibleDescription(QStringLiteral("Pone un acceso directo al programa en el escritorio."));
}

void frmAcceso::conectarControles() {
    lstBases_->installEventFilter(this);
    connect(lstBases_, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases_, &QListWidget::itemDoubleClicked, this, [this] {
        AsignarDatosBase();
        aceptar();
    });
    connect(bcAceptar_, &QPushButton::clicked, this, &frmAcceso::aceptar);
    connect(bcCancelar_, &QPushButton::clicked, this, &frmAcceso::reject);
    connect(cmdRegistrar_, &QPushButton::clicked, this, &frmAcceso::registrar);
    connect(cmdLineaComando_, &QPushButton::clicked, this, &frmAcceso::crearAccesoDirecto);
}

void frmAcceso::centrarEnPantalla() {
    const QRect area = plataforma::ui::LugarEnPantalla::disponible(*this);
    if (area.isEmpty()) return;
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
}

// A key pressed on the list applies the entry it leaves selected.
bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento) {
    if (reenviandoEvento_) return QDialog::eventFilter(objeto, evento);
    if (objeto == lstBases_ && evento->type() == QEvent::KeyPress) {
        reenviar(objeto, evento);
        AsignarDatosBase();
        // The list takes Enter for itself: it accepts the entry as a double
        // click does.
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) aceptar();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// The control handles the event first, so that what follows sees its result.
void frmAcceso::reenviar(QObject* objeto, QEvent* evento) {
    reenviandoEvento_ = true;
    QCoreApplication::sendEvent(objeto, evento);
    reenviandoEvento_ = false;
}

}  // namespace sesion
