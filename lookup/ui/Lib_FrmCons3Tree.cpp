/*
 * Runs a lookup as a modal tree dialog whose nodes are keyed "A" plus a code, with "A" as the
 * root. cargar resets the results, empties the tree and picks the family build or the automatic
 * build from the statement. Both builds go through armarFilas, and each node is registered through
 * prepararNodo into three indexes that must stay in step: nodos_, claves_ and primeraPorClave_.
 * Typing selects a matching node, F5 narrows the statement and reloads, and accepting returns
 * either the checked nodes' values in Valores or the selected node's value in ValorDevuelto.
 */
#include "lookup/ui/Lib_FrmCons3Tree.h"

#include "lookup/core/BusquedaEnBase.h"
#include "lookup/ui/BotonesConsulta.h"
#include "platform/Pasos.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ValidadorSinControles.h"
#include "session/core/Global.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace twips = plataforma::twips;

namespace consultas {

using plataforma::RuntimeError;

namespace {

constexpr long ClaveRepetida = 35602;        // a node key that is already in the tree
constexpr long ElementoInexistente = 35601;  // a parent key that is not in the tree
constexpr long SinObjeto = 91;               // no node selected
constexpr int NivelesPropagados = 6;

// Every node stores its key in column 0 under Qt::UserRole; prepararNodo is where it is set.
QString claveDe(const QTreeWidgetItem* nodo) { return nodo->data(0, Qt::UserRole).toString(); }

// Drops the leading "A" of the key. For example, "A0102" gives "0102", and the root "A" gives an
// empty code.
QString codigoDe(const QTreeWidgetItem* nodo) { return claveDe(nodo).mid(1); }

}  // namespace

// Delegates with an empty default request.
Lib_FrmCons3Tree::Lib_FrmCons3Tree(sesion::Global& global, QWidget* padre)
    : Lib_FrmCons3Tree(global, SolicitudConsulta(), padre) {}

// Controls are built here, but nothing is read from the database until cargar runs, either called
// directly or on the first show.
Lib_FrmCons3Tree::Lib_FrmCons3Tree(sesion::Global& global, const SolicitudConsulta& solicitud, QWidget* padre)
    : VentanaConsulta(global, solicitud, padre), datos_(global.DB, global.gUtilidades) {
    crearControles();
}

// Emptying runs here and not in the base destructor, because by then the virtual vaciar would no
// longer reach this class.
Lib_FrmCons3Tree::~Lib_FrmCons3Tree() { descargarAlDestruir(); }

// The design sizes grow with a font larger than the design one. A screen
// too small for them takes what it lacks from the tree, which scrolls.
void Lib_FrmCons3Tree::crearControles() {
    // Every design measure is in twips and is scaled by the window font before conversion to
    // pixels.
    const double escala = twips::escalaDeLetra(font());
    const auto aPixeles = [escala](double medida) { return twips::aPixeles(medida, escala); };
    const QSize diseno(aPixeles(5910), aPixeles(4755));
    const QSize tamano = plataforma::ui::LugarEnPantalla::acotado(*this, diseno);
    // The screen's shortfall on each axis. It is taken from the panel, search box and tree widths,
    // from the panel and tree heights, and from the button frame's top, so the buttons stay
    // visible.
    const QSize falta = diseno - tamano;
    setFixedSize(tamano);
    picFields_ = new QWidget(this);
    picFields_->setObjectName(QStringLiteral("picFields"));
    picFields_->setGeometry(0, 0, aPixeles(5955) - falta.width(), aPixeles(4185) - falta.height());

    CmbSearch_ = new QComboBox(picFields_);
    CmbSearch_->setObjectName(QStringLiteral("CmbSearch_0"));
    CmbSearch_->setEditable(true);
    CmbSearch_->setInsertPolicy(QComboBox::NoInsert);
    plataforma::ui::ValidadorSinControles::en(*CmbSearch_);
    CmbSearch_->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    CmbSearch_->setGeometry(0, 0, aPixeles(5895) - falta.width(), aPixeles(330));
    // The filter routes this box's keys to eventFilter.
    CmbSearch_->installEventFilter(this);
    // Searches live on each edit; choosing an item from the list searches its text too.
    connect(CmbSearch_, &QComboBox::editTextChanged, this, [this](const QString& texto) { buscarEnArbol(texto); });
    connect(CmbSearch_, &QComboBox::activated, this, [this] { buscarEnArbol(CmbSearch_->currentText()); });

    TreeV_ = new QTreeWidget(picFields_);
    TreeV_->setObjectName(QStringLiteral("TreeV"));
    TreeV_->setHeaderHidden(true);
    TreeV_->setColumnCount(1);
    TreeV_->setRootIsDecorated(true);
    TreeV_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeV_->setGeometry(0, aPixeles(330), aPixeles(5895) - falta.width(), aPixeles(3705) - falta.height());
    connect(TreeV_, &QTreeWidget::itemDoubleClicked, this, [this] { aceptar(); });
    // A user's click on a check box fires itemChanged, which marks the node's descendants.
    // Programmatic changes in prepararNodo and vaciarArbol block signals to avoid this.
    connect(TreeV_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* nodo) { propagarMarca(nodo); });

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(0, aPixeles(4095) - falta.height(), aPixeles(6180) - falta.width(), aPixeles(615));
    const BotonesConsulta botones = BotonesConsulta::crear(Frame1_);
    cmdAceptar_ = botones.aceptar;
    cmdCancelar_ = botones.cancelar;
    CmdNueva_ = botones.nueva;
    cmdAceptar_->setGeometry(aPixeles(120), aPixeles(60), aPixeles(1695), aPixeles(495));
    cmdCancelar_->setGeometry(aPixeles(2040), aPixeles(60), aPixeles(1695), aPixeles(495));
    CmdNueva_->setGeometry(aPixeles(3915), aPixeles(60), aPixeles(1695), aPixeles(495));
    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(CmdNueva_, &QPushButton::clicked, this, [this] { nuevaBusqueda(); });

