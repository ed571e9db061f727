// The accounts' descriptions a load shows, read in one statement for all the
// accounts of the result, against each account's own lookup in the accounts
// table, on the embedded engine and on the PostgreSQL server, for the
// administrator and for an ordinary user under confidentiality. The generated
// accounts come with trailing blanks, in the other letter case, without a row
// in the accounts table and confidential.

#include "data/DB_Dll.h"
#include "reconciliation/core/DescripcionesCuentas.h"
#include "reconciliation/FrmOpenConc.h"
#include "session/core/Global.h"
#include "tests/support/CopiaDemo.h"
#include "tests/support/BasePostgres.h"
#include "tests/support/ConciliacionesGeneradas.h"
#include "tests/support/DialogosGuion.h"
#include "tests/support/EntornoFijado.h"
#include "tests/support/VentanaPrincipalDemo.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using conciliacion::FrmOpenConc;
using prueba::ConciliacionesGeneradas;

struct Caso {
    const char* nombre;
    bool postgres;
    bool administrador;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class DescripcionesCuentasDescripcionesDeLaCarga : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        if (GetParam().postgres) {
            QUINTARO_EXIGIR_POSTGRES();
            pg_ = std::make_unique<prueba::BasePostgres>(QStringLiteral("prueba_descripciones"), true);
            ASSERT_TRUE(pg_->valida()) << pg_->error().toStdString();
        } else {
            demo_ = std::make_unique<prueba::CopiaDemo>();
            ASSERT_TRUE(demo_->valida()) << demo_->error().toStdString();
        }
        ASSERT_TRUE(carpeta_.isValid());
        traza_ = carpeta_.filePath(QStringLiteral("traza.sql"));
        entorno_.cambiar([this](plataforma::Entorno& e) { e.trazaSql = traza_; });
        generar(12);
        const QString usuario = GetParam().administrador ? prueba::CopiaDemo::usuario() : QStringLiteral("jperez");
        const QString linea =
            pg_ ? pg_->lineaComandos(usuario, prueba::CopiaDemo::contrasena()) : demo_->lineaComandos(usuario);
        ASSERT_NO_FATAL_FAILURE(prueba::iniciarPrograma(
            ventana_, global_, dialogos_, [linea] { return linea; }, prueba::Pantalla::Mostrada));
    }

    void TearDown() override { entorno_.restaurar(); }

    // The company's reconciliations replaced by generated ones over so many
    // accounts, written by a session of its own.
    void generar(int cuentas, int cantidad = 120) {
        opciones_ = {cantidad, cuentas, true};
        prueba::DialogosGuion dialogos;
        datos::DB_Dll carga(dialogos);
        if (pg_) {
            pg_->prepararSesion(carga);
            carga.OpenServerADODB();
        } else {
            demo_->abrirSesion(carga);
        }
        ASSERT_TRUE(carga.gOpenFlag);
        ConciliacionesGeneradas::cargar(carga, opciones_);
        // An account the reconciliations name that the accounts table lacks,
        // as a database without the reference between them can hold.
        carga.EjecutaConsultaSQL(
            pg_ ? QStringLiteral("SET session_replication_role = replica")
                : QStringLiteral("PRAGMA foreign_keys = OFF"));
        carga.EjecutaConsultaSQL(QStringLiteral("DELETE FROM MA_CUENTAS WHERE CODIGO = '8.8.1'"));
        ASSERT_EQ(carga.gCnn().errors().Count(), 0) << carga.gCnn().errors().Item(0).Description.toStdString();
        confidencial_.clear();
        ado::Recordset rs;
        carga.AbrirRecordset(QStringLiteral("SELECT CODIGO, CONFIDENCIAL FROM MA_CUENTAS"), rs);
        for (; !rs.EOF_(); rs.MoveNext())
            confidencial_.insert(rs.Fields(0L).Value().texto().trimmed(), rs.Fields(1L).Value().aBooleano());
        carga.CierraRecordset(rs);
    }

    void cargar() {
        QFile::remove(traza_);
        QTest::mouseClick(ventana_->findChild<QToolButton*>(QStringLiteral("cmdCargar")), Qt::LeftButton);
        ASSERT_TRUE(dialogos_.mensajes().empty()) << dialogos_.mensajes().front().texto.toStdString();
    }

    QStringList enviadas() const {
        QFile f(traza_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        static const QRegularExpression marca(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "),
            QRegularExpression::MultilineOption);
        return QString::fromUtf8(f.readAll()).split(marca, Qt::SkipEmptyParts);
    }

    // The lookup each account had before: the accounts table through the
    // session's synonyms, the value trimmed on both sides.
    QString busquedaDe(const QString& cuenta) {
        return global_.DB
            .DatosTabla(
                QStringLiteral("MA_CUENTAS"), cuenta, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), 8,
                QString(), true, false)
            .texto();
    }

    std::unique_ptr<prueba::CopiaDemo> demo_;
    std::unique_ptr<prueba::BasePostgres> pg_;
    QTemporaryDir carpeta_;
    QString traza_;
    prueba::EntornoFijado entorno_;
    ConciliacionesGeneradas::Opciones opciones_;

    void comprobarCadaDescripcion();
    // Every code of the accounts table (trimmed: the server pads them), and
    // whether it is confidential.
    QHash<QString, bool> confidencial_;
    prueba::DialogosGuion dialogos_;
    sesion::Global global_{dialogos_};
    std::unique_ptr<FrmOpenConc> ventana_;
};

