#include "platform/ui/SelectorFecha.h"

#include "platform/ado/FormatoRegional.h"
#include "platform/ui/LugarEnPantalla.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace plataforma {

namespace {

// The days the suite's databases keep (SQL Server's datetime range).
const QDate PrimeraFecha(1753, 1, 1);
const QDate UltimaFecha(9999, 12, 31);

bool esFechaDeLaBase(const QDate& fecha) { return fecha.isValid() && fecha >= PrimeraFecha && fecha <= UltimaFecha; }

bool escribeFecha(const QString& texto) {
    return texto.size() == 1 && (texto[0].isDigit() || texto[0] == u'/' || texto[0] == u'-' || texto[0] == u'.');
}

}  // namespace

// What a screen reader says: the box and the calendar by their names, and
// the calendar's own parts, whose arrows show no text.
void SelectorFecha::describirParaLectores() {
    txtFecha_->setAccessibleName(QStringLiteral("Fecha"));
    txtFecha_->setAccessibleDescription(
        QStringLiteral("La fecha escrita, ") + formatoParaElUsuario() + QStringLiteral("; el calendario la sigue."));
    calendario_->setAccessibleName(QStringLiteral("Calendario"));
    const struct {
        const char* nombre;
        const char* leido;
    } partes[] = {{"qt_calendar_prevmonth", "Mes anterior"}, {"qt_calendar_nextmonth", "Mes siguiente"},
                  {"qt_calendar_monthbutton", "Mes"},        {"qt_calendar_yearbutton", "Año"},
                  {"qt_calendar_yearedit", "Año"},           {"qt_calendar_calendarview", "Días del mes"}};
    for (const auto& parte : partes)
        if (auto* control = calendario_->findChild<QWidget*>(QString::fromLatin1(parte.nombre)))
            control->setAccessibleName(QString::fromUtf8(parte.leido));
}

SelectorFecha::SelectorFecha(QWidget* padre, const QDate& inicial) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Fecha"));
    setObjectName(QStringLiteral("SelectorFecha"));
    crearControles(esFechaDeLaBase(inicial) ? inicial : QDate::currentDate());
    calendario_->setFocus();
    ui::LugarEnPantalla::mantener(*this);
}

void SelectorFecha::crearControles(const QDate& inicial) {
    txtFecha_ = new QLineEdit(ado::FormatoRegional::textoFecha(inicial), this);
    txtFecha_->setObjectName(QStringLiteral("txtFecha"));
    txtFecha_->setPlaceholderText(formatoParaElUsuario());
    txtFecha_->setMaxLength(10);
    txtFecha_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"([0-9/.\-]*)")), txtFecha_));

    calendario_ = new QCalendarWidget(this);
    calendario_->setObjectName(QStringLiteral("calendario"));
    calendario_->setDateRange(PrimeraFecha, UltimaFecha);
    calendario_->setSelectedDate(inicial);
    calendario_->setGridVisible(true);
    // Qt's own editor, popped up by a digit typed on the calendar, reads the
    // date in its own way and wrote garbage; the text box above reads it.
    calendario_->setDateEditEnabled(false);
    calendario_->findChild<QAbstractItemView*>()->installEventFilter(this);

    lblAviso_ = new QLabel(QStringLiteral("Fecha no valida: use ") + formatoParaElUsuario(), this);
    lblAviso_->setObjectName(QStringLiteral("lblAviso"));
    // Its place is kept while hidden, so that showing it squeezes nothing.
    QSizePolicy lugar = lblAviso_->sizePolicy();
    lugar.setRetainSizeWhenHidden(true);
    lblAviso_->setSizePolicy(lugar);
    lblAviso_->hide();

    auto* botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(txtFecha_);
    disposicion->addWidget(calendario_);
    disposicion->addWidget(lblAviso_);
    disposicion->addWidget(botones);

    describirParaLectores();

    connect(txtFecha_, &QLineEdit::textEdited, this, &SelectorFecha::alEscribir);
    connect(calendario_, &QCalendarWidget::selectionChanged, this, &SelectorFecha::alElegirDia);
    // The calendar keeps Enter for itself and answers it with activated().
    connect(calendario_, &QCalendarWidget::activated, this, &SelectorFecha::accept);
    connect(botones, &QDialogButtonBox::accepted, this, &SelectorFecha::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// "dd/mm/aaaa" under es_AR: the workstation's format in the user's words.
QString SelectorFecha::formatoParaElUsuario() {
    QString formato = ado::FormatoRegional::formatoFecha();
    return formato.replace(u'M', u'm').replace(u'y', u'a');
}

QDate SelectorFecha::fechaEscrita() const {
    const QDate fecha = ado::FormatoRegional::leerFechaEscrita(txtFecha_->text());
    return esFechaDeLaBase(fecha) ? fecha : QDate();
}

// A typed date shows on the calendar as soon as it is one.
void SelectorFecha::alEscribir(const QString&) {
    const QDate fecha = fechaEscrita();
    if (!fecha.isValid()) return;
    lblAviso_->hide();
    const QSignalBlocker sinEco(calendario_);
    calendario_->setSelectedDate(fecha);
}

void SelectorFecha::alElegirDia() {
    txtFecha_->setText(ado::FormatoRegional::textoFecha(calendario_->selectedDate()));
    lblAviso_->hide();
}

// Only a real date leaves the dialog; anything else says how to write one.
void SelectorFecha::accept() {
    const QDate fecha = fechaEscrita();
    if (!fecha.isValid()) {
        lblAviso_->show();
        txtFecha_->setFocus();
        txtFecha_->selectAll();
        return;
    }
    fecha_ = fecha;
    QDialog::accept();
}

// A digit (or a separator) typed on the calendar replaces the date text and
// goes on there.
bool SelectorFecha::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (escribeFecha(tecla->text()) && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            txtFecha_->setFocus();
            txtFecha_->selectAll();
            txtFecha_->insert(tecla->text());
            alEscribir(txtFecha_->text());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace plataforma
