#include "support/dos_ventanas.h"
#include "marco/controles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include "red/modulo/modulo_tcp_avahi.h"

namespace quintaval::pruebas {

namespace {

// The first port the system hands out on its own (to a listen on port 0, to an
// outgoing connection); ours stay below it.
int PrimerPuertoDelSistema() {
    // The file holds two numbers parted by a tab: "32768\t60999" becomes "32768 60999" once
    // simplified, and its first section gives 32768.
    QFile rango(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (rango.open(QIODevice::ReadOnly)) {
        bool bien = false;
        const int primero = QString::fromLatin1(rango.readAll()).simplified().section(u' ', 0, 0).toInt(&bien);
        // Above 20100, the range that PuertoLibre starts at 20000 has at least 101 ports;
        // otherwise the usual 32768 is taken.
        if (bien && primero > 20100) return primero;
    }
    return 32768;
}

// Whether this process now holds the lock file of `puerto`; held until it ends.
bool Reservar(int puerto) {
    // One folder per user: another user's files could not be opened here.
    const QString carpeta = QDir::temp().filePath(QStringLiteral("quintaval-pruebas-puertos-%1").arg(::getuid()));
    QDir().mkpath(carpeta);
    const QByteArray ruta = QFile::encodeName(QDir(carpeta).filePath(QString::number(puerto)));
    // Read-only is enough, as flock needs no write access. O_CLOEXEC keeps a program started from
    // here from inheriting the lock.
    const int descriptor = ::open(ruta.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    // Doesn't wait if the lock is taken. Each open has a lock of its own, so this also refuses a
    // port that this same process reserved earlier.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    return true;  // the descriptor stays open: the lock goes with the process
}

}  // namespace

int PuertoLibre() {
    // A port freed after a look could be taken by another test program before the
    // window listens on it, and that program's client would then talk to this
    // window. So: a port the system never hands out itself, reserved for this
    // process by a lock file, and free for listening when reserved.
    static const int primero = 20000;
    static const int cuantos = PrimerPuertoDelSistema() - primero;
    // Starting from the process id spreads out programs that run at once: with 12768 ports,
    // process 30000 starts at 4464, that is, port 24464.
    static int siguiente = int(::getpid() % cuantos);
    for (int intento = 0; intento < cuantos; ++intento) {
        const int puerto = primero + siguiente;
        // Moves on before the checks, so the next call starts after this port whether or not it
        // was usable.
        siguiente = (siguiente + 1) % cuantos;
        if (!Reservar(puerto)) continue;
        // Closes at the end of each turn of the loop, leaving the port free for the window while
        // the lock file still reserves it.
        QTcpServer prueba;
        if (prueba.listen(QHostAddress::Any, quint16(puerto))) return puerto;
    }
    ADD_FAILURE() << "no queda ningún puerto libre para las pruebas";
    // Reached only after trying the whole range once; the failure is already reported, and the
    // caller gets 0.
    return 0;
}

bool EsperarHasta(const std::function<bool()>& condicion, int ms) { return QTest::qWaitFor(condicion, ms); }

Servicios ServiciosPrueba(Programa& programa, Dialogos& dialogos, std::function<void(bool)> alCerrar) {
    Servicios s;
    s.Valores = &programa;
    s.Cajas = &dialogos;
    // TCP on the module's code linked in: a test program is not beside the module file.
    s.Red = &ModuloTcpAvahi();
    s.AlCerrar = std::move(alCerrar);
    // No signs of life on a clock: what crosses a test's link is what the test does.
    s.LatidoMs = 0;
    s.SilencioMaximoMs = 0;
    return s;
}

Servicios ServiciosPrueba(Programa& programa, Dialogos& dialogos, std::function<void(bool)> alCerrar, Transporte* red) {
    Servicios s = ServiciosPrueba(programa, dialogos, std::move(alCerrar));
    if (red) s.Red = red;
    return s;
}

Servicios ServiciosPrueba(Programa& programa, Dialogos& dialogos, std::function<void(bool)> alCerrar,
                          Descubrimiento* redLocal) {
    Servicios s = ServiciosPrueba(programa, dialogos, std::move(alCerrar));
    s.RedLocal = redLocal;
    return s;
}

QStringList LineasLog(const VentanaJuego& v) {
    // Only read: the log's text.
    QStringList lineas = Controles(const_cast<VentanaJuego&>(v)).TBMensajes->toPlainText().split(u'\n');
    if (!lineas.isEmpty() && lineas.front().isEmpty()) lineas.pop_front();
    return lineas;
}

DosVentanas::DosVentanas(Fabrica fabricaServidor, Fabrica fabricaCliente, Transporte* red) {
    // The functions capture this constructor's parameters by reference, which holds because Abrir
    // calls them before it returns.
    Abrir(
        std::move(fabricaServidor), std::move(fabricaCliente),
        [&](Programa& p, Dialogos& d, std::function<void(bool)> c) { return ServiciosPrueba(p, d, std::move(c), red); },
        [&](Programa& p, Dialogos& d, std::function<void(bool)> c) {
            return ServiciosPrueba(p, d, std::move(c), red);
        });
}

DosVentanas::DosVentanas(Fabrica fabricaServidor, Fabrica fabricaCliente, Descubrimiento* redLocal,
                         Descubrimiento* redLocalCliente) {
    // With one network given, both windows share it; two let each side see a different one.
    if (!redLocalCliente) redLocalCliente = redLocal;
    Abrir(
        std::move(fabricaServidor), std::move(fabricaCliente),
        [&](Programa& p, Dialogos& d, std::function<void(bool)> c) {
            return ServiciosPrueba(p, d, std::move(c), redLocal);
        },
        [&](Programa& p, Dialogos& d, std::function<void(bool)> c) {
            return ServiciosPrueba(p, d, std::move(c), redLocalCliente);
        });
}

DosVentanas::DosVentanas(Fabrica fabricaServidor, Fabrica fabricaCliente, Transporte* red, Descubrimiento* redLocal) {
    const Contexto contexto = [&](Programa& p, Dialogos& d, std::function<void(bool)> c) {
        Servicios s = ServiciosPrueba(p, d, std::move(c), red);
        s.RedLocal = redLocal;
        return s;
    };
    Abrir(std::move(fabricaServidor), std::move(fabricaCliente), contexto, contexto);
}

void DosVentanas::Abrir(Fabrica fabricaServidor, Fabrica fabricaCliente, const Contexto& contextoServidor,
                        const Contexto& contextoCliente) {
    // One factory is enough when both windows are of the same game.
    if (!fabricaCliente) fabricaCliente = fabricaServidor;
    const int puerto = PuertoLibre();
    // Filled in before the windows are built, as their services point to these objects instead of
    // holding a copy.
    programaServidor.EsServidor = true;
    programaServidor.Puerto = puerto;
    programaCliente.EsServidor = false;
    programaCliente.Puerto = puerto;
    servidor =
        fabricaServidor(contextoServidor(programaServidor, dialogosServidor, [this](bool) { ++cierresServidor; }));
    cliente = fabricaCliente(contextoCliente(programaCliente, dialogosCliente, [this](bool) { ++cierresCliente; }));
    servidor->show();
    cliente->show();
}

DosVentanas::~DosVentanas() {
    // The windows go first, since they use the dialogs and programs that are members here. One
    // that is already gone has left a null pointer, which delete accepts.
    delete servidor;
    delete cliente;
    EXPECT_FALSE(dialogosServidor.Pendientes()) << "el servidor no mostró todos los diálogos previstos";
    EXPECT_FALSE(dialogosCliente.Pendientes()) << "el cliente no mostró todos los diálogos previstos";
}

// Scripts the whole greeting. Each side has its own queue, so the order matters within a side but
// not between them: the server is asked about the request, then the name, then the turn.
void DosVentanas::GuionSaludo(const QString& nombreServidor, const QString& turnoServidor, const QString& nombreCliente,
                              const QString& turnoCliente) {
    const QString preguntaTurno = servidor->Textos().PreguntaPrimerTurno;
    dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    dialogosServidor.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), nombreServidor));
    // "3" is the default the box must show, not the answer.
    dialogosServidor.Agregar(Pregunta(preguntaTurno, TituloTurno, QStringLiteral("3"), turnoServidor));
    GuionCliente(nombreCliente, turnoCliente);
}

