/*
 * Supplies the two editions as constants built on first use, and the display names of the rank
 * codes. Both edition functions return a reference to a static object, so its address identifies
 * the edition and stays valid until program exit.
 */
#include "games/estratega/edicion.h"

namespace quintaval::estratega {

const Edicion& EdicionMini() {
    static const Edicion e{
        "MES",
        "Mini-Estratega",
        7,
        8,
        3,
        21,
        {{2, 4}, {6, 4}, {2, 5}, {6, 5}},
        //   -  Ban Bom Esp Exp Min Sar Ten Cap Com Cor Gen Mar Bom13
        {0, 1, 3, 1, 4, 3, 0, 2, 2, 2, 1, 1, 1, 0},
        1143,
        750,
        "QUINTAVAL - Mini - Estratega",
        " - Mini-Estratega",
        "Mini - Estratega",
        "Mini Estratega",
        true,
    };
    return e;
}

const Edicion& EdicionCompleta() {
    static const Edicion e{
        "EST",
        "Estratega",
        10,
        10,
        4,
        40,
        {{3, 5}, {4, 5}, {7, 5}, {8, 5}, {3, 6}, {4, 6}, {7, 6}, {8, 6}},
        {0, 1, 6, 1, 8, 5, 4, 4, 4, 3, 2, 1, 1, 0},
        1000,
        600,
        "QUINTAVAL - Estratega",
        " - Estratega",
        "Estratega",
        "Estratega",
        false,
    };
    return e;
}

std::string_view NombreRango(int codigo) {
    static constexpr std::string_view nombres[] = {
        "Agua",     "",        "Bandera",    "Bomba",   "Espía",   "Explorador", "Minador", "Sargento",
        "Teniente", "Capitán", "Comandante", "Coronel", "General", "Mariscal",   "Bomba",
    };
    // Index 0 belongs to code -1, hence the shift by one: code 2 reads index 3 and code 13 reads
    // index 14, both "Bomba". A code outside the range gives an empty view.
    if (codigo < -1 || codigo > RangoMaximo) return {};
    return nombres[codigo + 1];
}

}  // namespace quintaval::estratega
