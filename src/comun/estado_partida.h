#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace quintaval {

// What every game shares about the match in play, indexed by player: 0 server,
// 1 client. The frame owns it; the rules get it by reference.
struct EstadoPartida {
    int MiIndice = 0;
    // Stored names, 15 characters padded with blanks (UTF-8).
    std::array<std::string, 2> Nombre;
    int TurnoActual = 0;
    // Who started the game in play.
    int PrimerTurno = 0;
    // The score in half points, so that a draw gives each player one.
    std::array<int, 2> MediosPuntos{0, 0};
    bool PartidaTerminada = false;
    // The replay answers of this game.
    std::array<bool, 2> Seguir{false, false};
    // Both sides know who starts: before that no game message counts.
    bool PrimerTurnoResuelto = false;

    int Otro() const { return 1 - (MiIndice & 1); }
    bool EsMiTurno() const { return PrimerTurnoResuelto && TurnoActual == MiIndice; }
    const std::string& MiNombre() const { return Nombre[std::size_t(MiIndice & 1)]; }
    const std::string& NombreOtro() const { return Nombre[std::size_t(Otro())]; }
    void PasarTurno() { TurnoActual = 1 - (TurnoActual & 1); }
    // How the game in play ended: the winner's index, Tablas, or Ninguno while it goes on.
    static constexpr int Ninguno = -1;
    static constexpr int Tablas = 2;
    int Resultado = Ninguno;

    // The one place where a game ends: won by a player, or drawn.
    void Terminar(int ganador) {
        PartidaTerminada = true;
        Resultado = ganador & 1;
        MediosPuntos[std::size_t(ganador & 1)] += 2;
    }
    void Empatar() {
        PartidaTerminada = true;
        Resultado = Tablas;
        ++MediosPuntos[0];
        ++MediosPuntos[1];
    }
    // A proved cheat: the game counts as lost for `tramposo` in this window's
    // score, whatever it showed, over or not; what it had scored for it goes.
    void DarPorPerdida(int tramposo) {
        const int honrado = 1 - (tramposo & 1);
        if (PartidaTerminada && Resultado == honrado) return;
        if (PartidaTerminada && Resultado == (tramposo & 1)) MediosPuntos[std::size_t(tramposo & 1)] -= 2;
        if (PartidaTerminada && Resultado == Tablas) {
            --MediosPuntos[0];
            --MediosPuntos[1];
        }
        Terminar(honrado);
    }
};

// Half points as the score line shows them: "0", "0,5", "1,5".
std::string TextoPuntos(int mediosPuntos);

}  // namespace quintaval
