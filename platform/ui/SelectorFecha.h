#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QLineEdit;

namespace plataforma {

// A small modal calendar with the date also as text: the user picks a day
// (Enter or a double click accepts it) or types the date in the
// workstation's order; a digit typed on the calendar starts the typed date.
// Only a real date is accepted; Esc and "Cancelar" answer nothing.
class SelectorFecha : public QDialog {
    Q_OBJECT
public:
    explicit SelectorFecha(QWidget* padre = nullptr, const QDate& inicial = QDate::currentDate());

    // The accepted date; invalid until the dialog is accepted.
    QDate fecha() const { return fecha_; }

    void accept() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles(const QDate& inicial);
    void describirParaLectores();
    void alEscribir(const QString& texto);
    void alElegirDia();
    QDate fechaEscrita() const;
    static QString formatoParaElUsuario();

    QDate fecha_;
    QLineEdit* txtFecha_;
    QCalendarWidget* calendario_;
    QLabel* lblAviso_;
};

}  // namespace plataforma
