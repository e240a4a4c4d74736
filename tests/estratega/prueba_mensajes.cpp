#include <gtest/gtest.h>

#include "ayudas.h"

using namespace quintaval::estratega;
using namespace quintaval::estratega::prueba;

namespace {

std::string Campos(const std::string& mensaje) { return mensaje.substr(6); }

}  // namespace

TEST(Ejercito, MensajeYDondeCaeCadaCampo) {
    for (const Edicion* ed : {&EdicionMini(), &EdicionCompleta()}) {
        Partida rojo = Desplegada(*ed, 0);
        // Make the first field recognisable: swap a miner into the top right cell of the zone.
        for (int c = 1; c <= ed->NumColumnas; ++c)
            for (int r = 1; r <= ed->FilasZona; ++r)
                if (rojo.Valor(c, r) == 5) {
                    rojo.PonerValor(c, r, rojo.Valor(ed->NumColumnas, ed->FilasZona));
                    rojo.PonerValor(ed->NumColumnas, ed->FilasZona, 5);
                }
        const std::string m = rojo.MensajeEjercito();
        ASSERT_EQ(int(m.size()), ed->LargoEjercito());
        EXPECT_EQ(m.substr(0, 10), "Datos|005,");
        Partida azul(*ed, 1);
        Despacho d(azul);
        const auto e = d.Procesar(m);
        EXPECT_EQ(Cuenta(e, Efecto::Tipo::Caja), 0);
        EXPECT_EQ(Texto(e, Efecto::Tipo::Registro), "El otro jugador ya ha colocado su ejército y está esperando");
        // First field: the sender's top right cell of its zone, here the first cell of the enemy rows.
        const int primera = ed->NumFilas - ed->FilasZona + 1;
        EXPECT_EQ(azul.Valor(1, primera), 5);
        // Last field: the sender's A1 (its flag), here the top right cell.
        EXPECT_EQ(azul.Valor(ed->NumColumnas, ed->NumFilas), 1);
        for (int c = 1; c <= ed->NumColumnas; ++c)
            for (int r = 1; r <= ed->NumFilas; ++r) {
                const auto [cs, rs] = azul.Girar(c, r);
                if (r >= primera) {
                    EXPECT_EQ(azul.Valor(c, r), rojo.Valor(cs, rs));
                }
            }
        EXPECT_TRUE(azul.Listo[0]);
    }
}

struct CasoEjercitoMalo {
    const char* nombre;
    size_t campo;
    std::string valor;
};
class EjercitoMalo : public testing::TestWithParam<CasoEjercitoMalo> {};

