// The network module opened from disk, as the program opens it: its streams
// and listener carry a game's texts both ways. Without a usable module,
// listening and connecting fail saying why, and discovery finds nobody.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/conexion.h"
#include "platform/red_diferida.h"
#include "platform/reproductor.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Where the build puts the module, beside the program and the sound module.
const QString CarpetaModulos = QStringLiteral(QUINTAVAL_CARPETA_MODULOS);

// Gathers arrivals until at least `largo` characters are in, since one text may come in several
// reads. The length counts UTF-16 units, not bytes: "Nombre|Íñigo" is 12 here though 14 bytes in
// UTF-8. On timeout the failure is recorded and the partial text still returned, so the caller's
// comparison fails too and shows it.
QString LeerHasta(Conexion& c, qsizetype largo) {
    QString leido;
    const bool entero = QTest::qWaitFor([&] {
        leido += c.LeerTodo();
        return leido.size() >= largo;
    });
    EXPECT_TRUE(entero) << leido.toStdString();
    return leido;
}

}  // namespace

TEST(ModuloRed, AbiertoDelDiscoLlevaLosTextosEnLosDosSentidos) {
    QString motivo;
    ModuloRed* modulo = CargarModuloRed({CarpetaModulos}, motivo);
    ASSERT_TRUE(modulo) << motivo.toStdString();
    // Both connections get the module already loaded above, so the reason parameter goes unused.
    TransporteDeModulo tcp([modulo](QString&) { return modulo; });
    Conexion servidor(&tcp), cliente(&tcp);
    servidor.EstablecerPuertoLocal(PuertoLibre());
    ASSERT_EQ(servidor.Escuchar(), QString());
    // The spy must exist before the client calls, or a request signalled early would be lost.
    QSignalSpy solicitudes(&servidor, &Conexion::SolicitudConexion);
    cliente.EstablecerHostRemoto(QStringLiteral("127.0.0.1"));
    cliente.EstablecerPuertoRemoto(servidor.PuertoLocal());
    ASSERT_EQ(cliente.Conectar(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !solicitudes.isEmpty(); }));
    // The signal's first argument is the request's number, which Aceptar takes to pick the caller.
    ASSERT_TRUE(servidor.Aceptar(solicitudes.first().first().toInt()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cliente.EstadoActual() == Conexion::Estado::Conectado; }));

    cliente.Enviar(QStringLiteral("Nombre|Íñigo"));
    EXPECT_EQ(LeerHasta(servidor, 12), QStringLiteral("Nombre|Íñigo"));
    servidor.Enviar(QStringLiteral("Solicitud aceptada|TER"));
    EXPECT_EQ(LeerHasta(cliente, 22), QStringLiteral("Solicitud aceptada|TER"));

    // The server closes on its own side; the client learns of it through its event loop, hence the
    // wait before its state is checked.
    QSignalSpy caida(&cliente, &Conexion::Desconectado);
    servidor.Cerrar();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !caida.isEmpty(); }));
    EXPECT_EQ(cliente.EstadoActual(), Conexion::Estado::Cerrado);
}

namespace {

enum class Hueco { Nada, NoEsUnaBiblioteca, OtraBiblioteca };

// `nombre` ends up in the test's name, so it must keep to ASCII letters, digits and underscores.
// `dice` may carry accents and is read as UTF-8.
struct CasoSinModulo {
    const char* nombre;
    Hueco hueco;       // what stands where the module should be
    const char* dice;  // part of the reason given
};

class SinModuloRed : public testing::TestWithParam<CasoSinModulo> {};

}  // namespace

TEST_P(SinModuloRed, EscucharYConectarFallanDiciendoPorQueYNoSeEncuentraANadie) {
    const CasoSinModulo& caso = GetParam();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // The loader is given only this folder, so whatever stands at this path, or its absence,
    // decides the outcome.
    const QString ruta = carpeta.filePath(QString::fromLatin1(NombreModuloRed));
    if (caso.hueco == Hueco::NoEsUnaBiblioteca) {
        QFile texto(ruta);
        ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
        texto.write("no soy una biblioteca\n");
    }
    // A library that loads but makes nothing of the network: the sound module.
    if (caso.hueco == Hueco::OtraBiblioteca) {
        ASSERT_TRUE(QFile::copy(QDir(CarpetaModulos).filePath(QString::fromLatin1(NombreModuloSonidos)), ruta));
    }

    // Holds `carpeta` by reference and tries the load again on each call; the folder is declared
    // first and so outlives it.
    const FuenteModuloRed fuente = [&](QString& motivo) { return CargarModuloRed({carpeta.path()}, motivo); };
    QString motivo;
    EXPECT_EQ(fuente(motivo), nullptr);
    EXPECT_TRUE(motivo.contains(QString::fromUtf8(caso.dice))) << motivo.toStdString();

    TransporteDeModulo tcp(fuente);
    Conexion servidor(&tcp);
    servidor.EstablecerPuertoLocal(PuertoLibre());
    const QString fallo = servidor.Escuchar();
    // The listening error must contain the loader's own reason, taken from the direct call above.
    EXPECT_TRUE(fallo.contains(motivo)) << fallo.toStdString();
    EXPECT_EQ(servidor.EstadoActual(), Conexion::Estado::Cerrado);

    Conexion cliente(&tcp);
    cliente.EstablecerHostRemoto(QStringLiteral("127.0.0.1"));
    cliente.EstablecerPuertoRemoto(PuertoLibre());
    QSignalSpy caida(&cliente, &Conexion::Desconectado);
    // Unlike Escuchar, Conectar returns no error text even without a module. The failure shows as
    // Desconectado, and the spy is set up first so that it counts whenever it is emitted.
    EXPECT_EQ(cliente.Conectar(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !caida.isEmpty(); }));
    EXPECT_EQ(cliente.EstadoActual(), Conexion::Estado::Cerrado);
    EXPECT_THROW(cliente.Enviar(QStringLiteral("Nombre|Ana")), ErrorEnvio);

    DescubrimientoDeModulo red(fuente);
    // Announcing and searching still hand back objects, so a caller has no null to deal with; the
    // search simply yields nothing.
    const auto anuncio =
        red.Anunciar({QStringLiteral("Quintaval en aquí"), 34567, QStringLiteral("TER"), QStringLiteral("0.1"), 1});
    const auto busqueda = red.Buscar(TipoServicioRed);
    ASSERT_TRUE(anuncio);
    ASSERT_TRUE(busqueda);
    QSignalSpy encontrados(busqueda.get(), &BusquedaRed::Encontrado);
    // Turns the event loop for a while, so that a late find would be counted.
    QTest::qWait(50);
    EXPECT_TRUE(encontrados.isEmpty());
}

// Each case stops the load at a different stage: no file, a file that cannot be loaded, and a
// library that loads but is not a network module.
INSTANTIATE_TEST_SUITE_P(ModuloRed, SinModuloRed,
                         testing::Values(CasoSinModulo{"Ninguno", Hueco::Nada, "no se encuentra el módulo de red"},
                                         CasoSinModulo{"NoEsUnaBiblioteca", Hueco::NoEsUnaBiblioteca,
                                                       "no se ha podido cargar el módulo de red"},
                                         CasoSinModulo{"OtraBiblioteca", Hueco::OtraBiblioteca,
                                                       "no es un módulo de red de esta versión"}),
                         [](const testing::TestParamInfo<CasoSinModulo>& i) { return std::string(i.param.nombre); });
