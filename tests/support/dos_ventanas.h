#pragma once

#include <QPointer>
#include <QTcpSocket>
#include <functional>
#include <memory>

#include "marco/ventana_juego.h"
#include "platform/programa.h"
#include "platform/servicios.h"
#include "support/dialogos_guion.h"

namespace quintaval::pruebas {

// Texts both windows use; shared by the tests that script the handshake.
inline const QString PreguntaNombre = QStringLiteral("Por favor, introduzca su  nombre para mostrar al otro jugador: ");
inline const QString TituloNombre = QStringLiteral("Introducir nombre");
inline const QString TituloTurno = QStringLiteral("Asignación del primer turno");
inline const QString PreguntaSolicitud = QStringLiteral("Se ha recibido una solicitud de conexión. ¿Desea aceptarla?");
inline const QString TituloSolicitud = QStringLiteral("Solicitud de conexión");
inline const QString PreguntaSalir =
    QStringLiteral("¿Está seguro de que desea salir? La partida se dará por terminada y no se podrá reanudar.");

// A port no other test program running at the same time is given, free to listen on.
int PuertoLibre();

bool EsperarHasta(const std::function<bool()>& condicion, int ms = 5000);

// The services of one test window: its values, its scripted dialogs, and what it
// does once closed; then what its link runs on (none: loopback TCP), or the local
// network it finds its peer on (none: typed).
Servicios ServiciosPrueba(Programa& programa, Dialogos& dialogos, std::function<void(bool)> alCerrar = {});
Servicios ServiciosPrueba(Programa& programa, Dialogos& dialogos, std::function<void(bool)> alCerrar, Transporte* red);
Servicios ServiciosPrueba(Programa& programa, Dialogos& dialogos, std::function<void(bool)> alCerrar,
                          Descubrimiento* redLocal);

// Lines of a window's log, without the empty line it starts with.
QStringList LineasLog(const VentanaJuego& v);

// A server window and a client window of this process, on a free loopback port,
// each answering its dialogs from a script.
class DosVentanas {
public:
    using Fabrica = std::function<VentanaJuego*(const Servicios&)>;

    // Over loopback TCP, or over `red` (a network inside the process) when given.
    explicit DosVentanas(Fabrica fabricaServidor, Fabrica fabricaCliente = {}, Transporte* red = nullptr);
    // Both windows find each other through `redLocal`, or the client through its
    // own `redLocalCliente`, as two programs do.
    DosVentanas(Fabrica fabricaServidor, Fabrica fabricaCliente, Descubrimiento* redLocal,
                Descubrimiento* redLocalCliente = nullptr);
    // Over `red`, finding each other through `redLocal`.
    DosVentanas(Fabrica fabricaServidor, Fabrica fabricaCliente, Transporte* red, Descubrimiento* redLocal);
    ~DosVentanas();

    // The handshake scripted on both sides; answers as typed by each user.
    void GuionSaludo(const QString& nombreServidor, const QString& turnoServidor, const QString& nombreCliente,
                     const QString& turnoCliente);
    void GuionCliente(const QString& nombre, const QString& turno);
    // The client presses "CONEXIÓN LOCAL"; waits until both know who starts.
    bool Conectar();

    Programa programaServidor;
    Programa programaCliente;
    DialogosGuion dialogosServidor{QStringLiteral("servidor")};
    DialogosGuion dialogosCliente{QStringLiteral("cliente")};
    QPointer<VentanaJuego> servidor;
    QPointer<VentanaJuego> cliente;
    int cierresServidor = 0;
    int cierresCliente = 0;

private:
    using Contexto = std::function<Servicios(Programa&, Dialogos&, std::function<void(bool)>)>;
    void Abrir(Fabrica fabricaServidor, Fabrica fabricaCliente, const Contexto& contextoServidor,
               const Contexto& contextoCliente);
};

// A bare socket standing in for the other copy of the program.
class PeerCrudo {
public:
    PeerCrudo();
    bool Conectar(int puerto);
    void Enviar(const QString& texto);
    // Waits until what was received contains the text.
    bool EsperarTexto(const QString& texto, int ms = 5000);
    QString Recibido() const { return recibido_; }
    QTcpSocket& Socket() { return *socket_; }
    void AdoptarSocket(QTcpSocket* socket);

private:
    std::unique_ptr<QTcpSocket> socket_;
    QString recibido_;
};

}  // namespace quintaval::pruebas
