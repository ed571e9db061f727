// The main window's data work: the list's statement, its rows with their
// accounts' descriptions, and the openings in force.

#include "reconciliation/FrmOpenConc.h"

#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "platform/Pasos.h"
#include "platform/ui/AyudaLiteral.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/AperturasVisibles.h"
#include "reconciliation/ImagenesEstado.h"
#include "session/core/Global.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace conciliacion {

namespace numero = plataforma::numero;

// ---- The list ---------------------------------------------------------------

QString FrmOpenConc::sentenciaLista(const QString& filtro) {
    return QStringLiteral("SELECT * FROM MV_CONCILIACION_CAB  ") + filtro +
           QStringLiteral(" ORDER BY IDCONCILIACION");
}

// Each step that fails goes to the utility error dialog: retry runs it again,
// ignore goes on with the next, anything else leaves the load with the rows
// added so far.
void FrmOpenConc::CargarLista() {
    QString filtro;
    ado::Recordset rs;
    descripciones_.clear();
    textosFechas_.vaciar();
    aperturasVigentes_.reset();
    const bool abierta =
        paso([&] { filtro = FiltroConciliaciones(opcionesFiltro()).texto(); }) &&  // the filter
        paso([&] { Lvw_->prepararColumnas(); }) &&                                  // empty list, ten columns
        paso([&] {                                                                  // the query
            global_.DB.AbrirRecordset(sentenciaLista(filtro), rs, {}, ado::cursor::ForwardOnly,
                                      ado::bloqueo::ReadOnly);
        }) &&
        paso([&] { ubicarColumnas(rs); }) &&                                        // where its columns are
        paso([&] { Lvw_->reservarFilas(rs.State() == ado::estado::Cerrado ? 0 : rs.RecordCount()); }) &&
        leerDescripciones(rs);                                                      // the accounts' descriptions
    if (abierta && recorrerResultado(rs))                                           // the rows
        paso([&] { global_.DB.CierraRecordset(rs); });                              // close
    Lvw_->terminarCarga();
    mostrarAperturasEnLaBarra();
    senalarFechaSinFiltro();
}

// A Fecha that is not a date filters nothing: the status bar says so beside
// the list it loaded, and the box shows which text it was.
void FrmOpenConc::senalarFechaSinFiltro() {
    QLineEdit* caja = cajaDelCampo(QStringLiteral("Fecha"));
    const QString texto = caja->text().trimmed();
    const bool sinFiltro = !texto.isEmpty() && !FiltroConciliaciones::esFechaValida(texto);
    const QString aviso =
        sinFiltro ? QStringLiteral("«%1» no es una fecha: la lista no está filtrada por fecha.").arg(texto) : QString();
    caja->setStyleSheet(sinFiltro ? QStringLiteral("QLineEdit { background: #ffd6d6; }") : QString());
    caja->setToolTip(plataforma::ui::ayudaLiteral(aviso));
    caja->setAccessibleDescription(sinFiltro ? aviso + u' ' + descripcionFecha() : descripcionFecha());
    if (auto* mensaje = sbStatusBar_->findChild<QLabel*>(QStringLiteral("MENSAJE"))) {
        mensaje->setText(aviso);
        mensaje->setToolTip(plataforma::ui::ayudaLiteral(aviso));
    }
    // The message panel is narrow beside the session's: for a while the
    // whole bar reads the notice; the panel and the box keep it after.
    if (sinFiltro) sbStatusBar_->showMessage(aviso, AvisoFechaMs);
    else if (sbStatusBar_->currentMessage().endsWith(QStringLiteral("no está filtrada por fecha.")))
        sbStatusBar_->clearMessage();
}

FiltroConciliaciones::Opciones FrmOpenConc::opcionesFiltro() const {
    FiltroConciliaciones::Opciones o;
    o.cuenta = cajaDelCampo(QStringLiteral("Cuenta"))->text();
    o.fecha = cajaDelCampo(QStringLiteral("Fecha"))->text();
    o.finalizadas = chkFinalizadas_->isChecked();
    o.abiertas = chkAbiertas_->isChecked();
    o.abiertasMomentaneamente = chkAbiertasM_->isChecked();
    return o;
}

