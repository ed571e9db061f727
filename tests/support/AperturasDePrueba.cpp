/*
 * Builds the expected output of a check of openings in force: SQL that adds two openings to
 * MV_CONCILIACION_OPEN, and the tab-separated line expected for each reconciliation. The
 * constructor fixes a recent moment, one day and two hours before construction. Both insercion and
 * linea write that moment with the same pattern, so the stored date and the expected line agree.
 * linea looks the reconciliation up in a fixed table and counts days open up to a moment the
 * caller gives.
 */
#include "AperturasDePrueba.h"

namespace prueba {

namespace {

// The log's FECHA form. It is used to write reciente_ and to parse every expected date back, so
// the two stay consistent.
const QString FormaDelRegistro = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// One expected opening: the reconciliation, its account, the opening moment in the log's form, the
// user, and the reason as the line shows it.
struct Esperada {
    int conciliacion;
    const char* cuenta;
    const char* desde;  // empty for the recent one
    const char* usuario;
    const char* motivo;
};

// Counted here from the moment, not by the program's rule: whole days
// between two clock readings.
QString diasEntre(const QDateTime& desde, const QDateTime& ahora) {
    // Integer division truncates. One day and two hours (93,600 s) gives "1", and so do 25 h 59
    // min. The result is negative when desde is after ahora.
    return QString::number(desde.secsTo(ahora) / (24 * 60 * 60));
}

}  // namespace

// Fixed once per object, so insercion and every linea call share the same moment.
AperturasDePrueba::AperturasDePrueba() : reciente_(QDateTime::currentDateTime().addDays(-1).addSecs(-2 * 60 * 60)) {
    // The log keeps whole seconds.
    reciente_.setTime(QTime(reciente_.time().hour(), reciente_.time().minute(), reciente_.time().second()));
}

QString AperturasDePrueba::insercion(const QString& caracter) const {
    // %1 is replaced in every call with the engine's character function, so the reason for
    // reconciliation 2 is stored with control characters between its words. %2 is reciente_ in the
    // log's form.
    return QStringLiteral(
               "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) VALUES "
               "('             16', 'Sueldos: ajuste', 'JPEREZ en PC:CONTAB-02', '20/04/2024 12:00:00', 1);"
               "INSERT INTO MV_CONCILIACION_OPEN (IDCONCILIACION, MOTIVO, USUARIO, FECHA, ESTADO) VALUES "
               "('              2', 'Revisión' || %1(13) || %1(10) || 'urgente' || %1(9) || 'del cierre', "
               "'LTORRES en PC:CAJA-03', '%2', 1);")
        .arg(caracter, reciente_.toString(FormaDelRegistro));
}

QString AperturasDePrueba::linea(int conciliacion, const QDateTime& ahora) const {
    // Lookup is by number, so the order here does not matter. The reasons for 16 and 2 must match
    // what insercion stores, as the line shows them. An empty desde marks the entry dated by
    // reciente_.
    static const Esperada esperadas[] = {
        {3, "1.1.02.01", "08/04/2024 16:40:05", "MGOMEZ en PC:CONTAB-01",
         "Falta registrar comisiones bancarias de marzo"},
        {9, "2.1.01.01", "15/04/2024 10:20:13", "JPEREZ en PC:CONTAB-02", "Revisión de pagos a proveedores de febrero"},
        {16, "2.1.03.01", "20/04/2024 12:00:00", "JPEREZ en PC:CONTAB-02", "Sueldos: ajuste"},
        {2, "1.1.02.01", "", "LTORRES en PC:CAJA-03", "Revisión urgente del cierre"},
    };
    for (const Esperada& e : esperadas) {
        if (e.conciliacion != conciliacion) continue;
        // A written date is used as it stands; otherwise reciente_ is formatted exactly as
        // insercion wrote it.
        const QString desde = *e.desde ? QString::fromLatin1(e.desde) : reciente_.toString(FormaDelRegistro);
        // Parsed back from text, so the days count from the seconds-truncated moment the log
        // holds.
        const QDateTime momento = QDateTime::fromString(desde, FormaDelRegistro);
        // The reason is decoded from UTF-8 because it carries accented letters; the other fields
        // are Latin-1.
        return QStringList{QString::number(conciliacion), QString::fromLatin1(e.cuenta),  desde,
                           diasEntre(momento, ahora),     QString::fromLatin1(e.usuario), QString::fromUtf8(e.motivo)}
            .join(u'\t');
    }
    // An unknown number yields a marker line instead of failing, so a comparison shows which
    // reconciliation had no entry.
    return QStringLiteral("<sin apertura en %1>").arg(conciliacion);
}

QStringList AperturasDePrueba::lineas(const QList<int>& conciliaciones, const QDateTime& ahora) const {
    QStringList resultado;
    // Keeps the caller's order and any repeated numbers.
    for (const int c : conciliaciones) resultado << linea(c, ahora);
    return resultado;
}

}  // namespace prueba
