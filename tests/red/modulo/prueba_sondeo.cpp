// Avahi's poll API on Qt's loop, on its own: watches on a socket pair and
// time-outs, each called from the event loop as Avahi expects, and freed or
// changed from inside their own callbacks. And the Avahi service on a machine
// with no system bus: quiet, and nothing found.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "red/modulo/sondeo_qt.h"
#include "red_avahi.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Two connected sockets; the test writes on one and watches the other.
struct Par {
    // These two stay together and in this order, because socketpair stores its pair of descriptors
    // starting at `a`. A value of -1 means there is nothing to close.
    int a = -1, b = -1;
    Par() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, &a), 0); }
    ~Par() {
        if (a >= 0) close(a);
        if (b >= 0) close(b);
    }
    void Escribir() { ASSERT_EQ(write(b, "x", 1), 1); }
    // Empties the socket. It ends only because the sockets are non-blocking: with nothing left,
    // read returns -1 instead of waiting, and it returns 0 once the other end is closed.
    void Leer() {
        char c;
        while (read(a, &c, 1) == 1) {
        }
    }
    void CerrarOtro() {
        close(b);
        // Marks the end as closed, so that the destructor does not close the same number again
        // after something else may have taken it.
        b = -1;
    }
};

// One callback a test can change, called through Avahi's plain function pointer.
struct Llamadas {
    std::function<void(AvahiWatch*, AvahiWatchEvent)> AlVigilar;
    std::function<void(AvahiTimeout*)> AlVencer;
    // Raised before the test's own function runs, so that function already sees the current call
    // counted.
    int Vigilancias = 0;
    int Plazos = 0;
    AvahiWatchEvent Ultimos{};

    // `d` is the Llamadas given when the watch was made, so it has to live as long as the watch.
    // The test's function runs last, and `w` is not touched after it, because that function may
    // free the watch.
    static void Vigilar(AvahiWatch* w, int, AvahiWatchEvent e, void* d) {
        auto* l = static_cast<Llamadas*>(d);
        ++l->Vigilancias;
        l->Ultimos = e;
        if (l->AlVigilar) l->AlVigilar(w, e);
    }
    static void Vencer(AvahiTimeout* t, void* d) {
        auto* l = static_cast<Llamadas*>(d);
        ++l->Plazos;
        if (l->AlVencer) l->AlVencer(t);
    }
};

// Avahi takes time-outs as a moment on the wall clock, not as a duration, so the delay is added to
// the present time.
timeval DentroDe(int ms) {
    timeval t{};
    gettimeofday(&t, nullptr);
    // Microseconds past one million are carried into the seconds: 900000 plus 150 ms makes
    // 1050000, which becomes one more second and 50000.
    const long long us = static_cast<long long>(t.tv_usec) + ms * 1000LL;
    t.tv_sec += static_cast<time_t>(us / 1000000);
    t.tv_usec = static_cast<suseconds_t>(us % 1000000);
    return t;
}

long long Microsegundos(const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000LL + t.tv_usec; }