    // For a screen reader: the search box and the tree by what they do.
    const QString buscar = QStringLiteral("Buscar");
    CmbSearch_->setAccessibleName(buscar);
    if (CmbSearch_->lineEdit()) CmbSearch_->lineEdit()->setAccessibleName(buscar);
    CmbSearch_->setAccessibleDescription(QStringLiteral("Selecciona la primera rama que contiene el texto escrito."));
    TreeV_->setAccessibleName(QStringLiteral("Árbol de la consulta"));
    TreeV_->setAccessibleDescription(QStringLiteral("Enter devuelve la rama seleccionada."));
    plataforma::ui::LugarEnPantalla::mantener(*this);
}

QTreeWidgetItem* Lib_FrmCons3Tree::nodo(const QString& clave) const { return claves_.value(clave); }

// ---------------------------------------------------------------------------
// Load and builds

void Lib_FrmCons3Tree::cargar() {
    // Marks the window as loaded, so showEvent does not load it again and the next close empties
    // it.
    empezarCarga();
    // Errors in any step are handed to tratarError under the routine name "FORM_LOAD".
    plataforma::ejecutarPasos(
        {
            [&] { Valores = QStringList(); },
            [&] { vaciarArbol(); },
            [&] {},  // 3. each node gets its check box as it is added
            [&] { armarSegunSentencia(); },
        },
        [this](const RuntimeError& error) { return tratarError(error, QStringLiteral("FORM_LOAD")); });
}

void Lib_FrmCons3Tree::armarSegunSentencia() {
    // DatosDelArbol decides from the statement text alone whether it is the families statement.
    if (DatosDelArbol::esDeFamilias(SQL))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::vaciarArbol() {
    // The three indexes hold pointers to items that clear() deletes, so they are emptied together.
    // Signals stay blocked while clearing.
    const QSignalBlocker sinSenales(TreeV_);
    TreeV_->clear();
    nodos_.clear();
    claves_.clear();
    primeraPorClave_.clear();
}

void Lib_FrmCons3Tree::iniciarArbol() {
    vaciarArbol();
    TreeV_->setRootIsDecorated(true);
    auto* raiz = new QTreeWidgetItem(TreeV_);
    // The root's key "A" is the parent that every automatic key can fall back on, since all those
    // keys begin with "A".
    prepararNodo(raiz, QStringLiteral("A"), QStringLiteral("Consulta..."));
    raiz->setExpanded(true);
}

void Lib_FrmCons3Tree::prepararNodo(QTreeWidgetItem* nodo, const QString& clave, const QString& texto) {
    // setCheckState would otherwise emit itemChanged and start propagarMarca for a node still
    // being built.
    const QSignalBlocker sinSenales(TreeV_);
    nodo->setText(0, texto);
    nodo->setData(0, Qt::UserRole, clave);
    if (CheckBoxes) {
        nodo->setFlags(nodo->flags() | Qt::ItemIsUserCheckable);
        nodo->setCheckState(0, Qt::Unchecked);
    } else {
        nodo->setFlags(nodo->flags() & ~Qt::ItemIsUserCheckable);
    }
    nodos_.append(nodo);
    // claves_ is exact and case-sensitive, so "A01" and "a01" are both accepted as distinct keys.
    claves_.insert(clave, nodo);
    // Among keys differing only in letter case the first one added stays.
    if (!primeraPorClave_.contains(clave.toLower())) primeraPorClave_.insert(clave.toLower(), nodo);
}

QTreeWidgetItem* Lib_FrmCons3Tree::agregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto) {
    // Both checks run before the item is created, so a rejected row leaves no node behind. A
    // missing parent is reported with 35601 and an exact duplicate key with 35602.
    if (!padre) throw RuntimeError(ElementoInexistente, QStringLiteral("Elemento no encontrado"));
    if (claves_.contains(clave))
        throw RuntimeError(ClaveRepetida, QStringLiteral("La clave no es única en la colección"));
    auto* nodo = new QTreeWidgetItem(padre);
    prepararNodo(nodo, clave, texto);
    return nodo;
}

