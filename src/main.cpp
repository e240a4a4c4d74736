#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include "launcher/lanzador.h"
#include "platform/programa.h"
#include "platform/dialogos.h"

int main(int argc, char* argv[]) {
    QElapsedTimer reloj;
    reloj.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintaval"));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Qt's own dialogs and buttons in Spanish.
    QTranslator traductor;
    if (traductor.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductor);

    quintaval::Programa programa;
    programa.Puerto = quintaval::LeerPuerto(QCoreApplication::applicationDirPath());
    quintaval::DialogosQt dialogos;
    quintaval::Lanzador lanzador(programa, dialogos);

    // Start-up check for tests and benchmarks: report the first window and leave.
    const bool comprobar = app.arguments().contains(QStringLiteral("--comprobar-inicio"));
    if (comprobar) {
        QObject::connect(&lanzador, &quintaval::Lanzador::VentanaMostrada, &app, [&](QWidget* ventana) {
            QTimer::singleShot(0, &app, [&, ventana] {
                QTextStream(stdout) << "ventana: " << ventana->windowTitle() << "\nms: " << reloj.elapsed() << "\n";
                QApplication::quit();
            });
        });
    }
    lanzador.Empezar();
    return app.exec();
}
