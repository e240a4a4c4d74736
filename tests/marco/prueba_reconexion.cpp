// Two tic-tac-toe windows that agreed to reconnect, over the network inside the
// process: the link is cut anywhere in a game, during a box, during the
// reconnection itself; the windows wait, come back together and finish as if
// nothing had happened. A client that never comes back, and strangers that
// call meanwhile.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

#include "games/tres_en_raya/form_ter.h"
#include "marco/controles.h"
#include "platform/conexion.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"
#include "support/reconexion.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

const QString TextoGanado = QStringLiteral(
    "¡Ha ganado! Consiguió hacer tres en raya antes que su rival.\r\nPulse sobre el tablero para continuar.");
const QString TextoPerdido =
    NombreFijo(QStringLiteral("Ana")) + QStringLiteral(
                                            " ha conseguido tres en raya antes que usted.\r\nPulse sobre el tablero "
                                            "para continuar.");
const QString PreguntaOtra = QStringLiteral("¿Desea jugar otra partida?");
const QString Titulo = QStringLiteral("Tres en raya");

QString Celda(VentanaJuego* v, int i) { return Controles(v).FG1->TextoMatriz(i); }

struct Jugada {
    bool servidor;
    int desde;  // -1 when a mark is put down
    int hasta;
};

// The server wins by moving a mark from 5 to 2.
const Jugada Partida[] = {{true, -1, 0}, {false, -1, 3}, {true, -1, 1}, {false, -1, 4},
                          {true, -1, 5}, {false, -1, 8}, {true, 5, 2}};

class Reconexion {
public:
    explicit Reconexion(std::function<Servicios(Servicios)> ajuste = ReconexionRapida)
        : d(VentanasReanudables([](const Servicios& s) { return new FormTER(s); }, red, std::move(ajuste))) {}

    bool Conectar() {
        d->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        return d->Conectar() && Reanudables(*d);
    }

    bool Juntos() const { return quintaval::pruebas::Juntos(*d); }

    // A click as the user makes it: again if it came while the window waited.
    void Jugar(const Jugada& j) {
        VentanaJuego* quien = j.servidor ? d->servidor.data() : d->cliente.data();
        VentanaJuego* otro = j.servidor ? d->cliente.data() : d->servidor.data();
        for (int intento = 0; intento < 50; ++intento) {
            ASSERT_TRUE(EsperarHasta([&] { return Juntos(); })) << "sin reconexión";
            if (j.desde >= 0 && Celda(quien, j.desde) != QStringLiteral("*")) Pulsar(quien, j.desde);
            Pulsar(quien, j.hasta);
            if (Celda(quien, j.hasta) != QStringLiteral("*")) break;
        }
        const QString marca = Celda(quien, j.hasta);
        ASSERT_NE(marca, QStringLiteral("*"));
        ASSERT_TRUE(EsperarHasta([&] { return Celda(otro, j.hasta) == marca; })) << "celda " << j.hasta;
    }

    void JugarTodo() {
        d->dialogosServidor.Agregar(Caja(TextoGanado, QStringLiteral("Enhorabuena")));
        d->dialogosCliente.Agregar(Caja(TextoPerdido, QStringLiteral("Ha perdido")));
        for (const Jugada& j : Partida) {
            Jugar(j);
            if (testing::Test::HasFatalFailure()) return;
        }
        ASSERT_TRUE(EsperarHasta([&] {
            return d->servidor->Partida().PartidaTerminada && d->cliente->Partida().PartidaTerminada &&
                   !d->dialogosServidor.Pendientes() && !d->dialogosCliente.Pendientes();
        }));
    }

    // What the two windows show of the game.
    void MismaPartida() {
        for (int i = 0; i < 9; ++i) EXPECT_EQ(Celda(d->servidor, i), Celda(d->cliente, i)) << "celda " << i;
        const EstadoPartida& s = d->servidor->Partida();
        const EstadoPartida& c = d->cliente->Partida();
        EXPECT_EQ(s.MediosPuntos, (std::array<int, 2>{2, 0}));
        EXPECT_EQ(c.MediosPuntos, s.MediosPuntos);
        // Who starts the next game (the turn a finished game leaves is not read).
        EXPECT_EQ(c.PrimerTurno, s.PrimerTurno);
        EXPECT_EQ(d->cierresServidor + d->cierresCliente, 0);
    }

    static void Pulsar(VentanaJuego* v, int celda) {
        QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                          Controles(v).FG1->RectanguloCelda(celda / 3, celda % 3).center());
    }

    RedEnProceso red;
    std::unique_ptr<DosVentanas> d;
};