TEST_P(DescripcionesCuentasDescripcionesDeLaCarga, CadaFilaTieneLaDescripcionDeLaBusquedaDeSuCuenta) {
    cargar();
    comprobarCadaDescripcion();
}

// A list naming more than a thousand accounts: on the embedded engine the
// accounts table is read whole, on the server the codes are asked for; the
// same descriptions either way.
TEST_P(DescripcionesCuentasDescripcionesDeLaCarga, MuchasCuentasTienenLaDescripcionDeSuBusqueda) {
    generar(5000, 2500);
    cargar();
    const QStringList sentencias = enviadas();
    comprobarCadaDescripcion();
    EXPECT_EQ(sentencias.size(), 3);
    const QStringList descripciones = sentencias.filter(QStringLiteral("SELECT DESCRIPCION"));
    ASSERT_EQ(descripciones.size(), 1);
    EXPECT_EQ(descripciones.front().contains(QStringLiteral(" IN (")), GetParam().postgres)
        << descripciones.front().left(200).toStdString();
}

void DescripcionesCuentasDescripcionesDeLaCarga::comprobarCadaDescripcion() {
    const conciliacion::ListaConciliaciones& lista = ventana_->lista();
    ASSERT_EQ(lista.cantidadFilas(), opciones_.cantidad);
    QHash<QString, QString> esperadas;
    int conBlancos = 0, inexistentes = 0, confidenciales = 0;
    for (int fila = 0; fila < lista.cantidadFilas(); ++fila) {
        const QString cuenta = ConciliacionesGeneradas::cuentaDe(lista.texto(fila, 1).trimmed().toInt(), opciones_);
        if (!esperadas.contains(cuenta)) {
            esperadas.insert(cuenta, busquedaDe(cuenta));
            conBlancos += cuenta != cuenta.trimmed();
            inexistentes += !confidencial_.contains(cuenta.trimmed());
            // An account the table has, shaped like a date or not ("9.9.05"),
            // is found unless it is hidden.
            if (confidencial_.contains(cuenta.trimmed()) &&
                (GetParam().administrador || !confidencial_.value(cuenta.trimmed()))) {
                EXPECT_FALSE(esperadas.value(cuenta).isEmpty()) << cuenta.toStdString();
            }
            if (confidencial_.value(cuenta.trimmed())) {
                ++confidenciales;
                EXPECT_EQ(esperadas.value(cuenta).isEmpty(), !GetParam().administrador) << cuenta.toStdString();
            }
        }
        EXPECT_EQ(lista.texto(fila, 3), esperadas.value(cuenta)) << "cuenta \"" << cuenta.toStdString() << '"';
    }
    // The cases the comparison must have met.
    EXPECT_GT(conBlancos, 0);
    EXPECT_GT(inexistentes, 0);
    EXPECT_GT(confidenciales, 0);
}

