// The main window's data work: the list's statement, its rows with their
// accounts' descriptions, and the openings in force.

#include "reconciliation/FrmOpenConc.h"

#include "data/DB_Dll.h"
#include "data/LiteralesSql.h"
#include "platform/Pasos.h"
#include "platform/ado/FallasAdo.h"
#include "platform/ui/AyudaLiteral.h"
#include "reconciliation/FrmConcOpen.h"
#include "reconciliation/core/AperturasVisibles.h"
#include "reconciliation/core/DescripcionesCuentas.h"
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
    return QStringLiteral("SELECT * FROM MV_CONCILIACION_CAB  ") + filtro + QStringLiteral(" ORDER BY IDCONCILIACION");
}

// Each step that fails goes to the utility error dialog: retry runs it again,
// ignore goes on with the next, anything else leaves the load with the rows
// added so far. The rows are taken as the result arrives; the accounts'
// descriptions, asked for the accounts the rows named, then go into them.
void FrmOpenConc::CargarLista() {
    QString filtro;
    ado::Flujo flujo;
    descripciones_.clear();
    cuentasLeidas_.vaciar();
    textoCuenta_.clear();
    cuentaDeFila_.clear();
    textosFechas_.vaciar();
    aperturasVigentes_.reset();
    vigentesDeLaCarga_.reset();
    Lvw_->fijarAyudante({});
    const bool abierta =
        paso([&] { filtro = FiltroConciliaciones(opcionesFiltro()).texto(); }) &&  // the filter
        paso([&] { Lvw_->prepararColumnas(); }) &&                                 // empty list, ten columns
        paso([&] { global_.DB.AbrirFlujo(sentenciaLista(filtro), flujo, ado::Flujo::Filas::Muchas); }) &&  // the query
        paso([&] { ubicarColumnas(flujo); });                    // where its columns are
    const bool recorrida = abierta && recorrerResultado(flujo);  // the rows
    if (abierta && leerDescripciones()) ponerDescripciones();    // the accounts' descriptions
    if (recorrida) paso([&] { flujo.Close(); });                 // close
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
    if (sinFiltro)
        sbStatusBar_->showMessage(aviso, AvisoFechaMs);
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
        throw plataforma::RuntimeError(
            numero::ElementoDeMatrizInexistente, QStringLiteral("El elemento de la matriz de controles no existe"));
    return txtFields_[indice];
}

// A failed move that the user ignores ends the walk rather than repeating
// it for ever; a query that failed left nothing to walk, and the first move
// says so.
bool FrmOpenConc::recorrerResultado(ado::Flujo& flujo) {
    for (;;) {
        bool hay = false;
        if (!paso([&] { hay = flujo.siguiente(); })) return false;
        if (!hay) return true;
        if (!agregarFilaEntera(flujo) && !agregarSiCorresponde(flujo)) return false;
    }
}

// The usual row, whole in one step. A row with a failing cell is taken
// again cell by cell (agregarSiCorresponde), each failure to the error
// dialog: nothing of it was added here.
bool FrmOpenConc::agregarFilaEntera(ado::Flujo& flujo) {
    try {
        const QString id = global_.gUtilidades.valor(campo(flujo, Id));
        if (!conservarFila(flujo, id)) return true;
        const QString cuenta = obligatorio(flujo, Cuenta);
        const std::array<QString, 5> celdas{
            textosFechas_.texto(valorObligatorio(flujo, Fecha)), obligatorio(flujo, Observaciones).trimmed(),
            periodo(flujo, Desde, Hasta), periodo(flujo, Desde2, Hasta2), obligatorio(flujo, Tipo)};
        const bool finalizada = campo(flujo, Finalizada).aBooleano();
        const bool momentanea = !finalizada && aperturaVigente(id);
        const int fila = Lvw_->agregarFila(id);
        Lvw_->ponerCeldaGuardada(fila, 2, textoCuenta_[std::size_t(anotarCuenta(fila, cuenta))]);
        for (int posicion = 4; posicion <= 8; ++posicion)
            Lvw_->ponerCelda(fila, posicion, celdas[std::size_t(posicion - 4)]);
        Lvw_->ponerEstado(fila, ImagenesEstado::clave(finalizada, momentanea));
        if (momentanea) diferirAyudaDeApertura(fila);
        return true;
    } catch (const plataforma::RuntimeError&) {
        return false;
    }
}

bool FrmOpenConc::agregarSiCorresponde(ado::Flujo& flujo) {
    QString id;
    bool conservar = true;
    if (!paso([&] { id = global_.gUtilidades.valor(campo(flujo, Id)); })) return false;
    if (!paso([&] { conservar = conservarFila(flujo, id); })) return false;
    if (!conservar) return true;
    int fila = ListaConciliaciones::Ninguna;
    if (!paso([&] { fila = Lvw_->agregarFila(id); })) return false;
    return fila == ListaConciliaciones::Ninguna || completarFila(flujo, fila, id);
}

