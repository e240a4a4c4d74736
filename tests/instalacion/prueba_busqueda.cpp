// Where the port file and the data files are looked for, and which place wins.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "instalacion/ayudas.h"
#include "platform/programa.h"
#include "quintaval_version.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Entries of that name that are not files: a folder, and a named pipe, whose
// opening would wait for a writer for ever.
const char* const EsCarpeta = "<carpeta>";
// Poner recognises both marks by address, not by their text, so a case has to pass these constants
// themselves.
const char* const EsTuberia = "<tuberia>";

// A failed ASSERT leaves only this function, not the test that called it; the caller carries on
// with whatever was created.
void Poner(const QString& carpeta, const QString& nombre, const char* contenido) {
    // A null content creates nothing, not even the folder. An empty string is different: it goes
    // on to create an empty file.
    if (!contenido) return;
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (contenido == EsCarpeta) {
        ASSERT_TRUE(QDir().mkpath(ruta));
        return;
    }
    if (contenido == EsTuberia) {
        // mkfifo takes the path as the system's own bytes, hence encodeName.
        ASSERT_EQ(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        return;
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes up to the terminating zero. The file is flushed and closed when f goes out of scope,
    // before the caller reads it.
    f.write(contenido);
}

}  // namespace

struct CasoOrden {
    const char* nombre;
    const char* junto;    // the port file beside the executable; nullptr: none
    const char* usuario;  // the one in the user's configuration folder
    // The expected answer: 34567 when no file is found or the first one is empty, and 0 when its
    // content is not a port.
    int puerto;
};

class OrdenPuerto : public testing::TestWithParam<CasoOrden> {};

TEST_P(OrdenPuerto, MandaLaPrimeraCarpetaQueTieneElFichero) {
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    // Both folders lie under the temporary root and are passed to LeerPuertoDe by hand, so the
    // user's real configuration plays no part.
    const QString junto = raiz.filePath(QStringLiteral("bin"));
    const QString usuario = raiz.filePath(QStringLiteral("config/quintaval"));
    Poner(junto, NombreFicheroPuerto, GetParam().junto);
    Poner(usuario, NombreFicheroPuerto, GetParam().usuario);
    EXPECT_EQ(LeerPuertoDe({junto, usuario}), GetParam().puerto);
}

// A regular file settles the search even when its content is useless: "puerto" gives 0 and ""
// gives 34567, though 4001 waits in the second folder. A folder or a pipe of that name is passed
// over, so 4001 is read.
INSTANTIATE_TEST_SUITE_P(Arranque, OrdenPuerto,
                         testing::Values(CasoOrden{"EnNinguna", nullptr, nullptr, 34567},
                                         CasoOrden{"SoloJuntoAlPrograma", "4000", nullptr, 4000},
                                         CasoOrden{"SoloEnLaDelUsuario", nullptr, "4001", 4001},
                                         CasoOrden{"EnAmbasGanaLaDelPrograma", "4000", "4001", 4000},
                                         // A bad file beside the program is reported, not passed over for another one.
                                         CasoOrden{"LaDelProgramaNoValidaNoSeSalta", "puerto", "4001", 0},
                                         CasoOrden{"LaDelProgramaVaciaNoSeSalta", "", "4001", 34567},
                                         CasoOrden{"UnaCarpetaConEseNombreNoCuenta", EsCarpeta, "4001", 4001},
                                         CasoOrden{"UnaTuberiaConEseNombreNoDetieneElArranque", EsTuberia, "4001",
                                                   4001}),
                         [](const testing::TestParamInfo<CasoOrden>& i) { return std::string(i.param.nombre); });

TEST(OrdenPuerto, PrimeroJuntoAlProgramaLuegoLaConfiguracionDelUsuario) {
    QTemporaryDir configuracion;
    // Declared after the temporary folder, so the old value is back before the folder is deleted.
    VariableTemporal xdg("XDG_CONFIG_HOME", configuracion.path());
    // The quintaval folder is never created here, so the list must name it whether or not it
    // exists.
    EXPECT_EQ(CarpetasConfiguracion(), (QStringList{QCoreApplication::applicationDirPath(),
                                                    configuracion.filePath(QStringLiteral("quintaval"))}));
}

TEST(OrdenDatos, PrimeroJuntoAlProgramaLuegoLaInstaladaLuegoLasDelEscritorio) {
    QTemporaryDir datos;
    VariableTemporal casa("XDG_DATA_HOME", datos.filePath(QStringLiteral("casa")));
    // The variable holds several folders separated by colons, and their order must survive: local
    // before usr.
    VariableTemporal sistema("XDG_DATA_DIRS",
                             datos.filePath(QStringLiteral("local")) + u':' + datos.filePath(QStringLiteral("usr")));
    const QString programa = QCoreApplication::applicationDirPath();
    // cleanPath resolves the ".." in the text alone, turning /opt/bin/../share/quintaval into
    // /opt/share/quintaval.
    EXPECT_EQ(CarpetasDatos(), (QStringList{programa, QDir::cleanPath(programa + QStringLiteral("/../share/quintaval")),
                                            datos.filePath(QStringLiteral("casa/quintaval")),
                                            datos.filePath(QStringLiteral("local/quintaval")),
                                            datos.filePath(QStringLiteral("usr/quintaval"))}));
}

struct CasoDatos {
    const char* nombre;
    bool enCasa;
    bool enSistema;
    const char* gana;  // "casa", "sistema" or nullptr for not found
};

class BusquedaDatos : public testing::TestWithParam<CasoDatos> {};

TEST_P(BusquedaDatos, DaLaRutaDeLaPrimeraCarpetaQueLoTiene) {
    QTemporaryDir datos;
    // Both variables are set even when a case leaves their folders out, which keeps the machine's
    // real data folders out of the search.
    VariableTemporal casa("XDG_DATA_HOME", datos.filePath(QStringLiteral("casa")));
    VariableTemporal sistema("XDG_DATA_DIRS", datos.filePath(QStringLiteral("sistema")));
    // The name must not exist in any real folder the search visits, or that file would win.
    const QString nombre = QStringLiteral("PruebaQuintaval.wav");
    if (GetParam().enCasa) Poner(datos.filePath(QStringLiteral("casa/quintaval")), nombre, "RIFF");
    if (GetParam().enSistema) Poner(datos.filePath(QStringLiteral("sistema/quintaval")), nombre, "RIFF");
    // gana is also the folder's name under the root: "casa" gives
    // casa/quintaval/PruebaQuintaval.wav.
    const QString esperado =
        GetParam().gana ? datos.filePath(QStringLiteral("%1/quintaval/").arg(QLatin1String(GetParam().gana)) + nombre)
                        : QString();
    // Qt treats a null and an empty QString as equal, so either one passes as not found.
    EXPECT_EQ(BuscarDatos(nombre), esperado);
}

INSTANTIATE_TEST_SUITE_P(Sonidos, BusquedaDatos,
                         testing::Values(CasoDatos{"EnNinguna", false, false, nullptr},
                                         CasoDatos{"SoloEnLaDelSistema", false, true, "sistema"},
                                         CasoDatos{"EnAmbasGanaLaDelUsuario", true, true, "casa"}),
                         [](const testing::TestParamInfo<CasoDatos>& i) { return std::string(i.param.nombre); });
