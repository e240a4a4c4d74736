/*
 * Keeps a total of used milliseconds per colour and converts seconds to clock text and back. While
 * the clock is on, the stretch since `desde_` belongs to the current colour and is not yet in its
 * total; Acumular adds it and moves `desde_` forward. The const readers add that open stretch to a
 * local copy instead, so showing the time does not change the count.
 */
#include "games/ajedrez/reloj.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "comun/texto_vb.h"

namespace quintaval::ajedrez {

int64_t MilisegundosMonotonos() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

std::string DosCifras(int32_t n) {
    std::string texto = std::to_string(n);
    if (texto.size() < 2) texto.insert(texto.begin(), '0');
    return texto;
}

}  // namespace

std::string TextoTiempo(int32_t segundos) {
    if (segundos < 0) segundos = 0;
    return DosCifras(segundos / 60) + ":" + DosCifras(segundos % 60);
}

std::string TextoRelojes(int32_t blancas, int32_t negras) { return TextoTiempo(blancas) + " / " + TextoTiempo(negras); }

std::string TiempoPropuesto(int32_t segundos) {
    if (segundos < 0) segundos = 0;
    return std::to_string(segundos / 60) + ":" + std::to_string(segundos % 60);
}

std::optional<int32_t> LeerTiempo(std::string_view respuesta) {
    const std::size_t dos = respuesta.find(':');
    if (dos == std::string_view::npos) return std::nullopt;
    const double minutos = NumeroInicial(respuesta.substr(0, dos));
    const double segundos = NumeroInicial(respuesta.substr(dos + 1));
    // Written as a negation so that a NaN is refused too. With the limit below, "546:7" gives
    // 32767 and is the last time accepted.
    if (!(segundos < 60) || segundos < 0 || minutos < 0) return std::nullopt;
    const std::optional<long long> total = RedondearPar(minutos * 60 + segundos);
    if (!total || *total < 0 || *total > TiempoMaximo) return std::nullopt;
    return static_cast<int32_t>(*total);
}

void RelojAjedrez::Reiniciar() {
    usado_[0] = usado_[1] = 0;
    encendido_ = false;
    color_ = 0;
}

void RelojAjedrez::Acumular() {
    if (!encendido_) return;
    const int64_t ahora = fuente_();
    if (ahora > desde_) usado_[color_] += ahora - desde_;
    desde_ = ahora;
}

void RelojAjedrez::Encender() {
    if (encendido_) return;
    desde_ = fuente_();
    encendido_ = true;
}

void RelojAjedrez::Parar() {
    Acumular();
    encendido_ = false;
}

void RelojAjedrez::PararHace(int64_t ms) {
    if (!encendido_) return;
    // With a turn begun at 10000 and now at 15000, `ms` = 2000 adds 3000; `ms` = 8000 gives 7000,
    // before the turn, and adds nothing.
    const int64_t hasta = fuente_() - std::max<int64_t>(ms, 0);
    if (hasta > desde_) usado_[color_] += hasta - desde_;
    encendido_ = false;
}

void RelojAjedrez::Mover(int color) {
    if (color != 0 && color != 1) return;
    // Must come before the colour changes, or the time of the player who has just moved would be
    // charged to the other.
    Acumular();
    color_ = color;
}

void RelojAjedrez::Establecer(int32_t blancas, int32_t negras) {
    // The totals it adds are overwritten at once; it is needed to bring `desde_` to now, so a
    // running clock counts on from the new times.
    Acumular();
    usado_[0] = int64_t{blancas} * 1000;
    usado_[1] = int64_t{negras} * 1000;
}

int RelojAjedrez::HastaSiguienteSegundo() const {
    int64_t ms = usado_[color_];
    if (encendido_) {
        const int64_t ahora = fuente_();
        if (ahora > desde_) ms += ahora - desde_;
    }
    // A total of 2300 gives 700; an exact 3000 gives 1000, not 0.
    return static_cast<int>(1000 - ms % 1000);
}

int32_t RelojAjedrez::Segundos(int color) const {
    if (color != 0 && color != 1) return 0;
    int64_t ms = usado_[color];
    if (encendido_ && color == color_) {
        const int64_t ahora = fuente_();
        if (ahora > desde_) ms += ahora - desde_;
    }
    const int64_t s = ms / 1000;
    return s > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s);
}

}  // namespace quintaval::ajedrez
