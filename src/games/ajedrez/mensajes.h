// The chess messages on the wire: their tags in the dispatcher's order and typed
// decoders for their data. Plain C++; texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "games/ajedrez/posicion.h"

namespace quintaval::ajedrez {

enum class EtiquetaAjedrez : int16_t {
    Jugada, JMate, Abandona, SolTablas, SolTablasSi, SolTablasNo,
    CargPartida, CargPSi, CargPNo, DatosPartida, CargPTurnos, ModoLibre,
};

// The twelve tags in the order the dispatcher tests them.
inline constexpr std::array<std::string_view, 12> kEtiquetasAjedrez = {
    "JUG|", "JMate|", "Abandona|", "SolTablas|", "SolTablasSi|", "SolTablasNo|",
    "cargpartida|", "cargpsi|", "cargpno|", "datospartida|", "cargpturnos|", "modolibre|",
};

inline std::string_view TextoEtiqueta(EtiquetaAjedrez e) { return kEtiquetasAjedrez[static_cast<std::size_t>(e)]; }

// Whether the tag occurs anywhere in the received text (case-sensitive).
inline bool Contiene(std::string_view texto, EtiquetaAjedrez e) {
    return texto.find(TextoEtiqueta(e)) != std::string_view::npos;
}

// The data of a message, taken from the fixed position after its tag counted from the
// start of the text, whatever stands before the tag.
std::string_view DatosDe(std::string_view texto, EtiquetaAjedrez e);

// "JUG|" data: six fields split at single spaces; the four coordinates 1..8 and the
// promotion 0 or 2..5; field 5 is not read.
struct JugadaRecibida {
    Casilla Origen;
    Casilla Destino;
    int16_t Promocion = 0;
};
std::optional<JugadaRecibida> DecodificarJugada(std::string_view datos);
// "JUG|5 2 5 4 False 0" for e2-e4.
std::string CodificarJugada(Casilla origen, Casilla destino, bool alPaso, int promocion);

// "cargpturnos|" data: who has White, the colour to move and who is on turn, each 0 or 1.
struct TurnosRecibidos {
    int16_t JugadorBlancas = 0;
    int16_t ColorMueve = 0;
    int16_t TurnoActual = 0;
};
std::optional<TurnosRecibidos> DecodificarTurnos(std::string_view datos);
std::string CodificarTurnos(const TurnosRecibidos& turnos);

// "cargpartida|" data: the file's name as sent, cut to a length a message box can show.
std::string DecodificarFichero(std::string_view datos);

// Puts back together chess messages that TCP split: a move or a turns message
// cut inside its fields, or a tag cut at the end of a text, is held back and put
// in front of the next text. Texts that run to their end (a file name, a
// position) are never held, nor is anything once the held text grows large.
class RecomposicionAjedrez {
public:
    std::string Recomponer(std::string_view recibido);
    const std::string& Retenido() const { return retenido_; }
    void Vaciar() { retenido_.clear(); }

    static constexpr std::size_t kMaximo = 4096;

private:
    std::string retenido_;
};

}  // namespace quintaval::ajedrez
