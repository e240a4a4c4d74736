// Arbitrary peer texts, clicks, keys and answers on a naval battle without its
// window, the texts cut by the frame's splitter with the naval table. After
// every step the cells and ships it changed, the counts, the score and what
// was sent are checked; the whole of both seas at the start and at the end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "comun/separador.h"
#include "exigir.h"
#include "games/batalla_naval/partida_bar.h"
#include "interfaz_fuzz.h"
#include "lector.h"

using namespace quintaval;
using namespace quintaval::bar;

namespace {

// Steps an input plays at most, so that its work stays bounded whatever its
// length: a whole game fits (placing, the fleets and every hit take some forty),
// and a longer input would only repeat what shorter ones reach, at a fraction of
// the speed.
constexpr int PasosPorEntrada = 80;

// Mostly cells of the board, sometimes its border or beyond.
int Coordenada(LectorBytes& lector) { return lector.Byte() % 13 - 1; }

std::string_view Texto(LectorBytes& lector) { return lector.Trozo(lector.Byte() % 64); }

// Every text the rules send is one of the naval messages, well formed.
SIN_COBERTURA void ComprobarEnviado(std::string_view texto) {
    if (texto == "Listo|" || texto == "Haganado|") return;
    if (texto.starts_with("Jug|")) {
        Exigir(texto.size() == 4 + LargoInforme && DecodificarDisparo(texto.substr(4)).has_value());
        return;
    }
    Exigir(texto.starts_with("Datos|") && texto.size() == 6 + LargoFlota);
    Exigir(std::holds_alternative<FlotaRival>(DecodificarFlota(texto.substr(6))));
}

// Every text sent is checked.
class InterfazNaval : public InterfazFuzz {
public:
    using InterfazFuzz::InterfazFuzz;

protected:
    void Enviado(std::string_view texto) override { ComprobarEnviado(texto); }
};

class VistaFuzz : public VistaBAR {
public:
    void PintarCeldas(Mar, const std::vector<Celda>& celdas) override {
        for (const Celda& c : celdas) Exigir(ReglasBAR::EnTablero(c.Col, c.Fila));
    }
    void VaciarMar(Mar) override {}
    void MostrarBarcos(std::string_view texto) override { Exigir(!texto.empty()); }
    void MostrarEnvio(std::string_view) override {}
    void Sonar(Sonido) override {}
};

SIN_COBERTURA void ComprobarBarco(const Barco& b, int numero) {
    Exigir(b.Numero == numero);
    int intactas = 0;
    for (int p = 1; p <= 5; ++p) {
        intactas += b.Intactas[size_t(p)];
        if (p > b.Largo) Exigir(!b.Intactas[size_t(p)]);
    }
    Exigir(b.SinTocar == intactas && b.SinTocar >= 0 && b.SinTocar <= b.Largo);
    if (b.Largo > 0) {
        Exigir((b.Estado == "Hundido") == (b.SinTocar == 0));
        Exigir((b.Estado == "Intacto") == (b.SinTocar == b.Largo));
    }
}

// The whole of both seas and every ship.
SIN_COBERTURA void Comprobar(const ReglasBAR& r, const EstadoPartida& e, const Separador& s) {
    Exigir(e.TurnoActual == 0 || e.TurnoActual == 1);
    Exigir(e.MediosPuntos[0] >= 0 && e.MediosPuntos[1] >= 0);
    Exigir(s.Retenido().size() <= s.RetencionMaxima());
    int colocados = 0;
    for (int i = 1; i <= 17; ++i) ComprobarBarco(r.Barcos()[size_t(i)], i);
    int casillasPropias = 0;
    for (int i = 1; i <= NumBarcos; ++i) {
        const Barco& b = r.Barcos()[size_t(i)];
        Exigir(r.Huecos()[size_t(i)].Ocupado == (b.Colocado ? 1 : 0));
        if (!b.Colocado) continue;
        ++colocados;
        Exigir(ReglasBAR::EnTablero(b.Coor[1], b.Coor[2]) && ReglasBAR::EnTablero(b.Coor[3], b.Coor[4]));
        Exigir(b.Coor[1] <= b.Coor[3] && b.Coor[2] <= b.Coor[4]);
        Exigir(b.Coor[1] == b.Coor[3] || b.Coor[2] == b.Coor[4]);
        Exigir(b.Coor[3] - b.Coor[1] + b.Coor[4] - b.Coor[2] + 1 == b.Largo);
        for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
            for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) Exigir(r.Tablero()[size_t(x)][size_t(y)] == i);
        casillasPropias += b.Largo;
    }
    Exigir(r.PorColocar() == NumBarcos - colocados);
    // Firing needs the whole own fleet on the board.
    if (!r.Colocando()) Exigir(colocados == NumBarcos);
    int celdasBarco = 0;
    int celdasEnemigas = 0;
    for (int c = 0; c <= Lado; ++c)
        for (int f = 0; f <= Lado; ++f) {
            const int t = r.Tablero()[size_t(c)][size_t(f)];
            const int en = r.TableroEnemigo()[size_t(c)][size_t(f)];
            const int d = r.Disparos()[size_t(c)][size_t(f)];
            Exigir(t == 0 || (t >= 1 && t <= NumBarcos) || t == CodigoAgua);
            Exigir(en == 0 || (en >= PrimerEnemigo && en < PrimerEnemigo + NumBarcos));
            Exigir(d == 0 || d == CodigoAgua || d == CodigoImpacto);
            if (c == 0 || f == 0) Exigir(t == 0 && en == 0 && d == 0);
            celdasBarco += t >= 1 && t <= NumBarcos;
            celdasEnemigas += en != 0;
            if (d == CodigoImpacto) Exigir(en != 0);
        }
    Exigir(celdasBarco == casillasPropias);
    Exigir(celdasEnemigas == (r.FlotaRecibida() ? 22 : 0));
    int hundidos = 0;
    for (int i = PrimerEnemigo; i < PrimerEnemigo + NumBarcos; ++i)
        hundidos += r.Barcos()[size_t(i)].Estado == "Hundido";
    Exigir(r.BarcosEnemigos() == NumBarcos - hundidos);
}

