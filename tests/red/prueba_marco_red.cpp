// The frame's connect and listen steps with a made-up local network: what a
// listening window announces and when it stops, the list "CONECTAR" shows, and
// the question of old when there is nothing to show. Tic-tac-toe windows, two
// of them over loopback.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "ayudas.h"
#include "marco/controles.h"
#include "quintaval_version.h"
#include "support/descubrimiento_guion.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Same order as the columns of the list on screen, so that a server can be compared with a row the
// dialog shows.
QStringList Fila(const ServidorRed& s) { return {s.Nombre, s.Equipo, s.Direccion}; }

// The server window as the made-up network shows it.
const QStringList FilaDelServidor{NombreAnunciado, QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};

// Nobody answers at this address (TEST-NET-1): a server that cannot be reached.
ServidorRed Lejano(const QString& nombre) { return ServidorDePrueba(nombre, QStringLiteral("192.0.2.7")); }

}  // namespace

// Each test starts with a server window that is already announcing itself on a network of its own,
// and a client window browsing it. That announcement counts as a server like the others, which is
// why the tests wait for Oidos(1) before they add more.
class RedDePrueba : public testing::Test {
protected:
    // The network outlives the windows that use it.
    DescubrimientoGuion red;
    DosVentanas d{NuevoTER, {}, &red};

    // Presses "CONECTAR"; the handshake comes after the dialogs the test scripted.
    void ConectarYSaludar() {
        // Scripted dialogs are used up in order, so a test must add its list or address question
        // before calling this. The click only starts the connection; callers go on to check
        // Conectados.
        GuionServidor(d);
        d.GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
        QTest::mouseClick(Controles(d.cliente).CbConectar, Qt::LeftButton);
    }
    // For presses that are not meant to end in a connection: no handshake is scripted.
    void PulsarConectar() { QTest::mouseClick(Controles(d.cliente).CbConectar, Qt::LeftButton); }
    bool Conectados() { return Saludados(d); }
    // The client window has heard of `n` servers.
    bool Oidos(std::size_t n) {
        return EsperarHasta([&] { return d.cliente->ServidoresEnRed()->Cuantos() == n; });
    }
};

// ---- Announcing ----

TEST_F(RedDePrueba, ElServidorAnunciaSuJuegoSuPuertoYSusVersiones) {
    ASSERT_EQ(red.Anunciados().size(), 1u);
    const DatosAnuncio a = red.Anunciados().front();
    EXPECT_EQ(a.Nombre, NombreAnunciado);
    EXPECT_EQ(a.Puerto, d.programaServidor.Puerto);
    EXPECT_EQ(a.Juego, QStringLiteral("TER"));
    EXPECT_EQ(a.Version, QStringLiteral(QUINTAVAL_VERSION));
    EXPECT_EQ(a.Protocolo, VentanaJuego::VersionProtocolo);
    EXPECT_TRUE(d.servidor->Anunciada());
    EXPECT_FALSE(d.cliente->Anunciada());
}

TEST_F(RedDePrueba, UnaSolicitudRechazadaSigueAnunciandoYLaAceptadaRetiraElAnuncio) {
    // The answer Cancelar turns the first request down, and the server must go back to waiting for
    // another.
    d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar, Respuesta::Cancelar));
    QTest::mouseClick(Controles(d.cliente).CBConLocal, Qt::LeftButton);
    ASSERT_TRUE(EsperarHasta([&] { return !d.dialogosServidor.Pendientes(); }));
    // A withdrawal that must not happen cannot be waited for, so some time is left for it to show
    // before the count is read.
    QTest::qWait(50);
    EXPECT_EQ(red.Anunciados().size(), 1u);

    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    EXPECT_TRUE(red.Anunciados().empty());
    EXPECT_FALSE(d.servidor->Anunciada());
}

TEST_F(RedDePrueba, CerrarLaVentanaRetiraElAnuncioYOtraVentanaVuelveAAnunciar) {
    // Two ways of going away are covered: closing the game here, and destroying a window that is
    // still announcing further down. Both must leave the network empty at once, as neither check
    // waits.
    d.servidor->CerrarJuego();
    EXPECT_TRUE(red.Anunciados().empty());

    Programa programa{true, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("segundo servidor"));
    QPointer<VentanaJuego> otra = NuevoTER(ServiciosPrueba(programa, dialogos, {}, &red));
    // The window has not been shown: building it is enough for it to listen and announce.
    ASSERT_EQ(red.Anunciados().size(), 1u);
    EXPECT_EQ(red.Anunciados().front().Puerto, programa.Puerto);
    delete otra;
    EXPECT_TRUE(red.Anunciados().empty());
}

