// --version and --help, as command-line launchers and packagers use them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "instalacion/ayudas.h"
#include "quintaval_version.h"

using namespace quintaval::pruebas;

namespace {

// No display at all: these options must answer on a bare console.
QProcessEnvironment SinPantalla() {
    auto entorno = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a test run may set it to offscreen, which would let a program open
    // its windows without a display. Only the copy handed to the child changes.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) entorno.remove(QString::fromLatin1(v));
    return entorno;
}

}  // namespace

struct CasoOpcion {
    const char* opcion;
    // Only the start of the standard output is compared, so the help text can grow without
    // touching the cases.
    const char* principio;
};

class OpcionInformativa : public testing::TestWithParam<CasoOpcion> {};

TEST_P(OpcionInformativa, ContestaSinPantallaEnLaSalidaYTerminaBien) {
    const Salida s =
        Ejecutar(QStringLiteral(QUINTAVAL_EJECUTABLE), {QString::fromLatin1(GetParam().opcion)}, SinPantalla());
    ASSERT_TRUE(s.termino) << s.errores.toStdString();
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.texto.startsWith(QString::fromUtf8(GetParam().principio))) << s.texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Opciones, OpcionInformativa,
                         testing::Values(CasoOpcion{"--version", "Quintaval " QUINTAVAL_VERSION "\n"},
                                         CasoOpcion{"-v", "Quintaval " QUINTAVAL_VERSION "\n"},
                                         CasoOpcion{"--help", "Uso: quintaval [OPCIÓN]\n"},
                                         CasoOpcion{"-h", "Uso: quintaval [OPCIÓN]\n"}),
                         [](const testing::TestParamInfo<CasoOpcion>& i) {
                             std::string n = i.param.opcion;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "--version" becomes "version" and "-v" becomes "v". What
                             // is left must still differ between cases.
                             std::erase(n, '-');
                             return n;
                         });

TEST(Ayuda, NombraLasOpcionesYLasCarpetasDelPuertoEnSuOrden) {
    QTemporaryDir configuracion;
    auto entorno = SinPantalla();
    // Gives the help a known user folder to print; the search for it below depends on this value.
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracion.path());
    const Salida s = Ejecutar(QStringLiteral(QUINTAVAL_EJECUTABLE), {QStringLiteral("--help")}, entorno);
    ASSERT_TRUE(s.termino);
    for (const char* texto : {"--version", "--help", "--comprobar-inicio", "«Quintaval.ini»", "34567"})
        EXPECT_TRUE(s.texto.contains(QString::fromUtf8(texto))) << texto;
    // The two leading spaces and the line end make the whole path match, so /x/bin is not found in
    // a line for /x/bin2.
    const auto junto =
        s.texto.indexOf(QStringLiteral("  ") + QFileInfo(QStringLiteral(QUINTAVAL_EJECUTABLE)).canonicalPath() + u'\n');
    const auto usuario =
        s.texto.indexOf(QStringLiteral("  ") + configuracion.filePath(QStringLiteral("quintaval")) + u'\n');
    // indexOf gives -1 for missing text. With junto at 0 or more, the next check proves both that
    // the user's folder is listed and that it comes second.
    EXPECT_GE(junto, 0) << s.texto.toStdString();
    EXPECT_GT(usuario, junto) << s.texto.toStdString();
}
