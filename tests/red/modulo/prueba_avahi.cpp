// Against a real avahi-daemon: a server window announces itself, avahi-browse
// sees it with its TXT records, and a client window finds it and plays the
// handshake through the list, over IPv4 and over IPv6 link-local; with no
// daemon "CONECTAR" asks as always, and a daemon that starts, stops and starts
// again later is followed; two servers of one machine get two names; a flood
// of 500 announcements stays bounded.
//
// Each test process gets a network of its own (a namespace with a veth pair,
// where multicast works), a private system bus and its own daemon with a
// private /run; it starts and stops all of them. Without root, or without the
// tools, the tests are skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "../ayudas.h"
#include "marco/controles.h"
#include "quintaval_version.h"
#include "red_avahi.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Generous: a loaded machine must not fail a test by being slow.
constexpr int Plazo = 30000;

const QString InterfazPrueba = QStringLiteral("qv0");
const QString DireccionIPv4 = QStringLiteral("10.203.0.1");
const QString DireccionIPv6 = QStringLiteral("fe80::51");
const QString EquipoDemonio = QStringLiteral("quintaval-prueba");

QString Ejecutable(const QString& nombre) {
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        ruta = QStandardPaths::findExecutable(nombre, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                       QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    return ruta;
}

// Children die with the test, even if it crashes.
void AtarAlPadre(QProcess& p) {
    p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Runs a command to its end, with the event loop turning meanwhile; its exit
// code, or -1 when it did not run or did not end.
int Ejecutar(const QString& programa, const QStringList& argumentos, QString* salida = nullptr) {
    QProcess p;
    AtarAlPadre(p);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Ejecutable(programa), argumentos);
    if (!p.waitForStarted(Plazo)) return -1;
    if (!EsperarHasta([&] { return p.state() == QProcess::NotRunning; }, Plazo)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (salida) *salida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A daemon of the test: started, ready once its log shows `listo`, stopped at
// the end. The log goes to a file: a pipe nobody reads while the test keeps the
// loop busy would stop the daemon.
class Demonio {
public:
    ~Demonio() { Parar(); }

    bool Arrancar(const QString& programa, const QStringList& argumentos, const QString& listo,
                  const QString& registro) {
        registro_ = registro;
        AtarAlPadre(p_);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.setStandardOutputFile(registro_, QIODevice::Truncate);
        p_.start(programa, argumentos);
        if (!p_.waitForStarted(Plazo)) return false;
        return EsperarHasta([&] { return Salida().contains(listo) || p_.state() == QProcess::NotRunning; }, Plazo) &&
               p_.state() == QProcess::Running;
    }

    void Parar() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.terminate();
        if (!p_.waitForFinished(Plazo)) {
            p_.kill();
            p_.waitForFinished();
        }
    }

    QString Salida() const {
        QFile f(registro_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QProcess p_;
    QString registro_;
};

// This process's own network and system bus, made once: why they could not be, or empty.
QString& MotivoSinRed() {
    static QString motivo = "sin preparar";
    return motivo;
}
QTemporaryDir& Carpeta() {
    static QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/quintaval-avahi-XXXXXX"));
    return carpeta;
}
Demonio& Bus() {
    static Demonio bus;
    return bus;
}

QString Preparar() {
    if (geteuid() != 0) return QStringLiteral("hace falta ser root para crear una red propia y arrancar avahi-daemon");
    for (const char* herramienta : {"ip", "dbus-daemon", "avahi-daemon", "avahi-browse", "unshare", "mount"})
        if (Ejecutable(QString::fromLatin1(herramienta)).isEmpty())
            return QStringLiteral("falta %1 (paquetes iproute2, dbus-daemon, avahi-daemon, avahi-utils)")
                .arg(QString::fromLatin1(herramienta));
    if (!Carpeta().isValid()) return QStringLiteral("no se puede crear una carpeta temporal");
    // This thread, which makes every socket of the test, moves to a network of its own.
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no se puede crear un espacio de red propio: %1")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    const QList<QStringList> pasos{
        {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")},
        {QStringLiteral("link"), QStringLiteral("add"), InterfazPrueba, QStringLiteral("type"), QStringLiteral("veth"),
         QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("qv1")},
        // One fixed link-local address, usable at once.
        {QStringLiteral("link"), QStringLiteral("set"), InterfazPrueba, QStringLiteral("addrgenmode"),
         QStringLiteral("none")},
        {QStringLiteral("link"), QStringLiteral("set"), InterfazPrueba, QStringLiteral("up")},
        {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("qv1"), QStringLiteral("up")},
        {QStringLiteral("addr"), QStringLiteral("add"), DireccionIPv4 + QStringLiteral("/24"), QStringLiteral("dev"),
         InterfazPrueba},
        {QStringLiteral("-6"), QStringLiteral("addr"), QStringLiteral("add"), DireccionIPv6 + QStringLiteral("/64"),
         QStringLiteral("dev"), InterfazPrueba, QStringLiteral("nodad")}};
    for (const QStringList& paso : pasos) {
        QString salida;
        if (Ejecutar(QStringLiteral("ip"), paso, &salida) != 0)
            return QStringLiteral("ip %1 falló: %2").arg(paso.join(u' '), salida.trimmed());
    }

    const QString socket = Carpeta().filePath(QStringLiteral("bus"));
    QFile conf(Carpeta().filePath(QStringLiteral("bus.conf")));
    if (!conf.open(QIODevice::WriteOnly)) return QStringLiteral("no se puede escribir la configuración del bus");
    conf.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
)")
                   .arg(socket)
                   .toUtf8());
    conf.close();
    // Before anything of this process speaks D-Bus: libdbus reads it once.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("unix:path=%1").arg(socket).toUtf8());
    if (!Bus().Arrancar(Ejecutable(QStringLiteral("dbus-daemon")),
                        {QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
                         QStringLiteral("--nopidfile"), QStringLiteral("--print-address")},
                        QStringLiteral("unix:path="), Carpeta().filePath(QStringLiteral("bus.log"))))
        return QStringLiteral("dbus-daemon no arrancó: ") + Bus().Salida();
    return {};
}

// The daemon on qv0 only, IPv4 or not, with a private /run (its pid file and
// socket live there) so that it never meets the machine's own.
bool ArrancarAvahi(Demonio& avahi, bool conIPv4, QString* motivo) {
    const QString nombre = Carpeta().filePath(conIPv4 ? QStringLiteral("avahi4.conf") : QStringLiteral("avahi6.conf"));
    QFile conf(nombre);
    if (!conf.open(QIODevice::WriteOnly)) return false;
    conf.write(QStringLiteral("[server]\nhost-name=%1\nuse-ipv4=%2\nuse-ipv6=yes\nallow-interfaces=%3\n"
                              "enable-dbus=yes\n[wide-area]\nenable-wide-area=no\n"
                              "[publish]\npublish-hinfo=no\npublish-workstation=no\n")
                   .arg(EquipoDemonio, conIPv4 ? QStringLiteral("yes") : QStringLiteral("no"), InterfazPrueba)
                   .toUtf8());
    conf.close();
    const QString orden = QStringLiteral(
                              "mount -t tmpfs tmpfs /run && exec '%1' -f '%2' --no-drop-root --no-chroot "
                              "--no-rlimits --no-proc-title --debug")
                              .arg(Ejecutable(QStringLiteral("avahi-daemon")), nombre);
    const bool listo = avahi.Arrancar(Ejecutable(QStringLiteral("unshare")),
                                      {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                       QStringLiteral("sh"), QStringLiteral("-c"), orden},
                                      QStringLiteral("Server startup complete"), nombre + QStringLiteral(".log"));
    if (!listo && motivo) *motivo = avahi.Salida();
    return listo;
}

// One line of avahi-browse -rpt: a resolved service.
struct Visto {
    QString Nombre, Interfaz, Protocolo, Equipo, Direccion;
    int Puerto = 0;
    QStringList Txt;
};

// avahi-browse writes "\032" for a space and "\." for a dot inside a name.
QString SinEscapes(const QString& texto) {
    QByteArray bytes = texto.toUtf8(), limpio;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i + 1]))) {
            limpio += char(bytes.mid(i + 1, 3).toInt());
            i += 3;
        } else if (bytes[i] == '\\' && i + 1 < bytes.size()) {
            limpio += bytes[++i];
        } else {
            limpio += bytes[i];
        }
    }
    return QString::fromUtf8(limpio);
}

