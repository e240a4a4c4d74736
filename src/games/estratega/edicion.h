#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The two editions of the hidden-rank strategy game: every number and title
// that tells "Mini-Estratega" from "Estratega", as data.
namespace quintaval::estratega {

inline constexpr int MaxColumnas = 10;
inline constexpr int MaxFilas = 10;
inline constexpr int RangoMaximo = 13;  // 13 is an exploded bomb
inline constexpr int BombaExplotada = 13;

// The tag and the titles live here alone: the frame's texts and the game
// list are made from them.
struct Edicion {
    std::string_view Etiqueta;     // game tag of the connection check
    std::string_view NombreLista;  // the game's name in the program's list
    int NumColumnas;
    int NumFilas;
    int FilasZona;  // deployment rows per player
    int TotalPiezas;
    std::vector<std::pair<int, int>> Agua;      // (column, row) of each water cell
    std::array<int, RangoMaximo + 1> Cantidad;  // pieces per rank, index 1..13
    int AnchoColumna;                           // twips
    int AltoFila;                               // twips
    std::string_view TituloVentana;             // caption until the name is known
    std::string_view SufijoTitulo;              // after the player's name
    std::string_view TituloDespliegue;          // title of the deployment question
    std::string_view TituloOtraPartida;         // title of the replay question
    bool CajaListo;                             // box when the peer's readiness completes

    // Length of the army message, tag included.
    int LargoEjercito() const { return 6 + TotalPiezas * 4; }
    bool EsAgua(int c, int r) const {
        for (const auto& [ac, ar] : Agua)
            if (ac == c && ar == r) return true;
        return false;
    }
};

const Edicion& EdicionMini();      // "Mini-Estratega", 7 × 8, 21 pieces
const Edicion& EdicionCompleta();  // "Estratega", 10 × 10, 40 pieces

// Display name of each rank code -1..13 ("Agua", "", "Bandera" ... "Mariscal", "Bomba").
std::string_view NombreRango(int codigo);

}  // namespace quintaval::estratega