// Port 0 lies outside 1 to 65535, so the window reports it and never gets to listen. The
// announcement must depend on listening having worked, or others would be offered a server nobody
// can reach.
TEST(ServidorSinPuerto, UnaVentanaQueNoPuedeEscucharNoSeAnuncia) {
    DescubrimientoGuion red;
    Programa programa{true, 0, {}};
    DialogosGuion dialogos(QStringLiteral("servidor"));
    dialogos.Agregar(
        Caja(QStringLiteral("El puerto 0 no es válido: indique en Quintaval.ini un puerto entre 1 y 65535."),
             QStringLiteral("Error")));
    QPointer<VentanaJuego> v = NuevoTER(ServiciosPrueba(programa, dialogos, {}, &red));
    v->show();
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_TRUE(red.Anunciados().empty());
    delete v;
}

// ---- Finding ----

TEST_F(RedDePrueba, ElClienteEligeElServidorDeLaListaYJueganSinEscribirDireccion) {
    // Without this wait the press could come before the client has heard of the server, and the
    // address question would open instead of the list.
    ASSERT_TRUE(Oidos(1));
    // The port is the one announced, whatever this side's port file says.
    d.programaCliente.Puerto = 1;
    // The first argument is the rows the list must show, the second the name of the one to choose.
    d.dialogosCliente.Agregar(ListaServidores({FilaDelServidor}, NombreAnunciado));
    ConectarYSaludar();
    ASSERT_TRUE(Conectados());
    // The address of the chosen row ends up in the client's settings, just as a typed one would.
    EXPECT_EQ(d.programaCliente.DireccionServidor, QStringLiteral("127.0.0.1"));
    // Connected, nobody browses or announces any more.
    EXPECT_EQ(red.Busquedas(), 0u);
    EXPECT_TRUE(red.Anunciados().empty());
}

TEST_F(RedDePrueba, OtraDireccionLlevaALaPreguntaDeSiempre) {
    ASSERT_TRUE(Oidos(1));
    red.Aparecer(Lejano(QStringLiteral("Quintaval en lejos")));
    ASSERT_TRUE(Oidos(2));
    // Newest first.
    d.dialogosCliente.Agregar(
        ListaServidores({{QStringLiteral("Quintaval en lejos"), QStringLiteral("Quintaval en lejos.local"),
                          QStringLiteral("192.0.2.7")},
                         FilaDelServidor},
                        OtraDireccion));
    // The same press leads from the list to the question; this answer, and not a row of the list,
    // gives the address connected to.
    d.dialogosCliente.Agregar(Pregunta(PreguntaDireccion, TituloConectar, QString(), QStringLiteral("127.0.0.1")));
    ConectarYSaludar();
    ASSERT_TRUE(Conectados());
}

TEST_F(RedDePrueba, CancelarLaListaNoConectaNiPreguntaNada) {
    ASSERT_TRUE(Oidos(1));
    // An empty choice cancels the list. No address question is scripted after it, since none may
    // open.
    d.dialogosCliente.Agregar(ListaServidores({FilaDelServidor}, QString()));
    PulsarConectar();
    EXPECT_EQ(Controles(d.cliente).Winsock1.EstadoActual(), Conexion::Estado::Cerrado);
    EXPECT_EQ(red.Anunciados().size(), 1u);
}

TEST_F(RedDePrueba, UnServidorQueSeVaConLaListaAbiertaSaleDeElla) {
    ASSERT_TRUE(Oidos(1));
    const ServidorRed lejano = Lejano(QStringLiteral("Quintaval en lejos"));
    red.Aparecer(lejano);
    ASSERT_TRUE(Oidos(2));
    Paso lista = ListaServidores({Fila(lejano), FilaDelServidor}, NombreAnunciado);
    // The row is there when the list opens and its server leaves only then, so the change reaches
    // a dialog already on screen.
    lista.alAbrir = [&] { red.Desaparecer(lejano.Clave); };
    lista.esperarHasta = [&] {
        // ListaAbierta may be null, so it is tested before its rows are read. The choice is made
        // only once the distant server's row is gone.
        return d.dialogosCliente.ListaAbierta() &&
               Filas(*d.dialogosCliente.ListaAbierta()) == std::vector<QStringList>{FilaDelServidor};
    };
    d.dialogosCliente.Agregar(lista);
    ConectarYSaludar();
    ASSERT_TRUE(Conectados());
}

