#pragma once

#include <avahi-common/watch.h>

#include <cstddef>
#include <memory>
#include <set>

namespace quintaval {

// Avahi's poll API on Qt's event loop, on the thread that made it: file
// descriptors are watched by QSocketNotifier and time-outs run on QTimer, so
// Avahi's callbacks come from the loop like any other event, with no thread of
// its own and nothing polling in between.
class SondeoQt {
public:
    SondeoQt();
    ~SondeoQt();
    SondeoQt(const SondeoQt&) = delete;
    SondeoQt& operator=(const SondeoQt&) = delete;

    const AvahiPoll* Api() const { return &api_; }

    // Watches and time-outs not yet freed by their user.
    std::size_t Vigilancias() const { return vigilancias_.size(); }
    std::size_t Plazos() const { return plazos_.size(); }

private:
    struct Funciones;
    class Despertador;

    AvahiPoll api_{};
    // Runs every time-out on timers of its own.
    std::unique_ptr<Despertador> despertador_;
    // Freed at the end if their user forgot them.
    std::set<AvahiWatch*> vigilancias_;
    std::set<AvahiTimeout*> plazos_;
};

}  // namespace quintaval
