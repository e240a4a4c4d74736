// Against a real router: three network namespaces made here (this process's
// own, the server's LAN; a router with nftables masquerade running its own
// miniupnpd; a client on the router's WAN side, whose addresses lead nowhere
// else), a listening port is opened through UPnP-IGD and through NAT-PMP, the
// client reaches it through the router, a short lease is renewed before it runs
// out, and dropping the licence takes the mapping away again; with no router
// answering, nothing opens and nothing waits longer than its bound. Without
// root, or without the tools, it is skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/red_diferida.h"
#include "red/modulo/mapeo_router.h"
#include "red/modulo/modulo_tcp_avahi.h"

using namespace quintaval;

#if defined(__SANITIZE_ADDRESS__)
// libminiupnpc reads an HTTP header's length with strtol on a buffer that is
// not NUL-terminated but always holds the header's "\r\n" after the digits;
// strict_string_checks (.ci/run) reads on to the end of the buffer anyway.
extern "C" const char* __asan_default_suppressions() { return "interceptor_via_lib:libminiupnpc.so\n"; }
#endif

namespace {

// Generous: a loaded machine must not fail a test by being slow.
constexpr int Plazo = 30000;

const QString Externa = QStringLiteral("11.0.0.1");  // the router's WAN side, public to miniupnpd
const QString Servidor = QStringLiteral("192.168.77.2");

QString Ejecutable(const QString& nombre) {
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        ruta = QStandardPaths::findExecutable(nombre, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return ruta;
}

// Children die with the test, even if it crashes.
void AtarAlPadre(QProcess& p) {
    p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Runs a command to its end, the event loop turning meanwhile; its exit code, or -1.
int Ejecutar(const QString& programa, const QStringList& argumentos, QString* salida = nullptr,
             const QByteArray& entrada = {}) {
    QProcess p;
    AtarAlPadre(p);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Ejecutable(programa), argumentos);
    if (!p.waitForStarted(Plazo)) return -1;
    if (!entrada.isEmpty()) p.write(entrada);
    p.closeWriteChannel();
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, Plazo)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (salida) *salida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A network namespace held open by a sleeping child; it goes with the child.
class Espacio {
public:
    bool Crear() {
        AtarAlPadre(p_);
        p_.start(Ejecutable(QStringLiteral("unshare")),
                 {QStringLiteral("-n"), QStringLiteral("sleep"), QStringLiteral("infinity")});
        if (!p_.waitForStarted(Plazo)) return false;
        // unshare execs sleep in place: the namespace is ready once the name changes.
        return QTest::qWaitFor(
            [&] {
                QFile f(QStringLiteral("/proc/%1/comm").arg(p_.processId()));
                return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "sleep";
            },
            Plazo);
    }
    ~Espacio() {
        p_.kill();
        p_.waitForFinished();
    }
    QString Pid() const { return QString::number(p_.processId()); }
    // `orden` run inside it.
    QStringList En(const QStringList& orden) const {
        return QStringList{QStringLiteral("-t"), Pid(), QStringLiteral("-n")} + orden;
    }
    int Ejecutar(const QStringList& orden, QString* salida = nullptr, const QByteArray& entrada = {}) const {
        return ::Ejecutar(QStringLiteral("nsenter"), En(orden), salida, entrada);
    }

private:
    QProcess p_;
};

const char* const Reglas = R"(table inet filter {
  chain forward { type filter hook forward priority 0; policy drop; ct state established,related accept; iifname "qs1" accept; jump miniupnpd; }
  chain miniupnpd { }
  chain prerouting { type nat hook prerouting priority -100; policy accept; jump prerouting_miniupnpd; }
  chain postrouting { type nat hook postrouting priority 100; policy accept; oifname "qw0" masquerade; jump postrouting_miniupnpd; }
  chain prerouting_miniupnpd { }
  chain postrouting_miniupnpd { }
}
)";

// The three networks, made once for this process: why not, or empty.
struct Red {
    QString Motivo = QStringLiteral("sin preparar");
    QTemporaryDir Carpeta{QDir::tempPath() + QStringLiteral("/quintaval-mapeo-XXXXXX")};
    Espacio Router, Cliente;
};
Red& LaRed() {
    static Red red;
    return red;
}

