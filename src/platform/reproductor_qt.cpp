// The sound module: loaded by CrearReproductoresQt when the first sound plays.
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <array>

#include "platform/reproductor.h"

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

}  // namespace quintaval

extern "C" Q_DECL_EXPORT quintaval::Reproductores* QuintavalCrearReproductores(int version) {
    if (version != quintaval::VersionReproductores) return nullptr;
    return new quintaval::ReproductoresQt;
}
