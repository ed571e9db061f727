#include "reconciliation/core/DescripcionesCuentas.h"

#include "data/LiteralesSql.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace conciliacion {

namespace {

QString literal(const QString& codigo) { return QStringLiteral("'") + datos::comillasSql(codigo) + u'\''; }

QString listaDeLiterales(const QStringList& codigos) {
    QString lista;
    for (const QString& c : codigos) {
        if (!lista.isEmpty()) lista += u',';
        lista += u'\'';
        lista += datos::comillasSql(c);
        lista += u'\'';
    }
    return lista;
}

const QString Tabla = QStringLiteral(" FROM MA_CUENTAS with(nolock) ");
const QString Desde = Tabla + QStringLiteral(" WHERE LTRIM(RTRIM(CODIGO)) IN (");
const QString Columnas = QStringLiteral("SELECT DESCRIPCION, LTRIM(RTRIM(CODIGO)) AS CODIGO");

}  // namespace

DescripcionesCuentas::DescripcionesCuentas(bool comparacionExacta, Lector leer, bool siempreExacta)
    : exacta_(comparacionExacta || siempreExacta), siempreExacta_(siempreExacta), leer_(std::move(leer)) {}

QString DescripcionesCuentas::sentencia(const QStringList& cuentas) { return sentenciaDeCodigos(codigosDe(cuentas)); }

// Each account's code trimmed on both sides, once, in the order given.
QStringList DescripcionesCuentas::codigosDe(const QStringList& cuentas) {
    QStringList codigos;
    lugaresDe(cuentas, &codigos);
    return codigos;
}

QString DescripcionesCuentas::sentenciaDeCodigos(const QStringList& codigos) {
    return Columnas + Desde + listaDeLiterales(codigos) + u')';
}

QString DescripcionesCuentas::sentenciaTablaEntera() { return Columnas + Tabla; }

QString DescripcionesCuentas::sentenciaMarcada(const QStringList& cuentas) {
    const QStringList codigos = codigosDe(cuentas);
    QString marcas;
    for (qsizetype i = 0; i < codigos.size(); ++i)
        // One pass of arg: a code may itself hold "%2".
        marcas += QStringLiteral(", CASE WHEN LTRIM(RTRIM(CODIGO)) =%1 THEN 1 ELSE 0 END AS C%2")
                      .arg(literal(codigos[i]), QString::number(i));
    return QStringLiteral("SELECT DESCRIPCION") + marcas + Desde + listaDeLiterales(codigos) + u')';
}

QString DescripcionesCuentas::plegada(const QString& codigo) {
    const QString descompuesta = codigo.normalized(QString::NormalizationForm_KD);
    QString sinMarcas;
    sinMarcas.reserve(descompuesta.size());
    for (const QChar c : descompuesta)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining &&
            c.category() != QChar::Mark_Enclosing)
            sinMarcas += c;
    return sinMarcas.toCaseFolded();
}

// The accounts by their trimmed code: several stored forms (trailing blanks)
// share one lookup. Each code once, in the order given, in `enOrden`.
DescripcionesCuentas::Lugares DescripcionesCuentas::lugaresDe(const QStringList& cuentas, QStringList* enOrden) {
    Lugares porCodigo;
    porCodigo.reserve(cuentas.size());
    for (qsizetype i = 0; i < cuentas.size(); ++i) {
        const QString codigo = datos::recortar(cuentas[i]);
        QList<qsizetype>& lugares = porCodigo[codigo];
        if (lugares.isEmpty() && enOrden) *enOrden << codigo;
        lugares << i;
    }
    return porCodigo;
}

qsizetype DescripcionesCuentas::cuentasPorLectura(const QStringList& cuentas) const {
    return leeTablaEntera(cuentas) ? std::max(cuentas.size(), CuentasPorSentencia) : CuentasPorSentencia;
}

QStringList DescripcionesCuentas::leer(const QStringList& cuentas) const {
    QStringList descripciones(cuentas.size());
    QStringList codigos;
    Lugares porCodigo = lugaresDe(cuentas, &codigos);
    if (porCodigo.isEmpty()) return descripciones;
    if (leeTablaEntera(cuentas)) {
        leerTablaEntera(std::move(porCodigo), descripciones);
        return descripciones;
    }
    QHash<QString, QString> halladas;
    halladas.reserve(porCodigo.size());
    QStringList ajenos;
    leer_(sentenciaDeCodigos(codigos), [&](const QStringList& fila) {
        const QString& codigo = fila.value(1);
        if (!porCodigo.contains(codigo))
            ajenos << codigo;
        else if (!halladas.contains(codigo))
            halladas.insert(codigo, fila.value(0));
    });
    const QSet<QString> aDudar = dudosos(porCodigo, ajenos);
    for (auto c = halladas.cbegin(); c != halladas.cend(); ++c)
        if (!aDudar.contains(c.key()))
            for (const qsizetype i : porCodigo.value(c.key())) descripciones[i] = c.value();
    if (!aDudar.isEmpty()) leerMarcados(QStringList(aDudar.cbegin(), aDudar.cend()), porCodigo, descripciones);
    return descripciones;
}

// Each account takes the first row whose trimmed code is its own (its
// places are then let go); the rows of accounts nobody asked for pass by.
void DescripcionesCuentas::leerTablaEntera(Lugares porCodigo, QStringList& descripciones) const {
    leer_(sentenciaTablaEntera(), [&](const QStringList& fila) {
        const auto lugares = porCodigo.find(fila.value(1));
        if (lugares == porCodigo.end()) return;
        for (const qsizetype i : std::as_const(*lugares)) descripciones[i] = fila.value(0);
        porCodigo.erase(lugares);
    });
}

// Which codes the first statement cannot settle alone.
QSet<QString> DescripcionesCuentas::dudosos(const Lugares& porCodigo, const QStringList& ajenos) const {
    if (exacta_ && ajenos.isEmpty()) return {};
    QHash<QString, QStringList> porPlegada;
    for (auto c = porCodigo.cbegin(); c != porCodigo.cend(); ++c) porPlegada[plegada(c.key())] << c.key();
    QSet<QString> dudas;
    // Another code asked that may be taken for it.
    if (!exacta_)
        for (const QStringList& grupo : std::as_const(porPlegada))
            if (grupo.size() > 1)
                for (const QString& c : grupo) dudas.insert(c);
    for (const QString& ajeno : ajenos) {
        const QStringList grupo = porPlegada.value(plegada(ajeno));
        // The engine took a row for an account in a way no folding explains:
        // any account may have been answered so.
        if (grupo.isEmpty()) {
            const QList<QString> todos = porCodigo.keys();
            return QSet<QString>(todos.cbegin(), todos.cend());
        }
        for (const QString& c : grupo) dudas.insert(c);
    }
    return dudas;
}

// The engine tells which codes each row answers; each takes the first.
void DescripcionesCuentas::leerMarcados(
    const QStringList& dudosos, const Lugares& porCodigo, QStringList& descripciones) const {
    const QStringList codigos = codigosDe(dudosos);
    QSet<QString> resueltos;
    leer_(sentenciaMarcada(codigos), [&](const QStringList& fila) {
        for (qsizetype i = 0; i < codigos.size(); ++i) {
            if (resueltos.contains(codigos[i]) || fila.value(i + 1).trimmed() != QStringLiteral("1")) continue;
            resueltos.insert(codigos[i]);
            for (const qsizetype cuenta : porCodigo.value(codigos[i])) descripciones[cuenta] = fila.value(0);
        }
    });
}

}  // namespace conciliacion
