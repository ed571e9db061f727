#include "output/LibroExcel.h"

#include "platform/FuncionesBasicas.h"
#include "platform/RuntimeError.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace salida {

namespace {

// The run-time's "path/file access error", for a workbook that cannot be
// written.
constexpr long ErrorDeAcceso = 75;

// Excel's default palette: colour 5 is blue.
constexpr lxw_color_t ColorIndice5 = 0x0000FF;
constexpr lxw_color_t Blanco = 0xFFFFFF;

constexpr lxw_row_t fila0(int fila) { return static_cast<lxw_row_t>(fila - 1); }
constexpr lxw_col_t columna0(int columna) { return static_cast<lxw_col_t>(columna - 1); }

lxw_datetime fechaLxw(const QDate& d, const QTime& t) {
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// The library writes numbers into the file with the C run-time's formatting,
// which follows the process's regional settings: under a decimal comma a
// width of 8.43 or an amount of 1234.5 would come out as "8,43" and
// "1234,5" and spoil the workbook. It writes them when a cell's row goes to
// the draft file (as the next row starts) and when the workbook closes: while
// one lives, this thread formats numbers the C way, with the settings the
// workbook made once.
class NumerosAlEstiloC {
public:
    explicit NumerosAlEstiloC(locale_t numerosC) : anterior_(numerosC ? uselocale(numerosC) : nullptr) {}
    ~NumerosAlEstiloC() {
        if (anterior_) uselocale(anterior_);
    }
    NumerosAlEstiloC(const NumerosAlEstiloC&) = delete;
    NumerosAlEstiloC& operator=(const NumerosAlEstiloC&) = delete;

private:
    locale_t anterior_;
};

// How many characters the number takes written with 15 significant digits,
// as a spreadsheet shows a number in its general format.
int caracteresDeNumero(double numero) {
    std::array<char, 32> texto{};
    const std::to_chars_result escrito =
        std::to_chars(texto.data(), texto.data() + texto.size(), numero, std::chars_format::general, 15);
    return int(escrito.ptr - texto.data());
}

// The folder the workbook's file is in: the library keeps its scratch files
// there, on the same disk, so that a disk too full for them is also too full
// for the workbook and the writing fails, where scratch files cut short in a
// roomy temporary folder would end in a cut workbook reported as written. A
// path that is an open file's own (/proc/self/fd/N) stands for the file it
// opens.
QString carpetaDelLibro(const QString& archivo) {
    const QFileInfo info(archivo);
    const QString real = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    return QFileInfo(real).absolutePath();
}

// The process's error output sent nowhere for as long as it lives: a
// library that prints its failures itself.
class SinSalidaDeErrores {
public:
    SinSalidaDeErrores() : guardada_(::dup(STDERR_FILENO)) {
        const int nada = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (guardada_ >= 0 && nada >= 0) ::dup2(nada, STDERR_FILENO);
        if (nada >= 0) ::close(nada);
    }
    ~SinSalidaDeErrores() {
        if (guardada_ < 0) return;
        std::fflush(stderr);
        ::dup2(guardada_, STDERR_FILENO);
        ::close(guardada_);
    }
    SinSalidaDeErrores(const SinSalidaDeErrores&) = delete;
    SinSalidaDeErrores& operator=(const SinSalidaDeErrores&) = delete;

private:
    int guardada_;
};

}  // namespace

void LibroExcel::Cerrador::operator()(lxw_workbook* libro) const { lxw_workbook_free(libro); }

LibroExcel::LibroExcel(const QString& archivo, int hojas)
    : archivo_(archivo),
      carpetaBorradores_(QFile::encodeName(carpetaDelLibro(archivo))),
      numerosC_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))) {
    lxw_workbook_options opciones{};
    opciones.tmpdir = carpetaBorradores_.data();
    // Each row goes to the draft file as soon as the next one starts: a
    // workbook of any length costs the memory of a row. Its rows are
    // written in order, as every export here writes them.
    opciones.constant_memory = LXW_TRUE;
    libro_.reset(workbook_new_opt(QFile::encodeName(archivo).constData(), &opciones));
    if (!libro_)
        throw plataforma::RuntimeError(
            ErrorDeAcceso,
            QStringLiteral("No se pudo crear el libro ") + archivo +
                QStringLiteral(": falta memoria para armarlo; cierre otros programas"),
            QStringLiteral("LibroExcel"));
    hojasPedidas_ = std::max(hojas, 1);
    hoja_ = agregarHoja(QStringLiteral("Hoja1"));

    texto_ = formatoComun();
    encabezado_ = nuevoFormato();
    format_set_border(encabezado_, LXW_BORDER_THIN);
    format_set_pattern(encabezado_, LXW_PATTERN_SOLID);
    format_set_bg_color(encabezado_, ColorIndice5);
    format_set_font_color(encabezado_, Blanco);
    format_set_bold(encabezado_);
    fecha_ = nuevoFormato();
    format_set_num_format(fecha_, FormatoFecha);
    fechaHora_ = nuevoFormato();
    format_set_num_format(fechaHora_, FormatoFechaHora);
}

