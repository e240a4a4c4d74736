#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <cstring>

#include "ayuda.h"
#include "launcher/lanzador.h"
#include "platform/dialogos.h"
#include "platform/programa.h"
#include "platform/red_diferida.h"
#include "quintaval_version.h"

#if defined(__SANITIZE_ADDRESS__)
// libminiupnpc (the network module) reads an HTTP header's length with strtol on
// a buffer that is not NUL-terminated but always holds "\r\n" after the digits;
// ASan's strict_string_checks would read on to the buffer's end.
extern "C" const char* __asan_default_suppressions() { return "interceptor_via_lib:libminiupnpc.so\n"; }
#endif

namespace {

namespace ayuda = quintaval::ayuda;

enum class Informe { Ninguno, Version, Ayuda };

// The first match wins, so "-h -v" gives the help. It reads the raw arguments because no
// application object exists yet.
Informe InformePedido(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) return Informe::Version;
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return Informe::Ayuda;
    }
    return Informe::Ninguno;
}

// `texto` in lines of at most 79 columns; every line but the first starts at
// column `sangria`, and the first goes on from column `columna`.
void Escribir(QTextStream& salida, const QString& texto, qsizetype sangria = 0, qsizetype columna = 0) {
    constexpr qsizetype Ancho = 79;
    // True even when columna is past 0: the first word then follows the text already there with no
    // extra space and is never wrapped.
    bool vacia = true;  // no word on this line yet
    for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. From column 70 a word of 8 letters ends at 79 and
        // stays, while one of 9 goes to the next line. A word wider than a whole line is written
        // uncut.
        if (!vacia && columna + 1 + palabra.size() > Ancho) {
            salida << "\n" << QString(sangria, u' ');
            columna = sangria;
            vacia = true;
        }
        if (!vacia) {
            salida << ' ';
            ++columna;
        }
        salida << palabra;
        columna += palabra.size();
        vacia = false;
    }
    salida << "\n";
}

// Answered without a window, so that it works on a console with no display.
// The texts are those of the manual page (ayuda.h); the folders are this copy's own.
int Informar(int argc, char* argv[], Informe informe) {
    QCoreApplication nucleo(argc, argv);
    QTextStream salida(stdout);
    if (informe == Informe::Version) {
        salida << "Quintaval " QUINTAVAL_VERSION "\n";
        return 0;
    }
    const auto Texto = [](const char* texto) {
        return QString::fromStdString(
            ayuda::Rellenar(texto, quintaval::PuertoPorDefecto, quintaval::NombreFicheroPuerto.toStdString()));
    };
    salida << "Uso: " << QString::fromUtf8(ayuda::Uso) << "\n";
    Escribir(salida, Texto(ayuda::Descripcion));
    salida << "\nOpciones:\n";
    constexpr qsizetype ColumnaExplicacion = 26;
    for (const ayuda::Opcion& opcion : ayuda::Opciones) {
        QString nombre =
            QStringLiteral("  ") +
            (opcion.corta ? QString::fromUtf8(opcion.corta) + QStringLiteral(", ") : QStringLiteral("    ")) +
            QString::fromUtf8(opcion.larga);
        // Padding to 24 and two spaces make 26, the column where continued lines start. A longer
        // name is not cut but pushes its text right, so the real length is passed on as the
        // starting column.
        nombre = nombre.leftJustified(ColumnaExplicacion - 2) + QStringLiteral("  ");
        salida << nombre;
        Escribir(salida, Texto(opcion.explicacion), ColumnaExplicacion, nombre.size());
    }
    Escribir(salida, Texto(ayuda::OpcionesQt));
    salida << "\n";
    Escribir(salida, Texto(ayuda::FrasePuerto));
    for (const QString& carpeta : quintaval::CarpetasConfiguracion()) salida << "  " << carpeta << "\n";
    Escribir(salida, Texto(ayuda::FraseDatos));
    for (const QString& carpeta : quintaval::CarpetasDatos()) salida << "  " << carpeta << "\n";
    return 0;
}

// The first argument that is no option: the invitation link a desktop passes
// for a "quintaval://" link. Qt has taken its own options out by then.
QString InvitacionPedida(const QStringList& argumentos) {
    for (qsizetype i = 1; i < argumentos.size(); ++i)
        if (!argumentos[i].startsWith(u'-')) return argumentos[i];
    return {};
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const Informe informe = InformePedido(argc, argv); informe != Informe::Ninguno)
        return Informar(argc, argv, informe);

    QElapsedTimer reloj;
    reloj.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintaval"));
    QApplication::setApplicationVersion(QStringLiteral(QUINTAVAL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUINTAVAL_ID));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Qt's own dialogs and buttons in Spanish.
    QTranslator traductor;
    if (traductor.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductor);

    quintaval::Programa programa;
    programa.Puerto = quintaval::LeerPuertoDe(quintaval::CarpetasConfiguracion());
    quintaval::DialogosQt dialogos;
    // Before the launcher, so that it outlives every window announced through it.
    quintaval::DescubrimientoDeModulo redLocal(&quintaval::ModuloRedDelPrograma);
    quintaval::MapeoDeModulo mapeo(&quintaval::ModuloRedDelPrograma);
    quintaval::Servicios servicios;
    servicios.Valores = &programa;
    servicios.Cajas = &dialogos;
    servicios.RedLocal = &redLocal;
    servicios.Mapeo = &mapeo;
    quintaval::Lanzador lanzador(servicios);

    // Start-up check for tests and benchmarks: report the first window and leave.
    const bool comprobar = app.arguments().contains(QStringLiteral("--comprobar-inicio"));
    if (comprobar) {
        QObject::connect(&lanzador, &quintaval::Lanzador::VentanaMostrada, &app, [&](QWidget* ventana) {
            QTimer::singleShot(0, &app, [&, ventana] {
                QTextStream(stdout) << "ventana: " << ventana->windowTitle() << "\nms: " << reloj.elapsed()
                                    << "\npuerto: " << programa.Puerto
                                    << "\ndatos: " << quintaval::CarpetasDatos().join(u';')
                                    << "\nmodulos: " << quintaval::CarpetasModulos().join(u';') << "\n";
                // Not quit(): that closes the windows, and a game window asks before closing.
                QCoreApplication::exit(0);
            });
        });
    }
    lanzador.Empezar(InvitacionPedida(app.arguments()));
    return app.exec();
}
