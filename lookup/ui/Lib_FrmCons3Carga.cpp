// The lookup window's data work: the statement's rows into the list, the
// columns and their widths.

#include "lookup/ui/Lib_FrmCons3.h"

#include "data/DB_Dll.h"
#include "data/ErroresGenerales.h"
#include "lookup/core/ArchivoAnchos.h"
#include "lookup/core/BusquedaEnBase.h"
#include "lookup/ui/MedidasConsulta.h"
#include "platform/Aplicacion.h"
#include "platform/Dialogos.h"
#include "platform/FuncionesBasicas.h"
#include "platform/Pasos.h"
#include "platform/ado/Codigos.h"
#include "platform/ui/LugarEnPantalla.h"
#include "platform/ui/Twips.h"
#include "session/core/Global.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace twips = plataforma::twips;

namespace consultas {

using plataforma::contiene;
using plataforma::RuntimeError;

namespace {

// A column's width, in twips, whatever the width file says or the user
// dragged: narrow enough columns keep their search box (50 twips narrower)
// visible, and an absurd width neither overflows nor hides the others.
constexpr double AnchoMinimoColumna = 450;  // also the list header's least section
constexpr double AnchoMaximoColumna = 30000;

double anchoAdmitido(double twipsLeidos) {
    if (!std::isfinite(twipsLeidos)) return AnchoMinimoColumna;
    return std::clamp(twipsLeidos, AnchoMinimoColumna, AnchoMaximoColumna);
}

QColor colorDeValor(long valor) {
    return QColor(
        static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF), static_cast<int>((valor >> 16) & 0xFF));
}

}  // namespace

// ---------------------------------------------------------------------------
// Load

// The window opens with the focus where typing searches (the search box
// ColumnaActual, 0 at the start), not on a button: a space typed in a
// two-word search must not press "&Aceptar".
void Lib_FrmCons3::showEvent(QShowEvent* evento) {
    VentanaConsulta::showEvent(evento);
    if (QComboBox* caja = CmbSearch(ColumnaActual_)) caja->setFocus(Qt::ActiveWindowFocusReason);
}

void Lib_FrmCons3::cargar() {
    empezarCarga();
    bool vacia = false;
    const auto tratar = [this](const RuntimeError& error) { return tratarError(error, QStringLiteral("FORM_LOAD")); };
    plataforma::ejecutarPasos(
        {
            [&] { EsArticulos_ = contiene(SQL, QStringLiteral("articulos")); },
            [&] {
                Valores = QStringList();
                Cantidades = QStringList();
            },
            [&] { prepararLista(); },
            [&] { vacia = SQL.trimmed().isEmpty(); },
        },
        tratar);
    if (vacia) return;
    plataforma::ejecutarPasos(
        {
            [&] { tomarSentencia(); },  // 5.-6.
            [&] {
                QString sentencia = SQL;
                sesionDeDatos().AbrirRecordset(sentencia, rs_);
            },
            [&] {},  // 8. the check marks follow CheckBoxes row by row (Leer)
            [&] { Encolumnar(); },
            [&] { Leer(); },
            [&] {
                if (OrdenarPorLwv) ordenado_ = true;
                if (ordenado_) ListView1_->sortItems(columnaOrden_, ordenOrden_);
            },
            [&] { aplicarFiltroInicial(); },
            [&] { cerrarRecordset(); },
            [&] {
                LeerAnchos();
                CalcularAncho();
            },
        },
        tratar);
}

// The rows are bold, 10 points, and never smaller than the window's own
// text: a larger workstation font makes them as large as it.
void Lib_FrmCons3::prepararLista() {
    ListView1_->clear();
    QFont letra = font();
    letra.setBold(true);
    letra.setPointSizeF(std::max(10.0, font().pointSizeF()));
    ListView1_->setFont(letra);
}

// 5.-6. The statement ends with a blank; its table is the first word after
// "from".
void Lib_FrmCons3::tomarSentencia() {
    SQL += u' ';
    const qsizetype desde = SQL.indexOf(QStringLiteral("from"), 0, Qt::CaseInsensitive);
    if (desde >= 0) {
        const qsizetype blanco = SQL.indexOf(u' ', desde + 5);
        TablaConsulta_ = SQL.mid(desde + 4, blanco < 0 ? -1 : blanco - (desde + 4)).trimmed();
    }
    if (SQLOriginal_.isEmpty()) SQLOriginal_ = SQL;
}

