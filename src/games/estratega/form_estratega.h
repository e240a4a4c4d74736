#pragma once

#include <QRandomGenerator>
#include <string>
#include <vector>

#include "connection/ventana_juego.h"
#include "games/estratega/reglas_estratega.h"

namespace quintaval {

// The hidden-rank strategy game on the shared frame; one class for both
// editions, given the edition's numbers.
class FormEstratega : public VentanaJuego {
    Q_OBJECT
public:
    FormEstratega(const estratega::Edicion& edicion, const TextosJuego& textos, Programa& programa,
                  Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre = nullptr);

    const estratega::Partida& Juego() const { return partida_; }
    const estratega::Edicion& Ed() const { return partida_.Ed(); }

    // Grid row and column of board cell (c, r): row 1 is at the bottom.
    int FilaRejilla(int r) const { return Ed().NumFilas + 1 - r; }

    // Board cell under the grid's current cell, kept by MostrarCasilla.
    int ColActual = 1;
    int FilaActual = 1;
    // A partial redraw is moving the current cell; cell-enter is ignored.
    bool Dibujando = false;

    // Army colours and water, blue-green-red.
    static constexpr qint32 ColorRojo = 112;             // RGB(112, 0, 0)
    static constexpr qint32 ColorAzul = 112 << 16;       // RGB(0, 0, 112)
    static constexpr qint32 ColorAgua = (139 << 16) | (139 << 8);  // RGB(0, 139, 139)

protected:
    void ReiniciarTablero() override;
    void EmpezarPrimeraPartida(LugarPrimerTurno lugar) override;
    QString RecomponerTexto(const QString& recibido) override;
    void RamasAntesDeSeguir(const QString& texto) override;
    void RamasDespuesDeSeguir(const QString& texto) override;
    void PulsarTablero(Rejilla& rejilla) override;
    bool TeclaTablero(Rejilla& rejilla, int codigo) override;
    bool TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) override;

private:
    // The frame owns the turn, the end flag, the score and the names; the rules
    // work on copies, taken before and given back after every rules call.
    void Cargar();
    void Guardar();
    void Mostrar(const estratega::Efectos& efectos);

    void DibujarTablero();
    void DibujarCasilla(int c, int r);
    void DibujarJugada(int c1, int r1, int c2, int r2);
    void PintarActual(int c, int r);
    void MostrarCasilla();
    void RefrescarEstado();

    void ClicDespliegue(int c, int r, const estratega::RespuestaClic& res);
    void ClicCombate(const estratega::RespuestaClic& res);
    void PreguntarTerminado();
    void Confirmar(bool redibujar);
    void EnviarEjercito();
    void AlAzar();
    void Escape();

    estratega::Partida partida_;
    estratega::Despacho despacho_;
    bool porTeclado_ = false;
};

// "Mini-Estratega": 7 × 8, 21 pieces.
class FormMES : public FormEstratega {
    Q_OBJECT
public:
    FormMES(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre = nullptr);
};

// "Estratega": 10 × 10, 40 pieces.
class FormEST : public FormEstratega {
    Q_OBJECT
public:
    FormEST(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre = nullptr);
};

}  // namespace quintaval