LibroExcel::~LibroExcel() {
    libro_.reset();
    if (numerosC_) freelocale(numerosC_);
}

lxw_worksheet* LibroExcel::agregarHoja(const QString& nombre) {
    lxw_worksheet* hoja = workbook_add_worksheet(libro_.get(), nombre.toUtf8().constData());
    if (!hoja)
        throw plataforma::RuntimeError(
            ErrorDeAcceso,
            QStringLiteral("No se pudo agregar la hoja %1 al libro: falta memoria para "
                           "armarla o el nombre no sirve para una hoja")
                .arg(nombre),
            QStringLiteral("LibroExcel"));
    ++hojasAgregadas_;
    return hoja;
}

// The names as headings, their values as the first sheet writes its
// cells; both columns as wide as their longest text.
void LibroExcel::escribirFicha(const FichaLibro& ficha) {
    if (ficha.vacia()) return;
    const NumerosAlEstiloC numeros(numerosC_);
    lxw_worksheet* hoja = agregarHoja(ficha.hoja);
    int anchoNombres = 0;
    int anchoValores = 0;
    for (int i = 0; i < ficha.datos.size(); ++i) {
        const FichaLibro::Dato& dato = ficha.datos.at(i);
        verificar(
            worksheet_write_string(hoja, lxw_row_t(i), 0, dato.nombre.toUtf8().constData(), encabezado_), "Ficha");
        escribirDato(hoja, i, dato);
        anchoNombres = std::max(anchoNombres, int(dato.nombre.size()));
        const bool fecha =
            dato.valor.metaType().id() == QMetaType::QDate || dato.valor.metaType().id() == QMetaType::QDateTime;
        const int largo =
            fecha ? int(std::char_traits<char>::length(FormatoFechaHora)) : int(dato.valor.toString().size());
        anchoValores = std::max(anchoValores, largo);
    }
    verificar(worksheet_set_column(hoja, 0, 0, std::min(anchoNombres + 2.0, AnchoMaximo), nullptr), "Ficha");
    verificar(worksheet_set_column(hoja, 1, 1, std::min(anchoValores + 2.0, AnchoMaximo), nullptr), "Ficha");
}

void LibroExcel::escribirDato(lxw_worksheet* hoja, int fila, const FichaLibro::Dato& dato) {
    const auto f = lxw_row_t(fila);
    switch (dato.valor.metaType().id()) {
        case QMetaType::QDate: {
            lxw_datetime valor = fechaLxw(dato.valor.toDate(), QTime(0, 0));
            verificar(worksheet_write_datetime(hoja, f, 1, &valor, fecha_), "Ficha");
            return;
        }
        case QMetaType::QDateTime: {
            const QDateTime momento = dato.valor.toDateTime();
            lxw_datetime valor = fechaLxw(momento.date(), momento.time());
            verificar(worksheet_write_datetime(hoja, f, 1, &valor, fechaHora_), "Ficha");
            return;
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            verificar(worksheet_write_number(hoja, f, 1, dato.valor.toDouble(), texto_), "Ficha");
            return;
        default:
            verificar(
                worksheet_write_string(
                    hoja, f, 1, dato.valor.toString().left(LargoMaximoTexto).toUtf8().constData(), texto_),
                "Ficha");
    }
}

// The format of plain texts and numbers. It equals the library's default
// cell format (Calibri 11), and the library does not keep the index it finds
// for a format equal to another one: it would look it up in its table of
// formats again for every cell written with it, which costs the export as
// much as the cells themselves. The format keeps the index found once.
// (Writing these cells without a format would not do: they would take the
// format of a column of dates.)
lxw_format* LibroExcel::formatoComun() {
    lxw_format* formato = nuevoFormato();
    formato->xf_index = lxw_format_get_xf_index(formato);
    return formato;
}

lxw_format* LibroExcel::nuevoFormato() {
    lxw_format* formato = workbook_add_format(libro_.get());
    format_set_font_size(formato, TamanioLetra);
    return formato;
}

void LibroExcel::verificar(int error, const char* operacion) {
    if (error == LXW_NO_ERROR) return;
    throw plataforma::RuntimeError(
        ErrorDeAcceso,
        QString::fromLatin1(operacion) + QStringLiteral(": ") +
            QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error))),
        QStringLiteral("LibroExcel"));
}

void LibroExcel::escribirEncabezado(int fila, int columna, const QString& texto) {
    const NumerosAlEstiloC numeros(numerosC_);
    verificar(
        worksheet_write_string(
            hoja_, fila0(fila), columna0(columna), textoQueCabe(fila, columna, texto).constData(), encabezado_),
        "Encabezado");
}

