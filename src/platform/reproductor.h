#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace quintaval {

// The wave players of a window (the naval battle's Mp1 and MP2). Starting a
// sound never waits for it; two players may sound at once.
class Reproductores {
public:
    virtual ~Reproductores() = default;
    // Starts the file on player 1 or 2; false when it cannot be played (no audio
    // output device, no such file).
    virtual bool Reproducir(int reproductor, const QString& ruta) = 0;
    // Called when a started file turns out unreadable.
    std::function<void()> AlFallar;
};

// Qt Multimedia sound effects.
std::unique_ptr<Reproductores> CrearReproductoresQt();

}  // namespace quintaval
