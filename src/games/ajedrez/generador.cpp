/*
 * Generates legal chess moves on 64-bit sets of squares, where bit 0 is a1, bit 7 is h1 and bit 63
 * is h8. PasarABits turns a game position into such sets and refuses those the generator cannot
 * handle; Generar then works out checks and pins first and hands legal moves to a receiver that
 * counts, lists or masks them. Perft alternates Generar with Hacer, which plays a listed move on a
 * copy of the board. All of it reads the shared attack tables, so the entry points call
 * TablasListas before anything else.
 */
#include "games/ajedrez/generador.h"

#include <bit>
#include <vector>

namespace quintaval::ajedrez {

namespace {

using Bits = uint64_t;

// The square must be 0 to 63, since a shift by 64 is undefined; the value 64 that means no en
// passant square has to be tested before it gets here.
constexpr Bits Bit(int casilla) { return Bits{1} << casilla; }
// An empty set gives 64, which is no square, so callers ask only while the set has a bit left.
int Primera(Bits b) { return std::countr_zero(b); }
int Cuenta(Bits b) { return std::popcount(b); }

constexpr Bits ColumnaA = 0x0101010101010101ULL;
constexpr Bits ColumnaH = ColumnaA << 7;
constexpr Bits Fila1 = 0xFFULL;
constexpr Bits Fila8 = Fila1 << 56;

// The order is fixed by PasarABits, which takes the kind from the last digit of a piece code minus
// one, and by Hacer, whose capture loop runs over the kinds before Rey.
enum Tipo : int { Peon = 0, Torre = 1, Caballo = 2, Alfil = 3, Dama = 4, Rey = 5 };

constexpr int Rectas[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int Diagonales[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int Saltos[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// One lookup gives a slider's attacks: the blockers that matter, times a number found so that
// no two blocker sets with different attacks meet, pick the entry.
struct Magia {
    Bits Mascara = 0;
    Bits Numero = 0;
    const Bits* Ataques = nullptr;
    int Desplazamiento = 0;
    // Pieces outside the mask are dropped before the product. A rook on a1 has 12 mask bits, so
    // the shift is 52 and the index stays below 4096. The result includes the first blocker in
    // each direction whatever its colour; callers remove their own pieces.
    Bits De(Bits ocupadas) const { return Ataques[((ocupadas & Mascara) * Numero) >> Desplazamiento]; }
};

struct Tablas {
    Bits Caballo[64];
    Bits Rey[64];
    Bits Peon[2][64];      // squares a pawn of that colour on the square attacks
    // Zero for two squares that share no row, column or diagonal, and also for neighbours, so a
    // check by a knight or from an adjacent square cannot be blocked.
    Bits Entre[64][64];    // squares strictly between two squares on one line
    Bits Linea[64][64];    // the whole line through two squares, both included
    uint8_t Enroques[64];  // the rights kept when a piece leaves or reaches the square
    Magia Torres[64];
    Magia Alfiles[64];
    // Sum over the squares of two to the number of mask bits: for rooks 4 corners of 4096, 24
    // other edge squares of 2048 and 36 inner ones of 1024 make 102400.
    Bits AtaquesTorre[102400];
    Bits AtaquesAlfil[5248];
};

// All zero until PrepararTablas, with no code at start-up: clearing the magics
// there would bring pages of these tables into memory in every run, chess or not.
constinit Tablas tablas{};

bool Dentro(int col, int fila) { return col >= 0 && col < 8 && fila >= 0 && fila < 8; }

// Walks each direction until the edge or the first occupied square, which is included. This slow
// form fills the tables; move generation uses the lookups instead.
Bits Rayos(int casilla, Bits ocupadas, const int (*direcciones)[2]) {
    Bits ataques = 0;
    for (int d = 0; d < 4; ++d) {
        int c = casilla % 8 + direcciones[d][0];
        int f = casilla / 8 + direcciones[d][1];
        while (Dentro(c, f)) {
            ataques |= Bit(f * 8 + c);
            if (ocupadas & Bit(f * 8 + c)) break;
            c += direcciones[d][0];
            f += direcciones[d][1];
        }
    }
    return ataques;
}

// Column and row are tested separately, so a jump off one side of the board is dropped instead of
// wrapping round to the next row.
Bits Saltando(int casilla, const int (*saltos)[2], int cuantos) {
    Bits destinos = 0;
    for (int i = 0; i < cuantos; ++i) {
        const int c = casilla % 8 + saltos[i][0];
        const int f = casilla / 8 + saltos[i][1];
        if (Dentro(c, f)) destinos |= Bit(f * 8 + c);
    }
    return destinos;
}

// Numbers found by the search below with its fixed seed, so that the tables fill at once.
constexpr Bits NumerosTorre[64] = {
    0x1080004008801020ULL, 0x0840092002C03000ULL, 0x1900200010400900ULL, 0x0880100008000480ULL, 0x4200100420080200ULL,
    0x8100020100080400ULL, 0x0200040110886200ULL, 0x0200008040220411ULL, 0x0404800084400220ULL, 0x0000401000402000ULL,
    0x0086001081220440ULL, 0x0408800800100280ULL, 0x000A001201040820ULL, 0x8848800200840080ULL, 0x4001000100040200ULL,
    0x0442000102105084ULL, 0x9080010020804100ULL, 0x0040404000201009ULL, 0x0000808010002009ULL, 0x2200090021D00100ULL,
    0x0008008008040080ULL, 0x0004004002010040ULL, 0x0011040008015042ULL, 0x00000A0001768104ULL, 0x0000800080204009ULL,
    0x2010004140002001ULL, 0x9800200280100080ULL, 0x1000100080080080ULL, 0x0442000A00049020ULL, 0x2100040080020080ULL,
    0x0800120400900148ULL, 0x0010040A00128541ULL, 0x2800804000800030ULL, 0x1010002000400041ULL, 0x4000200011004100ULL,
    0x0610008410800800ULL, 0x0400802402800800ULL, 0xC100020080800400ULL, 0x0002000802000401ULL, 0x0182085882000401ULL,
    0x0220204000808000ULL, 0x2860100040024022ULL, 0x0001002004110040ULL, 0x99101042000A0020ULL, 0x0004080004008080ULL,
    0x0010040002008080ULL, 0x2012004881020004ULL, 0x8300842444820011ULL, 0x0088403882010200ULL, 0x0820400080210100ULL,
    0x0110910040A00300ULL, 0x0801100280080480ULL, 0x0242009008200600ULL, 0x1002000489500200ULL, 0x0040800200010080ULL,
    0x0091800041000080ULL, 0x0000209300488001ULL, 0x04C1002414824001ULL, 0x020020000B001041ULL, 0x7000100004200901ULL,
    0x8002002004100802ULL, 0x30010002084C0007ULL, 0x0888221800813004ULL, 0x4000002840840112ULL,
};
constexpr Bits NumerosAlfil[64] = {
    0xA010041108003100ULL, 0x006082020A002900ULL, 0x6810010619200000ULL, 0x08281A0520000408ULL, 0x0001104001000400ULL,
    0x0018901008048400ULL, 0x00040A0210245280ULL, 0x000200210808A402ULL, 0x9140048410821200ULL, 0x0800091010820041ULL,
    0x20504804832202C0ULL, 0x0100091401081000ULL, 0x8021011140000012ULL, 0x0810020804450400ULL, 0x208B0542109008A2ULL,
    0x0080084A08040204ULL, 0x0040E2A80811244CULL, 0x2505022008008108ULL, 0x0430220100420040ULL, 0x010A040420220040ULL,
    0x1105000290400000ULL, 0x0093001200822120ULL, 0x4000A62048043004ULL, 0x280120048A015004ULL, 0x006090002A020814ULL,
    0x44042000240800D0ULL, 0x01102800040A4400ULL, 0x1004080080220040ULL, 0x0001001011004024ULL, 0x0010044000805040ULL,
    0x0914041200820100ULL, 0x0004821012821480ULL, 0x0024040500C05021ULL, 0x0088611002080200ULL, 0x0116080A00040020ULL,
    0x4000020080080080ULL, 0x2450450140840040ULL, 0x0000880201484100ULL, 0x0222020404020092ULL, 0x8081110600002E00ULL,
    0x2842101105000801ULL, 0x1100809008001025ULL, 0x00020202221C0400ULL, 0x0422014022009020ULL, 0x0210046102100C00ULL,
    0xC004008082029102ULL, 0x00AA461801101200ULL, 0x0404080080201108ULL, 0x020542108C205002ULL, 0x0410544804100100ULL,
    0x0040910841100000ULL, 0x0400200042021100ULL, 0x00004204850400C0ULL, 0x0200100410A42102ULL, 0x1040020801210102ULL,
    0x0805040410420000ULL, 0x2884804130100200ULL, 0x800C262201242000ULL, 0x1058000194108800ULL, 0x0014221054420204ULL,
    0x0104000012A02200ULL, 0x0200881003300100ULL, 0x0140400202840100ULL, 0x0402020801010201ULL,
};

// Must never be zero: the shifts and xors in Azar would keep it at zero and each number drawn
// would be zero too.
uint64_t semilla = 0x9E3779B97F4A7C15ULL;
uint64_t Azar() {
    semilla ^= semilla >> 12;
    semilla ^= semilla << 25;
    semilla ^= semilla >> 27;
    return semilla * 2685821657736338717ULL;
}

// Fills each square's part of the table with its known number; should one not fit, looks for
// another, sparse numbers first.
void LlenarMagias(Magia* magias, Bits* tabla, const int (*direcciones)[2], const Bits* numeros) {
    std::vector<Bits> ocupaciones(4096), ataques(4096);
    // Holds the number of the last try that wrote each entry. An entry marked with an older try
    // counts as empty, so nothing has to be cleared between candidates or squares.
    std::vector<int> vista(4096, 0);
    int intento = 0;
    Bits* libre = tabla;
    for (int casilla = 0; casilla < 64; ++casilla) {
        // The edge squares block nothing beyond them, so they stay out of the key.
        const Bits bordes =
            ((Fila1 | Fila8) & ~(Fila1 << (casilla / 8 * 8))) | ((ColumnaA | ColumnaH) & ~(ColumnaA << (casilla % 8)));
        Magia& m = magias[casilla];
        // With an empty board the rays reach the edge; removing the edge squares leaves those
        // whose occupation changes the result. A rook on a1 keeps b1 to g1 and a2 to a7.
        m.Mascara = Rayos(casilla, 0, direcciones) & ~bordes;
        m.Desplazamiento = 64 - Cuenta(m.Mascara);
        m.Ataques = libre;
        std::size_t cuantas = 0;
        Bits b = 0;
        // Steps through every subset of the mask, the empty one first, and ends on returning to
        // it. With mask 1010 the subtraction gives 0000, 0010, 1000, 1010 and then 0000 again.
        do {
            ocupaciones[cuantas] = b;
            ataques[cuantas++] = Rayos(casilla, b, direcciones);
            b = (b - m.Mascara) & m.Mascara;
        } while (b != 0);
        // The stored number is the first candidate. Joining three random numbers with AND leaves
        // about one bit in eight set, which suits these products. The loop ends only when a number
        // fits.
        for (Bits numero = numeros[casilla];; numero = Azar() & Azar() & Azar()) {
            // A cheap filter before the full trial: a product with few bits in its top byte
            // spreads the index badly. The continue still draws the next number.
            if (Cuenta((m.Mascara * numero) >> 56) < 6) continue;
            ++intento;
            bool vale = true;
            for (std::size_t i = 0; i < cuantas && vale; ++i) {
                const std::size_t indice = static_cast<std::size_t>((ocupaciones[i] * numero) >> m.Desplazamiento);
                if (vista[indice] < intento) {
                    vista[indice] = intento;
                    libre[indice] = ataques[i];
                } else {
                    // Two blocker sets may share an entry when their attacks are equal; a
                    // different attack set rejects the number.
                    vale = libre[indice] == ataques[i];
                }
            }
            if (vale) {
                m.Numero = numero;
                break;
            }
        }
        // Each square takes exactly as many entries as its mask has subsets, so the parts lie end
        // to end and fill the table.
        libre += cuantas;
    }
}

void PrepararTablas() {
    for (int s = 0; s < 64; ++s) {
        tablas.Caballo[s] = Saltando(s, Saltos, 8);
        constexpr int Vecinas[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        tablas.Rey[s] = Saltando(s, Vecinas, 8);
        constexpr int PeonBlanco[2][2] = {{-1, 1}, {1, 1}};
        constexpr int PeonNegro[2][2] = {{-1, -1}, {1, -1}};
        // Index 0 is White, whose pawns attack towards higher rows, and index 1 is Black. Squares
        // on the last rows get entries too, because Atacantes looks up from any square.
        tablas.Peon[0][s] = Saltando(s, PeonBlanco, 2);
        tablas.Peon[1][s] = Saltando(s, PeonNegro, 2);
        tablas.Enroques[s] = 15;
    }
    // Bits 1 and 2 are White's short and long castling, 4 and 8 Black's. A king's home square
    // clears both of its side's rights, a rook's corner just one.
    tablas.Enroques[4] = 15 & ~3;
    tablas.Enroques[7] = 15 & ~1;
    tablas.Enroques[0] = 15 & ~2;
    tablas.Enroques[60] = 15 & ~12;
    tablas.Enroques[63] = 15 & ~4;
    tablas.Enroques[56] = 15 & ~8;
    LlenarMagias(tablas.Torres, tablas.AtaquesTorre, Rectas, NumerosTorre);
    LlenarMagias(tablas.Alfiles, tablas.AtaquesAlfil, Diagonales, NumerosAlfil);
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            tablas.Entre[a][b] = tablas.Linea[a][b] = 0;
            if (a == b) continue;
            for (const auto* direcciones : {Rectas, Diagonales}) {
                if (!(Rayos(a, 0, direcciones) & Bit(b))) continue;
                // Each ray stops at the other square, so what both share lies strictly between:
                // for a1 and a4, a2 and a3. On an empty board the shared rays plus the two ends
                // give the whole line, here the entire a column.
                tablas.Entre[a][b] = Rayos(a, Bit(b), direcciones) & Rayos(b, Bit(a), direcciones);
                tablas.Linea[a][b] = (Rayos(a, 0, direcciones) & Rayos(b, 0, direcciones)) | Bit(a) | Bit(b);
            }
        }
    }
}

void TablasListas() {
    // A local static is initialised once, on the first call, and the language makes other threads
    // wait for it. Before that the Ataques pointers are null, so no lookup may come earlier.
    static const bool listas = (PrepararTablas(), true);
    (void)listas;
}

Bits AtaquesTorre(int casilla, Bits ocupadas) { return tablas.Torres[casilla].De(ocupadas); }
Bits AtaquesAlfil(int casilla, Bits ocupadas) { return tablas.Alfiles[casilla].De(ocupadas); }

// Pieces of colour `ellos` that attack the square, with the given squares occupied.
Bits Atacantes(const TableroBits& t, int ellos, int casilla, Bits ocupadas) {
    // Looks outwards from the square: a piece of some kind attacks it if the same kind standing on
    // it would attack that piece. Pawns are not symmetric, so the other colour's table is used: a
    // white pawn on e4 attacks d5, and a black pawn on d5 attacks e4. Removing a piece from
    // `ocupadas` opens lines but does not stop it attacking; that takes its bit in Colores.
    const Bits suyas = t.Colores[ellos];
    const Bits damas = t.Tipos[Dama];
    return ((tablas.Peon[1 - ellos][casilla] & t.Tipos[Peon]) | (tablas.Caballo[casilla] & t.Tipos[Caballo]) |
            (tablas.Rey[casilla] & t.Tipos[Rey]) | (AtaquesTorre(casilla, ocupadas) & (t.Tipos[Torre] | damas)) |
            (AtaquesAlfil(casilla, ocupadas) & (t.Tipos[Alfil] | damas))) &
           suyas;
}

enum Especial : uint8_t { Normal, Doble, AlPaso, Enroque, Promocion };

template <int Nos>
constexpr Bits Adelante(Bits b) {
    return Nos == 0 ? b << 8 : b >> 8;
}

// The legal moves of the side `Nos`, handed to the receiver: `Piezas(origen, destinos, tipo)`
// for a piece's ordinary moves, `Peones(destinos, salto, especial)` for pawn moves whose
// origin is the target minus `salto`, both as sets of targets.
template <int Nos, typename Receptor>
void Generar(const TableroBits& t, Receptor& r) {
    // Needs one king a side, placed where Reyes says, and the side not to move out of check, as
    // PasarABits ensures. Castling goes to a third receiver call, `Uno(origen, destino, tipo,
    // especial)`. Receivers may be handed empty sets.
    constexpr int Ellos = 1 - Nos;
    constexpr int Avance = Nos == 0 ? 8 : -8;
    constexpr Bits FilaFinal = Nos == 0 ? Fila8 : Fila1;
    constexpr Bits FilaDelDoble = Nos == 0 ? Fila1 << 16 : Fila1 << 40;  // after the first step
    const Bits nuestras = t.Colores[Nos];
    const Bits suyas = t.Colores[Ellos];
    const Bits ocupadas = nuestras | suyas;
    const int rey = t.Reyes[Nos];
    const Bits torresSuyas = (t.Tipos[Torre] | t.Tipos[Dama]) & suyas;
    const Bits alfilesSuyos = (t.Tipos[Alfil] | t.Tipos[Dama]) & suyas;

    const Bits jaques = Atacantes(t, Ellos, rey, ocupadas);
    // A slider that sees the king through one piece of ours pins it; through none, it checks.
    Bits clavadas = 0;
    // Only their pieces are given as blockers, so the king's lines run on through ours and stop at
    // the first enemy.
    Bits tiradores = (AtaquesTorre(rey, suyas) & torresSuyas) | (AtaquesAlfil(rey, suyas) & alfilesSuyos);
    while (tiradores) {
        const Bits entre = tablas.Entre[rey][Primera(tiradores)] & ocupadas;
        // True for exactly one piece in between. With our king on e1, a rook of ours on e2 and
        // theirs on e8, e2 is pinned; with a second piece of ours on e5 neither is.
        if (entre && !(entre & (entre - 1))) clavadas |= entre;
        tiradores &= tiradores - 1;
    }

    // The king steps only where nothing attacks it once it has left its square.
    const Bits sinRey = ocupadas ^ Bit(rey);
    Bits pasos = tablas.Rey[rey] & ~nuestras;
    Bits seguros = 0;
    while (pasos) {
        const int destino = Primera(pasos);
        // With the king on e2 and a rook on e8, stepping back to e1 must count as attacked, though
        // the king's old square would hide it. Captures need no extra case: a defended piece shows
        // up as an attacked square.
        if (!Atacantes(t, Ellos, destino, sinRey)) seguros |= Bit(destino);
        pasos &= pasos - 1;
    }
    r.Piezas(rey, seguros, Rey);
    // Two checkers cannot both be taken or blocked by one move, so the king's steps are all there
    // is.
    if (jaques & (jaques - 1)) return;

    // Out of check anything may go to a square not ours; in check, only to take the checker
    // or to stand between.
    const Bits objetivo = jaques ? tablas.Entre[rey][Primera(jaques)] | jaques : ~nuestras;

    if (!jaques) {
        const int base = Nos == 0 ? 0 : 56;
        const int corto = Nos == 0 ? 1 : 4;
        const auto libre = [&](int casilla) { return !Atacantes(t, Ellos, base + casilla, ocupadas); };
        // The rights imply king and rook at home. The king's own square is known to be free of
        // attack here, so the squares it crosses and lands on remain to be tested.
        if ((t.Enroques & corto) && !(ocupadas & (Bit(base + 5) | Bit(base + 6))) && libre(5) && libre(6)) {
            r.Uno(rey, base + 6, Rey, Enroque);
        }
        // The square beside the rook, base + 1, must be empty but may be attacked, since the king
        // does not pass over it.
        if ((t.Enroques & (corto * 2)) && !(ocupadas & (Bit(base + 1) | Bit(base + 2) | Bit(base + 3))) && libre(3) &&
            libre(2)) {
            r.Uno(rey, base + 2, Rey, Enroque);
        }
    }

    const auto deslizar = [&](int tipo, bool recto, bool diagonal) {
        for (Bits piezas = t.Tipos[tipo] & nuestras; piezas; piezas &= piezas - 1) {
            const int origen = Primera(piezas);
            Bits destinos = 0;
            if (recto) destinos |= AtaquesTorre(origen, ocupadas);
            if (diagonal) destinos |= AtaquesAlfil(origen, ocupadas);
            destinos &= objetivo;
            // A pinned slider may still move along the line through its king, including the
            // capture of the piece that pins it.
            if (clavadas & Bit(origen)) destinos &= tablas.Linea[rey][origen];
            r.Piezas(origen, destinos, tipo);
        }
    };
    deslizar(Torre, true, false);
    deslizar(Alfil, false, true);
    deslizar(Dama, true, true);
    // A pinned knight has no move along any line.
    for (Bits caballos = t.Tipos[Caballo] & nuestras & ~clavadas; caballos; caballos &= caballos - 1) {
        const int origen = Primera(caballos);
        r.Piezas(origen, tablas.Caballo[origen] & objetivo, Caballo);
    }

    const Bits peones = t.Tipos[Peon] & nuestras;
    const Bits vacias = ~ocupadas;
    // Splits off targets on the last row, because the receiver turns each of those into four
    // moves.
    const auto entregar = [&](Bits destinos, int salto) {
        r.Peones(destinos & ~FilaFinal, salto, Normal);
        if (destinos & FilaFinal) r.Peones(destinos & FilaFinal, salto, Promocion);
    };
    const Bits sueltos = peones & ~clavadas;
    // Kept without `objetivo` because the double step starts from it. With the king on a4 checked
    // by a rook on h4, a pawn on d2 cannot help from d3 but can block on d4.
    const Bits uno = Adelante<Nos>(sueltos) & vacias;
    entregar(uno & objetivo, Avance);
    r.Peones(Adelante<Nos>(uno & FilaDelDoble) & vacias & objetivo, 2 * Avance, Doble);
    // Pawns on the edge column are removed before the shift, or they would wrap: a2 is 8, and 8 +
    // 7 is 15, which is h2.
    const Bits haciaA = sueltos & ~ColumnaA;
    const Bits haciaH = sueltos & ~ColumnaH;
    entregar((Nos == 0 ? haciaA << 7 : haciaA >> 9) & suyas & objetivo, Avance - 1);
    entregar((Nos == 0 ? haciaH << 9 : haciaH >> 7) & suyas & objetivo, Avance + 1);
    // A pinned pawn moves only along its pin: never when in check.
    if (!jaques) {
        for (Bits fijos = peones & clavadas; fijos; fijos &= fijos - 1) {
            const int origen = Primera(fijos);
            const Bits linea = tablas.Linea[rey][origen];
            const Bits paso = Adelante<Nos>(Bit(origen)) & vacias;
            entregar(paso & linea, Avance);
            r.Peones(Adelante<Nos>(paso & FilaDelDoble) & vacias & linea, 2 * Avance, Doble);
            const Bits tomas = tablas.Peon[Nos][origen] & suyas & linea;
            // Takes the targets one at a time, as `salto` differs for each capture side; `b & (~b
            // + 1)` keeps the lowest bit alone.
            for (Bits b = tomas; b; b &= b - 1) entregar(b & (~b + 1), Primera(b) - origen);
        }
    }
    // En passant empties two squares of one row: the king is looked at with both gone.
    if (t.AlPaso < 64) {
        const int destino = t.AlPaso;
        const int tomado = destino - Avance;
        // A pawn of the other side on the target would attack exactly the squares our captors can
        // stand on: for d6, c5 and e5.
        for (Bits captores = tablas.Peon[Ellos][destino] & peones; captores; captores &= captores - 1) {
            const int origen = Primera(captores);
            const Bits despues = (ocupadas ^ Bit(origen) ^ Bit(tomado)) | Bit(destino);
            TableroBits sin = t;
            // The taken pawn must lose its colour bit as well, or it would still count as an
            // attacker of the king. Its Tipos bit may stay, as Atacantes keeps just pieces with
            // the colour bit.
            sin.Colores[Ellos] ^= Bit(tomado);
            if (!Atacantes(sin, Ellos, rey, despues)) r.Peones(Bit(destino), destino - origen, AlPaso);
        }
    }
}

// Counts whole sets without unpacking them, which spares Perft the building and playing of the
// last level's moves.
struct Contador {
    uint64_t Total = 0;
    void Piezas(int, Bits destinos, int) { Total += static_cast<uint64_t>(Cuenta(destinos)); }
    void Peones(Bits destinos, int, Especial especial) {
        Total += static_cast<uint64_t>(Cuenta(destinos)) * (especial == Promocion ? 4 : 1);
    }
    void Uno(int, int, int, Especial) { ++Total; }
};

struct Movimiento {
    uint8_t Origen;
    uint8_t Destino;
    uint8_t Tipo;
    uint8_t Especial;
    uint8_t Promocion;  // kind index the pawn becomes
};

struct Lista {
    // Sixteen pieces: a king's 8 steps and 2 castlings, 15 queens' 27 moves at most.
    Movimiento Jugadas[8 + 2 + 15 * 27];
    int Cantidad = 0;
    // Has no bounds check: the array size rests on the limit of sixteen pieces a side that
    // PasarABits enforces. `promocion` is read only for moves marked Promocion.
    void Agregar(int origen, int destino, int tipo, Especial especial, int promocion = 0) {
        Jugadas[Cantidad++] = {static_cast<uint8_t>(origen), static_cast<uint8_t>(destino), static_cast<uint8_t>(tipo),
                               especial, static_cast<uint8_t>(promocion)};
    }
    void Piezas(int origen, Bits destinos, int tipo) {
        for (; destinos; destinos &= destinos - 1) Agregar(origen, Primera(destinos), tipo, Normal);
    }
    void Peones(Bits destinos, int salto, Especial especial) {
        for (; destinos; destinos &= destinos - 1) {
            const int destino = Primera(destinos);
            if (especial != Promocion) {
                Agregar(destino - salto, destino, Peon, especial);
                continue;
            }
            for (const int pieza : {Dama, Torre, Caballo, Alfil})
                Agregar(destino - salto, destino, Peon, especial, pieza);
        }
    }
    void Uno(int origen, int destino, int tipo, Especial especial) { Agregar(origen, destino, tipo, especial); }
};

// Adds to the array with OR, so the caller clears it first. The four promotions to one square
// merge into a single bit.
struct Mascaras {
    std::array<uint64_t, 64>& Destinos;
    void Piezas(int origen, Bits destinos, int) { Destinos[static_cast<std::size_t>(origen)] |= destinos; }
    void Peones(Bits destinos, int salto, Especial) {
        for (; destinos; destinos &= destinos - 1) {
            const int destino = Primera(destinos);
            // The origin is worked back from the jump: target 28 (e4) with a double step of 16
            // comes from 12 (e2).
            Destinos[static_cast<std::size_t>(destino - salto)] |= Bit(destino);
        }
    }
    void Uno(int origen, int destino, int, Especial) { Destinos[static_cast<std::size_t>(origen)] |= Bit(destino); }
};

template <typename Receptor>
void GenerarPara(const TableroBits& t, Receptor& r) {
    if (t.Mueve == 0) {
        Generar<0>(t, r);
    } else {
        Generar<1>(t, r);
    }
}

// Changes the board in place and takes the move to be legal for the side in Mueve.
void Hacer(TableroBits& t, const Movimiento& m) {
    const int nos = t.Mueve;
    const int ellos = 1 - nos;
    const Bits desde = Bit(m.Origen);
    const Bits hasta = Bit(m.Destino);
    // The captured piece goes first: the xor below sets the target bit only if it is clear, and
    // when a rook takes a rook both share one set.
    if (t.Colores[ellos] & hasta) {
        // A king is never taken in a position play can reach.
        for (int tipo = Peon; tipo < Rey; ++tipo) t.Tipos[tipo] &= ~hasta;
        t.Colores[ellos] ^= hasta;
    }
    t.Tipos[m.Tipo] ^= desde | hasta;
    t.Colores[nos] ^= desde | hasta;
    const int avance = nos == 0 ? 8 : -8;
    switch (m.Especial) {
    case AlPaso: {
        const Bits tomado = Bit(m.Destino - avance);
        t.Tipos[Peon] ^= tomado;
        t.Colores[ellos] ^= tomado;
        break;
    }
    case Enroque: {
        const bool corto = m.Destino > m.Origen;
        // Both rook squares are flipped at once. With the king from e1 (4), short castling flips 7
        // and 5, long castling 0 and 3.
        const Bits torre = Bit(corto ? m.Origen + 3 : m.Origen - 4) | Bit(corto ? m.Origen + 1 : m.Origen - 1);
        t.Tipos[Torre] ^= torre;
        t.Colores[nos] ^= torre;
        break;
    }
    case Promocion:
        // The general step has already carried the pawn to the last row; here it is exchanged for
        // the chosen piece. The colour set needs no change.
        t.Tipos[Peon] ^= hasta;
        t.Tipos[m.Promocion] ^= hasta;
        break;
    default: break;
    }
    if (m.Tipo == Rey) t.Reyes[nos] = m.Destino;
    // Both ends matter: a rook going from h1 to h8 leaves 14 & 11 = 10, so each side loses its
    // short castling and keeps any long one.
    t.Enroques &= tablas.Enroques[m.Origen] & tablas.Enroques[m.Destino];
    t.AlPaso = 64;
    // As the game records it: only when a pawn beside the one that moved could take it.
    if (m.Especial == Doble) {
        const int pasada = m.Origen + avance;
        // After e2 to e4 the passed square is e3, and a white pawn there would attack d4 and f4,
        // where a black captor must stand. Whether the capture is legal is left to Generar.
        if (tablas.Peon[nos][pasada] & t.Tipos[Peon] & t.Colores[ellos]) t.AlPaso = static_cast<uint8_t>(pasada);
    }
    t.Mueve = static_cast<uint8_t>(ellos);
}

// The depth must be at least 1, which ContarHojas sees to. Each move is played on a fresh copy, so
// nothing has to be undone.
uint64_t Perft(const TableroBits& t, int profundidad) {
    if (profundidad == 1) {
        Contador contador;
        GenerarPara(t, contador);
        return contador.Total;
    }
    Lista lista;
    GenerarPara(t, lista);
    uint64_t total = 0;
    for (int i = 0; i < lista.Cantidad; ++i) {
        TableroBits hijo = t;
        Hacer(hijo, lista.Jugadas[i]);
        total += Perft(hijo, profundidad - 1);
    }
    return total;
}

}  // namespace

bool PasarABits(const PosicionAjedrez& p, TableroBits& t) {
    TablasListas();
    if (p.ColorMueve != 0 && p.ColorMueve != 1) return false;
    // Drops whatever the caller's board held. A false return after this point leaves it partly
    // filled, so the result must be checked before use.
    t = TableroBits{};
    int reyes[2] = {0, 0};
    for (int col = 1; col <= 8; ++col) {
        for (int fila = 1; fila <= 8; ++fila) {
            const int codigo = p.Tablero[col][fila];
            if (codigo == Vacia) continue;
            if (!EsCodigoFicha(codigo)) return false;
            // The tens digit is the colour and the units digit the kind plus one: 16 would give
            // colour 1 and kind 5, Rey.
            const int color = codigo / 10;
            const int tipo = codigo % 10 - 1;
            if (tipo == Peon && (fila == 1 || fila == 8)) return false;
            // Board columns and rows count from 1, squares from 0: column 5, row 1 becomes 4.
            const int casilla = (fila - 1) * 8 + col - 1;
            t.Tipos[tipo] |= Bit(casilla);
            t.Colores[color] |= Bit(casilla);
            if (tipo == Rey) {
                ++reyes[color];
                t.Reyes[color] = static_cast<uint8_t>(casilla);
            }
        }
    }
    // Play never makes a seventeenth piece; the move lists are sized for sixteen a side.
    if (reyes[0] != 1 || reyes[1] != 1 || Cuenta(t.Colores[0]) > 16 || Cuenta(t.Colores[1]) > 16) return false;
    // The position keeps the kings' places apart from the board, so the two records have to agree.
    if (t.Reyes[0] != (p.FilaReyBlanco - 1) * 8 + p.ColReyBlanco - 1) return false;
    if (t.Reyes[1] != (p.FilaReyNegro - 1) * 8 + p.ColReyNegro - 1) return false;
    const int nos = p.ColorMueve;
    t.Mueve = static_cast<uint8_t>(nos);
    const Bits ocupadas = t.Colores[0] | t.Colores[1];
    // If the side to move already attacked the other king it could capture it, a case Hacer does
    // not handle.
    if (Atacantes(t, nos, t.Reyes[1 - nos], ocupadas)) return false;

    const Casilla alPaso = nos == 0 ? p.AlPasoBlancas : p.AlPasoNegras;
    if (EnTablero(alPaso.Col, alPaso.Fila)) {
        const int casilla = (alPaso.Fila - 1) * 8 + alPaso.Col - 1;
        const int tomado = casilla + (nos == 0 ? -8 : 8);
        // For White the target lies on row 6 with a black pawn just below it; for Black on row 3
        // with a white pawn just above. A mark that does not match refuses the whole position,
        // whereas a castling right without its pieces is merely dropped below.
        const bool valido = alPaso.Fila == (nos == 0 ? 6 : 3) && !(ocupadas & Bit(casilla)) &&
                            (t.Tipos[Peon] & t.Colores[1 - nos] & Bit(tomado));
        if (!valido) return false;
        t.AlPaso = static_cast<uint8_t>(casilla);
    } else if (!alPaso.Ninguna()) {
        return false;
    }

    // A right counts only while its king and rook stand at home; once either has gone it never
    // comes back, as whatever leaves or reaches those squares takes it away.
    const auto derecho = [&](bool tiene, int color, int esquina, uint8_t bit) {
        const int base = color == 0 ? 0 : 56;
        if (tiene && (t.Tipos[Rey] & t.Colores[color] & Bit(base + 4)) &&
            (t.Tipos[Torre] & t.Colores[color] & Bit(base + esquina))) {
            t.Enroques |= bit;
        }
    };
    derecho(p.EnroqueCortoBlancas, 0, 7, 1);
    derecho(p.EnroqueLargoBlancas, 0, 0, 2);
    derecho(p.EnroqueCortoNegras, 1, 7, 4);
    derecho(p.EnroqueLargoNegras, 1, 0, 8);
    return true;
}

// Each entry is indexed by the origin square, 0 to 63, with one bit per target; squares without a
// legal move stay zero. Expects a board that PasarABits accepted.
void DestinosLegales(const TableroBits& t, std::array<uint64_t, 64>& destinos) {
    TablasListas();
    destinos.fill(0);
    Mascaras mascaras{destinos};
    GenerarPara(t, mascaras);
}

bool PosicionAjedrez::MascarasLegales(std::array<uint64_t, 64>& destinos) const {
    TableroBits bits;
    // On refusal the caller's array is left as it was.
    if (!PasarABits(*this, bits)) return false;
    DestinosLegales(bits, destinos);
    return true;
}

uint64_t ContarHojas(const TableroBits& t, int profundidad) {
    TablasListas();
    // At depth zero the position itself is the one leaf, and negative depths are treated alike.
    // From the usual starting position depth 1 gives 20 and depth 2 gives 400.
    if (profundidad <= 0) return 1;
    return Perft(t, profundidad);
}

}  // namespace quintaval::ajedrez
