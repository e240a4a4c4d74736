// Strategy windows of both editions that agreed on fair play and on
// reconnecting, over the network inside the process: the link cut once
// anywhere in the exchange of random armies, or anywhere in a scripted game
// from the deployment through the battles and the flag to the audit; the
// windows come back together and finish as they do uncut.
#include <gtest/gtest.h>

#include <QTest>

#include "support/dos_ventanas.h"
#include "support/reconexion.h"
#include "ventanas_estratega.h"

namespace {

const CasoEdicion Mini{"Mini", true, 3, 4, false, true};
const CasoEdicion Completa{"Completa", false, 6, 9, false, true};

// How a game ended, as each window shows it.
struct Final {
    std::vector<int> servidor, cliente;  // the boards, column by column
    std::array<int, 2> puntosServidor{}, puntosCliente{};
    int turnoServidor = -1, turnoCliente = -1;
    int auditoriasServidor = 0, auditoriasCliente = 0;
};

class ReconexionEstratega : public GuionEstratega {
public:
    explicit ReconexionEstratega(const CasoEdicion& caso)
        : caso_(caso),
          d(VentanasReanudables(
              [mini = caso.mini](const Servicios& s) {
                  return (mini ? DescriptorMiniEstratega() : DescriptorEstratega()).Crear(s);
              },
              red)) {}

    DosVentanas& D() override { return *d; }
    const CasoEdicion& Caso() const override { return caso_; }
    // A click or key of the user waits, as he would, until the other player is back.
    void AntesDePulsar() override {
        EXPECT_TRUE(EsperarHasta([&] { return Juntos(); })) << "sin reconexión";
    }
    bool Juntos() { return quintaval::pruebas::Juntos(*d); }

    void Empezar() {
        d->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        ASSERT_TRUE(d->Conectar());
        ASSERT_TRUE(Reanudables(*d));
    }

    // Both armies at random, as F3 on the board does: the client's first.
    void DesplegarAlAzar() {
        d->dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
        d->dialogosCliente.Agregar(Caja(Espere, Aplicacion));
        for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F3}) {
            AntesDePulsar();
            Tecla(C(), k);
        }
        ASSERT_TRUE(EsperarHasta([&] { return S()->Reglas().ListoRecibido() && !d->dialogosCliente.Pendientes(); }));
        d->dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
        d->dialogosServidor.Agregar(Caja(CombateSuTurno, Aplicacion));
        d->dialogosCliente.Agregar(Caja(CombateOtro, Aplicacion));
        if (caso_.mini) d->dialogosCliente.Agregar(Caja(JugarOtro, Aplicacion));
        for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F3}) {
            AntesDePulsar();
            Tecla(S(), k);
        }
        ASSERT_TRUE(EnCombate());
    }

    // The scripted armies by the rank menu: the server's first. The menus are
    // picked without the user's pause, uncut and cut alike, to keep the runs short.
    void DesplegarGuion() {
        const int pausa = d->dialogosServidor.LatenciaMs;
        d->dialogosServidor.LatenciaMs = d->dialogosCliente.LatenciaMs = 1;
        Desplegar(S(), {Espere});
        ASSERT_TRUE(EsperarHasta([&] { return C()->Reglas().ListoRecibido(); }));
        d->dialogosServidor.Agregar(Caja(CombateSuTurno, Aplicacion));
        if (caso_.mini) d->dialogosServidor.Agregar(Caja(JugarSuTurno, Aplicacion));
        Desplegar(C(), {CombateOtro});
        d->dialogosServidor.LatenciaMs = d->dialogosCliente.LatenciaMs = pausa;
        ASSERT_TRUE(EnCombate());
    }

    bool EnCombate() {
        return EsperarHasta([&] {
            return S()->Reglas().EnCombate() && C()->Reglas().EnCombate() && S()->Reglas().ListoRecibido() &&
                   C()->Reglas().ListoRecibido() && !d->dialogosServidor.Pendientes() &&
                   !d->dialogosCliente.Pendientes();
        });
    }

    // The scripted game from the deployment to the audit on both sides.
    void PartidaEntera() {
        DesplegarGuion();
        if (testing::Test::HasFatalFailure()) return;
        Combatir();
        if (testing::Test::HasFatalFailure()) return;
        TomarBandera();
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(EsperarHasta([&] {
            return S()->Partida().PartidaTerminada && !d->dialogosServidor.Pendientes() &&
                   LineasLog(*S()).contains(AuditoriaLimpia) && LineasLog(*C()).contains(AuditoriaLimpia);
        }));
    }

    Final Fin() {
        Final f;
        const auto tablero = [](FormEstratega* v) {
            std::vector<int> t;
            for (int c = 1; c <= v->Ed().NumColumnas; ++c)
                for (int r = 1; r <= v->Ed().NumFilas; ++r) t.push_back(v->Reglas().Valor(c, r));
            return t;
        };
        f.servidor = tablero(S());
        f.cliente = tablero(C());
        f.puntosServidor = S()->Partida().MediosPuntos;
        f.puntosCliente = C()->Partida().MediosPuntos;
        f.turnoServidor = S()->Partida().TurnoActual;
        f.turnoCliente = C()->Partida().TurnoActual;
        f.auditoriasServidor = int(LineasLog(*S()).count(AuditoriaLimpia));
        f.auditoriasCliente = int(LineasLog(*C()).count(AuditoriaLimpia));
        return f;
    }

    CasoEdicion caso_;
    RedEnProceso red;
    std::unique_ptr<DosVentanas> d;
};

