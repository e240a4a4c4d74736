/*
 * Tests the way from program start to an open game: the port read from Quintaval.ini, the role
 * window, the list of games and the game windows themselves. The window tests run in this process
 * on a hand-built Programa, which the launcher takes by reference, so a role chosen by a click can
 * be read back from it. Boxes are answered by a DialogosGuion that is filled before the action
 * that opens them. The Ejecutable tests start the built program as a child process instead and
 * judge it by its exit code, its output and the libraries it loads.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "launcher/juegos.h"
#include "launcher/lanzador.h"
#include "platform/programa.h"
#include "support/bibliotecas_audio.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

// One port case; nombre becomes the suffix of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct CasoPuerto {
    const char* nombre;
    const char* contenido;  // nullptr: no file
    int puerto;
};

class FicheroPuerto : public testing::TestWithParam<CasoPuerto> {};

TEST_P(FicheroPuerto, DaElPuertoDeLaPrimeraLinea) {
    // Each case gets its own folder, so a file written by one case cannot be read by another.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    if (GetParam().contenido) {
        QFile f(carpeta.filePath(QStringLiteral("Quintaval.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An empty text writes nothing but still leaves a file, which keeps "Vacio" apart from
        // "SinFichero". The block's end closes f, so the data is on disk before LeerPuerto opens
        // it.
        f.write(GetParam().contenido);
    }
    EXPECT_EQ(LeerPuerto(carpeta.path()), GetParam().puerto);
}

// The default 34567 stands for a missing file, an empty one or a number too large. A first line
// without a number gives 0 instead, even if the second holds one. Halves round to the even
// neighbour: 4000.5 gives 4000 and 4001.5 gives 4002. The value is not checked against the range
// of ports here, so -5 comes back as it is.
INSTANTIATE_TEST_SUITE_P(
    Arranque, FicheroPuerto,
    testing::Values(CasoPuerto{"SinFichero", nullptr, 34567}, CasoPuerto{"Vacio", "", 34567},
                    CasoPuerto{"Simple", "4000", 4000}, CasoPuerto{"ConPalabras", "4000 puerto de casa\n", 4000},
                    CasoPuerto{"EspaciosDelante", "   4001\r\n", 4001},
                    CasoPuerto{"SegundaLineaIgnorada", "4002\n5000\n", 4002}, CasoPuerto{"NoNumerico", "puerto\n", 0},
                    CasoPuerto{"PrimeraLineaVacia", "\n5000\n", 0}, CasoPuerto{"MitadAlPar", "4000.5", 4000},
                    CasoPuerto{"MitadAlParArriba", "4001.5", 4002}, CasoPuerto{"NoCabe", "99999999999", 34567},
                    CasoPuerto{"Negativo", "-5", -5}),
    [](const testing::TestParamInfo<CasoPuerto>& i) { return std::string(i.param.nombre); });

TEST(FicheroPuerto, UnaLineaEnormeNoSeLeeEntera) {
    QTemporaryDir carpeta;
    QFile f(carpeta.filePath(QStringLiteral("Quintaval.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4003");
    // Adds 8 << 20 = 8388608 sevens with no line break, so the whole 8 MiB is one first line
    // starting with 4003.
    f.write(QByteArray(8 << 20, '7'));
    // f is still in scope when the port is read, so it has to be closed by hand for its buffer to
    // reach the disk.
    f.close();
    // The number would not fit whatever its length: the default stays.
    EXPECT_EQ(LeerPuerto(carpeta.path()), 34567);
}

TEST(Form1, ElPuertoSoloSeNombraSiNoEsElDeSiempre) {
    // The first pair is spelled out because the list's element type is deduced from it; the bare
    // braces after it could not give one. Port 0 is named too: the text depends on differing from
    // the default, not on being usable.
    for (auto [puerto, texto] : {std::pair{34567, "Seleccione cómo desea jugar."},
                                 {4000, "Seleccione cómo desea jugar. Puerto de conexión: 4000"},
                                 {0, "Seleccione cómo desea jugar. Puerto de conexión: 0"}}) {
        Programa p{false, puerto, {}};
        Form1 f(p);
        EXPECT_EQ(f.Text1->toPlainText(), QString::fromUtf8(texto));
    }
}

TEST(Form1, CadaBotonMuestraSuAyudaSeleccionadaAlRecibirElFoco) {
    Programa p{false, 4000, {}};
    Form1 f(p);
    f.show();
    // Focus is delivered to widgets of the active window, so setting it earlier could leave the
    // help text unchanged.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Command1[0]->setFocus(Qt::TabFocusReason);
    // Copied now because Text2 is overwritten when the focus moves to the other button.
    const QString servidor = f.Text2->toPlainText();
    EXPECT_TRUE(servidor.startsWith(QStringLiteral("Si elige esta opción,para poder jugar deberá:\n")));
    EXPECT_TRUE(servidor.contains(QStringLiteral("(puerto 4000 de tcp)")));
    // Sizes are compared, not texts: selectedText() returns line breaks as U+2029, so equal
    // selections would differ from toPlainText() as strings.
    EXPECT_EQ(f.Text2->textCursor().selectedText().size(), servidor.size());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.Command1[1]);
    EXPECT_TRUE(f.Text2->toPlainText().startsWith(QStringLiteral("Si elige esta opción, deberá pedirle")));
    // Two pieces mean exactly one line break in the client's help.
    EXPECT_EQ(f.Text2->toPlainText().split(u'\n').size(), 2);
}

TEST(Form1, IntroEnElBotonEnfocadoEligeElRol) {
    Programa p{false, PuertoPorDefecto, {}};
    Form1 f(p);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Starts empty so that a signal that never came is told apart from one that carried false.
    std::optional<bool> rol;
    QObject::connect(&f, &Form1::RolElegido, [&](bool servidor) { rol = servidor; });
    f.Command1[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Command1[1], Qt::Key_Return);
    EXPECT_EQ(rol, false);
}

TEST(Lanzador, DelRolALaListaYDeLaListaAlJuego) {
    // EsServidor starts false, so finding it true after the click shows that the first button
    // wrote the role into p.
    Programa p{false, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("lanzador"));
    Lanzador l(ServiciosPrueba(p, dialogos));
    l.Empezar();
    QTest::mouseClick(l.VentanaRol()->Command1[0], Qt::LeftButton);
    EXPECT_TRUE(p.EsServidor);
    ASSERT_TRUE(l.VentanaJuegos());
    // The list is there as soon as the click returns, while the role window goes away later, from
    // the event loop; hence the wait here and not above.
    EXPECT_TRUE(EsperarHasta([&] { return l.VentanaRol() == nullptr; }));
    Form2* f = l.VentanaJuegos();
    EXPECT_EQ(f->List1->currentRow(), 0);
    ASSERT_EQ(f->List1->count(), 5);

    f->List1->setCurrentRow(0);
    QTest::keyClick(f->List1, Qt::Key_Return);
    ASSERT_TRUE(l.JuegoAbierto());
    EXPECT_EQ(l.JuegoAbierto()->windowTitle(), QStringLiteral("QUINTAVAL - TRES EN RAYA"));
    EXPECT_TRUE(EsperarHasta([&] { return l.VentanaJuegos() == nullptr; }));

    // Closing the game brings a fresh list back.
    dialogos.Agregar(Caja(PreguntaSalir, QStringLiteral("Tres en raya"), Botones::SiNo, Respuesta::Si));
    // The question about leaving comes up inside close(), so its answer must already be in the
    // script.
    l.JuegoAbierto()->close();
    ASSERT_TRUE(l.VentanaJuegos());
    EXPECT_EQ(l.VentanaJuegos()->List1->currentRow(), 0);
    EXPECT_TRUE(EsperarHasta([&] { return l.JuegoAbierto() == nullptr; }));
}

TEST(Lanzador, UnPuertoFueraDeRangoSeExplicaYNoDetieneNada) {
    // One port on each side of the valid range 1 to 65535.
    for (int puerto : {0, 70000}) {
        Programa p{true, puerto, {}};
        DialogosGuion dialogos(QStringLiteral("servidor"));
        dialogos.Agregar(Caja(QStringLiteral("El puerto %1 no es válido: indique en Quintaval.ini un puerto entre 1 y "
                                             "65535.")
                                  .arg(puerto),
                              QStringLiteral("Error")));
        Lanzador l(ServiciosPrueba(p, dialogos));
        // Goes straight to the list, as p already holds the role that the role window would have
        // set.
        l.MostrarForm2();
        l.AbrirJuego(0);
        // The script runs out once the box with this exact port in its text has been shown; the
        // game window must still be visible after it.
        ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
        EXPECT_TRUE(l.JuegoAbierto()->isVisible());
    }
}

TEST(Ejecutable, ArrancaConLaVentanaDeRolYTerminaLimpio) {
    QProcess proceso;
    auto entorno = QProcessEnvironment::systemEnvironment();
    // Lets the program create its windows on a machine without a display.
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(QStringLiteral(QUINTAVAL_EJECUTABLE), {QStringLiteral("--comprobar-inicio")});
    ASSERT_TRUE(proceso.waitForFinished(20000));
    // Checked before the exit code, which has no meaning if the process crashed.
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proceso.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(proceso.readAllStandardOutput()).contains(QStringLiteral("ventana: QUINTAVAL\n")));
}

namespace {

// Every library the program's start loads, linked or opened later, as the
// dynamic linker names them; it starts and shows the role window.
QStringList CargadasAlArrancar() {
    QProcess proceso;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Makes the glibc loader report on standard error each file it handles, including those opened
    // with dlopen.
    entorno.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(QStringLiteral(QUINTAVAL_EJECUTABLE), {QStringLiteral("--comprobar-inicio")});
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a list cannot do.
    EXPECT_TRUE(proceso.waitForFinished(20000));
    EXPECT_EQ(proceso.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(proceso.readAllStandardOutput()).contains(QStringLiteral("ventana: QUINTAVAL\n")));
    QStringList cargadas;
    const QString informe = QString::fromUtf8(proceso.readAllStandardError());
    // Takes what follows "file=" up to the next blank, so "file=libQt6Widgets.so.6 [0]" gives
    // "libQt6Widgets.so.6". A library can be listed more than once.
    for (const auto& m : QRegularExpression(QStringLiteral("\\bfile=(\\S+)")).globalMatch(informe))
        cargadas << m.captured(1);
    // Guards the callers, which look for libraries that must be absent: with an empty or
    // unreadable report they would pass without having checked anything.
    EXPECT_TRUE(cargadas.contains(QStringLiteral("libQt6Widgets.so.6"))) << cargadas.join(u' ').toStdString();
    return cargadas;
}

}  // namespace

// Only a sound that plays brings in the audio libraries: not the program's
// start, not the role window, not any game window, the naval one included.
TEST(Ejecutable, ArrancaSinCargarNingunaBibliotecaDeAudio) {
    EXPECT_EQ(BibliotecasDeAudio(CargadasAlArrancar()), QStringList());
}

// Qt Network, the DNS-SD client and what they pull in (Kerberos, proxies) come
// with the network module, once a window goes on the network.
TEST(Ejecutable, ArrancaSinCargarLaRed) {
    // Anchored at the start, so it is matched against the bare file name: a path ending in
    // /libQt6Network.so.6 is cut to its last part first.
    const QRegularExpression red(QStringLiteral("^lib(Qt6Network|quintaval_red|avahi|gssapi|krb5|proxy)"));
    QStringList deRed;
    for (const QString& biblioteca : CargadasAlArrancar())
        if (red.match(QFileInfo(biblioteca).fileName()).hasMatch()) deRed << biblioteca;
    EXPECT_EQ(deRed, QStringList());
}

TEST(Lanzador, NingunaVentanaDeJuegoCargaBibliotecasDeAudioAlAbrirse) {
    // Has to come before JuegosRegistrados, and the check below keeps the loop from passing over
    // an empty list.
    RegistrarJuegosDelPrograma();
    Programa p{false, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("ventanas"));
    const auto juegos = JuegosRegistrados();
    ASSERT_FALSE(juegos.empty());
    for (const DescriptorJuego* juego : juegos) {
        // The program's own services: the game's default sound players.
        std::unique_ptr<VentanaJuego> ventana(juego->Crear(ServiciosPrueba(p, dialogos)));
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        // The mapped files belong to the whole process, so a library that one window loads can
        // still show up for the games after it; the first game reported is the one to look at.
        EXPECT_EQ(BibliotecasDeAudio(FicherosMapeados()), QStringList()) << juego->NombreLista.toStdString();
    }
}
