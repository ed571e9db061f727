#pragma once

#include "platform/RuntimeError.h"
#include "platform/ado/Flujo.h"
#include "platform/ado/Recordset.h"
#include "reconciliation/core/AperturasVigentes.h"
#include "reconciliation/core/FiltroConciliaciones.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/ListaConciliaciones.h"
#include "reconciliation/core/TextosFechas.h"
#include "reconciliation/core/TextosUnicos.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;

namespace plataforma {
class Dialogos;
}
namespace sesion {
class Global;
}

namespace conciliacion {

class RepartoPaneles;

// The program's main window, "Apertura Momentanea de Conciliaciones": the
// command buttons, the state and filter boxes, the reconciliation list and the
// status bar with the session banner.
//
// Controls carry their suite names as objectName (cmdCargar, chkAbiertas,
// Lvw, sbStatusBar ...); the two filter boxes of the txtFields array are
// "txtFields_0" (account) and "txtFields_1" (date), and carry their field name
// in the dynamic property "campo" and their tag in "tag". The status bar's
// panels are QLabels named by their keys.
//
// The window sees keys before its controls: Esc closes it, F5 runs the field
// lookup. Closing it ends the program: programaTerminado() is emitted.
//
// Its definitions: FrmOpenConcControles (the controls, their layout and the
// keys), FrmOpenConcAccesibilidad (what a screen reader hears of them and
// the focus order), FrmOpenConcLista (the list's statement, rows and
// descriptions, and the openings in force) and FrmOpenConc (the rest:
// building the window, the load and the commands).
class FrmOpenConc : public QMainWindow {
    Q_OBJECT
public:
    // The status bar's text while a write waits for another workstation's.
    static constexpr const char16_t* MensajeEsperaEscritura =
        u"Otro puesto está escribiendo en la base de datos: esperando a que termine...";

    FrmOpenConc(sesion::Global& global, plataforma::Dialogos& dialogos, QWidget* padre = nullptr);
    ~FrmOpenConc() override;

    // The window's load, before it is first shown: start-up, appearance,
    // session banner and the first load of the list.
    void cargar();

    // Rebuilds the list from the database with the current filters.
    void CargarLista();

    ListaConciliaciones& lista() const { return *Lvw_; }
    // The filter box that last had the focus; null until one has had it.
    QLineEdit* mCampoActual() const { return mCampoActual_; }
    QStatusBar& barraEstado() const { return *sbStatusBar_; }
    // The status bar's panel without a key, which tells how many openings
    // are in force and since when the oldest is (as the last load that read
    // them found them).
    QLabel& panelAperturas() const { return *panelAperturas_; }
    sesion::Global& global() const { return global_; }
    plataforma::Dialogos& dialogos() const { return dialogos_; }

    // The list's statement for a filter text.
    static QString sentenciaLista(const QString& filtro);
    // The load's read of the descriptions of the accounts its rows name (as
    // stored), one statement for up to DescripcionesCuentas::CuentasPorSentencia
    // accounts.
    static QString sentenciaDescripciones(const QStringList& cuentas);
    // The load's one read of the openings in force.
    static QString sentenciaAperturasVigentes();

public Q_SLOTS:
    void recargar();              // "Cargar"
    void mostrarReporte();        // "Reporte"
    void abrirMomentaneamente();  // "Apertura Momentanea"
    void verHistorial();          // "Ver Historial de Acciones"
    void salir();                 // "[Esc] Salir" and Esc
    void ConsultarCampo();        // F5: the lookup of the focused filter box

Q_SIGNALS:
    // The window was closed: the program ends.
    void programaTerminado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void crearBotones(QWidget* area);
    void crearFiltros(QWidget* area);
    void crearBarraEstado();
    // Names and descriptions for a screen reader, and the focus order.
    void describirParaLectores();
    static QString descripcionFecha();
    void redistribuir();
    bool teclaDeLaVentana(QObject* receptor, int tecla);
    // The filter boxes' focus tracking and keyboard rules.
    bool eventoDeFiltro(QObject* receptor, QEvent* evento);
    bool teclaDeFiltro(QLineEdit& caja, QKeyEvent& tecla);
    void moverFoco(const QLineEdit& desde, int paso);