// Keeps what the last check saw, so that after a step only what changed is
// looked at again; the counts the whole check adds up are carried along.
class Vigia {
public:
    // After the whole check: the starting point.
    SIN_COBERTURA void Tomar(const ReglasBAR& r) {
        Retratar(r, Antes());
        celdasBarco_ = celdasEnemigas_ = hundidos_ = 0;
        for (int c = 0; c <= Lado; ++c)
            for (int f = 0; f <= Lado; ++f) {
                celdasBarco_ += EsBarcoPropio(Antes().Mares[Propio][c][f]);
                celdasEnemigas_ += Antes().Mares[Enemigo][c][f] != 0;
            }
        const Barco* barcos = r.Barcos().data();
        for (int i = PrimerEnemigo; i < PrimerEnemigo + NumBarcos; ++i) {
            hundido_[i] = barcos[i].Estado == "Hundido";
            hundidos_ += hundido_[i];
        }
    }

    SIN_COBERTURA void ComprobarPaso(const ReglasBAR& r, const EstadoPartida& e, const Separador& s) {
        Exigir(e.TurnoActual == 0 || e.TurnoActual == 1);
        Exigir(e.MediosPuntos[0] >= 0 && e.MediosPuntos[1] >= 0);
        Exigir(s.Retenido().size() <= s.RetencionMaxima());
        Foto& ahora = fotos_[1 - actual_];
        const Foto& antes = Antes();
        Retratar(r, ahora);
        const Barco* barcos = r.Barcos().data();
        bool cambiado[18]{};
        if (std::memcmp(ahora.Barcos, antes.Barcos, sizeof ahora.Barcos) != 0) {
            for (int i = 1; i <= 17; ++i) {
                if (std::memcmp(ahora.Barcos[i], antes.Barcos[i], sizeof(Barco)) == 0) continue;
                cambiado[i] = true;
                ComprobarBarco(barcos[i], i);
                if (i < PrimerEnemigo) continue;
                const bool hundido = barcos[i].Estado == "Hundido";
                hundidos_ += int(hundido) - int(hundido_[i]);
                hundido_[i] = hundido;
            }
        }
        int colocados = 0;
        int casillasPropias = 0;
        const Hueco* huecos = r.Huecos().data();
        for (int i = 1; i <= NumBarcos; ++i) {
            const Barco& b = barcos[i];
            Exigir(huecos[i].Ocupado == (b.Colocado ? 1 : 0));
            if (!b.Colocado) continue;
            ++colocados;
            casillasPropias += b.Largo;
            if (!cambiado[i]) continue;
            const int* coor = b.Coor.data();
            Exigir(ReglasBAR::EnTablero(coor[1], coor[2]) && ReglasBAR::EnTablero(coor[3], coor[4]));
            Exigir(coor[1] <= coor[3] && coor[2] <= coor[4]);
            Exigir(coor[1] == coor[3] || coor[2] == coor[4]);
            Exigir(coor[3] - coor[1] + coor[4] - coor[2] + 1 == b.Largo);
            for (int x = coor[1]; x <= coor[3]; ++x)
                for (int y = coor[2]; y <= coor[4]; ++y) Exigir(ahora.Mares[Propio][x][y] == i);
        }
        Exigir(r.PorColocar() == NumBarcos - colocados);
        if (!r.Colocando()) Exigir(colocados == NumBarcos);
        if (std::memcmp(ahora.Mares, antes.Mares, sizeof ahora.Mares) != 0) ComprobarCeldas(r, ahora, antes);
        Exigir(celdasBarco_ == casillasPropias);
        Exigir(celdasEnemigas_ == (r.FlotaRecibida() ? 22 : 0));
        Exigir(r.BarcosEnemigos() == NumBarcos - hundidos_);
        actual_ = 1 - actual_;
    }

private:
    enum { Propio, Enemigo, Tiros };
    // The seas, and each ship as the bytes it is made of: a ship whose bytes
    // are the same has not changed (its state text lives inside it), and one
    // whose bytes differ is checked again, whatever changed.
    struct Foto {
        int Mares[3][Lado + 1][Lado + 1];
        unsigned char Barcos[18][sizeof(Barco)];
    };

