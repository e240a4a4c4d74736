/*
 * Runs one set of connection checks over two transports, real TCP and a network inside the
 * process, and then repeats a text delivery with the bytes cut into small pieces. The fixture has
 * the server listening before each test body; Llamar brings a client's request to it, and Enlazar
 * also accepts that request. Both ends live in the same process, so nothing moves unless a wait
 * turns the event loop. Registro notes texts and losses in order of arrival, which is how the
 * tests check sequence as well as content.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <memory>
#include <optional>

#include "platform/conexion.h"
#include "red/modulo/modulo_tcp_avahi.h"
#include "support/dos_ventanas.h"
#include "support/red_en_proceso.h"

using namespace quintaval;
using quintaval::pruebas::EsperarHasta;
using quintaval::pruebas::PuertoLibre;

namespace {

// What an owner of the connection sees, in order, while this object lives.
struct Registro {
    // The lambdas are tied to `contexto`, so they are disconnected when this object dies, even if
    // the connection lives on. Each arrival is read at once, which leaves nothing piling up in the
    // connection.
    explicit Registro(Conexion& c) {
        QObject::connect(&c, &Conexion::DatosLlegados, &contexto, [this, &c] {
            const QString trozo = c.LeerTodo();
            texto += trozo;
            trozos.append(trozo);
            sucesos.append(QStringLiteral("datos"));
        });
        QObject::connect(&c, &Conexion::Desconectado, &contexto, [this] { sucesos.append(QStringLiteral("fin")); });
    }
    // Waits by length and then compares, so a wrong or overlong text gives false instead of
    // passing on its beginning.
    bool Esperar(const QString& esperado) {
        return EsperarHasta([&] { return texto.size() >= esperado.size(); }) && texto == esperado;
    }
    QObject contexto;
    QString texto;
    QStringList trozos;
    QStringList sucesos;
};

// A call that finds no one listening fails without a word and leaves the link closed.
void LlamarEnVano(Conexion& c) {
    // QSignalSpy::wait needs a signal emitted after it starts. A loss emitted inside Conectar
    // itself would therefore fail here: it has to come from the event loop.
    QSignalSpy caida(&c, &Conexion::Desconectado);
    ASSERT_EQ(c.Conectar(), QString());
    ASSERT_TRUE(caida.wait(5000));
    EXPECT_EQ(c.EstadoActual(), Conexion::Estado::Cerrado);
    EXPECT_THROW(c.Enviar(QStringLiteral("x")), ErrorEnvio);
}

struct CasoTransporte {
    const char* nombre;
    // Null: TCP, the module's code linked in.
    std::unique_ptr<Transporte> (*crear)();
};

std::string NombreDelCaso(const testing::TestParamInfo<CasoTransporte>& caso) { return caso.param.nombre; }

// A server listening on its own port and the clients that call it, all on one transport.
class ConexionSobreTransporte : public testing::TestWithParam<CasoTransporte> {
protected:
    // ASSERT_EQ returns from the function, so listening is done here and not in a constructor; a
    // failure skips the test body.
    void SetUp() override {
        servidor.EstablecerPuertoLocal(puerto);
        ASSERT_EQ(servidor.Escuchar(), QString());
    }

    // Takes the value of `puerto` at the moment of the call, so a change of port must come before
    // the new client.
    std::unique_ptr<Conexion> NuevoCliente() {
        auto c = std::make_unique<Conexion>(transporte);
        c->EstablecerHostRemoto(QStringLiteral("127.0.0.1"));
        c->EstablecerPuertoRemoto(puerto);
        return c;
    }

    // The request the client's call makes on the server.
    std::optional<int> Llamar(Conexion& quien) {
        // A fresh spy per call sees only this caller's request, not earlier ones.
        QSignalSpy solicitudes(&servidor, &Conexion::SolicitudConexion);
        if (!quien.Conectar().isEmpty() || !solicitudes.wait(5000)) return std::nullopt;
        // A caller counts as connected before the server accepts it; the tests that send early
        // rely on this.
        if (!EsperarHasta([&] { return quien.EstadoActual() == Conexion::Estado::Conectado; })) return std::nullopt;
        return solicitudes.front().front().toInt();
    }

    // The server's one link, to `cliente`.
    bool Enlazar() {
        const std::optional<int> id = Llamar(*cliente);
        return id && servidor.Aceptar(*id) && servidor.EstadoActual() == Conexion::Estado::Conectado;
    }

    // The order of these members matters: each initializer uses the ones above it, and destruction
    // runs backwards, so the connections go before the transport they use.
    std::unique_ptr<Transporte> propio = GetParam().crear ? GetParam().crear() : nullptr;
    Transporte* transporte = propio ? propio.get() : &ModuloTcpAvahi();
    int puerto = PuertoLibre();
    Conexion servidor{transporte};
    std::unique_ptr<Conexion> cliente = NuevoCliente();
};

TEST_P(ConexionSobreTransporte, LosTextosVanYVienenDesdeElBucleDeEventos) {
    ASSERT_TRUE(Enlazar());
    Registro enServidor(servidor);
    Registro enCliente(*cliente);
    QSignalSpy completado(cliente.get(), &Conexion::EnvioCompletado);

    // Twelve characters but 14 bytes in UTF-8, as Í and ñ take two each; BytesPendientes counts
    // the bytes.
    const QString nombre = QStringLiteral("Nombre|Íñigo");
    cliente->Enviar(nombre);
    // Nothing reaches the peer, nor re-enters it, before the event loop turns.
    EXPECT_EQ(cliente->BytesPendientes(), nombre.toUtf8().size());
    EXPECT_TRUE(enServidor.sucesos.isEmpty());
    ASSERT_TRUE(completado.wait(5000));
    EXPECT_EQ(cliente->BytesPendientes(), 0);
    EXPECT_TRUE(enServidor.Esperar(nombre));

    servidor.Enviar(QStringLiteral("Solicitud aceptada|TER"));
    EXPECT_TRUE(enCliente.Esperar(QStringLiteral("Solicitud aceptada|TER")));
}

TEST_P(ConexionSobreTransporte, UnaVezAceptadaNoSeAtiendenMasLlamadas) {
    ASSERT_TRUE(Enlazar());
    // Accepting ends the listening, yet the server still reports its port.
    EXPECT_EQ(servidor.PuertoLocal(), puerto);
    LlamarEnVano(*NuevoCliente());
}

TEST_P(ConexionSobreTransporte, RechazadasYAbandonadasCuentaLaMasNuevaQueSigueViva) {
    auto segundo = NuevoCliente();
    const std::optional<int> primera = Llamar(*cliente);
    const std::optional<int> segunda = Llamar(*segundo);
    ASSERT_TRUE(primera && segunda);
    // With two requests waiting, the newest is the live one; once it is rejected, the earlier one
    // takes its place.
    EXPECT_EQ(servidor.SolicitudViva(), segunda);

    QSignalSpy rechazado(segundo.get(), &Conexion::Desconectado);
    servidor.Rechazar(*segunda);
    ASSERT_TRUE(rechazado.wait(5000));
    EXPECT_EQ(segundo->EstadoActual(), Conexion::Estado::Cerrado);
    EXPECT_EQ(servidor.SolicitudViva(), primera);
    EXPECT_FALSE(servidor.Aceptar(*segunda));

    // The caller presses again: its first request is abandoned.
    cliente->Cerrar();
    // The server learns that the caller has gone only through the event loop. With no request
    // left, SolicitudViva is empty but the server goes on listening, so a new client can still
    // link.
    ASSERT_TRUE(EsperarHasta([&] { return !servidor.SolicitudViva(); }));
    EXPECT_FALSE(servidor.Aceptar(*primera));
    EXPECT_EQ(servidor.EstadoActual(), Conexion::Estado::Escuchando);

    cliente = NuevoCliente();
    EXPECT_TRUE(Enlazar());
}

TEST_P(ConexionSobreTransporte, LoQueLlegaAntesDeAceptarEsDelPeer) {
    const std::optional<int> id = Llamar(*cliente);
    ASSERT_TRUE(id);
    cliente->Enviar(QStringLiteral("Nombre|Luis"));
    // Waits until the text has left the client, so that it is sent before the acceptance and not
    // after.
    ASSERT_TRUE(EsperarHasta([&] { return cliente->BytesPendientes() == 0; }));
    // Set up before Aceptar, so the signal for the early text is not missed whenever it comes.
    Registro enServidor(servidor);
    ASSERT_TRUE(servidor.Aceptar(*id));
    EXPECT_TRUE(enServidor.Esperar(QStringLiteral("Nombre|Luis")));
}

TEST_P(ConexionSobreTransporte, LaDespedidaLlegaAntesQueLaPerdidaSeaQuienSeaElQueSeVa) {
    for (const bool seVaElCliente : {true, false}) {
        SCOPED_TRACE(seVaElCliente ? "se va el cliente" : "se va el servidor");
        ASSERT_TRUE(Enlazar());
        Conexion& seVa = seVaElCliente ? *cliente : servidor;
        Conexion& queda = seVaElCliente ? servidor : *cliente;
        Registro registro(queda);
        seVa.Enviar(QStringLiteral("Seguir|No"));
        seVa.Cerrar();
        // Waiting for the loss and not for the text is the point: by then the farewell must
        // already be in, giving "datos" and then "fin" last.
        ASSERT_TRUE(EsperarHasta([&] { return registro.sucesos.contains(QStringLiteral("fin")); }));
        EXPECT_EQ(registro.texto, QStringLiteral("Seguir|No"));
        EXPECT_EQ(registro.sucesos.back(), QStringLiteral("fin"));
        EXPECT_EQ(queda.EstadoActual(), Conexion::Estado::Cerrado);
        EXPECT_THROW(queda.Enviar(QStringLiteral("Jug|-1|4")), ErrorEnvio);

        // A fresh pair for the other side.
        servidor.Cerrar();
        // The assignment inside the call updates the fixture's port too, which NuevoCliente reads
        // just below.
        servidor.EstablecerPuertoLocal(puerto = PuertoLibre());
        ASSERT_EQ(servidor.Escuchar(), QString());
        cliente = NuevoCliente();
    }
}

TEST_P(ConexionSobreTransporte, LoQueLlegaDuranteUnManejadorOcupadoSeEntregaEnSuBucleAnidado) {
    ASSERT_TRUE(Enlazar());
    bool ocupado = false;
    // The server asks this function whether its owner is busy; the handler below switches the
    // answer around its nested wait.
    servidor.EstablecerOcupado([&] { return ocupado; });
    QStringList vistos;
    QStringList dentroDelPrimero;
    QStringList despues;
    // This handler is entered again from within itself. The first text goes to `vistos` before the
    // nested wait, so the second entry takes the branch above and records whether it came during
    // that wait or after it.
    QObject::connect(&servidor, &Conexion::DatosLlegados, &servidor, [&] {
        const QString texto = servidor.LeerTodo();
        if (!vistos.isEmpty()) {
            (ocupado ? dentroDelPrimero : despues).append(texto);
            return;
        }
        vistos.append(texto);
        // As a handler that opens a box: the peer's next text comes while it is open.
        ocupado = true;
        cliente->Enviar(QStringLiteral("Nombre|Luis"));
        EsperarHasta([&] { return !dentroDelPrimero.isEmpty(); });
        ocupado = false;
    });
    cliente->Enviar(QStringLiteral("turno|2"));
    // `ocupado` must be false again as well: the first handler has then returned and the lists are
    // final.
    ASSERT_TRUE(EsperarHasta([&] { return !vistos.isEmpty() && !ocupado; }));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("turno|2")});
    EXPECT_EQ(dentroDelPrimero.join(QString()), QStringLiteral("Nombre|Luis"));
    EXPECT_TRUE(despues.isEmpty());
}

TEST_P(ConexionSobreTransporte, UnDuenoQueLeeRecibeMuchoMasQueElTopeSinCorte) {
    ASSERT_TRUE(Enlazar());
    Registro enServidor(servidor);
    // 3145733 characters of one byte each. The owner empties the connection at every arrival, so
    // the total may pass the limit while the unread part stays under it.
    const QString mucho(3 * (1 << 20) + 5, u'a');
    cliente->Enviar(mucho);
    EXPECT_TRUE(enServidor.Esperar(mucho));
    EXPECT_EQ(servidor.EstadoActual(), Conexion::Estado::Conectado);
}

TEST_P(ConexionSobreTransporte, UnPeerQueLlenaElTopeSinQueNadieLeaSeDesconecta) {
    ASSERT_TRUE(Enlazar());
    QSignalSpy caida(cliente.get(), &Conexion::Desconectado);
    // 2097152 bytes with no reader on the server, which closes the link by itself; the client then
    // sees the loss.
    cliente->Enviar(QString(2 * (1 << 20), u'a'));
    ASSERT_TRUE(EsperarHasta([&] { return servidor.EstadoActual() == Conexion::Estado::Cerrado; }));
    EXPECT_TRUE(EsperarHasta([&] { return !caida.isEmpty(); }));
}

TEST_P(ConexionSobreTransporte, UnPeerQueLlenaElTopeAntesDeSerAceptadoSeDesconecta) {
    const std::optional<int> id = Llamar(*cliente);
    ASSERT_TRUE(id);
    QSignalSpy caida(cliente.get(), &Conexion::Desconectado);
    cliente->Enviar(QString(2 * (1 << 20), u'a'));
    // The same flood before acceptance costs the caller its request, so its number can no longer
    // be accepted.
    ASSERT_TRUE(EsperarHasta([&] { return !servidor.SolicitudViva(); }));
    EXPECT_FALSE(servidor.Aceptar(*id));
    EXPECT_TRUE(EsperarHasta([&] { return !caida.isEmpty(); }));
}

TEST_P(ConexionSobreTransporte, SinNadieEscuchandoElIntentoCaeSinAviso) {
    // Frees the fixture's port, so the client calls a port where nobody listens.
    servidor.Cerrar();
    LlamarEnVano(*cliente);
}

TEST_P(ConexionSobreTransporte, UnPuertoYaTomadoNoSePuedeEscuchar) {
    Conexion otro(transporte);
    otro.EstablecerPuertoLocal(puerto);
    const QString fallo = otro.Escuchar();
    // Only the start and end of the message are compared, as the reason in brackets may differ
    // between transports.
    EXPECT_TRUE(fallo.startsWith(QStringLiteral("No se puede escuchar en el puerto %1 (").arg(puerto)))
        << fallo.toStdString();
    EXPECT_TRUE(fallo.endsWith(QStringLiteral("). Puede que otro programa lo esté usando."))) << fallo.toStdString();
    EXPECT_EQ(otro.EstadoActual(), Conexion::Estado::Cerrado);
    EXPECT_EQ(servidor.EstadoActual(), Conexion::Estado::Escuchando);
}

INSTANTIATE_TEST_SUITE_P(Transportes, ConexionSobreTransporte,
                         testing::Values(CasoTransporte{"Tcp", nullptr},
                                         CasoTransporte{"EnProceso",
                                                        [] { return std::unique_ptr<Transporte>(new RedEnProceso); }}),
                         NombreDelCaso);

// TCP may cut a text anywhere; the network in the process does it where a test says.
class TrozosEnProceso : public ConexionSobreTransporte {};

// The size is a template argument so that each one gives a plain function, which fits the `crear`
// pointer; a lambda with a capture would not.
template <int Trozo>
std::unique_ptr<Transporte> RedEnTrozos() {
    auto red = std::make_unique<RedEnProceso>();
    red->EstablecerTrozo(Trozo);
    return red;
}

TEST_P(TrozosEnProceso, UnTextoPartidoEnTrozosLlegaEnteroYSinLetrasRotas) {
    ASSERT_TRUE(Enlazar());
    Registro registro(*cliente);
    // 29 bytes in UTF-8, with letters of one to four bytes. Cut every five bytes, the breaks at
    // 10, 15 and 20 fall inside ñ, € and 𝄞.
    const QString texto = QStringLiteral("Nombre|Íñigo€𝄞Jug|-1|4");
    servidor.Enviar(texto);
    ASSERT_TRUE(registro.Esperar(texto));
    EXPECT_GT(registro.trozos.size(), 1);
    for (const QString& trozo : std::as_const(registro.trozos)) {
        EXPECT_FALSE(trozo.contains(QChar::ReplacementCharacter)) << trozo.toStdString();
        // A piece that completes no letter must not be announced as an empty text.
        EXPECT_FALSE(trozo.isEmpty());
    }
}

// Even the largest size, 11, cuts the 29 bytes into three pieces, so the check for more than one
// holds in every case.
INSTANTIATE_TEST_SUITE_P(Tamanos, TrozosEnProceso,
                         testing::Values(CasoTransporte{"DeUnByte", RedEnTrozos<1>},
                                         CasoTransporte{"DeDos", RedEnTrozos<2>},
                                         CasoTransporte{"DeTres", RedEnTrozos<3>},
                                         CasoTransporte{"DeCinco", RedEnTrozos<5>},
                                         CasoTransporte{"DeOnce", RedEnTrozos<11>}),
                         NombreDelCaso);

// The same port number is used three times: by a server on one network, by a call on the other,
// which finds nobody, and by a real socket, which can still take it.
TEST(RedEnProcesoPrueba, CadaRedTieneSusPuertosYNoTocaLosDeVerdad) {
    RedEnProceso una;
    RedEnProceso otra;
    const int puerto = PuertoLibre();
    Conexion servidor(&una);
    servidor.EstablecerPuertoLocal(puerto);
    ASSERT_EQ(servidor.Escuchar(), QString());

    Conexion deOtraRed(&otra);
    deOtraRed.EstablecerHostRemoto(QStringLiteral("127.0.0.1"));
    deOtraRed.EstablecerPuertoRemoto(puerto);
    LlamarEnVano(deOtraRed);

    QTcpServer deVerdad;
    EXPECT_TRUE(deVerdad.listen(QHostAddress::Any, quint16(puerto)));
}

}  // namespace