TEST_P(EjercitoMalo, UnaCajaDeErrorYNadaGuardado) {
    const auto& k = GetParam();
    std::string campos = Campos(Desplegada(EdicionMini(), 0).MensajeEjercito());
    campos.replace(4 * k.campo, 4, k.valor);
    Partida azul(EdicionMini(), 1);
    Despacho d(azul);
    const auto e = d.Procesar("Datos|" + campos);
    EXPECT_EQ(Cuenta(e, Efecto::Tipo::Caja), 1);
    EXPECT_EQ(Texto(e, Efecto::Tipo::Caja), "Error en el procedimiento de recepción  de datos.");
    for (int c = 1; c <= 7; ++c)
        for (int r = 6; r <= 8; ++r) EXPECT_EQ(azul.Valor(c, r), 0);
    EXPECT_FALSE(azul.Listo[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Rechazos, EjercitoMalo,
    testing::Values(CasoEjercitoMalo{"PiezaDelReceptor", 0, "105,"}, CasoEjercitoMalo{"Vacia", 3, "000,"},
                    CasoEjercitoMalo{"Agua", 3, "-01,"}, CasoEjercitoMalo{"BombaExplotada", 3, "013,"},
                    CasoEjercitoMalo{"RangoInexistente", 3, "014,"}, CasoEjercitoMalo{"Decimal", 3, "4.5,"},
                    CasoEjercitoMalo{"CuentaDistinta", 20, "012,"}, CasoEjercitoMalo{"Sargento", 5, "006,"},
                    CasoEjercitoMalo{"SinCifras", 5, "abc,"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(Ejercito, ConListoYTextoSobranteNoHayCajasDeError) {
    Partida azul(EdicionMini(), 1);
    azul.Nombre = {NombreRojo, NombreAzul};
    Despacho d(azul);
    // Datos and Listo joined, then eight extra characters on top (a 92-character tail).
    const auto e = d.Procesar(Desplegada(EdicionMini(), 0).MensajeEjercito() + "Listo|12");
    EXPECT_EQ(Cuenta(e, Efecto::Tipo::Caja), 0);
    EXPECT_EQ(azul.Valor(7, 8), 1);
    EXPECT_TRUE(azul.ListoRecibido);
    // Same sequence as when the two arrive apart: the army line, then the readiness line.
    ASSERT_EQ(Cuenta(e, Efecto::Tipo::Registro), 2);
    EXPECT_EQ(e.back().texto, "El otro jugador ha terminado de colocar su ejército y está esperando.");
}

TEST(Ejercito, SoloUnoPorPartida) {
    Partida azul(EdicionMini(), 1);
    Despacho d(azul);
    d.Procesar(Desplegada(EdicionMini(), 0).MensajeEjercito());
    Partida otro = Desplegada(EdicionMini(), 0);
    otro.ColocarAlAzar([] { return 0.5; });
    EXPECT_TRUE(d.Procesar(otro.MensajeEjercito()).empty());
    EXPECT_EQ(azul.Valor(7, 8), 1);
}

TEST(Ejercito, ListoSinEjercitoNoEmpiezaElCombate) {
    Partida azul = Desplegada(EdicionMini(), 1);
    azul.Nombre = {NombreRojo, NombreAzul};
    azul.TerminarDespliegue();
    azul.TrasEnviarEjercito();
    Despacho d(azul);
    EXPECT_TRUE(d.Procesar("Listo|").empty());
    EXPECT_FALSE(azul.EnCombate());
    // The army then completes both steps, in the order of separate arrivals.
    const auto e = d.Procesar(Desplegada(EdicionMini(), 0).MensajeEjercito());
    ASSERT_EQ(Cuenta(e, Efecto::Tipo::Caja), 2);
    EXPECT_TRUE(azul.EnCombate());
    std::vector<std::string> cajas;
    for (const auto& x : e)
        if (x.tipo == Efecto::Tipo::Caja) cajas.push_back(x.texto);
    EXPECT_EQ(cajas[0], "Ambos jugadores están listos para empezar el combate,  le toca mover al otro jugador.");
    EXPECT_EQ(cajas[1], "Ambos jugadores están listos para empezar a jugar,  le toca al otro jugador.");
}

TEST(Ejercito, LaEdicionCompletaNoMuestraLaCajaDeListo) {
    Partida rojo = Desplegada(EdicionCompleta(), 0);
    rojo.TerminarDespliegue();
    EXPECT_EQ(Texto(rojo.TrasEnviarEjercito(), Efecto::Tipo::Caja),
              "Espere a que el otro jugador termine de colocar su ejército");
    EXPECT_TRUE(rojo.Esperando);
    Despacho d(rojo);
    const auto e = d.Procesar(Desplegada(EdicionCompleta(), 1).MensajeEjercito() + "Listo|");
    EXPECT_EQ(Cuenta(e, Efecto::Tipo::Caja), 1);
    EXPECT_EQ(Texto(e, Efecto::Tipo::Caja), "Ambos jugadores están listos para empezar el combate,  es su turno.");
    EXPECT_FALSE(rojo.Esperando);
    EXPECT_TRUE(rojo.EnCombate());
}

TEST(Reensamblado, ElEjercitoPartidoSeJuntaYLoQueNoSigueSeDescarta) {
    Partida azul(EdicionCompleta(), 1);
    Despacho d(azul);
    const std::string m = Desplegada(EdicionCompleta(), 0).MensajeEjercito() + "Listo|";
    EXPECT_TRUE(d.Procesar(m.substr(0, 50)).empty());
    EXPECT_EQ(d.Pendiente(), m.substr(0, 50));
    d.Procesar(m.substr(50, 60));
    EXPECT_FALSE(azul.EjercitoRecibido);
    d.Procesar(m.substr(110));
    EXPECT_TRUE(azul.EjercitoRecibido);
    EXPECT_TRUE(azul.ListoRecibido);
    EXPECT_TRUE(d.Pendiente().empty());
    // A tail followed by a text that starts a new message is dropped.
    Partida otra(EdicionCompleta(), 1);
    Despacho d2(otra);
    d2.Procesar("Datos|001,");
    d2.Procesar("Nombre|x");
    EXPECT_TRUE(d2.Pendiente().empty());
}

TEST(Jugada, LosEjemplosDeAmbasEdiciones) {
    struct Caso {
        const Edicion* ed;
        int c1, r1, c2, r2;
        std::string caja;
    };
    for (const Caso& k : {Caso{&EdicionMini(), 7, 8, 7, 7, "Rojo            mueve una ficha de G8 a G7. Es su turno."},
                          Caso{&EdicionCompleta(), 10, 10, 10, 9,
                               "Rojo            mueve una ficha de J10 a J9. Es su turno."}}) {
        Partida azul = EnCombate(*k.ed, 1);
        azul.TurnoActual = 0;
        azul.PonerValor(k.c1, k.r1, 7);
        Despacho d(azul);
        const auto e = d.Procesar("Jug|01,01,01,02,01,");
        EXPECT_EQ(Texto(e, Efecto::Tipo::Caja), k.caja);
        EXPECT_EQ(azul.Valor(k.c2, k.r2), 7);
        EXPECT_EQ(azul.Valor(k.c1, k.r1), 0);
        EXPECT_EQ(azul.TurnoActual, 1);
    }
}

TEST(Jugada, TextosDeCadaCodigo) {
    Partida azul = EnCombate(EdicionMini(), 1);
    azul.TurnoActual = 0;
    azul.PonerValor(4, 6, 12);
    azul.PonerValor(4, 5, 102);
    Despacho d(azul);
    EXPECT_EQ(Texto(d.Procesar("Jug|04,03,04,04,00,"), Efecto::Tipo::Caja),
              "Rojo            avanza con un Mariscal de D6 contra la bomba de D5 y resulta muerto. Es su turno.");
    azul.TurnoActual = 0;
    azul.PonerValor(4, 6, 12);
    EXPECT_EQ(Texto(d.Procesar("Jug|04,03,04,04,00,"), Efecto::Tipo::Caja),
              "Rojo            ataca con un Mariscal de D6 al Bomba de D5 pero es derrotado. Es su turno.");
    azul.TurnoActual = 0;
    azul.PonerValor(4, 6, 5);
    EXPECT_EQ(Texto(d.Procesar("Jug|04,03,04,04,01,"), Efecto::Tipo::Caja),
              "Rojo            ataca con un Minador de D6 al Bomba de D5 y le vence. Es su turno.");
    azul.TurnoActual = 0;
    azul.PonerValor(4, 6, 0);
    azul.PonerValor(4, 4, 5);
    azul.PonerValor(4, 3, 105);
    EXPECT_EQ(Texto(d.Procesar("Jug|04,05,04,06,02,"), Efecto::Tipo::Caja),
              "Rojo            ataca con un Minador de D4 contra otro  Minador de D3 y ambos son destruídos. Es su turno.");
    EXPECT_EQ(azul.Valor(4, 3), 0);
    EXPECT_EQ(azul.Valor(4, 4), 0);
}

struct CasoJugadaIgnorada {
    const char* nombre;
    std::string mensaje;
    int turno;
};
class JugadaIgnorada : public testing::TestWithParam<CasoJugadaIgnorada> {};

TEST_P(JugadaIgnorada, NiTableroNiTurnoCambian) {
    const auto& k = GetParam();
    // Blue's view: a red lieutenant on D6 (sent as D3), a red bomb on E6 (E3),
    // a red flag on C6 (C3), red piece on D7 (D2), blue piece on D5 (D4), water on B5.
    Partida azul = EnCombate(EdicionMini(), 1);
    azul.TurnoActual = k.turno;
    azul.PonerValor(4, 6, 7);
    azul.PonerValor(5, 6, 2);
    azul.PonerValor(3, 6, 1);
    azul.PonerValor(4, 7, 9);
    azul.PonerValor(4, 5, 108);
    Partida antes = azul;
    Despacho d(azul);
    EXPECT_TRUE(d.Procesar(k.mensaje).empty());
    EXPECT_EQ(azul.TurnoActual, k.turno);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 8; ++r) EXPECT_EQ(azul.Valor(c, r), antes.Valor(c, r));
}

INSTANTIATE_TEST_SUITE_P(
    Rechazos, JugadaIgnorada,
    testing::Values(CasoJugadaIgnorada{"FueraDeTurno", "Jug|04,03,04,04,01,", 1},
                    CasoJugadaIgnorada{"FueraDelTablero", "Jug|04,03,04,00,01,", 0},
                    CasoJugadaIgnorada{"ColumnaGrande", "Jug|99,03,04,04,01,", 0},
                    CasoJugadaIgnorada{"OrigenVacio", "Jug|01,01,01,02,01,", 0},
                    CasoJugadaIgnorada{"OrigenDelReceptor", "Jug|04,04,04,03,01,", 0},
                    CasoJugadaIgnorada{"OrigenBomba", "Jug|03,03,03,04,01,", 0},
                    CasoJugadaIgnorada{"OrigenBandera", "Jug|05,03,05,04,01,", 0},
                    CasoJugadaIgnorada{"DestinoAgua", "Jug|04,03,06,04,01,", 0},
                    CasoJugadaIgnorada{"DestinoPropioDelEmisor", "Jug|04,03,04,02,01,", 0},
                    CasoJugadaIgnorada{"VacioConCodigoCero", "Jug|04,03,03,03,00,", 0},
                    CasoJugadaIgnorada{"Decimales", "Jug|4.5,3,04,04,01,", 0},
                    CasoJugadaIgnorada{"Pasaturno", "Pasaturno|", 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(Jugada, CodigoDesconocidoPasaElTurnoSinTocarElTablero) {
    Partida azul = EnCombate(EdicionMini(), 1);
    azul.TurnoActual = 0;
    azul.PonerValor(4, 6, 7);
    azul.PonerValor(4, 5, 108);
    Despacho d(azul);
    const auto e = d.Procesar("Jug|04,03,04,04,07,");
    EXPECT_EQ(Cuenta(e, Efecto::Tipo::Caja), 0);
    EXPECT_EQ(azul.TurnoActual, 1);
    EXPECT_EQ(azul.Valor(4, 6), 7);
    EXPECT_EQ(azul.Valor(4, 5), 108);
}

TEST(Jugada, PartidaEnDosTrozosYTrasElFinSeIgnora) {
    Partida azul = EnCombate(EdicionMini(), 1);
    azul.TurnoActual = 0;
    azul.PonerValor(7, 8, 7);
    Despacho d(azul);
    EXPECT_TRUE(d.Procesar("Jug|01,01,0").empty());
    EXPECT_EQ(Cuenta(d.Procesar("1,02,01,"), Efecto::Tipo::Caja), 1);
    EXPECT_EQ(azul.Valor(7, 7), 7);
    azul.TurnoActual = 0;
    azul.PartidaTerminada = true;
    EXPECT_TRUE(d.Procesar("Jug|01,02,01,03,01,").empty());
}

TEST(Fin, HaganadoYPasaturnoSoloDelOtroEnSuTurno) {
    Partida rojo = EnCombate(EdicionMini(), 0);
    Despacho d(rojo);
    EXPECT_TRUE(d.Procesar("Haganado|").empty());
    EXPECT_TRUE(d.Procesar("Pasaturno|").empty());
    rojo.TurnoActual = 1;
    const auto pasa = d.Procesar("Pasaturno|");
    EXPECT_EQ(Texto(pasa, Efecto::Tipo::Registro), "El otro jugador no puede mover y pasa el turno. Rojo es su turno.");
    EXPECT_EQ(rojo.TurnoActual, 0);
    rojo.TurnoActual = 1;
    const auto e = d.Procesar("Haganado|");
    ASSERT_EQ(Cuenta(e, Efecto::Tipo::Caja), 1);
    for (const auto& x : e)
        if (x.tipo == Efecto::Tipo::Caja) {
            EXPECT_EQ(x.titulo, "Ha perdido");
            EXPECT_EQ(x.texto, NombreAzul +
                                   " ha conseguido capturar la bandera, ganando la partida.\r\nPulse sobre el tablero "
                                   "para continuar.");
        }
    EXPECT_EQ(rojo.Marcador[1], 1);
    EXPECT_TRUE(rojo.PartidaTerminada);
    EXPECT_EQ(rojo.TurnoActual, 1);
    EXPECT_TRUE(d.Procesar("Haganado|").empty());
    EXPECT_EQ(rojo.Marcador[1], 1);
}