    SIN_COBERTURA static bool EsBarcoPropio(int t) { return t >= 1 && t <= NumBarcos; }

    Foto& Antes() { return fotos_[size_t(actual_)]; }

    static void Retratar(const ReglasBAR& r, Foto& foto) {
        static_assert(sizeof r.Tablero() == sizeof foto.Mares[0] && sizeof r.Barcos() == sizeof foto.Barcos);
        std::memcpy(foto.Mares[Propio], r.Tablero().data(), sizeof foto.Mares[0]);
        std::memcpy(foto.Mares[Enemigo], r.TableroEnemigo().data(), sizeof foto.Mares[0]);
        std::memcpy(foto.Mares[Tiros], r.Disparos().data(), sizeof foto.Mares[0]);
        std::memcpy(foto.Barcos, static_cast<const void*>(r.Barcos().data()), sizeof foto.Barcos);
    }

    // Every cell one of the three seas changed, and the own ships over it.
    SIN_COBERTURA void ComprobarCeldas(const ReglasBAR& r, const Foto& ahora, const Foto& antes) {
        const Barco* barcos = r.Barcos().data();
        for (int c = 0; c <= Lado; ++c)
            for (int f = 0; f <= Lado; ++f) {
                const int t = ahora.Mares[Propio][c][f];
                const int en = ahora.Mares[Enemigo][c][f];
                const int d = ahora.Mares[Tiros][c][f];
                const int t0 = antes.Mares[Propio][c][f];
                const int en0 = antes.Mares[Enemigo][c][f];
                if (t == t0 && en == en0 && d == antes.Mares[Tiros][c][f]) continue;
                Exigir(t == 0 || EsBarcoPropio(t) || t == CodigoAgua);
                Exigir(en == 0 || (en >= PrimerEnemigo && en < PrimerEnemigo + NumBarcos));
                Exigir(d == 0 || d == CodigoAgua || d == CodigoImpacto);
                if (c == 0 || f == 0) Exigir(t == 0 && en == 0 && d == 0);
                if (d == CodigoImpacto) Exigir(en != 0);
                celdasBarco_ += int(EsBarcoPropio(t)) - int(EsBarcoPropio(t0));
                celdasEnemigas_ += int(en != 0) - int(en0 != 0);
                if (t == t0) continue;
                for (int i = 1; i <= NumBarcos; ++i) {
                    const Barco& b = barcos[i];
                    const int* coor = b.Coor.data();
                    if (b.Colocado && c >= coor[1] && c <= coor[3] && f >= coor[2] && f <= coor[4]) Exigir(t == i);
                }
            }
    }

