// Two strategy windows played through the grid as a user would: what the
// window tests share (texts, the scripted deployment, moves and the board check).
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <map>

#include "games/estratega/form_estratega.h"
#include "marco/controles.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;
namespace es = quintaval::estratega;

namespace {

const QString Aplicacion = QStringLiteral("Quintaval13");
const QString PreguntaTerminado = QStringLiteral("¿Ha terminado de colocar sus fichas?");
const QString Espere = QStringLiteral("Espere a que el otro jugador termine de colocar su ejército");
const QString CombateSuTurno = QStringLiteral("Ambos jugadores están listos para empezar el combate,  es su turno.");
const QString CombateOtro =
    QStringLiteral("Ambos jugadores están listos para empezar el combate,  le toca mover al otro jugador.");
const QString JugarSuTurno = QStringLiteral("Ambos jugadores están listos para empezar a jugar,  es su turno.");
const QString JugarOtro =
    QStringLiteral("Ambos jugadores están listos para empezar a jugar,  le toca al otro jugador.");
const QString AuditoriaLimpia =
    QStringLiteral("El otro jugador jugó con el ejército que comprometió, y sus jugadas cumplen las reglas.");
const QString Ana = NombreFijo(QStringLiteral("Ana"));
const QString Luis = NombreFijo(QStringLiteral("Luis"));

inline QString Casilla(int c, int r) { return Q(LetraColumna(c)) + QString::number(r); }
inline QString Rango(int k) { return Q(es::NombreRango(k)); }

// Per edition: the columns the scripted game uses, chosen clear of water.
struct CasoEdicion {
    const char* nombre;
    bool mini;
    int colTeniente;  // the client's lieutenant walks onto the server's bomb (column 5)
    int colCapitan;   // the server's captain; the client's stands at the mirrored column
    bool porTeclado;
    // Both copies agree on fair play.
    bool limpio = false;
};

// The scripted game on two windows: the deployment both sides use, clicks
// and keys, and moves answered on the other side.
class GuionEstratega {
public:
    virtual ~GuionEstratega() = default;

    virtual DosVentanas& D() = 0;
    virtual const CasoEdicion& Caso() const = 0;
    // Before each click or key of the script.
    virtual void AntesDePulsar() {}

    FormEstratega* S() { return static_cast<FormEstratega*>(D().servidor.data()); }
    FormEstratega* C() { return static_cast<FormEstratega*>(D().cliente.data()); }
    DialogosGuion& Guion(FormEstratega* v) { return v == S() ? D().dialogosServidor : D().dialogosCliente; }
    const es::Edicion& Ed() { return S()->Ed(); }
    int NC() { return Ed().NumColumnas; }
    int FZ() { return Ed().FilasZona; }
    QString Titulo() { return Q(Ed().TituloDespliegue); }

    // The deployment both sides use, in own coordinates: the pieces the game
    // below needs in the front row, everything else in rank order.
    std::map<std::pair<int, int>, int> Disposicion() {
        const auto& k = Caso();
        std::map<std::pair<int, int>, int> disp;
        auto restantes = Ed().Cantidad;
        const auto poner = [&](int c, int r, int rango) {
            if (disp.count({c, r})) return;
            disp[{c, r}] = rango;
            --restantes[size_t(rango)];
        };
        poner(1, FZ(), 5);
        poner(k.colTeniente, FZ(), 7);
        poner(5, FZ(), 2);
        poner(k.colCapitan, FZ(), 8);
        poner(NC() + 1 - k.colCapitan, FZ(), 8);
        poner(NC(), FZ(), 1);
        int rango = 1;
        for (int r = FZ(); r >= 1; --r)
            for (int c = 1; c <= NC(); ++c) {
                if (disp.count({c, r})) continue;
                while (rango < 12 && restantes[size_t(rango)] == 0) ++rango;
                poner(c, r, rango);
            }
        return disp;
    }

    // A key as the keyboard sends it: to the window's focused control.
    static void Tecla(FormEstratega* v, Qt::Key tecla) {
        QWidget* w = v->focusWidget();
        QTest::keyClick(w ? w : v, tecla);
    }