// Lets whatever is already due run, without waiting for anything new.
void Despachar() {
    // Several passes, because a callback run in one may leave work for the next; none of them
    // blocks when there is nothing to do.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace

class Sondeo : public testing::Test {
protected:
    // Being the first member it is destroyed last, after `l` and `par`, so the tests free their
    // watches and time-outs before their body ends.
    SondeoQt sondeo;
    const AvahiPoll* api = sondeo.Api();
    Llamadas l;
    Par par;
};

// ---- Watches ----

TEST_F(Sondeo, UnaVigilanciaLlamaDesdeElBucleCuandoHayDatosYDiceQueOcurrio) {
    AvahiWatchEvent vistosDentro{};
    AvahiWatch* w = api->watch_new(api, par.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l);
    ASSERT_NE(w, nullptr);
    l.AlVigilar = [&](AvahiWatch* v, AvahiWatchEvent) {
        // The events are asked for from inside the callback, the only time they are set; the same
        // question after the call gives none.
        vistosDentro = api->watch_get_events(v);
        par.Leer();
    };
    par.Escribir();
    EXPECT_EQ(l.Vigilancias, 0) << "nada se llama sin pasar por el bucle";
    ASSERT_TRUE(EsperarHasta([&] { return l.Vigilancias == 1; }));
    EXPECT_EQ(l.Ultimos, AVAHI_WATCH_IN);
    EXPECT_EQ(vistosDentro, AVAHI_WATCH_IN);
    EXPECT_EQ(api->watch_get_events(w), AvahiWatchEvent{}) << "fuera de la llamada no hay eventos";
    Despachar();
    EXPECT_EQ(l.Vigilancias, 1) << "leído lo que había, no se llama de nuevo";
    api->watch_free(w);
    EXPECT_EQ(sondeo.Vigilancias(), 0u);
}

TEST_F(Sondeo, LosEventosPedidosSeCambianYSinNingunoNoSeLlama) {
    AvahiWatch* w = api->watch_new(api, par.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l);
    // An empty set of events pauses the watch without freeing it, so the byte written next must go
    // unreported.
    api->watch_update(w, AvahiWatchEvent{});
    par.Escribir();
    Despachar();
    EXPECT_EQ(l.Vigilancias, 0);

    // Writable is what a socket always is, once asked for.
    l.AlVigilar = [&](AvahiWatch* v, AvahiWatchEvent) { api->watch_update(v, AvahiWatchEvent{}); };
    api->watch_update(w, AVAHI_WATCH_OUT);
    // Exactly one call, because the callback withdraws the request; a socket that stays writable
    // would otherwise report on every pass.
    ASSERT_TRUE(EsperarHasta([&] { return l.Vigilancias == 1; }));
    // The unread byte is still waiting, but reading was not asked for, so it must not be mixed
    // into the events.
    EXPECT_EQ(l.Ultimos, AVAHI_WATCH_OUT);

    // The data written before is still there when reading is asked for again.
    l.AlVigilar = [&](AvahiWatch*, AvahiWatchEvent) { par.Leer(); };
    api->watch_update(w, AVAHI_WATCH_IN);
    ASSERT_TRUE(EsperarHasta([&] { return l.Vigilancias == 2; }));
    EXPECT_EQ(l.Ultimos, AVAHI_WATCH_IN);
    api->watch_free(w);
}

TEST_F(Sondeo, ElCuelgueDelOtroExtremoSeDiceConLaLectura) {
    // Only reading is asked for; the hang-up has to be reported all the same.
    AvahiWatch* w = api->watch_new(api, par.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l);
    // Avahi frees a hung-up watch from inside its callback.
    l.AlVigilar = [&](AvahiWatch* v, AvahiWatchEvent e) {
        if (e & AVAHI_WATCH_HUP) api->watch_free(v);
    };
    par.CerrarOtro();
    ASSERT_TRUE(EsperarHasta([&] { return l.Vigilancias >= 1; }));
    // A bit test and not an equality, since a closed end also counts as readable and both events
    // may come together.
    EXPECT_TRUE(l.Ultimos & AVAHI_WATCH_HUP);
    Despachar();
    EXPECT_EQ(l.Vigilancias, 1) << "liberada, no vuelve a llamar";
    EXPECT_EQ(sondeo.Vigilancias(), 0u);
    (void)w;
}

TEST_F(Sondeo, UnaLlamadaPuedeLiberarOtraVigilanciaYCrearUnaNueva) {
    Par otro;
    Llamadas l2;
    AvahiWatch* segunda = api->watch_new(api, otro.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l2);
    AvahiWatch* nueva = nullptr;
    l.AlVigilar = [&](AvahiWatch* v, AvahiWatchEvent) {
        par.Leer();
        // Another watch is freed and its descriptor watched anew at once, all while the first is
        // still being dispatched, so the poll must cope with its set of watches changing under it.
        // The running watch is freed last.
        api->watch_free(segunda);
        nueva = api->watch_new(api, otro.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l2);
        api->watch_free(v);
    };
    // The returned pointer is not kept, because the callback receives it and frees it.
    api->watch_new(api, par.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l);
    l2.AlVigilar = [&](AvahiWatch*, AvahiWatchEvent) { otro.Leer(); };
    par.Escribir();
    ASSERT_TRUE(EsperarHasta([&] { return l.Vigilancias == 1; }));
    otro.Escribir();
    ASSERT_TRUE(EsperarHasta([&] { return l2.Vigilancias == 1; }));
    // Two of the three watches made here were freed inside the callback, so only `nueva` is left.
    EXPECT_EQ(sondeo.Vigilancias(), 1u);
    api->watch_free(nueva);
}

TEST_F(Sondeo, UnBucleAnidadoEnLaLlamadaNoVuelveAEntrarNiGira) {
    int anidadas = 0;
    bool dentro = false;
    l.AlVigilar = [&](AvahiWatch*, AvahiWatchEvent) {
        // Reached only if the watch is called again while its first call is still running; it is
        // counted here and checked below to be zero.
        if (dentro) {
            ++anidadas;
            return;
        }
        // The data is left unread while a nested loop turns, as when a box opens.
        dentro = true;
        // The byte is still unread, so the descriptor stays ready throughout the nested loop.
        // Without a guard in the poll each pass would call in again.
        Despachar();
        dentro = false;
        par.Leer();
    };
    AvahiWatch* w = api->watch_new(api, par.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l);
    par.Escribir();
    ASSERT_TRUE(EsperarHasta([&] { return l.Vigilancias >= 1 && !dentro; }));
    EXPECT_EQ(anidadas, 0);
    EXPECT_EQ(l.Vigilancias, 1);
    api->watch_free(w);
}

// ---- Time-outs ----

TEST_F(Sondeo, UnPlazoYaVencidoLlamaDesdeElBucleYUnaSolaVez) {
    const timeval ahora = DentroDe(0);
    AvahiTimeout* t = api->timeout_new(api, &ahora, &Llamadas::Vencer, &l);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(l.Plazos, 0) << "nunca dentro de timeout_new";
    ASSERT_TRUE(EsperarHasta([&] { return l.Plazos == 1; }));
    Despachar();
    EXPECT_EQ(l.Plazos, 1);
    // A time-out that has run still belongs to whoever made it, and counts in Plazos() until it is
    // freed.
    api->timeout_free(t);
    EXPECT_EQ(sondeo.Plazos(), 0u);
}

TEST_F(Sondeo, UnPlazoNoVenceAntesDeSuHora) {
    const timeval cuando = DentroDe(150);
    long long alVencer = 0;
    l.AlVencer = [&](AvahiTimeout*) {
        timeval t{};
        gettimeofday(&t, nullptr);
        alVencer = Microsegundos(t);
    };
    AvahiTimeout* t = api->timeout_new(api, &cuando, &Llamadas::Vencer, &l);
    ASSERT_TRUE(EsperarHasta([&] { return l.Plazos == 1; }));
    // Compared in microseconds on the same clock that set the moment, so a timer rounding down to
    // whole milliseconds would be caught here.
    EXPECT_GE(alVencer, Microsegundos(cuando));
    api->timeout_free(t);
}

TEST_F(Sondeo, UnPlazoSinHoraNoVenceHastaQueSeLeDa) {
    // A null time creates the time-out disarmed: it exists, but does not run until it is updated.
    AvahiTimeout* t = api->timeout_new(api, nullptr, &Llamadas::Vencer, &l);
    Despachar();
    EXPECT_EQ(l.Plazos, 0);
    const timeval ahora = DentroDe(0);
    api->timeout_update(t, &ahora);
    ASSERT_TRUE(EsperarHasta([&] { return l.Plazos == 1; }));

    // Given a time and then none again, it does not run.
    api->timeout_update(t, &ahora);
    // The moment set just before is already due, but the loop has not turned, so taking it away
    // still has to cancel the call.
    api->timeout_update(t, nullptr);
    Despachar();
    EXPECT_EQ(l.Plazos, 1);
    api->timeout_free(t);
}

TEST_F(Sondeo, UnPlazoSeRearmaOSeLiberaDesdeSuPropiaLlamada) {
    l.AlVencer = [&](AvahiTimeout* t) {
        // The count includes the current call: calls 1 and 2 arm the time-out again and call 3
        // frees it, which gives the total of 3 checked below.
        if (l.Plazos < 3) {
            const timeval otra = DentroDe(0);
            api->timeout_update(t, &otra);
        } else {
            api->timeout_free(t);
        }
    };
    const timeval ahora = DentroDe(0);
    api->timeout_new(api, &ahora, &Llamadas::Vencer, &l);
    ASSERT_TRUE(EsperarHasta([&] { return l.Plazos == 3; }));
    Despachar();
    EXPECT_EQ(l.Plazos, 3);
    EXPECT_EQ(sondeo.Plazos(), 0u);
}

TEST(SondeoQtSolo, AlDestruirseLiberaLoQueQuedaYNoLlamaMas) {
    Llamadas l;
    Par par;
    {
        // In its own scope, so that the poll goes first while `l` and `par` are still alive to
        // show any late call.
        SondeoQt sondeo;
        const AvahiPoll* api = sondeo.Api();
        // Already due, yet the loop does not turn before the poll is destroyed, so the time-out is
        // still pending at that moment.
        const timeval ahora = DentroDe(0);
        api->timeout_new(api, &ahora, &Llamadas::Vencer, &l);
        api->watch_new(api, par.a, AVAHI_WATCH_IN, &Llamadas::Vigilar, &l);
        EXPECT_EQ(sondeo.Plazos(), 1u);
        EXPECT_EQ(sondeo.Vigilancias(), 1u);
    }
    // Makes the descriptor readable after the poll has gone; a notifier left behind would fire in
    // the passes that follow.
    par.Escribir();
    Despachar();
    EXPECT_EQ(l.Plazos, 0);
    EXPECT_EQ(l.Vigilancias, 0);
}

// ---- No discovery service on the machine ----

namespace {
QStringList avisosQt;
void Apuntar(QtMsgType, const QMessageLogContext&, const QString& texto) { avisosQt << texto; }
}  // namespace

TEST(SinServicioDeRed, SinBusDelSistemaNoSeAnunciaNiSeEncuentraNadaYNoSeDiceNada) {
    // Before anything of this process speaks D-Bus: libdbus reads it once.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + carpeta.filePath(QStringLiteral("no-hay-bus")).toUtf8());
    // Whatever the libraries might print goes to a file instead of the terminal.
    QFile errores(carpeta.filePath(QStringLiteral("stderr")));
    ASSERT_TRUE(errores.open(QIODevice::ReadWrite));
    // Flushed before the switch, so that text already buffered goes to the terminal and is not
    // taken for output of the libraries.
    fflush(stderr);
    const int copia = dup(STDERR_FILENO);
    dup2(errores.handle(), STDERR_FILENO);
    const QtMessageHandler anterior = qInstallMessageHandler(&Apuntar);

    {
        // The inner scope ends before stderr is restored, so whatever is printed while closing
        // down is caught too.
        RedAvahi red;
        auto anuncio =
            red.Anunciar({QStringLiteral("Quintaval en aquí"), 34567, QStringLiteral("TER"), QStringLiteral("0.1"), 1});
        auto busqueda = red.Buscar(TipoServicioRed);
        // With no bus both calls still give an object, so the caller needs no special case; it
        // simply never reports anything.
        ASSERT_TRUE(anuncio);
        ASSERT_TRUE(busqueda);
        int encontrados = 0;
        QObject::connect(busqueda.get(), &BusquedaRed::Encontrado, [&] { ++encontrados; });
        // Turns the event loop for a while, so that a late failure or retry has the chance to show
        // itself.
        QTest::qWait(100);
        EXPECT_FALSE(red.EnMarcha());
        EXPECT_EQ(encontrados, 0);
    }

    fflush(stderr);
    dup2(copia, STDERR_FILENO);
    close(copia);
    qInstallMessageHandler(anterior);
    // The duplicated descriptor shares its position with this file, so anything written has moved
    // it; reading has to begin again at the start.
    errores.seek(0);
    EXPECT_EQ(QString::fromUtf8(errores.readAll()), QString());
    EXPECT_EQ(avisosQt, QStringList());
}