// With exactly one of the two open boxes checked, a row that is not finalised
// stays only when its momentary opening matches the box.
bool FrmOpenConc::conservarFila(ado::Flujo& flujo, const QString& id) {
    if (campo(flujo, Finalizada).aBooleano()) return true;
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
    ado::Flujo flujo;
    global_.DB.AbrirFlujo(sentenciaAperturasVigentes(), flujo);
    const utilidades::Utilidades& u = global_.gUtilidades;
    plataforma::ejecutarPaso(
        [&] {
            vigentes = {};
            if (flujo.State() == ado::estado::Cerrado) return;
            while (flujo.siguiente())
                vigentes.agregar(
                    u.valor(flujo.valor(0)), u.valor(flujo.valor(1)), u.valor(flujo.valor(2)), u.valor(flujo.valor(3)),
                    u.valor(flujo.valor(4)).toInt() == 1);
        },
        [&](const plataforma::RuntimeError& error) {
            vigentes = {};
            return global_.DB.TratamientoErrores(error, std::nullopt, QStringLiteral("CargarLista"));
        });
    return vigentes;
}

// A momentarily open row tells since when, by whom and why as its tooltip;
// any other row has none. An empty identifier clears it.
void FrmOpenConc::mostrarAyudaDeApertura(int fila, const QString& id) {
    const QString ayuda = !id.isEmpty() && aperturasVigentes_ ? aperturasVigentes_->textoAyuda(id, hoy_) : QString();
    Lvw_->ponerAyuda(fila, ayuda);
}

// A momentarily open row of a load tells the same, written when it is shown,
// from the openings as that load read them (an opening or a refused one
// read them again since).
void FrmOpenConc::diferirAyudaDeApertura(int fila) {
    if (!vigentesDeLaCarga_ && aperturasVigentes_) {
        vigentesDeLaCarga_ = std::make_shared<const AperturasVigentes>(*aperturasVigentes_);
        // The helper holds what it reads: the list may ask while the window
        // is being taken down.
        Lvw_->fijarAyudante([vigentes = vigentesDeLaCarga_, hoy = hoy_](const QString& id) {
            return id.isEmpty() ? QString() : vigentes->textoAyuda(id, hoy);
        });
    }
    Lvw_->diferirAyuda(fila);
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
    "IDCONCILIACION", "Cuenta",      "Fecha",       "Observaciones", "FechaDesde",
    "FechaHasta",     "fechadesde2", "fechahasta2", "Tipo",          "Finalizada",
};

}  // namespace

// By name as Fields finds it (ignoring case), once per result; the rows then
// read their cells by position.
void FrmOpenConc::ubicarColumnas(ado::Flujo& flujo) {
    posiciones_.fill(-1);
    if (flujo.State() == ado::estado::Cerrado) return;
    for (std::size_t c = 0; c < NombresColumnas.size(); ++c)
        posiciones_[c] = flujo.posicion(QLatin1String(NombresColumnas[c]));
}

// A column the result lacks fails as a missing field does, and the user
// chooses what to do with its cell.
const ado::Variant& FrmOpenConc::campo(ado::Flujo& flujo, Columna columna) {
    const long posicion = posiciones_[std::size_t(columna)];
    if (posicion < 0)
        ado::fallas::elementoNoEncontrado(
            QStringLiteral("ADODB.Recordset"), QLatin1String(NombresColumnas[std::size_t(columna)]));
    return flujo.valor(posicion);
}

// A value the row must have, or the run-time's error for a NULL.
const ado::Variant& FrmOpenConc::valorObligatorio(ado::Flujo& flujo, Columna columna) {
    const ado::Variant& valor = campo(flujo, columna);
    if (valor.esNulo())
        throw plataforma::RuntimeError(numero::UsoInvalidoDeNull, QStringLiteral("Uso no válido de Null"));
    return valor;
}

QString FrmOpenConc::obligatorio(ado::Flujo& flujo, Columna columna) {
    return valorObligatorio(flujo, columna).texto();
}

