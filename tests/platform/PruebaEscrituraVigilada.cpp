#include "ConexionDePrueba.h"
#include "tests/support/EntornoFijado.h"

#include "platform/RuntimeError.h"
#include "platform/ado/Codigos.h"
#include "platform/ado/Recordset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

namespace nativo = ado::nativo;

const QString insercion = QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('9.9', 'x')");

// The native number of the first diagnostic `accion` leaves on `cnn`; 0
// when it succeeds.
long nativoDe(ado::Connection& cnn, const std::function<void()>& accion) {
    try {
        accion();
    } catch (const plataforma::RuntimeError&) {
        return cnn.errors().Count() > 0 ? cnn.errors().Item(0).NativeError : -1;
    }
    return 0;
}

class EscrituraVigilada : public prueba::ConexionDePrueba {
protected:
    QString archivo() const { return carpeta_.filePath(QStringLiteral("EMPRESA.db")); }

    long filas(const QString& base) {
        ado::Connection lectora;
        lectora.Open(textoConexion(base));
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS"), lectora);
        return static_cast<long>(rs.Fields(0L).Value().aEntero());
    }
};

// A file deleted under the open connection: the write is refused before it
// reaches the engine, which would write into the deleted file, and no file
// appears in its place.
TEST_F(EscrituraVigilada, UnArchivoBorradoNoRecibeLaEscritura) {
    for (const char* resto : {"", "-wal", "-shm"}) QFile::remove(archivo() + QLatin1String(resto));
    EXPECT_EQ(nativoDe(cnn_, [&] { cnn_.Execute(insercion); }), nativo::ArchivoCambiado);
    EXPECT_EQ(nativoDe(cnn_, [&] { cnn_.BeginTrans(); }), nativo::ArchivoCambiado);
    EXPECT_TRUE(cnn_.errors().Item(0).Description.contains(archivo()));
    EXPECT_FALSE(QFileInfo::exists(archivo()));
}

// A file replaced by another (a copy restored over it): the write does not
// go to the database the connection no longer has, nor to the new one.
TEST_F(EscrituraVigilada, UnArchivoReemplazadoNoRecibeLaEscritura) {
    const QString copia = carpeta_.filePath(QStringLiteral("COPIA.db"));
    ASSERT_TRUE(QFile::copy(archivo(), copia));
    const long antes = filas(QStringLiteral("COPIA"));
    ASSERT_EQ(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(archivo()).constData()), 0);
    EXPECT_EQ(nativoDe(cnn_, [&] { cnn_.Execute(insercion); }), nativo::ArchivoCambiado);
    cnn_.Close();
    EXPECT_EQ(filas(QStringLiteral("EMPRESA")), antes);
}

TEST_F(EscrituraVigilada, UnArchivoQueSeVuelveDeSoloLecturaSeAvisaAntesDeEscribir) {
    if (::geteuid() == 0) GTEST_SKIP() << "a file's mode does not stop the superuser from writing";
    ASSERT_TRUE(QFile::setPermissions(archivo(), QFile::ReadOwner));
    EXPECT_EQ(nativoDe(cnn_, [&] { cnn_.Execute(insercion); }), nativo::SoloLectura);
    QFile::setPermissions(archivo(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(nativoDe(cnn_, [&] { cnn_.Execute(insercion); }), 0);
}

// The leftovers of a session on the read-only file keep its mode; once the
// file is writable again, the next opening writes.
TEST_F(EscrituraVigilada, LosRestosDeSoloLecturaNoImpidenElProximoInicio) {
    cnn_.Close();
    if (::geteuid() != 0) {
        // a real session on the read-only file leaves its own leftovers
        ASSERT_TRUE(QFile::setPermissions(archivo(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        ado::Connection lectora;
        lectora.Open(textoConexion());
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS"), lectora);
        rs.Close();
        lectora.Close();
    }
    for (const char* resto : {"-wal", "-shm"}) {
        QFile f(archivo() + QLatin1String(resto));
        if (!f.exists()) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        f.close();
        ASSERT_TRUE(QFile::setPermissions(f.fileName(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    ASSERT_TRUE(QFile::setPermissions(archivo(), QFile::ReadOwner | QFile::WriteOwner));
    ado::Connection siguiente;
    siguiente.Open(textoConexion());
    EXPECT_EQ(nativoDe(siguiente, [&] { siguiente.Execute(insercion); }), 0)
        << siguiente.errors().Item(0).Description.toStdString();
    for (const char* resto : {"-wal", "-shm"})
        EXPECT_TRUE(QFileInfo(archivo() + QLatin1String(resto)).permissions() & QFile::WriteOwner) << resto;
}

// Another workstation holds the write lock: the owner is told before the
// write waits, and told again once, when the single bounded wait is over.
TEST_F(EscrituraVigilada, ElAvisoDeEsperaLlegaAntesDeLaEsperaYUnaSolaVez) {
    constexpr long esperaMs = 1500;
    prueba::EntornoFijado esperaBreve([](plataforma::Entorno& e) { e.esperaEscrituraMs = esperaMs; });
    ado::Connection puesto;
    puesto.Open(textoConexion());
    ado::Connection otroPuesto;
    otroPuesto.Open(textoConexion());
    esperaBreve.restaurar();
    QElapsedTimer reloj;
    std::vector<std::pair<bool, qint64>> avisos;
    puesto.setAvisoEspera([&](bool esperando) { avisos.emplace_back(esperando, reloj.elapsed()); });

    // without another writer nothing is said
    EXPECT_EQ(nativoDe(puesto, [&] { puesto.Execute(insercion); }), 0);
    EXPECT_TRUE(avisos.empty());

    otroPuesto.BeginTrans();
    otroPuesto.Execute(QStringLiteral("UPDATE MA_CUENTAS SET Activa = 1"));
    reloj.start();
    EXPECT_EQ(
        nativoDe(
            puesto,
            [&] {
                puesto.Execute(QStringLiteral("BEGIN TRANSACTION\r\n") + insercion + QStringLiteral("\r\nCOMMIT"));
            }),
        nativo::Bloqueo);
    const qint64 total = reloj.elapsed();
    std::cout << "[observado] espera ante otro escritor: " << total << " ms, aviso a los "
              << (avisos.empty() ? -1 : avisos[0].second) << " ms\n";
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_TRUE(avisos[0].first);
    EXPECT_FALSE(avisos[1].first);
    EXPECT_LT(avisos[0].second, esperaMs / 2) << "the notice came after the wait";
    EXPECT_GE(total, esperaMs - 100);
    EXPECT_LT(total, 2 * esperaMs - 200) << "waited more than one time-out";
    otroPuesto.RollbackTrans();

    // the engine's own time-out is back: a write that meets a short lock waits for it
    avisos.clear();
    EXPECT_EQ(
        nativoDe(puesto, [&] { puesto.Execute(QStringLiteral("DELETE FROM MA_CUENTAS WHERE Codigo = '9.9'")); }), 0);
    EXPECT_TRUE(avisos.empty());
}

}  // namespace
