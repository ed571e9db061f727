#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace datos {
class DB_Dll;
}
namespace utilidades {
class Utilidades;
}

namespace sesion {

// One settings table read whole, once, and kept for the session: start-up
// asks for some fifty keys, and one statement per key cost a branch office
// one round trip each.
//
// A key is answered from memory only where the answer is certain to be the
// one the engine would give to the key's own statement ("WHERE CLAVE = 'key'"),
// which compares as the column's collation says: the same text, or the same
// ASCII text in another letter case where the engine itself said the column
// ignores case for that row. A key that only resembles a stored one in some
// other way (letters outside ASCII, accents, trailing blanks) is left to the
// key's own statement; one that resembles none is missing.
class AjustesLeidos {
public:
    struct Ajuste {
        QString valor;  // through the value operation: a null is ""
        QString aux;
    };
    // What memory says of a key: its row, missing, or ask the engine.
    struct Respuesta {
        enum class Tipo { Hallada, Falta, Preguntar } tipo = Tipo::Preguntar;
        Ajuste ajuste;
    };

    // Reads `tabla` of `sesion`'s database unless it is the one already kept.
    // Silent: a table that cannot be read is kept as unread, and every key
    // then goes to its own statement (and its failure is told as before).
    void leer(datos::DB_Dll& sesion, const QString& tabla, const utilidades::Utilidades& util);
    Respuesta buscar(const QString& clave) const;
    // After a write to the table: the next reading sees it.
    void olvidar();
    // A command the session runs: one that names the table kept drops it.
    void alEjecutar(const QString& sentencia);

private:
    struct Fila {
        QString clave;
        QString plana;               // without what any collation may ignore, worked out once
        bool sinMayusculas = false;  // the engine compares this key ignoring case
        Ajuste ajuste;
    };
    static QString sentencia(const QString& tabla);

    QString leidaDe_;  // server, database and table of what is kept; empty: nothing
    QString tabla_;
    QList<Fila> filas_;
    bool leida_ = false;
};

}  // namespace sesion
