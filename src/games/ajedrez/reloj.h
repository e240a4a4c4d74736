// The two chess clocks: time used by White and Black, counted from a monotonic time
// source so that a busy machine or a long modal box loses no seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quintaval::ajedrez {

// Milliseconds of a monotonic clock; tests inject their own.
using FuenteTiempo = std::function<int64_t()>;
int64_t MilisegundosMonotonos();

// "05:07", "61:00", "100:00".
std::string TextoTiempo(int32_t segundos);
// White's, " / ", Black's: "00:00 / 00:00".
std::string TextoRelojes(int32_t blancas, int32_t negras);
// Minutes ":" seconds without leading zeros, as the set-times question proposes it: "5:7".
std::string TiempoPropuesto(int32_t segundos);
// An answer to the set-times question: minutes ":" seconds, seconds below 60; nullopt
// for anything else, for negative times and for more than 32767 seconds.
std::optional<int32_t> LeerTiempo(std::string_view respuesta);

inline constexpr int32_t TiempoMaximo = 32767;

class RelojAjedrez {
public:
    explicit RelojAjedrez(FuenteTiempo fuente = MilisegundosMonotonos) : fuente_(std::move(fuente)) {}

    // Stopped, both at zero, White's running when started.
    void Reiniciar();
    bool Encendido() const { return encendido_; }
    void Encender();
    void Parar();
    // Stopped as it stood `ms` ago, but not before the running colour's turn began:
    // time the players could not have used counts for neither.
    void PararHace(int64_t ms);
    // Which colour's clock runs: the colour to move.
    void Mover(int color);
    int Color() const { return color_; }
    void Establecer(int32_t blancas, int32_t negras);
    // Whole seconds used so far by the colour.
    int32_t Segundos(int color) const;
    std::string Texto() const { return TextoRelojes(Segundos(0), Segundos(1)); }
    // Milliseconds until the running clock shows its next second (1..1000).
    int HastaSiguienteSegundo() const;

private:
    void Acumular();

    FuenteTiempo fuente_;
    int64_t usado_[2]{};  // milliseconds, up to `desde_` for the running colour
    int64_t desde_ = 0;
    bool encendido_ = false;
    int color_ = 0;
};

}  // namespace quintaval::ajedrez
