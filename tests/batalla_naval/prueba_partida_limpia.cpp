// Fair play in real naval battle windows: two copies that agree on it, over a
// network inside the process that records every byte; a server window against
// a modified copy that cheats; and one against a plain copy, which sees the
// game as always.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ayudas.h"
#include "comun/compromiso.h"
#include "games/batalla_naval/controles_bar.h"
#include "games/batalla_naval/form_bar.h"
#include "games/batalla_naval/juego_limpio_bar.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/descubrimiento_guion.h"
#include "support/dos_ventanas.h"
#include "support/red_en_proceso.h"
#include "ventanas_bar.h"

using namespace quintaval;
using namespace quintaval::pruebas;
using quintaval::bar::pruebas::FlotaNormal;
using quintaval::bar::pruebas::Tramo;
using namespace quintaval::bar::pruebas;

namespace {

const QString Ganado = QStringLiteral("¡Enhorabuena, ha conseguido destruir todos los barcos enemigos!");

QString Perdido(const QString& ganador) {
    return NombreFijo(ganador) +
           QStringLiteral(" ha destruído todos sus barcos.\r\nPulse sobre el tablero para continuar.");
}
QString Trampa(const std::string& motivo) {
    return QStringLiteral("El otro jugador no ha jugado limpio: ") + Q(motivo) +
           QStringLiteral(". La partida cuenta como perdida para él.");
}

// Deletes a window however its test ends, before the dialogs it answers to go.
struct AlSalir {
    QPointer<FormBAR>& ventana;
    ~AlSalir() { delete ventana; }
};

void ColocarFlota(VentanaJuego* v) {
    for (const Tramo& t : FlotaNormal) {
        Pulsar(v, t.c0, t.r0);
        Pulsar(v, t.c1, t.r1);
    }
}

// What the plain protocol would carry of the normal fleet: each ship's group of "Datos|".
std::vector<QByteArray> GruposEnClaro() {
    std::vector<QByteArray> grupos;
    for (const auto& g : quintaval::bar::pruebas::GruposNormales())
        grupos.push_back(QByteArray::fromStdString(quintaval::bar::pruebas::Grupos({g})));
    return grupos;
}

// A server window, its handshake scripted up to the first turn: Ana, who answers `turno`.
QPointer<FormBAR> AbrirServidor(Programa& programa, DialogosGuion& dialogos, const QString& turno) {
    programa = Programa{true, PuertoLibre(), {}};
    QPointer<FormBAR> s = new FormBAR(ServiciosPrueba(programa, dialogos));
    s->show();
    dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
    dialogos.Agregar(Pregunta(s->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), turno));
    dialogos.Agregar(Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
    return s;
}

}  // namespace

// ---- Two copies that agree on it ----

