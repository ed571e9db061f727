// The lookup window's searching and keys: what typing in a search box or
// in the list does.

#include "lookup/ui/Lib_FrmCons3.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "lookup/core/BusquedaEnBase.h"
#include "lookup/ui/MedidasConsulta.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ui/Twips.h"
#include "session/core/Global.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>
#include <QTreeWidget>
#include <algorithm>

namespace consultas {

using plataforma::RuntimeError;

namespace {

// Thrown by columnaCantidad when there is no quantity column or no current row; teclaDeLista hands
// it to tratarError.
constexpr long ErrorIndice = 35600;  // a list cell that does not exist

// IndiceColumna compares header titles with this after trimming and ignoring case, so the quantity
// column is found by its title, not by its position.
const QString TituloCantidad = QStringLiteral("**Cantidad**");

// A quantity as "########0.00" (or "########0.0") writes it: the
// workstation's decimal separator, never a thousands separator.
QString textoCantidad(double cantidad, int decimales) {
    // A copy of the system locale with grouping turned off, so 1234.5 with two decimals becomes
    // "1234.50" or "1234,50" and never "1,234.50".
    QLocale region = QLocale::system();
    region.setNumberOptions(QLocale::OmitGroupSeparator);
    return region.toString(cantidad, 'f', decimales);
}

}  // namespace

// ---------------------------------------------------------------------------
// Searching

int Lib_FrmCons3::Busqueda(int Clave, const QString& QueValor) {
    // Each cell is matched on its prefix, ignoring case and outer spaces: "ab" matches "  ABC ".
    // The result is the 1-based row, or 0 if nothing matches. An empty search matches the first
    // row when there is one.
    const QString buscado = QueValor.trimmed();
    for (int r = 0; r < ListView1_->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* fila = ListView1_->topLevelItem(r);
        const QString celda = fila->text(Clave < 1 ? 0 : Clave).trimmed();
        if (celda.left(buscado.size()).compare(buscado, Qt::CaseInsensitive) == 0) return r + 1;
    }
    return 0;
}

// Returns a 1-based column, with 0 meaning not found; callers subtract 1.
int Lib_FrmCons3::IndiceColumna(const QString& Columna) const {
    const QTreeWidgetItem* titulos = ListView1_->headerItem();
    for (int j = 0; j < ListView1_->columnCount(); ++j)
        if (titulos->text(j).trimmed().compare(Columna.trimmed(), Qt::CaseInsensitive) == 0) return j + 1;
    return 0;
}

void Lib_FrmCons3::busquedaEnLista(int indice) {
    QComboBox* caja = CmbSearch(indice);
    // When there are no columns yet, box 0 may still search. Any box beyond the current column
    // count does nothing.
    if (!caja || indice >= std::max(1, ListView1_->columnCount())) return;
    const int fila = Busqueda(indice, caja->currentText().trimmed());
    // Busqueda counts rows from 1, so the item is at fila - 1.
    if (fila > 0) {
        QTreeWidgetItem* item = ListView1_->topLevelItem(fila - 1);
        ListView1_->setCurrentItem(item);
        ListView1_->scrollToItem(item);
    }
}

void Lib_FrmCons3::buscarEnBase(int indice) {
    QComboBox* caja = CmbSearch(indice);
    if (!caja) return;
    // Two steps in order: first narrow SQL with this box's condition, then clear the box and
    // reload the list with the narrowed SQL.
    plataforma::ejecutarSaltandoErrores({
        [&] {  // 1.-6.
            QString texto = caja->currentText();
            BusquedaEnBase::Coincidencia coincidencia = BusquedaEnBase::Coincidencia::PalabrasEnOrden;
            // With LIKE queries the text is passed unchanged and each word must appear in order.
            // Otherwise the match is a prefix match, with "*" rewritten as "%".
            if (!CfgUsaConsultaLIKE) {
                // "*" is the user's wildcard; the box shows it as the server reads it.
                texto = global_.gUtilidades.reemplazar(texto, QStringLiteral("*"), QStringLiteral("%"));
                // The blocker keeps editTextChanged from running busquedaEnLista on the rewritten
                // text.
                const QSignalBlocker sinBusqueda(caja);
                caja->setEditText(texto);
                coincidencia = BusquedaEnBase::Coincidencia::EmpiezaCon;
            }
            // The box's "tag" property names the field the condition applies to. SQL is replaced
            // by the result's SQL, so each F5 adds one more condition.
            SQL = BusquedaEnBase::agregarCondicion(SQL, caja->property("tag").toString(), texto, coincidencia).SQL;
        },
        [&] {
            // Clearing the box fires editTextChanged. With empty text, busquedaEnLista then
            // selects the first row of whatever is loaded at that moment.
            caja->setEditText(QString());
            cargar();
        },
    });
}

void Lib_FrmCons3::ordenarPorColumna(int columna) {
    plataforma::ejecutarSaltandoErrores({[&] {
        ordenado_ = true;
        columnaOrden_ = columna;
        // The direction flips on every click, whichever column is clicked. A column sorted
        // ascending, followed by a click on a different column, sorts that new column descending.
        ordenOrden_ = ordenOrden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        ListView1_->sortItems(columnaOrden_, ordenOrden_);
    }});
}

// ---------------------------------------------------------------------------
// Keys

bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* evento) {
    // The index is -1 for any object that is not one of the search boxes.
    const int indice = CmbSearch_.indexOf(qobject_cast<QComboBox*>(objeto));
    if (indice >= 0) {
        if (evento->type() == QEvent::FocusIn) {
            // ColumnaActual_ remembers the last box that had focus. escribirEnBusqueda sends keys
            // typed in the list to that box.
            ColumnaActual_ = indice;
            colorDeFondo(CmbSearch_[indice], QColor(0, 255, 255));
        } else if (evento->type() == QEvent::FocusOut) {
            colorDeFondo(CmbSearch_[indice], Qt::white);
        } else if (evento->type() == QEvent::KeyPress) {
            // Returning true keeps the key from reaching the box itself.
            return teclaDeBusqueda(indice, static_cast<QKeyEvent*>(evento));
        }
    } else if (objeto == ListView1_ && evento->type() == QEvent::KeyPress) {
        return teclaDeLista(static_cast<QKeyEvent*>(evento));
    }
    return VentanaConsulta::eventFilter(objeto, evento);
}