void Lib_FrmCons3Tree::armarFilas(
    const QString& rutina, const std::function<QVector<DatosDelArbol::Fila>()>& leer,
    const std::function<void(const DatosDelArbol::Fila&)>& agregar) {
    const auto tratar = [&](const RuntimeError& error) { return tratarError(error, rutina); };
    QVector<DatosDelArbol::Fila> filas;
    // The tree is reset to just its root before reading the rows; if either step fails, nothing
    // more is added.
    if (!plataforma::ejecutarPasos({[&] { iniciarArbol(); }, [&] { filas = leer(); }}, tratar)) return;
    // Each row is added in its own step. The first failing row ends the build, and the rows before
    // it stay in the tree.
    for (const DatosDelArbol::Fila& fila : filas)
        if (!plataforma::ejecutarPaso([&] { agregar(fila); }, tratar)) return;
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    armarFilas(
        QStringLiteral("ArmarTreeVFamilias"), [&] { return datos_.familias(SQL); },
        [&](const DatosDelArbol::Fila& fila) {
            // The parent is looked up by exact key. If the parent's row has not been added yet,
            // the parent is null and agregarNodo rejects the row.
            const DatosDelArbol::Rama rama = datos_.ramaDeFamilia(fila);
            agregarNodo(
                claves_.value(QStringLiteral("A") + rama.pariente), QStringLiteral("A") + rama.codigo, rama.texto);
        });
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    armarFilas(
        QStringLiteral("ArmarTreeVAutomatico"), [&] { return datos_.filas(SQL); },
        [&](const DatosDelArbol::Fila& fila) {
            const DatosDelArbol::Rama rama = datos_.ramaAutomatica(fila);
            const QString clave = QStringLiteral("A") + rama.codigo;
            // The parent is found by key prefix, so rows must arrive with shorter codes before
            // longer ones that extend them.
            agregarNodo(padreAutomatico(clave), clave, rama.texto);
        });
}

