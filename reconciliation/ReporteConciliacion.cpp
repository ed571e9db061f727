#include "reconciliation/ReporteConciliacion.h"

#include "data/LiteralesSql.h"
#include "platform/Pasos.h"
#include "platform/RuntimeError.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ado/Recordset.h"
#include "platform/Dialogos.h"
#include "reconciliation/ListaConciliaciones.h"
#include "session/core/Configuracion.h"
#include "session/core/Global.h"

#include <QLocale>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <optional>

namespace conciliacion {

namespace {

constexpr int kDecimalesSinTocar = -3;
constexpr int kDecimalesConfigurados = -1;
constexpr int kDecimalesNinguno = -2;
constexpr int kDecimalesImporte = 4;

// The workstation's usual number of decimals for amounts, from its regional
// settings; 0 when they do not say.
int decimalesDelPuesto() {
    const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> region(
        newlocale(LC_MONETARY_MASK, "", static_cast<locale_t>(nullptr)), &freelocale);
    if (!region) return 0;
    const char* valor = nl_langinfo_l(FRAC_DIGITS, region.get());
    if (!valor || *valor == CHAR_MAX || *valor < 0) return 0;
    return *valor;
}

constexpr int kDecimalesMaximos = 99;

std::int64_t potenciaDeDiez(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// A magnitude of ten-thousandths in units of 10^-n (n at most the four
// decimals it holds), ties to the even neighbour. Unsigned, so that the most
// negative amount has a magnitude too.
std::uint64_t redondearPar(std::uint64_t diezmilesimos, int n) {
    const std::uint64_t divisor = static_cast<std::uint64_t>(potenciaDeDiez(kDecimalesImporte - n));
    std::uint64_t cociente = diezmilesimos / divisor;
    const std::uint64_t resto = diezmilesimos % divisor;
    if (2 * resto > divisor || (2 * resto == divisor && cociente % 2 != 0)) ++cociente;
    return cociente;
}

QString agrupar(const QString& digitos, QString separador) {
    QString resultado;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0) resultado += separador;
        resultado += digitos[i];
    }
    return resultado;
}

// The mask "############0." (or "###,###,###,###0.") followed by n zeros,
// with the workstation's separators; with no decimals the separator goes.
// An amount holds four decimals: it is rounded to at most four and every
// decimal past them is a written zero, so no power of ten beyond 10^4 is
// ever formed, whatever the setting asks (a text of more than
// kDecimalesMaximos decimals is no amount anyone reads: they are cut there).
QString conMascara(ado::Importe valor, int n, bool miles) {
    n = std::min(n, kDecimalesMaximos);
    const int exactos = std::min(n, kDecimalesImporte);
    const std::int64_t d = valor.diezmilesimos();
    const std::uint64_t absoluto =
        redondearPar(d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d), exactos);
    // What rounds to zero is written without a sign: a residue is no debt.
    const bool negativo = d < 0 && absoluto != 0;
    const auto escala = static_cast<std::uint64_t>(potenciaDeDiez(exactos));
    QString entero = QString::number(absoluto / escala);
    if (miles) entero = agrupar(entero, QLocale::system().groupSeparator());
    QString texto = (negativo ? QStringLiteral("-") : QString()) + entero;
    if (n > 0)
        texto +=
            ado::FormatoRegional::separadorDecimal() +
            (exactos > 0 ? QString::number(absoluto % escala).rightJustified(exactos, QLatin1Char('0')) : QString()) +
            QString(n - exactos, QLatin1Char('0'));
    return texto;
}

// Shown instead of a figure the program cannot hold: never a wrong number.
QString fueraDeRango() { return QStringLiteral("Importe fuera de rango"); }

// Shown instead of the current balance of an account the user may not see.
QString saldoReservado() { return QStringLiteral("No disponible (cuenta confidencial)"); }

// The amount written in the text; nothing when it lies beyond an amount's
// range. Any other failure goes on to the caller's treatment.
std::optional<ado::Importe> importeEnRango(const utilidades::Utilidades& u, const QString& texto) {
    try {
        return u.importe(texto);
    } catch (const plataforma::RuntimeError& error) {
        if (error.Number() != plataforma::numero::Desbordamiento) throw;
        return std::nullopt;
    }
}

// The journal's balance of the account, debits positive, as the company's
// balance view computes it, read from the given journal table or view.
QString sentenciaSaldoAsientos(const QString& asientos, const QString& cuenta) {
    return QStringLiteral("SELECT SUM(CASE WHEN [DEBE-HABER]='D' THEN IMPORTE ELSE IMPORTE*-1 END) AS SALDO FROM ") +
           asientos + QStringLiteral(" WHERE CUENTA='") + datos::comillasSql(cuenta) + QLatin1Char('\'');
}

}  // namespace

