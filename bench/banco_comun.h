#pragma once

#include <QString>

#include "connection/ventana_juego.h"
#include "platform/dialogos.h"
#include "platform/servicios.h"

namespace quintaval::banco {

// Answers every question at once with its default, as an impatient user would.
class DialogosAutomaticos : public Dialogos {
public:
    Respuesta Mensaje(QWidget*, const QString&, Botones botones, const QString&) override {
        return botones == Botones::SiNo ? Respuesta::Si : Respuesta::Aceptar;
    }
    std::optional<QString> Entrada(QWidget*, const QString&, const QString&, const QString& porDefecto) override {
        return porDefecto;
    }
    std::optional<int> Menu(QWidget*, const std::vector<ElementoMenu>&, QPoint) override { return std::nullopt; }
    std::optional<QString> AbrirFichero(QWidget*, const OpcionesFichero&) override { return std::nullopt; }
    std::optional<QString> GuardarFichero(QWidget*, const OpcionesFichero&) override { return std::nullopt; }
    std::optional<EleccionLista> ElegirEnLista(QWidget*, const OpcionesLista&, const ListaViva&) override {
        return std::nullopt;
    }
};

// A bare game window: the frame with no board rules, answering "Ping|" with "Pong|".
class VentanaEco : public VentanaJuego {
public:
    VentanaEco(Programa& p, Dialogos& d);
    int Pongs = 0;

protected:
    void ReiniciarTablero() override {}
    void RecibirMensaje(const Mensaje& mensaje) override;
};

}  // namespace quintaval::banco
