#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "comun/estado_partida.h"
#include "comun/separador.h"
#include "games/batalla_naval/mensajes_bar.h"
#include "games/batalla_naval/partida_bar.h"
#include "games/batalla_naval/reglas_bar.h"
#include "support/interfaz_grabada.h"

namespace quintaval::bar::pruebas {

using quintaval::bar::ReglasBAR;

struct Tramo {
    int c0, r0, c1, r1;
};

// A legal fleet in slot order: carrier A1-E1, battleship G1-J1, submarines A3-C3,
// E3-G3, I3-I5, destroyers C7-D7 and A9-B9.
inline const std::array<Tramo, 7> FlotaNormal{Tramo{1, 1, 5, 1}, Tramo{7, 1, 10, 1}, Tramo{1, 3, 3, 3},
                                              Tramo{5, 3, 7, 3}, Tramo{9, 3, 9, 5},  Tramo{3, 7, 4, 7},
                                              Tramo{1, 9, 2, 9}};

inline void Colocar(ReglasBAR& r, const Tramo& t) {
    r.Colocar(t.c0, t.r0);
    r.Colocar(t.c1, t.r1);
}

template <typename Flota>
void ColocarFlota(ReglasBAR& r, const Flota& flota) {
    for (const Tramo& t : flota) Colocar(r, t);
}

// The 35 characters after "Datos|" for groups (slot code, four coordinates).
inline std::string Grupos(const std::vector<std::array<int, 5>>& grupos) {
    std::string s;
    for (const auto& g : grupos)
        for (int v : g) s += static_cast<char>(v + 40);
    return s;
}

inline std::vector<std::array<int, 5>> GruposNormales() {
    std::vector<std::array<int, 5>> g;
    for (int i = 0; i < 7; ++i) {
        const Tramo& t = FlotaNormal[size_t(i)];
        g.push_back({11 + i, t.c0, t.r0, t.c1, t.r1});
    }
    return g;
}

// The shared recording interface as these tests read it: boxes and questions
// in one list, the log as it stands, and each forgotten on its own.
class InterfazPrueba : public quintaval::pruebas::InterfazGrabada {
public:
    using Tipo = quintaval::pruebas::Dicho::Tipo;

    // Boxes and questions alike, in order, since the last OlvidarCajas.
    std::vector<std::string> CajasYPreguntas() const {
        std::vector<std::string> t;
        for (std::size_t i = desdeCajas_; i < Dichos.size(); ++i)
            if (Dichos[i].tipo == Tipo::Caja || Dichos[i].tipo == Tipo::Pregunta) t.push_back(Dichos[i].texto);
        return t;
    }
    // The log lines since the last OlvidarRegistro; a clearing drops what came before it.
    std::vector<std::string> Registro() const {
        std::vector<std::string> t;
        for (std::size_t i = desdeRegistro_; i < Dichos.size(); ++i) {
            if (Dichos[i].tipo == Tipo::LimpiarRegistro) t.clear();
            if (Dichos[i].tipo == Tipo::Registro) t.push_back(Dichos[i].texto);
        }
        return t;
    }
    void OlvidarCajas() { desdeCajas_ = Dichos.size(); }
    void OlvidarRegistro() { desdeRegistro_ = Dichos.size(); }

private:
    std::size_t desdeCajas_ = 0;
    std::size_t desdeRegistro_ = 0;
};

// The boards as the window would draw them, and the sounds played.
class VistaPrueba : public quintaval::bar::VistaBAR {
public:
    void PintarCeldas(quintaval::bar::Mar mar, const std::vector<quintaval::bar::Celda>& celdas) override {
        for (const auto& c : celdas)
            if (ReglasBAR::EnTablero(c.Col, c.Fila)) Celda(mar, c.Col, c.Fila) = c.Texto;
    }
    void VaciarMar(quintaval::bar::Mar mar) override {
        for (auto& columna : mares[size_t(mar)]) columna.fill({});
    }
    void MostrarBarcos(std::string_view texto) override { barcos = texto; }
    void MostrarEnvio(std::string_view texto) override { envio = texto; }
    void Sonar(quintaval::bar::Sonido sonido) override { sonidos.push_back(sonido); }

    std::string& Celda(quintaval::bar::Mar mar, int c, int r) { return mares[size_t(mar)][size_t(c)][size_t(r)]; }

    std::array<std::array<std::array<std::string, 11>, 11>, 2> mares;
    std::string barcos, envio;
    std::vector<quintaval::bar::Sonido> sonidos;
};

// One side of a naval battle without its window: player `yo`, the other to
// fire first, the texts received cut as the frame cuts them.
struct PartidaPrueba {
    explicit PartidaPrueba(int yo = 1) {
        estado.MiIndice = yo;
        estado.TurnoActual = 1 - yo;
        estado.PrimerTurnoResuelto = true;
        estado.Nombre = {"Ana            ", "Luis           "};
        partida.Reiniciar();
    }

    void Llegar(std::string_view texto) {
        const quintaval::Separador::Corte corte = separador.Cortar(texto);
        for (const quintaval::Mensaje& m : corte.Mensajes) partida.Recibir(m, corte.Mensajes);
    }
    // Places the normal fleet with clicks and sends it; the other's fleet and
    // readiness follow when `rival` is set.
    void ColocarYEnviar(bool rival) {
        for (const Tramo& t : FlotaNormal) {
            partida.Pulsar(t.c0, t.r0);
            partida.Pulsar(t.c1, t.r1);
        }
        if (rival) Llegar("Datos|" + Grupos(GruposNormales()) + "Listo|");
    }
    const ReglasBAR& Reglas() const { return partida.Reglas(); }

    quintaval::EstadoPartida estado;
    InterfazPrueba interfaz;
    VistaPrueba vista;
    quintaval::bar::PartidaBAR partida{estado, interfaz, vista};
    quintaval::Separador separador{{std::begin(quintaval::bar::MensajesBAR), std::end(quintaval::bar::MensajesBAR)}};
};

}  // namespace quintaval::bar::pruebas
