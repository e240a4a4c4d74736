// The Debian package as cpack makes it from this build, and the manual page in it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "instalacion/ayudas.h"
#include "manual.h"
#include "platform/reproductor.h"
#include "quintaval_version.h"
#include "red/modulo_red.h"

using namespace quintaval::pruebas;

namespace {

QString Herramienta(const char* nombre) { return QStandardPaths::findExecutable(QString::fromLatin1(nombre)); }

// The package made into `carpeta`, under a umask that lets the group write, as
// many users have: the modes in the package must not depend on it.
QString HacerPaquete(const QTemporaryDir& carpeta) {
    // The shell is here to set the umask; exec then puts cpack in its place, so the exit code seen
    // below is cpack's own. The paths go in as $0, $1 and $2 and not inside the script's text, so
    // spaces in them need no further quoting.
    const Salida s = Ejecutar(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("umask 0002 && exec \"$0\" -G DEB --config \"$1\" -B \"$2\""),
         QStringLiteral(QUINTAVAL_CPACK), QStringLiteral(QUINTAVAL_CONSTRUCCION "/CPackConfig.cmake"), carpeta.path()},
        QProcessEnvironment::systemEnvironment(), 240000);
    // EXPECT and not ASSERT, because a fatal assertion cannot leave a function that returns a
    // value. Execution goes on to the last line, which gives an empty path unless there is exactly
    // one .deb, so callers must check the result before using it.
    EXPECT_TRUE(s.termino && s.codigo == 0) << s.texto.toStdString() << s.errores.toStdString();
    const QStringList paquetes = QDir(carpeta.path()).entryList({QStringLiteral("quintaval_*.deb")}, QDir::Files);
    EXPECT_EQ(paquetes.size(), 1) << paquetes.join(u' ').toStdString();
    return paquetes.size() == 1 ? QDir(carpeta.path()).filePath(paquetes[0]) : QString();
}

// findExecutable gives an empty string for a tool it cannot find. Both package tests ask this
// first and skip, so a machine without the Debian tools reports no failure.
bool FaltanHerramientasDePaquetes() {
    return Herramienta("dpkg-deb").isEmpty() || Herramienta("dpkg-shlibdeps").isEmpty();
}

}  // namespace

