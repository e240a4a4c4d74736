#include "red/modulo/descubrimiento_avahi.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "red/modulo/respuesta_red.h"
#include "red/modulo/sondeo_qt.h"

namespace quintaval {

namespace {

// Sightings kept per browse (one per announcement, interface and protocol), and
// resolutions asked of the daemon at once: a flood of announcements costs no more.
constexpr std::size_t MaximoAvistamientos = 256;
constexpr int MaximoResolviendo = 8;
// Alternative names tried when another announcement has ours.
constexpr int MaximoRenombres = 20;

// What DNS-SD takes as an instance name: at most 63 bytes of UTF-8, cut between characters.
QByteArray NombreDeServicio(const QString& nombre) {
    QString n = nombre;
    while (!n.isEmpty() && n.toUtf8().size() > 63) n.chop(n.size() > 1 && n.at(n.size() - 1).isLowSurrogate() ? 2 : 1);
    QByteArray bytes = n.toUtf8();
    if (bytes.isEmpty() || !avahi_is_valid_service_name(bytes.constData())) bytes = "Quintaval";
    return bytes;
}

// The scope of a link-local address: the interface's name when it is plain, else its number.
QString NombreInterfaz(AvahiIfIndex indice) {
    const QString nombre = QNetworkInterface::interfaceNameFromIndex(indice);
    const bool llano =
        !nombre.isEmpty() && nombre.size() <= 15 && std::all_of(nombre.begin(), nombre.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
                   c == u'_' || c == u'-';
        });
    return llano ? nombre : QString::number(indice);
}

QByteArray Bytes(const char* texto) { return texto ? QByteArray(texto) : QByteArray(); }

class AnuncioAvahi;
class BusquedaAvahi;

}  // namespace

// The client of the daemon, and everything made through it.
class DescubrimientoAvahi::Motor {
public:
    ~Motor();

    void Arrancar();
    bool EnMarcha() const { return cliente_ && estado_ == AVAHI_CLIENT_S_RUNNING; }
    AvahiClient* Cliente() const { return cliente_; }
    AvahiClientState Estado() const { return estado_; }

    std::set<AnuncioAvahi*> Anuncios;
    std::set<BusquedaAvahi*> Busquedas;

private:
    static void AlCambiar(AvahiClient* cliente, AvahiClientState estado, void* datos);
    void Cambio(AvahiClient* cliente, AvahiClientState estado);
    void Crear();
    void Olvidar();

    SondeoQt sondeo_;
    QObject contexto_;
    AvahiClient* cliente_ = nullptr;
    AvahiClientState estado_ = AVAHI_CLIENT_FAILURE;
    bool arrancado_ = false;
    bool reinicioPendiente_ = false;
};

namespace {

// One announcement: an entry group of the daemon holding one service.
class AnuncioAvahi : public AnuncioRed {
public:
    AnuncioAvahi(DescubrimientoAvahi::Motor* motor, const DatosAnuncio& datos)
        : motor_(motor), datos_(datos), nombre_(NombreDeServicio(datos.Nombre)) {
        motor_->Anuncios.insert(this);
        if (motor_->EnMarcha()) Publicar(motor_->Cliente());
    }

    ~AnuncioAvahi() override {
        if (!motor_) return;
        motor_->Anuncios.erase(this);
        // Freeing the group withdraws the service from the network.
        if (grupo_) avahi_entry_group_free(grupo_);
    }

    void Publicar(AvahiClient* cliente) {
        if (!grupo_) grupo_ = avahi_entry_group_new(cliente, &AnuncioAvahi::AlCambiar, this);
        if (grupo_ && avahi_entry_group_is_empty(grupo_)) Agregar();
    }

    // The daemon is renaming its host: the records go and come back once it runs.
    void Suspender() {
        if (grupo_) avahi_entry_group_reset(grupo_);
    }

