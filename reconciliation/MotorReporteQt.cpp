/*
 * Turns a report request into a filled DocumentoConciliacion, then either prints it at once or
 * shows it in a print preview with an added save-as-PDF action. mostrar calls preparar. preparar
 * sets the layout, title, corners and issue time, reads the header row through the session's
 * database (leerConciliacion, which asks claveEstado for the state), and then copies the balances
 * and company name out of the request's formulas. The result is kept in ultimo_, and the preview's
 * paint and save callbacks use it by reference while the dialog runs. A selection that cannot be
 * parsed, or a row that cannot be read, leaves as a RuntimeError thrown to the caller.
 */
#include "reconciliation/MotorReporteQt.h"

#include "data/LiteralesSql.h"
#include "platform/FuncionesBasicas.h"
#include "platform/RuntimeError.h"
#include "platform/ado/FormatoRegional.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/Dialogos.h"
#include "reconciliation/ImagenesEstado.h"
#include "session/core/Global.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>

namespace conciliacion {

namespace {

constexpr long kErrorReporte = 20515;  // the report component's own failures

// Wraps a description in a RuntimeError carrying the component's code and the source "Reporte", so
// every failure here reads alike.
plataforma::RuntimeError fallaReporte(const QString& descripcion) {
    return plataforma::RuntimeError(kErrorReporte, descripcion, QStringLiteral("Reporte"));
}

// " {TABLE.FIELD} = 'value'": the names must be plain names, since they go
// into the statement as written; the value goes in as a quoted literal.
struct Seleccion {
    QString tabla;
    QString campo;
    QString valor;
};

Seleccion leerSeleccion(const QString& formula) {
    // Example: " {MV_CONCILIACION_CAB.IDCONCILIACION} = '12'" gives table MV_CONCILIACION_CAB,
    // field IDCONCILIACION and value 12. \w+ keeps both names to letters, digits and underscores.
    // The value is greedy up to the last quote, so quotes inside it stay in the value, and
    // DotMatchesEverything lets it span lines.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*\{(\w+)\.(\w+)\}\s*=\s*'(.*)'\s*$)"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(formula);
    // Any other shape, an empty formula included, is refused rather than read loosely.
    if (!m.hasMatch())
        throw fallaReporte(QStringLiteral("La fórmula de selección del reporte no es válida: ") + formula);
    return {m.captured(1), m.captured(2), m.captured(3)};
}

// "NAME = value" → value; the company formula's value comes between quotes.
QString valorFormula(const QString& formula) {
    // Splits at the first '=', so a value holding '=' keeps it: "S_ANT = 1=2" gives "1=2"; with no
    // '=' the value is empty.
    const qsizetype igual = formula.indexOf(QLatin1Char('='));
    return igual < 0 ? QString() : formula.mid(igual + 1).trimmed();
}

// With no '=', the whole formula, trimmed, is the name.
QString nombreFormula(const QString& formula) {
    const qsizetype igual = formula.indexOf(QLatin1Char('='));
    return (igual < 0 ? formula : formula.left(igual)).trimmed();
}

QString sinComillas(const QString& texto) { return plataforma::sinComillas(texto, u'\''); }

}  // namespace

MotorReporteQt::MotorReporteQt(sesion::Global& global, plataforma::Dialogos& dialogos, QWidget* padre)
    : global_(global), dialogos_(dialogos), padre_(padre) {
    // By default the preview runs modally and the PDF path comes from a save dialog over padre_;
    // both are public members that callers may replace.
    mostrarVistaPrevia = [](QPrintPreviewDialog& dialogo, const DocumentoConciliacion&) { dialogo.exec(); };
    elegirArchivoPdf = [this](const QString& propuesto) {
        return QFileDialog::getSaveFileName(
            padre_, QStringLiteral("Guardar como PDF"), propuesto, QStringLiteral("Documentos PDF (*.pdf)"));
    };
}

QString MotorReporteQt::archivoPdfPropuesto(const QString& identificador) {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty() || !QDir(carpeta).exists()) carpeta = QDir::homePath();
    // A character a file name cannot hold would make the proposal unusable.
    QString nombre = identificador.trimmed();
    static const QRegularExpression prohibidos(QStringLiteral(R"([\\/:*?"<>|])"));
    nombre.replace(prohibidos, QStringLiteral("_"));
    return QDir(carpeta).filePath(QStringLiteral("Conciliación ") + nombre + QStringLiteral(".pdf"));
}

