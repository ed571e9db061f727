#include "platform/ui/DialogosQt.h"

#include "platform/ado/FormatoRegional.h"
#include "platform/ui/SelectorFecha.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace plataforma {

namespace {

// The run-time's default-button bits: first button unless one of these is set.
constexpr int SegundoBotonPredeterminado = 256;
constexpr int TercerBotonPredeterminado = 512;

struct Boton {
    const char* texto;  // with the underlined letter that answers it
    int respuesta;
};

std::vector<Boton> botonesDelEstilo(int estilo) {
    switch (estilo & estilo::BotonesMascara) {
        case estilo::AceptarCancelar: return {{"&Aceptar", respuesta::Aceptar}, {"&Cancelar", respuesta::Cancelar}};
        case estilo::AbortarReintentarIgnorar:
            return {
                {"&Abortar", respuesta::Abortar},
                {"&Reintentar", respuesta::Reintentar},
                {"&Ignorar", respuesta::Ignorar}};
        case estilo::SiNoCancelar:
            return {{"&Sí", respuesta::Si}, {"&No", respuesta::No}, {"&Cancelar", respuesta::Cancelar}};
        case estilo::SiNo: return {{"&Sí", respuesta::Si}, {"&No", respuesta::No}};
        case estilo::ReintentarCancelar:
            return {{"&Reintentar", respuesta::Reintentar}, {"&Cancelar", respuesta::Cancelar}};
        default: return {{"&Aceptar", respuesta::Aceptar}};
    }
}

// Esc gives the answer that gives up: Cancel where there is one, otherwise
// No, Abort, or the lone OK. A caller that asks "try again?" reads Esc as
// "no", never as a retry.
int respuestaDeEsc(int estilo) {
    switch (estilo & estilo::BotonesMascara) {
        case estilo::AbortarReintentarIgnorar: return respuesta::Abortar;
        case estilo::SiNo: return respuesta::No;
        case estilo::AceptarCancelar:
        case estilo::SiNoCancelar:
        case estilo::ReintentarCancelar: return respuesta::Cancelar;
        default: return respuesta::Aceptar;
    }
}

QMessageBox::Icon iconoDelEstilo(int estilo) {
    switch (estilo & estilo::IconoMascara) {
        case estilo::Critico: return QMessageBox::Critical;
        case estilo::Pregunta: return QMessageBox::Question;
        case estilo::Exclamacion: return QMessageBox::Warning;
        case estilo::Informacion: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

std::size_t botonPredeterminado(int estilo, std::size_t cantidad) {
    std::size_t indice = 0;
    if (estilo & TercerBotonPredeterminado)
        indice = 2;
    else if (estilo & SegundoBotonPredeterminado)
        indice = 1;
    return indice < cantidad ? indice : 0;
}

// The run-time's boxes have no title of their own: the program's name stands in.
QString tituloDeCaja(const QString& titulo) { return titulo.isEmpty() ? QCoreApplication::applicationName() : titulo; }

}  // namespace

// The window the user is working in when the box comes: the dialog that
// shows it, or the main window. Qt centres a box over its parent's window;
// the given parent serves only when no window of the program is active.
QWidget* DialogosQt::ventanaDeLaCaja() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* activa = QApplication::activeWindow()) return activa;
    // A window not on screen yet (the main window during start-up) has no
    // place to centre on: the box goes to the middle of the screen.
    return padre_ && padre_->isVisible() ? padre_ : nullptr;
}

int DialogosQt::mensaje(const QString& texto, int estilo, const QString& titulo) {
    QMessageBox caja(iconoDelEstilo(estilo), tituloDeCaja(titulo), texto, QMessageBox::NoButton, ventanaDeLaCaja());
    // All buttons share one role so that they keep the run-time's order.
    // The box itself presses a button on its plain letter (S, N ...); Alt
    // with the letter works from anywhere in it.
    const int alEsc = respuestaDeEsc(estilo);
    std::vector<std::pair<QPushButton*, int>> botones;
    for (const Boton& b : botonesDelEstilo(estilo)) {
        QPushButton* boton = caja.addButton(QString::fromUtf8(b.texto), QMessageBox::ActionRole);
        botones.emplace_back(boton, b.respuesta);
        if (b.respuesta == alEsc) caja.setEscapeButton(boton);
    }
    caja.setDefaultButton(botones[botonPredeterminado(estilo, botones.size())].first);
    caja.exec();
    for (const auto& [boton, codigo] : botones)
        if (caja.clickedButton() == boton) return codigo;
    return alEsc;
}

QString DialogosQt::entrada(const QString& pregunta, const QString& titulo, const QString& predeterminado) {
    QInputDialog caja(ventanaDeLaCaja());
    caja.setWindowTitle(tituloDeCaja(titulo));
    caja.setLabelText(pregunta);
    caja.setTextValue(predeterminado);
    caja.setOkButtonText(QStringLiteral("Aceptar"));
    caja.setCancelButtonText(QStringLiteral("Cancelar"));
    if (caja.exec() != QDialog::Accepted) return {};
    return caja.textValue();
}

QString DialogosQt::elegirFecha(const QDate& inicial) {
    SelectorFecha selector(ventanaDeLaCaja(), inicial.isValid() ? inicial : QDate::currentDate());
    if (selector.exec() != QDialog::Accepted) return {};
    return ado::FormatoRegional::textoFecha(selector.fecha());
}

}  // namespace plataforma