TEST(PartidaLimpiaBAR, DosVentanasJueganSinQueNingunaFlotaCruceLaRed) {
    RedEnProceso red;
    // Commitments and openings are long: they arrive in pieces, as TCP may cut them.
    red.EstablecerTrozo(700);
    DescubrimientoGuion redLocal;
    DosVentanas d([](const Servicios& s) { return new FormBAR(s); }, {}, &red, &redLocal);
    FormBAR* S = BAR(d.servidor);
    FormBAR* C = BAR(d.cliente);
    ASSERT_TRUE(EsperarHasta([&] { return !C->ServidoresEnRed()->Vacia(); }));
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    d.dialogosServidor.Agregar(Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
    d.dialogosCliente.Agregar(Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
    ASSERT_TRUE(d.Conectar());
    ASSERT_TRUE(EsperarHasta([&] { return !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes(); }));
    for (FormBAR* v : {S, C}) {
        EXPECT_TRUE(v->InterfazJuego().JuegoLimpio());
        EXPECT_TRUE(LineasLog(*v).contains(Q(bar::PartidaBAR::TextoJuegoLimpio)));
    }

    d.dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(EspereColocar, TituloPrograma));
    ColocarFlota(S);
    ASSERT_TRUE(EsperarHasta([&] { return C->Reglas().FlotaRecibida() && !d.dialogosServidor.Pendientes(); }));
    d.dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(AmbosListos(false), TituloPrograma));
    d.dialogosServidor.Agregar(Caja(AmbosListos(true), TituloPrograma));
    ColocarFlota(C);
    ASSERT_TRUE(EsperarHasta([&] {
        return S->Reglas().AmbosListos() && !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes();
    }));
    // Committed, not known: the enemy sea is empty on both sides.
    for (FormBAR* v : {S, C})
        for (const auto& columna : v->Reglas().TableroEnemigo())
            for (int celda : columna) EXPECT_EQ(celda, 0);

    // Water passes the turn once the answer is in, on both sides.
    Pulsar(S, 10, 10);
    ASSERT_TRUE(EsperarHasta([&] { return S->Reglas().Disparos()[10][10] == bar::CodigoAgua; }));
    EXPECT_EQ(Controles(S).TBEstado->text(), QStringLiteral("¡Agua! le toca disparar al otro jugador."));
    EXPECT_EQ(LineasLog(*C).last(), QStringLiteral("Disparo enemigo  en J10: Agua. Le toca disparar."));
    EXPECT_EQ(C->Partida().TurnoActual, 1);
    Pulsar(C, 10, 10);
    ASSERT_TRUE(EsperarHasta([&] { return C->Reglas().Disparos()[10][10] == bar::CodigoAgua; }));
    ASSERT_TRUE(EsperarHasta([&] { return S->Partida().TurnoActual == 0; }));

    const auto celdas = CeldasFlota();
    for (size_t i = 0; i + 1 < celdas.size(); ++i) {
        Pulsar(S, celdas[i].first, celdas[i].second);
        ASSERT_TRUE(EsperarHasta([&] {
            return S->Reglas().Disparos()[size_t(celdas[i].first)][size_t(celdas[i].second)] == bar::CodigoImpacto;
        })) << i;
    }
    // A sunk ship shows as it always did: water around it, the slot sunk in the table.
    EXPECT_EQ(Controles(S).FG1->TextoCelda(2, 6), QStringLiteral("Agua"));
    EXPECT_EQ(S->Reglas().Barcos()[11].Estado, "Hundido");
    EXPECT_EQ(ControlesBAR(C).FG2->TextoCelda(1, 1), QStringLiteral("*"));

    d.dialogosServidor.Agregar(Caja(Ganado, QStringLiteral("Ha ganado")));
    d.dialogosCliente.Agregar(Caja(Perdido(QStringLiteral("Ana")), QStringLiteral("Ha perdido")));
    Pulsar(S, celdas.back().first, celdas.back().second);
    const QString comprobada = Q(bar::PartidaBAR::TextoFlotaComprobada);
    ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*S).contains(comprobada) && LineasLog(*C).contains(comprobada); }));
    EXPECT_EQ(S->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(C->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    const QByteArray primeraServidor = red.Grabado(true);
    const QByteArray primeraCliente = red.Grabado(false);

    // Another game: fresh commitments, and nothing of the last one counts.
    const QString marcador =
        QStringLiteral("Marcador actual: \r\nAna  1 : Luis 0\r\nComenzará jugando Ana. Coloque sus barcos.");
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("¿Desea jugar otra partida?"), Titulo, Botones::SiNo, Respuesta::Si));
    Pulsar(S, 5, 5);
    ASSERT_TRUE(EsperarHasta([&] { return C->Partida().Seguir[0]; }));
    d.dialogosCliente.Agregar(Caja(QStringLiteral("¿Desea jugar otra partida?"), Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    d.dialogosServidor.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    Pulsar(C, 5, 5);
    ASSERT_TRUE(EsperarHasta([&] { return !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes(); }));
    d.dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(EspereColocar, TituloPrograma));
    ColocarFlota(S);
    ASSERT_TRUE(EsperarHasta([&] { return C->Reglas().FlotaRecibida() && !d.dialogosServidor.Pendientes(); }));
    d.dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(AmbosListos(false), TituloPrograma));
    d.dialogosServidor.Agregar(Caja(AmbosListos(true), TituloPrograma));
    ColocarFlota(C);
    ASSERT_TRUE(EsperarHasta([&] { return S->Reglas().AmbosListos() && !d.dialogosServidor.Pendientes(); }));
    Pulsar(S, 1, 1);
    ASSERT_TRUE(EsperarHasta([&] { return S->Reglas().Disparos()[1][1] == bar::CodigoImpacto; }));
    EXPECT_FALSE(S->Partida().PartidaTerminada);
    for (const bool delServidor : {true, false}) {
        const QByteArray segunda =
            red.Grabado(delServidor).mid((delServidor ? primeraServidor : primeraCliente).size());
        const qsizetype inicio = segunda.indexOf("Compromisos|");
        ASSERT_GE(inicio, 0);
        // New salts: no commitment of the first game is sent again.
        const QByteArray antes = delServidor ? primeraServidor : primeraCliente;
        const QByteArray primeros = antes.mid(antes.indexOf("Compromisos|") + 12, 64);
        EXPECT_FALSE(segunda.contains(primeros));
    }

    // Until the fleets are opened at the end, nothing on the wire says where a ship lay.
    for (const bool delServidor : {true, false}) {
        const QByteArray todo = delServidor ? primeraServidor : primeraCliente;
        const qsizetype fin = todo.indexOf("Apertura|");
        ASSERT_GT(fin, 0);
        const QByteArray antes = todo.left(fin);
        EXPECT_TRUE(antes.contains("Compromisos|"));
        EXPECT_FALSE(antes.contains("Datos|"));
        EXPECT_FALSE(antes.contains("Jug|"));
        for (const QByteArray& grupo : GruposEnClaro()) EXPECT_FALSE(antes.contains(grupo)) << grupo.toStdString();
        // The answers open exactly the cells fired at: the client's 23, the server's one.
        EXPECT_EQ(antes.count("Resultado|"), delServidor ? 1 : 23);
    }
}