ReporteConciliacion::ReporteConciliacion(sesion::Global& global, plataforma::Dialogos& dialogos, QWidget* padre)
    : global_(global), dialogos_(dialogos), motor_(global, dialogos, padre) {}

void ReporteConciliacion::cmdReporte(const ListaConciliaciones& lista) {
    // Without a selected row there is nothing to report on: an empty list, or
    // the only selection taken away by Ctrl+click.
    if (lista.filaSeleccionada() == ListaConciliaciones::Ninguna) return;
    cmdReporte(lista.celda(1), lista.celda(2), lista.celda(6), lista.celda(8));
}

void ReporteConciliacion::cmdReporte(
    const QString& identificador, const QString& cuenta, const QString& primerPeriodo, const QString& tipo) {
    mostrarReporte(identificador, cuenta, primerPeriodo, tipo);
}

void ReporteConciliacion::mostrarReporte(
    const QString& identificador, const QString& cuenta, const QString& primerPeriodo, const QString& tipo) {
    utilidades::Reporte& reporte = global_.gReporte;
    QString sConc, sAConc, sAnt, seleccion, formulaEmpresa;
    QStringList formulas(5);
    bool reservada = true;
    plataforma::ejecutarPasos(
        {[&] { reservada = cuentaReservada(cuenta); },
         [&] {
             if (reservada) return;
             sConc = sumaConciliacion(cuenta, true);
             sAConc = sumaConciliacion(cuenta, false);
         },
         [&] {
             seleccion = QStringLiteral(" {") + QStringLiteral("MV_CONCILIACION_CAB") +
                         QStringLiteral(".IDCONCILIACION} = '") +
                         global_.gUtilidades.codigo(identificador.trimmed(), 15) + QLatin1Char('\'');
         },
         [&] { sAnt = reservada ? saldoReservado() : ObtieneSaldoAnt(cuenta, primerPeriodo.left(10)); },
         [&] {
             formulas[0] = QStringLiteral("S_ANT = ") + sAnt;
             formulas[1] =
                 QStringLiteral("S_ACONC = ") + (reservada ? saldoReservado() : FmtMoneda(global_, sAConc, -1, false));
             formulas[2] =
                 QStringLiteral("S_CONC = ") + (reservada ? saldoReservado() : FmtMoneda(global_, sConc, -1, false));
             formulas[3] = QStringLiteral("S_ACT = ") + (reservada ? saldoReservado() : saldoActual(cuenta));
         },
         [&] {
             formulaEmpresa = QStringLiteral("NombreEmpresa = '") +
                              sesion::Cfg(global_, QStringLiteral("NOMBRE")).trimmed() + QLatin1Char('\'');
         },
         [&] {
             reporte.Formulas(formulas, 4);
             reporte.setVistaPrevia(true);
             reporte.setMaximizada(true);
             reporte.setImprimirDirecto(false);
         },
         [&] {
             const bool sinMotor = reporte.motor() == nullptr;
             if (sinMotor) reporte.setMotor(&motor_);
             const auto devolver = qScopeGuard([&] {
                 if (sinMotor) reporte.setMotor(nullptr);
             });
             reporte.Mostrar(
                 nombreDiseno(tipo), QStringList(2), seleccion, global_.gCadenaReporte, formulaEmpresa,
                 QStringLiteral("IZQ"), QStringLiteral("DER"), QString());
         },
         [&] { reporte.setTiempoEspera(25); }},
        [this](const plataforma::RuntimeError& error) { return avisarFalla(error); });
}