TEST(Paquete, PoneElJuegoEnUsrGamesConSuManualYSuLicenciaYConLosPermisosDeDebian) {
    if (FaltanHerramientasDePaquetes()) GTEST_SKIP() << "faltan dpkg-deb y dpkg-shlibdeps (paquete dpkg-dev)";
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString paquete = HacerPaquete(carpeta);
    ASSERT_FALSE(paquete.isEmpty());

    const Salida lista = Ejecutar(Herramienta("dpkg-deb"), {QStringLiteral("--contents"), paquete});
    ASSERT_EQ(lista.codigo, 0) << lista.errores.toStdString();
    const QString programa = QStringLiteral("./usr/games/quintaval");
    QStringList rutas;
    for (const QString& linea : lista.texto.split(u'\n', Qt::SkipEmptyParts)) {
        // A line of the listing holds mode, owner/group, size, date, time and path, hence the
        // minimum of six fields. Mode and owner are read from the front, the path from the end.
        const QStringList campos = linea.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(campos.size(), 6) << linea.toStdString();
        const QString& ruta = campos.last();
        rutas << ruta;
        // Folders are told apart by their final slash. With the umask of 0002 used above, a mode
        // taken from the build would show as drwxrwxr-x or -rw-rw-r--, and fail here. Apart from
        // the program no file may be executable, the modules included.
        const QString esperado = ruta.endsWith(u'/') ? QStringLiteral("drwxr-xr-x")
                                 : ruta == programa  ? QStringLiteral("-rwxr-xr-x")
                                                     : QStringLiteral("-rw-r--r--");
        EXPECT_EQ(campos[0], esperado) << ruta.toStdString();
        EXPECT_EQ(campos[1], QStringLiteral("root/root")) << ruta.toStdString();
    }
    for (const char* ruta : {"./usr/games/quintaval", "./usr/share/man/man6/quintaval.6.gz",
                             "./usr/share/doc/quintaval/copyright", "./usr/share/doc/quintaval/changelog.gz"})
        EXPECT_TRUE(rutas.contains(QString::fromLatin1(ruta))) << ruta;
    // The sound and network modules, in a private library folder: nothing of ours in the public ones.
    QHash<QString, QString> enElPaquete;  // each module's path in the package
    for (const char* modulo : {quintaval::NombreModuloSonidos, quintaval::NombreModuloRed}) {
        // filter matches by substring, so a second copy of the module anywhere in the package
        // would make the count 2 and stop the test.
        const QStringList modulos = rutas.filter(QString::fromLatin1(modulo));
        ASSERT_EQ(modulos.size(), 1) << modulo << "\n" << lista.texto.toStdString();
        enElPaquete.insert(QString::fromLatin1(modulo), modulos[0]);
        // One optional folder is allowed for the architecture: ./usr/lib/quintaval/x and
        // ./usr/lib/x86_64-linux-gnu/quintaval/x both match, while ./usr/lib/x does not.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\./usr/lib/([^/]+/)?quintaval/[^/]+$")).match(modulos[0]).hasMatch())
            << modulos[0].toStdString();
    }
    EXPECT_FALSE(rutas.contains(QStringLiteral("./usr/bin/"))) << lista.texto.toStdString();

    // Unpacked, the menu entry's command is the program in usr/games, and from
    // there the program finds the data folder the package installs.
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ASSERT_EQ(Ejecutar(Herramienta("dpkg-deb"), {QStringLiteral("--extract"), paquete, raiz.path()}).codigo, 0);
    QFile escritorio(raiz.filePath(QStringLiteral("usr/share/applications/" QUINTAVAL_ID ".desktop")));
    ASSERT_TRUE(escritorio.open(QIODevice::ReadOnly | QIODevice::Text));
    // The multiline option lets ^ and $ match at each line of the entry, not just at the ends of
    // the text. Without an Exec line captured(1) is empty and the comparison fails. The expected
    // value works out as "quintaval %u", where %u stands for the one link the desktop passes.
    const auto orden = QRegularExpression(QStringLiteral("^Exec=(.*)$"), QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(escritorio.readAll()))
                           .captured(1);
    EXPECT_EQ(orden, QFileInfo(programa).fileName() + QStringLiteral(" %u"));
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The configuration folder goes inside the temporary one, so the user's own settings do not
    // affect the start that is being checked.
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz.filePath(QStringLiteral("config")));
    const Salida arranque = Ejecutar(raiz.filePath(programa), {QStringLiteral("--comprobar-inicio")}, entorno, 20000);
    ASSERT_TRUE(arranque.termino);
    EXPECT_EQ(arranque.codigo, 0) << arranque.errores.toStdString();
    // Takes what follows the marker, cuts it at the end of that line and splits the folders:
    // "\ndatos: /a;/b\n" gives /a and /b. If the marker is missing, the split gives one empty
    // string, and the size check below stops the test before datos[1] is read.
    const QStringList datos = arranque.texto.section(QStringLiteral("\ndatos: "), 1).section(u'\n', 0, 0).split(u';');
    ASSERT_GE(datos.size(), 2) << arranque.texto.toStdString();
    // The canonical path resolves links in the temporary folder's own path, which could otherwise
    // make two names of the same folder differ.
    EXPECT_EQ(datos[1], QDir(raiz.filePath(QStringLiteral("usr/share/quintaval"))).canonicalPath());
    const QStringList carpetasModulos =
        arranque.texto.section(QStringLiteral("\nmodulos: "), 1).section(u'\n', 0, 0).split(u';');
    ASSERT_EQ(carpetasModulos.size(), 2) << arranque.texto.toStdString();
    // Joins the two halves: the second folder the program reports must be the one where the
    // package really put each module, as found in the listing above.
    for (const char* modulo : {quintaval::NombreModuloSonidos, quintaval::NombreModuloRed})
        EXPECT_EQ(QDir(carpetasModulos[1]).filePath(QString::fromLatin1(modulo)),
                  QFileInfo(raiz.filePath(enElPaquete.value(QString::fromLatin1(modulo)))).canonicalFilePath());
}