std::vector<Visto> Navegar() {
    QString salida;
    std::vector<Visto> vistos;
    if (Ejecutar(QStringLiteral("avahi-browse"), {QStringLiteral("-rpt"), TipoServicioRed}, &salida) != 0)
        return vistos;
    static const QRegularExpression comillas(QStringLiteral("\"([^\"]*)\""));
    for (const QString& linea : salida.split(u'\n')) {
        const QStringList c = linea.split(u';');
        if (c.size() < 10 || c[0] != u"=") continue;
        Visto v{SinEscapes(c[3]), c[1], c[2], c[6], c[7], c[8].toInt(), {}};
        for (const auto& m : comillas.globalMatch(c.mid(9).join(u';'))) v.Txt << m.captured(1);
        vistos.push_back(v);
    }
    return vistos;
}

std::vector<Visto> VistosCon(const QString& nombre) {
    std::vector<Visto> todos = Navegar(), suyos;
    for (const Visto& v : todos)
        if (v.Nombre == nombre) suyos.push_back(v);
    return suyos;
}

}  // namespace

class AvahiReal : public testing::Test {
protected:
    void SetUp() override {
        if (MotivoSinRed() == QStringLiteral("sin preparar")) MotivoSinRed() = Preparar();
        if (!MotivoSinRed().isEmpty()) GTEST_SKIP() << MotivoSinRed().toStdString();
    }

