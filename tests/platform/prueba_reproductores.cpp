// The wave players load their module, and with it the audio libraries, only
// when a sound is first worth playing; without a usable module nothing sounds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/reproductor.h"
#include "support/bibliotecas_audio.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// The build's module, and a sound the build made beside it.
const QString CarpetaModulo = QStringLiteral(QUINTAVAL_CARPETA_SONIDOS);
const QString Sonido = QDir(CarpetaModulo).filePath(QStringLiteral("Agua.wav"));

enum class Modulo { Ninguno, DeLaConstruccion, NoEsUnaBiblioteca };

struct CasoSinSonido {
    const char* nombre;
    Modulo modulo;
    int reproductor;
    bool existeElFichero;
};

class SinSonido : public testing::TestWithParam<CasoSinSonido> {};

}  // namespace

TEST_P(SinSonido, NoSuenaYNoCargaNingunaBibliotecaDeAudio) {
    const CasoSinSonido& caso = GetParam();
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    QStringList carpetas{otra.path()};
    if (caso.modulo == Modulo::DeLaConstruccion) carpetas = {otra.path(), CarpetaModulo};
    if (caso.modulo == Modulo::NoEsUnaBiblioteca) {
        QFile basura(otra.filePath(QString::fromLatin1(NombreModuloSonidos)));
        ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
        basura.write(
            "\x7f"
            "ELF no es una biblioteca");
        carpetas.append(CarpetaModulo);  // the first one found is the one tried
    }
    ASSERT_TRUE(QFileInfo(Sonido).isFile()) << Sonido.toStdString();
    const QString fichero = caso.existeElFichero ? Sonido : otra.filePath(QStringLiteral("Ninguno.wav"));
    const QStringList antes = BibliotecasDeAudio(FicherosMapeados());

    const auto reproductores = CrearReproductoresQt(carpetas);
    EXPECT_FALSE(reproductores->Reproducir(caso.reproductor, fichero));
    EXPECT_FALSE(reproductores->Reproducir(caso.reproductor, fichero));
    EXPECT_EQ(BibliotecasDeAudio(FicherosMapeados()), antes);
}

INSTANTIATE_TEST_SUITE_P(Reproductores, SinSonido,
                         testing::Values(CasoSinSonido{"SinModulo", Modulo::Ninguno, 1, true},
                                         CasoSinSonido{"ConUnModuloQueNoEsUnaBiblioteca", Modulo::NoEsUnaBiblioteca, 2,
                                                       true},
                                         // Nothing worth loading the module for.
                                         CasoSinSonido{"ReproductorCero", Modulo::DeLaConstruccion, 0, true},
                                         CasoSinSonido{"ReproductorTres", Modulo::DeLaConstruccion, 3, true},
                                         CasoSinSonido{"FicheroQueNoExiste", Modulo::DeLaConstruccion, 1, false}),
                         [](const testing::TestParamInfo<CasoSinSonido>& i) { return std::string(i.param.nombre); });

TEST(Reproductores, ElPrimerSonidoCargaElModuloYSoloEntonces) {
    const auto reproductores = CrearReproductoresQt({CarpetaModulo});
    ASSERT_EQ(BibliotecasDeAudio(FicherosMapeados()), QStringList());
    // Whether it sounds depends on the machine having an audio output.
    (void)reproductores->Reproducir(1, Sonido);
    const QStringList audio = BibliotecasDeAudio(FicherosMapeados());
    EXPECT_TRUE(audio.filter(QStringLiteral("libQt6Multimedia")).size() == 1) << audio.join(u' ').toStdString();
}