void MotorReporteQt::mostrar(const utilidades::PedidoReporte& pedido) {
    // Stored in the member before showing, because the preview's callbacks hold a reference to it;
    // if preparar throws, ultimo_ keeps the previous document.
    ultimo_ = preparar(pedido);
    if (pedido.imprimirDirecto) {
        // Direct printing goes to a QPrinter left at its defaults, with no dialog.
        QPrinter impresora(QPrinter::HighResolution);
        ultimo_->imprimir(impresora);
        return;
    }
    vistaPrevia(*ultimo_, pedido.maximizada);
}

DocumentoConciliacion MotorReporteQt::preparar(const utilidades::PedidoReporte& pedido) {
    DocumentoConciliacion documento;
    documento.diseno = DocumentoConciliacion::disenoPorNombre(pedido.nombre);
    documento.titulo = pedido.titulo;
    documento.esquinaIzquierda = pedido.esquinaIzquierda;
    documento.esquinaDerecha = pedido.esquinaDerecha;
    // The issue time is the moment of preparation, written in the regional date-time format.
    documento.emitido = ado::FormatoRegional::textoFechaHora(QDateTime::currentDateTime());
    leerConciliacion(pedido.seleccion, documento);
    aplicarFormulas(pedido, documento);
    return documento;
}

void MotorReporteQt::leerConciliacion(const QString& seleccion, DocumentoConciliacion& documento) {
    const Seleccion s = leerSeleccion(seleccion);
    // The value is escaped with comillasSql and quoted; the table and field go in as written,
    // which leerSeleccion has limited to word characters.
    QString sql = QStringLiteral("SELECT * FROM ") + s.tabla + QStringLiteral(" with(nolock)  WHERE ") + s.campo +
                  QStringLiteral(" = '") + datos::comillasSql(s.valor) + QLatin1Char('\'');
    ado::Recordset rs;
    global_.DB.AbrirRecordset(sql, rs);
    if (rs.State() == ado::estado::Cerrado)
        // The session has shown the database's own words already.
        throw fallaReporte(
            QStringLiteral("No se pudo leer la conciliación ") + s.valor.trimmed() +
            QStringLiteral(": la base de datos no devolvió sus datos (el aviso anterior dice por qué)."));
    // BOF on a freshly opened set means no row matched; this set is open, so it is closed before
    // throwing.
    if (rs.BOF()) {
        global_.DB.CierraRecordset(rs);
        throw fallaReporte(QStringLiteral("No se encontró la conciliación ") + s.valor.trimmed() + QLatin1Char('.'));
    }
    const utilidades::Utilidades& u = global_.gUtilidades;
    // campo trims the field's text. fecha writes a readable date in the regional date form and
    // otherwise falls back to the field's own text, so a value that is not a date is shown rather
    // than lost.
    auto campo = [&](const char* nombre) { return u.valor(rs.Fields(QString::fromLatin1(nombre))).trimmed(); };
    auto fecha = [&](const char* nombre) {
        const ado::Variant& v = rs.Fields(QString::fromLatin1(nombre)).Value();
        const QDateTime f = v.aFechaHora();
        return f.isValid() ? ado::FormatoRegional::textoFecha(f.date()) : u.valor(v).trimmed();
    };
    auto periodo = [&](const char* desde, const char* hasta) {
        const QString d = fecha(desde), h = fecha(hasta);
        // Blank only when both ends are empty; with one end empty it still reads "d - " or " - h".
        return d.isEmpty() && h.isEmpty() ? QString() : d + QStringLiteral(" - ") + h;
    };
    documento.identificador = campo("IDCONCILIACION");
    documento.cuenta = campo("Cuenta");
    documento.fecha = fecha("Fecha");
    documento.periodo = periodo("FechaDesde", "FechaHasta");
    documento.segundoPeriodo = periodo("fechadesde2", "fechahasta2");
    documento.observaciones = campo("Observaciones");
    // Both are read before CierraRecordset, since claveEstado then opens a recordset of its own.
    const bool finalizada = rs.Fields(QStringLiteral("Finalizada")).Value().aBooleano();
    const QString idGuardado = u.valor(rs.Fields(QStringLiteral("IDCONCILIACION")));
    global_.DB.CierraRecordset(rs);
    documento.estado = ImagenesEstado::textoEstado(claveEstado(finalizada, idGuardado));
    // The account's description is looked up in MA_CUENTAS by CODIGO after the header set is
    // closed.
    documento.descripcion = global_.DB
                                .DatosTabla(
                                    QStringLiteral("MA_CUENTAS"), documento.cuenta, QStringLiteral("DESCRIPCION"),
                                    QStringLiteral("CODIGO"), 8, QString(), true, true)
                                .texto()
                                .trimmed();
}

