// What 500 announcements of the same game cost the client: the list of servers
// found taking them in, and the open list box (DialogosQt) following them, both
// all at once and one per turn of the event loop, as they come from the daemon;
// with the longest the loop was kept from anything else.
// Usage: banco_lista_servidores [ANNOUNCEMENTS]   (default 500)
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "espera.h"
#include "platform/descubrimiento.h"
#include "platform/dialogos.h"

using namespace quintaval;

namespace {

// A network that says what the benchmark tells it to.
class RedInventada : public Descubrimiento {
public:
    class Busqueda : public BusquedaRed {
    public:
        void Dar(const ServidorRed& s) { emit Encontrado(s); }
    };
    std::unique_ptr<AnuncioRed> Anunciar(const DatosAnuncio&) override { return std::make_unique<AnuncioRed>(); }
    std::unique_ptr<BusquedaRed> Buscar(const QString&) override {
        auto b = std::make_unique<Busqueda>();
        ultima = b.get();
        return b;
    }
    Busqueda* ultima = nullptr;
};

ServidorRed Servidor(int i) {
    const QString nombre = QStringLiteral("Quintaval en equipo-%1").arg(i);
    return {nombre,
            nombre,
            QStringLiteral("equipo-%1.local").arg(i),
            QStringLiteral("192.0.2.%1").arg(1 + i % 250),
            34567,
            QStringLiteral("TER"),
            QStringLiteral("0.1"),
            1};
}

// The longest gap between turns of the loop, measured by a timer that asks for every turn.
class Latido {
public:
    Latido() {
        QObject::connect(&t_, &QTimer::timeout, [this] {
            const qint64 ns = reloj_.nsecsElapsed();
            if (ns > maximo_) maximo_ = ns;
            reloj_.restart();
        });
    }
    void Empezar() {
        maximo_ = 0;
        reloj_.start();
        t_.start(0);
    }
    double MaximoMs() {
        t_.stop();
        return double(maximo_) / 1e6;
    }

private:
    QTimer t_;
    QElapsedTimer reloj_;
    qint64 maximo_ = 0;
};

double Ms(const QElapsedTimer& r) { return double(r.nsecsElapsed()) / 1e6; }

void SoloLaLista(int n) {
    RedInventada red;
    ServidoresEncontrados vistos(red, QStringLiteral("TER"), 1);
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 1; i <= n; ++i) red.ultima->Dar(Servidor(i));
    const double ms = Ms(reloj);
    std::printf("%-52s %8.2f ms  (%6.1f us cada uno; quedan %zu)\n", "la lista sola, todos de golpe", ms,
                1000.0 * ms / n, vistos.Cuantos());
}

// With the box open: `inundar` sends them; measured until the box shows the newest.
// False, once it has said why on stderr, when the box never does.
bool ConLaCaja(const char* que, int n, const std::function<void(RedInventada&, int)>& inundar) {
    RedInventada red;
    ServidoresEncontrados vistos(red, QStringLiteral("TER"), 1);
    DialogosQt dialogos;
    const OpcionesLista opciones{QStringLiteral("Conectar"),
                                 QStringLiteral("Elija:"),
                                 {QStringLiteral("Nombre"), QStringLiteral("Equipo"), QStringLiteral("Dirección")},
                                 QStringLiteral("Conectar"),
                                 QStringLiteral("Otra dirección…")};
    double ms = 0, latido = 0;
    int filas = 0;
    bool medido = false;
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* arbol = caja ? caja->findChild<QTreeWidget*>() : nullptr;
        if (!arbol) {
            // Nothing else would close the box this program waits on.
            std::fprintf(stderr, "%s: la caja de la lista de servidores no se ha abierto\n", que);
            std::exit(1);
        }
        const QString ultimo = Servidor(n).Nombre;
        banco::Espera espera;
        QString arriba;
        Latido l;
        l.Empezar();
        QElapsedTimer reloj;
        reloj.start();
        inundar(red, n);
        // However many there are, the wait gives up only when the box stops moving on.
        medido = espera.Hasta([&] {
            const QString ahora = arbol->topLevelItemCount() > 0 ? arbol->topLevelItem(0)->text(0) : QString();
            if (ahora != arriba) {
                arriba = ahora;
                espera.Prorrogar();
            }
            return ahora == ultimo;
        });
        ms = Ms(reloj);
        latido = l.MaximoMs();
        filas = arbol->topLevelItemCount();
        caja->reject();
    });
    (void)dialogos.ElegirEnLista(nullptr, opciones, vistos.Lista());
    if (!medido) {
        std::fprintf(stderr, "%s: la caja no ha mostrado el último servidor; nada ha cambiado en ella en %d s\n", que,
                     banco::PlazoMs / 1000);
        return false;
    }
    std::printf("%-52s %8.2f ms  (bucle parado %6.2f ms como mucho; %d filas)\n", que, ms, latido, filas);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    std::printf("%d anuncios del mismo juego, %zu como mucho en la lista\n", n,
                ServidoresEncontrados::MaximoServidores);
    SoloLaLista(n);
    if (!ConLaCaja("caja abierta, todos de golpe", n, [](RedInventada& red, int total) {
            for (int i = 1; i <= total; ++i) red.ultima->Dar(Servidor(i));
        }))
        return 1;
    const bool medido = ConLaCaja("caja abierta, uno por vuelta del bucle", n, [](RedInventada& red, int total) {
        // Each one only once the loop has turned after the one before.
        auto siguiente = std::make_shared<std::function<void(int)>>();
        *siguiente = [&red, total, siguiente](int i) {
            red.ultima->Dar(Servidor(i));
            if (i < total)
                QTimer::singleShot(0, [siguiente, i] { (*siguiente)(i + 1); });
            else
                *siguiente = nullptr;
        };
        (*siguiente)(1);
    });
    return medido ? 0 : 1;
}
