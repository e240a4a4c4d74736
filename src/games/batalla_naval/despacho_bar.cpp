/*
 * Picks the naval game's messages out of received text and applies them to the rules and the match
 * state. Reensamblar joins an arrival to the tail held from the previous one and keeps back a
 * message that is still incomplete. The Rama functions then find their keyword anywhere in the
 * text they get and act only if the state allows it, so a repeated or late message changes nothing
 * there.
 */
#include "games/batalla_naval/despacho_bar.h"

#include <array>
#include <variant>

namespace quintaval::bar {

namespace {

constexpr std::string_view ClaveListo = "Listo|";
constexpr std::string_view ClaveHaganado = "Haganado|";
constexpr std::string_view ClaveJug = "Jug|";
constexpr std::string_view ClaveDatos = "Datos|";
constexpr std::array<std::string_view, 4> Claves{ClaveListo, ClaveHaganado, ClaveJug, ClaveDatos};

bool Contiene(std::string_view texto, std::string_view clave) { return texto.find(clave) != std::string_view::npos; }

}  // namespace

std::string DespachoBAR::Reensamblar(std::string_view llegada) {
    std::string texto = cola_;
    texto.append(llegada);
    cola_.clear();
    size_t corte = std::string::npos;
    const size_t datos = texto.rfind(ClaveDatos);
    // Too few characters after the last keyword means its body is still on the way, so the cut
    // falls before the keyword and the next arrival completes it.
    if (datos != std::string::npos && texto.size() - (datos + ClaveDatos.size()) < size_t(LargoFlota)) corte = datos;
    const size_t jug = texto.rfind(ClaveJug);
    // npos is the largest size_t, so min takes this position when no cut was set, and otherwise
    // the earlier one.
    if (jug != std::string::npos && texto.size() - (jug + ClaveJug.size()) < size_t(LargoInforme))
        corte = std::min(corte, jug);
    if (corte == std::string::npos) {
        // A keyword cut in two: the text ends with its beginning.
        size_t mayor = 0;
        // Only proper beginnings count, the longest winning: "Listo|Da" ends with two letters of
        // "Datos|", so "Listo|" is returned and "Da" waits.
        for (std::string_view clave : Claves)
            for (size_t n = std::min(clave.size() - 1, texto.size()); n > mayor; --n)
                if (std::string_view(texto).substr(texto.size() - n) == clave.substr(0, n)) {
                    mayor = n;
                    break;
                }
        if (mayor > 0) corte = texto.size() - mayor;
    }
    if (corte == std::string::npos) return texto;
    // A remainder above ColaMaxima is dropped rather than held, but still leaves the returned
    // text.
    if (texto.size() - corte <= ColaMaxima) cola_ = texto.substr(corte);
    texto.resize(corte);
    return texto;
}

ResultadoListo DespachoBAR::RamaListo(std::string_view texto, ReglasBAR& reglas, const EstadoMarco& marco) {
    const size_t otro = size_t(1 - (marco.MiIndice & 1));
    if (!Contiene(texto, ClaveListo) || marco.PartidaTerminada || reglas.Listo[otro]) return ResultadoListo::NoAplica;
    reglas.Listo[otro] = true;
    return reglas.AmbosListos() ? ResultadoListo::AmbosListos : ResultadoListo::OtroEsperando;
}

int DespachoBAR::ImpactosEn(std::string_view texto) {
    int n = 0;
    for (size_t pos = texto.find(ClaveJug); pos != std::string_view::npos; pos = texto.find(ClaveJug, pos + 1)) {
        const auto informe = DecodificarDisparo(texto.substr(pos + ClaveJug.size()));
        if (informe && informe->Impacto) ++n;
    }
    return n;
}

bool DespachoBAR::RamaHaganado(std::string_view texto, const ReglasBAR& reglas, EstadoMarco& marco) {
    if (!Contiene(texto, ClaveHaganado) || marco.PartidaTerminada || reglas.FaseActual() != Fase::Disparando ||
        marco.TurnoActual == marco.MiIndice)
        return false;
    // The claim stands only if the hits in this same text could cover every own square still
    // intact: with two intact, one hit refuses it and two accept it.
    if (reglas.CasillasPropiasIntactas() > ImpactosEn(texto)) return false;
    ++marco.Marcador[size_t(1 - (marco.MiIndice & 1))];
    marco.PartidaTerminada = true;
    return true;
}

std::vector<Recepcion> DespachoBAR::RamaJug(std::string_view texto, ReglasBAR& reglas, EstadoMarco& marco) {
    std::vector<Recepcion> recibidos;
    for (size_t pos = texto.find(ClaveJug); pos != std::string_view::npos; pos = texto.find(ClaveJug, pos + 1)) {
        const auto informe = DecodificarDisparo(texto.substr(pos + ClaveJug.size()));
        // An undecodable report is skipped without losing those after it.
        if (!informe) continue;
        if (auto recibido = reglas.RecibirDisparo(*informe, marco)) recibidos.push_back(std::move(*recibido));
    }
    return recibidos;
}

// Gives nullopt when the message does not apply, an empty string once the fleet is stored, and the
// decoder's error text otherwise, with nothing stored.
std::optional<std::string> DespachoBAR::RamaDatos(std::string_view texto, ReglasBAR& reglas,
                                                  const EstadoMarco& marco) {
    const size_t pos = texto.find(ClaveDatos);
    if (pos == std::string_view::npos || marco.PartidaTerminada || reglas.FlotaRecibida()) return std::nullopt;
    auto flota = DecodificarFlota(texto.substr(pos + ClaveDatos.size()));
    if (auto* error = std::get_if<std::string>(&flota)) return *error;
    reglas.GuardarFlota(std::get<FlotaRival>(flota));
    return std::string();
}

}  // namespace quintaval::bar
