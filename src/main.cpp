#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <cstring>

#include "launcher/lanzador.h"
#include "platform/descubrimiento_avahi.h"
#include "platform/dialogos.h"
#include "platform/programa.h"
#include "quintaval_version.h"

namespace {

enum class Informe { Ninguno, Version, Ayuda };

Informe InformePedido(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) return Informe::Version;
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return Informe::Ayuda;
    }
    return Informe::Ninguno;
}

// Answered without a window, so that it works on a console with no display.
int Informar(int argc, char* argv[], Informe informe) {
    QCoreApplication nucleo(argc, argv);
    QTextStream salida(stdout);
    if (informe == Informe::Version) {
        salida << "Quintaval " QUINTAVAL_VERSION "\n";
        return 0;
    }
    salida << "Uso: quintaval [OPCIÓN]\n"
              "Juegos de tablero para dos personas en dos equipos, o en dos ventanas de uno,\n"
              "unidos por una conexión TCP directa.\n"
              "\n"
              "Opciones:\n"
              "  -h, --help              muestra esta ayuda y termina\n"
              "  -v, --version           muestra la versión y termina\n"
              "      --comprobar-inicio  abre la primera ventana, escribe su título, el tiempo\n"
              "                          de arranque, el puerto y las carpetas de datos, y termina\n"
              "Admite también las opciones de Qt, como -platform offscreen.\n"
              "\n"
              "El puerto es el "
           << quintaval::PuertoPorDefecto
           << " salvo que lo cambie la primera línea del primer «Quintaval.ini»\n"
              "que se encuentre en estas carpetas, por este orden:\n";
    for (const QString& carpeta : quintaval::CarpetasConfiguracion()) salida << "  " << carpeta << "\n";
    salida << "Los ficheros de datos (los sonidos de la batalla naval) se buscan en estas\n"
              "carpetas, por este orden:\n";
    for (const QString& carpeta : quintaval::CarpetasDatos()) salida << "  " << carpeta << "\n";
    return 0;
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
    quintaval::DescubrimientoAvahi redLocal;
    quintaval::Servicios servicios;
    servicios.Valores = &programa;
    servicios.Cajas = &dialogos;
    servicios.RedLocal = &redLocal;
    quintaval::Lanzador lanzador(servicios);

    // Start-up check for tests and benchmarks: report the first window and leave.
    const bool comprobar = app.arguments().contains(QStringLiteral("--comprobar-inicio"));
    if (comprobar) {
        QObject::connect(&lanzador, &quintaval::Lanzador::VentanaMostrada, &app, [&](QWidget* ventana) {
            QTimer::singleShot(0, &app, [&, ventana] {
                QTextStream(stdout) << "ventana: " << ventana->windowTitle() << "\nms: " << reloj.elapsed()
                                    << "\npuerto: " << programa.Puerto
                                    << "\ndatos: " << quintaval::CarpetasDatos().join(u';') << "\n";
                QApplication::quit();
            });
        });
    }
    lanzador.Empezar();
    return app.exec();
}
