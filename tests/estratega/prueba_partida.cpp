// Two real strategy windows over loopback TCP, for both editions, deployed and
// played through the grid by mouse or by keyboard as a user would.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <map>

#include "ayudas.h"
#include "comun/extensiones.h"
#include "games/estratega/form_estratega.h"
#include "marco/controles.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"
#include "support/intermediario.h"
#include "support/sesion_grabada.h"
#include "ventanas_estratega.h"

using namespace quintaval;
using namespace quintaval::pruebas;
namespace es = quintaval::estratega;

namespace {

const QString ConJuegoLimpio = QStringLiteral(
    "Partida con juego limpio: cada ejército queda comprometido sin enviarse, y al final se comprueba que ambos "
    "jugaron con el suyo.");
const QString SinJuegoLimpio = QStringLiteral(
    "Partida sin juego limpio: no se ha acordado con el otro programa, y cada ejército se envía completo al otro al "
    "empezar.");
class PartidaEstratega : public testing::TestWithParam<CasoEdicion>, public GuionEstratega {
protected:
    DosVentanas& D() override { return d; }
    const CasoEdicion& Caso() const override { return GetParam(); }
    static VentanaJuego* Nueva(const Servicios& s) {
        return (GetParam().mini ? DescriptorMiniEstratega() : DescriptorEstratega()).Crear(s);
    }
    PartidaEstratega() {
        if (!GetParam().limpio) return;
        // The client calls through the relay, as an invitation that says its server speaks the extensions.
        relevo.HaciaServidor(d.programaServidor.Puerto);
        d.programaCliente.Puerto = relevo.Puerto();
        d.programaCliente.DireccionInvitacion = QStringLiteral("127.0.0.1");
        d.programaCliente.ExtensionesInvitacion = 1;
    }
    // Before the windows, so that the link outlives them.
    Intermediario relevo;
    DosVentanas d{&PartidaEstratega::Nueva};
    // The server, on turn and with the client's army in, deploys at random
    // with F3: both sides are then in combat.
    bool ServidorAlAzarHastaElCombate() {
        d.dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
        d.dialogosServidor.Agregar(Caja(CombateSuTurno, Aplicacion));
        d.dialogosCliente.Agregar(Caja(CombateOtro, Aplicacion));
        if (GetParam().mini) d.dialogosCliente.Agregar(Caja(JugarOtro, Aplicacion));
        Tecla(S(), Qt::Key_F1);
        Tecla(S(), Qt::Key_F3);
        return EsperarHasta([&] {
            return S()->Reglas().EnCombate() && C()->Reglas().EnCombate() && C()->Reglas().ListoRecibido() &&
                   !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes();
        });
    }

    // What one side sent, as the relay saw it: the values each battle showed
    // before the end, in order, the army shown at the end, and whether
    // anything else carried a value in the clear.
    struct LoQueViajo {
        std::vector<int> mostrados;
        std::vector<int> apertura;
        QString resto;
    };
    LoQueViajo Leer(const QByteArray& bytes) {
        const std::string t = bytes.toStdString();
        LoQueViajo v;
        std::string resto;
        const std::pair<std::string, size_t> conValores[] = {
            {"Ataque|", size_t(es::LargoAtaque)},
            {"Defensa|", size_t(es::LargoFichaAbierta)},
            {"Apertura|", size_t(Ed().TotalPiezas * es::LargoFichaAbierta)},
            {"Compromisos|", size_t(Ed().TotalPiezas) * LargoTextoCompromiso},
        };
        for (size_t p = 0; p < t.size();) {
            bool visto = false;
            for (const auto& [clave, largo] : conValores) {
                if (t.compare(p, clave.size(), clave) != 0) continue;
                const std::string datos = t.substr(p + clave.size(), largo);
                if (clave == "Ataque|") v.mostrados.push_back(es::DecodificarAtaque(datos)->atacante.valor);
                if (clave == "Defensa|") v.mostrados.push_back(es::DecodificarFicha(datos)->valor);
                if (clave == "Apertura|") {
                    const auto fichas = es::DecodificarApertura(datos, Ed());
                    EXPECT_TRUE(fichas.has_value());
                    if (fichas)
                        for (const auto& f : *fichas) v.apertura.push_back(f.valor);
                }
                if (clave == "Compromisos|") EXPECT_TRUE(es::DecodificarCompromisos(datos, Ed()).has_value());
                p += clave.size() + largo;
                visto = true;
            }
            if (!visto) resto += t[p++];
        }
        v.resto = QString::fromStdString(resto);
        return v;
    }
    // The army of the disposition, in its message's order, for `dueno`.
    std::vector<int> EjercitoDe(int dueno) {
        const auto disp = Disposicion();
        std::vector<int> e;
        for (int k = 0; k < Ed().TotalPiezas; ++k)
            e.push_back(100 * dueno + disp.at({NC() - k % NC(), FZ() - k / NC()}));
        return e;
    }
};

}  // namespace

