// The install rules and the desktop files: what `cmake --install` puts under a
// prefix, the desktop validators, and the installed program starting from there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "instalacion/ayudas.h"
#include "platform/red_diferida.h"
#include "platform/reproductor.h"
#include "quintaval_version.h"
#include "red/modulo_red.h"

using namespace quintaval::pruebas;

namespace {

const QString Id = QStringLiteral(QUINTAVAL_ID);

// A value of the desktop entry's main group ("Exec", "Icon").
QString ValorEscritorio(const QString& fichero, const QString& clave) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.startsWith(clave + u'=')) return linea.mid(clave.size() + 1);
    }
    return {};
}

void EscribirPuerto(const QString& carpeta, const char* puerto) {
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile f(QDir(carpeta).filePath(QStringLiteral("Quintaval.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(puerto);
}

}  // namespace

TEST(Validadores, LaEntradaDeEscritorioEsValida) {
    const QString validador = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validador.isEmpty()) GTEST_SKIP() << "falta desktop-file-validate (paquete desktop-file-utils)";
    const Salida s = Ejecutar(validador, {QStringLiteral(QUINTAVAL_ESCRITORIO)});
    ASSERT_TRUE(s.termino);
    EXPECT_EQ(s.codigo, 0);
    // Warnings and hints do not change the exit code; they count too.
    EXPECT_EQ(s.texto + s.errores, QString());
}

TEST(Validadores, LosMetadatosDeAppStreamSonValidos) {
    const QString validador = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validador.isEmpty()) GTEST_SKIP() << "falta appstreamcli (paquete appstream)";
    const Salida s = Ejecutar(
        validador, {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral(QUINTAVAL_METAINFO)});
    ASSERT_TRUE(s.termino);
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString() << s.errores.toStdString();
}

TEST(Instalacion, ElProgramaInstaladoArrancaYBuscaEnSusCarpetas) {
    QTemporaryDir destino;
    ASSERT_TRUE(destino.isValid());
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DESTDIR"), destino.path());
    const Salida instalar = Ejecutar(QStringLiteral(QUINTAVAL_CMAKE),
                                     {QStringLiteral("--install"), QStringLiteral(QUINTAVAL_CONSTRUCCION),
                                      QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                     entorno);
    ASSERT_TRUE(instalar.termino);
    ASSERT_EQ(instalar.codigo, 0) << instalar.texto.toStdString() << instalar.errores.toStdString();

    const QDir usr(destino.filePath(QStringLiteral("usr")));
    const QString escritorio = usr.filePath(QStringLiteral("share/applications/%1.desktop").arg(Id));
    ASSERT_TRUE(QFileInfo(escritorio).isFile());
    EXPECT_TRUE(QFileInfo(usr.filePath(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(Id))).isFile());
    // The menu entry starts the installed program by its name on the PATH and shows the installed icon;
    // an invitation link ("quintaval://…") is its one argument.
    const QString orden = ValorEscritorio(escritorio, QStringLiteral("Exec"));
    EXPECT_FALSE(orden.contains(u'/')) << orden.toStdString();
    EXPECT_EQ(orden.section(u' ', 1), QStringLiteral("%u"));
    EXPECT_EQ(ValorEscritorio(escritorio, QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/quintaval;"));
    const QString ejecutable = usr.filePath(QStringLiteral("bin/") + orden.section(u' ', 0, 0));
    ASSERT_TRUE(QFileInfo(ejecutable).isExecutable()) << ejecutable.toStdString();
    const QString icono = ValorEscritorio(escritorio, QStringLiteral("Icon"));
    EXPECT_TRUE(QFileInfo(usr.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icono))).isFile())
        << icono.toStdString();
    // Whatever sounds the build made go to the data folder.
    const QDir programa = QFileInfo(QStringLiteral(QUINTAVAL_EJECUTABLE)).absoluteDir();
    for (const char* sonido : {"Agua.wav", "Impacto.wav", "Hundido.wav"}) {
        const QString nombre = QString::fromLatin1(sonido);
        if (QFileInfo(programa.filePath(nombre)).isFile()) {
            EXPECT_TRUE(QFileInfo(usr.filePath(QStringLiteral("share/quintaval/") + nombre)).isFile()) << sonido;
        }
    }
    // The installed tree as a software centre reads it: metadata, desktop entry and their link.
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (!appstream.isEmpty()) {
        const Salida arbol =
            Ejecutar(appstream, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), destino.path()});
        EXPECT_EQ(arbol.codigo, 0) << arbol.texto.toStdString() << arbol.errores.toStdString();
    }

    // Started from there, with nothing beside it: the default port, the installed data folder second.
    auto arranque = QProcessEnvironment::systemEnvironment();
    arranque.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString configuracion = destino.filePath(QStringLiteral("config"));
    arranque.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracion);
    const auto Arrancar = [&] {
        const Salida s = Ejecutar(ejecutable, {QStringLiteral("--comprobar-inicio")}, arranque, 20000);
        EXPECT_TRUE(s.termino);
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_TRUE(s.texto.startsWith(QStringLiteral("ventana: QUINTAVAL\n"))) << s.texto.toStdString();
        return s.texto;
    };
    const QString datos = QDir(usr.filePath(QStringLiteral("share/quintaval"))).canonicalPath();
    QString salida = Arrancar();
    EXPECT_TRUE(salida.contains(QStringLiteral("\npuerto: 34567\n"))) << salida.toStdString();
    const QString carpetasDatos = salida.section(QStringLiteral("\ndatos: "), 1).section(u'\n', 0, 0);
    const QStringList carpetas = carpetasDatos.split(u';');
    ASSERT_GE(carpetas.size(), 2) << salida.toStdString();
    EXPECT_EQ(carpetas[0], QFileInfo(ejecutable).canonicalPath());
    if (!datos.isEmpty()) {
        EXPECT_EQ(carpetas[1], datos);
    } else {
        EXPECT_EQ(carpetas[1], QDir::cleanPath(usr.filePath(QStringLiteral("share/quintaval"))));
    }
    // The sound and network modules are where the installed program looks for them after its own folder.
    const QStringList modulos = salida.section(QStringLiteral("\nmodulos: "), 1).section(u'\n', 0, 0).split(u';');
    ASSERT_EQ(modulos.size(), 2) << salida.toStdString();
    EXPECT_EQ(modulos[0], QFileInfo(ejecutable).canonicalPath());
    EXPECT_TRUE(modulos[1].startsWith(usr.path() + u'/')) << modulos[1].toStdString();
    for (const char* modulo : {quintaval::NombreModuloSonidos, quintaval::NombreModuloRed})
        EXPECT_TRUE(QFileInfo(QDir(modulos[1]).filePath(QString::fromLatin1(modulo))).isFile())
            << modulos[1].toStdString() << " " << modulo;
    // And the installed network module opens: what it needs is on the system, its version is the program's.
    QString motivo;
    EXPECT_NE(quintaval::CargarModuloRed({modulos[1]}, motivo), nullptr) << motivo.toStdString();

    // A port file in the user's folder, as an installed program that cannot write beside itself needs ...
    EscribirPuerto(QDir(configuracion).filePath(QStringLiteral("quintaval")), "4000");
    salida = Arrancar();
    EXPECT_TRUE(salida.contains(QStringLiteral("\npuerto: 4000\n"))) << salida.toStdString();
    // ... and one beside the program, which wins.
    EscribirPuerto(QFileInfo(ejecutable).absolutePath(), "4001\n");
    salida = Arrancar();
    EXPECT_TRUE(salida.contains(QStringLiteral("\npuerto: 4001\n"))) << salida.toStdString();
}