TEST_F(RedDePrueba, UnServidorQueSeVaAlElegirloLlevaALaPreguntaDeSiempre) {
    ASSERT_TRUE(Oidos(1));
    const ServidorRed lejano = Lejano(QStringLiteral("Quintaval en lejos"));
    red.Aparecer(lejano);
    ASSERT_TRUE(Oidos(2));
    // Chosen just as it left.
    Paso lista = ListaServidores({Fila(lejano), FilaDelServidor}, lejano.Nombre);
    lista.alAbrir = [&] { red.Desaparecer(lejano.Clave); };
    // This waits on the window's own count, back from 2 to 1, and not on the rows of the dialog.
    // The name chosen next is thus one the window no longer knows, and with no address to take
    // from it the question has to open.
    lista.esperarHasta = [&] { return d.cliente->ServidoresEnRed()->Cuantos() == 1; };
    d.dialogosCliente.Agregar(lista);
    d.dialogosCliente.Agregar(Pregunta(PreguntaDireccion, TituloConectar, QString(), QStringLiteral("127.0.0.1")));
    ConectarYSaludar();
    ASSERT_TRUE(Conectados());
}

TEST_F(RedDePrueba, UnServidorQueCambiaDeDireccionSeActualizaEnLaLista) {
    ASSERT_TRUE(Oidos(1));
    ServidorRed lejano = Lejano(QStringLiteral("Quintaval en lejos"));
    red.Aparecer(lejano);
    ASSERT_TRUE(Oidos(2));
    ServidorRed movido = lejano;
    movido.Direccion = QStringLiteral("192.0.2.8");
    Paso lista = ListaServidores({Fila(lejano), FilaDelServidor}, QString());
    lista.alAbrir = [&] { red.Aparecer(movido); };
    lista.esperarHasta = [&] {
        return Filas(*d.dialogosCliente.ListaAbierta()) == std::vector<QStringList>{Fila(movido), FilaDelServidor};
    };
    d.dialogosCliente.Agregar(lista);
    PulsarConectar();
    // The step is used up only if the list opened with the old address and then came to show the
    // new one.
    EXPECT_FALSE(d.dialogosCliente.Pendientes());
}

TEST_F(RedDePrueba, UnaInundacionDeAnunciosDejaLaListaAcotadaYConLoMasNuevo) {
    ASSERT_TRUE(Oidos(1));
    // The count is read straight after the loop, with no wait, so the limit has to hold as the
    // servers come in and not only once things settle. Room is made at the expense of older ones,
    // as the newest must come first.
    for (int i = 1; i <= 500; ++i) red.Aparecer(Lejano(QStringLiteral("Quintaval en falso %1").arg(i)));
    const ServidoresEncontrados& vistos = *d.cliente->ServidoresEnRed();
    EXPECT_EQ(vistos.Cuantos(), ServidoresEncontrados::MaximoServidores);
    ASSERT_FALSE(vistos.Lista().Elementos().empty());
    EXPECT_EQ(vistos.Lista().Elementos().front().Columnas.front(), QStringLiteral("Quintaval en falso 500"));

    // The list still opens and answers; the address can still be typed.
    Paso lista = ListaServidores(Filas(vistos.Lista()), OtraDireccion);
    d.dialogosCliente.Agregar(lista);
    d.dialogosCliente.Agregar(Pregunta(PreguntaDireccion, TituloConectar, QString(), QStringLiteral("127.0.0.1")));
    ConectarYSaludar();
    ASSERT_TRUE(Conectados());
}

// ---- Nothing to offer: the question exactly as it always was ----

enum class Red { Ninguna, Vacia, OtroJuego, OtroProtocolo, ServidorIdo };

// Five situations that must look alike to the player: no network at all, an empty one, a server of
// another game, one with another protocol version, and one that was there and left. None may open
// a list, not even an empty one.
class SinNadaQueOfrecer : public testing::TestWithParam<Red> {};