QString ReporteConciliacion::nombreDiseno(const QString& tipo) {
    return tipo.compare(QLatin1String("BCO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ConciliacionBancaria")
                                                                        : QStringLiteral("ConciliacionCuentas");
}

// The user is told instead of being left without a word; the command ends.
int ReporteConciliacion::avisarFalla(const plataforma::RuntimeError& error) {
    dialogos_.mensaje(
        QStringLiteral("No se pudo preparar o mostrar el reporte de la conciliación.\r\n") + error.Description() +
            QStringLiteral("\r\nPresione Cargar para ver la lista actual y vuelva a pedir el reporte; "
                           "si el aviso se repite, muéstreselo al administrador del sistema."),
        plataforma::estilo::SoloAceptar | plataforma::estilo::Critico, QStringLiteral("Reporte"));
    return plataforma::respuesta::Abortar;
}

QString ReporteConciliacion::sumaConciliacion(const QString& cuenta, bool conciliadas) {
    return saldoLeido(
        QStringLiteral("SELECT SUM(IMPORTE) AS SALDO FROM MV_CONCILIACION WHERE CUENTA='") +
        datos::comillasSql(cuenta) +
        (conciliadas ? QStringLiteral("' AND CONCILIADO=1")
                     : QStringLiteral("' AND (CONCILIADO=0 OR CONCILIADO IS NULL)")));
}

QString ReporteConciliacion::ObtieneSaldoAnt(const QString& Cuenta, const QString& FechaAct) {
    // A reconciliation without a first period shows "-" there: there is no
    // date to count before, and the balance before it is 0. Sent as it is,
    // an engine that reads the literal as a date (PostgreSQL, SQL Server)
    // would refuse it with an error box before the report.
    if (!ado::FormatoRegional::leerFechaEscrita(FechaAct).isValid())
        return FmtMoneda(global_, QStringLiteral("0"), kDecimalesConfigurados, false);
    // The journal as the session lets this user see it: the synonyms send an
    // ordinary user under confidentiality to the restricted journal.
    const QString sql = sentenciaSaldoAsientos(QStringLiteral("MV_ASIENTOS"), Cuenta) + QStringLiteral(" AND FECHA<'") +
                        datos::comillasSql(FechaAct) + QLatin1Char('\'');
    QString saldo;
    plataforma::ejecutarSaltandoErrores({[&] { saldo = saldoLeido(sql); }});
    return FmtMoneda(global_, saldo, kDecimalesConfigurados, false);
}

QString ReporteConciliacion::SaldoCuenta(const QString& cuenta) {
    return cuentaReservada(cuenta) ? saldoReservado() : saldoActual(cuenta);
}

// The current balance of an account the user may see.
QString ReporteConciliacion::saldoActual(const QString& cuenta) {
    const QString consumidorFinal = sesion::Cfg(global_, QStringLiteral("CuentaConsunmidorFinal")).trimmed();
    QString saldo;
    if (consumidorFinal.compare(cuenta.trimmed(), Qt::CaseInsensitive) == 0)
        saldo = QStringLiteral("0");
    else if (!saldoRestringido())
        saldo = saldoLeido(
            QStringLiteral("Select * from Ve_SaldosCta where Cuenta = '") + datos::comillasSql(cuenta) +
            QLatin1Char('\''));
    else
        saldo = saldoLeido(sentenciaSaldoAsientos(QStringLiteral("SS_MV_ASIENTOS"), cuenta));
    return FmtMoneda(global_, saldo, kDecimalesConfigurados, false);
}

// Every figure of a confidential account would tell what the restricted
// views hide (its journal, its reconciliation lines, its balance): for an
// ordinary user under confidentiality, none is given.
bool ReporteConciliacion::cuentaReservada(const QString& cuenta) {
    return saldoRestringido() &&
           !global_.DB.ExisteEnTabla(QStringLiteral("SS_MA_CUENTAS"), cuenta, QStringLiteral("CODIGO"));
}

// The balance view sums the whole journal, confidential accounts included,
// and no synonym restricts it: an ordinary user under confidentiality gets
// the balance from the restricted chart and journal instead.
bool ReporteConciliacion::saldoRestringido() const { return !global_.DB.gEsAdmin && global_.DB.gConfidencialidad; }

QString ReporteConciliacion::saldoLeido(const QString& sql) {
    ado::Recordset rs;
    global_.DB.AbrirRecordset(sql, rs);
    QString saldo;
    if (rs.State() != ado::estado::Cerrado && !rs.BOF())
        saldo = global_.gUtilidades.valor(rs.Fields(QStringLiteral("Saldo")));
    global_.DB.CierraRecordset(rs);
    return saldo;
}

QString ReporteConciliacion::FmtMoneda(sesion::Global& global, const QString& importe, int decimales, bool miles) {
    if (decimales == kDecimalesSinTocar) return importe;
    int n = 0;
    // An ignored failure to read the amount formats zero, as it always did.
    std::optional<ado::Importe> valor = ado::Importe();
    QString texto;
    plataforma::ejecutarPasos(
        {[&] {
             n = decimales == kDecimalesConfigurados
                     ? static_cast<int>(global.gUtilidades.numero(global.gConfiguracion.CantidadDecimales))
                     : decimales;
         },
         [&] {
             if (n == 0) n = decimalesDelPuesto();
             if (n == kDecimalesNinguno) n = 0;
             if (n < 0)
                 throw plataforma::RuntimeError(
                     plataforma::numero::ArgumentoInvalido, QStringLiteral("Cantidad de decimales no válida"),
                     QStringLiteral("FmtMoneda"));
         },
         [&] { valor = importeEnRango(global.gUtilidades, importe); },
         [&] { texto = valor ? conMascara(*valor, n, miles) : fueraDeRango(); }},  // 4. to 6.
        [&](const plataforma::RuntimeError& error) {
            return global.DB.TratamientoErrores(error, std::nullopt, QStringLiteral("FmtMoneda"));
        });
    return texto;
}

}  // namespace conciliacion