    // The client went, and every group with it.
    void Olvidar() { grupo_ = nullptr; }
    void Soltar() {
        grupo_ = nullptr;
        motor_ = nullptr;
    }

private:
    static void AlCambiar(AvahiEntryGroup* grupo, AvahiEntryGroupState estado, void* datos) {
        auto* yo = static_cast<AnuncioAvahi*>(datos);
        // The first call comes from inside avahi_entry_group_new.
        yo->grupo_ = grupo;
        if (estado == AVAHI_ENTRY_GROUP_COLLISION) {
            // Someone on the network has our name.
            yo->Renombrar();
            avahi_entry_group_reset(grupo);
            yo->Agregar();
        }
    }

    void Agregar() {
        const QByteArray tipo = TipoServicioRed.toUtf8();
        const QByteArray juego = "juego=" + datos_.Juego.toUtf8();
        const QByteArray version = "version=" + datos_.Version.toUtf8();
        const QByteArray protocolo = "protocolo=" + QByteArray::number(datos_.Protocolo);
        const QByteArray extensiones = "extensiones=" + QByteArray::number(datos_.Extensiones);
        for (int intento = 0; intento < MaximoRenombres; ++intento) {
            // A server that agrees on nothing says nothing of it.
            AvahiStringList* txt =
                avahi_string_list_new(juego.constData(), version.constData(), protocolo.constData(),
                                      datos_.Extensiones > 0 ? extensiones.constData() : nullptr, nullptr);
            const int r = avahi_entry_group_add_service_strlst(
                grupo_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), nombre_.constData(),
                tipo.constData(), nullptr, nullptr, static_cast<uint16_t>(datos_.Puerto), txt);
            avahi_string_list_free(txt);
            if (r == AVAHI_ERR_COLLISION) {
                // Another window of this machine has it.
                Renombrar();
                continue;
            }
            // Anything else: nothing is announced, and the address can still be typed.
            if (r == AVAHI_OK) avahi_entry_group_commit(grupo_);
            return;
        }
    }

    void Renombrar() {
        char* otro = avahi_alternative_service_name(nombre_.constData());
        if (!otro) return;
        nombre_ = otro;
        avahi_free(otro);
    }

    DescubrimientoAvahi::Motor* motor_;
    DatosAnuncio datos_;
    QByteArray nombre_;
    AvahiEntryGroup* grupo_ = nullptr;
};

// An announcement seen on one interface by one protocol, in the order that
// keeps the sightings of one announcement together.
using ClaveAvistamiento = std::tuple<QByteArray, QByteArray, QByteArray, AvahiIfIndex, AvahiProtocol>;

struct Avistamiento {
    BusquedaAvahi* Busqueda = nullptr;
    ClaveAvistamiento Clave;
    AvahiServiceResolver* Resolutor = nullptr;
    bool Resuelto = false;
    std::optional<ServidorRed> Servidor;
};

// One browse for a service type, with the resolution of what it sees.
class BusquedaAvahi : public BusquedaCruda {
public:
    BusquedaAvahi(DescubrimientoAvahi::Motor* motor, const QString& tipo, AvisosBusqueda& avisos)
        : motor_(motor), avisos_(avisos), tipo_(tipo.toUtf8()) {
        motor_->Busquedas.insert(this);
        const AvahiClientState e = motor_->Estado();
        if (motor_->Cliente() && (e == AVAHI_CLIENT_S_RUNNING || e == AVAHI_CLIENT_S_REGISTERING))
            Empezar(motor_->Cliente());
    }

    ~BusquedaAvahi() override {
        if (!motor_) return;
        motor_->Busquedas.erase(this);
        for (auto& [clave, a] : avistamientos_)
            if (a->Resolutor) avahi_service_resolver_free(a->Resolutor);
        if (navegador_) avahi_service_browser_free(navegador_);
    }