    void ArrancarDemonio(bool conIPv4 = true) {
        QString motivo;
        ASSERT_TRUE(ArrancarAvahi(avahi, conIPv4, &motivo)) << motivo.toStdString();
    }

    bool Oidos(std::size_t n) {
        return EsperarHasta([&] { return d->cliente->ServidoresEnRed()->Cuantos() == n; }, Plazo);
    }
    void PreguntaDeSiempre() {
        d->dialogosCliente.Agregar(Pregunta(PreguntaDireccion, TituloConectar, QString(), QString()));
        d->dialogosCliente.Agregar(Caja(QStringLiteral("Conexión cancelada"), TituloConectar));
        QTest::mouseClick(Controles(d->cliente).CbConectar, Qt::LeftButton);
        EXPECT_FALSE(d->dialogosCliente.Pendientes());
    }

    // Stopped last: everything that speaks to it goes first.
    Demonio avahi;
    std::optional<RedAvahi> red;
    std::optional<RedAvahi> redCliente;
    std::optional<DosVentanas> d;
};

class AvahiPorProtocolo : public AvahiReal, public testing::WithParamInterface<bool> {};

TEST_P(AvahiPorProtocolo, ElServidorSeAnunciaYElClienteLoEligeDeLaListaYJuega) {
    const bool conIPv4 = GetParam();
    ArrancarDemonio(conIPv4);
    // Two clients of the daemon, as two programs are.
    red.emplace();
    redCliente.emplace();
    d.emplace(NuevoTER, DosVentanas::Fabrica{}, &*red, &*redCliente);

    // What the network sees, as any DNS-SD browser shows it.
    std::vector<Visto> vistos;
    ASSERT_TRUE(EsperarHasta([&] { return !(vistos = VistosCon(NombreAnunciado)).empty(); }, Plazo))
        << "avahi-browse no ve el anuncio";
    for (const Visto& v : vistos) {
        EXPECT_EQ(v.Puerto, d->programaServidor.Puerto);
        EXPECT_EQ(v.Equipo, EquipoDemonio + QStringLiteral(".local"));
        EXPECT_EQ(v.Interfaz, InterfazPrueba);
        QStringList txt = v.Txt;
        txt.sort();
        EXPECT_EQ(txt, (QStringList{QStringLiteral("extensiones=1"), QStringLiteral("juego=TER"),
                                    QStringLiteral("protocolo=1"),
                                    QStringLiteral("version=") + QStringLiteral(QUINTAVAL_VERSION)}));
    }

    const QString direccion = conIPv4 ? DireccionIPv4 : DireccionIPv6 + u'%' + InterfazPrueba;
    ASSERT_TRUE(Oidos(1));
    // Over both protocols the IPv6 sighting may be resolved first: the list
    // shows the IPv4 address once that one is resolved too.
    ASSERT_TRUE(EsperarHasta(
        [&] {
            const std::vector<ElementoLista>& filas = d->cliente->ServidoresEnRed()->Lista().Elementos();
            return filas.size() == 1 && filas[0].Columnas.value(2) == direccion;
        },
        Plazo))
        << "la lista no muestra " << direccion.toStdString();
    GuionServidor(*d);
    d->dialogosCliente.Agregar(
        ListaServidores({{NombreAnunciado, EquipoDemonio + QStringLiteral(".local"), direccion}}, NombreAnunciado));
    d->GuionCliente(QStringLiteral("Luis"), QStringLiteral("2"));
    QTest::mouseClick(Controles(d->cliente).CbConectar, Qt::LeftButton);
    ASSERT_TRUE(Saludados(*d, Plazo));
    EXPECT_EQ(d->programaCliente.DireccionServidor, direccion);
    // The announcement said the server speaks the extensions: both agreed on them.
    EXPECT_TRUE(d->cliente->ExtensionesAcordadas().Tiene(Extension::JuegoLimpio));
    EXPECT_EQ(d->servidor->ExtensionesAcordadas(), d->cliente->ExtensionesAcordadas());

    // Accepted, the announcement is gone from the network.
    EXPECT_TRUE(EsperarHasta([&] { return VistosCon(NombreAnunciado).empty(); }, Plazo));
}

