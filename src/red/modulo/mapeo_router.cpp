/*
 * Asks the router to forward a TCP port to this machine, by UPnP-IGD first and by NAT-PMP when no
 * gateway device is found. Each licence starts a worker thread that searches, opens the mapping,
 * posts one result to the licence's Qt context, then renews at half the lease until the licence is
 * destroyed and deletes the mapping on its way out. The two sides coordinate through a
 * reference-counted block: one flag tells the worker to stop, the other tells the destructor that
 * it has finished. The callback therefore runs on the thread that created the licence, which needs
 * an event loop.
 */
#include "red/modulo/mapeo_router.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>
#include <poll.h>

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace quintaval {

namespace {

using Reloj = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

QString Texto(const char* utf8) { return QString::fromUtf8(utf8); }

// What the worker and its licence share; it outlives whichever goes first.
struct Compartido {
    std::mutex m;
    std::condition_variable cv;
    // Written under the lock, but atomic because the worker also reads it without the lock,
    // between steps and while waiting for NAT-PMP.
    std::atomic<bool> fin = false;
    // Guarded by m; set once, as the worker's last act.
    bool terminado = false;
};

// ---- UPnP-IGD ----

class Upnp {
public:
    explicit Upnp(int lease) : lease_(lease) {}
    ~Upnp() {
        if (conUrls_) FreeUPNPUrls(&urls_);
    }

    // False when no Internet gateway device answers.
    bool Buscar() {
        int error = 0;
#if MINIUPNPC_API_VERSION >= 14
        // All types asked at once: upnpDiscover waits its delay for each type in turn.
        static const char* const Tipos[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                            "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
                                            "urn:schemas-upnp-org:service:WANIPConnection:1",
                                            "urn:schemas-upnp-org:service:WANIPConnection:2",
                                            "urn:schemas-upnp-org:service:WANPPPConnection:1",
                                            nullptr};
        UPNPDev* lista =
            upnpDiscoverDevices(Tipos, EsperaDescubrimientoMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error, 1);
#else
        UPNPDev* lista = upnpDiscover(EsperaDescubrimientoMs, nullptr, nullptr, 0, 0, &error);
#endif
        if (!lista) return false;
#if MINIUPNPC_API_VERSION >= 18
        char wan[64] = {};
        const int igd = UPNP_GetValidIGD(lista, &urls_, &datos_, lan_, sizeof lan_, wan, sizeof wan);
        // 2: connected, its WAN address reserved; our own check says so.
        const bool valido = igd == 1 || igd == 2;
#else
        const int igd = UPNP_GetValidIGD(lista, &urls_, &datos_, lan_, sizeof lan_);
        const bool valido = igd == 1;
#endif
        // The list can go here: what later calls need is already in urls_, datos_ and lan_.
        freeUPNPDevlist(lista);
        // Newer versions may also answer a negative error, with nothing set.
        conUrls_ = igd > 0;
        // The flag above is set even for a device refused here, so the destructor still frees its
        // URLs.
        return valido && urls_.controlURL && lan_[0];
    }

    // Needs a Buscar that returned true. The external address is read before the mapping is asked
    // for, so a failure there leaves nothing open on the router.
    RespuestaMapeoRed Abrir(int puerto) {
        RespuestaMapeoRed r;
        char externa[64] = {};
        int codigo = UPNP_GetExternalIPAddress(urls_.controlURL, datos_.first.servicetype, externa);
        if (codigo != UPNPCOMMAND_SUCCESS) {
            r.Motivo = MotivoErrorUpnp(codigo);
            return r;
        }
        externa[sizeof externa - 1] = 0;
        const auto direccion = LeerDireccionRouter(externa);
        if (!direccion) {
            r.Motivo = Texto(MotivoIncomprensible);
            return r;
        }
        // Pedir and Borrar both use this text, so it must be set before either; the same number
        // serves inside and outside.
        puerto_ = std::to_string(puerto);
        codigo = Pedir();
        if (codigo != UPNPCOMMAND_SUCCESS) {
            r.Motivo = MotivoErrorUpnp(codigo);
            return r;
        }
        abierto_ = true;
        r.Abierto = true;
        r.DireccionExterna = direccion->Texto;
        r.PuertoExterno = puerto;
        r.DireccionCompartida = direccion->Compartida;
        return r;
    }

    bool Abierto() const { return abierto_; }
    // Half the lease leaves time for another try before it runs out: 3600 gives 1800 s. A lease of
    // 1 would halve to 0 and make the worker spin, hence the minimum of one second.
    seconds Renovacion() const { return seconds(std::max(1, lease_ / 2)); }
    // Repeats the same request, which restarts the lease. A failure is only logged: abierto_ stays
    // true, so the next turn tries again and Borrar still asks for the deletion.
    void Renovar() {
        if (const int codigo = Pedir(); codigo != UPNPCOMMAND_SUCCESS)
            qWarning("No se ha podido renovar el puerto en el router: %s", qUtf8Printable(MotivoErrorUpnp(codigo)));
    }
    void Borrar() {
        if (abierto_)
            UPNP_DeletePortMapping(urls_.controlURL, datos_.first.servicetype, puerto_.c_str(), "TCP", nullptr);
        abierto_ = false;
    }

private:
    int Pedir() {
        const std::string lease = std::to_string(lease_);
        return UPNP_AddPortMapping(urls_.controlURL, datos_.first.servicetype, puerto_.c_str(), puerto_.c_str(), lan_,
                                   "Quintaval", "TCP", nullptr, lease.c_str());
    }

    UPNPUrls urls_{};
    IGDdatas datos_{};
    char lan_[64] = {};
    bool conUrls_ = false;
    bool abierto_ = false;
    std::string puerto_;
    int lease_;
};

// ---- NAT-PMP ----

class NatPmp {
public:
    // Keeps a reference to the stop flag, so the shared block must outlive this object; the
    // worker's own shared_ptr sees to that.
    NatPmp(const std::atomic<bool>& fin, int lease) : fin_(fin), pedido_(lease), lease_(lease) {}
    ~NatPmp() {
        if (iniciado_) closenatpmp(&n_);
    }

    // Nothing when no gateway answers NAT-PMP.
    std::optional<RespuestaMapeoRed> Abrir(int puerto) {
        if (initnatpmp(&n_, 0, 0) < 0) return std::nullopt;
        iniciado_ = true;
        natpmpresp_t resp{};
        if (sendpublicaddressrequest(&n_) < 0) return std::nullopt;
        int codigo = Esperar(resp, milliseconds(EsperaDescubrimientoMs));
        // Silence, or a socket error (a refused port): nobody speaks NAT-PMP there.
        if (codigo < 0 && !DelRouter(codigo)) return std::nullopt;
        RespuestaMapeoRed r;
        if (codigo < 0) {
            r.Motivo = MotivoNatPmp(codigo);
            return r;
        }
        // The payload is a union, so the type is checked before publicaddress is read.
        char externa[INET_ADDRSTRLEN] = {};
        const auto direccion = resp.type == NATPMP_RESPTYPE_PUBLICADDRESS &&
                                       inet_ntop(AF_INET, &resp.pnu.publicaddress.addr, externa, sizeof externa)
                                   ? LeerDireccionRouter(externa)
                                   : std::nullopt;
        if (!direccion) {
            r.Motivo = Texto(MotivoIncomprensible);
            return r;
        }
        privado_ = static_cast<uint16_t>(puerto);
        // Only a suggestion: the router may give another external port, which Tomar stores and the
        // result reports.
        publico_ = privado_;
        codigo = Pedir(pedido_, resp);
        if (codigo < 0) {
            r.Motivo = DelRouter(codigo) ? MotivoNatPmp(codigo) : Texto(MotivoSinRouter);
            return r;
        }
        if (!Valida(resp)) {
            r.Motivo = Texto(MotivoIncomprensible);
            return r;
        }
        Tomar(resp);
        r.Abierto = true;
        r.DireccionExterna = direccion->Texto;
        r.PuertoExterno = publico_;
        r.DireccionCompartida = direccion->Compartida;
        return r;
    }

    bool Abierto() const { return abierto_; }
    seconds Renovacion() const { return seconds(std::max(1, lease_ / 2)); }
    // Asks again with the full original lease and the last external port granted. A failed or
    // unfitting answer changes nothing, so the next turn repeats the request.
    void Renovar() {
        natpmpresp_t resp{};
        if (Pedir(pedido_, resp) >= 0 && Valida(resp))
            Tomar(resp);
        else
            qWarning("No se ha podido renovar el puerto en el router (NAT-PMP)");
    }
    // mantener calls this once fin is set, so the wait must ignore that flag or it would end at
    // the first empty read. Half of EsperaCierreMs leaves the destructor, which waits the whole of
    // it, time to see the worker finish.
    void Borrar() {
        if (!abierto_) return;
        abierto_ = false;
        natpmpresp_t resp{};
        // Lifetime 0 deletes it; the answer is only waited for briefly, as the program is leaving.
        if (sendnewportmappingrequest(&n_, NATPMP_PROTOCOL_TCP, privado_, 0, 0) >= 0)
            Esperar(resp, milliseconds(EsperaCierreMs / 2), false);
    }

private:
    int Pedir(int lease, natpmpresp_t& resp) {
        if (sendnewportmappingrequest(&n_, NATPMP_PROTOCOL_TCP, privado_, publico_, lease) < 0)
            return NATPMP_ERR_SENDERR;
        return Esperar(resp, milliseconds(EsperaDescubrimientoMs));
    }

    // The private port must be ours, so an answer about another mapping is not taken; a zero
    // lifetime would mean a deletion, not a grant.
    bool Valida(const natpmpresp_t& resp) const {
        const auto& m = resp.pnu.newportmapping;
        return resp.type == NATPMP_RESPTYPE_TCPPORTMAPPING && m.privateport == privado_ && m.mappedpublicport >= 1 &&
               m.lifetime > 0;
    }

    // With 3600 asked, a grant of 600 makes lease_ 600 and renewals come every 300 s, while a
    // grant of 7200 is held to 3600. pedido_ is left alone, so one short grant does not shrink
    // later requests.
    void Tomar(const natpmpresp_t& resp) {
        publico_ = resp.pnu.newportmapping.mappedpublicport;
        // The router may grant less than asked; never more is taken.
        lease_ = static_cast<int>(std::min<uint32_t>(resp.pnu.newportmapping.lifetime, static_cast<uint32_t>(pedido_)));
        abierto_ = true;
    }

    // The library retries on its own back-off for minutes; this bounds it, and
    // gives up early when the licence goes (unless deleting).
    int Esperar(natpmpresp_t& resp, milliseconds plazo, bool cortarAlFin = true) {
        // A steady clock, so setting the system time neither stretches nor cuts the wait.
        const auto limite = Reloj::now() + plazo;
        for (;;) {
            const int codigo = readnatpmpresponseorretry(&n_, &resp);
            if (codigo != NATPMP_TRYAGAIN) return codigo;
            const auto ahora = Reloj::now();
            // Checked after the read, so at least one read happens even with no time left. The
            // code returned is not one of DelRouter's, so callers treat a timeout as silence.
            if (ahora >= limite || (cortarAlFin && fin_)) return NATPMP_TRYAGAIN;
            const auto resto = std::chrono::duration_cast<milliseconds>(limite - ahora).count();
            pollfd p{n_.s, POLLIN, 0};
            // Sleeps at most 100 ms at a time, so a stop is noticed soon and the library gets its
            // turn to resend: 250 ms left become waits of about 100, 100 and 50.
            poll(&p, 1, static_cast<int>(std::min<long long>(resto, 100)));
        }
    }

    // A result code the gateway itself sent, as opposed to the library's own failures.
    static bool DelRouter(int codigo) {
        // Decides in Abrir between reporting the router's own reason and treating the failure as
        // nobody being there.
        return codigo == NATPMP_ERR_UNSUPPORTEDVERSION || codigo == NATPMP_ERR_UNSUPPORTEDOPCODE ||
               codigo == NATPMP_ERR_UNDEFINEDERROR || codigo == NATPMP_ERR_NOTAUTHORIZED ||
               codigo == NATPMP_ERR_NETWORKFAILURE || codigo == NATPMP_ERR_OUTOFRESOURCES;
    }

    static QString MotivoNatPmp(int codigo) {
        switch (codigo) {
        case NATPMP_ERR_NOTAUTHORIZED: return Texto("el router no autoriza abrir puertos");
        case NATPMP_ERR_NETWORKFAILURE: return Texto("el router no está conectado a internet");
        case NATPMP_ERR_OUTOFRESOURCES: return Texto("el router no admite más puertos abiertos");
        case NATPMP_ERR_UNSUPPORTEDVERSION:
        case NATPMP_ERR_UNSUPPORTEDOPCODE: return Texto(MotivoSinRouter);
        default: return Texto(MotivoIncomprensible);
        }
    }

    const std::atomic<bool>& fin_;
    natpmp_t n_{};
    bool iniciado_ = false;
    bool abierto_ = false;
    uint16_t privado_ = 0;
    uint16_t publico_ = 0;
    // What is asked for every time; lease_ starts equal to it and then holds what was granted.
    int pedido_;
    int lease_;
};

// ---- The licence ----

class Licencia final : public LicenciaMapeoRed {
public:
    Licencia(int puerto, int lease, std::function<void(const RespuestaMapeoRed&)> alTerminar)
        : alTerminar_(std::move(alTerminar)), c_(std::make_shared<Compartido>()) {
        // Started in the body, when the other members already exist, since the worker is handed
        // pointers to the context and to this object.
        hilo_ = std::thread(&Licencia::Trabajar, c_, puerto, lease, &contexto_, this);
    }

    ~Licencia() override {
        {
            // The lock matters although fin is atomic: without it the worker could test the flag,
            // miss the notification and sleep through a whole renewal period. It also means that
            // no result is posted once this block ends.
            std::lock_guard bloqueo(c_->m);
            c_->fin = true;
        }
        c_->cv.notify_all();
        bool terminado;
        {
            std::unique_lock bloqueo(c_->m);
            terminado = c_->cv.wait_for(bloqueo, milliseconds(EsperaCierreMs), [&] { return c_->terminado; });
        }
        // A router that does not answer the deletion must not hold the exit up:
        // the worker goes on alone, on what it shares, and tells no one.
        if (terminado)
            hilo_.join();
        else
            hilo_.detach();
    }

private:
    // `contexto` and `yo` are only used while the licence lives: under the
    // lock, before `fin`; what is posted dies with the context.
    static void Trabajar(std::shared_ptr<Compartido> c, int puerto, int lease, QObject* contexto, Licencia* yo) {
        // The lock is held from the test to the post, so the destructor cannot get past setting
        // fin, and destroy the context, in between.
        auto avisar = [&](RespuestaMapeoRed r) {
            std::lock_guard bloqueo(c->m);
            if (c->fin) return;
            QMetaObject::invokeMethod(
                contexto,
                [yo, r = std::move(r)] {
                    // A copy: the callback may drop the licence, and with it the original.
                    const auto alTerminar = yo->alTerminar_;
                    // An empty function is accepted: the result is then dropped.
                    if (alTerminar) alTerminar(r);
                },
                Qt::QueuedConnection);
        };
        auto mantener = [&](auto& mapeo) {
            for (;;) {
                std::unique_lock bloqueo(c->m);
                // True only when fin is set, so a spurious wake-up does not renew early. Leaving
                // the loop releases the lock before Borrar talks to the router.
                if (c->cv.wait_for(bloqueo, mapeo.Renovacion(), [&] { return c->fin.load(); })) break;
                // Renewing can take seconds; with the lock held, the destructor would block on the
                // mutex before its bounded wait even began.
                bloqueo.unlock();
                mapeo.Renovar();
            }
            mapeo.Borrar();
        };

        if (puerto < 1 || puerto > 65535) {
            RespuestaMapeoRed r;
            r.Motivo = QStringLiteral("el puerto %1 no es válido").arg(puerto);
            avisar(r);
        } else if (Upnp upnp(lease); upnp.Buscar()) {
            // A licence dropped during the search wants no mapping made after it.
            if (!c->fin) {
                // Reported before the upkeep begins, since mantener does not return until the
                // licence goes.
                avisar(upnp.Abrir(puerto));
                if (upnp.Abierto()) mantener(upnp);
            }
        } else if (!c->fin) {
            // Reached only when the UPnP search found no usable device. A device that refuses the
            // mapping has its reason reported and NAT-PMP is not tried.
            NatPmp natpmp(c->fin, lease);
            RespuestaMapeoRed r;
            if (auto respuesta = natpmp.Abrir(puerto))
                r = *respuesta;
            else
                r.Motivo = Texto(MotivoSinRouter);
            avisar(r);
            if (natpmp.Abierto()) mantener(natpmp);
        }
        {
            // By now the mapping objects have been destroyed, so a destructor that sees this flag
            // can join without waiting on the network.
            std::lock_guard bloqueo(c->m);
            c->terminado = true;
        }
        c->cv.notify_all();
    }

    std::function<void(const RespuestaMapeoRed&)> alTerminar_;
    QObject contexto_;
    std::shared_ptr<Compartido> c_;
    std::thread hilo_;
};

class MapeoMiniupnpNatpmp final : public MapeoRouterRed {
public:
    explicit MapeoMiniupnpNatpmp(int lease) : lease_(lease) {}
    // Returns at once; every call gets its own licence and thread, and dropping the licence is
    // what closes the port.
    std::unique_ptr<LicenciaMapeoRed> Abrir(int puerto,
                                            std::function<void(const RespuestaMapeoRed&)> alTerminar) override {
        return std::make_unique<Licencia>(puerto, lease_, std::move(alTerminar));
    }

private:
    int lease_;
};

}  // namespace

// Gives nothing for null, malformed or unusable text. Otherwise the text is written again from the
// parsed number, so the router's own string is not passed on.
std::optional<DireccionRouter> LeerDireccionRouter(const char* texto) {
    in_addr a{};
    if (!texto || inet_pton(AF_INET, texto, &a) != 1) return std::nullopt;
    const uint32_t d = ntohl(a.s_addr);
    const auto en = [d](uint32_t red, int bits) { return (d >> (32 - bits)) == (red >> (32 - bits)); };
    // Not an address another player could reach at all.
    if (en(0x00000000, 8) || en(0x7f000000, 8) || en(0xe0000000, 3) || en(0xa9fe0000, 16)) return std::nullopt;
    DireccionRouter r;
    char normal[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, normal, sizeof normal);
    r.Texto = QString::fromLatin1(normal);
    // Private and carrier-shared ranges: the router itself sits behind another NAT. The address is
    // flagged rather than refused, because the mapping can still be made.
    r.Compartida = en(0x0a000000, 8) || en(0xac100000, 12) || en(0xc0a80000, 16) || en(0x64400000, 10);
    return r;
}

QString MotivoErrorUpnp(int codigo) {
    struct Error {
        int codigo;
        const char* texto;
    };
    static constexpr Error Errores[] = {
        {401, "el router no reconoce la petición"},
        {402, "el router no reconoce la petición"},
        {UPNPCOMMAND_HTTP_ERROR, "el router no ha contestado"},
        {501, "el router no ha podido hacerlo"},
        {606, "acción no autorizada"},
        {714, "el router no tiene esa asignación"},
        {715, "el router no admite limitar la dirección de origen"},
        {716, "el router no admite limitar el puerto externo"},
        {718, "el puerto ya está asignado a otro equipo"},
        {724, "el router exige el mismo puerto dentro y fuera"},
        {725, "el router solo admite asignaciones permanentes"},
        {728, "el router no admite más puertos abiertos"},
        {729, "el router no admite más puertos abiertos"},
    };
    for (const Error& e : Errores)
        if (e.codigo == codigo) return Texto(e.texto);
    // Comes after the table because UPNPCOMMAND_HTTP_ERROR is negative too and has a text of its
    // own there.
    if (codigo < 0) return Texto(MotivoIncomprensible);
    return QStringLiteral("el router ha rechazado la petición (error %1)").arg(codigo);
}

MapeoRouterRed& MapeoRouterDelModulo() {
    // Built on the first call and kept until the program exits; licences copy the lease and hold
    // no reference to it.
    static MapeoMiniupnpNatpmp mapeo(LeaseMapeoS);
    return mapeo;
}

std::unique_ptr<MapeoRouterRed> NuevoMapeoRouter(int leaseS) {
    // Zero must not get through: UPnP reads it as a mapping without expiry and NAT-PMP as a
    // deletion. Zero and negative values become 1.
    return std::make_unique<MapeoMiniupnpNatpmp>(std::max(1, leaseS));
}

}  // namespace quintaval