// The same cell on two boards of one window: own pieces and shown ranks by
// value, a hidden rank only by its owner.
void MismaCasilla(int a, int b, const char* quien, size_t i) {
    if (es::Rango(a) == es::RangoOculto || es::Rango(b) == es::RangoOculto)
        EXPECT_TRUE(a != 0 && b != 0 && es::Dueno(a) == es::Dueno(b)) << quien << " " << i << ": " << a << " / " << b;
    else
        EXPECT_EQ(a, b) << quien << " " << i;
}

void MismoFinal(const Final& cortada, const Final& entera) {
    ASSERT_EQ(cortada.servidor.size(), entera.servidor.size());
    ASSERT_EQ(cortada.cliente.size(), entera.cliente.size());
    for (size_t i = 0; i < entera.servidor.size(); ++i) MismaCasilla(cortada.servidor[i], entera.servidor[i], "S", i);
    for (size_t i = 0; i < entera.cliente.size(); ++i) MismaCasilla(cortada.cliente[i], entera.cliente[i], "C", i);
    EXPECT_EQ(cortada.puntosServidor, entera.puntosServidor);
    EXPECT_EQ(cortada.puntosCliente, entera.puntosCliente);
    EXPECT_EQ(cortada.turnoServidor, entera.turnoServidor);
    EXPECT_EQ(cortada.turnoCliente, entera.turnoCliente);
    EXPECT_EQ(cortada.auditoriasServidor, entera.auditoriasServidor);
    EXPECT_EQ(cortada.auditoriasCliente, entera.auditoriasCliente);
}

// The uncut game of an edition, the network handing texts over in `trozo`-byte
// pieces (0: whole): its bytes after the handshake and how it ended.
struct SinCortes {
    qint64 bytes = 0;
    Final fin;
};
const SinCortes& PartidaSinCortes(const CasoEdicion& caso, qsizetype trozo = 0) {
    static std::map<std::pair<bool, qsizetype>, SinCortes> hechas;
    if (const auto it = hechas.find({caso.mini, trozo}); it != hechas.end()) return it->second;
    ReconexionEstratega r(caso);
    r.red.EstablecerTrozo(trozo);
    r.Empezar();
    const qint64 antes = r.red.Entregados();
    r.PartidaEntera();
    SinCortes s{r.red.Entregados() - antes, r.Fin()};
    EXPECT_EQ(r.S()->VecesReanudada() + r.C()->VecesReanudada(), 0);
    return hechas[{caso.mini, trozo}] = s;
}

qint64 BytesEjercitosAlAzar() {
    static const qint64 bytes = [] {
        ReconexionEstratega r(Mini);
        r.Empezar();
        const qint64 antes = r.red.Entregados();
        r.DesplegarAlAzar();
        return r.red.Entregados() - antes;
    }();
    return bytes;
}

}  // namespace

// The uncut game is the reference: it shows the battles and ends audited on both sides.
TEST(ReconexionEstratega, SinCortesLaPartidaTerminaAuditada) {
    for (const CasoEdicion& caso : {Mini, Completa}) {
        const SinCortes& s = PartidaSinCortes(caso);
        EXPECT_GT(s.bytes, 0) << caso.nombre;
        EXPECT_EQ(s.fin.puntosServidor, (std::array<int, 2>{2, 0})) << caso.nombre;
        EXPECT_EQ(s.fin.puntosCliente, (std::array<int, 2>{2, 0})) << caso.nombre;
        EXPECT_EQ(s.fin.auditoriasServidor, 1) << caso.nombre;
        EXPECT_EQ(s.fin.auditoriasCliente, 1) << caso.nombre;
    }
}

class CorteMES : public testing::TestWithParam<int> {};

TEST_P(CorteMES, LosEjercitosCortadosLleganEnterosYUnaVez) {
    // A little short of the end: the armies drawn at random need not be as long each time.
    const qint64 bytes = BytesEjercitosAlAzar() * 9 / 10;
    ReconexionEstratega r(Mini);
    r.Empezar();
    r.red.CortarTras(GetParam() * bytes / 20);
    r.DesplegarAlAzar();
    if (HasFatalFailure()) return;
    r.MismoTablero();
    EXPECT_EQ(r.S()->Partida().TurnoActual, 0);
    EXPECT_EQ(r.C()->Partida().TurnoActual, 0);
    EXPECT_EQ(r.d->cierresServidor + r.d->cierresCliente, 0);
    EXPECT_EQ(r.S()->VecesReanudada(), 1);
    EXPECT_EQ(r.C()->VecesReanudada(), 1);
}