TEST_P(PartidaEstratega, DesplieguePartidaHastaLaBanderaYRevancha) {
    const auto& k = GetParam();
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    EXPECT_EQ(S()->windowTitle(), QStringLiteral("Ana") + S()->Textos().SufijoTitulo);
    ASSERT_EQ(S()->Partida().TurnoActual, 0);
    ASSERT_EQ(C()->Partida().TurnoActual, 0);
    EXPECT_TRUE(LineasLog(*C()).contains(QStringLiteral("Coloque su ejército")));
    EXPECT_TRUE(LineasLog(*S()).contains(k.limpio ? ConJuegoLimpio : SinJuegoLimpio));
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(0, 1), QStringLiteral("A"));
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(1, 0), QString::number(Ed().NumFilas));

    // Game 1: the server deploys first, the client's army comes in during its wait.
    Pulsar(S(), 1, FZ() + 1);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("No puede colocar fichas fuera de su zona"));
    Desplegar(S(), {Espere});
    ASSERT_TRUE(EsperarHasta([&] { return C()->Reglas().ListoRecibido(); }));
    EXPECT_TRUE(
        LineasLog(*C()).contains(QStringLiteral("El otro jugador ya ha colocado su ejército y está esperando")));
    EXPECT_TRUE(LineasLog(*C()).contains(
        QStringLiteral("El otro jugador ha terminado de colocar su ejército y está esperando.")));
    QStringList finServidor{CombateSuTurno};
    if (k.mini) finServidor << JugarSuTurno;
    for (const QString& t : finServidor) d.dialogosServidor.Agregar(Caja(t, Aplicacion));
    Desplegar(C(), {CombateOtro});
    ASSERT_TRUE(EsperarHasta([&] {
        return S()->Reglas().ListoRecibido() && C()->Reglas().ListoRecibido() && !d.dialogosServidor.Pendientes();
    }));
    MismoTablero();
    // Own pieces by name in the army's colour, the other army hidden.
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(S()->FilaRejilla(FZ()), 1), QStringLiteral("Minador"));
    EXPECT_EQ(Controles(S()).FG1->ColorTextoCelda(S()->FilaRejilla(FZ()), 1), FormEstratega::Colores::Rojo.Claro);
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(S()->FilaRejilla(FZ() + 3), 1), QStringLiteral("*"));
    EXPECT_EQ(Controles(S()).FG1->ColorTextoCelda(S()->FilaRejilla(FZ() + 3), 1), FormEstratega::Colores::Azul.Claro);
    EXPECT_EQ(Controles(C()).FG1->TextoCelda(C()->FilaRejilla(FZ()), NC()), QStringLiteral("Bandera"));
    EXPECT_EQ(Controles(C()).FG1->ColorTextoCelda(C()->FilaRejilla(FZ()), NC()), FormEstratega::Colores::Azul.Claro);

    Pulsar(C(), k.colTeniente, FZ());
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("No es su turno de jugar."));

    const int t = k.colTeniente, b = NC() + 1 - t;
    Combatir([&](int paso) {
        if (paso == 0) {
            EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("Minador movido"));
            EXPECT_TRUE(LineasLog(*S()).contains(QStringLiteral("Minador movido. Le toca jugar a") + Luis));
        } else if (paso == 5) {
            EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("El Teniente encuentra una bomba y muere."));
            EXPECT_EQ(S()->Reglas().Valor(b, FZ()), 13);
            EXPECT_EQ(Controles(C()).FG1->TextoCelda(C()->FilaRejilla(FZ() + 3), t), QStringLiteral("Bomba"));
            EXPECT_EQ(Controles(C()).FG1->ColorTextoCelda(C()->FilaRejilla(FZ() + 3), t),
                      FormEstratega::Colores::Rojo.Claro);
        } else if (paso == 7) {
            EXPECT_TRUE(LineasLog(*C()).contains(QStringLiteral("Le toca jugar a") + Ana));
        }
    });
    ASSERT_FALSE(HasFatalFailure());

    // Esc with pieces free to move is a hint, not a pass.
    Tecla(S(), Qt::Key_Escape);
    EXPECT_TRUE(LineasLog(*S()).last().startsWith(QStringLiteral("Puede mover el ")))
        << LineasLog(*S()).last().toStdString();
    EXPECT_EQ(S()->Partida().TurnoActual, 0);
    Tecla(C(), Qt::Key_Escape);
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("No es su turno de jugar."));

    // The miner takes the flag.
    TomarBandera();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("El Minador ha capturado la bandera!!!"));
    EXPECT_TRUE(LineasLog(*S()).contains(QStringLiteral("Haga click en el tablero para continuar")));
    EXPECT_TRUE(S()->Partida().PartidaTerminada);
    EXPECT_EQ(S()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(C()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(C()->Partida().TurnoActual, 0);
    if (k.limpio) {
        // Each side audited the other, and what travelled showed no rank the rules did not show.
        const QString limpia =
            QStringLiteral("El otro jugador jugó con el ejército que comprometió, y sus jugadas cumplen las reglas.");
        ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*S()).contains(limpia) && LineasLog(*C()).contains(limpia); }));
        const LoQueViajo servidor = Leer(TextoDelJuego(relevo.DelServidor)),
                         cliente = Leer(TextoDelJuego(relevo.DelCliente));
        // The server's bomb and captain defend, its miner attacks; the client's lieutenant and captain attack, its flag
        // defends.
        EXPECT_EQ(servidor.mostrados, (std::vector<int>{2, 8, 5}));
        EXPECT_EQ(cliente.mostrados, (std::vector<int>{107, 108, 101}));
        EXPECT_EQ(servidor.apertura, EjercitoDe(0));
        EXPECT_EQ(cliente.apertura, EjercitoDe(1));
        const QRegularExpression valor(QStringLiteral("[0-9]{3},"));
        for (const QString& resto : {servidor.resto, cliente.resto}) {
            EXPECT_FALSE(resto.contains(valor)) << resto.toStdString();
            EXPECT_FALSE(resto.contains(QStringLiteral("Datos|")));
        }
        EXPECT_TRUE(cliente.resto.startsWith(Q(std::string(ClaveExtensiones) + TextoExtensiones(ExtensionesPropias))))
            << cliente.resto.toStdString();
        EXPECT_EQ(S()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
        EXPECT_EQ(C()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    }

    // Replay; the winner starts.
    const QString otra = QStringLiteral("¿Desea jugar otra partida?");
    const QString marcador =
        QStringLiteral("Marcador actual: \r\nAna  1 : Luis 0\r\nComenzará jugando Ana. Coloque su ejército.");
    d.dialogosServidor.Agregar(Caja(otra, S()->Textos().NombreJuego, Botones::SiNo, Respuesta::Si));
    Pulsar(S(), 1, 1);
    ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().Seguir[0]; }));
    d.dialogosCliente.Agregar(Caja(otra, C()->Textos().NombreJuego, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    d.dialogosServidor.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    Pulsar(C(), 1, 1);
    ASSERT_TRUE(EsperarHasta([&] {
        return !S()->Partida().PartidaTerminada && !C()->Partida().PartidaTerminada &&
               !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes();
    }));
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(S()->FilaRejilla(1), 1), QString())
        << "the old army is gone from the screen";
    EXPECT_EQ(S()->Reglas().PorColocar(), Ed().TotalPiezas);
    // The new game says again how it is played.
    for (FormEstratega* v : {S(), C()}) EXPECT_TRUE(LineasLog(*v).contains(k.limpio ? ConJuegoLimpio : SinJuegoLimpio));

    // Game 2: the client deploys at random; the server answers No, changes a piece and confirms.
    d.dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(Espere, Aplicacion));
    Tecla(C(), Qt::Key_F3);
    ASSERT_TRUE(EsperarHasta([&] { return S()->Reglas().ListoRecibido(); }));
    d.dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::No));
    Tecla(S(), Qt::Key_F3);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("Realice algún cambio en la posición actual."));
    EXPECT_EQ(S()->Reglas().PorColocar(), 0);
    const int rango = es::Rango(S()->Reglas().Valor(1, 1));
    Pulsar(S(), 1, 1);
    EXPECT_EQ(LineasLog(*S()).last(), QStringLiteral("Ficha retirada"));
    EXPECT_EQ(S()->Reglas().PorColocar(), 1);
    std::array<int, 14> uno{};
    uno[size_t(rango)] = 1;
    d.dialogosServidor.Agregar(MenuEmergente(Elementos(uno), Rango(rango) + QStringLiteral(" (1)")));
    d.dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(CombateSuTurno, Aplicacion));
    d.dialogosCliente.Agregar(Caja(CombateOtro, Aplicacion));
    if (k.mini) d.dialogosCliente.Agregar(Caja(JugarOtro, Aplicacion));
    Pulsar(S(), 1, 1);
    ASSERT_TRUE(EsperarHasta([&] {
        return S()->Reglas().ListoRecibido() && C()->Reglas().ListoRecibido() && !d.dialogosCliente.Pendientes();
    }));
    MismoTablero();
    EXPECT_EQ(S()->Partida().TurnoActual, 0);
    EXPECT_EQ(C()->Partida().TurnoActual, 0);
    EXPECT_FALSE(d.dialogosServidor.Pendientes());
}

