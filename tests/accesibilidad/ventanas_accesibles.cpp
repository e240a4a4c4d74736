// Usage: ventanas_accesibles GAME   (its caption in the list of games)
// Opens a server and a client window of GAME over loopback, plays its opening
// and prints "listo"; then, on each line of its standard input, "tecla
// servidor|cliente KEY" brings that window forward, gives its board the focus
// and presses KEY (Left, Right, Up, Down) there, "clic servidor|cliente ROW
// COLUMN" clicks that cell of its board, each answering "hecho"; "fin" ends it. Meanwhile a screen reader may read both
// windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <QTest>
#include <cstdio>
#include <iostream>
#include <string>

#include "aperturas.h"
#include "launcher/juegos.h"
#include "marco/controles.h"
#include "platform/rejilla.h"

#if defined(__SANITIZE_ADDRESS__)
// libxkbcommon-x11, reading the X server's keymap, copies each name with
// strndup and its length from a buffer that is not NUL-terminated there;
// ASan's strict_string_checks would read on to the buffer's end.
extern "C" const char* __asan_default_suppressions() { return "interceptor_via_lib:libxkbcommon-x11.so\n"; }
#endif

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

std::string Juego;

const DescriptorJuego* Buscar() {
    RegistrarJuegosDelPrograma();
    for (const DescriptorJuego* j : JuegosRegistrados())
        if (j->NombreLista.toStdString() == Juego && j->Crear) return j;
    return nullptr;
}

Qt::Key TeclaDe(const std::string& nombre) {
    if (nombre == "Left") return Qt::Key_Left;
    if (nombre == "Right") return Qt::Key_Right;
    if (nombre == "Up") return Qt::Key_Up;
    if (nombre == "Down") return Qt::Key_Down;
    return Qt::Key_unknown;
}

// Makes the window a key is sent to the active one before the key arrives.
class Activador : public QObject {
public:
    explicit Activador(std::function<void(QObject*, QEvent*)> antes) : antes_(std::move(antes)) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        antes_(objeto, evento);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> antes_;
};

}  // namespace

TEST(VentanasAccesibles, JuegaLaAperturaYAtiendeOrdenes) {
    const DescriptorJuego* juego = Buscar();
    ASSERT_NE(juego, nullptr) << Juego;
    const capturas::Apertura* apertura = nullptr;
    for (const capturas::Apertura& a : capturas::Aperturas())
        if (a.Titulo == juego->NombreLista) apertura = &a;
    DosVentanas d(juego->Crear);
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    if (apertura && apertura->Guion) apertura->Guion(d);
    ASSERT_TRUE(d.Conectar());
    // Without a window manager no window becomes active by itself; the
    // openings press keys in both, as two users would in their own windows.
    const auto activar = [](QObject* objeto, QEvent* evento) {
        if (evento->type() != QEvent::KeyPress) return;
        if (auto* w = qobject_cast<QWidget*>(objeto); w && w->window() != QApplication::activeWindow())
            QApplication::setActiveWindow(w->window());
    };
    Activador activador(activar);
    qApp->installEventFilter(&activador);
    if (apertura && apertura->Jugar) apertura->Jugar(d);
    ASSERT_FALSE(HasFatalFailure());
    std::printf("listo\n");
    std::fflush(stdout);

    QEventLoop bucle;
    QSocketNotifier entrada(0, QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, &bucle, [&] {
        std::string orden, quien, tecla;
        if (!(std::cin >> orden) || orden == "fin") {
            bucle.quit();
            return;
        }
        std::cin >> quien;
        VentanaJuego* v = quien == "cliente" ? d.cliente.data() : d.servidor.data();
        Rejilla* tablero = v ? Controles(v).FG1 : nullptr;
        if (orden == "tecla") {
            std::cin >> tecla;
            if (tablero) {
                QApplication::setActiveWindow(v);
                tablero->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(tablero, TeclaDe(tecla));
            }
        } else if (orden == "clic") {
            int fila = -1, columna = -1;
            std::cin >> fila >> columna;
            if (tablero)
                QTest::mouseClick(tablero, Qt::LeftButton, {}, tablero->RectanguloCelda(fila, columna).center());
        }
        std::printf("hecho\n");
        std::fflush(stdout);
    });
    bucle.exec();
}

int main(int argc, char** argv) {
    QApplication aplicacion(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Uso: ventanas_accesibles JUEGO\n");
        return 2;
    }
    Juego = argv[1];
    return RUN_ALL_TESTS();
}
