// What tests, the pictures and the benchmarks reach of a game window beyond
// what its player sees: its controls and its link. The windows keep them to
// themselves; this one friend reaches them, so that nothing else does.
#pragma once

#include "marco/ventana_juego.h"

namespace quintaval {

class Controles {
public:
    // Any pointer to a window: raw, QPointer or unique_ptr.
    template <typename Puntero>
    requires requires(const Puntero& p) { static_cast<VentanaJuego&>(*p); }
    explicit Controles(const Puntero& ventana) : Controles(static_cast<VentanaJuego&>(*ventana)) {}
    explicit Controles(VentanaJuego& v)
        : FrCliente(v.FrCliente),
          FrServidor(v.FrServidor),
          FrJuego(v.FrJuego),
          CBConLocal(v.CBConLocal),
          CbConectar(v.CbConectar),
          TbCli1(v.TbCli1),
          TbServ1(v.TbServ1),
          LbDireccion(v.LbDireccion),
          CbInvitacion(v.CbInvitacion),
          CbDejarEsperar(v.CbDejarEsperar),
          TBEstado(v.TBEstado),
          TBMensajes(v.TBMensajes),
          FG1(v.FG1),
          Winsock1(v.Winsock1),
          EnvioCompletado(v.envioCompletado_),
          EsperaMaximaMs(v.esperaMaximaMs_),
          v_(v) {}

    // The frame's sends with a Qt text, as the tests and benchmarks time them.
    void EnviarMensaje(const QString& texto) { v_.EnviarMensaje(texto); }
    void EnviarYEsperar(const QString& texto) { v_.EnviarYEsperar(texto); }

    QGroupBox* const FrCliente;
    QGroupBox* const FrServidor;
    QWidget* const FrJuego;
    QPushButton* const CBConLocal;
    QPushButton* const CbConectar;
    QPlainTextEdit* const TbCli1;
    QPlainTextEdit* const TbServ1;
    QLabel* const LbDireccion;
    QPushButton* const CbInvitacion;
    QPushButton* const CbDejarEsperar;
    QLineEdit* const TBEstado;
    QPlainTextEdit* const TBMensajes;
    Rejilla* const FG1;
    Conexion& Winsock1;
    bool& EnvioCompletado;
    int& EsperaMaximaMs;

private:
    VentanaJuego& v_;
};

}  // namespace quintaval