QLineEdit* FrmOpenConc::cajaDelCampo(const QString& campo) const {
    const int indice = global_.gTeclado.buscarCampo(campo, {txtFields_[0], txtFields_[1]});
    if (indice < 0 || indice > 1)
        throw plataforma::RuntimeError(numero::ElementoDeMatrizInexistente,
                                       QStringLiteral("El elemento de la matriz de controles no existe"));
    return txtFields_[indice];
}

bool FrmOpenConc::recorrerResultado(ado::Recordset& rs) {
    bool hayFilas = false;
    if (!paso([&] { hayFilas = !(rs.BOF() && rs.EOF_()); })) return false;
    if (!hayFilas) return true;
    for (;;) {
        // A failed end test that the user ignores ends the walk rather than
        // repeating it for ever.
        bool fin = true;
        if (!paso([&] { fin = rs.EOF_(); })) return false;
        if (fin) return true;
        if (!agregarSiCorresponde(rs)) return false;
        if (!paso([&] { rs.MoveNext(); })) return false;
    }
}

bool FrmOpenConc::agregarSiCorresponde(ado::Recordset& rs) {
    QString id;
    bool conservar = true;
    if (!paso([&] { id = global_.gUtilidades.valor(campo(rs, Id)); })) return false;
    if (!paso([&] { conservar = conservarFila(rs, id); })) return false;
    if (!conservar) return true;
    int fila = ListaConciliaciones::Ninguna;
    if (!paso([&] { fila = Lvw_->agregarFila(id); })) return false;
    return fila == ListaConciliaciones::Ninguna || completarFila(rs, fila, id);
}

// With exactly one of the two open boxes checked, a row that is not finalised
// stays only when its momentary opening matches the box.
bool FrmOpenConc::conservarFila(ado::Recordset& rs, const QString& id) {
    if (campo(rs, Finalizada).Value().aBooleano()) return true;
    const bool soloMomentaneas = chkAbiertasM_->isChecked() && !chkAbiertas_->isChecked();
    const bool soloAbiertas = chkAbiertas_->isChecked() && !chkAbiertasM_->isChecked();
    if (!soloMomentaneas && !soloAbiertas) return true;
    return aperturaVigente(id) == soloMomentaneas;
}

// Whether an opening of the reconciliation is in force (ESTADO = 1). The
// openings are read once per load, at the first row that needs them.
bool FrmOpenConc::aperturaVigente(const QString& id) {
    if (!aperturasVigentes_) {
        aperturasVigentes_ = leerAperturasVigentes();
        hoy_ = QDate::currentDate();
    }
    return aperturasVigentes_->contiene(id);
}

// Every opening in force, with since when, by whom and why it was made and
// whether the user may see its account (an ordinary user's MA_CUENTAS is the
// restricted view): what the rows' tooltips and the status bar tell.
QString FrmOpenConc::sentenciaAperturasVigentes() {
    return QStringLiteral("SELECT O.IDCONCILIACION, O.FECHA, O.USUARIO, O.MOTIVO, CASE WHEN ") +
           AperturasVisibles::condicion() + QStringLiteral(" THEN 1 ELSE 0 END AS VISIBLE") +
           AperturasVisibles::origen() + QStringLiteral(" WHERE O.ESTADO=1 ORDER BY O.ID");
}

// The session's error dialog answers a failure: retry reads again, anything
// else goes on with no reconciliation taken as momentarily open, as a failed
// test of one row would leave that row. The one read brings, besides the
// identifiers, since when, by whom and why each opening was made.
AperturasVigentes FrmOpenConc::leerAperturasVigentes() {
    AperturasVigentes vigentes;
    ado::Recordset rs;
    global_.DB.AbrirRecordset(sentenciaAperturasVigentes(), rs, {}, ado::cursor::ForwardOnly, ado::bloqueo::ReadOnly);
    const utilidades::Utilidades& u = global_.gUtilidades;
    plataforma::ejecutarPaso(
        [&] {
            vigentes = {};
            if (rs.State() == ado::estado::Cerrado) return;
            for (; !rs.EOF_(); rs.MoveNext())
                vigentes.agregar(u.valor(rs.Fields(0L)), u.valor(rs.Fields(1L)), u.valor(rs.Fields(2L)),
                                 u.valor(rs.Fields(3L)), u.valor(rs.Fields(4L)).toInt() == 1);
        },
        [&](const plataforma::RuntimeError& error) {
            vigentes = {};
            return global_.DB.TratamientoErrores(error, std::nullopt, QStringLiteral("CargarLista"));
        });
    global_.DB.CierraRecordset(rs);
    return vigentes;
}