// Bytes of the game after the handshake with no drop, the network cutting
// texts in `trozo`-byte pieces (0: whole).
qint64 BytesSinCortes(qsizetype trozo) {
    static std::map<qsizetype, qint64> hechas;
    if (const auto it = hechas.find(trozo); it != hechas.end()) return it->second;
    Reconexion r;
    r.red.EstablecerTrozo(trozo);
    EXPECT_TRUE(r.Conectar());
    const qint64 antes = r.red.Entregados();
    r.JugarTodo();
    return hechas[trozo] = r.red.Entregados() - antes;
}

}  // namespace

// The same game with no drop: the reference, and what a plain link is.
TEST(Reconexion, SinCaidasLaPartidaEsLaDeSiempre) {
    Reconexion r;
    ASSERT_TRUE(r.Conectar());
    r.JugarTodo();
    r.MismaPartida();
    EXPECT_EQ(r.d->servidor->VecesReanudada() + r.d->cliente->VecesReanudada(), 0);
}

// The link cut after any of the game's bytes (between two messages, inside
// one, and in texts the network splits in five-byte pieces).
class CorteEnLaPartida : public testing::TestWithParam<int> {};

TEST_P(CorteEnLaPartida, SeReconectaYTerminaIgual) {
    constexpr int Cortes = 60;
    const qsizetype trozo = GetParam() % 2 ? 5 : 0;
    const qint64 bytes = BytesSinCortes(trozo);
    Reconexion r;
    r.red.EstablecerTrozo(trozo);
    ASSERT_TRUE(r.Conectar());
    r.red.CortarTras(GetParam() * bytes / Cortes);
    r.JugarTodo();
    r.MismaPartida();
    // The cut fell inside the game: both windows took it up again, once.
    EXPECT_EQ(r.d->servidor->VecesReanudada(), 1);
    EXPECT_EQ(r.d->cliente->VecesReanudada(), 1);
}

INSTANTIATE_TEST_SUITE_P(CadaPunto, CorteEnLaPartida, testing::Range(0, 60));

// A second cut while the two are proving who they are and sending again what was lost.
class CorteAlReconectar : public testing::TestWithParam<int> {};

TEST_P(CorteAlReconectar, LaSegundaVezTambienVuelven) {
    Reconexion r;
    ASSERT_TRUE(r.Conectar());
    r.Jugar(Partida[0]);
    r.Jugar(Partida[1]);
    // The server's move is lost with the link, then the reconnection is cut after some bytes.
    Reconexion::Pulsar(r.d->servidor, Partida[2].hasta);
    r.red.Cortar();
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor->EsperandoAlOtro() && r.d->cliente->EsperandoAlOtro(); }));
    r.red.CortarTras(GetParam() * 9);
    ASSERT_TRUE(EsperarHasta([&] { return r.Juntos(); }));
    ASSERT_TRUE(EsperarHasta([&] { return Celda(r.d->cliente, Partida[2].hasta) != QStringLiteral("*"); }));
    r.d->dialogosServidor.Agregar(Caja(TextoGanado, QStringLiteral("Enhorabuena")));
    r.d->dialogosCliente.Agregar(Caja(TextoPerdido, QStringLiteral("Ha perdido")));
    for (std::size_t i = 3; i < std::size(Partida); ++i) r.Jugar(Partida[i]);
    ASSERT_TRUE(EsperarHasta([&] { return r.d->cliente->Partida().PartidaTerminada; }));
    r.MismaPartida();
}

INSTANTIATE_TEST_SUITE_P(CadaPunto, CorteAlReconectar, testing::Range(0, 40));

// A path that goes dead without a word (no reset, no close): the signs of life
// stop, both windows take the link for dropped and come back over a new one.
// A loaded machine may make a window miss signs of life and reconnect once
// more; the game must come out the same either way.
TEST(Reconexion, UnCaminoMudoSeDaPorCaidoSinEsperarATcp) {
    Reconexion r(ConSenalesDeVida(2000));
    ASSERT_TRUE(r.Conectar());
    r.Jugar(Partida[0]);
    r.Jugar(Partida[1]);
    r.red.Callar();
    // Lost on the dead path, and sent again once the two are back.
    Reconexion::Pulsar(r.d->servidor, Partida[2].hasta);
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor->VecesReanudada() >= 1 && r.Juntos(); }, 30000));
    ASSERT_TRUE(EsperarHasta([&] { return Celda(r.d->cliente, Partida[2].hasta) != QStringLiteral("*"); }));
    r.d->dialogosServidor.Agregar(Caja(TextoGanado, QStringLiteral("Enhorabuena")));
    r.d->dialogosCliente.Agregar(Caja(TextoPerdido, QStringLiteral("Ha perdido")));
    for (std::size_t i = 3; i < std::size(Partida); ++i) r.Jugar(Partida[i]);
    ASSERT_TRUE(EsperarHasta([&] { return r.d->cliente->Partida().PartidaTerminada; }));
    r.MismaPartida();
    EXPECT_GE(r.d->cliente->VecesReanudada(), 1);
}