TEST_P(SinNadaQueOfrecer, ConectarPreguntaLaDireccionComoSiempre) {
    DescubrimientoGuion red;
    red.DireccionAnuncios.clear();
    // Three cases add nothing yet: Ninguna gets a null network further down, Vacia stays empty,
    // and ServidorIdo needs a window that is already listening to the network before its server
    // can come and go.
    switch (GetParam()) {
    case Red::Ninguna:
    case Red::Vacia:
    case Red::ServidorIdo: break;
    case Red::OtroJuego:
        red.Aparecer(ServidorDePrueba(QStringLiteral("naval"), {}, 34567, QStringLiteral("BAR")));
        break;
    case Red::OtroProtocolo: {
        ServidorRed s = ServidorDePrueba(QStringLiteral("futuro"));
        // Same game but one version ahead, so the protocol number alone must keep it off the list.
        s.Protocolo = VentanaJuego::VersionProtocolo + 1;
        red.Aparecer(s);
        break;
    }
    }
    Programa programa{false, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("cliente"));
    QPointer<VentanaJuego> v =
        NuevoTER(ServiciosPrueba(programa, dialogos, {}, GetParam() == Red::Ninguna ? nullptr : &red));
    v->show();
    if (GetParam() == Red::ServidorIdo) {
        red.Aparecer(ServidorDePrueba(QStringLiteral("ido")));
        // The window must have heard of the server before it leaves; otherwise this case would be
        // no different from Vacia.
        ASSERT_TRUE(EsperarHasta([&] { return v->ServidoresEnRed()->Cuantos() == 1; }));
        red.Desaparecer(QStringLiteral("ido"));
    }
    QTest::qWait(20);
    // An empty answer counts as giving up, which the box that follows confirms. Both dialogs are
    // over by the time the click returns, so the check after it needs no wait.
    dialogos.Agregar(Pregunta(PreguntaDireccion, TituloConectar, QString(), QString()));
    dialogos.Agregar(Caja(QStringLiteral("Conexión cancelada"), TituloConectar));
    QTest::mouseClick(Controles(v).CbConectar, Qt::LeftButton);
    EXPECT_FALSE(dialogos.Pendientes());
    delete v;
}

INSTANTIATE_TEST_SUITE_P(ConectarConRed, SinNadaQueOfrecer,
                         testing::Values(Red::Ninguna, Red::Vacia, Red::OtroJuego, Red::OtroProtocolo,
                                         Red::ServidorIdo));

// ---- Addresses typed ----

class DireccionEscrita : public testing::TestWithParam<const char*> {};

// No network is passed to the windows here, so the press goes straight to the address question.
TEST_P(DireccionEscrita, UnNombreOUnaDireccionIPv6ConectanComoUnaIPv4) {
    DosVentanas d{NuevoTER};
    GuionServidor(d);
    d.dialogosCliente.Agregar(Pregunta(PreguntaDireccion, TituloConectar, QString(), QString::fromUtf8(GetParam())));
    d.GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
    QTest::mouseClick(Controles(d.cliente).CbConectar, Qt::LeftButton);
    ASSERT_TRUE(Saludados(d));
}

// A name to be resolved, an IPv6 address bare and in brackets, and plain IPv4 as the yardstick.
// The server listens the same way in the four cases, so it must accept both families.
INSTANTIATE_TEST_SUITE_P(ConectarEscribiendo, DireccionEscrita,
                         testing::Values("localhost", "::1", "[::1]", "127.0.0.1"));

// ---- A connection made while the question is open ----

TEST(ConexionDuranteLaPregunta, UnIntentoAnteriorQueEntraSeMantiene) {
    DosVentanas d{NuevoTER};
    // The first attempt is under way when the question opens, and gets through
    // (handshake and all) while it is open.
    GuionServidor(d);
    Paso direccion = Pregunta(PreguntaDireccion, TituloConectar, QString(), QStringLiteral("127.0.0.1"));
    direccion.esperarHasta = [&] {
        return d.cliente->Partida().PrimerTurnoResuelto && d.servidor->Partida().PrimerTurnoResuelto;
    };
    d.dialogosCliente.Agregar(direccion);
    d.GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
    // The local button starts the attempt and returns before it is through, so the next click
    // still finds the window unconnected and opens the question. The handshake then runs inside
    // that question's event loop.
    QTest::mouseClick(Controles(d.cliente).CBConLocal, Qt::LeftButton);
    QTest::mouseClick(Controles(d.cliente).CbConectar, Qt::LeftButton);
    // The answer given afterwards does not throw the live connection away.
    QTest::qWait(100);
    EXPECT_EQ(Controles(d.cliente).Winsock1.EstadoActual(), Conexion::Estado::Conectado);
    EXPECT_EQ(Controles(d.servidor).Winsock1.EstadoActual(), Conexion::Estado::Conectado);
    // A second call would have dropped the first link and closed a window on one side or the
    // other; the sum catches either.
    EXPECT_EQ(d.cierresCliente + d.cierresServidor, 0);
}
