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

// The other end of a link on plain sockets, kept outside the event loop so
// that it adds no work of its own to the process being measured.
class PeerCrudo {
public:
    ~PeerCrudo();
    // On a free loopback port; a small receive buffer (bytes, 0: the system's)
    // is inherited by the accepted socket, so that a send to it stalls sooner.
    bool Escuchar(int bufferRecepcion = 0);
    // Called once the client is connected, so the queued connection is there.
    bool Aceptar();
    bool Enviar(const char* texto);
    int Puerto() const { return puerto_; }

private:
    int escucha_ = -1;
    int conexion_ = -1;
    int puerto_ = 0;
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