// ---- A modified copy that cheats, as the client ----

namespace {

// A bare client that speaks fair play with a fleet of its choosing.
class Tramposo {
public:
    explicit Tramposo(std::vector<Tramo> flota) {
        for (const Tramo& t : flota)
            for (int c = t.c0; c <= t.c1; ++c)
                for (int r = t.r0; r <= t.r1; ++r) mar_[size_t(bar::IndiceCasilla(c, r))] = true;
        for (std::size_t i = 0; i < mar_.size(); ++i) secreto.Casillas[i] = {mar_[i], NuevaSal()};
    }
    void Enviar(const std::string& texto) { peer.Enviar(Q(texto)); }
    // How many answers to its shots it has had.
    int Respuestas() const { return int(peer.Recibido().count(QStringLiteral("Resultado|"))); }

    PeerCrudo peer;
    bar::FlotaSecreta secreto;

private:
    std::array<bool, bar::NumCasillas> mar_{};
};

struct CasoTrampa {
    const char* nombre;
    // The server starts and fires at A1, which the cheater answers this way;
    // without one the cheater starts, with six ships.
    std::function<bar::RespuestaTiro(const bar::FlotaSecreta&)> respuesta;
    std::string motivo;
};

// Case names, not bytes, when gtest prints a case.
void PrintTo(const CasoTrampa& caso, std::ostream* os) { *os << caso.nombre; }

class TrampaBAR : public testing::TestWithParam<CasoTrampa> {};

}  // namespace