// A momentarily open row tells since when, by whom and why as its tooltip;
// any other row has none. An empty identifier clears it.
void FrmOpenConc::mostrarAyudaDeApertura(int fila, const QString& id) {
    const QString ayuda = !id.isEmpty() && aperturasVigentes_ ? aperturasVigentes_->textoAyuda(id, hoy_)
                                                              : QString();
    Lvw_->ponerAyuda(fila, ayuda);
}

// A load that needed no opening (every listed row finalised, or none listed)
// read none, and the panel keeps what the last read found.
void FrmOpenConc::mostrarAperturasEnLaBarra() {
    if (!aperturasVigentes_ || !panelAperturas_) return;
    panelAperturas_->setText(aperturasVigentes_->textoPanel());
    panelAperturas_->setToolTip(aperturasVigentes_->textoAyudaPanel(hoy_));
}

namespace {

constexpr std::array<const char*, 10> NombresColumnas{
    "IDCONCILIACION", "Cuenta", "Fecha", "Observaciones", "FechaDesde",
    "FechaHasta", "fechadesde2", "fechahasta2", "Tipo", "Finalizada",
};

}  // namespace

// By name as Fields finds it (ignoring case), once per result; the rows then
// read their cells by position.
void FrmOpenConc::ubicarColumnas(ado::Recordset& rs) {
    posiciones_.fill(-1);
    if (rs.State() == ado::estado::Cerrado) return;
    for (long k = rs.FieldCount() - 1; k >= 0; --k)
        for (std::size_t c = 0; c < NombresColumnas.size(); ++c)
            if (rs.Fields(k).Name().compare(QLatin1String(NombresColumnas[c]), Qt::CaseInsensitive) == 0)
                posiciones_[c] = k;
}

// A column the result lacks is asked for by name, so its cell fails as it
// always has and the user chooses what to do with it.
ado::Field& FrmOpenConc::campo(ado::Recordset& rs, Columna columna) {
    const long posicion = posiciones_[std::size_t(columna)];
    return posicion >= 0 ? rs.Fields(posicion) : rs.Fields(QLatin1String(NombresColumnas[std::size_t(columna)]));
}

// A value the row must have, or the run-time's error for a NULL.
const ado::Variant& FrmOpenConc::valorObligatorio(ado::Recordset& rs, Columna columna) {
    const ado::Variant& valor = campo(rs, columna).Value();
    if (valor.esNulo())
        throw plataforma::RuntimeError(numero::UsoInvalidoDeNull, QStringLiteral("Uso no válido de Null"));
    return valor;
}

QString FrmOpenConc::obligatorio(ado::Recordset& rs, Columna columna) { return valorObligatorio(rs, columna).texto(); }

bool FrmOpenConc::completarFila(ado::Recordset& rs, int fila, const QString& id) {
    auto celda = [&](int posicion, const std::function<QString()>& valor) {
        return paso([&] { Lvw_->ponerCelda(fila, posicion, valor()); });
    };
    return celda(2, [&] { return obligatorio(rs, Cuenta).trimmed(); }) &&
           celda(3, [&] { return descripcionCuenta(rs); }) &&
           celda(4, [&] { return textosFechas_.texto(valorObligatorio(rs, Fecha)); }) &&
           celda(5, [&] { return obligatorio(rs, Observaciones).trimmed(); }) &&
           celda(6, [&] { return periodo(rs, Desde, Hasta); }) &&
           celda(7, [&] { return periodo(rs, Desde2, Hasta2); }) &&
           celda(8, [&] { return obligatorio(rs, Tipo); }) &&
           paso([&] {
               const bool finalizada = campo(rs, Finalizada).Value().aBooleano();
               const bool momentanea = !finalizada && aperturaVigente(id);
               Lvw_->ponerEstado(fila, ImagenesEstado::clave(finalizada, momentanea));
               if (momentanea) mostrarAyudaDeApertura(fila, id);
           });
}

