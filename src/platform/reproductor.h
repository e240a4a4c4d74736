#pragma once

#include <QString>
#include <QStringList>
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

// The sound module: the players on Qt Multimedia, in a library of their own so
// that only a window that sounds ever maps the audio libraries.
inline constexpr const char* NombreModuloSonidos = "libquintaval_sonidos.so";
// What the module exports: `Reproductores* QuintavalCrearReproductores(int version)`,
// null for any other version of this interface (a stale module beside a newer program).
inline constexpr const char* FabricaModuloSonidos = "QuintavalCrearReproductores";
inline constexpr int VersionReproductores = 1;

// Qt Multimedia sound effects. The module is looked for in `carpetas`, first
// match wins, and loaded when the first playable file is started; without it
// every sound reports that it cannot be played.
std::unique_ptr<Reproductores> CrearReproductoresQt(const QStringList& carpetas);
// The same, from the program's own module folders (CarpetasModulos).
std::unique_ptr<Reproductores> CrearReproductoresQt();

}  // namespace quintaval
