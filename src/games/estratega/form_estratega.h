#pragma once

#include "games/estratega/partida_estratega.h"
#include "marco/ventana_juego.h"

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

    // Army colours and water, blue-green-red.
    static constexpr qint32 ColorRojo = 112;                       // RGB(112, 0, 0)
    static constexpr qint32 ColorAzul = 112 << 16;                 // RGB(0, 0, 112)
    static constexpr qint32 ColorAgua = (139 << 16) | (139 << 8);  // RGB(0, 139, 139)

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
