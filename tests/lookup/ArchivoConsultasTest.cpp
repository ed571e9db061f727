/*
 * Checks the lookup definitions file as fixed-length records: a 100-byte name, a 100-byte table,
 * 500 bytes of fields and 500 of condition, then CRLF. Writing appends the eleven built-in
 * definitions after the last whole record, laid out byte by byte, with texts stored one byte per
 * character and cut to their width. Finding a table ignores case, outer blanks and NUL padding,
 * and skips damaged records while reporting their positions. A missing file or a folder in its
 * place yields no definition, while a missing folder makes writing fail with error 75.
 */
#include "lookup/core/ArchivoConsultas.h"

#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using consultas::ArchivoConsultas;
using consultas::RegistroConsulta;

// The record length: every file size below is a whole multiple of it.
constexpr int L = RegistroConsulta::Largo;

class ArchivoConsultasDefiniciones : public ::testing::Test {
protected:
    // The file lives in a fresh temporary folder, so each test starts without it.
    QString ruta() const { return carpeta.filePath(QStringLiteral("consultas.qzt")); }
    QByteArray contenido() const {
        QFile f(ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribir(const QByteArray& bytes) const {
        QFile f(ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Builds a field the way the file stores it: the text, then padding up to the width, blank by
    // default or NUL where a test needs zeros.
    static QByteArray campo(const QByteArray& texto, int ancho, char relleno = ' ') {
        return texto + QByteArray(ancho - texto.size(), relleno);
    }

    QTemporaryDir carpeta;
};

struct Incorporada {
    const char* nombre;
    const char* tabla;
    const char* campos;
};

// The built-in definitions, in the order the file holds them.
constexpr Incorporada incorporadas[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

// Each record holds the name at 0, the table at 100, the fields at 200, a blank condition at 700
// and CRLF at 1200.
TEST_F(ArchivoConsultasDefiniciones, UnArchivoNuevoTieneLasOnceDefinicionesByteAByte) {
    ArchivoConsultas(ruta()).agregarIncorporadas();
    const QByteArray bytes = contenido();
    ASSERT_EQ(bytes.size(), 11 * L);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const QByteArray registro = bytes.mid(i * L, L);
        EXPECT_EQ(registro.mid(0, 100), campo(incorporadas[i].nombre, 100));
        EXPECT_EQ(registro.mid(100, 100), campo(incorporadas[i].tabla, 100));
        EXPECT_EQ(registro.mid(200, 500), campo(incorporadas[i].campos, 500));
        EXPECT_EQ(registro.mid(700, 500), QByteArray(500, ' '));
        EXPECT_EQ(registro.mid(1200, 2), QByteArray("\r\n"));
    }
}

// Nothing is checked for what the file already holds, so a second call appends another eleven
// identical records.
TEST_F(ArchivoConsultasDefiniciones, CrearOtraVezAgregaLasOnceAlFinal) {
    ArchivoConsultas archivo(ruta());
    archivo.agregarIncorporadas();
    const QByteArray primera = contenido();
    archivo.agregarIncorporadas();
    const QByteArray ambas = contenido();
    ASSERT_EQ(ambas.size(), 22 * L);
    EXPECT_EQ(ambas.left(11 * L), primera);
    EXPECT_EQ(ambas.mid(11 * L), primera);
}

// One whole record is followed by 300 stray bytes, yet the result is 12 records and not 12 plus
// 300 bytes: the built-ins start at offset L, over the incomplete tail.
TEST_F(ArchivoConsultasDefiniciones, UnRegistroIncompletoAlFinalQuedaTapadoPorElSiguiente) {
    RegistroConsulta propio;
    propio.Nombre = QStringLiteral("PROPIO");
    propio.Tabla = QStringLiteral("MI_TABLA");
    escribir(propio.bytes() + QByteArray(300, 'x'));
    ArchivoConsultas(ruta()).agregarIncorporadas();
    const QByteArray bytes = contenido();
    ASSERT_EQ(bytes.size(), 12 * L);
    EXPECT_EQ(bytes.left(L), propio.bytes());
    EXPECT_EQ(bytes.mid(L, 100), campo("ARTICULOS", 100));
}

// The name has 123 characters: Ñ is stored as the single byte 0xD1, the text is cut at 100 so byte
// 99 is "z", and byte 100, where the table starts, is blank.
TEST_F(ArchivoConsultasDefiniciones, LosTextosSeGuardanEnUnByteYSeCortanAlAnchoDelCampo) {
    RegistroConsulta r;
    r.Nombre = QStringLiteral("AÑO") + QString(120, QLatin1Char('z'));
    r.Campos = QStringLiteral("|Descripción|");
    const QByteArray bytes = r.bytes();
    ASSERT_EQ(bytes.size(), L);
    EXPECT_EQ(bytes.left(3), QByteArray("A\xD1O"));
    EXPECT_EQ(bytes.mid(99, 2), QByteArray("z "));  // cut at 100; the table field starts blank
    const RegistroConsulta leido = RegistroConsulta::desdeBytes(bytes);
    // Read back from its single bytes, the accented field comes out unchanged once cleaned.
    EXPECT_EQ(ArchivoConsultas::limpiar(leido.Campos), QStringLiteral("|Descripción|"));
}

TEST_F(ArchivoConsultasDefiniciones, BuscaLaTablaSinDistinguirMayusculasYConRellenoDeCeros) {
    const QByteArray conCeros = campo("CEROS", 100, '\0') + campo("Mi_Tabla", 100, '\0') + campo("|A|B|", 500, '\0') +
                                campo("", 500, '\0') + "\r\n";
    RegistroConsulta ultimo;
    ultimo.Tabla = QStringLiteral("OTRA");
    ultimo.Campos = QStringLiteral("|X|Y|");
    escribir(conCeros + ultimo.bytes());
    const ArchivoConsultas archivo(ruta());

    // The first record is padded with NULs rather than blanks, and " MI_TABLA " still finds
    // "Mi_Tabla", blanks trimmed and case ignored.
    const auto hallado = archivo.buscarTabla(QStringLiteral(" MI_TABLA ")).registro;
    ASSERT_TRUE(hallado.has_value());
    EXPECT_EQ(ArchivoConsultas::limpiar(hallado->Campos), QStringLiteral("|A|B|"));
    EXPECT_EQ(
        ArchivoConsultas::limpiar(archivo.buscarTabla(QStringLiteral("otra")).registro->Campos),
        QStringLiteral("|X|Y|"));
    EXPECT_FALSE(archivo.buscarTabla(QStringLiteral("NINGUNA")).registro.has_value());
    // A search that finds nothing among sound records reports no damaged ones.
    EXPECT_TRUE(archivo.buscarTabla(QStringLiteral("NINGUNA")).danados.isEmpty());
    // A missing file gives no definition rather than an error.
    EXPECT_FALSE(ArchivoConsultas(carpeta.filePath(QStringLiteral("falta.qzt")))
                     .buscarTabla(QStringLiteral("OTRA"))
                     .registro.has_value());
}

// A file damaged by a crash or a careless copy: a record with a NUL byte in
// the middle of its table, one of zeros only, and a last record cut short.
TEST_F(ArchivoConsultasDefiniciones, LosRegistrosDanadosSeSaltanYSeCuentan) {
    RegistroConsulta sano;
    sano.Tabla = QStringLiteral("MA_CUENTAS");
    sano.Campos = QStringLiteral("|DESCRIPCION|CODIGO|");
    QByteArray nulEnMedio = sano.bytes();
    nulEnMedio[100 + 3] = '\0';  // "MA_\0UENTAS"
    QByteArray nulEnCampos = sano.bytes();
    nulEnCampos[200 + 5] = '\0';  // "|DESC\0IPCION|CODIGO|"
    RegistroConsulta cortado;
    cortado.Tabla = QStringLiteral("T_CORTADA");
    cortado.Campos = QStringLiteral("|NOMBRE|CODIGO|");
    // The file holds five records: NUL inside the table, NUL inside the fields, zeros only, the
    // sound record, and the last one cut to 230 bytes.
    escribir(nulEnMedio + nulEnCampos + QByteArray(L, '\0') + sano.bytes() + cortado.bytes().left(230));
    const ArchivoConsultas archivo(ruta());

    const ArchivoConsultas::Hallazgo cuentas = archivo.buscarTabla(QStringLiteral("MA_CUENTAS"));
    ASSERT_TRUE(cuentas.registro.has_value());
    EXPECT_EQ(cuentas.registro->bytes(), sano.bytes());
    // Positions count from 1: records 1 and 2 are reported, the all-zero record 3 is skipped
    // without being counted, and the search stops at the match in record 4.
    EXPECT_EQ(cuentas.danados, (QList<qint64>{1, 2}));

    const ArchivoConsultas::Hallazgo cortada = archivo.buscarTabla(QStringLiteral("T_CORTADA"));
    EXPECT_FALSE(cortada.registro.has_value());
    // Searching on for T_CORTADA reaches record 5, which is counted as damaged because it is cut
    // short, so no definition is returned.
    EXPECT_EQ(cortada.danados, (QList<qint64>{1, 2, 5}));
}

TEST_F(ArchivoConsultasDefiniciones, UnaCarpetaEnLugarDelArchivoNoTieneDefiniciones) {
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("consultas.qzt")));
    // A folder that cannot be read as a file gives neither a definition nor any damaged positions.
    const ArchivoConsultas::Hallazgo h = ArchivoConsultas(ruta()).buscarTabla(QStringLiteral("MA_CUENTAS"));
    EXPECT_FALSE(h.registro.has_value());
    EXPECT_TRUE(h.danados.isEmpty());
}

TEST(ArchivoConsultasRegistroDanado, SoloLoCortadoOElNulDentroDelTexto) {
    RegistroConsulta r;
    r.Tabla = QStringLiteral("T");
    r.Campos = QStringLiteral("|A|");
    const QByteArray sano = r.bytes();
    EXPECT_FALSE(RegistroConsulta::danado(sano));
    // A record one byte short is damaged.
    EXPECT_TRUE(RegistroConsulta::danado(sano.left(L - 1)));
    QByteArray rellenoMixto = sano;
    rellenoMixto[101] = '\0';  // NUL padding after the table, blanks after it
    rellenoMixto[150] = '\xff';
    // A NUL after a field's text, with other bytes after it, is only padding and keeps the record
    // sound.
    EXPECT_FALSE(RegistroConsulta::danado(rellenoMixto));
    QByteArray nulAlComienzo = sano;
    nulAlComienzo[0] = '\0';  // the label's text starts after a NUL
    nulAlComienzo[1] = 'X';
    // A NUL before a field's text, whether in the name at 0 or the condition at 700, marks the
    // record as damaged.
    EXPECT_TRUE(RegistroConsulta::danado(nulAlComienzo));
    QByteArray condicion = sano;
    condicion[700] = '\0';
    condicion[701] = '1';
    EXPECT_TRUE(RegistroConsulta::danado(condicion));
}

TEST_F(ArchivoConsultasDefiniciones, UnaCarpetaInexistenteEsUnErrorDeArchivo) {
    // Building the object over a folder that does not exist raises nothing; the error appears only
    // when the records are written.
    const ArchivoConsultas archivo(carpeta.filePath(QStringLiteral("no/hay/consultas.qzt")));
    try {
        archivo.agregarIncorporadas();
        FAIL() << "sin error";
    } catch (const plataforma::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
}

}  // namespace
