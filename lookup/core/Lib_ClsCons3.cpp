/*
 * Builds the statement for a lookup and shows it in a tree or list window through the mostrarArbol
 * or mostrarLista callbacks, then keeps what the window returns in ValorDevuelto, Valores and
 * Cantidades. The statement comes from one of three sources: a full SELECT given by the caller, a
 * definition found in the definitions file, or the table's own columns. The stock colours, the
 * LIKE setting and MuestraStock are read once, in the constructor. The row limit is read again at
 * each ConsultaSearch, before the statement is built. Checks is reset after every window, and
 * danosAnotados_ remembers which state of the definitions file has already been logged. Option
 * lists reuse the list window without any statement.
 */
#include "lookup/core/Lib_ClsCons3.h"

#include "data/DB_Dll.h"
#include "lookup/core/ArchivoConsultas.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/RuntimeError.h"
#include "platform/ado/Recordset.h"
#include "platform/Dialogos.h"

#include <QFile>
#include <QTextStream>
#include <cmath>

#include <sys/stat.h>

namespace consultas {

using plataforma::contiene;
using plataforma::esIgual;
using plataforma::ExisteArchivo;
using plataforma::numeroInicial;

namespace {

// Used when TopConsArt is missing or reads as zero.
constexpr long FilasPorOmision = 1000;
// Converts the longest text's length into a window width: 25 characters give 3000 twips.
constexpr long TwipsPorCaracter = 120;
// A damaged file's log line names its first damaged records, and counts the rest.
constexpr qsizetype RegistrosDanadosNombrados = 10;

// " ORDER BY " and the column; nothing without a column, since a bare
// " ORDER BY " is a statement every engine rejects.
QString ordenPor(const QString& columna) {
    // A column that is only spaces also gives nothing.
    return columna.trimmed().isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + columna;
}

// A table lookup's identifier columns, which only two views show.
bool esColumnaIdentificadora(const QString& columna) {
    return esIgual(columna, QStringLiteral("ID")) || esIgual(columna, QStringLiteral("FECHAHORA_MODIFICACION")) ||
           esIgual(columna, QStringLiteral("FECHAHORA_GRABACION"));
}

bool esColumnaDescriptiva(const QString& columna) {
    return esIgual(columna, QStringLiteral("DESCRIPCION")) || esIgual(columna, QStringLiteral("NOMBRE")) ||
           esIgual(columna, QStringLiteral("DETALLE"));
}

// Only these two views keep the identifier columns in the list and can be searched by them.
bool muestraIdentificadores(const QString& tabla) {
    return esIgual(tabla, QStringLiteral("v_mv_mutuales")) || esIgual(tabla, QStringLiteral("V_MV_TROPA_STOCK"));
}

}  // namespace

Lib_ClsCons3::Lib_ClsCons3(datos::DB_Dll& sesion, plataforma::Dialogos& dialogos, LectorAjustes leerAjuste)
    : sesion_(sesion), dialogos_(dialogos), leerAjuste_(std::move(leerAjuste)), utilidades_(dialogos) {
    // The settings are read once here, so a setting changed later is not seen by this instance.
    MuestraStock = ajuste(QStringLiteral("MostrarStockenConsultas"));
    StkNivel1 = colorDeAjuste(QStringLiteral("Stk_Nivel1"));
    StkNivel2 = colorDeAjuste(QStringLiteral("Stk_Nivel2"));
    StkNivel3 = colorDeAjuste(QStringLiteral("Stk_Nivel3"));
    StkNivel4 = colorDeAjuste(QStringLiteral("Stk_Nivel4"));
    // LIKE searching is on only when the setting equals "SI".
    UsaLike_ = esIgual(ajuste(QStringLiteral("UsaConsultaLike")), QStringLiteral("SI"));
}

// A stock level's colour; a missing or blank setting means the level is not
// coloured at all (not black, the colour 0).
std::optional<long> Lib_ClsCons3::colorDeAjuste(const QString& clave) const {
    const QString texto = ajuste(clave);
    // A blank setting gives no value. This differs from a setting of "0", which gives colour 0.
    if (texto.trimmed().isEmpty()) return std::nullopt;
    return utilidades_.numero(texto);
}

// Without a reader every setting is empty: no stock colours, the default row limit, and no LIKE
// searching.
QString Lib_ClsCons3::ajuste(const QString& clave) const { return leerAjuste_ ? leerAjuste_(clave) : QString(); }

// ---- ConsultaSearch -------------------------------------------------------

void Lib_ClsCons3::ConsultaSearch(
    QString SQL, QStringList* CmpsDevueltosLlamador, const QString& Clave, QString* CampoBusqueda, QString* Where,
    const QString& SentenciaOpcional, bool TreeView, const QString& ValoresDefault) {
    QString campoLocal;
    QString whereLocal;
    // When the caller passes null pointers, local variables take their place, so the steps below
    // can write to campo and where either way. The caller sees the changes only when it passed
    // pointers.
    QString& campo = CampoBusqueda != nullptr ? *CampoBusqueda : campoLocal;
    QString& where = Where != nullptr ? *Where : whereLocal;

    std::optional<QString> sentencia = QString();
    // The condition is normalized and limite_ is set before the statement is built, because
    // sentenciaDeLaFuente uses both.
    plataforma::ejecutarSaltandoErrores({
        [&] { where = normalizarWhere(where); }, [&] { limite_ = limiteFilas(); },
        [&] { sentencia = sentenciaDeLaFuente(SQL, campo, where, SentenciaOpcional); },  // 3 to 6
    });
    // A definition without a usable column list has told the user so.
    if (!sentencia) return;

    plataforma::ejecutarSaltandoErrores({
        [&] {
            // TreeView alone decides which window receives the statement.
            if (TreeView)
                entregarAlArbol(*sentencia);
            else
                entregarALaLista(*sentencia, CmpsDevueltosLlamador, Clave, ValoresDefault);
        },
        [&] {
            // After each lookup the returned column and the caller's collection are cleared, so
            // every call must set CampoDevuelto again.
            CampoDevuelto.clear();
            if (CmpsDevueltosLlamador != nullptr) CmpsDevueltosLlamador->clear();
        },
    });
}

QString Lib_ClsCons3::normalizarWhere(const QString& where) {
    // "IdCliente = 3" becomes " (IdCliente = 3) ". A blank or one-character condition, or one that
    // already starts with "(", is left as it is. A leading space counts, so " x" is wrapped.
    if (where.trimmed().size() > 1 && !where.startsWith(QLatin1Char('(')))
        return QStringLiteral(" (") + where + QStringLiteral(") ");
    return where;
}

long Lib_ClsCons3::limiteFilas() const {
    // The leading number of the setting is rounded: "250" gives 250. A missing or zero setting
    // falls back on 1000.
    const long n = std::lround(numeroInicial(ajuste(QStringLiteral("TopConsArt"))));
    return n == 0 ? FilasPorOmision : n;
}

std::optional<QString> Lib_ClsCons3::sentenciaDeLaFuente(
    const QString& SQL, QString& CampoBusqueda, const QString& Where, const QString& SentenciaOpcional) {
    // Any text containing SELECT is taken as a full statement; anything else is treated as a table
    // name.
    const bool esSentencia = contiene(SQL, QStringLiteral("SELECT"));
    if (esSentencia) return sentenciaCompleta(SQL, Where);
    if (!gUsarMascarasConsultas) return sentenciaAutomatica(SQL, CampoBusqueda, Where, SentenciaOpcional, limite_);
    // A missing, unreadable or damaged file falls back on the table's own
    // columns: the table name alone, or a field's NUL bytes, are no statement.
    const ArchivoConsultas::Hallazgo hallazgo = ArchivoConsultas(gRutaMascaraConsultas).buscarTabla(SQL);
    // Damage is logged before the match is used, even when a later sound record matches.
    anotarRegistrosDanados(hallazgo.danados);
    if (hallazgo.registro) return sentenciaDeDefinicion(*hallazgo.registro, CampoBusqueda, Where, limite_);
    return sentenciaAutomatica(SQL, CampoBusqueda, Where, SentenciaOpcional, limite_);
}

// One line for the whole file, however many records are damaged: a large
// damaged file would otherwise add a line, and open the log again, for each
// of its records. And one line for the file as it stands: the same damage
// is not logged again at every lookup, only once the file has changed
// (written again or replaced).
void Lib_ClsCons3::anotarRegistrosDanados(const QList<qint64>& danados) const {
    if (danados.isEmpty()) return;
    const QString huella = huellaDelArchivo();
    // A file that cannot be read gives an empty fingerprint, which never suppresses the line, so
    // its damage is logged at every lookup.
    if (!huella.isEmpty() && huella == danosAnotados_) return;
    danosAnotados_ = huella;
    const QString archivo = QStringLiteral(" de ") + gRutaMascaraConsultas;
    if (danados.size() == 1) {
        sesion_.AnotarEnLog(
            QStringLiteral("ConsultaSearch"), QStringLiteral("El registro ") + QString::number(danados.front()) +
                                                  archivo + QStringLiteral(" está dañado y se omite"));
        return;
    }
    QStringList numeros;
    // With 14 damaged records the line names the first 10 and ends with " y 4 más". With exactly
    // 10 records there is no tail.
    for (qsizetype i = 0; i < std::min<qsizetype>(danados.size(), RegistrosDanadosNombrados); ++i)
        numeros << QString::number(danados[i]);
    const qsizetype resto = danados.size() - numeros.size();
    sesion_.AnotarEnLog(
        QStringLiteral("ConsultaSearch"),
        QString::number(danados.size()) + QStringLiteral(" registros") + archivo +
            QStringLiteral(" están dañados y se omiten: ") + numeros.join(QStringLiteral(", ")) +
            (resto > 0 ? QStringLiteral(" y ") + QString::number(resto) + QStringLiteral(" más") : QString()));
}

// The definitions file as it stands now: which file it is, its size and
// when it was last written, to the nanosecond; empty when it cannot be read.
QString Lib_ClsCons3::huellaDelArchivo() const {
    struct stat datos {};
    // When stat fails the fingerprint is empty, as required by anotarRegistrosDanados.
    if (::stat(QFile::encodeName(gRutaMascaraConsultas).constData(), &datos) != 0) return {};
    // The inode tells apart a replaced file that has the same size and time.
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(gRutaMascaraConsultas)
        .arg(datos.st_ino)
        .arg(datos.st_size)
        .arg(datos.st_mtim.tv_sec)
        .arg(datos.st_mtim.tv_nsec);
}

QString Lib_ClsCons3::sentenciaCompleta(QString SQL, const QString& Where) const {
    // QString::contains is case-sensitive here, so the view is swapped only when it is written in
    // upper case.
    if (SQL.contains(QStringLiteral("V_MA_ARTICULOS")))
        SQL = utilidades_.reemplazar(SQL, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
    if (Where.trimmed().isEmpty()) return SQL;
    // A condition that already contains WHERE is appended as given. " (Activo = 1) " instead
    // becomes "... WHERE  (Activo = 1) ".
    if (contiene(Where, QStringLiteral("WHERE"))) return SQL + Where;
    return SQL + QStringLiteral(" WHERE ") + Where;
}

std::optional<QString> Lib_ClsCons3::sentenciaDeDefinicion(
    const RegistroConsulta& registro, QString& CampoBusqueda, const QString& Where, long n) {
    QString t = ArchivoConsultas::limpiar(registro.Tabla);
    // Cleaned like the table: a writer that pads with NUL bytes leaves them
    // after the columns too.
    QString c =
        utilidades_.reemplazar(ArchivoConsultas::limpiar(registro.Campos), QStringLiteral("|"), QStringLiteral(","))
            .trimmed();
    // Pipes become commas and one edge comma is dropped at each end: "|Codigo|Nombre|" gives
    // "Codigo,Nombre". An empty list becomes "*".
    if (c.startsWith(QLatin1Char(','))) c.remove(0, 1);
    if (c.endsWith(QLatin1Char(','))) c.chop(1);
    if (c.isEmpty()) c = QStringLiteral("*");

    if (CampoBusqueda.isEmpty()) {
        // A single column, or "*", cannot be split into a search column, so the user is told and
        // the lookup stops. Otherwise the first column is used: "Codigo,Nombre" gives "Codigo".
        if (!c.contains(QLatin1Char(','))) {
            dialogos_.mensaje(
                QStringLiteral("Debe configurar la consulta para esta tabla"), plataforma::estilo::Informacion,
                QStringLiteral("Aviso al operador"));
            return std::nullopt;
        }
        CampoBusqueda = c.left(c.indexOf(QLatin1Char(',')));
    }

    QString w = ArchivoConsultas::limpiar(registro.Condicion);
    // The record's own condition wins, and the caller's condition is used only when the record has
    // none.
    if (w.isEmpty() && !Where.trimmed().isEmpty()) w = Where;

    // These defaults apply only when neither the record nor the caller gave a condition.
    if ((esIgual(t, QStringLiteral("VT_PROVEEDORES")) || esIgual(t, QStringLiteral("VT_CLIENTES"))) && w.isEmpty())
        w = QStringLiteral("Dada_De_Baja = 0");
    if (esIgual(t, QStringLiteral("V_MA_ARTICULOS"))) {
        t = QStringLiteral("VT_MA_ARTICULOS");
        if (w.isEmpty()) w = QStringLiteral("SUSPENDIDO = 0");
    }

    // Condition "Activo = 1", limit 1000, columns "Codigo,Nombre" and table T give "SELECT TOP
    // 1000 Codigo,Nombre FROM T  with(nolock)  WHERE Activo = 1 ORDER BY Codigo".
    const QString filtro = (w.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ")) + w;
    const QString inicio =
        QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ') + c + QStringLiteral(" FROM ") + t;
    if (!CampoBusqueda.isEmpty())
        return inicio + QStringLiteral("  with(nolock) ") + filtro + QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return inicio + QStringLiteral(" with(nolock) ") + filtro;
}

QString Lib_ClsCons3::sentenciaAutomatica(
    const QString& SQL, QString& CampoBusqueda, const QString& Where, const QString& SentenciaOpcional, long n) {
    // An optional statement replaces everything, ignoring the condition, the row limit and the
    // search column.
    if (!SentenciaOpcional.isEmpty()) return SentenciaOpcional;

    QString lista;
    if (esIgual(SQL, QStringLiteral("V_TA_DEPOSITO"))) {
        // The trailing comma matches the format columnasDeLaTabla uses, so the chop below handles
        // both.
        lista = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio,");
        CampoBusqueda = QStringLiteral("IDDEPOSITO");
    } else {
        lista = columnasDeLaTabla(SQL, CampoBusqueda);
    }

    // The list ends in ",", which is chopped off; an empty list selects every column.
    if (lista.trimmed().isEmpty())
        lista = QStringLiteral(" * ");
    else
        lista.chop(1);

    // A blank Where adds no WHERE. Table MA_X with no condition and no search column gives "SELECT
    // TOP 1000 * FROM MA_X ".
    const QString w = QLatin1Char(' ') + Where;
    return QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ') + lista + QStringLiteral(" FROM ") +
           SQL + (w.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ")) + w + ordenPor(CampoBusqueda);
}

// The table's own columns, each put in front of the ones taken before it and
// followed by ",". The last description-like column (or the first ordinary
// one, when none) becomes the search column.
QString Lib_ClsCons3::columnasDeLaTabla(const QString& SQL, QString& CampoBusqueda) {
    QString lista;
    ado::Recordset rs;
    plataforma::ejecutarSaltandoErrores({
        [&] { sesion_.AbrirRecordset(QStringLiteral("select top 1 * from ") + SQL, rs); },
        [&] {
            // Prepending reverses the order: columns A, B and C give "C,B,A,". A descriptive
            // column, or an identifier column in the two views, overrides the search column. An
            // ordinary column takes it only while the list is still empty.
            for (long i = 0; i < rs.FieldCount(); ++i) {
                const QString columna = rs.Fields(i).Name();
                if (esColumnaIdentificadora(columna)) {
                    if (!muestraIdentificadores(SQL)) continue;
                    CampoBusqueda = columna;
                } else if (esColumnaDescriptiva(columna)) {
                    CampoBusqueda = columna;
                } else if (lista.trimmed().isEmpty()) {
                    CampoBusqueda = columna;
                }
                lista = columna + QLatin1Char(',') + lista;
            }
        },
        [&] { sesion_.CierraRecordset(rs); },
    });
    return lista;
}

void Lib_ClsCons3::entregarAlArbol(const QString& sentencia) {
    SolicitudConsulta solicitud;
    solicitud.SQL = sentencia;
    solicitud.CampoDevuelto = CampoDevuelto;
    solicitud.CheckBoxes = Checks;
    // Valores is emptied before the window, so a failure leaves no values from an earlier lookup.
    Valores.clear();
    if (!mostrarArbol)
        throw plataforma::RuntimeError(
            plataforma::numero::NoPermitido, QStringLiteral("Sin ventana de consulta"),
            QStringLiteral("ConsultaSearch"));
    mostrarArbol(solicitud);
    ValorDevuelto = solicitud.ValorDevuelto;
    Valores = solicitud.Valores.value_or(QStringList());
    // Checks is reset after each tree window, so every checked lookup must set it again.
    Checks = false;
}

void Lib_ClsCons3::entregarALaLista(
    const QString& sentencia, QStringList* CmpsDevueltosLlamador, const QString& Clave, const QString& ValoresDefault) {
    SolicitudConsulta solicitud;
    solicitud.StkNivel1 = StkNivel1;
    solicitud.StkNivel2 = StkNivel2;
    solicitud.StkNivel3 = StkNivel3;
    solicitud.StkNivel4 = StkNivel4;
    solicitud.MuestraStock = MuestraStock;
    solicitud.CfgUsaConsultaLIKE = UsaLike_;
    // The window sorts the rows itself only when the statement has no ORDER BY.
    solicitud.OrdenarPorLwv = !contiene(sentencia, QStringLiteral("ORDER BY"));
    solicitud.FiltroInicial = Clave;
    solicitud.SQL = sentencia;
    solicitud.CampoDevuelto = CampoDevuelto;
    solicitud.CheckBoxes = Checks;
    solicitud.UsaCantidades = UsaCantidades;
    solicitud.ValoresDefault = ValoresDefault;
    if (CmpsDevueltosLlamador != nullptr) solicitud.CmpsDevueltos = *CmpsDevueltosLlamador;
    solicitud.Valores = QStringList();
    solicitud.Cantidades = QStringList();
    // In a checked lookup every row starts unchecked.
    solicitud.desmarcarFilas = Checks;
    if (!mostrarLista)
        throw plataforma::RuntimeError(
            plataforma::numero::NoPermitido, QStringLiteral("Sin ventana de consulta"),
            QStringLiteral("ConsultaSearch"));
    mostrarLista(solicitud);
    // Checks is reset before the results are read, as in entregarAlArbol.
    Checks = false;
    Valores = solicitud.Valores.value_or(QStringList());
    Cantidades = solicitud.Cantidades.value_or(QStringList());
    ValorDevuelto = solicitud.ValorDevuelto;
}

// ---- Option lists ---------------------------------------------------------

void Lib_ClsCons3::mostrarOpciones(SolicitudConsulta& solicitud, long largoMayor) {
    solicitud.AnchoTwips = largoMayor * TwipsPorCaracter;
    // Without a list callback nothing is shown and no error is raised, unlike ConsultaSearch.
    if (mostrarLista) mostrarLista(solicitud);
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc) {
    SolicitudConsulta solicitud = SolicitudConsulta::deOpciones(Titulo, false);
    // The width follows the longest of the title and the options, even when the list is left
    // empty.
    long largo = Titulo.size();
    for (const QString& opcion : Opc) largo = std::max<long>(largo, opcion.size());
    // A single option is no choice: the list stays empty.
    if (Opc.size() > 1)
        for (const QString& opcion : Opc) solicitud.opciones.push_back({opcion, false});
    mostrarOpciones(solicitud, largo);
    return solicitud.ValorDevuelto;
}

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, QStringList*, const QStringList& Opc) {
    SolicitudConsulta solicitud = SolicitudConsulta::deOpciones(Titulo, true);
    long largo = Titulo.size();
    for (const QString& opcion : Opc) largo = std::max<long>(largo, opcion.size());
    if (Opc.size() > 1)
        for (const QString& opcion : Opc)
            solicitud.opciones.push_back({opcion.mid(1), opcion.startsWith(QLatin1Char('1'))});
    mostrarOpciones(solicitud, largo);
    // The checked options are returned through Valores; the return value is always empty.
    Valores = solicitud.Valores.value_or(QStringList());
    return {};
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString&) {
    if (!ExisteArchivo(QueArchivo)) {
        dialogos_.mensaje(
            QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
            plataforma::estilo::SoloAceptar, QString());
        return {};
    }
    SolicitudConsulta solicitud = SolicitudConsulta::deOpciones(Titulo, false);
    long largo = Titulo.size();
    // Double quotes are removed from the name before opening the file.
    QFile archivo(QString(QueArchivo).remove(QLatin1Char('"')));
    // A file that cannot be opened still shows the window, with no options.
    if (archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lector(&archivo);
        // Lines are decoded as Latin-1, one option per line.
        lector.setEncoding(QStringConverter::Latin1);
        while (!lector.atEnd()) {
            const QString linea = lector.readLine();
            largo = std::max<long>(largo, linea.size());
            solicitud.opciones.push_back({linea, false});
        }
    }
    mostrarOpciones(solicitud, largo);
    return solicitud.ValorDevuelto;
}

}  // namespace consultas