// The node whose key is the longest beginning of `clave` (any letter case);
// among keys differing only in case, the one added first. Looking up each
// beginning of the key finds the same parent as comparing with every node,
// without the work growing with the size of the tree.
QTreeWidgetItem* Lib_FrmCons3Tree::padreAutomatico(const QString& clave) const {
    const QString minusculas = clave.toLower();
    // Tries the whole key first, then one character shorter each time. For example, with nodes "A"
    // and "A01", the key "A0102" tries "a0102" and "a010", then finds "a01". The whole length can
    // only match a key that differs in letter case, because exact duplicates are rejected later.
    for (qsizetype largo = minusculas.size(); largo >= 1; --largo)
        if (QTreeWidgetItem* hallado = primeraPorClave_.value(minusculas.left(largo))) return hallado;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Finding and searching

void Lib_FrmCons3Tree::buscarEnArbol(const QString& texto) {
    plataforma::ejecutarSaltandoErrores({[&] {
        // Walks nodes in insertion order, so the first match is the earliest added node, starting
        // with the root.
        for (QTreeWidgetItem* nodo : nodos_) {
            const QString textoNodo = nodo->text(0);
            // Text is split at its first dash. For "0102 - Tornillos", the code is "0102" and the
            // description is "Tornillos". Text without a dash is all description. Either part
            // matches if it begins with the typed text, ignoring case.
            const qsizetype guion = textoNodo.indexOf(u'-');
            const QString codigo = guion < 0 ? QString() : textoNodo.left(guion).trimmed();
            const QString descripcion = guion < 0 ? textoNodo.trimmed() : textoNodo.mid(guion + 1).trimmed();
            if (codigo.startsWith(texto, Qt::CaseInsensitive) || descripcion.startsWith(texto, Qt::CaseInsensitive)) {
                TreeV_->setCurrentItem(nodo);
                TreeV_->scrollToItem(nodo);
                return;
            }
        }
    }});
}

void Lib_FrmCons3Tree::buscarEnBase() {
    plataforma::ejecutarSaltandoErrores({
        [&] { CmbSearch_->setProperty("tag", QStringLiteral("Descripcion")); },
        [&] {  // 2.-4.
            // Adds a "contains" condition to the current statement, so successive F5 searches keep
            // narrowing it.
            SQL = BusquedaEnBase::agregarCondicion(
                      SQL, CmbSearch_->property("tag").toString(), CmbSearch_->currentText(),
                      BusquedaEnBase::Coincidencia::Contiene)
                      .SQL;
        },
        [&] { CmbSearch_->setEditText(QString()); },
        [&] { cargar(); },
    });
}

void Lib_FrmCons3Tree::nuevaBusqueda() {
    // Rebuilds from the statement as it stands, including any conditions F5 has added.
    plataforma::ejecutarSaltandoErrores({[&] { armarSegunSentencia(); }});
}

// ---------------------------------------------------------------------------
// Keys and check marks

bool Lib_FrmCons3Tree::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == CmbSearch_ && evento->type() == QEvent::KeyPress) {
        // Enter and Esc are handled by the base first; returning true keeps the combo box from
        // also acting on them.
        if (teclaDeCierre(static_cast<QKeyEvent*>(evento))) return true;
        switch (static_cast<QKeyEvent*>(evento)->key()) {
            case Qt::Key_F5: buscarEnBase(); return true;
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_PageDown:
            // These keys move focus to the tree and are consumed, so the combo box does not step
            // through its own items.
            case Qt::Key_PageUp: TreeV_->setFocus(Qt::OtherFocusReason); return true;
            default: break;
        }
    }
    return VentanaConsulta::eventFilter(objeto, evento);
}

void Lib_FrmCons3Tree::propagarMarca(QTreeWidgetItem* nodo) {
    // The flag stops the checkState changes made below from re-entering through itemChanged.
    if (propagando_ || !CheckBoxes) return;
    propagando_ = true;
    const Qt::CheckState estado = nodo->checkState(0);
    const std::function<void(QTreeWidgetItem*, int)> bajar = [&](QTreeWidgetItem* padre, int nivel) {
        // With bajar(nodo, 1), children of levels 1 to 6 receive the state; a call at level 7
        // returns at once. For example, a node six generations below is marked, but the seventh
        // generation keeps its state.
        if (nivel > NivelesPropagados) return;
        for (int i = 0; i < padre->childCount(); ++i) {
            padre->child(i)->setCheckState(0, estado);
            bajar(padre->child(i), nivel + 1);
        }
    };
    bajar(nodo, 1);
    propagando_ = false;
}

// ---------------------------------------------------------------------------
// Accept and cancel

void Lib_FrmCons3Tree::aceptarMarcados() {
    // An unset Valores becomes an empty list; values already in it are kept and the checked ones
    // appended.
    if (!Valores) Valores = QStringList();
    for (QTreeWidgetItem* nodo : nodos_) {
        if (nodo->checkState(0) != Qt::Checked) continue;
        // A checked node whose code yields no value adds nothing.
        if (const std::optional<QString> valor = datos_.valorMarcado(CampoDevuelto, codigoDe(nodo)))
            Valores->append(*valor);
    }
}

void Lib_FrmCons3Tree::aceptarSeleccionado() {
    QTreeWidgetItem* seleccionado = TreeV_->currentItem();
    // With nothing selected, error 91 goes to tratarError and the window stays open.
    if (!seleccionado) throw RuntimeError(SinObjeto, QStringLiteral("Variable de objeto no establecida"));
    // If no value is found, ValorDevuelto is left as it was.
    if (const std::optional<QString> valor = datos_.valorElegido(CampoDevuelto, codigoDe(seleccionado)))
        ValorDevuelto = *valor;
}

void Lib_FrmCons3Tree::aceptar() {
    const bool terminado = plataforma::ejecutarPasos(
        {
            [&] {
                if (CheckBoxes)
                    aceptarMarcados();
                else
                    aceptarSeleccionado();
            },
        },
        [this](const RuntimeError& error) { return tratarError(error, QStringLiteral("cmdAceptar_Click")); });
    // The dialog closes as accepted only if the step finished; after a handled error it remains
    // open.
    if (terminado) done(QDialog::Accepted);
}

void Lib_FrmCons3Tree::vaciar() { vaciarArbol(); }

}  // namespace consultas