QString Preparar() {
    Red& r = LaRed();
    if (geteuid() != 0) return QStringLiteral("hace falta ser root para crear redes propias y arrancar miniupnpd");
    for (const char* herramienta : {"ip", "nft", "miniupnpd", "upnpc", "unshare", "nsenter", "bash"})
        if (Ejecutable(QString::fromLatin1(herramienta)).isEmpty())
            return QStringLiteral("falta %1 (paquetes iproute2, nftables, miniupnpd-nftables, miniupnpc)")
                .arg(QString::fromLatin1(herramienta));
    if (!r.Carpeta.isValid()) return QStringLiteral("no se puede crear una carpeta temporal");
    // This thread, which makes every socket of the test and starts the mapping's workers, is the server's LAN.
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no se puede crear un espacio de red propio: %1")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    if (!r.Router.Crear() || !r.Cliente.Crear()) return QStringLiteral("no se pueden crear los espacios de red");
    const auto ip = [](const QString& pasos) { return pasos.split(u' ', Qt::SkipEmptyParts); };
    struct Paso {
        const Espacio* donde;  // null: this process's own
        QStringList orden;
    };
    const QList<Paso> pasos{{nullptr, ip(QStringLiteral("ip link set lo up"))},
                            {nullptr, ip(QStringLiteral("ip link add qs0 type veth peer name qs1"))},
                            {nullptr, ip(QStringLiteral("ip link set qs1 netns ")) << r.Router.Pid()},
                            {&r.Router, ip(QStringLiteral("ip link add qw0 type veth peer name qw1"))},
                            {&r.Router, ip(QStringLiteral("ip link set qw1 netns ")) << r.Cliente.Pid()},
                            {nullptr, ip(QStringLiteral("ip addr add 192.168.77.2/24 dev qs0"))},
                            {nullptr, ip(QStringLiteral("ip link set qs0 up"))},
                            {nullptr, ip(QStringLiteral("ip route add default via 192.168.77.1"))},
                            {&r.Router, ip(QStringLiteral("ip link set lo up"))},
                            {&r.Router, ip(QStringLiteral("ip addr add 192.168.77.1/24 dev qs1"))},
                            {&r.Router, ip(QStringLiteral("ip link set qs1 up"))},
                            {&r.Router, ip(QStringLiteral("ip addr add 11.0.0.1/24 dev qw0"))},
                            {&r.Router, ip(QStringLiteral("ip link set qw0 up"))},
                            {&r.Router, ip(QStringLiteral("sysctl -qw net.ipv4.ip_forward=1"))},
                            {&r.Cliente, ip(QStringLiteral("ip link set lo up"))},
                            {&r.Cliente, ip(QStringLiteral("ip addr add 11.0.0.2/24 dev qw1"))},
                            {&r.Cliente, ip(QStringLiteral("ip link set qw1 up"))}};
    for (const Paso& paso : pasos) {
        QString salida;
        const int codigo = paso.donde ? paso.donde->Ejecutar(paso.orden, &salida)
                                      : Ejecutar(paso.orden[0], paso.orden.mid(1), &salida);
        if (codigo != 0) return QStringLiteral("%1 falló: %2").arg(paso.orden.join(u' '), salida.trimmed());
    }
    QString salida;
    if (r.Router.Ejecutar({QStringLiteral("nft"), QStringLiteral("-f"), QStringLiteral("-")}, &salida, Reglas) != 0)
        return QStringLiteral("nft falló: %1").arg(salida.trimmed());
    return {};
}