TEST_P(DescripcionesCuentasDescripcionesDeLaCarga, UnaSentenciaTraeLasDescripcionesCualquieraSeaLaCantidadDeCuentas) {
    QList<qsizetype> distintas;
    for (const int cuentas : {1, 12, 40}) {
        generar(cuentas);
        cargar();
        const QStringList sentencias = enviadas();
        QSet<QString> listadas;
        for (int fila = 0; fila < ventana_->lista().cantidadFilas(); ++fila)
            listadas.insert(ventana_->lista().texto(fila, 2));
        distintas << listadas.size();
        EXPECT_EQ(sentencias.filter(QStringLiteral("SELECT DESCRIPCION")).size(), 1) << cuentas;
        EXPECT_EQ(sentencias.size(), 3) << cuentas << ": " << sentencias.join(u'\n').toStdString();
    }
    // The loads did list more and more accounts.
    EXPECT_LT(distintas[0], distintas[1]);
    EXPECT_LT(distintas[1], distintas[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Motores, DescripcionesCuentasDescripcionesDeLaCarga,
    ::testing::Values(
        Caso{"EmbebidoAdministrador", false, true}, Caso{"EmbebidoUsuarioComun", false, false},
        Caso{"PostgresAdministrador", true, true}, Caso{"PostgresUsuarioComun", true, false}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// The same reading against engines that compare codes in other ways than the
// two above: an accounts table of a few rows, in their order, answered by a
// stand-in engine that reads the codes each statement asks for and compares
// them its way. What each account gets must be what the engine's own lookup
// of that account alone gives: its first row that compares equal.
struct FilaCuenta {
    QString codigo;
    QString descripcion;
};

using Comparacion = std::function<bool(const QString&, const QString&)>;

// Letter case and accents ignored, as SQL Server's usual collations do.
bool sinCasoNiAcentos(const QString& a, const QString& b) {
    return conciliacion::DescripcionesCuentas::plegada(a) == conciliacion::DescripcionesCuentas::plegada(b);
}
bool exacta(const QString& a, const QString& b) { return a == b; }
// A collation that also passes hyphens over, which no folding foresees.
bool sinGuiones(const QString& a, const QString& b) {
    return sinCasoNiAcentos(QString(a).remove(u'-'), QString(b).remove(u'-'));
}

class MotorSimulado {
public:
    MotorSimulado(QList<FilaCuenta> tabla, Comparacion iguales)
        : tabla_(std::move(tabla)), iguales_(std::move(iguales)) {}

    void operator()(const QString& sentencia, const std::function<void(const QStringList&)>& fila) {
        ++sentencias;
        const QStringList pedidos = codigosPedidos(sentencia);
        const bool marcada = sentencia.contains(QStringLiteral("CASE WHEN"));
        const bool entera = !sentencia.contains(QStringLiteral(" IN ("));
        for (const FilaCuenta& f : tabla_) {
            QStringList celdas{f.descripcion};
            bool responde = entera;
            for (const QString& p : pedidos) {
                const bool igual = iguales_(f.codigo.trimmed(), p);
                responde = responde || igual;
                if (marcada) celdas << (igual ? QStringLiteral("1") : QStringLiteral("0"));
            }
            if (!marcada) celdas << f.codigo.trimmed();
            if (responde) fila(celdas);
        }
    }

    // The engine's own lookup of one account.
    QString busqueda(const QString& cuenta) const {
        for (const FilaCuenta& f : tabla_)
            if (iguales_(f.codigo.trimmed(), cuenta.trimmed())) return f.descripcion;
        return {};
    }

    int sentencias = 0;

private:
    static QStringList codigosPedidos(const QString& sentencia) {
        static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
        const QString lista = sentencia.mid(sentencia.lastIndexOf(QStringLiteral(" IN (")));
        QStringList codigos;
        for (const QRegularExpressionMatch& m : literal.globalMatch(lista))
            codigos << m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        return codigos;
    }

    QList<FilaCuenta> tabla_;
    Comparacion iguales_;
};

struct CasoMotor {
    const char* nombre;
    bool exacto;  // what the provider says of its engine
    Comparacion iguales;
    QList<FilaCuenta> tabla;
    QStringList cuentas;
    int sentencias;
    bool siempreExacto = false;  // and whether whatever the database declares
};

// The accounts given and, after them, more than enough that the table lacks
// for a read of many accounts.
QStringList conMuchasMas(QStringList cuentas) {
    for (int i = 0; i <= conciliacion::DescripcionesCuentas::CuentasParaTablaEntera; ++i)
        cuentas << QStringLiteral("7.%1").arg(i);
    return cuentas;
}

void PrintTo(const CasoMotor& c, std::ostream* os) { *os << c.nombre; }

class DescripcionesCuentasMotores : public ::testing::TestWithParam<CasoMotor> {};

TEST_P(DescripcionesCuentasMotores, CadaCuentaTieneLaDescripcionDeSuBusqueda) {
    const CasoMotor& caso = GetParam();
    MotorSimulado motor(caso.tabla, caso.iguales);
    const QStringList descripciones =
        conciliacion::DescripcionesCuentas(caso.exacto, std::ref(motor), caso.siempreExacto).leer(caso.cuentas);
    ASSERT_EQ(descripciones.size(), caso.cuentas.size());
    for (qsizetype i = 0; i < caso.cuentas.size(); ++i)
        EXPECT_EQ(descripciones[i], motor.busqueda(caso.cuentas[i])) << '"' << caso.cuentas[i].toStdString() << '"';
    EXPECT_EQ(motor.sentencias, caso.sentencias);
}

const QList<FilaCuenta> TablaConVariantes{
    {QStringLiteral("c3"), QStringLiteral("c3 minúscula")}, {QStringLiteral("1.1"), QStringLiteral("Caja")},
    {QStringLiteral("C3"), QStringLiteral("C3 mayúscula")}, {QStringLiteral("Bco.Nación"), QStringLiteral("Banco")},
    {QStringLiteral("1-2  "), QStringLiteral("Con guion")}, {QStringLiteral("O'Brien"), QStringLiteral("Comilla")},
};

INSTANTIATE_TEST_SUITE_P(
    Comparaciones, DescripcionesCuentasMotores,
    ::testing::Values(
        // Exact engines settle everything in one statement, variants included.
        CasoMotor{
            "ExactoConVariantes",
            true,
            exacta,
            TablaConVariantes,
            {QStringLiteral("C3"), QStringLiteral("c3 "), QStringLiteral("BCO.NACION"), QStringLiteral("1.1"),
             QStringLiteral("O'Brien"), QStringLiteral("9.9")},
            1},
        // Nothing to doubt: no two accounts or rows fold alike.
        CasoMotor{
            "SinCasoSinDudas",
            false,
            sinCasoNiAcentos,
            TablaConVariantes,
            {QStringLiteral("1.1"), QStringLiteral("O'Brien"), QStringLiteral("9.9")},
            1},
        // The engine answers "Bco.Nación" for an account written otherwise,
        // and takes the first of "c3"/"C3" for either.
        CasoMotor{
            "SinCasoFilaAjena",
            false,
            sinCasoNiAcentos,
            TablaConVariantes,
            {QStringLiteral("BCO.NACION"), QStringLiteral("C3"), QStringLiteral("1.1")},
            2},
        // Two accounts asked fold alike: both doubtful.
        CasoMotor{
            "SinCasoDosCuentasIguales",
            false,
            sinCasoNiAcentos,
            {{QStringLiteral("x9"), QStringLiteral("solo minúscula")}},
            {QStringLiteral("X9"), QStringLiteral("x9"), QStringLiteral("1.1")},
            2},
        // A row no folding explains ("1-2" for "12"): every account is asked again.
        CasoMotor{
            "ComparacionImprevista",
            false,
            sinGuiones,
            TablaConVariantes,
            {QStringLiteral("12"), QStringLiteral("1.1"), QStringLiteral("c3")},
            2},
        // An engine that says it compares exactly but does not: its rows
        // give it away.
        CasoMotor{
            "ExactoQueNoLoEs",
            true,
            sinCasoNiAcentos,
            TablaConVariantes,
            {QStringLiteral("C3"), QStringLiteral("bco.nacion")},
            2},
        // Many accounts on an engine exact whatever the database declares:
        // the whole table in one statement, variants included.
        CasoMotor{
            "SiempreExactoConMuchasCuentas", true, exacta, TablaConVariantes,
            conMuchasMas(
                {QStringLiteral("C3"), QStringLiteral("c3 "), QStringLiteral("BCO.NACION"), QStringLiteral("O'Brien"),
                 QStringLiteral("1-2"), QStringLiteral("9.9")}),
            1, true},
        // As many on one that only says so: the codes are asked for, and its
        // rows still give it away.
        CasoMotor{
            "ExactoQueNoLoEsConMuchasCuentas", true, sinCasoNiAcentos, TablaConVariantes,
            conMuchasMas({QStringLiteral("C3"), QStringLiteral("bco.nacion")}), 2}),
    [](const ::testing::TestParamInfo<CasoMotor>& i) { return std::string(i.param.nombre); });

}  // namespace