    void Pulsar(FormEstratega* v, int c, int r) {
        AntesDePulsar();
        if (Caso().porTeclado) {
            // F1 takes the keyboard to the board, the arrows to the cell, Enter clicks it.
            Tecla(v, Qt::Key_F1);
            const int fila = v->FilaRejilla(r);
            for (int i = 0; i < 30 && Controles(v).FG1->Columna() < c; ++i) Tecla(v, Qt::Key_Right);
            for (int i = 0; i < 30 && Controles(v).FG1->Columna() > c; ++i) Tecla(v, Qt::Key_Left);
            for (int i = 0; i < 30 && Controles(v).FG1->Fila() < fila; ++i) Tecla(v, Qt::Key_Down);
            for (int i = 0; i < 30 && Controles(v).FG1->Fila() > fila; ++i) Tecla(v, Qt::Key_Up);
            Tecla(v, (c + r) % 2 ? Qt::Key_Return : Qt::Key_Space);
        } else {
            QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                              Controles(v).FG1->RectanguloCelda(v->FilaRejilla(r), c).center());
        }
    }

    static std::vector<ElementoMenu> Elementos(const std::array<int, 14>& restantes) {
        std::vector<ElementoMenu> m;
        for (int k = 1; k <= 12; ++k)
            m.push_back({Rango(k) + QStringLiteral(" (%1)").arg(restantes[size_t(k)]), restantes[size_t(k)] > 0,
                         restantes[size_t(k)] > 0, false});
        return m;
    }

    // Every piece by the rank menu; the boxes that follow the last "Sí" are given.
    // A click the window did not take (it was waiting for the other player) is made again.
    void Desplegar(FormEstratega* v, const QStringList& cajasFinales) {
        auto& guion = Guion(v);
        auto restantes = Ed().Cantidad;
        const auto disp = Disposicion();
        size_t n = 0;
        for (const auto& [celda, rango] : disp) {
            guion.Agregar(MenuEmergente(Elementos(restantes),
                                        Rango(rango) + QStringLiteral(" (%1)").arg(restantes[size_t(rango)])));
            --restantes[size_t(rango)];
            if (++n == disp.size()) {
                guion.Agregar(Caja(PreguntaTerminado, Titulo(), Botones::SiNo, Respuesta::Si));
                for (const QString& t : cajasFinales) guion.Agregar(Caja(t, Aplicacion));
            }
            const int valor = 100 * v->Partida().MiIndice + rango;
            for (int i = 0; i < 50 && v->Reglas().Valor(celda.first, celda.second) != valor; ++i)
                Pulsar(v, celda.first, celda.second);
            ASSERT_EQ(v->Reglas().Valor(celda.first, celda.second), valor)
                << Controles(v).TBEstado->text().toStdString();
        }
    }

    // Both windows hold the same board, turned by half a turn; with fair play
    // a piece whose rank a window was not shown is only the other's.
    void MismoTablero() {
        for (int c = 1; c <= NC(); ++c)
            for (int r = 1; r <= Ed().NumFilas; ++r) {
                const auto [c2, r2] = S()->Reglas().Girar(c, r);
                const int vs = S()->Reglas().Valor(c, r), vc = C()->Reglas().Valor(c2, r2);
                if (es::Rango(vs) == es::RangoOculto || es::Rango(vc) == es::RangoOculto) {
                    ASSERT_TRUE(Caso().limpio);
                    ASSERT_EQ(es::Dueno(vs), es::Dueno(vc)) << Casilla(c, r).toStdString();
                } else {
                    ASSERT_EQ(vs, vc) << Casilla(c, r).toStdString();
                }
            }
    }

    // A move or attack by `quien`; the other window shows `caja` and gets the turn.
    // Clicks the window did not take (it was waiting for the other player) are made again.
    void Jugar(FormEstratega* quien, int c1, int r1, int c2, int r2, const QString& caja) {
        FormEstratega* otro = quien == S() ? C() : S();
        const int mio = quien->Partida().MiIndice;
        const auto hecha = [&] {
            return quien->Reglas().AtaquePendiente() || quien->Partida().TurnoActual != mio ||
                   quien->Partida().PartidaTerminada;
        };
        Guion(otro).Agregar(Caja(caja, Aplicacion));
        for (int i = 0; i < 50 && !hecha(); ++i) {
            if (quien->Reglas().SelCol() != c1 || quien->Reglas().SelFila() != r1) Pulsar(quien, c1, r1);
            ASSERT_TRUE(quien->EsperandoAlOtro() || quien->Reglas().SelCol() == c1)
                << Controles(quien).TBEstado->text().toStdString();
            Pulsar(quien, c2, r2);
        }
        // With fair play the attacker's turn passes when the defence comes back.
        ASSERT_TRUE(EsperarHasta([&] {
            return otro->Partida().TurnoActual == otro->Partida().MiIndice && !Guion(otro).Pendientes() &&
                   quien->Partida().TurnoActual == otro->Partida().MiIndice;
        })) << Controles(quien).TBEstado->text().toStdString();
        EXPECT_EQ(quien->Partida().TurnoActual, otro->Partida().MiIndice);
        MismoTablero();
    }