void DosVentanas::GuionCliente(const QString& nombre, const QString& turno) {
    dialogosCliente.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), nombre));
    dialogosCliente.Agregar(Pregunta(cliente->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), turno));
}

bool DosVentanas::Conectar() {
    QTest::mouseClick(Controles(cliente).CBConLocal, Qt::LeftButton);
    return EsperarHasta([this] {
        return servidor && cliente && servidor->Partida().PrimerTurnoResuelto && cliente->Partida().PrimerTurnoResuelto;
    });
}

PeerCrudo::PeerCrudo() { AdoptarSocket(new QTcpSocket); }

// Replaces the current socket. The new one is also the context of the connection, so the handler
// goes away with it.
void PeerCrudo::AdoptarSocket(QTcpSocket* socket) {
    socket_.reset(socket);
    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                     [this] { recibido_ += QString::fromUtf8(socket_->readAll()); });
}

bool PeerCrudo::Conectar(int puerto) {
    socket_->connectToHost(QHostAddress::LocalHost, quint16(puerto));
    return EsperarHasta([this] { return socket_->state() == QAbstractSocket::ConnectedState; });
}

void PeerCrudo::Enviar(const QString& texto) {
    socket_->write(texto.toUtf8());
    // Pushes the data out now instead of at the next turn of the event loop, so two calls can
    // arrive apart.
    socket_->flush();
}

// Searches all that has arrived since the start, so a text received before the call counts and an
// earlier copy satisfies a second wait.
bool PeerCrudo::EsperarTexto(const QString& texto, int ms) {
    return EsperarHasta([&] { return recibido_.contains(texto); }, ms);
}

}  // namespace quintaval::pruebas
