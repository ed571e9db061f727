#pragma once

#include "platform/ado/LectorFechas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace datos {
class DB_Dll;
}
namespace utilidades {
class Utilidades;
}

namespace conciliacion {

// The whole log of momentary openings, for the controller and the auditor:
// every opening with the reconciliation and the account it belongs to,
// narrowed by a date range, a user and a state, read in log order (ID) a
// page at a time.
//
// An ordinary user sees only the openings AperturasVisibles lets them see.
//
// The user and the state are conditions of the statement, the user as a
// quoted literal; the log keeps its moments as text in the form of the
// workstation that wrote them, which no engine compares as dates, so the
// date range is applied to the rows read, with the workstation's date rules.
// A moment that cannot be read as a date is outside every range.
class HistorialAperturas {
public:
    enum class Estado { Todos, Vigentes, Cerradas };

    struct Filtro {
        QDate desde;      // inclusive; none when invalid
        QDate hasta;      // inclusive; none when invalid
        QString usuario;  // the start of "USUARIO en PC:MAQUINA", letter case ignored
        Estado estado = Estado::Todos;
        bool operator==(const Filtro&) const = default;
    };

    struct Fila {
        qint64 id = 0;
        QString conciliacion;  // without its leading blanks
        QString cuenta;
        QString descripcion;
        QString fecha;  // as stored
        QString usuario;
        QString motivo;
        QString estado;  // "ABIERTA" (in force) or "FINALIZADA"
        QDate dia;       // the moment's date; invalid when unreadable
        QTime hora;      // and its time of day
    };

    // The columns, as the grid and the workbook head them.
    static QStringList encabezados();

    HistorialAperturas(datos::DB_Dll& db, const utilidades::Utilidades& utilidades, Filtro filtro);

    // Appends the next rows of the log that pass the filter, reading pages
    // of `cantidad` log rows until at least `cantidad` have passed or the
    // log ends. False when a read failed: the session has reported it, and
    // nothing more is read.
    bool leer(int cantidad, QList<Fila>& destino);
    bool terminado() const { return terminado_; }
    bool fallo() const { return fallo_; }

    // One page's statement: the log rows after `despuesDe` (an ID).
    QString sentencia(qint64 despuesDe, int cantidad) const;

    // The user's name in a log's "MGOMEZ en PC:CONTAB-01".
    static QString nombreDeUsuario(const QString& usuarioYPuesto);

private:
    bool leerPagina(int cantidad, QList<Fila>& destino, int& pasaron);
    bool enElRango(const QDate& dia) const;
    QString condiciones(qint64 despuesDe) const;

    datos::DB_Dll& db_;
    const utilidades::Utilidades& utilidades_;
    Filtro filtro_;
    ado::LectorFechas fechas_;  // the workstation's date rules, taken once
    bool sinLimite_ = false;
    qint64 ultimoId_ = -1;
    bool terminado_ = false;
    bool fallo_ = false;
};

}  // namespace conciliacion