// Every account the result names, as stored, once each; the walk of the rows
// then starts from the first again.
QStringList FrmOpenConc::cuentasDelResultado(ado::Recordset& rs) {
    QStringList cuentas;
    QSet<QString> vistas;
    if (rs.State() == ado::estado::Cerrado || (rs.BOF() && rs.EOF_())) return cuentas;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const ado::Variant& valor = campo(rs, Cuenta).Value();
        if (valor.esNulo()) continue;
        const QString cuenta = valor.texto();
        if (!vistas.contains(cuenta)) {
            vistas.insert(cuenta);
            cuentas << cuenta;
        }
    }
    rs.MoveFirst();
    return cuentas;
}

// One statement for the descriptions of every account of the result, however
// many. Each account keeps the test of its own lookup in the accounts table
// (trimmed on both sides, matched by the engine as it matches one account, so
// letter case and blanks count as they count there), through the session's
// synonyms, so an ordinary user under confidentiality reads the restricted
// table. The engine marks which accounts each row answers; an account no row
// answers has no description.
QString FrmOpenConc::sentenciaDescripciones(const QStringList& cuentas) {
    QString marcas;
    QStringList literales;
    for (qsizetype i = 0; i < cuentas.size(); ++i) {
        const QString literal = QStringLiteral("'") + datos::comillasSql(datos::recortar(cuentas[i])) + u'\'';
        // One pass of arg: an account may itself hold "%2".
        marcas += QStringLiteral(", CASE WHEN LTRIM(RTRIM(CODIGO)) =%1 THEN 1 ELSE 0 END AS C%2")
                      .arg(literal, QString::number(i));
        literales << literal;
    }
    return QStringLiteral("SELECT DESCRIPCION") + marcas + QStringLiteral(" FROM MA_CUENTAS with(nolock)  WHERE ") +
           QStringLiteral("LTRIM(RTRIM(CODIGO)) IN (") + literales.join(u',') + u')';
}

// Each account takes the first row that answers it, as its own lookup would.
// The engines bound the columns of a result (PostgreSQL at about 1,600): a
// result naming more accounts than a statement may mark asks in parts.
bool FrmOpenConc::leerDescripciones(ado::Recordset& rs) {
    constexpr qsizetype CuentasPorSentencia = 1000;
    QStringList cuentas;
    if (!paso([&] { cuentas = cuentasDelResultado(rs); })) return false;
    for (qsizetype desde = 0; desde < cuentas.size(); desde += CuentasPorSentencia)
        if (!paso([&] { leerDescripcionesDe(cuentas.mid(desde, CuentasPorSentencia)); })) return false;
    return true;
}

void FrmOpenConc::leerDescripcionesDe(const QStringList& cuentas) {
    const utilidades::Utilidades& u = global_.gUtilidades;
    ado::Recordset filas;
    global_.DB.AbrirRecordset(sentenciaDescripciones(cuentas), filas, {}, ado::cursor::ForwardOnly,
                              ado::bloqueo::ReadOnly);
    if (filas.State() == ado::estado::Cerrado) return;
    for (; !filas.EOF_(); filas.MoveNext())
        for (qsizetype i = 0; i < cuentas.size(); ++i)
            if (!descripciones_.contains(cuentas[i]) && u.valor(filas.Fields(long(i) + 1)).toInt() == 1)
                descripciones_.insert(cuentas[i], u.valor(filas.Fields(0L)));
    global_.DB.CierraRecordset(filas);
}

QString FrmOpenConc::descripcionCuenta(ado::Recordset& rs) {
    return descripciones_.value(obligatorio(rs, Cuenta));
}

QString FrmOpenConc::periodo(ado::Recordset& rs, Columna desde, Columna hasta) {
    return textosFechas_.periodo(campo(rs, desde).Value(), campo(rs, hasta).Value());
}

bool FrmOpenConc::paso(const std::function<void()>& accion) {
    return plataforma::ejecutarPaso(accion, [this](const plataforma::RuntimeError& e) { return tratarError(e); });
}

int FrmOpenConc::tratarError(const plataforma::RuntimeError& error) {
    Lvw_->mostrarAgregadas();
    return global_.gUtilidades.dialogoError(error);
}

}  // namespace conciliacion
