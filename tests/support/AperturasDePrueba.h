#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace prueba {

// The momentary openings in force a scheduled check meets on the demo
// company, with two more put in the log: an old one on reconciliation 16,
// whose account is confidential, and one on reconciliation 2 opened a day
// and two hours ago, whose reason was typed on several lines and with a
// tab. The lines "quintaro --vigentes" writes for each, by reconciliation.
class AperturasDePrueba {
public:
    AperturasDePrueba();

    // The statement that puts the two in the log; `caracter` is the
    // engine's function for a character by its code ("char", "chr").
    QString insercion(const QString& caracter) const;

    // The line of the opening in force on `conciliacion` (3, 9, 16 or 2),
    // with its days open counted up to `ahora`.
    QString linea(int conciliacion, const QDateTime& ahora) const;
    QStringList lineas(const QList<int>& conciliaciones, const QDateTime& ahora) const;

private:
    QDateTime reciente_;
};

}  // namespace prueba