    void Empezar(AvahiClient* cliente) {
        if (navegador_) return;
        cliente_ = cliente;
        navegador_ = avahi_service_browser_new(cliente, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, tipo_.constData(), nullptr,
                                               AvahiLookupFlags(0), &BusquedaAvahi::AlNavegar, this);
    }

    // The client went, and the browser and resolvers with it: what was found is lost.
    void Olvidar() {
        navegador_ = nullptr;
        cliente_ = nullptr;
        for (auto& [clave, a] : avistamientos_) a->Resolutor = nullptr;
        Vaciar();
    }

    void Soltar() {
        Olvidar();
        motor_ = nullptr;
    }

private:
    static void AlNavegar(AvahiServiceBrowser* navegador, AvahiIfIndex interfaz, AvahiProtocol protocolo,
                          AvahiBrowserEvent evento, const char* nombre, const char* tipo, const char* dominio,
                          AvahiLookupResultFlags, void* datos) {
        auto* yo = static_cast<BusquedaAvahi*>(datos);
        const ClaveAvistamiento clave{Bytes(nombre), Bytes(tipo), Bytes(dominio), interfaz, protocolo};
        switch (evento) {
        case AVAHI_BROWSER_NEW: yo->Nuevo(clave); break;
        case AVAHI_BROWSER_REMOVE: yo->Quitar(clave); break;
        case AVAHI_BROWSER_FAILURE:
            // Nothing more will come from it; what it found cannot be vouched for.
            for (auto& [c, a] : yo->avistamientos_)
                if (a->Resolutor) avahi_service_resolver_free(std::exchange(a->Resolutor, nullptr));
            avahi_service_browser_free(navegador);
            yo->navegador_ = nullptr;
            yo->Vaciar();
            break;
        case AVAHI_BROWSER_ALL_FOR_NOW:
        case AVAHI_BROWSER_CACHE_EXHAUSTED: break;
        }
    }

    void Nuevo(const ClaveAvistamiento& clave) {
        if (avistamientos_.count(clave) || avistamientos_.size() >= MaximoAvistamientos) return;
        auto a = std::make_unique<Avistamiento>();
        a->Busqueda = this;
        a->Clave = clave;
        avistamientos_.emplace(clave, std::move(a));
        cola_.push_back(clave);
        Resolver();
    }

    void Quitar(const ClaveAvistamiento& clave) {
        const auto it = avistamientos_.find(clave);
        if (it == avistamientos_.end()) return;
        if (it->second->Resolutor) {
            avahi_service_resolver_free(it->second->Resolutor);
            --resolviendo_;
        }
        avistamientos_.erase(it);
        Recalcular(clave);
        Resolver();
    }

    // A few at a time, the rest in turn.
    void Resolver() {
        while (cliente_ && resolviendo_ < MaximoResolviendo && !cola_.empty()) {
            const ClaveAvistamiento clave = cola_.front();
            cola_.pop_front();
            const auto it = avistamientos_.find(clave);
            if (it == avistamientos_.end() || it->second->Resolutor || it->second->Resuelto) continue;
            Avistamiento& a = *it->second;
            const auto& [nombre, tipo, dominio, interfaz, protocolo] = clave;
            // The address of the protocol it was seen by: IPv4 where there is one.
            a.Resolutor = avahi_service_resolver_new(cliente_, interfaz, protocolo, nombre.constData(),
                                                     tipo.constData(), dominio.constData(), protocolo,
                                                     AvahiLookupFlags(0), &BusquedaAvahi::AlResolver, &a);
            if (a.Resolutor)
                ++resolviendo_;
            else
                a.Resuelto = true;
        }
    }