// The state as the list names it: finalised, momentarily open (an opening
// in force, ESTADO = 1, for a reconciliation that is not finalised) or open.
// Identifiers compare without their trailing blanks, as the list compares
// them.
QString MotorReporteQt::claveEstado(bool finalizada, const QString& identificador) {
    if (finalizada) return ImagenesEstado::Finalizada;
    ado::Recordset rs;
    global_.DB.AbrirRecordset(
        QStringLiteral("SELECT COUNT(*) AS VIGENTES FROM MV_CONCILIACION_OPEN with(nolock) WHERE ESTADO=1 AND "
                       "rtrim(IDCONCILIACION)=rtrim('") +
            datos::comillasSql(identificador) + QStringLiteral("')"),
        rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
    // A count query that fails to open leaves the state as open instead of failing the report; a
    // count above zero means an opening in force.
    bool vigente = false;
    if (rs.State() != ado::estado::Cerrado) {
        vigente = !rs.EOF_() && global_.gUtilidades.valor(rs.Fields(0)).toInt() > 0;
        global_.DB.CierraRecordset(rs);
    }
    return ImagenesEstado::clave(false, vigente);
}

void MotorReporteQt::aplicarFormulas(const utilidades::PedidoReporte& pedido, DocumentoConciliacion& documento) const {
    // The position in this table is the index in documento.saldos. Names match case-insensitively,
    // and a later formula with the same name overwrites an earlier one.
    static const char* const nombres[] = {"S_ANT", "S_ACONC", "S_CONC", "S_ACT"};
    for (const QString& formula : pedido.formulas)
        for (std::size_t i = 0; i < documento.saldos.size(); ++i)
            if (nombreFormula(formula).compare(QLatin1String(nombres[i]), Qt::CaseInsensitive) == 0)
                documento.saldos[i] = valorFormula(formula);
    // Example: "NombreEmpresa = 'X'" leaves X; a formula with any other name leaves empresa as it
    // was.
    if (nombreFormula(pedido.formulaEmpresa).compare(QLatin1String("NombreEmpresa"), Qt::CaseInsensitive) == 0)
        documento.empresa = sinComillas(valorFormula(pedido.formulaEmpresa)).trimmed();
}

void MotorReporteQt::vistaPrevia(const DocumentoConciliacion& documento, bool maximizada) {
    QPrinter impresora(QPrinter::HighResolution);
    // The document name is what printed and PDF output take as their title.
    impresora.setDocName(documento.tituloEfectivo() + QLatin1Char(' ') + documento.identificador);
    QPrintPreviewDialog dialogo(&impresora, padre_);
    dialogo.setObjectName(QStringLiteral("VistaPreviaReporte"));
    dialogo.setWindowTitle(documento.tituloEfectivo() + QStringLiteral(" - Conciliación ") + documento.identificador);
    // Captures documento by reference, so it is valid only while the dialog runs inside this call,
    // as it does under the default modal exec.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, [&documento](QPrinter* destino) {
        documento.imprimir(*destino);
    });
    // Only the first toolbar found gets the save action; with none, the preview simply lacks it.
    if (QToolBar* barra = dialogo.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* guardar = barra->addAction(QStringLiteral("Guardar como PDF"));
        guardar->setObjectName(QStringLiteral("actGuardarPdf"));
        QObject::connect(guardar, &QAction::triggered, [this, &documento] { guardarComoPdf(documento); });
    }
    plataforma::ui::LugarEnPantalla::mantener(dialogo);
    if (maximizada) dialogo.setWindowState(dialogo.windowState() | Qt::WindowMaximized);
    mostrarVistaPrevia(dialogo, documento);
}

void MotorReporteQt::guardarComoPdf(const DocumentoConciliacion& documento) {
    QString archivo = elegirArchivoPdf(archivoPdfPropuesto(documento.identificador));
    // An empty answer is a cancel, and nothing is written.
    if (archivo.isEmpty()) return;
    // Example: "informe" becomes "informe.pdf", while "X.PDF" is kept as it is.
    if (!archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) archivo += QStringLiteral(".pdf");
    if (documento.guardarPdf(archivo)) return;
    // The PDF writer only answers that it failed; the system tells why.
    QString causa = plataforma::causaSiNoSeEscribe(archivo);
    if (causa.isEmpty()) causa = QStringLiteral("no se pudo generar el documento PDF");
    // The message names the file with native separators and asks for another place; nothing is
    // retried here.
    dialogos_.mensaje(
        QStringLiteral("No se pudo guardar el reporte en el archivo ") + QDir::toNativeSeparators(archivo) +
            QStringLiteral(": ") + causa +
            QStringLiteral(".\nElija otra carpeta o nombre de archivo y vuelva a guardarlo."),
        plataforma::estilo::SoloAceptar | plataforma::estilo::Critico, QStringLiteral("Reporte"));
}

}  // namespace conciliacion
