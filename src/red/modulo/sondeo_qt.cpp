#include "red/modulo/sondeo_qt.h"

#include <poll.h>
#include <sys/time.h>

#include <QHash>
#include <QObject>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <climits>

// Avahi declares these two and leaves them to whoever provides the poll API.
struct AvahiWatch {
    quintaval::SondeoQt* Sondeo = nullptr;
    int Fd = -1;
    AvahiWatchEvent Pedidos{};
    AvahiWatchCallback Llamada = nullptr;
    void* Datos = nullptr;
    QSocketNotifier* Lectura = nullptr;
    QSocketNotifier* Escritura = nullptr;
    // What happened, while the callback runs.
    AvahiWatchEvent Ocurridos{};
    bool Dentro = false;
    bool Liberada = false;
};

struct AvahiTimeout {
    quintaval::SondeoQt* Sondeo = nullptr;
    AvahiTimeoutCallback Llamada = nullptr;
    void* Datos = nullptr;
    int Temporizador = 0;  // the Qt timer running, 0 when none
    bool Dentro = false;
    bool Liberado = false;
};

namespace quintaval {

namespace {

// From Avahi's absolute wall-clock time to a delay for a Qt timer.
std::chrono::milliseconds Espera(const timeval& cuando) {
    timeval ahora{};
    gettimeofday(&ahora, nullptr);
    const long long us = (static_cast<long long>(cuando.tv_sec) - ahora.tv_sec) * 1000000LL +
                         (static_cast<long long>(cuando.tv_usec) - ahora.tv_usec);
    // Rounded up, so that the callback never runs before its time.
    const long long ms = std::clamp((us + 999) / 1000, 0LL, static_cast<long long>(INT_MAX));
    return std::chrono::milliseconds(ms);
}

}  // namespace

// One object for every time-out: single-shot Qt timers by id.
class SondeoQt::Despertador : public QObject {
public:
    QHash<int, AvahiTimeout*> Plazos;

    void Armar(AvahiTimeout* t, std::chrono::milliseconds espera) {
        Desarmar(t);
        t->Temporizador = startTimer(espera, Qt::PreciseTimer);
        if (t->Temporizador) Plazos.insert(t->Temporizador, t);
    }

    void Desarmar(AvahiTimeout* t) {
        if (!t->Temporizador) return;
        killTimer(t->Temporizador);
        Plazos.remove(t->Temporizador);
        t->Temporizador = 0;
    }

protected:
    void timerEvent(QTimerEvent* evento) override {
        AvahiTimeout* t = Plazos.value(evento->timerId());
        if (!t) {
            killTimer(evento->timerId());
            return;
        }
        // Once: Avahi re-arms it if it wants it again.
        Desarmar(t);
        t->Dentro = true;
        t->Llamada(t, t->Datos);
        t->Dentro = false;
        if (t->Liberado) delete t;
    }
};

struct SondeoQt::Funciones {
    static SondeoQt& De(const AvahiPoll* api) { return *static_cast<SondeoQt*>(api->userdata); }

    // ---- Watches ----

    static AvahiWatch* NuevaVigilancia(const AvahiPoll* api, int fd, AvahiWatchEvent eventos,
                                       AvahiWatchCallback llamada, void* datos) {
        if (fd < 0 || !llamada) return nullptr;
        auto* w = new AvahiWatch;
        w->Sondeo = &De(api);
        w->Fd = fd;
        w->Llamada = llamada;
        w->Datos = datos;
        w->Sondeo->vigilancias_.insert(w);
        Pedir(w, eventos);
        return w;
    }

    static void Pedir(AvahiWatch* w, AvahiWatchEvent eventos) {
        w->Pedidos = eventos;
        // Quiet while its callback runs, so that a loop nested in there cannot spin on it.
        if (w->Dentro) return;
        // Errors and hang-ups come along with either direction, as with poll().
        Notificador(w, w->Lectura, QSocketNotifier::Read, eventos & AVAHI_WATCH_IN);
        Notificador(w, w->Escritura, QSocketNotifier::Write, eventos & AVAHI_WATCH_OUT);
    }

    static void Notificador(AvahiWatch* w, QSocketNotifier*& n, QSocketNotifier::Type tipo, bool activo) {
        if (!activo) {
            if (n) n->setEnabled(false);
            return;
        }
        if (!n) {
            n = new QSocketNotifier(w->Fd, tipo);
            QObject::connect(n, &QSocketNotifier::activated, n, [w] { Despertar(w); });
        }
        n->setEnabled(true);
    }

