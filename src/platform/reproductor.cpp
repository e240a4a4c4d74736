#include "platform/reproductor.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <array>

namespace quintaval {

namespace {

class ReproductoresQt : public Reproductores {
public:
    bool Reproducir(int reproductor, const QString& ruta) override {
        if (reproductor < 1 || reproductor > 2) return false;
        // An effect with no device to play on may report "playing" for ever.
        if (QMediaDevices::audioOutputs().isEmpty() || !QFileInfo(ruta).isFile()) return false;
        auto& efecto = efectos_[size_t(reproductor - 1)];
        if (!efecto) {
            efecto = std::make_unique<QSoundEffect>();
            QSoundEffect* e = efecto.get();
            QObject::connect(e, &QSoundEffect::statusChanged, e, [this, e] {
                if (e->status() == QSoundEffect::Error && AlFallar) AlFallar();
            });
        }
        const QUrl fuente = QUrl::fromLocalFile(ruta);
        if (efecto->source() != fuente) efecto->setSource(fuente);
        efecto->stop();
        efecto->play();
        return true;
    }

private:
    std::array<std::unique_ptr<QSoundEffect>, 2> efectos_;
};

}  // namespace

std::unique_ptr<Reproductores> CrearReproductoresQt() { return std::make_unique<ReproductoresQt>(); }

}  // namespace quintaval