    static void AlResolver(AvahiServiceResolver* resolutor, AvahiIfIndex interfaz, AvahiProtocol,
                           AvahiResolverEvent evento, const char* nombre, const char* tipo, const char* dominio,
                           const char* equipo, const AvahiAddress* direccion, uint16_t puerto, AvahiStringList* txt,
                           AvahiLookupResultFlags, void* datos) {
        auto* a = static_cast<Avistamiento*>(datos);
        BusquedaAvahi* yo = a->Busqueda;
        std::optional<ServidorRed> servidor;
        if (evento == AVAHI_RESOLVER_FOUND && direccion) {
            RespuestaRed r;
            r.Nombre = Bytes(nombre);
            r.Tipo = Bytes(tipo);
            r.Dominio = Bytes(dominio);
            r.Equipo = Bytes(equipo);
            char texto[AVAHI_ADDRESS_STR_MAX] = {};
            avahi_address_snprint(texto, sizeof texto, direccion);
            r.Direccion = QString::fromLatin1(texto);
            r.Interfaz = NombreInterfaz(interfaz);
            r.Puerto = puerto;
            int entradas = 0;
            for (AvahiStringList* l = txt; l && entradas < 64; l = avahi_string_list_get_next(l), ++entradas)
                r.Txt << QByteArray(reinterpret_cast<const char*>(avahi_string_list_get_text(l)),
                                    qsizetype(avahi_string_list_get_size(l)));
            servidor = LeerRespuesta(r);
        }
        // Once is enough: a change comes as a removal and a new sighting.
        avahi_service_resolver_free(resolutor);
        a->Resolutor = nullptr;
        a->Resuelto = true;
        a->Servidor = std::move(servidor);
        --yo->resolviendo_;
        const ClaveAvistamiento clave = a->Clave;
        const QPointer<QObject> vivo(&yo->guardia_);
        yo->Recalcular(clave);
        if (vivo) yo->Resolver();
    }

    // What the announcement's sightings say now: its best address, or that it left.
    void Recalcular(const ClaveAvistamiento& clave) {
        const auto& [nombre, tipo, dominio, i, p] = clave;
        const ClaveAvistamiento desde{nombre, tipo, dominio, std::numeric_limits<AvahiIfIndex>::min(),
                                      std::numeric_limits<AvahiProtocol>::min()};
        const ServidorRed* mejor = nullptr;
        for (auto it = avistamientos_.lower_bound(desde); it != avistamientos_.end(); ++it) {
            const auto& [n, t, d, ii, pp] = it->first;
            if (n != nombre || t != tipo || d != dominio) break;
            const auto& s = it->second->Servidor;
            if (s && (!mejor || PreferenciaDireccion(s->Direccion) < PreferenciaDireccion(mejor->Direccion)))
                mejor = &*s;
        }
        const QString id = ClaveServidorRed(nombre, tipo, dominio);
        const auto dado = emitidos_.find(id);
        if (mejor) {
            if (dado != emitidos_.end() && dado->second == *mejor) return;
            const ServidorRed s = *mejor;
            emitidos_[id] = s;
            avisos_.AlEncontrar(s);
        } else if (dado != emitidos_.end()) {
            emitidos_.erase(dado);
            avisos_.AlPerder(id);
        }
    }

    void Vaciar() {
        avistamientos_.clear();
        cola_.clear();
        resolviendo_ = 0;
        const QPointer<QObject> vivo(&guardia_);
        const auto dados = std::exchange(emitidos_, {});
        for (const auto& [id, s] : dados) {
            avisos_.AlPerder(id);
            if (!vivo) return;
        }
    }

    DescubrimientoAvahi::Motor* motor_;
    AvisosBusqueda& avisos_;
    // Gone with the browse: tells a callback that its holder destroyed it meanwhile.
    QObject guardia_;
    QByteArray tipo_;
    AvahiClient* cliente_ = nullptr;
    AvahiServiceBrowser* navegador_ = nullptr;
    std::map<ClaveAvistamiento, std::unique_ptr<Avistamiento>> avistamientos_;
    std::deque<ClaveAvistamiento> cola_;
    int resolviendo_ = 0;
    std::map<QString, ServidorRed> emitidos_;
};

}  // namespace

