// Arbitrary peer texts, clicks and shots on the naval rules, through the same
// dispatch seam the window uses; checks the boards and counts after every step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/batalla_naval/despacho_bar.h"

using namespace quintaval::bar;

namespace {

void Exigir(bool condicion) {
    if (!condicion) std::abort();
}

class Lector {
public:
    Lector(const uint8_t* datos, size_t tamano) : datos_(datos), tamano_(tamano) {}
    bool Quedan() const { return pos_ < tamano_; }
    uint8_t Byte() { return pos_ < tamano_ ? datos_[pos_++] : 0; }
    // Mostly cells of the board, sometimes its border or beyond.
    int Coordenada() { return Byte() % 13 - 1; }
    std::string Texto() {
        const size_t largo = Byte() % 64;
        std::string s;
        while (s.size() < largo && Quedan()) s += static_cast<char>(Byte());
        return s;
    }

private:
    const uint8_t* datos_;
    size_t tamano_;
    size_t pos_ = 0;
};

void ComprobarBarco(const Barco& b, int numero) {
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

void Comprobar(const ReglasBAR& r, const EstadoMarco& m, const DespachoBAR& d) {
    Exigir(m.TurnoActual == 0 || m.TurnoActual == 1);
    Exigir(m.Marcador[0] >= 0 && m.Marcador[1] >= 0);
    Exigir(d.Cola().size() <= DespachoBAR::ColaMaxima);
    int colocados = 0;
    for (int i = 1; i <= 17; ++i) ComprobarBarco(r.Barcos[size_t(i)], i);
    int casillasPropias = 0;
    for (int i = 1; i <= NumBarcos; ++i) {
        const Barco& b = r.Barcos[size_t(i)];
        Exigir(r.Huecos[size_t(i)].Ocupado == (b.Colocado ? 1 : 0));
        if (!b.Colocado) continue;
        ++colocados;
        Exigir(ReglasBAR::EnTablero(b.Coor[1], b.Coor[2]) && ReglasBAR::EnTablero(b.Coor[3], b.Coor[4]));
        Exigir(b.Coor[1] <= b.Coor[3] && b.Coor[2] <= b.Coor[4]);
        Exigir(b.Coor[1] == b.Coor[3] || b.Coor[2] == b.Coor[4]);
        Exigir(b.Coor[3] - b.Coor[1] + b.Coor[4] - b.Coor[2] + 1 == b.Largo);
        for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
            for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) Exigir(r.Tablero[size_t(x)][size_t(y)] == i);
        casillasPropias += b.Largo;
    }
    Exigir(r.PorColocar == NumBarcos - colocados);
    int celdasBarco = 0;
    int celdasEnemigas = 0;
    for (int c = 0; c <= Lado; ++c)
        for (int f = 0; f <= Lado; ++f) {
            const int t = r.Tablero[size_t(c)][size_t(f)];
            const int e = r.TableroEnemigo[size_t(c)][size_t(f)];
            const int s = r.Disparos[size_t(c)][size_t(f)];
            Exigir(t == 0 || (t >= 1 && t <= NumBarcos) || t == CodigoAgua);
            Exigir(e == 0 || (e >= PrimerEnemigo && e < PrimerEnemigo + NumBarcos));
            Exigir(s == 0 || s == CodigoAgua || s == CodigoImpacto);
            if (c == 0 || f == 0) Exigir(t == 0 && e == 0 && s == 0);
            celdasBarco += t >= 1 && t <= NumBarcos;
            celdasEnemigas += e != 0;
            if (s == CodigoImpacto) Exigir(e != 0);
        }
    Exigir(celdasBarco == casillasPropias);
    Exigir(celdasEnemigas == (r.FlotaRecibida() ? 22 : 0));
    int hundidos = 0;
    for (int i = PrimerEnemigo; i < PrimerEnemigo + NumBarcos; ++i) hundidos += r.Barcos[size_t(i)].Estado == "Hundido";
    Exigir(r.BarcosEnemigos == NumBarcos - hundidos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    Lector lector(datos, tamano);
    ReglasBAR reglas;
    DespachoBAR despacho;
    EstadoMarco marco;
    marco.MiIndice = lector.Byte() & 1;
    while (lector.Quedan()) {
        switch (lector.Byte() % 8) {
            case 0:
            case 1: {
                const int c = lector.Coordenada();
                const int f = lector.Coordenada();
                const Colocacion res = reglas.Colocar(c, f);
                if (res.Resultado == ResultadoColocar::PreguntarQuitar && (lector.Byte() & 1))
                    reglas.QuitarBarco(res.Barco);
                (void)reglas.MostrarCasilla(c, f);
                break;
            }
            case 2:
                if (reglas.Colocando && reglas.PorColocar == 0) {  // the fleet is sent
                    const std::string flota = reglas.CodificarFlota();
                    Exigir(flota.size() == 41 && std::holds_alternative<FlotaRival>(DecodificarFlota(flota.substr(6))));
                    reglas.Colocando = false;
                    reglas.Listo[size_t(marco.MiIndice)] = true;
                    reglas.Esperando = !reglas.AmbosListos();
                } else {
                    reglas.BorrarInicio();
                }
                break;
            case 3: {
                const std::string texto = despacho.Reensamblar(lector.Texto());
                DespachoBAR::RamaListo(texto, reglas, marco);
                DespachoBAR::RamaHaganado(texto, reglas, marco);
                DespachoBAR::RamaJug(texto, reglas, marco);
                DespachoBAR::RamaDatos(texto, reglas, marco);
                break;
            }
            case 4: {
                const int c = lector.Coordenada();
                const int f = lector.Coordenada();
                const Disparo d = reglas.Disparar(c, f, marco);
                if (!d.Informe.empty()) Exigir(DecodificarDisparo(std::string_view(d.Informe).substr(4)).has_value());
                break;
            }
            case 5: {
                // A shot report of the other player built from coordinates.
                const int c = lector.Coordenada();
                const int f = lector.Coordenada();
                const std::string informe = CodificarDisparo(c, f, lector.Byte() & 1);
                DespachoBAR::RamaJug(despacho.Reensamblar(informe), reglas, marco);
                break;
            }
            case 6:
                (void)DecodificarFlota(lector.Texto());
                break;
            default:
                if (lector.Byte() & 1) {
                    reglas.Reiniciar();
                    marco.PartidaTerminada = false;
                } else {
                    marco.TurnoActual = 1 - marco.TurnoActual;
                }
                break;
        }
        Comprobar(reglas, marco, despacho);
    }
    Exigir(reglas.MostrarEstadoBarcos().size() > 0 && reglas.ListaPorColocar().size() > 0);
    return 0;
}