// Cell 3, the account's description, waits for the descriptions read after
// the rows; here only the account it needs must be there.
bool FrmOpenConc::completarFila(ado::Flujo& flujo, int fila, const QString& id) {
    auto celda = [&](int posicion, const std::function<QString()>& valor) {
        return paso([&] { Lvw_->ponerCelda(fila, posicion, valor()); });
    };
    return celda(2, [&] { return obligatorio(flujo, Cuenta).trimmed(); }) &&
           paso([&] { anotarCuenta(fila, obligatorio(flujo, Cuenta)); }) &&
           celda(4, [&] { return textosFechas_.texto(valorObligatorio(flujo, Fecha)); }) &&
           celda(5, [&] { return obligatorio(flujo, Observaciones).trimmed(); }) &&
           celda(6, [&] { return periodo(flujo, Desde, Hasta); }) &&
           celda(7, [&] { return periodo(flujo, Desde2, Hasta2); }) &&
           celda(8, [&] { return obligatorio(flujo, Tipo); }) && paso([&] {
               const bool finalizada = campo(flujo, Finalizada).aBooleano();
               const bool momentanea = !finalizada && aperturaVigente(id);
               Lvw_->ponerEstado(fila, ImagenesEstado::clave(finalizada, momentanea));
               if (momentanea) diferirAyudaDeApertura(fila);
           });
}

// Which account, as stored, a row added names: each account once, the rows
// by its number, which is answered. An account seen for the first time also
// gets its text in the list, kept once.
qsizetype FrmOpenConc::anotarCuenta(int fila, const QString& cuenta) {
    const qsizetype vistas = cuentasLeidas_.size();
    const qsizetype lugar = cuentasLeidas_.lugar(cuenta);
    if (lugar == vistas) textoCuenta_.push_back(Lvw_->guardarTexto(cuenta.trimmed()));
    if (cuentaDeFila_.size() <= std::size_t(fila)) cuentaDeFila_.resize(std::size_t(fila) + 1, -1);
    cuentaDeFila_[std::size_t(fila)] = lugar;
    return lugar;
}

QString FrmOpenConc::sentenciaDescripciones(const QStringList& cuentas) {
    return DescripcionesCuentas::sentencia(cuentas);
}

// The accounts' descriptions, as many accounts a read as
// DescripcionesCuentas takes: the engines bound a statement's size.
bool FrmOpenConc::leerDescripciones() {
    const ado::Connection& conexion = global_.DB.gCnn();
    const DescripcionesCuentas lectura(
        conexion.comparaTextosExactamente(),
        [this](const QString& sentencia, const auto& fila) { leerFilas(sentencia, fila); },
        conexion.comparaTextosSiempreExactamente());
    const QStringList& cuentas = cuentasLeidas_.textos();
    const qsizetype porLectura = lectura.cuentasPorLectura(cuentas);
    for (qsizetype desde = 0; desde < cuentas.size(); desde += porLectura) {
        const QStringList parte = cuentas.mid(desde, porLectura);
        const bool seguir = paso([&] { descripciones_ << lectura.leer(parte); });
        // A part whose read was ignored has no descriptions.
        while (descripciones_.size() < desde + parte.size()) descripciones_ << QString();
        if (!seguir) return false;
    }
    return true;
}

// Each account's description kept once, and every row naming it shows it.
void FrmOpenConc::ponerDescripciones() {
    std::vector<quint32> texto;
    texto.reserve(std::size_t(descripciones_.size()));
    for (const QString& descripcion : std::as_const(descripciones_)) texto.push_back(Lvw_->guardarTexto(descripcion));
    for (std::size_t fila = 0; fila < cuentaDeFila_.size(); ++fila)
        if (const qsizetype cuenta = cuentaDeFila_[fila]; cuenta >= 0 && std::size_t(cuenta) < texto.size())
            Lvw_->ponerCeldaGuardada(int(fila), 3, texto[std::size_t(cuenta)]);
}

// Every row of a statement as texts, through the session's synonyms, as
// they arrive.
void FrmOpenConc::leerFilas(const QString& sentencia, const std::function<void(const QStringList&)>& fila) {
    const utilidades::Utilidades& u = global_.gUtilidades;
    ado::Flujo filas;
    global_.DB.AbrirFlujo(sentencia, filas);
    if (filas.State() == ado::estado::Cerrado) return;
    QStringList celdas;
    while (filas.siguiente()) {
        celdas.clear();
        for (long k = 0; k < filas.FieldCount(); ++k) celdas << u.valor(filas.valor(k));
        fila(celdas);
    }
}

QString FrmOpenConc::periodo(ado::Flujo& flujo, Columna desde, Columna hasta) {
    return textosFechas_.periodo(campo(flujo, desde), campo(flujo, hasta));
}

bool FrmOpenConc::paso(const std::function<void()>& accion) {
    return plataforma::ejecutarPaso(accion, [this](const plataforma::RuntimeError& e) { return tratarError(e); });
}

int FrmOpenConc::tratarError(const plataforma::RuntimeError& error) {
    Lvw_->mostrarAgregadas();
    return global_.gUtilidades.dialogoError(error);
}

}  // namespace conciliacion
