#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <vector>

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
        QTest::mouseClick(cliente->CBConLocal, Qt::LeftButton);
        if (!EsperarHasta([&] { return escucha.hasPendingConnections(); })) return false;
        peer.AdoptarSocket(escucha.nextPendingConnection());
        peer.Enviar(primerTexto);
        return true;
    }

    // The handshake up to the first turn, the server ("Rival") to start; the
    // client's user is "Luis" and answers 2; `despues` are the dialogs the game
    // shows once the first turn is settled.
    bool Saludar(const QString& etiqueta, std::vector<Paso> despues = {}) {
        dialogos.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), QStringLiteral("Luis")));
        dialogos.Agregar(
            Pregunta(cliente->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("2")));
        for (Paso& paso : despues) dialogos.Agregar(std::move(paso));
        if (!Conectar(QStringLiteral("Solicitud aceptada|") + etiqueta) ||
            !peer.EsperarTexto(QStringLiteral("turno|2")))
            return false;
        peer.Enviar(QStringLiteral("Nombre|Rival"));
        if (!EsperarHasta([&] { return Q(cliente->Partida().Nombre[0]) == NombreFijo(QStringLiteral("Rival")); })) return false;
        peer.Enviar(QStringLiteral("Turnodef|00"));
        return EsperarHasta([&] { return cliente->PrimerTurnoResuelto() && !dialogos.Pendientes(); });
    }

    QTcpServer escucha;
    Programa programa{false, 0, {}};
    DialogosGuion dialogos{QStringLiteral("cliente")};
    QPointer<Ventana> cliente;
    PeerCrudo peer;
    int cierres = 0;
};

}  // namespace quintaval::pruebas