    bool identificadorAbrible(const QString& id);
    void mostrarCabecera(FrmConcOpen::Cabecera cabecera);
    void mostrarEsperaEscritura(bool esperando);
    void mostrarYa();

    QSize tamanoMinimo() const;
    void ponerTamanoInicial();
    int anchoFiltros() const;
    int anchoConFiltrosAlLado() const;
    int anchoParaLaLista() const;
    QPoint lugarDeLosFiltros(bool alLado) const;
    int arribaDeLaLista(bool alLado) const;

    // CargarLista's pieces.
    FiltroConciliaciones::Opciones opcionesFiltro() const;
    QLineEdit* cajaDelCampo(const QString& campo) const;
    bool recorrerResultado(ado::Flujo& flujo);
    bool agregarFilaEntera(ado::Flujo& flujo);
    bool agregarSiCorresponde(ado::Flujo& flujo);
    bool completarFila(ado::Flujo& flujo, int fila, const QString& id);
    bool conservarFila(ado::Flujo& flujo, const QString& id);
    bool aperturaVigente(const QString& id);
    AperturasVigentes leerAperturasVigentes();
    void mostrarAyudaDeApertura(int fila, const QString& id);
    void diferirAyudaDeApertura(int fila);
    void mostrarAperturasEnLaBarra();
    void senalarFechaSinFiltro();
    static constexpr int AvisoFechaMs = 15000;  // how long the whole bar reads it
    // The result's columns the rows read.
    enum Columna { Id, Cuenta, Fecha, Observaciones, Desde, Hasta, Desde2, Hasta2, Tipo, Finalizada, CantidadColumnas };
    void ubicarColumnas(ado::Flujo& flujo);
    const ado::Variant& campo(ado::Flujo& flujo, Columna columna);
    const ado::Variant& valorObligatorio(ado::Flujo& flujo, Columna columna);
    QString obligatorio(ado::Flujo& flujo, Columna columna);
    QString periodo(ado::Flujo& flujo, Columna desde, Columna hasta);
    qsizetype anotarCuenta(int fila, const QString& cuenta);
    bool leerDescripciones();
    void ponerDescripciones();
    void leerFilas(const QString& sentencia, const std::function<void(const QStringList&)>& fila);
    bool paso(const std::function<void()>& accion);
    int tratarError(const plataforma::RuntimeError& error);

    sesion::Global& global_;
    plataforma::Dialogos& dialogos_;

    QToolButton* cmdCargar_ = nullptr;
    QToolButton* cmdReporte_ = nullptr;
    QToolButton* cmdAbrir_ = nullptr;
    QToolButton* cmdHistorial_ = nullptr;
    QToolButton* cmdSalir_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QCheckBox* chkFinalizadas_ = nullptr;
    QCheckBox* chkAbiertasM_ = nullptr;
    QCheckBox* chkAbiertas_ = nullptr;
    QLineEdit* txtFields_[2] = {nullptr, nullptr};
    QLineEdit* mCampoActual_ = nullptr;
    ListaConciliaciones* Lvw_ = nullptr;
    // How much the window's font is larger than the design font; every
    // design size grows by it.
    double escala_ = 1.0;
    QStatusBar* sbStatusBar_ = nullptr;
    // The panel the banner leaves empty: the openings in force.
    QLabel* panelAperturas_ = nullptr;
    RepartoPaneles* repartoPaneles_ = nullptr;

    // What one load has read, so that it sends one statement for the
    // accounts' descriptions and one for the openings in force, however many
    // rows and accounts it lists. Emptied at the start of every load: nothing
    // is kept from one to the next.
    TextosUnicos cuentasLeidas_;           // every account the rows name, as stored, once
    QStringList descripciones_;            // and their descriptions, as far as read
    std::vector<quint32> textoCuenta_;     // and the list's number of each, trimmed
    std::vector<qsizetype> cuentaDeFila_;  // per row added, its account there; -1 none
    TextosFechas textosFechas_;            // each date and period written once
    // Where each column is in the result, found by name once; -1 when missing.
    std::array<long, CantidadColumnas> posiciones_{};
    std::optional<AperturasVigentes> aperturasVigentes_;
    QDate hoy_;  // the workstation's day when they were read
    // As the last load read them, for the tooltips of its rows.
    std::shared_ptr<const AperturasVigentes> vigentesDeLaCarga_;
};

}  // namespace conciliacion