// ---- Motor ----

DescubrimientoAvahi::Motor::~Motor() {
    for (AnuncioAvahi* a : Anuncios) a->Soltar();
    for (BusquedaAvahi* b : Busquedas) b->Soltar();
    Anuncios.clear();
    Busquedas.clear();
    // Frees every group, browser and resolver made through it.
    if (cliente_) avahi_client_free(cliente_);
}

void DescubrimientoAvahi::Motor::Arrancar() {
    if (arrancado_) return;
    arrancado_ = true;
    Crear();
}

void DescubrimientoAvahi::Motor::Crear() {
    int error = 0;
    // NO_FAIL: a daemon that is not running yet is waited for rather than refused.
    AvahiClient* c = avahi_client_new(sondeo_.Api(), AVAHI_CLIENT_NO_FAIL, &Motor::AlCambiar, this, &error);
    // Without a system bus there is no discovery on this machine: say nothing.
    cliente_ = c;
    if (!c) estado_ = AVAHI_CLIENT_FAILURE;
}

void DescubrimientoAvahi::Motor::AlCambiar(AvahiClient* cliente, AvahiClientState estado, void* datos) {
    static_cast<Motor*>(datos)->Cambio(cliente, estado);
}

void DescubrimientoAvahi::Motor::Cambio(AvahiClient* cliente, AvahiClientState estado) {
    // The first calls come from inside avahi_client_new.
    cliente_ = cliente;
    estado_ = estado;
    switch (estado) {
    case AVAHI_CLIENT_S_RUNNING:
        for (AnuncioAvahi* a : std::set(Anuncios)) a->Publicar(cliente);
        for (BusquedaAvahi* b : std::set(Busquedas)) b->Empezar(cliente);
        break;
    case AVAHI_CLIENT_S_REGISTERING:
    case AVAHI_CLIENT_S_COLLISION:
        for (AnuncioAvahi* a : std::set(Anuncios)) a->Suspender();
        if (estado == AVAHI_CLIENT_S_REGISTERING)
            for (BusquedaAvahi* b : std::set(Busquedas)) b->Empezar(cliente);
        break;
    case AVAHI_CLIENT_CONNECTING: break;
    case AVAHI_CLIENT_FAILURE:
        // The daemon went away: start again from the loop and wait for it to come back.
        Olvidar();
        if (avahi_client_errno(cliente) == AVAHI_ERR_DISCONNECTED && !reinicioPendiente_) {
            reinicioPendiente_ = true;
            QTimer::singleShot(0, &contexto_, [this, cliente] {
                reinicioPendiente_ = false;
                if (cliente_ == cliente) cliente_ = nullptr;
                avahi_client_free(cliente);
                Crear();
            });
        }
        break;
    }
}

void DescubrimientoAvahi::Motor::Olvidar() {
    for (AnuncioAvahi* a : std::set(Anuncios)) a->Olvidar();
    for (BusquedaAvahi* b : std::set(Busquedas)) b->Olvidar();
}

// ---- DescubrimientoAvahi ----

DescubrimientoAvahi::DescubrimientoAvahi() : motor_(std::make_unique<Motor>()) {}

DescubrimientoAvahi::~DescubrimientoAvahi() = default;

std::unique_ptr<AnuncioRed> DescubrimientoAvahi::Anunciar(const DatosAnuncio& datos) {
    motor_->Arrancar();
    return std::make_unique<AnuncioAvahi>(motor_.get(), datos);
}

std::unique_ptr<BusquedaCruda> DescubrimientoAvahi::Buscar(const QString& tipo, AvisosBusqueda& avisos) {
    motor_->Arrancar();
    return std::make_unique<BusquedaAvahi>(motor_.get(), tipo, avisos);
}

bool DescubrimientoAvahi::EnMarcha() const { return motor_->EnMarcha(); }

}  // namespace quintaval