// The router's own miniupnpd, with its own configuration, pid file and log.
class Miniupnpd {
public:
    bool Arrancar(bool conUpnp) {
        Red& r = LaRed();
        const QString carpeta = r.Carpeta.path();
        QFile conf(carpeta + QStringLiteral("/miniupnpd.conf"));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        conf.write(QStringLiteral("ext_ifname=qw0\nlistening_ip=qs1\nhttp_port=0\nenable_natpmp=yes\n"
                                  "enable_upnp=%1\nsecure_mode=yes\nsystem_uptime=yes\n"
                                  "uuid=3c6f7a2e-1b2c-4d5e-8f90-0123456789ab\n"
                                  "upnp_table_name=filter\nupnp_nat_table_name=filter\n"
                                  "upnp_forward_chain=miniupnpd\nupnp_nat_chain=prerouting_miniupnpd\n"
                                  "upnp_nat_postrouting_chain=postrouting_miniupnpd\nmin_lifetime=1\n"
                                  "allow 1024-65535 192.168.77.0/24 1024-65535\ndeny 0-65535 0.0.0.0/0 0-65535\n")
                       .arg(conUpnp ? QStringLiteral("yes") : QStringLiteral("no"))
                       .toUtf8());
        conf.close();
        registro_ = carpeta + QStringLiteral("/miniupnpd.log");
        AtarAlPadre(p_);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.setStandardOutputFile(registro_, QIODevice::Truncate);
        p_.start(Ejecutable(QStringLiteral("nsenter")),
                 r.Router.En({Ejecutable(QStringLiteral("miniupnpd")), QStringLiteral("-d"), QStringLiteral("-f"),
                              conf.fileName(), QStringLiteral("-P"), carpeta + QStringLiteral("/miniupnpd.pid")}));
        if (!p_.waitForStarted(Plazo)) return false;
        return QTest::qWaitFor(
                   [&] {
                       return Registro().contains(QStringLiteral("Listening for NAT-PMP")) ||
                              p_.state() == QProcess::NotRunning;
                   },
                   Plazo) &&
               p_.state() == QProcess::Running;
    }
    ~Miniupnpd() {
        p_.terminate();
        if (!p_.waitForFinished(Plazo)) {
            p_.kill();
            p_.waitForFinished();
        }
        // What a test left behind is not the next one's.
        LaRed().Router.Ejecutar({QStringLiteral("nft"), QStringLiteral("flush"), QStringLiteral("chain"),
                                 QStringLiteral("inet"), QStringLiteral("filter"),
                                 QStringLiteral("prerouting_miniupnpd")});
    }
    QString Registro() const {
        QFile f(registro_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QProcess p_;
    QString registro_;
};

// The router's forwarding rules, as nftables holds them.
QString Reenvios() {
    QString salida;
    LaRed().Router.Ejecutar({QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("chain"),
                             QStringLiteral("inet"), QStringLiteral("filter"), QStringLiteral("prerouting_miniupnpd")},
                            &salida);
    return salida;
}

// The client's attempt to reach `puerto` on the router's external address.
bool ClienteLlega(int puerto) {
    return LaRed().Cliente.Ejecutar(
               {QStringLiteral("bash"), QStringLiteral("-c"),
                QStringLiteral("exec 3<>/dev/tcp/%1/%2 && echo hola >&3").arg(Externa).arg(puerto)}) == 0;
}

class RouterReal : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Once for both suites of this process.
        static const bool hecho = [] {
            LaRed().Motivo = Preparar();
            return true;
        }();
        (void)hecho;
    }
    void SetUp() override {
        if (!LaRed().Motivo.isEmpty()) GTEST_SKIP() << LaRed().Motivo.toStdString();
        ASSERT_TRUE(escucha.listen(QHostAddress(Servidor), 0)) << escucha.errorString().toStdString();
    }

    // The mapping as the program has it, over the module's code linked in.
    MapeoDeModulo mapeo{[](QString&) -> ModuloRed* { return &ModuloTcpAvahi(); }};
    QTcpServer escucha;
};

class ConRouter : public RouterReal, public testing::WithParamInterface<bool> {};

