#pragma once

#include <QString>
#include <optional>
#include <string>

#include "espera.h"
#include "marco/ventana_juego.h"
#include "platform/dialogos.h"
#include "platform/servicios.h"

namespace quintaval::banco {

// The port a benchmark listens on: `--puerto N`, taken out of the arguments, else
// the variable QUINTAVAL_PUERTO_BANCO, else 0: any port the system hands out.
// Nothing, once the reason is on stderr, when the value given is not a port.
std::optional<int> PuertoElegido(int& argc, char** argv);

// A game window listens only on a numbered port: the one chosen, or one the
// system has just handed out free; 0, once the reason is on stderr, when none is.
int PuertoParaVentana(int elegido);

// A window's values and dialogs; its link on TCP, the network module's code linked in.
Servicios ServiciosDe(Programa& p, Dialogos& d);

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
    // On loopback, on `puerto` (0: any free one); a small receive buffer (bytes,
    // 0: the system's) is inherited by the accepted socket, so that a send to it
    // stalls sooner. Empty on success, otherwise why not (Spanish).
    std::string Escuchar(int puerto = 0, int bufferRecepcion = 0);
    // Once the client is connected the request is queued, so this is quick; bounded all the same.
    bool Aceptar(int plazoMs = PlazoMs);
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
