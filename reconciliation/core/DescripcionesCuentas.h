#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace conciliacion {

// The descriptions of the accounts a list names, each as its own lookup in
// the accounts table finds it: the code trimmed on both sides and matched by
// the engine as it matches one account (letter case, accents and blanks
// count as its comparison counts them), the first row that answers it.
//
// One statement reads, for up to CuentasPorSentencia accounts, each row that
// answers any of them with its trimmed code. A row's code that is one of the
// accounts asked answers that account. On an engine that compares texts
// exactly that is all (time linear in the accounts and the rows). On one that
// may fold letter case or accents, an account is doubtful when another
// account asked, or a row's code that is none of them, folds to the same
// text: the doubtful accounts are asked again, the engine marking which
// account each row answers. A row no folding explains makes every account of
// its statement doubtful.
//
// The engine scans the whole accounts table for that statement anyway (the
// trimmed code is an expression no index serves). On one that compares
// exactly whatever the database declares, more than CuentasParaTablaEntera
// accounts are read with the table whole, which costs it less than taking
// apart a list of thousands of codes and gives the same answers: there only
// a row whose trimmed code is the account's own can answer it. (Where a
// database may declare otherwise, the engine's answers to the list are
// what tells, and the list stays.)
class DescripcionesCuentas {
public:
    static constexpr qsizetype CuentasPorSentencia = 5000;
    static constexpr qsizetype CuentasParaTablaEntera = 1000;

    // Runs a statement and hands each of its rows, its cells as text, to
    // `fila`. A failure raises.
    using Lector = std::function<void(const QString& sentencia, const std::function<void(const QStringList&)>& fila)>;

    // `siempreExacta`: the engine compares exactly whatever the database
    // declares (ado::Connection::comparaTextosSiempreExactamente).
    DescripcionesCuentas(bool comparacionExacta, Lector leer, bool siempreExacta = false);

    // How many of `cuentas` (as stored) one call of leer takes: all of them
    // when they are read with the whole table, else CuentasPorSentencia.
    // (Several stored forms of one code, with trailing blanks, count apart.)
    qsizetype cuentasPorLectura(const QStringList& cuentas) const;

    // The description of each of `cuentas` (as stored), in their order;
    // empty for an account no row answers. At most cuentasPorLectura.
    QStringList leer(const QStringList& cuentas) const;

    // DESCRIPCION and the trimmed CODIGO of every row answering one of the
    // accounts (as stored; each trimmed code asked once, in their order).
    static QString sentencia(const QStringList& cuentas);
    // DESCRIPCION and, per trimmed code in the same order, whether the row
    // answers it (1 or 0).
    static QString sentenciaMarcada(const QStringList& cuentas);
    // DESCRIPCION and the trimmed CODIGO of every row of the table.
    static QString sentenciaTablaEntera();

    // The text two codes fold to when an engine ignores letter case, accents
    // and the width of characters.
    static QString plegada(const QString& codigo);

private:
    // Each trimmed code asked, and where its accounts are among those asked.
    using Lugares = QHash<QString, QList<qsizetype>>;
    static Lugares lugaresDe(const QStringList& cuentas, QStringList* enOrden = nullptr);
    static QStringList codigosDe(const QStringList& cuentas);
    static QString sentenciaDeCodigos(const QStringList& codigos);
    bool leeTablaEntera(const QStringList& cuentas) const {
        return siempreExacta_ && cuentas.size() > CuentasParaTablaEntera;
    }
    void leerTablaEntera(Lugares porCodigo, QStringList& descripciones) const;
    QSet<QString> dudosos(const Lugares& porCodigo, const QStringList& ajenos) const;
    void leerMarcados(const QStringList& dudosos, const Lugares& porCodigo, QStringList& descripciones) const;

    bool exacta_;
    bool siempreExacta_;
    Lector leer_;
};

}  // namespace conciliacion