TEST_P(PartidaEstratega, ElEjercitoQueLlegaAntesDelPrimerTurnoNoSePierde) {
    // The client deploys while the server's user is still answering who starts;
    // the board reset that answer brings must keep the army that came in.
    d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    d.dialogosServidor.Agregar(
        Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
    Paso turno = Pregunta(S()->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1"));
    QTimer pulsador;
    turno.alAbrir = [&] {
        QObject::connect(&pulsador, &QTimer::timeout, [&] {
            if (d.dialogosCliente.Pendientes() || C()->Reglas().Colocando() == false) return;
            pulsador.stop();
            d.dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
            d.dialogosCliente.Agregar(Caja(Espere, Aplicacion));
            Tecla(C(), Qt::Key_F1);
            Tecla(C(), Qt::Key_F3);
        });
        pulsador.start(20);
    };
    turno.esperarHasta = [&] { return S()->Reglas().ListoRecibido(); };
    d.dialogosServidor.Agregar(turno);
    d.GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    ASSERT_EQ(S()->Partida().TurnoActual, 0);
    EXPECT_TRUE(S()->Reglas().EjercitoRecibido());
    EXPECT_EQ(S()->Reglas().PorColocar(), Ed().TotalPiezas);
    ASSERT_TRUE(ServidorAlAzarHastaElCombate());
    MismoTablero();
}

INSTANTIATE_TEST_SUITE_P(Ediciones, PartidaEstratega,
                         testing::Values(CasoEdicion{"MiniRaton", true, 3, 4, false},
                                         CasoEdicion{"CompletaRaton", false, 6, 9, false},
                                         CasoEdicion{"MiniTeclado", true, 3, 4, true},
                                         CasoEdicion{"CompletaTeclado", false, 6, 9, true},
                                         CasoEdicion{"MiniLimpia", true, 3, 4, false, true},
                                         CasoEdicion{"CompletaLimpia", false, 6, 9, false, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ---- The keyboard after the other player's move ----

class TecladoTrasLaJugadaDelOtro : public PartidaEstratega {};

TEST_P(TecladoTrasLaJugadaDelOtro, IntroActuaSobreLaCasillaQueSeAcabaDeDibujar) {
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    ASSERT_EQ(S()->Partida().TurnoActual, 0);
    d.dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(Espere, Aplicacion));
    Tecla(C(), Qt::Key_F1);
    Tecla(C(), Qt::Key_F3);
    ASSERT_TRUE(EsperarHasta([&] { return S()->Reglas().ListoRecibido() && !d.dialogosCliente.Pendientes(); }));
    ASSERT_TRUE(ServidorAlAzarHastaElCombate());

    // The client's keyboard rests on its own B1.
    Tecla(C(), Qt::Key_F1);
    Tecla(C(), Qt::Key_Right);
    ASSERT_EQ(C()->Reglas().ColActual(), 2);
    const QString estado = Controles(C()).TBEstado->text();

    // The server steps a piece of its front row forward.
    const auto avanza = [&](int col) {
        const int rango = es::Rango(S()->Reglas().Valor(col, FZ()));
        return rango >= 3 && rango <= 12 && S()->Reglas().Valor(col, FZ() + 1) == 0;
    };
    int c = 1;
    while (c <= NC() && !avanza(c)) ++c;
    ASSERT_LE(c, NC());
    const int nf = Ed().NumFilas, cc = NC() + 1 - c;
    Jugar(S(), c, FZ(), c, FZ() + 1,
          Ana + QStringLiteral(" mueve una ficha de ") + Casilla(cc, nf + 1 - FZ()) + QStringLiteral(" a ") +
              Casilla(cc, nf - FZ()) + QStringLiteral(". Es su turno."));

    // The grid's current cell, and its highlight, stay on the piece just drawn;
    // the status line still says what it said.
    EXPECT_EQ(Controles(C()).FG1->Fila(), C()->FilaRejilla(nf - FZ()));
    EXPECT_EQ(Controles(C()).FG1->Columna(), cc);
    EXPECT_EQ(C()->focusWidget(), Controles(C()).FG1);
    EXPECT_EQ(Controles(C()).TBEstado->text(), estado);
    // Enter acts on that cell: the other player's piece, not the own B1.
    Tecla(C(), Qt::Key_Return);
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("No puede mover fichas del otro jugador"));
    EXPECT_EQ(C()->Reglas().SelCol(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ediciones, TecladoTrasLaJugadaDelOtro,
                         testing::Values(CasoEdicion{"Mini", true, 3, 4, true},
                                         CasoEdicion{"Completa", false, 6, 9, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ---- A server window against a bare socket playing the client ----

namespace {

// esperando is used by the tests of bad armies; where a case leaves it out it is false.
struct CasoCrudo {
    const char* nombre;
    bool mini;
    bool esperando = false;  // the server's army is already sent
};

// The other side's army: ranks in order from its A1 onwards, as the rules lay them.
std::string EjercitoCliente(const es::Edicion& ed) { return es::pruebas::EjercitoDe(ed, 1); }
// The rank that army has on its cell (c, r).
int RangoCliente(const es::Edicion& ed, int c, int r) {
    // Lays the same fixed deployment on a board of its own and reads the cell there, so the rank
    // need not be decoded from the message. es::Rango takes off the 100 of the blue army.
    const es::pruebas::Mesa m(ed, 1, es::pruebas::Mesa::Inicio::Desplegada);
    return es::Rango(m.p.Valor(c, r));
}

}  // namespace

// A server window of the case's edition against a bare socket.
template <typename Caso>
class ServidorContraPeer : public testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        const DescriptorJuego& juego = this->GetParam().mini ? DescriptorMiniEstratega() : DescriptorEstratega();
        v = static_cast<FormEstratega*>(juego.Crear(ServiciosPrueba(programa, dialogos, [this](bool) { ++cierres; })));
        v->show();
    }
    void TearDown() override {
        delete v;
        EXPECT_FALSE(dialogos.Pendientes());
    }
    const es::Edicion& Ed() { return v->Ed(); }
    QString Titulo() { return Q(Ed().TituloDespliegue); }
    void Tecla(Qt::Key tecla) {
        QWidget* w = v->focusWidget();
        QTest::keyClick(w ? w : v.data(), tecla);
    }
    void Pulsar(int c, int r) {
        QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                          Controles(v).FG1->RectanguloCelda(v->FilaRejilla(r), c).center());
    }
    // The handshake, the client ("Pepe") to start; `antes` goes before its name.
    bool Saludar(const QString& antes = {}) {
        dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
        dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QString()));
        dialogos.Agregar(
            Pregunta(v->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
        if (!peer.Conectar(programa.Puerto) || !peer.EsperarTexto(QStringLiteral("Nombre|Servidor"))) return false;
        peer.Enviar(antes + QStringLiteral("Nombre|Pepe"));
        if (!EsperarHasta([&] { return v->NombreGuardado(1) == NombreFijo(QStringLiteral("Pepe")); })) return false;
        peer.Enviar(QStringLiteral("turno|1"));
        return peer.EsperarTexto(QStringLiteral("Turnodef|10"));
    }
    // Sends a text and lets the window take it.
    void Enviar(const QString& texto) {
        peer.Enviar(texto);
        QTest::qWait(60);
    }

    Programa programa{true, PuertoLibre(), {}};
    DialogosGuion dialogos{QStringLiteral("servidor")};
    // Becomes null by itself if the window is destroyed before the test ends.
    QPointer<FormEstratega> v;
    PeerCrudo peer;
    int cierres = 0;
};

using ClienteCrudo = ServidorContraPeer<CasoCrudo>;

TEST_P(ClienteCrudo, LosMensajesDelOtroSeCompruebanAntesDeTocarNada) {
    dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QString()));
    dialogos.Agregar(Pregunta(v->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
    ASSERT_TRUE(peer.Conectar(programa.Puerto));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Nombre|Servidor")));
    EXPECT_TRUE(peer.Recibido().startsWith(QStringLiteral("Solicitud aceptada|") + Q(Ed().Etiqueta)));
    peer.Enviar(QStringLiteral("Nombre|Pepe"));
    ASSERT_TRUE(EsperarHasta([&] { return v->NombreGuardado(1) == NombreFijo(QStringLiteral("Pepe")); }));
    peer.Enviar(QStringLiteral("turno|1"));
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Turnodef|10")));
    ASSERT_EQ(v->Partida().TurnoActual, 1);

    // Random deployment; the army leaves as exactly TotalPiezas fields, then "Listo|".
    dialogos.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
    dialogos.Agregar(Caja(Espere, Aplicacion));
    Tecla(Qt::Key_F1);
    Tecla(Qt::Key_F3);
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Listo|")));
    const QString recibido = peer.Recibido();
    const qsizetype datos = recibido.indexOf(QStringLiteral("Datos|"));
    ASSERT_GE(datos, 0);
    const QString campos = recibido.mid(datos + 6, recibido.indexOf(QStringLiteral("Listo|")) - datos - 6);
    EXPECT_EQ(campos.size(), Ed().TotalPiezas * 4);
    EXPECT_TRUE(es::DecodificarEjercito(S(campos), Ed(), 0).has_value());
    EXPECT_TRUE(v->Reglas().Esperando());

    // Readiness without an army, and a bad army: nothing starts, one error box.
    Enviar(QStringLiteral("Listo|"));
    EXPECT_FALSE(v->Reglas().EnCombate());
    const std::string bueno = EjercitoCliente(Ed());
    std::string malo = bueno;
    malo.replace(6, 4, "005,");
    dialogos.Agregar(Caja(QStringLiteral("Error en el procedimiento de recepción  de datos."), Aplicacion));
    Enviar(Q(malo));
    EXPECT_FALSE(v->Reglas().EjercitoRecibido());
    EXPECT_EQ(v->Reglas().Valor(1, Ed().NumFilas), 0);

    // The army and its readiness in one text.
    dialogos.Agregar(Caja(CombateOtro, Aplicacion));
    if (GetParam().mini) dialogos.Agregar(Caja(JugarOtro, Aplicacion));
    peer.Enviar(Q(bueno) + QStringLiteral("Listo|"));
    ASSERT_TRUE(EsperarHasta([&] { return v->Reglas().EnCombate() && !dialogos.Pendientes(); }));
    EXPECT_EQ(v->Reglas().Valor(Ed().NumColumnas, Ed().NumFilas), 101) << "the flag of the client's A1";
    EXPECT_EQ(Controles(v).FG1->TextoCelda(v->FilaRejilla(Ed().NumFilas), Ed().NumColumnas), QStringLiteral("*"));

    // A second army is ignored.
    es::pruebas::Mesa otro(Ed(), 1);
    otro.p.ColocarAlAzar([] { return 0.7; });
    Enviar(Q(otro.p.MensajeEjercito()));
    EXPECT_EQ(v->Reglas().Valor(Ed().NumColumnas, Ed().NumFilas), 101);

    // A pass on the client's turn counts; out of turn neither a pass nor a move does.
    Enviar(QStringLiteral("Pasaturno|"));
    EXPECT_EQ(v->Partida().TurnoActual, 0);
    EXPECT_EQ(LineasLog(*v).last(),
              QStringLiteral("El otro jugador no puede mover y pasa el turno. Servidor es su turno."));
    Enviar(QStringLiteral("Pasaturno|"));
    Enviar(QStringLiteral("Jug|01,%1,01,%2,01,")
               .arg(Ed().FilasZona, 2, 10, QChar(u'0'))
               .arg(Ed().FilasZona + 1, 2, 10, QChar(u'0')));
    EXPECT_EQ(v->Partida().TurnoActual, 0);
    EXPECT_EQ(v->Reglas().Valor(Ed().NumColumnas, Ed().FilasZona + 3), 100 + RangoCliente(Ed(), 1, Ed().FilasZona));

    // A server move goes out as 19 characters.
    int c = 1;
    while (c <= Ed().NumColumnas &&
           (Ed().EsAgua(c, Ed().FilasZona + 1) || es::Rango(v->Reglas().Valor(c, Ed().FilasZona)) < 3 ||
            es::Rango(v->Reglas().Valor(c, Ed().FilasZona)) > 12))
        ++c;
    ASSERT_LE(c, Ed().NumColumnas);
    const auto celda = [&](int cc, int r) { return Controles(v).FG1->RectanguloCelda(v->FilaRejilla(r), cc).center(); };
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {}, celda(c, Ed().FilasZona));
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {}, celda(c, Ed().FilasZona + 1));
    const QString jugada = QStringLiteral("Jug|%1,%2,%1,%3,01,")
                               .arg(c, 2, 10, QChar(u'0'))
                               .arg(Ed().FilasZona, 2, 10, QChar(u'0'))
                               .arg(Ed().FilasZona + 1, 2, 10, QChar(u'0'));
    ASSERT_TRUE(peer.EsperarTexto(jugada));
    EXPECT_EQ(jugada.size(), 19);
    EXPECT_EQ(v->Partida().TurnoActual, 1);

    // The client's answer split in two arrivals.
    const int fz = Ed().FilasZona, nc = Ed().NumColumnas;
    const QString respuesta =
        QStringLiteral("Jug|01,%1,01,%2,01,").arg(fz, 2, 10, QChar(u'0')).arg(fz + 1, 2, 10, QChar(u'0'));
    dialogos.Agregar(Caja(NombreFijo(QStringLiteral("Pepe")) + QStringLiteral(" mueve una ficha de ") +
                              Casilla(nc, fz + 3) + QStringLiteral(" a ") + Casilla(nc, fz + 2) +
                              QStringLiteral(". Es su turno."),
                          Aplicacion));
    const int fila = Controles(v).FG1->Fila(), columna = Controles(v).FG1->Columna();
    const QString estado = Controles(v).TBEstado->text();
    Enviar(respuesta.left(8));
    EXPECT_EQ(v->Partida().TurnoActual, 1);
    peer.Enviar(respuesta.mid(8));
    ASSERT_TRUE(EsperarHasta([&] { return v->Partida().TurnoActual == 0 && !dialogos.Pendientes(); }));
    EXPECT_EQ(v->Reglas().Valor(nc, fz + 2) % 100, RangoCliente(Ed(), 1, fz));
    // The grid's current cell ends on the target of the move; the status line
    // and the cell it describes are left as they were.
    EXPECT_EQ(Controles(v).FG1->Fila(), v->FilaRejilla(fz + 2));
    EXPECT_EQ(Controles(v).FG1->Columna(), nc);
    EXPECT_EQ(Controles(v).TBEstado->text(), estado);
    EXPECT_EQ(v->Reglas().ColActual(), columna);
    EXPECT_EQ(v->Reglas().FilaActual(), Ed().NumFilas + 1 - fila);

    // F2 lists the ranks at any time.
    dialogos.Agregar(Caja(Q(es::ListaRangos()), Aplicacion));
    Tecla(Qt::Key_F2);
}

TEST_P(ClienteCrudo, LaBanderaYElSiDelOtroEnUnTextoLlevanALaRevanchaQueAbreElGanador) {
    ASSERT_TRUE(Saludar());
    dialogos.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
    dialogos.Agregar(Caja(Espere, Aplicacion));
    Tecla(Qt::Key_F1);
    Tecla(Qt::Key_F3);
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Listo|")));
    dialogos.Agregar(Caja(CombateOtro, Aplicacion));
    if (GetParam().mini) dialogos.Agregar(Caja(JugarOtro, Aplicacion));
    peer.Enviar(Q(EjercitoCliente(Ed())) + QStringLiteral("Listo|"));
    ASSERT_TRUE(EsperarHasta([&] { return v->Reglas().EnCombate() && !dialogos.Pendientes(); }));

    // The other player takes the flag and answers the replay question at once:
    // the yes counts, as the game is over before it is read.
    dialogos.Agregar(Caja(NombreFijo(QStringLiteral("Pepe")) +
                              QStringLiteral(" ha conseguido capturar la bandera, ganando la partida.\r\n"
                                             "Pulse sobre el tablero para continuar."),
                          QStringLiteral("Ha perdido")));
    peer.Enviar(QStringLiteral("Haganado|Seguir|Si"));
    ASSERT_TRUE(EsperarHasta([&] { return v->Partida().Seguir[1] && !dialogos.Pendientes(); }));
    EXPECT_EQ(v->Partida().MediosPuntos, (std::array<int, 2>{0, 2}));

    dialogos.Agregar(
        Caja(QStringLiteral("¿Desea jugar otra partida?"), v->Textos().NombreJuego, Botones::SiNo, Respuesta::Si));
    dialogos.Agregar(Caja(QStringLiteral("Marcador actual: \r\nServidor  0 : Pepe 1\r\nComenzará jugando Pepe. "
                                         "Coloque su ejército."),
                          QStringLiteral("Nueva partida")));
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                      Controles(v).FG1->RectanguloCelda(v->FilaRejilla(1), 1).center());
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Seguir|Si")));
    ASSERT_TRUE(EsperarHasta([&] { return !v->Partida().PartidaTerminada && !dialogos.Pendientes(); }));
    EXPECT_EQ(v->Partida().TurnoActual, 1);
    EXPECT_TRUE(v->Reglas().Colocando());
    EXPECT_FALSE(v->Reglas().EjercitoRecibido());
    EXPECT_EQ(v->Reglas().PorColocar(), Ed().TotalPiezas);
    EXPECT_EQ(v->Reglas().Valor(1, Ed().NumFilas), 0) << "the other army is gone";
}

TEST_P(ClienteCrudo, LosTextosDelMarcoSonLosDeLaEdicion) {
    EXPECT_EQ(v->windowTitle(), Q(Ed().TituloVentana));
    EXPECT_EQ(v->Textos().Etiqueta, Q(Ed().Etiqueta));
    EXPECT_EQ(v->Textos().SufijoTitulo, Q(Ed().SufijoTitulo));
    EXPECT_EQ(v->Textos().NombreJuego, Q(Ed().TituloOtraPartida));
    EXPECT_EQ(v->Textos().FraseMarcador, QStringLiteral("Comenzará jugando {N}. Coloque su ejército."));
    EXPECT_FALSE(v->Textos().PreguntarAlSalir);
    EXPECT_TRUE(v->Textos().Pitido);
    // Before the connection the board is hidden and F3 deploys nothing.
    Tecla(Qt::Key_F3);
    EXPECT_EQ(v->Reglas().PorColocar(), Ed().TotalPiezas);
}

TEST_P(ClienteCrudo, LaLineaDeEstadoLlevaLosColoresDeLaSeleccionActiva) {
    // Read while the game panel is still disabled, they would be the greyed ones.
    ASSERT_TRUE(Saludar());
    ASSERT_TRUE(Controles(v).TBEstado->isEnabled());
    const QPalette ventana = v->palette();
    const QPalette estado = Controles(v).TBEstado->palette();
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(estado.color(grupo, QPalette::Base).name(),
                  ventana.color(QPalette::Active, QPalette::Highlight).name())
            << grupo;
        EXPECT_EQ(estado.color(grupo, QPalette::Text).name(),
                  ventana.color(QPalette::Active, QPalette::HighlightedText).name())
            << grupo;
    }
}

INSTANTIATE_TEST_SUITE_P(Ediciones, ClienteCrudo,
                         testing::Values(CasoCrudo{"Mini", true}, CasoCrudo{"Completa", false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ---- A flood of bad armies ----

class EjercitosMalos : public ClienteCrudo {};

TEST_P(EjercitosMalos, AbrenUnaSolaCajaDeErrorYElRestoVaAlRegistro) {
    ASSERT_TRUE(Saludar());
    const bool esperando = GetParam().esperando;
    if (esperando) {
        dialogos.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
        dialogos.Agregar(Caja(Espere, Aplicacion));
        Tecla(Qt::Key_F1);
        Tecla(Qt::Key_F3);
        ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Listo|")));
        ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    }
    ASSERT_EQ(v->Reglas().Esperando(), esperando);
    ASSERT_EQ(v->Reglas().Colocando(), !esperando);

    // Each a good army with its first field spoilt: wrong owner, exploded bomb,
    // no rank, a second flag, negative, a fraction, no digits, out of range.
    const std::vector<std::string> campos{"005,", "113,", "100,", "101,", "-01,", "1.5,", "abc,", "1e9,"};
    const auto malo = [&](size_t i) { return Q(EjercitoCliente(Ed()).replace(6, 4, campos[i])); };
    const QString error = QStringLiteral("Error en el procedimiento de recepción  de datos.");
    const auto registrados = [&] { return size_t(LineasLog(*v).count(error)); };
    size_t enviados = 1;
    Paso caja = Caja(error, Aplicacion);
    caja.esperarHasta = [&] {
        // The rest while this box is open, one at a time, each read before the next goes.
        if (registrados() == enviados - 1 && enviados < campos.size()) peer.Enviar(malo(enviados++));
        return registrados() == campos.size() - 1;
    };
    dialogos.Agregar(caja);
    peer.Enviar(malo(0));
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_EQ(registrados(), campos.size() - 1);
    EXPECT_FALSE(v->Reglas().EjercitoRecibido());
    EXPECT_EQ(v->Reglas().Valor(1, Ed().NumFilas), 0);

    // The good army that follows is taken, and its box shows.
    if (esperando) dialogos.Agregar(Caja(CombateOtro, Aplicacion));
    peer.Enviar(Q(EjercitoCliente(Ed())));
    ASSERT_TRUE(EsperarHasta([&] { return v->Reglas().EjercitoRecibido() && !dialogos.Pendientes(); }));
    if (!esperando) {
        EXPECT_EQ(LineasLog(*v).last(), QStringLiteral("El otro jugador ya ha colocado su ejército y está esperando"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ediciones, EjercitosMalos,
                         testing::Values(CasoCrudo{"MiniColocando", true, false},
                                         CasoCrudo{"MiniEsperando", true, true},
                                         CasoCrudo{"CompletaColocando", false, false},
                                         CasoCrudo{"CompletaEsperando", false, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// ---- A server window against a modified copy that cheats under fair play ----

namespace {

// The client's side played by the rules without a window, over a bare socket,
// with fair play agreed: what arrives goes to its rules, what they send goes out,
// rewritten by `cambiar` where the case cheats that way.
class ClienteConReglas {
public:
    ClienteConReglas(const es::Edicion& ed, PeerCrudo& peer)
        : m(ed, 1, es::pruebas::Mesa::Inicio::Desplegada), peer_(peer) {
        m.g.Limpio = true;
        m.separador.ActivarNegociados();
        m.estado.Nombre = {S(NombreFijo(QStringLiteral("Servidor"))), S(NombreFijo(QStringLiteral("Pepe")))};
        m.estado.TurnoActual = 1;
    }
    // From now on: what came before was the handshake.
    void Empezar() { leidos_ = S(peer_.Recibido()).size(); }
    void Bombear() {
        const std::string llegado = S(peer_.Recibido());
        if (llegado.size() > leidos_) {
            for (const Mensaje& x : m.separador.Cortar(std::string_view(llegado).substr(leidos_)).Mensajes)
                m.p.Recibir(x);
            leidos_ = llegado.size();
        }
        auto& dichos = m.g.Dichos;
        while (enviados_ < dichos.size()) {
            const auto d = dichos[enviados_++];
            if (d.tipo != quintaval::pruebas::Dicho::Tipo::Envio) continue;
            std::string t = d.texto;
            if (cambiar) cambiar(t);
            peer_.Enviar(Q(t));
        }
    }
    void Cambiar(int c1, int r1, int c2, int r2) {
        const int v = m.p.Valor(c1, r1);
        m.p.PonerValor(c1, r1, m.p.Valor(c2, r2));
        m.p.PonerValor(c2, r2, v);
    }
    void Jugar(int c1, int r1, int c2, int r2) {
        m.p.Pulsar(c1, r1, LugarMenu::Raton);
        m.p.Pulsar(c2, r2, LugarMenu::Raton);
        Bombear();
    }

    es::pruebas::Mesa m;
    std::function<void(std::string&)> cambiar;

private:
    PeerCrudo& peer_;
    size_t leidos_ = 0;
    size_t enviados_ = 0;
};

struct CasoTrampa {
    const char* nombre;
    bool mini;
    bool salFalsa;  // a wrong salt in the defence of its flag; otherwise a bomb that walks
};

}  // namespace

class ClienteTramposo : public ServidorContraPeer<CasoTrampa> {
protected:
    // Until the condition holds, the client's rules taking and answering what comes.
    bool Esperar(const std::function<bool()>& condicion) {
        return EsperarHasta([&] {
            otro->Bombear();
            return condicion();
        });
    }

    std::unique_ptr<ClienteConReglas> otro;
};

TEST_P(ClienteTramposo, LaCajaLoNombraYLaPartidaEsSuya) {
    const auto& k = GetParam();
    const int nc = Ed().NumColumnas, fz = Ed().FilasZona;
    // The handshake, with the offer of fair play first; the client starts.
    ASSERT_TRUE(Saludar(QStringLiteral("Extensiones|010001")));
    ASSERT_TRUE(v->InterfazJuego().JuegoLimpio());
    otro = std::make_unique<ClienteConReglas>(Ed(), peer);
    otro->Empezar();

    // The window deploys at random; the client then arranges its army around it.
    dialogos.Agregar(Caja(PreguntaTerminado, Q(Ed().TituloDespliegue), Botones::SiNo, Respuesta::Si));
    dialogos.Agregar(Caja(Espere, Aplicacion));
    Tecla(Qt::Key_F1);
    Tecla(Qt::Key_F3);
    ASSERT_TRUE(Esperar([&] { return otro->m.p.EjercitoRecibido() && !dialogos.Pendientes(); }));
    // A column whose front piece can walk up two clear cells: the client's flag waits at its end.
    const auto libre = [&](int c) { return !Ed().EsAgua(c, fz + 1) && !Ed().EsAgua(c, fz + 2); };
    int c = 1;
    while (c <= nc && !(libre(c) && es::Movil(es::Rango(v->Reglas().Valor(c, fz))))) ++c;
    ASSERT_LE(c, nc);
    int b = 1;  // and another clear column, for the bomb that walks
    while (b <= nc && (b == c || !libre(b))) ++b;
    ASSERT_LE(b, nc);
    // In the client's view.
    const int fc = nc + 1 - c, fb = nc + 1 - b;
    otro->Cambiar(1, 1, fc, fz);  // its flag in front of the window's piece
    otro->Cambiar(2, 1, fb, fz);  // a bomb committed in the front row...
    otro->m.p.TerminarDespliegue();
    dialogos.Agregar(Caja(CombateOtro, Aplicacion));
    if (k.mini) dialogos.Agregar(Caja(JugarOtro, Aplicacion));
    otro->m.p.EnviarEjercito();
    otro->Bombear();
    ASSERT_TRUE(Esperar([&] { return v->Reglas().EnCombate() && otro->m.p.EnCombate() && !dialogos.Pendientes(); }));
    otro->Cambiar(2, 1, fb, fz);  // ...and the piece there again on its own board, free to walk

    const QString pepe = NombreFijo(QStringLiteral("Pepe"));
    const auto mueve = [&](int c1, int r1, int c2, int r2) {
        return pepe + QStringLiteral(" mueve una ficha de ") + Casilla(c1, r1) + QStringLiteral(" a ") +
               Casilla(c2, r2) + QStringLiteral(". Es su turno.");
    };
    // The client walks the "bomb" forward, back and forward; the window's piece walks up to the flag.
    const int delante = Ed().NumFilas + 1 - fz;  // the client's front row, here
    for (int paso = 0; paso < 3; ++paso) {
        const bool adelante = paso != 1;
        dialogos.Agregar(
            Caja(adelante ? mueve(b, delante, b, delante - 1) : mueve(b, delante - 1, b, delante), Aplicacion));
        if (adelante)
            otro->Jugar(fb, fz, fb, fz + 1);
        else
            otro->Jugar(fb, fz + 1, fb, fz);
        ASSERT_TRUE(Esperar([&] { return v->Partida().TurnoActual == 0 && !dialogos.Pendientes(); }));
        if (paso < 2) {
            Pulsar(c, fz + paso);
            Pulsar(c, fz + paso + 1);
            ASSERT_TRUE(Esperar([&] { return otro->m.estado.TurnoActual == 1; }));
        }
    }

    // The attack on the flag.
    std::string motivo =
        "El otro jugador movió una Bomba de " + S(Casilla(b, delante)) + " a " + S(Casilla(b, delante - 1)) + ".";
    if (k.salFalsa) {
        otro->cambiar = [](std::string& t) {
            if (t.starts_with("Defensa|")) t[12] = t[12] == '0' ? '1' : '0';
        };
        motivo =
            "El otro jugador mostró en " + S(Casilla(c, delante)) + " una Bandera que no es lo que había comprometido.";
    } else {
        dialogos.Agregar(
            Caja(QStringLiteral("¡Enhorabuena, ha capturado la bandera enemiga!"), QStringLiteral("Ha ganado")));
    }
    dialogos.Agregar(Caja(Q(motivo) + QStringLiteral("\r\nLa partida se cuenta como perdida para Pepe."),
                          QStringLiteral("Juego limpio")));
    Pulsar(c, fz + 2);
    Pulsar(c, fz + 3);
    ASSERT_TRUE(Esperar([&] { return v->Reglas().TrampaProbada() && !dialogos.Pendientes(); }));
    EXPECT_TRUE(v->Partida().PartidaTerminada);
    EXPECT_EQ(v->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(LineasLog(*v).last(), QStringLiteral("Haga click en el tablero para continuar"));
    EXPECT_EQ(cierres, 0);
    // The window goes on as after any end: a click asks for another game.
    dialogos.Agregar(
        Caja(QStringLiteral("¿Desea jugar otra partida?"), v->Textos().NombreJuego, Botones::SiNo, Respuesta::Si));
    Pulsar(1, 1);
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Seguir|Si")));
}

INSTANTIATE_TEST_SUITE_P(Ediciones, ClienteTramposo,
                         testing::Values(CasoTrampa{"MiniBomba", true, false},
                                         CasoTrampa{"CompletaBomba", false, false},
                                         CasoTrampa{"MiniSalFalsa", true, true},
                                         CasoTrampa{"CompletaSalFalsa", false, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });
