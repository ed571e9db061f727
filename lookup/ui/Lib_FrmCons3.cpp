/*
 * Builds the lookup window, runs its commands and saves its column widths on closing. The
 * constructor creates and sizes the controls. aceptar() fills Valores or ValorDevuelto from the
 * rows before closing as accepted. nuevaBusqueda() restores the statement first loaded, and
 * nuevoRegistro() hands the table to the launcher. vaciar() saves the widths to the widths file
 * and empties the list.
 */
#include "lookup/ui/Lib_FrmCons3.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "data/LiteralesSql.h"
#include "lookup/core/ArchivoAnchos.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "session/core/Global.h"

#include <QComboBox>
#include <QDateTime>
#include <QTreeWidget>

namespace twips = plataforma::twips;

namespace consultas {

using plataforma::RuntimeError;

// An empty request; the caller fills the public properties before the load.
Lib_FrmCons3::Lib_FrmCons3(sesion::Global& global, QWidget* padre) : Lib_FrmCons3(global, SolicitudConsulta(), padre) {}

Lib_FrmCons3::Lib_FrmCons3(sesion::Global& global, const SolicitudConsulta& solicitud, QWidget* padre)
    : VentanaConsulta(global, solicitud, padre) {
    crearControles();
    setMinimumSize(tamanoMinimo());
    // A starting size of 7000 × 6000 twips; CalcularAncho() sets the width again after each load.
    resize(twips::aPixeles(7000), twips::aPixeles(6000));
    // A large font or a scaled screen can ask for more than the screen has.
    plataforma::ui::LugarEnPantalla::mantener(*this);
}

Lib_FrmCons3::~Lib_FrmCons3() { descargarAlDestruir(); }

// ---------------------------------------------------------------------------
// Helpers

datos::DB_Dll& Lib_FrmCons3::sesionDeDatos() const {
    // The second session is used only when UsarUDBC is on and one was given.
    return UsarUDBC && sesionSecundaria ? *sesionSecundaria : global_.DB;
}

QString Lib_FrmCons3::ajuste(const QString& clave) const { return leerAjuste ? leerAjuste(clave) : QString(); }

// ---------------------------------------------------------------------------
// Commands

QString Lib_FrmCons3::valorDeColumna(QTreeWidgetItem* fila, const QString& columna, const QString& previo) const {
    // IndiceColumna counts from 1: "Descripcion" at 3 reads cell 2. A column not found (0 or less)
    // keeps `previo`.
    const int n = IndiceColumna(columna);
    if (n == 1) return fila->text(0);
    if (n > 1) return fila->text(n - 1);
    return previo;
}

void Lib_FrmCons3::aceptar() {
    QString v;
    // The window closes as accepted only when the steps report they finished.
    const bool terminado = plataforma::ejecutarPasos(
        {
            [&] {
                // Check-box mode: one value per checked row. With no CampoDevuelto, the first
                // column's title is used.
                if (!CheckBoxes) return;
                if (CampoDevuelto.isEmpty() && ListView1_->columnCount() > 0)
                    CampoDevuelto = ListView1_->headerItem()->text(0);
                // A cancelled lookup leaves Valores released, so it is made again before
                // appending.
                if (!Valores) Valores = QStringList();
                for (int r = 0; r < ListView1_->topLevelItemCount(); ++r) {
                    QTreeWidgetItem* fila = ListView1_->topLevelItem(r);
                    if (fila->checkState(0) != Qt::Checked) continue;
                    v = valorDeColumna(fila, CampoDevuelto, v);
                    Valores->append(v);
                }
            },
            [&] {
                QTreeWidgetItem* fila = ListView1_->currentItem();
                // Single-pick mode needs a current row; without one ValorDevuelto keeps its value.
                if (CheckBoxes || !fila) return;
                if (CmpsDevueltos) {
                    if (!Valores) Valores = QStringList();
                    for (const QString& columna : *CmpsDevueltos) {
                        v = valorDeColumna(fila, columna, v);
                        Valores->append(v);
                    }
                }
                // With CampoDevuelto blank, the pick returns the last CmpsDevueltos value, or an
                // empty text.
                if (!CampoDevuelto.trimmed().isEmpty()) v = valorDeColumna(fila, CampoDevuelto, v);
                ValorDevuelto = v;
            },
        },
        [this](const RuntimeError& error) { return tratarError(error, QStringLiteral("cmdAceptar_Click")); });
    if (terminado) done(QDialog::Accepted);
}

void Lib_FrmCons3::nuevaBusqueda() {
    // SQLOriginal_ is the statement of the first load, so every F5 narrowing is dropped before the
    // reload.
    plataforma::ejecutarSaltandoErrores({
        [&] { SQL = SQLOriginal_; },
        [&] { cargar(); },
        [&] { CmbSearch_[0]->setFocus(Qt::OtherFocusReason); },
    });
}

void Lib_FrmCons3::nuevoRegistro() {
    // The table name (compared case-insensitively) chooses the maintenance target. Clients pass
    // "1" and suppliers "0" to the same target. Tables not listed, and rubros and unidades, go to
    // V_TA_TABLAS with the table's name.
    const QString tabla = TablaConsulta_.trimmed();
    const auto es = [&](std::initializer_list<const char*> nombres) {
        for (const char* nombre : nombres)
            if (tabla.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QString destino = QStringLiteral("SHELL:V_TA_TABLAS");
    QString parametro = tabla;
    if (es({"V_TA_RUBROS", "V_TA_UNIDAD"})) {
    } else if (es({"VT_CLIENTES"})) {
        destino = QStringLiteral("SHELL:V_MA_CLIENTES");
        parametro = QStringLiteral("1");
    } else if (es({"VT_PROVEEDORES"})) {
        destino = QStringLiteral("SHELL:V_MA_CLIENTES");
        parametro = QStringLiteral("0");
    } else if (es({"V_TA_Tecnicos"})) {
        destino = QStringLiteral("SHELL:V_TA_Tecnicos");
        parametro.clear();
    } else if (es({"V_TA_VENDEDORES"})) {
        destino = QStringLiteral("SHELL:V_TA_VENDEDORES");
        parametro.clear();
    } else if (es({"V_MA_ARTICULOS", "VT_MA_ARTICULOS"})) {
        destino = QStringLiteral("SHELL:V_MA_ARTICULOS");
        parametro.clear();
    }
    plataforma::ejecutarSaltandoErrores({[&] {
        // Mode 0; with no launcher nothing happens.
        if (lanzador) lanzador(destino, parametro, 0);
    }});
}

void Lib_FrmCons3::marcarTodos() {
    // A list without check boxes shows none, whatever the button does.
    if (!CheckBoxes) return;
    // Each row's mark is inverted rather than all set: with three rows and one checked, two end
    // checked and one unchecked.
    for (int r = 0; r < ListView1_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* fila = ListView1_->topLevelItem(r);
        fila->setFlags(fila->flags() | Qt::ItemIsUserCheckable);
        fila->setCheckState(0, fila->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void Lib_FrmCons3::informarFaltante() {
    QTreeWidgetItem* fila = ListView1_->currentItem();
    // With no current row the question still shows, with an empty code and description.
    const QString id = fila ? valorDeColumna(fila, QStringLiteral("idarticulo"), QString()) : QString();
    const QString d = fila ? valorDeColumna(fila, QStringLiteral("Descripcion"), QString()) : QString();
    const int respuesta = global_.dialogos.mensaje(
        QStringLiteral("Desea informar el articulo ") + id.trimmed() + u' ' + d.trimmed() + QStringLiteral("\r\n") +
            QStringLiteral("como un faltante de stock?"),
        plataforma::estilo::Pregunta | plataforma::estilo::SiNo, QStringLiteral("Atención!"));
    if (respuesta != plataforma::respuesta::Si) return;
    // Every value goes through comillasSql. The article code passes through codigo() with 25, and
    // the time is in the regional format.
    const QString sentencia =
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values('") +
        datos::comillasSql(ado::FormatoRegional::textoFechaHora(QDateTime::currentDateTime())) + QStringLiteral("','") +
        datos::comillasSql(global_.gUtilidades.codigo(id, 25)) + QStringLiteral("','") +
        datos::comillasSql(d.trimmed()) + QStringLiteral("','") + datos::comillasSql(global_.DB.gUsuario) +
        QStringLiteral("')");
    // Runs on the main session even when UsarUDBC chose the second one.
    global_.DB.EjecutaConsultaSQL(sentencia);
}

// ---------------------------------------------------------------------------
// Closing

void Lib_FrmCons3::vaciar() {
    // The next load uses the main session unless UsarUDBC is set again.
    UsarUDBC = false;
    GrabarAnchos();
    ListView1_->clear();
}

void Lib_FrmCons3::GrabarAnchos() {
    // Saved only when asked and when the statement named a table after "from".
    if (!GrabarCfg || TablaConsulta_.isEmpty()) return;
    QVector<double> anchos;
    // Widths in twips, in column order, keyed by the table name.
    for (int j = 0; j < ListView1_->columnCount(); ++j) anchos << twips::desdePixeles(ListView1_->columnWidth(j));
    const ArchivoAnchos archivo(global_.gUtilidades.carpeta(plataforma::carpetaAplicacion()));
    // A failed write throws error 75 with the file's path.
    if (!archivo.grabar(TablaConsulta_, anchos))
        throw RuntimeError(
            75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo.ruta(),
            QStringLiteral("GrabarAnchos"));
}

}  // namespace consultas
