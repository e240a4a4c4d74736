#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <functional>
#include <optional>

#include "comun/interfaz.h"
#include "red/avisos_qt.h"
#include "red/modulo_red.h"

namespace quintaval {

// One game window's link, on a transport (TCP unless it is given another): either
// listening for one peer (server) or connecting to one (client). Text travels as
// UTF-8 with no framing.
class Conexion : public QObject {
    Q_OBJECT
public:
    enum class Estado { Cerrado, Escuchando, Conectando, Conectado, Otro };

    // Without a transport, TCP; one given must outlive this object.
    explicit Conexion(Transporte* transporte = nullptr, QObject* padre = nullptr);
    ~Conexion() override;

    void EstablecerPuertoLocal(int puerto) { puertoLocal_ = puerto; }
    int PuertoLocal() const;
    void EstablecerPuertoRemoto(int puerto) { puertoRemoto_ = puerto; }
    int PuertoRemoto() const { return puertoRemoto_; }
    void EstablecerHostRemoto(const QString& host) { hostRemoto_ = host; }
    QString HostRemoto() const { return hostRemoto_; }

    // Both return an empty text on success, otherwise why it failed (Spanish).
    QString Escuchar();
    // Asynchronous: a failed attempt ends in Desconectado, as does one that gets
    // no connection within the bound.
    QString Conectar();
    void EstablecerEsperaConexion(int ms) { esperaConexionMs_ = ms; }
    static constexpr int EsperaConexionPorDefecto = 15000;

    // Why the last attempt failed or the last link was lost, as the transport
    // told it; Otra while nothing failed.
    CausaFallo MotivoDesconexion() const { return causa_; }

    // Takes the pending request as this object's connection; false when it is gone.
    bool Aceptar(int idSolicitud);
    void Rechazar(int idSolicitud);
    // The newest request still waiting with its peer connected.
    std::optional<int> SolicitudViva() const;
    // Whether that request is still waiting with its peer connected.
    bool SolicitudEnEspera(int idSolicitud) const;

    // Tells whether the owner is inside one of its handlers; arrivals then wait
    // for the event loop instead of being handed over at once.
    void EstablecerOcupado(std::function<bool()> ocupado) { ocupado_ = std::move(ocupado); }

    Estado EstadoActual() const;
    void Enviar(const QString& texto);  // throws ErrorEnvio
    QString LeerTodo();
    void Cerrar();

    qint64 BytesPendientes() const;

signals:
    void SolicitudConexion(int idSolicitud);
    void DatosLlegados();
    void EnvioCompletado();
    // Not part of the game protocol; lets waiting code wake up when the link drops.
    void Desconectado();
    // A client's attempt got through (before the server said anything).
    void Conectado();

private:
    void NuevaSolicitud();
    void DejarDeEscuchar();
    void Adoptar(FlujoQt* socket);
    void Leer(FlujoQt* socket);
    void AvisarDatos();
    void AbandonarIntento();

    Transporte& transporte_;
    EscuchaQt* servidor_ = nullptr;
    FlujoQt* socket_ = nullptr;
    QHash<int, QPointer<FlujoQt>> pendientes_;
    int siguienteId_ = 1;
    int puertoLocal_ = 0;
    int puertoRemoto_ = 0;
    QString hostRemoto_;
    QStringDecoder decodificador_{QStringDecoder::Utf8};
    QString recibido_;
    bool avisoEnCola_ = false;
    std::function<bool()> ocupado_;
    CausaFallo causa_ = CausaFallo::Otra;
    int esperaConexionMs_ = EsperaConexionPorDefecto;
    QTimer intento_;
};

}  // namespace quintaval