TEST_P(ConRouter, ElPuertoSeAbreMientrasViveLaLicencia) {
    const bool conUpnp = GetParam();
    Miniupnpd router;
    ASSERT_TRUE(router.Arrancar(conUpnp)) << router.Registro().toStdString();
    const int puerto = escucha.serverPort();
    const QString regla = QStringLiteral("dport %1").arg(puerto);

    std::optional<ResultadoMapeo> visto;
    auto licencia = mapeo.Abrir(puerto, [&](const ResultadoMapeo& r) { visto = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return visto.has_value(); }, Plazo));
    EXPECT_TRUE(visto->Abierto) << visto->Motivo << "\n" << router.Registro().toStdString();
    EXPECT_EQ(visto->DireccionExterna, Externa.toStdString());
    EXPECT_EQ(visto->PuertoExterno, puerto);
    EXPECT_FALSE(visto->DireccionCompartida);
    EXPECT_TRUE(visto->Motivo.empty()) << visto->Motivo;

    EXPECT_TRUE(Reenvios().contains(regla)) << Reenvios().toStdString();
    if (conUpnp) {
        QString lista;
        Ejecutar(QStringLiteral("upnpc"), {QStringLiteral("-l")}, &lista);
        EXPECT_TRUE(lista.contains(QStringLiteral("TCP %1->%2:%1").arg(puerto).arg(Servidor))) << lista.toStdString();
    }
    // From the internet side, through the router, to this window's port.
    EXPECT_TRUE(ClienteLlega(puerto));
    EXPECT_TRUE(QTest::qWaitFor([&] { return escucha.hasPendingConnections(); }, Plazo));

    // The window closes: the mapping goes with it, without holding the exit up.
    QElapsedTimer reloj;
    reloj.start();
    licencia.reset();
    EXPECT_LT(reloj.elapsed(), EsperaCierreMs + 2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Reenvios().contains(regla); }, Plazo)) << Reenvios().toStdString();
    EXPECT_FALSE(ClienteLlega(puerto));
}

TEST_P(ConRouter, LaLicenciaRenuevaElPuertoAntesDeQueCaduque) {
    Miniupnpd router;
    ASSERT_TRUE(router.Arrancar(GetParam())) << router.Registro().toStdString();
    const int puerto = escucha.serverPort();
    const QString regla = QStringLiteral("dport %1").arg(puerto);
    // Short enough to see the router expire it, renewed halfway with seconds to spare.
    constexpr int Lease = 8;
    const auto corto = NuevoMapeoRouter(Lease);

    std::optional<RespuestaMapeoRed> visto;
    auto licencia = corto->Abrir(puerto, [&](const RespuestaMapeoRed& r) { visto = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return visto.has_value(); }, Plazo));
    ASSERT_TRUE(visto->Abierto) << visto->Motivo.toStdString() << "\n" << router.Registro().toStdString();

    // Without renewals the router would have dropped it twice over by now.
    QTest::qWait(Lease * 2500);
    EXPECT_TRUE(Reenvios().contains(regla)) << router.Registro().toStdString();
    EXPECT_TRUE(ClienteLlega(puerto));

    licencia.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Reenvios().contains(regla); }, Plazo)) << Reenvios().toStdString();
}

INSTANTIATE_TEST_SUITE_P(MapeoRouter, ConRouter, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Upnp" : "NatPmp"; });

TEST_F(RouterReal, SinRouterQueRespondaNoSeAbreYSeDicePorQue) {
    std::optional<ResultadoMapeo> visto;
    QElapsedTimer reloj;
    reloj.start();
    auto licencia = mapeo.Abrir(escucha.serverPort(), [&](const ResultadoMapeo& r) { visto = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return visto.has_value(); }, Plazo));
    // Each protocol's wait is bounded: SSDP's, then NAT-PMP's.
    EXPECT_LT(reloj.elapsed(), 2 * EsperaDescubrimientoMs + 5000);
    EXPECT_FALSE(visto->Abierto);
    EXPECT_EQ(visto->Motivo, MotivoSinRouter);
    EXPECT_FALSE(visto->DireccionCompartida);
}

TEST_F(RouterReal, LaLicenciaSoltadaAMitadNoRetieneNiAvisa) {
    bool avisado = false;
    auto licencia = mapeo.Abrir(escucha.serverPort(), [&](const ResultadoMapeo&) { avisado = true; });
    QElapsedTimer reloj;
    reloj.start();
    licencia.reset();
    EXPECT_LT(reloj.elapsed(), EsperaCierreMs + 2000);
    // Longer than the whole try would have taken: a late answer reaches no one.
    QTest::qWait(2 * EsperaDescubrimientoMs + 500);
    EXPECT_FALSE(avisado);
}

}  // namespace
