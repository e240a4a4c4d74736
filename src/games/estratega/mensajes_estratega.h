// The strategy messages on the wire, for both editions: their table for the
// frame's splitter, and the encoders and decoders of their data. Plain C++;
// texts are UTF-8.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun/compromiso.h"
#include "comun/separador.h"
#include "games/estratega/edicion.h"

namespace quintaval::estratega {

enum class EtiquetaEstratega {
    Listo,
    Haganado,
    Jugada,
    Datos,
    Pasaturno,
    // Only once both copies agreed on fair play:
    Compromisos,  // the army committed to, cell by cell, instead of "Datos|"
    Ataque,       // an attack, with the attacker shown
    Defensa,      // the attacked piece shown
    Apertura,     // at the end, the whole army shown
};

// Five "00," fields after "Jug|".
inline constexpr int LargoJugada = 15;
// A piece shown: its cell value as "000," and its salt.
inline constexpr int LargoFichaAbierta = 4 + int(LargoTextoSal);
// Four "00," fields and the attacker shown.
inline constexpr int LargoAtaque = 12 + LargoFichaAbierta;

// The messages in the order of EtiquetaEstratega, as the sender writes them:
// "Jug|" and its five fields, "Datos|" and four characters a piece (its length
// is the edition's: MensajesEstratega fills it in), the rest bare. Readiness
// and the captured flag go before the replay answers of the same text, the
// rest after them. An army, and its readiness, may come while this side is
// still settling who starts.
inline constexpr TipoMensaje FormasEstratega[] = {
    {.Clave = "Listo|", .Forma = FormaMensaje::Fija, .Orden = OrdenAntesDeSeguir, .AntesDelPrimerTurno = true},
    {.Clave = "Haganado|", .Forma = FormaMensaje::Fija, .Orden = OrdenAntesDeSeguir + 1},
    {.Clave = "Jug|", .Forma = FormaMensaje::Fija, .Largo = LargoJugada, .Orden = OrdenTrasSeguir},
    {.Clave = "Datos|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasSeguir + 1, .AntesDelPrimerTurno = true},
    {.Clave = "Pasaturno|", .Forma = FormaMensaje::Fija, .Orden = OrdenTrasSeguir + 2},
    // Fair play. The defence that shows a flag, and the army shown at the end,
    // go before a replay answer of the same text, as the captured flag does.
    {.Clave = "Compromisos|",
     .Forma = FormaMensaje::Fija,
     .Orden = OrdenTrasSeguir + 3,
     .AntesDelPrimerTurno = true,
     .Negociado = true},
    {.Clave = "Ataque|",
     .Forma = FormaMensaje::Fija,
     .Largo = LargoAtaque,
     .Orden = OrdenTrasSeguir + 4,
     .Negociado = true},
    {.Clave = "Defensa|",
     .Forma = FormaMensaje::Fija,
     .Largo = LargoFichaAbierta,
     .Orden = OrdenAntesDeSeguir + 2,
     .Negociado = true},
    {.Clave = "Apertura|", .Forma = FormaMensaje::Fija, .Orden = OrdenAntesDeSeguir + 3, .Negociado = true},
};

static_assert(std::size(FormasEstratega) == std::size_t(EtiquetaEstratega::Apertura) + 1);

// The table of an edition, in the order of EtiquetaEstratega.
std::vector<TipoMensaje> MensajesEstratega(const Edicion& ed);

constexpr std::string_view TextoEtiqueta(EtiquetaEstratega e) { return FormasEstratega[std::size_t(e)].Clave; }
// The tag of a message of the table; nullopt for any other.
std::optional<EtiquetaEstratega> EtiquetaDe(const Mensaje& mensaje);

// A whole number at the start of a field, or nullopt; no digits read as 0.
std::optional<int> EnteroDeCampo(std::string_view campo);

// A move or attack; resultado is the attack code (0 attacker destroyed, 1
// attacker wins or plain move, 2 both destroyed, 3 flag).
struct Jugada {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    int resultado = 1;
};

// "Jug|" followed by five "00," fields.
std::string CodificarJugada(const Jugada& j);
// The fields after "Jug|", in the sender's orientation: four whole numbers, then
// the code, whose resultado is -1 when it is none of 0, 1 and 2. Nothing is
// checked against a board.
std::optional<Jugada> DecodificarJugada(std::string_view campos);

// "Datos|" and each value as three digits and a comma.
std::string CodificarEjercito(const std::vector<int>& valores);

// ---- Fair play ----

// A piece shown: its cell value, as committed, and the salt of its commitment.
struct FichaAbierta {
    int valor = 0;
    Sal sal{};
};

// What a commitment to a piece binds: the edition, the owner and the field of
// his army message the piece stood on; and the value as three digits.
std::string ContextoFicha(const Edicion& ed, int dueno, int campo);
std::string TextoValor(int valor);

// "105," and the salt; read back only in exactly that shape.
std::string CodificarFicha(const FichaAbierta& f);
std::optional<FichaAbierta> DecodificarFicha(std::string_view campos);

// "Compromisos|" and one commitment a field; read back as TotalPiezas commitments.
std::string CodificarCompromisos(const std::vector<std::string>& compromisos);
std::optional<std::vector<std::string>> DecodificarCompromisos(std::string_view campos, const Edicion& ed);

// "Ataque|", the four cells of "Jug|" and the attacker shown.
std::string CodificarAtaque(const Jugada& j, const FichaAbierta& atacante);
struct AtaqueRecibido {
    Jugada jugada;
    FichaAbierta atacante;
};
std::optional<AtaqueRecibido> DecodificarAtaque(std::string_view campos);

// "Defensa|" and the attacked piece shown.
std::string CodificarDefensa(const FichaAbierta& defensor);

// "Apertura|" and every piece of the army message shown, in its order.
std::string CodificarApertura(const std::vector<FichaAbierta>& fichas);
std::optional<std::vector<FichaAbierta>> DecodificarApertura(std::string_view campos, const Edicion& ed);

}  // namespace quintaval::estratega