// F12 reports a missing article; Enter and Esc are both windows' own.
void Lib_FrmCons3::keyPressEvent(QKeyEvent* evento) {
    // When EsArticulos_ is false, F12 goes on to the base window like any other key.
    if (evento->key() == Qt::Key_F12 && EsArticulos_) {
        informarFaltante();
        return;
    }
    VentanaConsulta::keyPressEvent(evento);
}

bool Lib_FrmCons3::teclaDeBusqueda(int indice, QKeyEvent* evento) {
    // Keys taken by teclaDeCierre are consumed before any of the keys below.
    if (teclaDeCierre(evento)) return true;
    switch (evento->key()) {
        case Qt::Key_F5: buscarEnBase(indice); return true;
        case Qt::Key_F12:
            if (!EsArticulos_) return false;
            informarFaltante();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            // The list's key handling has nothing to do for these; the list
            // then moves its selection itself.
            ListView1_->setFocus(Qt::OtherFocusReason);
            // The copy has no modifiers, so Shift+Down reaches the list as a plain Down.
            QKeyEvent copia(QEvent::KeyPress, evento->key(), Qt::NoModifier);
            QApplication::sendEvent(ListView1_, &copia);
            return true;
        }
        default: return false;
    }
}

bool Lib_FrmCons3::teclaDeLista(QKeyEvent* evento) {
    const int tecla = evento->key();
    const bool shift = evento->modifiers() & Qt::ShiftModifier;
    bool consumida = false;
    plataforma::ejecutarPaso(
        [&] {
            // Returning here leaves consumida false, so the list handles Space itself and toggles
            // the row's check box.
            if (tecla == Qt::Key_Space && CheckBoxes) return;
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // consumida is set before each call, so a key still counts as consumed when the
                // call throws, for example ErrorIndice from columnaCantidad.
                consumida = true;
                aceptar();
            } else if (tecla == Qt::Key_Insert && shift && UsaCantidades) {
                consumida = true;
                pedirCantidad();
            } else if (tecla == Qt::Key_Insert && !shift && UsaCantidades) {
                consumida = true;
                sumarCantidad(1);
            } else if (tecla == Qt::Key_Delete && !shift && UsaCantidades) {
                consumida = true;
                sumarCantidad(-1);
            } else if (tecla == Qt::Key_Backspace) {
                consumida = true;
                escribirEnBusqueda(QString(), true);
            } else if (evento->modifiers() & Qt::KeypadModifier && tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
                consumida = true;
                escribirEnBusqueda(QString(QChar(tecla)), false);
            } else if ((tecla >= 47 && tecla <= 93) || tecla == Qt::Key_Space) {
                consumida = true;
                escribirEnBusqueda(QString(QChar(tecla)), false);
            }
        },
        [this](const RuntimeError& error) { return tratarError(error, QStringLiteral("ListView1_KeyDown")); });
    return consumida;
}

