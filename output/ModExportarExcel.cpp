#include "output/ModExportarExcel.h"

#include "output/LibroExcel.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/RuntimeError.h"
#include "platform/ado/LectorFechas.h"
#include "platform/Dialogos.h"
#include "platform/ui/Twips.h"
#include "session/utility_component/Utilidades.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTableView>
#include <cerrno>
#include <memory>

namespace salida {

namespace {

// The run-time's "object variable not set", for a step that needs the
// workbook when there is none.
constexpr long ObjetoNoEstablecido = 91;
constexpr long ErrorDeAcceso = 75;
constexpr int IntentosDeNombre = 1000;
constexpr int CeldasCortadasNombradas = 10;  // the message names at most these

const QString TituloAvisos = QStringLiteral("Exportar a Excel");
// What the user can do when the workbook could not be saved.
const QString QueHacerSiNoSeGuarda = QStringLiteral(
    "\nVerifique que la carpeta de documentos exista, se pueda escribir en ella y tenga espacio, "
    "y vuelva a exportar.");

// ---- The grid, read as a flex grid ------------------------------------------

int Rows(const QTableView& g) { return g.model() ? g.model()->rowCount() + 1 : 1; }
int Cols(const QTableView& g) { return g.model() ? g.model()->columnCount() : 0; }

int ColWidth(const QTableView& g, int columna) {
    return g.isColumnHidden(columna) ? 0 : plataforma::twips::desdePixeles(g.columnWidth(columna));
}

QString TextMatrix(const QTableView& g, int fila, int columna) {
    if (fila == 0) return g.model()->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
    return g.model()->index(fila - 1, columna).data(Qt::DisplayRole).toString();
}

bool columnaExportada(const QTableView& g, int columna) {
    const int ancho = ColWidth(g, columna);
    return ancho > ModExportarExcel::AnchoMinimoTwips || ancho == -1;
}

}  // namespace

ModExportarExcel::Destino ModExportarExcel::destinoDelEscritorio() {
    return {
        [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
}

ModExportarExcel::ModExportarExcel(
    const utilidades::Utilidades& utilidades, plataforma::Dialogos& dialogos, Destino destino)
    : utilidades_(utilidades), dialogos_(dialogos), destino_(std::move(destino)) {}

ModExportarExcel::~ModExportarExcel() = default;

void ModExportarExcel::ExportarGrillaExcel(
    const QTableView& Grilla, bool VistaPrevia, const QString& Titulo, const QString&, qint16, qint16, qint16,
    const FichaLibro& ficha) {
    if (exportando_) return;
    columnasExportadas_.clear();
    filaEncabezado_ = 1;
    QStringList encabezados;
    QList<int> anchos;
    plataforma::ejecutarSaltandoError([&] { listarColumnas(Grilla, encabezados, anchos); });
    Origen origen = origenDe(Grilla);
    origen.total = Rows(Grilla) - 1;
    origen.ficha = [ficha] { return ficha; };
    ExportarOrigenExcel(
        origen, VistaPrevia, !Titulo.trimmed().isEmpty() ? Titulo.trimmed() : Grilla.window()->windowTitle());
}

void ModExportarExcel::ExportarOrigenExcel(const Origen& origen, bool VistaPrevia, const QString& contenido) {
    // The export lets the window's events through, so its own button can be
    // pressed again meanwhile; a second export then would drop the first
    // one's workbook half written.
    if (exportando_) return;
    const QScopedValueRollback<bool> enCurso(exportando_, true);

    contenido_ = contenido;
    archivo_.clear();
    falla_.clear();
    cortadas_.clear();
    libro_.reset();
    prepararLecturaDeImportes();
    fechas_.emplace();
    leidas_.clear();

    plataforma::ejecutarSaltandoErrores({
        [&] { filaEncabezado_ = 1; },
        [&] { CrearLibroExcel(0); },
        [&] {
            PrepararHojaExcel(
                int(origen.encabezados.size()) + 1, QStringList{QString()} + origen.encabezados,
                QList<int>{0} + origen.anchosTwips);
        },
        [&] { display_.CartelInicio(QStringLiteral("Exportando a Excel"), false); },
        [&] { exportarFilas(origen); },
        [&] {
            if (origen.ficha) libro().escribirFicha(origen.ficha());
        },
        [&] { display_.CartelCerrar(); },
        [&] { guardarLibro(); },
        [&] { avisarTextosCortados(); },
        [&] {
            if (VistaPrevia) abrirLibro();
        },
    });
    libro_.reset();
}

bool ModExportarExcel::exportarAArchivo(const QTableView& Grilla, const QString& archivo, const FichaLibro& ficha) {
    if (exportando_) return false;
    columnasExportadas_.clear();
    filaEncabezado_ = 1;
    QStringList encabezados;
    QList<int> anchos;
    listarColumnas(Grilla, encabezados, anchos);
    Origen origen = origenDe(Grilla);
    origen.ficha = [ficha] { return ficha; };
    return exportarAArchivo(origen, archivo);
}

bool ModExportarExcel::exportarAArchivo(const Origen& origen, const QString& archivo) {
    if (exportando_) return false;
    const QScopedValueRollback<bool> enCurso(exportando_, true);
    const QScopedValueRollback<bool> sinVentana(sinVentana_, true);
    archivo_.clear();
    falla_.clear();
    cortadas_.clear();
    prepararLecturaDeImportes();
    fechas_.emplace();
    leidas_.clear();
    filaEncabezado_ = 1;
    try {
        libro_ = std::make_unique<LibroExcel>(archivo, 2);
        PrepararHojaExcel(
            int(origen.encabezados.size()) + 1, QStringList{QString()} + origen.encabezados,
            QList<int>{0} + origen.anchosTwips);
        exportarFilas(origen);
        if (origen.ficha) libro_->escribirFicha(origen.ficha());
        cortadas_ = libro_->celdasCortadas();
        libro_->cerrar();
        archivo_ = archivo;
    } catch (const plataforma::RuntimeError& error) {
        falla_ = error.Description();
    }
    libro_.reset();
    return !archivo_.isEmpty();
}

// The grid's exported columns (listarColumnas) as an origin: its rows in
// order.
ModExportarExcel::Origen ModExportarExcel::origenDe(const QTableView& grilla) {
    Origen origen;
    for (const int k : std::as_const(columnasExportadas_)) {
        origen.encabezados << TextMatrix(grilla, 0, k);
        origen.anchosTwips << ColWidth(grilla, k);
    }
    auto fila = std::make_shared<int>(filaEncabezado_);
    const QList<int> columnas = columnasExportadas_;
    origen.siguiente = [&grilla, fila, columnas](QStringList& celdas) {
        if (*fila > Rows(grilla) - 1) return false;
        celdas.clear();
        for (const int k : columnas) celdas << TextMatrix(grilla, *fila, k);
        ++*fila;
        return true;
    };
    return origen;
}

// The exported columns are taken once: a column the user widens or hides
// while the rows are written (the export lets events through) does not move
// the later cells out from under their heading.
void ModExportarExcel::listarColumnas(const QTableView& grilla, QStringList& encabezados, QList<int>& anchos) {
    for (int k = 0; k < Cols(grilla); ++k) {
        if (!columnaExportada(grilla, k)) continue;
        columnasExportadas_ << k;
        encabezados << TextMatrix(grilla, 0, k);
        anchos << ColWidth(grilla, k);
    }
}

// ---- The workbook -------------------------------------------------------------

void ModExportarExcel::CrearLibroExcel(int hojas) {
    try {
        libro_ = std::make_unique<LibroExcel>(reservarArchivo(), hojas == 0 ? 2 : hojas);
    } catch (const plataforma::RuntimeError& error) {
        falla_ = error.Description();
        throw;
    }
}

// A new name in the destination folder, taken at once by an empty file so
// that no one else takes it before the workbook is written there.
QString ModExportarExcel::reservarArchivo() const {
    const QString carpeta = destino_.carpeta ? destino_.carpeta() : QString();
    if (carpeta.isEmpty())
        throw plataforma::RuntimeError(ErrorDeAcceso, QStringLiteral("No hay una carpeta de documentos."));
    QDir().mkpath(carpeta);
    const QString base = QDir(carpeta).filePath(nombreLibro(contenido_, QDateTime::currentDateTime()));
    for (int n = 1; n <= IntentosDeNombre; ++n) {
        const QString ruta = n == 1 ? base + QStringLiteral(".xlsx") : base + QStringLiteral(" (%1).xlsx").arg(n);
        QFile archivo(ruta);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return ruta;
        const int causa = errno;  // before exists() asks the system again
        if (!archivo.exists())
            throw plataforma::RuntimeError(
                ErrorDeAcceso, QStringLiteral("No se pudo crear ") + QDir::toNativeSeparators(ruta) +
                                   QStringLiteral(": ") + plataforma::causaDelSistema(causa));
    }
    throw plataforma::RuntimeError(
        ErrorDeAcceso, QStringLiteral("No queda un nombre libre para ") + QDir::toNativeSeparators(base));
}

QString ModExportarExcel::nombreLibro(const QString& contenido, const QDateTime& momento) {
    QString nombre = contenido.trimmed().isEmpty() ? QStringLiteral("Planilla") : contenido.trimmed();
    static const QRegularExpression prohibidos(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    nombre.replace(prohibidos, QStringLiteral("-"));
    return nombre + QLatin1Char(' ') + momento.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
}

LibroExcel& ModExportarExcel::libro() const {
    if (!libro_)
        throw plataforma::RuntimeError(
            ObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido"));
    return *libro_;
}

void ModExportarExcel::PrepararHojaExcel(int entradas, const QStringList& encabezados, const QList<int>& anchos) {
    LibroExcel& hoja = libro();
    const int n = entradas - 1;
    for (int columna = 1; columna <= n; ++columna)
        hoja.escribirEncabezado(filaEncabezado_, columna, encabezados.at(columna));
    for (int columna = 1; columna <= n; ++columna)
        if (anchos.at(columna) >= 0) hoja.anchoColumna(columna, double(anchos.at(columna)) / TwipsPorCaracter);
}

// ---- The rows -------------------------------------------------------------------

// The progress window shows the row being written each time it repaints,
// which is as often as a person can see it change
// (Dll_Display::IntervaloRefresco); it then lets the pending window events
// through. The rows in between do not set its lines, which would cost them
// as much time as their cells. Each cell that fails is passed over.
void ModExportarExcel::exportarFilas(const Origen& origen) {
    const QString total = origen.total >= 0 ? QString::number(origen.total) : QString();
    QStringList celdas;
    for (int fila = filaEncabezado_ + 1; origen.siguiente(celdas); ++fila) {
        if (!sinVentana_ && display_.tocaRefrescar())
            plataforma::ejecutarSaltandoError([&] { mostrarFila(fila - 1, total); });
        for (int columnaHoja = 1; columnaHoja <= celdas.size(); ++columnaHoja)
            plataforma::ejecutarSaltandoError([&] { escribirCelda(fila, columnaHoja, celdas.at(columnaHoja - 1)); });
    }
}

void ModExportarExcel::mostrarFila(int fila, const QString& total) {
    bool cancelado = false;
    display_.CartelMostrar(
        cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
        total.isEmpty() ? QString::number(fila) : QString::number(fila) + QStringLiteral(" de ") + total);
}

// A positive amount goes in as a number, a date as a date shown dd/mm/yyyy,
// anything else as its text; leading and trailing blanks never. Once a date
// has gone in, every column of the sheet is fitted to its content.
void ModExportarExcel::escribirCelda(int fila, int columna, const QString& texto) {
    LibroExcel& hoja = libro();
    const QString limpio = texto.trimmed();
    const Lectura lectura = leerCelda(columna, limpio);
    if (lectura.importe) {
        hoja.escribirNumero(fila, columna, *lectura.importe);
    } else if (lectura.fecha) {
        hoja.escribirFecha(fila, columna, lectura.fecha->fecha, lectura.fecha->hora);
        hoja.columnaDeFechas(columna);
        hoja.ajustarColumnas();
    } else {
        hoja.escribirTexto(fila, columna, limpio);
    }
}

// What a cell's text is: an amount, a date or a text. A column repeats its
// texts (an account, a date): each is read once, and a text that looks like
// a date but is none ("9.9.05") does not go through the slow general
// reading again on every row. What is kept per column stays bounded.
ModExportarExcel::Lectura ModExportarExcel::leerCelda(int columna, const QString& texto) {
    if (!puedeSerImporte(texto)) return {};
    if (leidas_.size() <= std::size_t(columna)) leidas_.resize(std::size_t(columna) + 1);
    QHash<QString, Lectura>& leidas = leidas_[std::size_t(columna)];
    if (const auto hallada = leidas.constFind(texto); hallada != leidas.cend()) return *hallada;
    Lectura lectura;
    lectura.importe = importePositivo(texto);
    if (!lectura.importe) lectura.fecha = fechaValida(texto);
    if (leidas.size() >= LecturasRecordadas) leidas.clear();
    leidas.insert(texto, lectura);
    return lectura;
}

// Every date, in the workstation's order or in ISO form, starts with a
// digit; other texts need not be read.
std::optional<ado::LectorFechas::FechaHora> ModExportarExcel::fechaValida(const QString& texto) const {
    if (texto.isEmpty() || !texto.front().isDigit()) return std::nullopt;
    return fechas_->leer(texto);
}

// The amount the utility component reads in the text, when the whole text
// is a number in the workstation's form (or with a decimal point, lacking
// the workstation's separator) and above zero. A text that only starts with
// a number ("05/03/2024", "12 cajas") is no amount.
std::optional<double> ModExportarExcel::importePositivo(const QString& texto) const {
    if (!puedeSerImporte(texto)) return std::nullopt;
    const QRegularExpression& numero = texto.contains(separadorDecimal_) ? importeRegional_ : importeConPunto_;
    if (!numero.match(texto).hasMatch()) return std::nullopt;
    try {
        const ado::Importe importe = utilidades_.importe(texto);
        if (importe > ado::Importe()) return importe.aDouble();
    } catch (const plataforma::RuntimeError&) {
        // Too large for an amount: it stays text.
    }
    return std::nullopt;
}

// Whether the text starts as an amount's shape does (a sign, a digit or a
// decimal separator), which spares the whole comparison to most texts.
bool ModExportarExcel::puedeSerImporte(const QString& texto) const {
    if (texto.isEmpty()) return false;
    const QChar primero = texto.front();
    return primero.isDigit() || primero == u'-' || primero == u'+' || primero == u'.' ||
           texto.startsWith(separadorDecimal_);
}

namespace {

// Digits, optionally in groups of three after the first ones, then the
// decimal part: the shapes the utility component reads whole.
QRegularExpression formaDeImporte(const QString& decimal, const QString& miles) {
    const QString grupos = miles.isEmpty()
                               ? QString()
                               : QStringLiteral("(?:") + QRegularExpression::escape(miles) + QStringLiteral("\\d{3})*");
    const QString punto = QRegularExpression::escape(decimal);
    return QRegularExpression(
        QStringLiteral("^[+-]? *(?:\\d+") + grupos + QStringLiteral("(?:") + punto + QStringLiteral("\\d*)?|") + punto +
        QStringLiteral("\\d+)$"));
}

}  // namespace

void ModExportarExcel::prepararLecturaDeImportes() {
    const QLocale regional;
    separadorDecimal_ = regional.decimalPoint();
    const QString miles = regional.groupSeparator();
    importeRegional_ = formaDeImporte(separadorDecimal_, miles == separadorDecimal_ ? QString() : miles);
    const QString punto = QStringLiteral(".");
    importeConPunto_ = formaDeImporte(punto, miles == punto ? QString() : miles);
    importeRegional_.optimize();
    importeConPunto_.optimize();
}

// ---- Handing the workbook over ----------------------------------------------------

void ModExportarExcel::guardarLibro() {
    if (!libro_) {
        dialogos_.mensaje(
            QStringLiteral("No se pudo guardar la planilla exportada.\n") + falla_ + QueHacerSiNoSeGuarda,
            plataforma::estilo::Critico, TituloAvisos);
        return;
    }
    const QString ruta = libro_->archivo();
    try {
        cortadas_ = libro_->celdasCortadas();
        libro_->cerrar();
        archivo_ = ruta;
    } catch (const plataforma::RuntimeError& error) {
        QFile::remove(ruta);
        dialogos_.mensaje(
            QStringLiteral("No se pudo guardar la planilla exportada en ") + QDir::toNativeSeparators(ruta) +
                QStringLiteral(".\n") + error.Description() + QueHacerSiNoSeGuarda,
            plataforma::estilo::Critico, TituloAvisos);
    }
    libro_.reset();
}

// A text the sheet could not hold whole went in cut; the workbook is saved
// by now, and the user hears of it before it opens.
void ModExportarExcel::avisarTextosCortados() {
    if (archivo_.isEmpty() || cortadas_.isEmpty()) return;
    QStringList nombradas = cortadas_.mid(0, CeldasCortadasNombradas);
    if (cortadas_.size() > CeldasCortadasNombradas) nombradas << QStringLiteral("…");
    const QString limite = QLocale().toString(LibroExcel::LargoMaximoTexto);
    const QString texto =
        cortadas_.size() == 1
            ? QStringLiteral(
                  "El texto de la celda %1 era más largo de lo que cabe en una celda de la planilla "
                  "(%2 caracteres) y quedó cortado.")
                  .arg(nombradas.first(), limite)
            : QStringLiteral(
                  "Los textos de %1 celdas (%2) eran más largos de lo que cabe en una celda de la "
                  "planilla (%3 caracteres) y quedaron cortados.")
                  .arg(QString::number(cortadas_.size()), nombradas.join(QStringLiteral(", ")), limite);
    dialogos_.mensaje(texto, plataforma::estilo::Exclamacion, TituloAvisos);
}

void ModExportarExcel::abrirLibro() {
    if (archivo_.isEmpty()) return;
    if (destino_.abrir && destino_.abrir(QUrl::fromLocalFile(archivo_))) return;
    dialogos_.mensaje(
        QStringLiteral("No se encontró un programa para abrir la planilla. Quedó guardada en:\n") +
            QDir::toNativeSeparators(archivo_),
        plataforma::estilo::Informacion, TituloAvisos);
}

}  // namespace salida