    static void Despertar(AvahiWatch* w) {
        if (w->Liberada) return;
        // The notifier does not say which events it saw; poll() does, without waiting.
        pollfd p{w->Fd, static_cast<short>(w->Pedidos), 0};
        if (::poll(&p, 1, 0) <= 0) return;
        if (p.revents & POLLNVAL) {
            // The descriptor was closed under us: stop watching rather than spin.
            if (w->Lectura) w->Lectura->setEnabled(false);
            if (w->Escritura) w->Escritura->setEnabled(false);
            return;
        }
        const auto ocurridos = static_cast<AvahiWatchEvent>(p.revents & (POLLIN | POLLOUT | POLLERR | POLLHUP));
        if (!ocurridos) return;
        w->Ocurridos = ocurridos;
        w->Dentro = true;
        if (w->Lectura) w->Lectura->setEnabled(false);
        if (w->Escritura) w->Escritura->setEnabled(false);
        w->Llamada(w, w->Fd, ocurridos, w->Datos);
        w->Dentro = false;
        w->Ocurridos = {};
        if (w->Liberada) {
            delete w;
            return;
        }
        Pedir(w, w->Pedidos);
    }

    static void Soltar(QSocketNotifier*& n, bool emitiendo) {
        if (!n) return;
        n->setEnabled(false);
        QObject::disconnect(n, nullptr, nullptr, nullptr);
        // The one emitting right now goes once control is back in the loop.
        if (emitiendo)
            n->deleteLater();
        else
            delete n;
        n = nullptr;
    }

    static void ActualizarVigilancia(AvahiWatch* w, AvahiWatchEvent eventos) {
        if (w && !w->Liberada) Pedir(w, eventos);
    }

    static AvahiWatchEvent EventosVigilancia(AvahiWatch* w) { return w ? w->Ocurridos : AvahiWatchEvent{}; }

    static void LiberarVigilancia(AvahiWatch* w) {
        if (!w || w->Liberada) return;
        w->Liberada = true;
        w->Sondeo->vigilancias_.erase(w);
        Soltar(w->Lectura, w->Dentro);
        Soltar(w->Escritura, w->Dentro);
        // Freed from inside its own callback: once the callback has returned.
        if (!w->Dentro) delete w;
    }

    // ---- Time-outs ----

    static AvahiTimeout* NuevoPlazo(const AvahiPoll* api, const timeval* cuando, AvahiTimeoutCallback llamada,
                                    void* datos) {
        if (!llamada) return nullptr;
        auto* t = new AvahiTimeout;
        t->Sondeo = &De(api);
        t->Llamada = llamada;
        t->Datos = datos;
        t->Sondeo->plazos_.insert(t);
        // Even a time already past runs from the loop, never inside this call.
        Fijar(t, cuando);
        return t;
    }

    static void Fijar(AvahiTimeout* t, const timeval* cuando) {
        if (cuando)
            t->Sondeo->despertador_->Armar(t, Espera(*cuando));
        else
            t->Sondeo->despertador_->Desarmar(t);
    }

    static void ActualizarPlazo(AvahiTimeout* t, const timeval* cuando) {
        if (t && !t->Liberado) Fijar(t, cuando);
    }

    static void LiberarPlazo(AvahiTimeout* t) {
        if (!t || t->Liberado) return;
        t->Liberado = true;
        t->Sondeo->plazos_.erase(t);
        t->Sondeo->despertador_->Desarmar(t);
        if (!t->Dentro) delete t;
    }
};

SondeoQt::SondeoQt() : despertador_(std::make_unique<Despertador>()) {
    api_.userdata = this;
    api_.watch_new = &Funciones::NuevaVigilancia;
    api_.watch_update = &Funciones::ActualizarVigilancia;
    api_.watch_get_events = &Funciones::EventosVigilancia;
    api_.watch_free = &Funciones::LiberarVigilancia;
    api_.timeout_new = &Funciones::NuevoPlazo;
    api_.timeout_update = &Funciones::ActualizarPlazo;
    api_.timeout_free = &Funciones::LiberarPlazo;
}

SondeoQt::~SondeoQt() {
    while (!vigilancias_.empty()) Funciones::LiberarVigilancia(*vigilancias_.begin());
    while (!plazos_.empty()) Funciones::LiberarPlazo(*plazos_.begin());
}

}  // namespace quintaval
