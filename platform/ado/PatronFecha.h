#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <array>

namespace ado {

// The workstation's date pattern ("dd/MM/yyyy" under es_AR) taken from a
// locale, with what writing and reading dates in it need. Asking the locale
// for its format costs more than writing a date, and a result writes one per
// cell: vigente() keeps the pattern of the locale in use and takes it again
// only when that locale changes (the regional settings, or a test setting
// another default).
class PatronFecha {
public:
    enum class Campo { Dia, Mes, Anio };

    explicit PatronFecha(const QLocale& regional);

    // The pattern of the default locale (QLocale()); kept per thread, so a
    // reference stays good until this thread's default locale changes.
    static const PatronFecha& vigente();

    const QLocale& regional() const { return regional_; }
    // The short format with two-digit day and month and four-digit year;
    // digits in the locale's order when the locale names the month.
    const QString& formato() const { return formato_; }
    // The order of day, month and year in it: "dmy", "mdy" or "ymd".
    const QString& orden() const { return orden_; }

    // The pattern is three numeric fields ("dd", "MM", "yyyy" once each) with
    // one character between them; the fields and those characters.
    bool numerico() const { return numerico_; }
    const std::array<Campo, 3>& campos() const { return campos_; }
    const std::array<char16_t, 2>& separadores() const { return separadores_; }

    // The date written as the locale writes it with formato() ("" for an
    // invalid date).
    QString escribir(QDate fecha) const;

private:
    void analizarCampos();
    QString escribirDirecto(QDate fecha) const;

    QLocale regional_;
    QString formato_;
    QString orden_;
    bool numerico_ = false;
    bool cifrasAscii_ = false;  // the locale writes 0-9, so a date can be written digit by digit
    std::array<Campo, 3> campos_{};
    std::array<char16_t, 2> separadores_{};
};

}  // namespace ado