void Lib_FrmCons3::aplicarFiltroInicial() {
    if (!FiltroInicial.trimmed().isEmpty()) CmbSearch_[0]->setEditText(FiltroInicial);
}

void Lib_FrmCons3::cerrarRecordset() {
    sesionDeDatos().CierraRecordset(rs_);
    rs_ = ado::Recordset();
}

void Lib_FrmCons3::Encolumnar() {
    try {
        ListView1_->setColumnCount(0);
        ListView1_->setHeaderLabels({});
        const bool articulos =
            contiene(SQL, QStringLiteral("V_MA_ARTICULOS")) || contiene(SQL, QStringLiteral("STK_MA_ARTICULOS"));
        const long campos = rs_.FieldCount();
        QStringList titulos;
        QVector<int> anchos;
        for (long i = 0; i < campos; ++i) {
            ado::Field& campo = rs_.Fields(i);
            long k = campo.DefinedSize();
            if (campo.Type() == ado::tipo::Currency || campo.Type() == ado::tipo::Numeric) k = 12;
            QComboBox* caja = CmbSearch(static_cast<int>(i));
            if (!caja) caja = crearBusqueda(static_cast<int>(i));
            caja->setProperty("tag", campo.Name());
            caja->setVisible(true);
            if (k >= 60) k = 60;
            QString titulo = campo.Name();
            if (articulos) {
                static const QRegularExpression precio(
                    QStringLiteral("^PRECIO([1-8])$"), QRegularExpression::CaseInsensitiveOption);
                const auto hallado = precio.match(campo.Name());
                if (hallado.hasMatch()) titulo = ajuste(QStringLiteral("NOM_PCLASE") + hallado.captured(1));
            } else if (ValoresDefault == QStringLiteral("@10")) {
                k += 10;
            }
            titulos << titulo;
            nombrarBusqueda(*caja, titulo);
            anchos << fontMetrics().horizontalAdvance(QString(static_cast<int>(std::max(0L, k)), u'X'));
        }
        // Boxes of an earlier, wider statement are not needed any more.
        for (int i = static_cast<int>(campos); i < CmbSearch_.size(); ++i)
            if (i > 0) CmbSearch_[i]->setVisible(false);
        ListView1_->setColumnCount(static_cast<int>(titulos.size()));
        ListView1_->setHeaderLabels(titulos);
        for (int j = 0; j < anchos.size(); ++j) ListView1_->setColumnWidth(j, anchos[j]);
    } catch (const RuntimeError& error) {
        global_.dialogos.mensaje(error.Description(), plataforma::estilo::SoloAceptar, QString());
    }
}

void Lib_FrmCons3::Leer(long, long) {
    if (rs_.BOF()) return;
    while (!rs_.EOF_()) {
        const bool seguir = plataforma::ejecutarPaso(
            [&] {
                agregarFila();
                rs_.MoveNext();
            },
            [this](const RuntimeError& error) {
                const int respuesta = tratarError(error, QStringLiteral("FORM_LOAD"));
                if (respuesta == plataforma::SeguirConElSiguiente) rs_.MoveNext();
                return respuesta;
            });
        if (!seguir) return;
    }
}

void Lib_FrmCons3::agregarFila() {
    // Every value is read before the row is added, so that a step repeated
    // after an error never leaves half a row behind.
    const QString color = EsArticulos_ ? colorStock() : QString();
    const utilidades::Utilidades& util = global_.gUtilidades;
    QStringList celdas{util.valor(rs_.Fields(0L)).trimmed()};
    bool marcada = false;
    if (CheckBoxes)
        marcada = ValoresDefault.contains(util.valor(rs_.Fields(CampoDevuelto)).trimmed(), Qt::CaseInsensitive);
    for (long i = 1; i < rs_.FieldCount(); ++i) celdas << util.valor(rs_.Fields(i));

    auto* fila = new QTreeWidgetItem(ListView1_, celdas);
    // The list control selects the first row added, so Enter right after a
    // load (or after F5 narrowed the rows) accepts the row the user sees.
    if (ListView1_->topLevelItemCount() == 1) ListView1_->setCurrentItem(fila);
    if (CheckBoxes) fila->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
    if (MuestraStock.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0 && EsArticulos_ && !color.isEmpty())
        pintarFila(fila, color);
}