// While waiting: the status line says so, the board takes no move, the button is there.
TEST(Reconexion, MientrasEsperaElTableroNoJuegaYLoDice) {
    // The client does not call back until the test has looked.
    Reconexion r([](Servicios s) {
        s.PausaReconexionMs = s.PausaReconexionMaximaMs = 60000;
        return s;
    });
    ASSERT_TRUE(r.Conectar());
    r.red.Cortar();
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor->EsperandoAlOtro() && r.d->cliente->EsperandoAlOtro(); }));
    for (VentanaJuego* v : {r.d->servidor.data(), r.d->cliente.data()}) {
        EXPECT_EQ(Controles(v).TBEstado->text(), MensajeEsperaReconexion);
        EXPECT_EQ(LineasLog(*v).count(MensajeEsperaReconexion), 1);
        EXPECT_FALSE(Controles(v).CbDejarEsperar->isHidden());
    }
    Reconexion::Pulsar(r.d->servidor, 0);
    EXPECT_EQ(Celda(r.d->servidor, 0), QStringLiteral("*"));
    // Nor by the keyboard: Space on the current cell.
    QTest::keyClick(Controles(r.d->servidor).FG1, Qt::Key_Space);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Celda(r.d->servidor, i), QStringLiteral("*")) << i;
    EXPECT_EQ(Controles(r.d->servidor).TBEstado->text(), MensajeEsperaReconexion);
    EXPECT_EQ(r.d->cierresServidor + r.d->cierresCliente, 0);
}

// A box open when the link goes, and the replay question: each answered once,
// nothing asked twice, and the new game starts on both sides.
TEST(Reconexion, UnaCajaYLaPreguntaDeRevanchaSobrevivenALaCaida) {
    Reconexion r;
    ASSERT_TRUE(r.Conectar());
    for (std::size_t i = 0; i + 1 < std::size(Partida); ++i) r.Jugar(Partida[i]);
    // The loser's box opens, the link goes, and the box is answered once the two are back.
    Paso perdido = Caja(TextoPerdido, QStringLiteral("Ha perdido"));
    perdido.alAbrir = [&] { r.red.Cortar(); };
    perdido.esperarHasta = [&] { return LineasLog(*r.d->cliente).contains(MensajeReconectado); };
    r.d->dialogosCliente.Agregar(perdido);
    r.d->dialogosServidor.Agregar(Caja(TextoGanado, QStringLiteral("Enhorabuena")));
    r.Jugar(Partida[std::size(Partida) - 1]);
    ASSERT_TRUE(
        EsperarHasta([&] { return r.d->cliente->Partida().PartidaTerminada && !r.d->dialogosCliente.Pendientes(); }));
    r.MismaPartida();

    // The server's yes goes into a link that is cut right then.
    Paso otra = Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::Si);
    otra.alAbrir = [&] { r.red.CortarTras(0); };
    r.d->dialogosServidor.Agregar(otra);
    Reconexion::Pulsar(r.d->servidor, 4);
    ASSERT_TRUE(EsperarHasta([&] { return r.d->cliente->Partida().Seguir[0] && r.Juntos(); }));
    const QString marcador = QStringLiteral("Marcador actual: \r\nAna  1 : Luis 0\r\nComienza jugando Luis.");
    r.d->dialogosCliente.Agregar(Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::Si));
    r.d->dialogosCliente.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    r.d->dialogosServidor.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    Reconexion::Pulsar(r.d->cliente, 4);
    ASSERT_TRUE(EsperarHasta([&] {
        return !r.d->servidor->Partida().PartidaTerminada && !r.d->cliente->Partida().PartidaTerminada &&
               !r.d->dialogosServidor.Pendientes() && !r.d->dialogosCliente.Pendientes();
    }));
    QTest::qWait(50);
    EXPECT_FALSE(r.d->dialogosServidor.Pendientes());
    EXPECT_EQ(r.d->cierresServidor + r.d->cierresCliente, 0);
}