void LibroExcel::escribirTexto(int fila, int columna, const QString& texto) {
    const NumerosAlEstiloC numeros(numerosC_);
    verificar(
        worksheet_write_string(
            hoja_, fila0(fila), columna0(columna), textoQueCabe(fila, columna, texto).constData(), texto_),
        "Texto");
}

// The text as the cell can hold it, in the library's encoding, and its width
// noted. The library would refuse a longer text whole; it is cut instead,
// never inside a character written as two UTF-16 units, so the library's
// count of characters stays within the limit too.
QByteArray LibroExcel::textoQueCabe(int fila, int columna, const QString& texto) {
    if (texto.size() <= LargoMaximoTexto) {
        anotarAncho(columna, int(texto.size()));
        return texto.toUtf8();
    }
    qsizetype largo = LargoMaximoTexto;
    if (texto.at(largo - 1).isHighSurrogate()) --largo;
    std::array<char, LXW_MAX_CELL_NAME_LENGTH> celda{};
    lxw_rowcol_to_cell(celda.data(), fila0(fila), columna0(columna));
    cortadas_ << QString::fromLatin1(celda.data());
    anotarAncho(columna, int(largo));
    return QStringView(texto).first(largo).toUtf8();
}

void LibroExcel::escribirNumero(int fila, int columna, double numero) {
    const NumerosAlEstiloC numeros(numerosC_);
    verificar(worksheet_write_number(hoja_, fila0(fila), columna0(columna), numero, texto_), "Numero");
    anotarAncho(columna, caracteresDeNumero(numero));
}

void LibroExcel::escribirFecha(int fila, int columna, const QDate& fecha, const QTime& hora) {
    const bool conHora = hora != QTime(0, 0);
    lxw_datetime valor = fechaLxw(fecha, hora);
    const NumerosAlEstiloC numeros(numerosC_);
    verificar(
        worksheet_write_datetime(hoja_, fila0(fila), columna0(columna), &valor, conHora ? fechaHora_ : fecha_),
        "Fecha");
    anotarAncho(columna, int(std::char_traits<char>::length(conHora ? FormatoFechaHora : FormatoFecha)));
}

LibroExcel::Columna& LibroExcel::columna(int numero) {
    if (std::size_t(numero) > columnas_.size()) columnas_.resize(std::size_t(numero));
    return columnas_[std::size_t(numero - 1)];
}

void LibroExcel::anchoColumna(int columna, double ancho) { this->columna(columna).ancho = ancho; }

void LibroExcel::columnaDeFechas(int columna) { this->columna(columna).fechas = true; }

void LibroExcel::anotarAncho(int columna, int caracteres) {
    Columna& c = this->columna(columna);
    c.caracteres = std::max(c.caracteres, caracteres);
}

// A fitted column is its widest cell with a character to spare, as the
// spreadsheet's own fitting leaves it; a column of dates also takes their
// format.
void LibroExcel::aplicarColumnas() {
    for (std::size_t i = 0; i < columnas_.size(); ++i) {
        const Columna& c = columnas_[i];
        double ancho = ajustar_ ? std::min(c.caracteres + 1.0, AnchoMaximo) : c.ancho;
        if (ancho < 0 && !c.fechas) continue;
        if (ancho < 0) ancho = LXW_DEF_COL_WIDTH;
        const auto col = static_cast<lxw_col_t>(i);
        verificar(worksheet_set_column(hoja_, col, col, ancho, c.fechas ? fecha_ : nullptr), "Columna");
    }
}

void LibroExcel::cerrar() {
    if (!libro_)
        throw plataforma::RuntimeError(
            ErrorDeAcceso, QStringLiteral("El libro ya fue cerrado"), QStringLiteral("LibroExcel"));
    aplicarColumnas();
    while (hojasAgregadas_ < hojasPedidas_) agregarHoja(QStringLiteral("Hoja%1").arg(hojasAgregadas_ + 1));
    // workbook_close releases the workbook whatever it answers. Its own
    // English lines for a failure would reach a job's error output; the
    // failure is told here instead, in the program's words.
    int causa = 0;
    const lxw_error error = [this, &causa] {
        const NumerosAlEstiloC numeros(numerosC_);
        const SinSalidaDeErrores callada;
        errno = 0;
        const lxw_error resultado = workbook_close(libro_.release());
        causa = errno;
        return resultado;
    }();
    hoja_ = nullptr;
    if (error == LXW_NO_ERROR) return;
    throw plataforma::RuntimeError(
        ErrorDeAcceso,
        QStringLiteral("el libro no se pudo guardar: ") +
            (causa != 0 ? plataforma::causaDelSistema(causa)
                        : QStringLiteral("la biblioteca de planillas no pudo armarlo (código %1)").arg(int(error))),
        QStringLiteral("LibroExcel"));
}

}  // namespace salida
