#pragma once

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace prueba {

// A window as a screen reader finds it: Qt's accessibility interfaces walked
// from the window down, as the AT-SPI bridge hands them to the reader. What
// a cell of a list or table says is read too, for the first rows (a list of
// thousands would cost thousands of interfaces). Only in the header, so that
// the support library needs no windows.
class ArbolAccesible {
public:
    struct Nodo {
        int nivel = 0;
        QAccessible::Role rol = QAccessible::NoRole;
        QString nombre;
        QString descripcion;
        QString rotulo;  // the texts of the labels that name it (the "labelled by" relation)
        QString objeto;  // the widget's objectName, when the node is a widget
        bool enfocable = false;
        bool visible = true;
    };

    static constexpr int FilasLeidas = 3;

    explicit ArbolAccesible(QWidget& ventana) { recorrer(QAccessible::queryAccessibleInterface(&ventana), 0); }

    const QList<Nodo>& nodos() const { return nodos_; }

    // The roles of the controls a user works with: a screen reader must
    // have a name to say for each.
    static bool esControl(QAccessible::Role rol) {
        switch (rol) {
            case QAccessible::PushButton:
            case QAccessible::CheckBox:
            case QAccessible::RadioButton:
            case QAccessible::EditableText:
            case QAccessible::ComboBox:
            case QAccessible::SpinBox:
            case QAccessible::Table:
            case QAccessible::Tree:
            case QAccessible::List:
            case QAccessible::PageTab:
            case QAccessible::Chart:
            case QAccessible::Slider:
            case QAccessible::ButtonMenu:
            case QAccessible::ButtonDropDown:
            case QAccessible::Graphic: return true;
            default: return false;
        }
    }

    // The items of lists and tables: they take the focus too, but are read
    // by their texts, checked apart.
    static bool esElemento(QAccessible::Role rol) {
        return rol == QAccessible::Cell || rol == QAccessible::ListItem || rol == QAccessible::TreeItem ||
               rol == QAccessible::Row || rol == QAccessible::ColumnHeader || rol == QAccessible::RowHeader;
    }

    // Every visible control, or anything else that takes the focus, without
    // a name: "PushButton cmdSalir". A combo box's name is its value (Qt on
    // Linux names it by its "labelled by" relation instead): it needs a label
    // or a description that says what it is for.
    QStringList sinNombre() const {
        QStringList faltan;
        for (const Nodo& n : nodos_) {
            const bool nombrado = n.rol == QAccessible::ComboBox
                                      ? !n.rotulo.trimmed().isEmpty() || !n.descripcion.trimmed().isEmpty()
                                      : !n.nombre.trimmed().isEmpty();
            if (!n.visible || esElemento(n.rol) || nombrado) continue;
            if (esControl(n.rol) || n.enfocable)
                faltan << QStringLiteral("%1 %2").arg(
                    rol(n.rol), n.objeto.isEmpty() ? QStringLiteral("(sin objectName)") : n.objeto);
        }
        return faltan;
    }

    // The node of the widget with that objectName; null when none.
    const Nodo* de(const QString& objeto) const {
        for (const Nodo& n : nodos_)
            if (n.objeto == objeto) return &n;
        return nullptr;
    }

    // What a reader says, one line per visible node, indented by level:
    // "[PushButton] Salir — Cierra el programa. Tecla Esc."
    QString lectura() const {
        QStringList lineas;
        for (const Nodo& n : nodos_) {
            if (!n.visible) continue;
            QString linea = QString(n.nivel * 2, u' ') + u'[' + rol(n.rol) + QStringLiteral("] ") + n.nombre;
            if (!n.rotulo.isEmpty()) linea += QStringLiteral(" («") + n.rotulo + QStringLiteral("»)");
            if (!n.descripcion.isEmpty()) linea += QStringLiteral(" — ") + n.descripcion;
            lineas << linea;
        }
        return lineas.join(u'\n');
    }

    // The objectNames the focus visits pressing Tab from `desde`, `desde`
    // first, until it comes back to it or `pasos` presses.
    static QStringList recorridoConTab(QWidget& desde, int pasos) {
        desde.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QStringList visitados;
        QWidget* actual = QApplication::focusWidget();
        for (int i = 0; i < pasos && actual; ++i) {
            visitados << actual->objectName();
            QTest::keyClick(actual, Qt::Key_Tab);
            actual = QApplication::focusWidget();
            if (actual == &desde || (actual && actual->focusProxy() == &desde)) break;
        }
        return visitados;
    }

    static QString rol(QAccessible::Role r) { return QString::fromLatin1(qAccessibleRoleString(r)); }

private:
    void recorrer(QAccessibleInterface* interfaz, int nivel) {
        if (!interfaz || !interfaz->isValid()) return;
        Nodo n;
        n.nivel = nivel;
        n.rol = interfaz->role();
        n.nombre = interfaz->text(QAccessible::Name);
        n.descripcion = interfaz->text(QAccessible::Description);
        QStringList rotulos;
        for (const auto& [rotulo, relacion] : interfaz->relations(QAccessible::Label))
            if (rotulo) rotulos << rotulo->text(QAccessible::Name);
        n.rotulo = rotulos.join(u' ');
        if (QObject* objeto = interfaz->object(); objeto && objeto->isWidgetType()) n.objeto = objeto->objectName();
        const QAccessible::State estado = interfaz->state();
        n.enfocable = estado.focusable;
        n.visible = !estado.invisible;
        nodos_ << n;
        const bool tabla = n.rol == QAccessible::Table || n.rol == QAccessible::Tree || n.rol == QAccessible::List;
        int hijos = interfaz->childCount();
        if (tabla && interfaz->tableInterface()) {
            const int columnas = std::max(1, interfaz->tableInterface()->columnCount());
            hijos = std::min(hijos, (FilasLeidas + 1) * columnas);  // the headings and the first rows
        }
        for (int i = 0; i < hijos; ++i) recorrer(interfaz->child(i), nivel + 1);
    }

    QList<Nodo> nodos_;
};

}  // namespace prueba
