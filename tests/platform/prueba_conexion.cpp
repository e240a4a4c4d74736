/*
 * Runs a real connection over the loopback interface between the Conexion under test and a plain
 * Qt socket that plays the peer. The fixture brings both ends up before each test body; the tests
 * then act on the peer's socket and watch the state, the received text and the thrown errors of c.
 * The waits run the event loop, which is what moves the data.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "platform/conexion.h"
#include "red/modulo/modulo_tcp_avahi.h"

using namespace quintaval;

class ConexionPrueba : public testing::Test {
protected:
    // Port 0 lets the system pick a free port, so listening must come before serverPort is read.
    void SetUp() override {
        ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
        c.EstablecerHostRemoto(QStringLiteral("127.0.0.1"));
        c.EstablecerPuertoRemoto(servidor.serverPort());
        ASSERT_EQ(c.Conectar(), QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }));
        otro = servidor.nextPendingConnection();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.EstadoActual() == Conexion::Estado::Conectado; }));
    }
    QTcpServer servidor;
    Conexion c{&ModuloTcpAvahi()};
    // Owned by servidor, as its pending connections are, so nothing deletes it here.
    QTcpSocket* otro = nullptr;
};

TEST_F(ConexionPrueba, UnaLetraPartidaEntreDosEnviosLlegaEntera) {
    QSignalSpy llegadas(&c, &Conexion::DatosLlegados);
    const QByteArray nombre = QStringLiteral("Nombre|Íñigo").toUtf8();
    const qsizetype mitad = nombre.indexOf("\xc3") + 1;  // inside the two bytes of "Í"
    otro->write(nombre.left(mitad));
    otro->flush();
    QTest::qWait(30);
    otro->write(nombre.mid(mitad));
    otro->flush();
    QString recibido;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        recibido += c.LeerTodo();
        // The 14 bytes decode to 12 characters; the first 8 bytes alone cannot reach that.
        return recibido.size() >= 12;
    }));
    EXPECT_EQ(recibido, QStringLiteral("Nombre|Íñigo"));
}

TEST_F(ConexionPrueba, EnviarSinConexionFallaEnSeguida) {
    QSignalSpy completado(&c, &Conexion::EnvioCompletado);
    c.Enviar(QStringLiteral("Jug|-1|4"));
    EXPECT_TRUE(completado.wait(2000));
    otro->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.EstadoActual() == Conexion::Estado::Cerrado; }));
    EXPECT_THROW(c.Enviar(QStringLiteral("Jug|-1|5")), ErrorEnvio);
    c.Cerrar();
    EXPECT_THROW(c.Enviar(QStringLiteral("x")), ErrorEnvio);
}

TEST_F(ConexionPrueba, UnPeerQueInundaSeDesconecta) {
    // Nothing reads while the test holds the event loop, so the backlog builds up.
    const QByteArray bloque(256 * 1024, 'a');
    // Queues 8 x 256 KiB = 2 MiB for c.
    for (int i = 0; i < 8; ++i) otro->write(bloque);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.EstadoActual() == Conexion::Estado::Cerrado; }, 5000));
}