TEST_P(TrampaBAR, ElServidorLaDescubreYLaNombra) {
    const CasoTrampa& caso = GetParam();
    const bool empiezaElServidor = bool(caso.respuesta);
    std::vector<Tramo> flota(FlotaNormal.begin(), FlotaNormal.end());
    if (!empiezaElServidor) flota.pop_back();
    Tramposo t(flota);

    DialogosGuion dialogos(QStringLiteral("servidor"));
    Programa programa;
    QPointer<FormBAR> s =
        AbrirServidor(programa, dialogos, empiezaElServidor ? QStringLiteral("1") : QStringLiteral("2"));
    const AlSalir borrar{s};
    ASSERT_TRUE(t.peer.Conectar(programa.Puerto));
    ASSERT_TRUE(t.peer.EsperarTexto(QStringLiteral("Solicitud aceptada|BAR")));
    t.Enviar(std::string("Extensiones|010001Nombre|Pedroturno|") + (empiezaElServidor ? "2" : "1"));
    ASSERT_TRUE(t.peer.EsperarTexto(empiezaElServidor ? QStringLiteral("Turnodef|00") : QStringLiteral("Turnodef|10")));
    EXPECT_TRUE(t.peer.Recibido().contains(QStringLiteral("Extensiones|010001")));
    t.Enviar(bar::CodificarCompromisos(t.secreto.Compromisos()) + "Listo|");
    ASSERT_TRUE(EsperarHasta([&] { return s->Reglas().FlotaRecibida() && !dialogos.Pendientes(); }));

    dialogos.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    dialogos.Agregar(Caja(AmbosListos(empiezaElServidor), TituloPrograma));
    ColocarFlota(s);
    ASSERT_TRUE(EsperarHasta([&] { return s->Reglas().AmbosListos() && !dialogos.Pendientes(); }));
    ASSERT_TRUE(t.peer.Recibido().contains(QStringLiteral("Compromisos|")));
    EXPECT_FALSE(t.peer.Recibido().contains(QStringLiteral("Datos|")));

    if (empiezaElServidor) {
        dialogos.Agregar(Caja(Trampa(caso.motivo), QStringLiteral("Juego limpio")));
        Pulsar(s, 1, 1);
        ASSERT_TRUE(t.peer.EsperarTexto(QStringLiteral("Tiro|))")));
        t.Enviar(bar::CodificarRespuesta(caso.respuesta(t.secreto)));
    } else {
        // It knows where the server's ships are, and fires at them alone.
        for (const auto& [c, r] : CeldasFlota()) {
            const int antes = int(s->Reglas().CasillasPropiasIntactas());
            t.Enviar(bar::CodificarTiro(c, r));
            ASSERT_TRUE(EsperarHasta([&] { return s->Reglas().CasillasPropiasIntactas() < antes; }));
        }
        dialogos.Agregar(Caja(Perdido(QStringLiteral("Pedro")), QStringLiteral("Ha perdido")));
        dialogos.Agregar(Caja(Trampa(caso.motivo), QStringLiteral("Juego limpio")));
        t.Enviar("Haganado|" + bar::CodificarApertura(t.secreto.Casillas));
    }
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_TRUE(s->Partida().PartidaTerminada);
    EXPECT_EQ(s->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    // The honest side opened its own fleet at the end of a game that ended on the board.
    EXPECT_EQ(t.peer.Recibido().contains(QStringLiteral("Apertura|")), !empiezaElServidor);
}

INSTANTIATE_TEST_SUITE_P(
    Trampas, TrampaBAR,
    testing::Values(CasoTrampa{"MienteSobreUnDisparo",
                               [](const bar::FlotaSecreta& s) {
                                   return bar::RespuestaTiro{1, 1, bar::ResultadoTiro::Agua, s.En(1, 1)};
                               },
                               "la casilla A1, que dijo agua, tenía un barco"},
                    CasoTrampa{"AbreConOtraSal",
                               [](const bar::FlotaSecreta& s) {
                                   bar::RespuestaTiro r{1, 1, bar::ResultadoTiro::Agua, {false, s.En(1, 1).SalCasilla}};
                                   r.Abierta.SalCasilla[0] ^= 1;
                                   return r;
                               },
                               "la casilla A1 no se abre con lo que comprometió"},
                    CasoTrampa{"FlotaIlegal", {}, "su flota no es válida: solo tiene 6 de los 7 barcos"}),
    [](const testing::TestParamInfo<CasoTrampa>& i) { return std::string(i.param.nombre); });

// ---- A plain copy ----

// A server window whose client speaks only the documented protocol: the game as always, byte for byte.
TEST(PartidaLimpiaBAR, ConUnClienteDeSiempreLaFlotaViajaComoSiempre) {
    DialogosGuion dialogos(QStringLiteral("servidor"));
    Programa programa;
    QPointer<FormBAR> s = AbrirServidor(programa, dialogos, QStringLiteral("1"));
    const AlSalir borrar{s};
    PeerCrudo peer;
    ASSERT_TRUE(peer.Conectar(programa.Puerto));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Solicitud aceptada|BAR")));
    peer.Enviar(QStringLiteral("Nombre|Luisturno|2"));
    ASSERT_TRUE(EsperarHasta([&] { return s->Partida().PrimerTurnoResuelto && !dialogos.Pendientes(); }));
    EXPECT_TRUE(LineasLog(*s).contains(Q(bar::PartidaBAR::TextoSinJuegoLimpio)));
    dialogos.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    dialogos.Agregar(Caja(EspereColocar, TituloPrograma));
    ColocarFlota(s);
    const QString flota =
        QStringLiteral("Datos|") +
        QString::fromStdString(quintaval::bar::pruebas::Grupos(quintaval::bar::pruebas::GruposNormales()));
    const QString esperado =
        QStringLiteral("Solicitud aceptada|BARNombre|AnaTurnodef|00") + flota + QStringLiteral("Listo|");
    ASSERT_TRUE(EsperarHasta([&] { return peer.Recibido().size() >= esperado.size() && !dialogos.Pendientes(); }));
    EXPECT_EQ(peer.Recibido(), esperado);
    // The fair-play messages mean nothing from it.
    dialogos.Agregar(Caja(AmbosListos(true), TituloPrograma));
    peer.Enviar(flota + QStringLiteral("Listo|") + QStringLiteral("Tiro|))"));
    ASSERT_TRUE(EsperarHasta([&] { return s->Reglas().AmbosListos() && !dialogos.Pendientes(); }));
    EXPECT_EQ(s->Reglas().CasillasPropiasIntactas(), 22);
    delete s;
    EXPECT_EQ(peer.Recibido(), esperado);
}
