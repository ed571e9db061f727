// SQLValue and the pieces of SQL text every module writes: quoted texts,
// numbers and object names.
#include "tests/support/DialogosGuion.h"
#include "Entrada.h"
#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "platform/RuntimeError.h"
#include "platform/ado/DialectoPostgres.h"
#include "platform/ado/DialectoSqlite.h"
#include <QLocale>
#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    return 0;
}

static void literal(datos::DB_Dll& db, const QString& texto) {
    const QString citado = db.SQLValue(ado::Variant(texto)).texto();
    fuzz::exigir(
        citado.startsWith(QLatin1Char('\'')) && citado.endsWith(QLatin1Char('\'')) &&
            fuzz::comillas(citado) == 2 * fuzz::comillas(texto) + 2,
        "a quoted value can end its literal early", texto);
    try {
        const QString numero = db.SQLValue(ado::Variant(texto), QStringLiteral("@")).texto();
        fuzz::exigir(
            !numero.contains(QLatin1Char(',')) && !numero.contains(QLatin1Char('\'')), "a number is not a plain number",
            numero);
    } catch (const plataforma::RuntimeError& error) {
        fuzz::exigir(error.Number() == 6, "a number fails with other than overflow", texto);
    }
}

// A statement as an engine reads it: the values of its literals, and the
// text outside them with each literal as "?" and no blanks. `barraEscapa`:
// a backslash escapes the next character in every literal (PostgreSQL with
// standard_conforming_strings off); an E'...' literal always reads so.
struct Lectura {
    QStringList valores;
    QString fuera;
};

static Lectura leer(const QString& s, bool barraEscapa) {
    Lectura l;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = s[i];
        bool escape = barraEscapa;
        const bool prefijo = (c == u'E' || c == u'e') && i + 1 < n && s[i + 1] == u'\'' &&
                             (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == u'_'));
        if (prefijo) {
            escape = true;
            c = s[++i];
        }
        if (c.isSpace()) continue;
        if (c != u'\'') {
            l.fuera += c;
            continue;
        }
        QString valor;
        for (++i; i < n; ++i) {
            if (escape && s[i] == u'\\' && i + 1 < n) {
                valor += s[++i];
            } else if (s[i] == u'\'' && i + 1 < n && s[i + 1] == u'\'') {
                valor += s[++i];
            } else if (s[i] == u'\'') {
                break;
            } else {
                valor += s[i];
            }
        }
        l.valores << valor;
        l.fuera += u'?';
    }
    return l;
}

// Every engine reads the quoted text back as it was, and nothing of it
// outside its literal: in SQL Server's form as the program writes it, and
// in each engine's after its dialect's rewriting (PostgreSQL under either
// reading of a backslash).
static void literalesPorMotor(const QString& texto) {
    const QString c = datos::comillasSql(texto);
    const QString sentencia = QStringLiteral("SELECT '") + c + QStringLiteral("' AS V FROM T WHERE A = '") + c +
                              QStringLiteral("' AND B LIKE'") + c + u'\'';
    const QString esqueleto = QStringLiteral("SELECT?ASVFROMTWHEREA=?ANDBLIKE?");
    const auto comprobar = [&](const char* motor, const QString& enviada, bool barraEscapa, bool todos) {
        Lectura l = leer(enviada, barraEscapa);
        l.fuera.replace(QStringLiteral("ILIKE"), QStringLiteral("LIKE"));
        const QString detalle = QString::fromLatin1(motor) + QStringLiteral(": ") + enviada;
        fuzz::exigir(l.fuera == esqueleto && l.valores.size() == 3, "a value ended its literal", detalle);
        for (qsizetype k = 0; k < (todos ? 3 : 1); ++k)
            fuzz::exigir(l.valores[k] == texto, "a value reads back changed", detalle);
    };
    comprobar("SQL Server", sentencia, false, true);
    // SQLite may write a compared literal that is a date in its own order.
    comprobar("SQLite", ado::DialectoSqlite().reescribir(sentencia), false, false);
    const QString postgres = ado::DialectoPostgres().reescribir(sentencia);
    comprobar("PostgreSQL", postgres, false, true);
    comprobar("PostgreSQL, barra como escape", postgres, true, true);
}

// The name helpers raise error 5 where the run-time's string functions would
// (a lone "[", an arrow with nothing before it, a name without its ".").
template <typename Paso>
static void sinOtroError(const QString& texto, Paso paso) {
    try {
        paso();
    } catch (const plataforma::RuntimeError& error) {
        fuzz::exigir(error.Number() == 5, "a name fails with other than error 5", texto);
    }
}

static void nombres(const QString& texto) {
    sinOtroError(texto, [&] { (void)datos::DB_Dll::AddBrackets(texto); });
    sinOtroError(texto, [&] { (void)datos::DB_Dll::StripBrackets(texto); });
    sinOtroError(texto, [&] { (void)datos::DB_Dll::StripConnect(texto); });
    sinOtroError(texto, [&] { (void)datos::DB_Dll::StripFileName(texto); });
    QString dueno = texto;
    sinOtroError(texto, [&] { (void)datos::DB_Dll::StripOwner(dueno); });
    for (std::int16_t parte : {std::int16_t(0), std::int16_t(1)}) {
        QString nombre = texto;
        sinOtroError(texto, [&] { (void)datos::DB_Dll::stSTF(nombre, parte); });
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const QString texto = fuzz::texto(datos, largo);
    prueba::DialogosGuion dialogos;
    datos::DB_Dll db(dialogos);
    literal(db, texto);
    literalesPorMotor(texto);
    nombres(texto);
    fuzz::exigir(fuzz::comillas(datos::comillasSql(texto)) == 2 * fuzz::comillas(texto), "a quote not doubled", texto);
    const double valor = datos::valorNumerico(texto);
    fuzz::exigir(std::isfinite(valor) || texto.size() > 300, "a number read as infinite", texto);
    if (std::isfinite(valor))
        fuzz::exigir(!datos::numeroSql(valor).contains(QLatin1Char(',')), "a number with a comma", texto);
    (void)datos::recortar(texto);
    return 0;
}
