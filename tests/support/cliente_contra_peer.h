#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <vector>

#include "marco/controles.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"

namespace quintaval::pruebas {

// A client window of one game against a bare server socket that sends what a
// test likes, as a modified copy of the program could.
template <typename Ventana>
class ClienteContraPeer {
public:
    ClienteContraPeer() {
        EXPECT_TRUE(escucha.listen(QHostAddress::LocalHost, 0));
        programa.Puerto = escucha.serverPort();
        cliente = new Ventana(ServiciosPrueba(programa, dialogos, [this](bool) { ++cierres; }));
        cliente->show();
    }
    ~ClienteContraPeer() {
        delete cliente;
        EXPECT_FALSE(dialogos.Pendientes()) << "el cliente no mostró todos los diálogos previstos";
    }

    // Presses "CONEXIÓN LOCAL", takes the connection and sends the server's first text.
    bool Conectar(const QString& primerTexto) {
        QTest::mouseClick(Controles(cliente).CBConLocal, Qt::LeftButton);
        if (!EsperarHasta([&] { return escucha.hasPendingConnections(); })) return false;
        peer.AdoptarSocket(escucha.nextPendingConnection());
        peer.Enviar(primerTexto);
        return true;
    }

    // Sends a text in two arrivals, cut before character `corte` (0: whole).
    void EnviarPartido(const QString& texto, int corte) {
        if (corte <= 0 || corte >= texto.size()) {
            peer.Enviar(texto);
            return;
        }
        peer.Enviar(texto.left(corte));
        // Usually two arrivals; joined ones must work too.
        QTest::qWait(20);
        peer.Enviar(texto.mid(corte));
    }

    // The handshake up to the first turn, the server ("Rival") to start; the
    // client's user is "Luis" and answers 2; `despues` are the dialogs the game
    // shows once the first turn is settled. `corteTurno` splits "Turnodef|00".
    bool Saludar(const QString& etiqueta, std::vector<Paso> despues = {}, int corteTurno = 0) {
        dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), QStringLiteral("Luis")));
        dialogos.Agregar(
            Pregunta(cliente->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
        for (Paso& paso : despues) dialogos.Agregar(std::move(paso));
        if (!Conectar(QStringLiteral("Solicitud aceptada|") + etiqueta) ||
            !peer.EsperarTexto(QStringLiteral("turno|2")))
            return false;
        peer.Enviar(QStringLiteral("Nombre|Rival"));
        if (!EsperarHasta([&] { return Q(cliente->Partida().Nombre[0]) == NombreFijo(QStringLiteral("Rival")); }))
            return false;
        EnviarPartido(QStringLiteral("Turnodef|00"), corteTurno);
        return EsperarHasta([&] { return cliente->Partida().PrimerTurnoResuelto && !dialogos.Pendientes(); });
    }

    QTcpServer escucha;
    Programa programa{false, 0, {}};
    DialogosGuion dialogos{QStringLiteral("cliente")};
    QPointer<Ventana> cliente;
    PeerCrudo peer;
    int cierres = 0;
};

}  // namespace quintaval::pruebas
