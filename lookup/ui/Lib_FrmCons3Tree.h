#pragma once

#include "lookup/core/DatosDelArbol.h"
#include "lookup/ui/VentanaConsulta.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

class QComboBox;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace consultas {

// The suite's tree lookup window, "Consulta...": runs one statement and shows
// its rows as a tree of codes under the root "Consulta...", a code hanging
// under the code it extends. The article families (V_TA_FAMILIAS) are built
// from a fixed statement of their own (DatosDelArbol runs the statements).
// The lookup class hands it a request with SQL, CampoDevuelto and
// CheckBoxes, calls cargar() (or just exec(), which loads first), shows it
// modally and reads ValorDevuelto and Valores once the window has hidden
// itself.
//
// Controls carry their suite names as objectName: picFields, CmbSearch_0,
// TreeV, Frame1, cmdAceptar, cmdCancelar, CmdNueva. Every node holds its key
// ("A" + code; the root "A") in its data (column 0, role Qt::UserRole).
class Lib_FrmCons3Tree : public VentanaConsulta {
    Q_OBJECT
public:
    // Of the request's properties the tree reads SQL (rewritten by the builds
    // and searches), CampoDevuelto ("IDFAMILIA", "IDPOSICION" or "CODIGO")
    // and CheckBoxes, and gives back ValorDevuelto and Valores.
    explicit Lib_FrmCons3Tree(sesion::Global& global, QWidget* padre = nullptr);
    Lib_FrmCons3Tree(sesion::Global& global, const SolicitudConsulta& solicitud, QWidget* padre = nullptr);
    ~Lib_FrmCons3Tree() override;

    // ---- Public operations
    void cargar() override;     // the window's load (runs again after every F5)
    void ArmarTreeVFamilias();  // the family build

    // The commands, as the buttons and keys run them.
    void aceptar() override;  // cmdAceptar, Enter, double click
    void nuevaBusqueda();     // CmdNueva
    void buscarEnBase();      // F5 in the search box

    // ---- Controls
    QWidget* picFields() const { return picFields_; }
    QComboBox* CmbSearch() const { return CmbSearch_; }
    QTreeWidget* TreeV() const { return TreeV_; }
    QFrame* Frame1() const { return Frame1_; }
    QPushButton* cmdAceptar() const { return cmdAceptar_; }
    QPushButton* cmdCancelar() const { return cmdCancelar_; }
    QPushButton* CmdNueva() const { return CmdNueva_; }

    // The node with that key, or nullptr; the nodes in the order they were
    // added, the root first.
    QTreeWidgetItem* nodo(const QString& clave) const;
    const QVector<QTreeWidgetItem*>& nodos() const { return nodos_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // The closing empties the tree.
    void vaciar() override;

private:
    void crearControles();
    void armarSegunSentencia();
    void ArmarTreeVAutomatico();
    void vaciarArbol();
    void iniciarArbol();
    void armarFilas(
        const QString& rutina, const std::function<QVector<DatosDelArbol::Fila>()>& leer,
        const std::function<void(const DatosDelArbol::Fila&)>& agregar);
    void prepararNodo(QTreeWidgetItem* nodo, const QString& clave, const QString& texto);
    QTreeWidgetItem* agregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto);
    QTreeWidgetItem* padreAutomatico(const QString& clave) const;
    void buscarEnArbol(const QString& texto);
    void propagarMarca(QTreeWidgetItem* nodo);
    void aceptarMarcados();
    void aceptarSeleccionado();

    DatosDelArbol datos_;

    QWidget* picFields_ = nullptr;
    QComboBox* CmbSearch_ = nullptr;
    QTreeWidget* TreeV_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QPushButton* CmdNueva_ = nullptr;

    QVector<QTreeWidgetItem*> nodos_;                   // in the order they were added
    QHash<QString, QTreeWidgetItem*> claves_;           // by key
    QHash<QString, QTreeWidgetItem*> primeraPorClave_;  // by key in small letters, the first one
    bool propagando_ = false;
};

}  // namespace consultas
