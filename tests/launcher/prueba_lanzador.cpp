/*
 * Checks how the program starts and moves between its windows: the port read from Quintaval.ini,
 * the choice of role, the list of games, the game window and the invitation links that lead
 * straight to one. The tests inside this process build a Programa, hand it to a Form1 or a
 * Lanzador, and read back both the windows and the fields changed in it. Boxes are scripted in a
 * DialogosGuion, and each must be added before the action that opens it. Windows are replaced
 * through the event loop, so their disappearance is waited for. The Ejecutable tests run the built
 * program instead and read its output.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "comun/invitacion.h"
#include "launcher/juegos.h"
#include "launcher/lanzador.h"
#include "marco/controles.h"
#include "platform/programa.h"
#include "support/bibliotecas_audio.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

// One content of Quintaval.ini and the port it must give. A null content means that the file does
// not exist, while "" means an empty file; both give the default port.
struct CasoPuerto {
    const char* nombre;
    const char* contenido;  // nullptr: no file
    int puerto;
};

class FicheroPuerto : public testing::TestWithParam<CasoPuerto> {};

TEST_P(FicheroPuerto, DaElPuertoDeLaPrimeraLinea) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // Null and "" part ways here: with "" the file is created and nothing is written. The block
    // also ends f's life, which closes the file and flushes it before LeerPuerto reads.
    if (GetParam().contenido) {
        QFile f(carpeta.filePath(QStringLiteral("Quintaval.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().contenido);
    }
    EXPECT_EQ(LeerPuerto(carpeta.path()), GetParam().puerto);
}

// The default, 34567, stands for a missing or empty file and for a number too big to fit, such as
// 99999999999. A first line without a number gives 0 instead. Halves go to the even neighbour:
// 4000.5 gives 4000 and 4001.5 gives 4002. Values out of range, such as -5, come back unchanged;
// it is opening a game that explains a bad port.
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
    // One line of 4 + 8,388,608 digits with no line break. A reader that cut it after five
    // characters would see 40037, which looks like a good port, and fail the test.
    f.write(QByteArray(8 << 20, '7'));
    // f is still in scope when LeerPuerto runs, so it has to be closed by hand for the digits to
    // be in the file.
    f.close();
    // The number would not fit whatever its length: the default stays.
    EXPECT_EQ(LeerPuerto(carpeta.path()), 34567);
}

TEST(Form1, ElPuertoSoloSeNombraSiNoEsElDeSiempre) {
    // The default port is left out of the sentence. Every other value is named, 0 included, so a
    // badly written file shows in the first window.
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
    // Keyboard focus takes effect in an active window, so the focus changes below must wait for
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Command1[0]->setFocus(Qt::TabFocusReason);
    const QString servidor = f.Text2->toPlainText();
    EXPECT_TRUE(servidor.startsWith(QStringLiteral("Si elige esta opción,para poder jugar deberá:\n")));
    EXPECT_TRUE(servidor.contains(QStringLiteral("(puerto 4000 de tcp)")));
    // selectedText gives paragraph separators where the text has line breaks, so the two strings
    // differ even when all is selected. Their lengths are compared instead.
    EXPECT_EQ(f.Text2->textCursor().selectedText().size(), servidor.size());
    // The key goes to whatever widget has the focus, as a real one would, so this also checks that
    // the tab order leads from the first button to the second.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.Command1[1]);
    EXPECT_TRUE(f.Text2->toPlainText().startsWith(QStringLiteral("Si elige esta opción, deberá pedirle")));
    EXPECT_EQ(f.Text2->toPlainText().split(u'\n').size(), 2);
}

TEST(Form1, IntroEnElBotonEnfocadoEligeElRol) {
    Programa p{false, PuertoPorDefecto, {}};
    Form1 f(p);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The optional tells a signal that never came from one that came with false: if nothing is
    // emitted, rol stays empty and does not equal false.
    std::optional<bool> rol;
    QObject::connect(&f, &Form1::RolElegido, [&](bool servidor) { rol = servidor; });
    f.Command1[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Command1[1], Qt::Key_Return);
    EXPECT_EQ(rol, false);
}

TEST(Lanzador, DelRolALaListaYDeLaListaAlJuego) {
    Programa p{false, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("lanzador"));
    Lanzador l(ServiciosPrueba(p, dialogos));
    l.Empezar();
    // The first button is the server role. The click writes it into p and opens the list at once,
    // while the role window goes later, from the event loop.
    QTest::mouseClick(l.VentanaRol()->Command1[0], Qt::LeftButton);
    EXPECT_TRUE(p.EsServidor);
    ASSERT_TRUE(l.VentanaJuegos());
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
    l.JuegoAbierto()->close();
    // Read straight after close(): the new list exists before the old game window has gone, which
    // is why the wait for JuegoAbierto comes last.
    ASSERT_TRUE(l.VentanaJuegos());
    EXPECT_EQ(l.VentanaJuegos()->List1->currentRow(), 0);
    EXPECT_TRUE(EsperarHasta([&] { return l.JuegoAbierto() == nullptr; }));
}

TEST(Lanzador, UnPuertoFueraDeRangoSeExplicaYNoDetieneNada) {
    // One value on each side of the valid range of 1 to 65535.
    for (int puerto : {0, 70000}) {
        Programa p{true, puerto, {}};
        DialogosGuion dialogos(QStringLiteral("servidor"));
        dialogos.Agregar(Caja(QStringLiteral("El puerto %1 no es válido: indique en Quintaval.ini un puerto entre 1 y "
                                             "65535.")
                                  .arg(puerto),
                              QStringLiteral("Error")));
        Lanzador l(ServiciosPrueba(p, dialogos));
        l.MostrarForm2();
        l.AbrirJuego(0);
        // The box comes after AbrirJuego has returned, so the event loop has to run until the
        // script is used up. The game window must still be there afterwards.
        ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
        EXPECT_TRUE(l.JuegoAbierto()->isVisible());
    }
}

// Started as a server on the default port, so that the link has to change both.
TEST(Lanzador, UnaInvitacionAbreElClienteDeSuJuegoConSuPuertoYSuDireccion) {
    RegistrarJuegosDelPrograma();
    const auto juegos = JuegosRegistrados();
    ASSERT_EQ(juegos.size(), 5u);
    int n = 0;
    for (const DescriptorJuego* juego : juegos) {
        SCOPED_TRACE(juego->NombreLista.toStdString());
        // Old links and new ones alike; a new one says its server speaks the extensions.
        const int extensiones = n++ % 2;
        Programa p{true, PuertoPorDefecto, {}};
        DialogosGuion dialogos(QStringLiteral("invitado"));
        Lanzador l(ServiciosPrueba(p, dialogos));
        // The address is a link-local IPv6 one with its interface after the percent sign. Its
        // colons and that sign must survive the writing and the reading of the link, as the check
        // on DireccionInvitacion shows.
        l.Empezar(QString::fromStdString(
            TextoInvitacion("fe80::1%lo", 4321, juego->Textos.Etiqueta.toStdString(), extensiones)));
        EXPECT_EQ(l.VentanaRol(), nullptr);
        EXPECT_EQ(l.VentanaJuegos(), nullptr);
        ASSERT_TRUE(l.JuegoAbierto());
        EXPECT_EQ(l.JuegoAbierto()->windowTitle(), juego->Textos.TituloInicial);
        EXPECT_FALSE(p.EsServidor);
        EXPECT_EQ(p.Puerto, 4321);
        EXPECT_EQ(p.DireccionInvitacion, QStringLiteral("fe80::1%lo"));
        EXPECT_EQ(p.ExtensionesInvitacion, extensiones);
        Controles c(l.JuegoAbierto());
        EXPECT_EQ(c.Winsock1.PuertoRemoto(), 4321);
        // isHidden tells whether the frame itself was hidden, whatever the state of the windows
        // around it.
        EXPECT_FALSE(c.FrCliente->isHidden());
        EXPECT_TRUE(c.FrServidor->isHidden());
        EXPECT_FALSE(dialogos.Pendientes());
    }
}

// A link that must be refused, and the whole text of the box, with the link as it is shown there
// and the reason.
struct CasoInvitacionMala {
    const char* nombre;
    QString enlace;
    QString mostrado;  // the box's text
};

class InvitacionRechazada : public testing::TestWithParam<CasoInvitacionMala> {};

TEST_P(InvitacionRechazada, SeExplicaYArrancaComoSinElla) {
    Programa p{false, 4000, {}};
    DialogosGuion dialogos(QStringLiteral("invitado"));
    dialogos.Agregar(Caja(GetParam().mostrado, QStringLiteral("Invitación")));
    Lanzador l(ServiciosPrueba(p, dialogos));
    l.Empezar(GetParam().enlace);
    // Checked with no wait: the box is shown and closed inside Empezar, which then goes on to the
    // role window as if no link had been given.
    EXPECT_FALSE(dialogos.Pendientes());
    EXPECT_TRUE(l.VentanaRol());
    EXPECT_EQ(l.JuegoAbierto(), nullptr);
    // A refused link must leave the settings alone. The Enorme case names port 1, so a port taken
    // too early would show here.
    EXPECT_EQ(p.Puerto, 4000);
    EXPECT_TRUE(p.DireccionInvitacion.isEmpty());
}

// 12 + 100 + 9 = 121 characters, enough to be shortened in the box but not to be refused for its
// length.
const QString Largo = QStringLiteral("quintaval://") + QString(100, u'a') + QStringLiteral(":4000/TER");

INSTANTIATE_TEST_SUITE_P(
    Lanzador, InvitacionRechazada,
    testing::Values(
        CasoInvitacionMala{"JuegoDesconocido", QStringLiteral("quintaval://ana.example:4000/XYZ"),
                           QStringLiteral("La invitación «quintaval://ana.example:4000/XYZ» no es válida: el juego "
                                          "«XYZ» no es ninguno de estos: TER, BAR, MES, EST, AJE.")},
        // The link's own "%2" is not filled in with the reason.
        CasoInvitacionMala{"ConMarcador", QStringLiteral("quintaval://a%2b:4000/TER"),
                           QStringLiteral("La invitación «quintaval://a%2b:4000/TER» no es válida: la dirección no "
                                          "es válida.")},
        CasoInvitacionMala{"ConSaltoDeLinea", QStringLiteral("quintaval://ana\nBAR:4000/TER"),
                           QStringLiteral("La invitación «quintaval://ana\uFFFDBAR:4000/TER» no es válida: contiene "
                                          "caracteres no permitidos.")},
        CasoInvitacionMala{"Larga", Largo,
                           QStringLiteral("La invitación «") + Largo.left(80) +
                               QStringLiteral("…» no es válida: la dirección no es válida.")},
        CasoInvitacionMala{"Enorme", QStringLiteral("quintaval://a:1/TER") + QString(1 << 20, u'x'),
                           QStringLiteral("La invitación «quintaval://a:1/TER") + QString(61, u'x') +
                               QStringLiteral("…» no es válida: es demasiado larga.")}),
    [](const testing::TestParamInfo<CasoInvitacionMala>& i) { return std::string(i.param.nombre); });

TEST(Ejecutable, ConUnaInvitacionArrancaEnLaVentanaDeSuJuego) {
    QProcess proceso;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proceso.setProcessEnvironment(entorno);
    // The scheme is in capitals on purpose: URI schemes do not depend on case, so the link must
    // work just the same.
    proceso.start(QStringLiteral(QUINTAVAL_EJECUTABLE),
                  {QStringLiteral("--comprobar-inicio"), QStringLiteral("QUINTAVAL://127.0.0.1:4321/TER")});
    ASSERT_TRUE(proceso.waitForFinished(20000));
    EXPECT_EQ(proceso.exitCode(), 0);
    const QString salida = QString::fromUtf8(proceso.readAllStandardOutput());
    EXPECT_TRUE(salida.contains(QStringLiteral("ventana: QUINTAVAL - TRES EN RAYA\n"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("\npuerto: 4321\n"))) << salida.toStdString();
}

TEST(Ejecutable, ArrancaConLaVentanaDeRolYTerminaLimpio) {
    QProcess proceso;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(QStringLiteral(QUINTAVAL_EJECUTABLE), {QStringLiteral("--comprobar-inicio")});
    ASSERT_TRUE(proceso.waitForFinished(20000));
    // An exit code means something just when the process ended by itself, so a crash is ruled out
    // first.
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proceso.exitCode(), 0);
    // The line break belongs to the check: without it, a game's title such as "QUINTAVAL - TRES EN
    // RAYA" would match too.
    EXPECT_TRUE(QString::fromUtf8(proceso.readAllStandardOutput()).contains(QStringLiteral("ventana: QUINTAVAL\n")));
}

namespace {

// Every library the program's start loads, linked or opened later, as the
// dynamic linker names them; it starts and shows the role window.
QStringList CargadasAlArrancar() {
    QProcess proceso;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Makes the dynamic linker report on the error output each file it handles, those opened while
    // running included. This is why the names are taken from there and the window's title from the
    // standard output.
    entorno.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(QStringLiteral(QUINTAVAL_EJECUTABLE), {QStringLiteral("--comprobar-inicio")});
    EXPECT_TRUE(proceso.waitForFinished(20000));
    EXPECT_EQ(proceso.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(proceso.readAllStandardOutput()).contains(QStringLiteral("ventana: QUINTAVAL\n")));
    QStringList cargadas;
    const QString informe = QString::fromUtf8(proceso.readAllStandardError());
    for (const auto& m : QRegularExpression(QStringLiteral("\\bfile=(\\S+)")).globalMatch(informe))
        cargadas << m.captured(1);
    // Proves that the report was produced and understood. The callers look for names that must be
    // absent, and an empty list would satisfy them.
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
    // Anchored at the start of the file name, since the report may give a full path:
    // /usr/lib/libavahi-client.so.3 is cut to libavahi-client.so.3 and matches.
    const QRegularExpression red(QStringLiteral("^lib(Qt6Network|quintaval_red|avahi|gssapi|krb5|proxy)"));
    QStringList deRed;
    for (const QString& biblioteca : CargadasAlArrancar())
        if (red.match(QFileInfo(biblioteca).fileName()).hasMatch()) deRed << biblioteca;
    // Comparing lists, and not just their size, makes a failure print the libraries that came in.
    EXPECT_EQ(deRed, QStringList());
}

TEST(Lanzador, NingunaVentanaDeJuegoCargaBibliotecasDeAudioAlAbrirse) {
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
        // Unlike the tests above, this one looks at the test process itself after each window is
        // on screen. The window is destroyed at the end of each turn, before the p and dialogos it
        // was created with.
        EXPECT_EQ(BibliotecasDeAudio(FicherosMapeados()), QStringList()) << juego->NombreLista.toStdString();
    }
}