    // The game after the deployment: the miners and lieutenants walk, the
    // lieutenant dies on a bomb, the captains destroy each other; `tras` looks
    // after each move (0 onwards).
    void Combatir(const std::function<void(int)>& tras = {}) {
        const auto& k = Caso();
        const int t = k.colTeniente, cs = k.colCapitan, cc = NC() + 1 - cs, b = NC() + 1 - t;
        const auto mueve = [](const QString& quien, const QString& de, const QString& a) {
            return quien + QStringLiteral(" mueve una ficha de ") + de + QStringLiteral(" a ") + a +
                   QStringLiteral(". Es su turno.");
        };
        struct Paso {
            bool servidor;
            int c1, r1, c2, r2;
            QString caja;
        };
        const Paso pasos[] = {
            {true, 1, FZ(), 1, FZ() + 1, mueve(Ana, Casilla(NC(), FZ() + 3), Casilla(NC(), FZ() + 2))},
            {false, t, FZ(), t, FZ() + 1, mueve(Luis, Casilla(b, FZ() + 3), Casilla(b, FZ() + 2))},
            {true, 1, FZ() + 1, 1, FZ() + 2, mueve(Ana, Casilla(NC(), FZ() + 2), Casilla(NC(), FZ() + 1))},
            {false, t, FZ() + 1, t, FZ() + 2, mueve(Luis, Casilla(b, FZ() + 2), Casilla(b, FZ() + 1))},
            {true, cs, FZ(), cs, FZ() + 1, mueve(Ana, Casilla(cc, FZ() + 3), Casilla(cc, FZ() + 2))},
            // The lieutenant walks onto the bomb, which stays and shows itself.
            {false, t, FZ() + 2, t, FZ() + 3,
             Luis + QStringLiteral(" avanza con un Teniente de ") + Casilla(b, FZ() + 1) +
                 QStringLiteral(" contra la bomba de ") + Casilla(b, FZ()) +
                 QStringLiteral(" y resulta muerto. Es su turno.")},
            {true, cs, FZ() + 1, cs, FZ() + 2, mueve(Ana, Casilla(cc, FZ() + 2), Casilla(cc, FZ() + 1))},
            {false, cc, FZ(), cc, FZ() + 1,
             Luis + QStringLiteral(" ataca con un Capitán de ") + Casilla(cs, FZ() + 3) +
                 QStringLiteral(" contra otro  Capitán de ") + Casilla(cs, FZ() + 2) +
                 QStringLiteral(" y ambos son destruídos. Es su turno.")},
        };
        for (int i = 0; i < int(std::size(pasos)); ++i) {
            const Paso& p = pasos[i];
            Jugar(p.servidor ? S() : C(), p.c1, p.r1, p.c2, p.r2, p.caja);
            if (testing::Test::HasFatalFailure()) return;
            if (tras) tras(i);
        }
    }

    // The server's miner takes the client's flag; the loser's box is answered.
    void TomarBandera() {
        D().dialogosServidor.Agregar(
            Caja(QStringLiteral("¡Enhorabuena, ha capturado la bandera enemiga!"), QStringLiteral("Ha ganado")));
        D().dialogosCliente.Agregar(
            Caja(Ana + QStringLiteral(" ha conseguido capturar la bandera, ganando la partida.\r\n"
                                      "Pulse sobre el tablero para continuar."),
                 QStringLiteral("Ha perdido")));
        for (int i = 0; i < 50 && !S()->Partida().PartidaTerminada && S()->Reglas().Valor(1, FZ() + 2) != 0; ++i) {
            if (S()->Reglas().SelCol() != 1) Pulsar(S(), 1, FZ() + 2);
            Pulsar(S(), 1, FZ() + 3);
            if (S()->Reglas().AtaquePendiente()) break;
        }
        ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().PartidaTerminada && !D().dialogosCliente.Pendientes(); }));
    }
};

}  // namespace