    Foto fotos_[2]{};
    int actual_ = 0;
    bool hundido_[18]{};
    int celdasBarco_ = 0;
    int celdasEnemigas_ = 0;
    int hundidos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    LectorBytes lector(datos, tamano);
    EstadoPartida estado;
    estado.MiIndice = lector.Byte() & 1;
    estado.PrimerTurnoResuelto = true;
    estado.Nombre = {"Servidor       ", "Cliente        "};
    InterfazNaval interfaz(lector);
    VistaFuzz vista;
    PartidaBAR partida(estado, interfaz, vista);
    Separador separador({std::begin(MensajesBAR), std::end(MensajesBAR)});
    const auto llegar = [&](std::string_view texto) {
        const Separador::Corte corte = separador.Cortar(texto);
        for (const Mensaje& m : corte.Mensajes) partida.Recibir(m, corte.Mensajes);
    };
    partida.Reiniciar();
    Comprobar(partida.Reglas(), estado, separador);
    Vigia vigia;
    vigia.Tomar(partida.Reglas());
    for (int paso = 0; paso < PasosPorEntrada && lector.Quedan(); ++paso) {
        const ReglasBAR& r = partida.Reglas();
        const auto puntos = estado.MediosPuntos;
        switch (lector.Byte() % 8) {
        case 0:
        case 1:
        case 4: {
            const int c = Coordenada(lector);
            const int f = Coordenada(lector);
            partida.Pulsar(c, f);
            partida.MostrarCasilla(c, f);
            break;
        }
        case 2:
            if (r.PorColocar() == 0)
                partida.PulsarT();
            else
                partida.PulsarEscape();
            break;
        case 3: llegar(Texto(lector)); break;
        case 5: {
            // A shot report of the other player built from coordinates.
            const int c = Coordenada(lector);
            const int f = Coordenada(lector);
            llegar(CodificarDisparo(c, f, lector.Byte() & 1));
            break;
        }
        case 6: (void)DecodificarFlota(Texto(lector)); break;
        default:
            if (lector.Byte() & 1) {
                // A new game, as the frame starts it.
                estado.PartidaTerminada = false;
                estado.Seguir = {false, false};
                partida.Reiniciar();
            } else {
                estado.PasarTurno();
            }
            break;
        }
        vigia.ComprobarPaso(r, estado, separador);
        // A point is only won with the enemy fleet sunk, and only lost with at
        // most the last own cell afloat (its hit may come with the victory).
        if (estado.MediosPuntos[size_t(estado.MiIndice)] != puntos[size_t(estado.MiIndice)])
            Exigir(r.BarcosEnemigos() == 0);
        if (estado.MediosPuntos[size_t(estado.Otro())] != puntos[size_t(estado.Otro())])
            Exigir(r.CasillasPropiasIntactas() <= 1);
    }
    Comprobar(partida.Reglas(), estado, separador);
    Exigir(partida.Reglas().MostrarEstadoBarcos().size() > 0 && partida.Reglas().ListaPorColocar().size() > 0);
    return 0;
}
