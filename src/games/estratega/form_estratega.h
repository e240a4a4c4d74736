#pragma once

#include "games/estratega/partida_estratega.h"
#include "marco/ventana_juego.h"
#include "platform/colores.h"

namespace quintaval {

// The hidden-rank strategy game on the shared frame: the board's drawing, one
// class for both editions, given the edition's numbers.
class FormEstratega : public VentanaJuego, private estratega::VistaEstratega {
    Q_OBJECT
public:
    FormEstratega(const estratega::Edicion& edicion, const Servicios& servicios, QWidget* padre = nullptr);

    const estratega::PartidaEstratega& Reglas() const { return partida_; }
    const estratega::Edicion& Ed() const { return partida_.Ed(); }

    // Grid row of board row r: row 1 is at the bottom.
    int FilaRejilla(int r) const { return Ed().NumFilas + 1 - r; }

    // Army colours, water and the text of headers and empty land, blue-green-red.
    // On a dark desktop the armies lighten and the water darkens.
    struct Colores {
        // RGB(112, 0, 0); dark RGB(255, 120, 120)
        static constexpr ColorTablero Rojo{112, 0x7878FF};
        // RGB(0, 0, 112); dark RGB(130, 170, 255)
        static constexpr ColorTablero Azul{112 << 16, 0xFFAA82};
        // RGB(0, 139, 139); dark RGB(0, 100, 100)
        static constexpr ColorTablero Agua{(139 << 16) | (139 << 8), 0x646400};
        static constexpr ColorTablero Texto{0, ColorSistemaTexto};
    };

protected:
    void ReiniciarTablero() override { partida_.Reiniciar(); }
    int EmpiezaLaSiguiente() const override { return partida_.EmpiezaLaSiguiente(); }
    void EmpezarPrimeraPartida(LugarPrimerTurno lugar) override;
    void RecibirMensaje(const Mensaje& mensaje) override { partida_.Recibir(mensaje); }
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaTablero(Rejilla& rejilla, int codigo) override;
    bool TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) override;

private:
    void DibujarTablero() override;
    void DibujarCasillas(int c1, int r1, int c2, int r2) override;
    void PintarActual(int c, int r);
    void PintarColores(int c, int r);
    void SeguirPaleta() override;
    void MostrarCasilla();
    void EnfocarTablero();

    estratega::PartidaEstratega partida_;
    // A partial redraw is moving the current cell; cell-enter is ignored.
    bool dibujando_ = false;
    bool porTeclado_ = false;
};

// "Mini-Estratega": 7 × 8, 21 pieces.
const DescriptorJuego& DescriptorMiniEstratega();
// "Estratega": 10 × 10, 40 pieces.
const DescriptorJuego& DescriptorEstratega();

}  // namespace quintaval