// The loser says no to another game into a link that is down (cut before the
// question, or the instant it is answered): the no waits with the session and
// reaches the winner once the two are back; both windows then close, each once.
class NoConElEnlaceCaido : public testing::TestWithParam<bool> {};

TEST_P(NoConElEnlaceCaido, LlegaAlOtroTrasLaReconexion) {
    const bool caidoAntes = GetParam();
    Reconexion r;
    ASSERT_TRUE(r.Conectar());
    r.JugarTodo();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    Paso otra = Caja(PreguntaOtra, Titulo, Botones::SiNo, Respuesta::No);
    if (caidoAntes) {
        // Cut again until the client is seen waiting, so that it answers inside the wait.
        otra.esperarHasta = [&] {
            r.red.Cortar();
            return r.d->cliente->EsperandoAlOtro();
        };
    } else {
        otra.alAbrir = [&] { r.red.CortarTras(0); };
    }
    r.d->dialogosCliente.Agregar(otra);
    r.d->dialogosServidor.Agregar(Caja(QStringLiteral("Luis no desea jugar otra partida. Va a finalizarse la conexión "
                                                      "y a cerrarse la ventana."),
                                       QStringLiteral("Quintaval13")));
    Reconexion::Pulsar(r.d->cliente, 4);
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor.isNull() && r.d->cliente.isNull(); }));
    EXPECT_FALSE(r.d->dialogosServidor.Pendientes());
    EXPECT_EQ(r.d->cierresServidor, 1);
    EXPECT_EQ(r.d->cierresCliente, 1);
}

INSTANTIATE_TEST_SUITE_P(Momentos, NoConElEnlaceCaido, testing::Bool(),
                         [](const auto& i) { return i.param ? "CaidoAntes" : "CaidoAlResponder"; });

// ---- The other player does not come back ----

// How long the server gives a caller to prove itself, and waits before asking.
std::function<Servicios(Servicios)> Plazos(int pruebaMs, int avisoMs) {
    return [=](Servicios s) {
        s = ReconexionRapida(s);
        s.EsperaPruebaMs = pruebaMs;
        s.AvisoEsperaMs = avisoMs;
        return s;
    };
}

// The client goes with its link, as a program that was killed.
void Matar(Reconexion& r) {
    r.red.Cortar();
    delete r.d->cliente.data();
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor->EsperandoAlOtro(); }));
}

// A caller on the server's port.
std::unique_ptr<Conexion> Llamar(Reconexion& r, QString& recibido) {
    auto c = std::make_unique<Conexion>(&r.red);
    c->EstablecerHostRemoto(QStringLiteral("127.0.0.1"));
    c->EstablecerPuertoRemoto(r.d->programaServidor.Puerto);
    EXPECT_TRUE(c->Conectar().isEmpty());
    EXPECT_TRUE(EsperarHasta([&] { return c->EstadoActual() == Conexion::Estado::Conectado; }));
    QObject::connect(c.get(), &Conexion::DatosLlegados, c.get(),
                     [&recibido, p = c.get()] { recibido += p->LeerTodo(); });
    return c;
}

TEST(SinVuelta, DejarDeEsperarCierraComoUnaConexionPerdida) {
    Reconexion r(Plazos(5000, 600000));
    ASSERT_TRUE(r.Conectar());
    Matar(r);
    r.d->dialogosServidor.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    QTest::mouseClick(Controles(r.d->servidor).CbDejarEsperar, Qt::LeftButton);
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor.isNull(); }));
    EXPECT_EQ(r.d->cierresServidor, 1);
}

// The question of the long wait: answered yes it comes again later; no ends the
// game as the loss would have.
TEST(SinVuelta, TrasLaEsperaLargaSePreguntaSiSeguir) {
    Reconexion r(Plazos(5000, 30));
    ASSERT_TRUE(r.Conectar());
    r.d->dialogosServidor.Agregar(Caja(PreguntaSeguirEsperando, Titulo, Botones::SiNo, Respuesta::Si));
    r.d->dialogosServidor.Agregar(Caja(PreguntaSeguirEsperando, Titulo, Botones::SiNo, Respuesta::No));
    r.d->dialogosServidor.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    Matar(r);
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor.isNull(); }));
    EXPECT_EQ(r.d->cierresServidor, 1);
    EXPECT_FALSE(r.d->dialogosServidor.Pendientes());
}

