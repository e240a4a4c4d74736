// Bounded waits for the benchmarks: a benchmark that cannot measure says why and
// ends, rather than waiting for ever.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace quintaval::banco {

// The longest any one wait of a benchmark lasts before it gives up.
inline constexpr int PlazoMs = 10000;

// Turns the event loop, asleep between events, until a condition holds. Cheap
// enough to sit inside a timed loop: the timer that wakes the loop so that a
// time-out is seen when nothing comes is started once, here, not at each wait.
class Espera {
public:
    explicit Espera(int plazoMs = PlazoMs) : plazoMs_(plazoMs) {
        despertador_.setTimerType(Qt::CoarseTimer);
        despertador_.start(250);
    }

    // False when the time-out passes first.
    template <class Condicion>
    bool Hasta(Condicion&& hecho) {
        fin_.setRemainingTime(plazoMs_);
        while (!hecho()) {
            if (fin_.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
    // The wait under way gets its whole time again: for waits that are long only while they move on.
    void Prorrogar() { fin_.setRemainingTime(plazoMs_); }
    int Segundos() const { return plazoMs_ / 1000; }

private:
    int plazoMs_;
    QDeadlineTimer fin_;
    QTimer despertador_;
};

}  // namespace quintaval::banco