TEST(Paquete, LintianNoDaErroresNiAvisosYElLeameDicePorQueQuedaCadaNota) {
    if (FaltanHerramientasDePaquetes()) GTEST_SKIP() << "faltan dpkg-deb y dpkg-shlibdeps (paquete dpkg-dev)";
    const QString lintian = Herramienta("lintian");
    if (lintian.isEmpty()) GTEST_SKIP() << "falta lintian (paquete lintian)";
    // Asked before HacerPaquete, so that an unsuitable build does not spend time making a package.
    if (!QUINTAVAL_COMO_EL_PAQUETE)
        GTEST_SKIP() << "esta construcción no lleva las opciones del paquete (depuración o saneadores)";
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString paquete = HacerPaquete(carpeta);
    ASSERT_FALSE(paquete.isEmpty());

    // The two display options make lintian print its lower-level notes as well, while --fail-on
    // keeps them out of the exit code: a package with notes alone still ends with 0.
    const Salida s = Ejecutar(lintian,
                              {QStringLiteral("--display-info"), QStringLiteral("--pedantic"),
                               QStringLiteral("--fail-on"), QStringLiteral("error,warning"), paquete},
                              QProcessEnvironment::systemEnvironment(), 280000);
    ASSERT_TRUE(s.termino);
    QFile leame(QStringLiteral(QUINTAVAL_LEAME));
    ASSERT_TRUE(leame.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString motivos = QString::fromUtf8(leame.readAll());
    // "E: quintaval: tag details...": errors and warnings fail, notes need their line in the README.
    const QRegularExpression etiqueta(QStringLiteral("^([EWIPX]): [^:]+: (\\S+)"));
    for (const QString& linea : s.texto.split(u'\n', Qt::SkipEmptyParts)) {
        const auto m = etiqueta.match(linea);
        if (!m.hasMatch()) continue;
        if (m.captured(1) == u"E" || m.captured(1) == u"W")
            ADD_FAILURE() << linea.toStdString();
        else
            EXPECT_TRUE(motivos.contains(u'`' + m.captured(2) + u'`'))
                << "sin motivo en el README: " << linea.toStdString();
    }
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString() << s.errores.toStdString();
}

TEST(Manual, ManLoMuestraSinAvisosConCadaOpcionDeLaAyuda) {
    const QString man = Herramienta("man");
    if (man.isEmpty()) GTEST_SKIP() << "falta man (paquete man-db)";
    auto entorno = QProcessEnvironment::systemEnvironment();
    // A fixed locale and width keep the page from changing with the user's language or terminal.
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    entorno.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // What lintian runs on every manual page: any complaint of groff's is a fault of the page.
    const Salida avisos =
        Ejecutar(man,
                 {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"),
                  QStringLiteral("-Tutf8"), QStringLiteral("-Z"), QStringLiteral(QUINTAVAL_MANUAL)},
                 entorno);
    ASSERT_TRUE(avisos.termino);
    EXPECT_EQ(avisos.codigo, 0);
    // man can end with 0 although groff has complained, so the error output has to be empty too.
    EXPECT_EQ(avisos.errores, QString());

    const Salida pagina = Ejecutar(man, {QStringLiteral("-l"), QStringLiteral(QUINTAVAL_MANUAL)}, entorno);
    ASSERT_EQ(pagina.codigo, 0) << pagina.errores.toStdString();
    EXPECT_TRUE(pagina.texto.contains(QStringLiteral("quintaval - "))) << pagina.texto.toStdString();
    const Salida ayuda = Ejecutar(QStringLiteral(QUINTAVAL_EJECUTABLE), {QStringLiteral("--help")});
    int opciones = 0;
    // The lookbehind wants a space or a comma before the dash, so "-h, --help" gives both options,
    // while the hyphen inside "Mini-Estratega" gives none.
    for (const auto& m : QRegularExpression(QStringLiteral("(?<=[ ,])--?[a-z][a-z-]*")).globalMatch(ayuda.texto)) {
        ++opciones;
        EXPECT_TRUE(pagina.texto.contains(m.captured())) << m.captured().toStdString();
    }
    // Without this, an empty help text would run the loop zero times and the test would pass
    // having compared nothing.
    EXPECT_GT(opciones, 0) << ayuda.texto.toStdString();
}

// One escaping case: the test's name, the plain text and the roff source expected for it. gtest
// takes just letters, digits and underscores in the name.
struct CasoRoff {
    const char* nombre;
    const char* texto;
    const char* roff;
};

class EscaparRoff : public testing::TestWithParam<CasoRoff> {};

TEST_P(EscaparRoff, SeVeTalComoSeEscribio) { EXPECT_EQ(quintaval::manual::Escapar(GetParam().texto), GetParam().roff); }

// The expected strings are C++ literals, so "\\-" is the two characters \- that roff prints as a
// plain dash, and "\\&" is its zero-width mark. In the last case an unescaped \fB would be read as
// a change to bold and disappear; \e prints the backslash itself.
INSTANTIATE_TEST_SUITE_P(Manual, EscaparRoff,
                         testing::Values(
                             // Options keep plain dashes that can be copied; a word's own hyphen stays one.
                             CasoRoff{"OpcionLarga", "use --comprobar-inicio", "use \\-\\-comprobar\\-inicio"},
                             CasoRoff{"OpcionEntreParentesis", "(-platform offscreen)", "(\\-platform offscreen)"},
                             CasoRoff{"GuionDeUnaPalabra", "Mini-Estratega", "Mini-Estratega"},
                             // A line that starts with a request character would vanish as an unknown request.
                             CasoRoff{"PuntoAlPrincipio", ". y ]", "\\&. y ]"},
                             CasoRoff{"ComillaAlPrincipio", "'a' y 'b'", "\\&'a' y 'b'"},
                             CasoRoff{"PuntoEnMedio", "guarda (.fen)", "guarda (.fen)"},
                             CasoRoff{"BarraInvertida", "C:\\fB", "C:\\efB"}),
                         [](const testing::TestParamInfo<CasoRoff>& i) { return std::string(i.param.nombre); });