// The colour of an article row's stock level; empty when the statement has
// no reorder point or stock, or the level has no colour set.
QString Lib_FrmCons3::colorStock() const {
    ado::Recordset& rs = const_cast<ado::Recordset&>(rs_);
    ado::Importe p, s;
    try {
        p = rs.Fields(QStringLiteral("PUNTOPEDIDO")).Value().aImporte();
        s = rs.Fields(QStringLiteral("Stock")).Value().aImporte();
    } catch (const RuntimeError& error) {
        if (error.Number() == plataforma::numero::ElementoNoEncontrado) return {};
        throw;
    }
    const ado::Importe cero;
    std::optional<long> nivel = StkNivel4;
    if (p == cero && s > cero)
        nivel = StkNivel1;
    else if (p > cero && s > p)
        nivel = StkNivel2;
    else if (p > cero && s < p)
        nivel = StkNivel3;
    return nivel ? QString::number(*nivel) : QString();
}

void Lib_FrmCons3::pintarFila(QTreeWidgetItem* fila, const QString& color) {
    QFont letra = ListView1_->font();
    letra.setBold(true);
    const QColor c = colorDeValor(color.toLong());
    for (int i = 0; i < ListView1_->columnCount(); ++i) {
        fila->setForeground(i, c);
        fila->setFont(i, letra);
    }
}

void Lib_FrmCons3::LeerAnchos() {
    const ArchivoAnchos archivo(global_.gUtilidades.carpeta(plataforma::carpetaAplicacion()));
    QString tabla = TablaConsulta_;
    if (tabla.compare(QStringLiteral("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        tabla = QStringLiteral("VT_MA_ARTICULOS");
    for (const QVector<double>& anchos : archivo.leer(tabla)) {
        for (int j = 0; j < ListView1_->columnCount() && j < anchos.size(); ++j) {
            const int px = twips::aPixeles(anchoAdmitido(anchos[j]));
            ListView1_->setColumnWidth(j, px);
            if (QComboBox* caja = CmbSearch(j))
                caja->setGeometry(ListView1_->header()->sectionPosition(j), 0, px, caja->height());
        }
    }
}

void Lib_FrmCons3::CalcularAncho() {
    // A load that failed left no columns: the window keeps its size rather
    // than shrinking to its borders.
    if (ListView1_->columnCount() == 0) return;
    double T = 0;
    const int izquierdaLista = ListView1_->x() + ListView1_->frameWidth();
    for (int j = 0; j < ListView1_->columnCount(); ++j) {
        int ancho = twips::desdePixeles(ListView1_->columnWidth(j));
        if (ancho < AnchoMinimoColumna) {
            ancho = static_cast<int>(AnchoMinimoColumna);
            ListView1_->setColumnWidth(j, twips::aPixeles(ancho));
        }
        if (QComboBox* caja = CmbSearch(j)) {
            caja->setGeometry(
                izquierdaLista + ListView1_->header()->sectionPosition(j), 0, twips::aPixeles(ancho - 50),
                altoBusqueda());
        }
        T += ancho;
    }
    const int anchoLista = static_cast<int>(T) + 360;
    const int anchoTira = static_cast<int>(std::lround(T)) + 360;
    picFields_->resize(twips::aPixeles(anchoTira), picFields_->height());
    ListView1_->resize(twips::aPixeles(anchoLista), ListView1_->height());
    HScroll1_->setMaximum(anchoTira > 32700 ? 32700 : static_cast<int>(std::lround((anchoTira + 480) * 0.6)));
    HScroll1_->setSingleStep(150);
    HScroll1_->setPageStep(1500);
    const QRect disponible = plataforma::ui::LugarEnPantalla::disponible(*this);
    const int pantalla = twips::desdePixeles(disponible.isEmpty() ? 1024 : disponible.width());
    const int anchoVentana = anchoLista + 360 >= pantalla ? pantalla - 480 : anchoLista + 280;
    // Never wider than the screen leaves the window with its frame, nor
    // narrower than its controls need.
    setMinimumSize(plataforma::ui::LugarEnPantalla::acotado(*this, tamanoMinimo()));
    resize(plataforma::ui::LugarEnPantalla::acotado(*this, QSize(twips::aPixeles(anchoVentana), height())));
    redistribuir();
}

}  // namespace consultas