// A caller that says nothing is asked about as any new player is: refused, the
// server goes on waiting and listening; accepted, a new game starts with it.
TEST(SinVuelta, UnExtranoMudoRecibeLaPreguntaDeSiempre) {
    Reconexion r(Plazos(20, 600000));
    ASSERT_TRUE(r.Conectar());
    Matar(r);
    r.d->dialogosServidor.Agregar(
        Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar, Respuesta::Cancelar));
    {
        QString recibido;
        auto mudo = Llamar(r, recibido);
        ASSERT_TRUE(EsperarHasta([&] { return mudo->EstadoActual() != Conexion::Estado::Conectado; }));
        EXPECT_TRUE(recibido.isEmpty());
        EXPECT_TRUE(LineasLog(*r.d->servidor)
                        .contains(QStringLiteral(
                            "Se ha rechazado una solicitud de conexión. Se sigue esperando al otro jugador.")));
        EXPECT_TRUE(r.d->servidor->EsperandoAlOtro());
    }
    r.d->dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    r.d->dialogosServidor.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QString()));
    r.d->dialogosServidor.Agregar(
        Pregunta(r.d->servidor->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1")));
    QString recibido;
    auto nuevo = Llamar(r, recibido);
    ASSERT_TRUE(EsperarHasta([&] { return recibido.startsWith(QStringLiteral("Solicitud aceptada|TER")); }));
    EXPECT_FALSE(r.d->servidor->EsperandoAlOtro());
    EXPECT_FALSE(r.d->servidor->SesionReanudable());
    ASSERT_TRUE(EsperarHasta([&] { return recibido.contains(QStringLiteral("Nombre|Servidor")); }));
    EXPECT_EQ(r.d->cierresServidor, 0);
}

// One that opens as the other player coming back but cannot prove it holds the
// secret gets a challenge and nothing more; the server goes on waiting.
TEST(SinVuelta, UnaPruebaFalsaSeRechazaYSeRegistra) {
    Reconexion r(Plazos(600000, 600000));
    ASSERT_TRUE(r.Conectar());
    Matar(r);
    for (int vez = 0; vez < 2; ++vez) {
        QString recibido;
        auto falso = Llamar(r, recibido);
        falso->Enviar(QStringLiteral("\x02Reanudar|") + QString(32, u'b') + QStringLiteral("00000000"));
        ASSERT_TRUE(EsperarHasta([&] { return recibido.startsWith(QStringLiteral("\x02Reto|")); }));
        falso->Enviar(QStringLiteral("\x02Prueba|") + QString(64, u'0'));
        ASSERT_TRUE(EsperarHasta([&] { return falso->EstadoActual() != Conexion::Estado::Conectado; }));
        EXPECT_EQ(recibido.size(), 6 + 32) << vez;
        EXPECT_EQ(LineasLog(*r.d->servidor)
                      .count(QStringLiteral("Se ha rechazado una conexión que no ha probado ser la del otro jugador.")),
                  vez + 1);
        EXPECT_TRUE(r.d->servidor->EsperandoAlOtro());
    }
    EXPECT_EQ(r.d->cierresServidor, 0);
}

// A window that closes on purpose says so: the other side does not wait for it.
TEST(Reconexion, QuienCierraAPropositoNoSeEspera) {
    Reconexion r;
    ASSERT_TRUE(r.Conectar());
    r.d->dialogosServidor.Agregar(Caja(PreguntaSalir, Titulo, Botones::SiNo, Respuesta::Si));
    r.d->dialogosCliente.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    r.d->servidor->close();
    ASSERT_TRUE(EsperarHasta([&] { return r.d->servidor.isNull() && r.d->cliente.isNull(); }));
    EXPECT_EQ(r.d->cierresCliente, 1);
}

// Two windows that did not agree on it (the client typed nothing that says its
// server is a copy of this program): a cut link ends the game as it always did.
TEST(Reconexion, SinAcuerdoUnaCaidaCierraComoSiempre) {
    RedEnProceso red;
    DosVentanas d([](const Servicios& s) { return new FormTER(ReconexionRapida(s)); }, {}, &red);
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    ASSERT_FALSE(d.servidor->SesionReanudable());
    ASSERT_FALSE(d.cliente->SesionReanudable());
    d.dialogosServidor.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    d.dialogosCliente.Agregar(Caja(MensajeGuardiaJuego, QStringLiteral("Quintaval13")));
    red.Cortar();
    ASSERT_TRUE(EsperarHasta([&] { return d.servidor.isNull() && d.cliente.isNull(); }));
    EXPECT_EQ(d.cierresServidor, 1);
    EXPECT_EQ(d.cierresCliente, 1);
}