INSTANTIATE_TEST_SUITE_P(CadaPunto, CorteMES, testing::Range(0, 21));

// The whole game, cut once after a share of its bytes: between two messages
// or inside one (every other point in texts the network splits in 7-byte
// pieces), in the commitments, a battle, the flag or the opened armies.
constexpr int Cortes = 24;

struct CasoCorte {
    const CasoEdicion* edicion;
    int punto;
};

class CorteEnLaPartida : public testing::TestWithParam<CasoCorte> {};

TEST_P(CorteEnLaPartida, TerminaComoSinCortar) {
    const CasoEdicion& caso = *GetParam().edicion;
    const qsizetype trozo = GetParam().punto % 2 ? 7 : 0;
    const SinCortes& entera = PartidaSinCortes(caso, trozo);
    ReconexionEstratega r(caso);
    r.red.EstablecerTrozo(trozo);
    r.Empezar();
    r.red.CortarTras(GetParam().punto * entera.bytes / Cortes);
    r.PartidaEntera();
    if (HasFatalFailure()) return;
    // A cut among the last bytes may come after both logs have the audit.
    ASSERT_TRUE(EsperarHasta([&] { return r.Juntos() && r.S()->VecesReanudada() > 0 && r.C()->VecesReanudada() > 0; }));
    MismoFinal(r.Fin(), entera.fin);
    EXPECT_EQ(r.d->cierresServidor + r.d->cierresCliente, 0);
    EXPECT_EQ(r.S()->VecesReanudada(), 1);
    EXPECT_EQ(r.C()->VecesReanudada(), 1);
}

std::vector<CasoCorte> TodosLosCortes() {
    std::vector<CasoCorte> v;
    for (const CasoEdicion* e : {&Mini, &Completa})
        for (int p = 0; p < Cortes; ++p) v.push_back({e, p});
    return v;
}

INSTANTIATE_TEST_SUITE_P(CadaPunto, CorteEnLaPartida, testing::ValuesIn(TodosLosCortes()), [](const auto& i) {
    return std::string(i.param.edicion->nombre) + std::to_string(i.param.punto);
});

// The winner's yes to another game goes into a link cut right then: the
// question is asked once on each side, the new game starts on both, and the
// armies drawn for it reach the combat on fresh commitments.
class RevanchaCortada : public testing::TestWithParam<const CasoEdicion*> {};

TEST_P(RevanchaCortada, LaNuevaPartidaEmpiezaEnAmbos) {
    ReconexionEstratega r(*GetParam());
    r.Empezar();
    r.PartidaEntera();
    ASSERT_FALSE(HasFatalFailure());
    const QString otra = QStringLiteral("¿Desea jugar otra partida?");
    const QString marcador =
        QStringLiteral("Marcador actual: \r\nAna  1 : Luis 0\r\nComenzará jugando Ana. Coloque su ejército.");
    Paso si = Caja(otra, r.S()->Textos().NombreJuego, Botones::SiNo, Respuesta::Si);
    si.alAbrir = [&] { r.red.CortarTras(0); };
    r.d->dialogosServidor.Agregar(si);
    r.Pulsar(r.S(), 1, 1);
    ASSERT_TRUE(EsperarHasta([&] { return r.C()->Partida().Seguir[0] && r.Juntos(); }));
    r.d->dialogosCliente.Agregar(Caja(otra, r.C()->Textos().NombreJuego, Botones::SiNo, Respuesta::Si));
    r.d->dialogosCliente.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    r.d->dialogosServidor.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    r.Pulsar(r.C(), 1, 1);
    ASSERT_TRUE(EsperarHasta([&] {
        return !r.S()->Partida().PartidaTerminada && !r.C()->Partida().PartidaTerminada &&
               !r.d->dialogosServidor.Pendientes() && !r.d->dialogosCliente.Pendientes();
    }));
    EXPECT_EQ(r.S()->Reglas().PorColocar(), r.Ed().TotalPiezas);
    EXPECT_EQ(r.C()->Reglas().PorColocar(), r.Ed().TotalPiezas);
    r.DesplegarAlAzar();
    if (HasFatalFailure()) return;
    r.MismoTablero();
    EXPECT_EQ(r.S()->VecesReanudada(), 1);
    EXPECT_EQ(r.C()->VecesReanudada(), 1);
    EXPECT_EQ(r.d->cierresServidor + r.d->cierresCliente, 0);
}

INSTANTIATE_TEST_SUITE_P(Ediciones, RevanchaCortada, testing::Values(&Mini, &Completa),
                         [](const auto& i) { return std::string(i.param->nombre); });
