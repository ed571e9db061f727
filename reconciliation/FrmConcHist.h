#pragma once

#include "output/ModExportarExcel.h"

#include "reconciliation/core/HistorialAperturas.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ado {
class Recordset;
}
namespace plataforma {
class Dialogos;
}
namespace sesion {
class Global;
}

namespace conciliacion {

class GraficoAperturas;
class ModeloHistorial;

// "Historial de Acciones": the momentary openings of one reconciliation, in
// the order they were made, under a heading that names the reconciliation,
// its account and the account's description. Read-only; "Exportar" copies
// the grid to a spreadsheet.
//
// The caller sets IdConc, Cuenta and DescCuenta and shows the dialog; the
// log is read once, when the dialog is first shown (or CargarHistorial is
// called). Only the rows of IdConc (in its stored 15-character code form)
// are listed.
//
// Controls carry their suite names as objectName: lblConc, lblCuenta,
// lblDesc, Line1 to Line3, cmdExportar, cmdSalir, MSHFlexGrid1.
//
// Below the grid, "Todas las conciliaciones" (chkTodas) turns the dialog to
// the whole log: every opening with its reconciliation and account
// (grdTodas, read a page at a time), narrowed by a date range (txtDesde,
// txtHasta), a user (txtUsuario) and a state (cboEstado: all, in force,
// closed again) when "Filtrar" (cmdFiltrar) is pressed, and beside it the
// chart of openings per month (tab "Gráfico", graficoAperturas), which
// cmdGuardarPng saves as a picture. "Exportar" exports the view shown, all
// of its rows. The dialog can be resized; the grids follow its edges.
class FrmConcHist : public QDialog {
    Q_OBJECT
public:
    FrmConcHist(sesion::Global& global, plataforma::Dialogos& dialogos, QWidget* padre = nullptr);
    ~FrmConcHist() override;

    QString IdConc;
    QString Cuenta;
    QString DescCuenta;

    // The dialog's load: heading, the log's rows and the column widths.
    void CargarHistorial();

    // The log's statement for a reconciliation: its openings the user may
    // see (none of a reconciliation whose account is kept from them).
    QString sentenciaHistorial() const;

    QTableWidget& grilla() const { return *MSHFlexGrid1_; }
    QTableView& grillaTodas() const { return *grdTodas_; }
    ModeloHistorial& modeloTodas() const { return *modeloTodas_; }
    GraficoAperturas& grafico() const { return *grafico_; }
    salida::ModExportarExcel& exportador() { return exportador_; }

    // The whole log (true) or the reconciliation of the heading (false, the
    // default), as chkTodas chooses.
    void verTodas(bool todas);
    bool todas() const;

    // The filter as the boxes hold it; an invalid date text leaves that end
    // of the range open (the box says so).
    HistorialAperturas::Filtro filtro() const;

    // Where "Guardar como PNG" saves; by default the user picks a file.
    std::function<QString()> elegirArchivoPng;

public Q_SLOTS:
    void exportar();    // "Exportar"
    void salir();       // "[Esc] Salir" and Esc
    void filtrar();     // "Filtrar": the whole log again, with the filter
    void guardarPng();  // "Guardar como PNG"

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static bool esIrAlFinal(const QKeyEvent& tecla);
    void crearControles();
    void crearTodas();
    void crearFiltros();
    void describirParaLectores();
    void mostrarEncabezado();
    void enlazarGrilla(ado::Recordset& rs);
    void ajustarColumnas();
    void redistribuir();
    int altoFiltros(int ancho) const;
    QSize tamanoMinimo() const;
    void mostrarGrafico();
    QDate fechaDeCaja(QLineEdit& caja) const;
    // Whether the boxes give a period; when not, the user is told why.
    bool periodoAceptado();
    void avisarPeriodo(const QString& motivo, QLineEdit& caja);

    sesion::Global& global_;
    salida::ModExportarExcel exportador_;
    bool cargado_ = false;

    QLabel* lblConc_ = nullptr;
    QLabel* lblCuenta_ = nullptr;
    QLabel* lblDesc_ = nullptr;
    QList<QFrame*> lineas_;
    QToolButton* cmdExportar_ = nullptr;
    QToolButton* cmdSalir_ = nullptr;
    QTableWidget* MSHFlexGrid1_ = nullptr;

    // The whole log.
    QWidget* pnlFiltros_ = nullptr;
    QCheckBox* chkTodas_ = nullptr;
    // Each filter with its caption, and "Filtrar": shown with the whole log.
    QList<QWidget*> camposFiltro_;
    QLineEdit* txtDesde_ = nullptr;
    QLineEdit* txtHasta_ = nullptr;
    QLineEdit* txtUsuario_ = nullptr;
    QComboBox* cboEstado_ = nullptr;
    QPushButton* cmdFiltrar_ = nullptr;
    QTabWidget* tabTodas_ = nullptr;
    QTableView* grdTodas_ = nullptr;
    ModeloHistorial* modeloTodas_ = nullptr;
    GraficoAperturas* grafico_ = nullptr;
    QPushButton* cmdGuardarPng_ = nullptr;
    bool graficoAlDia_ = false;
    HistorialAperturas::Filtro filtroAplicado_;

    // The sizes the layout started from, so that a resize moves the grids
    // by what the dialog grew.
    QSize tamanoInicial_;
    // How much the dialog's font is larger than the design font; every
    // design size grows by it.
    double escala_ = 1.0;
    QRect lugarGrilla_;
    int reservaBajoLaGrilla_ = 0;
};

}  // namespace conciliacion
