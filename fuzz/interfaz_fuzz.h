// The frame as the rules of a fuzz target see it: nothing shown, never closed,
// each yes-or-no question answered from the fuzzer's bytes. A target overrides
// the answers it varies further and checks what is sent in `Enviado`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun/interfaz.h"
#include "lector.h"

namespace quintaval {

class InterfazFuzz : public Interfaz {
public:
    explicit InterfazFuzz(LectorBytes& lector) : lector_(lector) {}

    bool Cerrada() const override { return false; }
    void Estado(std::string_view) override {}
    void Registrar(std::string_view) override {}
    void LimpiarRegistro() override {}
    void Pitido() override {}
    bool Avisar(std::string_view, std::string_view) override { return true; }
    Respuesta Preguntar(std::string_view, Botones, std::string_view) override {
        return lector_.Byte() & 1 ? Respuesta::Si : Respuesta::No;
    }
    std::optional<std::string> PedirTexto(std::string_view, std::string_view, std::string_view) override {
        return std::string();
    }
    std::optional<int> Menu(const std::vector<OpcionMenu>&, LugarMenu) override { return std::nullopt; }
    void Enviar(std::string_view texto) override { Enviado(texto); }
    void EnviarYEsperar(std::string_view texto) override { Enviado(texto); }
    void OtraPartida() override {}

protected:
    virtual void Enviado(std::string_view) {}

private:
    LectorBytes& lector_;
};

}  // namespace quintaval
