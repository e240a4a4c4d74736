/*
 * Looks for the first contradiction between what the other player did and the army he committed
 * to, and words it in Spanish for the local player. The deployment is tested first, since the
 * replay relies on that army having the right size and legal ranks. Each step is then judged
 * against the board as it stood before the step, and only afterwards applied, so order matters
 * throughout. An empty optional means no objection; the first text found ends the audit.
 */
#include "games/estratega/auditoria_estratega.h"

#include "comun/estado_partida.h"
#include "games/estratega/reglas_estratega.h"

namespace quintaval::estratega {

namespace {

// Codes below 1 get the fallback text, so the water or empty code never reaches a message as a
// piece name.
std::string Nom(int rango) {
    const std::string_view n = NombreRango(rango);
    return rango >= 1 && !n.empty() ? std::string(n) : std::string("rango desconocido");
}

// An exploded bomb was committed as a bomb.
int Comprometido(int rango) { return rango == BombaExplotada ? 2 : rango; }

// The mask keeps the index at 0 or 1; the rest of the state stays at its defaults.
EstadoPartida ConIndice(int miIndice) {
    EstadoPartida e;
    e.MiIndice = miIndice & 1;
    return e;
}

std::string Mostro(int mostrado, int comprometido, int c, int r) {
    return "El otro jugador mostró " + ConArticulo(mostrado) + " en " + NombreCasilla(c, r) +
           ", pero había comprometido " + ConArticulo(comprometido) + ".";
}

}  // namespace

// Ranks 1, 2 and 13 take the feminine article; an unknown rank reads "un rango desconocido".
std::string ConArticulo(int rango) {
    return (rango == 1 || rango == 2 || rango == BombaExplotada ? "una " : "un ") + Nom(rango);
}

std::optional<std::string> MotivoEjercitoIlegal(const std::vector<int>& valores, const Edicion& ed, int dueno,
                                                int miIndice) {
    const std::string prefijo = "El ejército que comprometió el otro jugador no es válido: ";
    // With the 21-piece edition, 20 or 22 values are refused here, before any index is turned into
    // a cell.
    if (valores.size() != size_t(ed.TotalPiezas))
        return prefijo + "ocupa " + std::to_string(valores.size()) + " casillas en lugar de " +
               std::to_string(ed.TotalPiezas) + ".";
    // Laid out by the rules' own deployment, on his side of the board.
    const EstadoPartida suyo = ConIndice(dueno);
    ReglasEstratega despliegue(ed, suyo);
    for (size_t k = 0; k < valores.size(); ++k) {
        const int v = valores[k];
        const auto [c, r] = despliegue.CasillaDelCampo(int(k));
        // Placing uses the owner's orientation (c, r); the turned pair (cv, rv) only serves to
        // name the cell in the message.
        const auto [cv, rv] = dueno == miIndice ? std::pair{c, r} : despliegue.Girar(c, r);
        // The sign is tested first, so owner and rank are decoded only from a real piece. Rank 13
        // is refused because a bomb cannot be deployed already exploded.
        if (v <= 0 || Dueno(v) != dueno || Rango(v) < 1 || Rango(v) > 12)
            return prefijo + "en " + NombreCasilla(cv, rv) + " no hay una ficha suya.";
        // Each placement draws on the board's stock for that rank, so the refusal comes at the
        // first piece in excess.
        if (!despliegue.Colocar(c, r, Rango(v)))
            return prefijo + "tiene más fichas de " + Nom(Rango(v)) + " de las " +
                   std::to_string(ed.Cantidad[size_t(Rango(v))]) + " que le corresponden.";
    }
    return std::nullopt;
}

std::optional<std::string> MotivoPaso(const ReglasEstratega& t, const PasoPartida& p) {
    if (!t.EnTablero(p.c1, p.r1) || !t.EnTablero(p.c2, p.r2)) {
        // An own step off the board raises no complaint here; AuditarPartida then skips it.
        if (p.delOtro) return std::string("El otro jugador jugó fuera del tablero.");
        return std::nullopt;
    }
    const int otro = 1 - (t.MiIndice() & 1);
    const std::string de = NombreCasilla(p.c1, p.r1), a = NombreCasilla(p.c2, p.r2);
    const int v1 = t.Valor(p.c1, p.r1), v2 = t.Valor(p.c2, p.r2);
    const bool ataque = v2 > 0 && Dueno(v2) != Dueno(v1);
    // Both ranks pass through Comprometido, so a defender shown as 13 matches a committed 2, while
    // one shown as 4 is reported.
    if (!p.delOtro) {
        // His piece under the own attack is the one he committed there.
        if (ataque && v1 > 0 && Dueno(v2) == otro && Comprometido(Rango(v2)) != Comprometido(p.rangoDefensor))
            return Mostro(p.rangoDefensor, Comprometido(Rango(v2)), p.c2, p.r2);
    } else {
        // This must come first: the checks below take v1 to be one of his pieces.
        if (v1 <= 0 || Dueno(v1) != otro)
            return "El otro jugador movió una ficha desde " + de + ", donde no tenía ninguna.";
        const int rango = Rango(v1);
        if (rango == 1) return "El otro jugador movió su Bandera de " + de + " a " + a + ".";
        if (rango == 2 || rango == BombaExplotada) return "El otro jugador movió una Bomba de " + de + " a " + a + ".";
        if (v2 == Agua || (v2 > 0 && Dueno(v2) == otro))
            return "El otro jugador movió su " + Nom(rango) + " de " + de + " a " + a +
                   ", una casilla a la que no se puede ir.";
        // The rules only say whether the move is refused; the rank and the coordinates pick the
        // wording. For rank 4, going from (3, 2) to (5, 4) changes both coordinates and gives the
        // diagonal text.
        if (t.MotivoNoMueve(p.c1, p.r1, p.c2, p.r2)) {
            if (rango != 4)
                return "El otro jugador movió un " + Nom(rango) + " de " + de + " a " + a +
                       ", y solo un Explorador avanza más de una casilla.";
            if (p.c1 != p.c2 && p.r1 != p.r2)
                return "El otro jugador movió un Explorador en diagonal de " + de + " a " + a + ".";
            return "El otro jugador movió un Explorador de " + de + " a " + a +
                   " por encima de otras fichas o del agua.";
        }
        if (!ataque) {
            if (p.resultado != 1)
                return "El otro jugador dio un resultado de combate a su movimiento de " + de + " a " + a +
                       ", donde no había nadie.";
        } else {
            if (Comprometido(rango) != Comprometido(p.rangoAtacante)) return Mostro(p.rangoAtacante, rango, p.c1, p.r1);
            // The outcome is worked out again from the ranks on the replay board, not from those
            // the step reports.
            if (p.resultado != ResolverAtaque(rango, Rango(v2)).resultado)
                return "El otro jugador dio un resultado falso al combate de su " + Nom(rango) + " de " + de +
                       " contra el " + Nom(Rango(v2)) + " de " + a + ".";
        }
    }
    return std::nullopt;
}

std::optional<std::string> AuditarPartida(const Edicion& ed, int miIndice, const std::vector<int>& ejercitoPropio,
                                          const std::vector<int>& ejercitoRival,
                                          const std::vector<PasoPartida>& pasos) {
    const int otro = 1 - (miIndice & 1);
    if (auto motivo = MotivoEjercitoIlegal(ejercitoRival, ed, otro, miIndice)) return motivo;

    // The game replayed on a board that holds both true armies.
    const EstadoPartida yo = ConIndice(miIndice);
    ReglasEstratega t(ed, yo);
    // Bounded by both sizes, because the own army is not checked for length.
    for (size_t k = 0; k < ejercitoPropio.size() && k < size_t(ed.TotalPiezas); ++k) {
        const auto [c, r] = t.CasillaDelCampo(int(k));
        t.PonerValor(c, r, ejercitoPropio[k]);
    }
    t.PonerEjercitoRival(ejercitoRival);

    for (const PasoPartida& p : pasos) {
        if (auto motivo = MotivoPaso(t, p)) return motivo;
        // Only own steps get this far off the board, as MotivoPaso has already objected to his.
        if (!t.EnTablero(p.c1, p.r1) || !t.EnTablero(p.c2, p.r2)) continue;
        if (p.resultado == 3) break;  // the flag fell: the game is over
        // Keeps the board in step, so that the next move is judged from the right position.
        t.AplicarResultado({p.c1, p.r1, p.c2, p.r2, p.resultado});
    }
    return std::nullopt;
}

}  // namespace quintaval::estratega