void Lib_FrmCons3::escribirEnBusqueda(const QString& texto, bool borrarUltimo) {
    // Focus then moves to the box, so the keys that follow are typed there directly.
    QComboBox* caja = CmbSearch(ColumnaActual_);
    if (!caja) return;
    QString actual = caja->currentText();
    // chop(1) on an empty text leaves it empty.
    if (borrarUltimo)
        actual.chop(1);
    else
        actual += texto;
    caja->setEditText(actual);
    caja->setFocus(Qt::OtherFocusReason);
}

int Lib_FrmCons3::columnaCantidad() const {
    // A missing "**Cantidad**" column gives -1 here and throws.
    const int q = IndiceColumna(TituloCantidad) - 1;
    if (q < 0 || !ListView1_->currentItem())
        throw RuntimeError(ErrorIndice, QStringLiteral("Índice fuera de los límites"), QStringLiteral("ListView1"));
    return q;
}

void Lib_FrmCons3::pedirCantidad() {
    const int q = columnaCantidad();
    QTreeWidgetItem* fila = ListView1_->currentItem();
    const QString respuesta = global_.dialogos.entrada(
        QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("Carga de Datos"), fila->text(q));
    // An answer of 0, no answer or a cancelled box leaves the row as it was.
    const double cantidad = global_.gUtilidades.importe(respuesta).aDouble();
    if (cantidad == 0) return;
    // An answer of 3 is written as "3.00" (or "3,00"), and the row is checked.
    fila->setText(q, textoCantidad(cantidad, 2));
    fila->setCheckState(0, Qt::Checked);
}

void Lib_FrmCons3::sumarCantidad(double cuanto) {
    const int q = columnaCantidad();
    QTreeWidgetItem* fila = ListView1_->currentItem();
    // The cell is read back with importe and the step is added. "2.0" plus 1 is written as "3.0",
    // with one decimal.
    const double cantidad = global_.gUtilidades.importe(fila->text(q)).aDouble() + cuanto;
    fila->setText(q, textoCantidad(cantidad, 1));
    // Adding always checks the row. Subtracting unchecks it only at zero or below; there the cell
    // is set to the literal "0.00". For example, Delete on "1.0" gives 0.
    if (cuanto > 0) {
        fila->setCheckState(0, Qt::Checked);
    } else if (cantidad <= 0) {
        fila->setCheckState(0, Qt::Unchecked);
        fila->setText(q, QStringLiteral("0.00"));
    }
}

}  // namespace consultas