INSTANTIATE_TEST_SUITE_P(AvahiReal, AvahiPorProtocolo, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "IPv4" : "SoloIPv6"; });

TEST_F(AvahiReal, SinDemonioSePreguntaComoSiempreYElQueArrancaDespuesSeSigue) {
    red.emplace();
    d.emplace(NuevoTER, DosVentanas::Fabrica{}, &*red);
    QTest::qWait(200);
    EXPECT_FALSE(red->EnMarcha());
    PreguntaDeSiempre();

    // It starts: the waiting server is announced and the client finds it.
    ArrancarDemonio();
    ASSERT_TRUE(Oidos(1));
    EXPECT_TRUE(red->EnMarcha());

    // It stops: what was found is gone, and the question is as always again.
    avahi.Parar();
    ASSERT_TRUE(Oidos(0));
    PreguntaDeSiempre();

    // And back once more.
    Demonio otro;
    QString motivo;
    ASSERT_TRUE(ArrancarAvahi(otro, true, &motivo)) << motivo.toStdString();
    ASSERT_TRUE(Oidos(1));
    d.reset();
    red.reset();
}

TEST_F(AvahiReal, QuinientosAnunciosDejanLaListaAcotadaYSeVanConSusVentanas) {
    ArrancarDemonio();
    red.emplace();
    Programa programa{false, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("cliente"));
    QPointer<VentanaJuego> cliente = NuevoTER(ServiciosPrueba(programa, dialogos, {}, &*red));
    {
        // Another program on the network, announcing 500 games.
        RedAvahi otroPrograma;
        std::vector<std::unique_ptr<AnuncioRed>> anuncios;
        for (int i = 1; i <= 500; ++i)
            anuncios.push_back(otroPrograma.Anunciar({QStringLiteral("Quintaval en inundación %1").arg(i), 30000 + i,
                                                      QStringLiteral("TER"), QStringLiteral(QUINTAVAL_VERSION),
                                                      VentanaJuego::VersionProtocolo}));
        ASSERT_TRUE(EsperarHasta(
            [&] { return cliente->ServidoresEnRed()->Cuantos() == ServidoresEncontrados::MaximoServidores; }, Plazo));
        // However many more come, no more are kept.
        QTest::qWait(500);
        EXPECT_EQ(cliente->ServidoresEnRed()->Cuantos(), ServidoresEncontrados::MaximoServidores);
    }
    // Withdrawn, they leave the list.
    EXPECT_TRUE(EsperarHasta([&] { return cliente->ServidoresEnRed()->Vacia(); }, Plazo));
    delete cliente;
}

TEST_F(AvahiReal, DosServidoresDelMismoEquipoSeAnuncianConNombresDistintos) {
    ArrancarDemonio();
    RedAvahi unPrograma, otroPrograma;
    Programa p1{true, PuertoLibre(), {}}, p2{true, PuertoLibre(), {}};
    DialogosGuion d1(QStringLiteral("primero")), d2(QStringLiteral("segundo"));
    std::unique_ptr<VentanaJuego> primero(NuevoTER(ServiciosPrueba(p1, d1, {}, &unPrograma)));
    std::unique_ptr<VentanaJuego> segundo(NuevoTER(ServiciosPrueba(p2, d2, {}, &otroPrograma)));
    const QString otroNombre = NombreAnunciado + QStringLiteral(" #2");
    std::vector<Visto> vistos;
    ASSERT_TRUE(EsperarHasta(
        [&] { return !VistosCon(NombreAnunciado).empty() && !(vistos = VistosCon(otroNombre)).empty(); }, Plazo));
    EXPECT_EQ(vistos.front().Puerto, p2.Puerto);
}
