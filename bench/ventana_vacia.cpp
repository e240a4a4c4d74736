// A blank Qt Widgets window of the role window's size: what any Qt program
// pays to show one window, the yardstick of banco_memoria.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(520, 420);
    ventana.show();
    return app.exec();
}
