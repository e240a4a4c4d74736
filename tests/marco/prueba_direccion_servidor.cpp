// What a listening window tells its player to give the other one: the router's
// address when a mapping service opened the port, the machine's own otherwise,
// and the invitation copied from its panel.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "comun/invitacion.h"
#include "games/tres_en_raya/form_ter.h"
#include "marco/controles.h"
#include "platform/direcciones_propias.h"
#include "platform/mapeo.h"
#include "platform/texto.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// ---- The machine's own addresses, from a made-up list of interfaces ----

// One entry of a getifaddrs() list, with room for either family.
struct Interfaz {
    std::string nombre;
    unsigned banderas = IFF_UP;
    int familia = AF_INET;
    std::string direccion;
    sockaddr_storage guardada{};
};

class ListaInterfaces {
public:
    explicit ListaInterfaces(std::deque<Interfaz> interfaces) : interfaces_(std::move(interfaces)) {
        entradas_.resize(interfaces_.size());
        for (std::size_t i = 0; i < interfaces_.size(); ++i) {
            Interfaz& f = interfaces_[i];
            ifaddrs& e = entradas_[i];
            e.ifa_name = f.nombre.data();
            e.ifa_flags = f.banderas;
            e.ifa_next = i + 1 < entradas_.size() ? &entradas_[i + 1] : nullptr;
            if (f.familia == AF_INET) {
                auto* a = reinterpret_cast<sockaddr_in*>(&f.guardada);
                a->sin_family = AF_INET;
                EXPECT_EQ(inet_pton(AF_INET, f.direccion.c_str(), &a->sin_addr), 1) << f.direccion;
            } else if (f.familia == AF_INET6) {
                auto* a = reinterpret_cast<sockaddr_in6*>(&f.guardada);
                a->sin6_family = AF_INET6;
                EXPECT_EQ(inet_pton(AF_INET6, f.direccion.c_str(), &a->sin6_addr), 1) << f.direccion;
            }
            // Any other family stands for an entry without an address (AF_PACKET).
            e.ifa_addr = f.familia == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&f.guardada);
        }
    }
    const ifaddrs* Primera() const { return entradas_.empty() ? nullptr : &entradas_.front(); }

private:
    std::deque<Interfaz> interfaces_;
    std::vector<ifaddrs> entradas_;
};

TEST(DireccionesPropias, SinBucleNiEnlaceLocalNiCaidasCadaUnaUnaVezLasGlobalesPrimero) {
    const unsigned bucle = IFF_UP | IFF_LOOPBACK;
    const ListaInterfaces lista({
        {"lo", bucle, AF_INET, "127.0.0.1"},
        {"lo", bucle, AF_INET6, "::1"},
        {"eth0", IFF_UP, AF_UNSPEC, ""},
        {"eth0", IFF_UP, AF_INET, "192.168.1.20"},
        {"eth0", IFF_UP, AF_INET6, "fe80::1"},
        {"eth0", IFF_UP, AF_INET6, "fd00::2"},
        {"eth0", IFF_UP, AF_INET6, "2001:db8::5"},
        {"eth1", 0, AF_INET, "198.51.100.9"},  // down
        {"eth1", IFF_UP, AF_INET, "10.1.2.3"},
        // The edges of 172.16.0.0/12 and of the shared 100.64.0.0/10.
        {"eth1", IFF_UP, AF_INET, "172.31.255.1"},
        {"eth1", IFF_UP, AF_INET, "172.32.0.1"},
        {"wg0", IFF_UP, AF_INET, "100.127.0.1"},
        {"wg0", IFF_UP, AF_INET, "100.128.0.1"},
        {"eth2", IFF_UP, AF_INET, "169.254.7.7"},
        {"eth2", IFF_UP, AF_INET, "203.0.113.7"},
        {"eth3", IFF_UP, AF_INET, "203.0.113.7"},  // the same address on a second interface
    });
    std::vector<std::pair<std::string, bool>> vistas;
    for (const DireccionPropia& d : DireccionesDe(lista.Primera())) {
        vistas.emplace_back(d.Texto, d.Privada);
        EXPECT_EQ(d.Ipv6, d.Texto.find(':') != std::string::npos) << d.Texto;
    }
    const std::vector<std::pair<std::string, bool>> esperadas{
        {"172.32.0.1", false},  {"100.128.0.1", false}, {"203.0.113.7", false}, {"2001:db8::5", false},
        {"192.168.1.20", true}, {"10.1.2.3", true},     {"172.31.255.1", true}, {"100.127.0.1", true},
        {"169.254.7.7", true},  {"fd00::2", true},
    };
    EXPECT_EQ(vistas, esperadas);
    EXPECT_TRUE(DireccionesDe(nullptr).empty());
}

// ---- The server window's panel ----

// A mapping service whose answers the test sends, each through a queued call as
// the real one's come from another thread, and only while its licence lives.
class MapeoFalso : public MapeoPuerto {
public:
    struct Pedido {
        int puerto = 0;
        std::function<void(const ResultadoMapeo&)> alTerminar;
        std::weak_ptr<int> vida;
    };

    std::unique_ptr<LicenciaMapeo> Abrir(int puerto, std::function<void(const ResultadoMapeo&)> alTerminar) override {
        auto vida = std::make_shared<int>(0);
        pedidos.push_back({puerto, std::move(alTerminar), vida});
        return std::make_unique<Licencia>(std::move(vida));
    }

    // Delivers `resultado` to the last request once the queued call runs.
    void Responder(const ResultadoMapeo& resultado) {
        ASSERT_FALSE(pedidos.empty());
        QMetaObject::invokeMethod(
            qApp,
            [pedido = pedidos.back(), resultado] {
                if (!pedido.vida.expired()) pedido.alTerminar(resultado);
            },
            Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    }

    bool LicenciaViva() const { return !pedidos.empty() && !pedidos.back().vida.expired(); }

    std::vector<Pedido> pedidos;

private:
    struct Licencia : LicenciaMapeo {
        explicit Licencia(std::shared_ptr<int> v) : vida(std::move(v)) {}
        std::shared_ptr<int> vida;
    };
};

// A listening three-in-a-row window, with the fake mapping service or none.
class Servidor {
public:
    explicit Servidor(bool conMapeo) {
        programa.EsServidor = true;
        programa.Puerto = PuertoLibre();
        Servicios servicios = ServiciosPrueba(programa, dialogos);
        if (conMapeo) servicios.Mapeo = &mapeo;
        ventana = new FormTER(servicios);
        ventana->show();
    }
    ~Servidor() {
        delete ventana;
        EXPECT_FALSE(dialogos.Pendientes()) << "el servidor no mostró todos los diálogos previstos";
    }

    QString Panel() const { return Controles(ventana).LbDireccion->text(); }
    QString Puerto() const { return QString::number(programa.Puerto); }
    // Presses "Copiar invitación"; what the clipboard then holds.
    QString Copiar() const {
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(Controles(ventana).CbInvitacion, Qt::LeftButton);
        return QGuiApplication::clipboard()->text();
    }

    Programa programa;
    DialogosGuion dialogos{QStringLiteral("servidor")};
    MapeoFalso mapeo;
    QPointer<VentanaJuego> ventana;
};

// The clipboard of this platform keeps what is set; empty when it does, else why not.
QString SinPortapapeles() {
    QClipboard* portapapeles = QGuiApplication::clipboard();
    if (!portapapeles) return QStringLiteral("no hay portapapeles");
    portapapeles->setText(QStringLiteral("prueba"));
    if (portapapeles->text() != QStringLiteral("prueba")) return QStringLiteral("el portapapeles no guarda el texto");
    return {};
}

// The machine's addresses as Qt Network sees them, to check the panel against:
// the other player can reach none on loopback, nor an IPv6 link-local one
// without its zone.
const std::pair<const char*, int> Privadas[] = {{"10.0.0.0", 8},     {"172.16.0.0", 12}, {"192.168.0.0", 16},
                                                {"169.254.0.0", 16}, {"100.64.0.0", 10}, {"fc00::", 7}};
struct DireccionVista {
    QString texto;
    bool privada;
};
std::vector<DireccionVista> DireccionesDelSistema() {
    std::vector<DireccionVista> direcciones;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.isLoopback() || (a.isLinkLocal() && a.protocol() == QAbstractSocket::IPv6Protocol)) continue;
            const bool privada = std::any_of(std::begin(Privadas), std::end(Privadas), [&](const auto& red) {
                return a.isInSubnet(QHostAddress(QLatin1String(red.first)), red.second);
            });
            direcciones.push_back({a.toString(), privada});
        }
    }
    return direcciones;
}

// The panel names every address of the machine with the port, marks the private ones, and nothing on loopback.
void EsperarDireccionesPropias(const QString& panel, const QString& puerto) {
    const std::vector<DireccionVista> sistema = DireccionesDelSistema();
    if (sistema.empty()) {
        EXPECT_TRUE(panel.contains(QStringLiteral("Este ordenador no está conectado a ninguna red")))
            << panel.toStdString();
        return;
    }
    EXPECT_TRUE(panel.contains(QStringLiteral("el puerto ") + puerto)) << panel.toStdString();
    for (const DireccionVista& d : sistema) {
        const QString marcada = d.texto + QStringLiteral(" (en la red local)");
        EXPECT_TRUE(panel.contains(d.privada ? marcada : d.texto))
            << panel.toStdString() << " " << d.texto.toStdString();
        if (!d.privada) {
            EXPECT_FALSE(panel.contains(marcada)) << panel.toStdString();
        }
    }
    for (const char* bucle : {"127.0.0.1", " ::1", "fe80:"})
        EXPECT_FALSE(panel.contains(QLatin1String(bucle))) << panel.toStdString();
}

TEST(DireccionServidor, SinServicioDeMapeoDaLasDireccionesPropiasYLaInvitacionLaPrimeraGlobal) {
    Servidor servidor(false);
    EsperarDireccionesPropias(servidor.Panel(), servidor.Puerto());
    EXPECT_FALSE(servidor.Panel().contains(QStringLiteral("router"))) << (servidor.Panel()).toStdString();

    const std::vector<DireccionVista> sistema = DireccionesDelSistema();
    Controles controles(servidor.ventana);
    EXPECT_EQ(controles.CbInvitacion->isEnabled(), !sistema.empty());
    if (sistema.empty()) GTEST_SKIP() << "este ordenador no tiene más direcciones que las de bucle";
    if (const QString motivo = SinPortapapeles(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    const QStringList copiado = servidor.Copiar().split(u'\n');
    ASSERT_EQ(copiado.size(), 2) << (copiado.join(u'|')).toStdString();
    // Whichever address it names, it is one of the machine's, global when there is a global one.
    const auto elegida = std::find_if(sistema.begin(), sistema.end(), [&](const DireccionVista& d) {
        return copiado[1] == QStringLiteral("Dirección: %1, puerto: %2").arg(d.texto, servidor.Puerto());
    });
    ASSERT_NE(elegida, sistema.end()) << (copiado[1]).toStdString();
    const bool hayGlobal =
        std::any_of(sistema.begin(), sistema.end(), [](const DireccionVista& d) { return !d.privada; });
    EXPECT_EQ(elegida->privada, !hayGlobal) << (elegida->texto).toStdString();
    EXPECT_EQ(copiado[0], Q(TextoInvitacion(S(elegida->texto), servidor.programa.Puerto, "TER", VersionExtensiones)));
    EXPECT_EQ(controles.TBEstado->text(), QStringLiteral("Invitación copiada: ") + copiado[0]);
    EXPECT_TRUE(servidor.Panel().endsWith(QStringLiteral("Invitación copiada: ") + copiado[0]))
        << (servidor.Panel()).toStdString();
}

struct CasoMapeo {
    const char* nombre;
    ResultadoMapeo resultado;
    // What the panel says of the router; {P} is the listening port.
    QStringList dice;
    QStringList noDice;
    // The link and the plain line copied; empty when they name an own address.
    QString enlace = {};
    QString linea = {};
};

const QString Compartida = QStringLiteral(
    "La dirección de Internet del router es privada o compartida con otros clientes de su proveedor: esta conexión "
    "no puede recibir partidas desde Internet. Para jugar desde fuera, abra el puerto {P} a mano en el router que da "
    "a Internet (o pida a su proveedor una dirección propia), o usen los dos una VPN.");

class MapeoDelServidor : public testing::TestWithParam<CasoMapeo> {};

TEST_P(MapeoDelServidor, ElPanelDiceLoQueRespondeElRouterYLaInvitacionLoSigue) {
    const CasoMapeo& caso = GetParam();
    Servidor servidor(true);
    ASSERT_EQ(servidor.mapeo.pedidos.size(), 1u);
    EXPECT_EQ(servidor.mapeo.pedidos[0].puerto, servidor.programa.Puerto);
    EXPECT_TRUE(servidor.Panel().contains(
        QStringLiteral("Pidiendo al router que abra el puerto %1…").arg(servidor.programa.Puerto)))
        << (servidor.Panel()).toStdString();
    // A player on the local network needs no router: the own addresses are there meanwhile.
    EsperarDireccionesPropias(servidor.Panel(), servidor.Puerto());

    servidor.mapeo.Responder(caso.resultado);
    const QString panel = servidor.Panel();
    EXPECT_FALSE(panel.contains(QStringLiteral("Pidiendo al router"))) << panel.toStdString();
    for (const QString& texto : caso.dice)
        EXPECT_TRUE(panel.contains(QString(texto).replace(QStringLiteral("{P}"), servidor.Puerto())))
            << panel.toStdString();
    for (const QString& texto : caso.noDice)
        EXPECT_FALSE(panel.contains(QString(texto).replace(QStringLiteral("{P}"), servidor.Puerto())))
            << panel.toStdString();
    // Whatever the router said, it is shown as written, not read as markup.
    EXPECT_EQ(Controles(servidor.ventana).LbDireccion->textFormat(), Qt::PlainText);
    if (caso.enlace.isEmpty()) EsperarDireccionesPropias(panel, servidor.Puerto());
    EXPECT_TRUE(servidor.mapeo.LicenciaViva());

    if (caso.enlace.isEmpty()) return;  // the own address's invitation: the test without a service
    if (const QString motivo = SinPortapapeles(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    EXPECT_EQ(servidor.Copiar(), caso.enlace + u'\n' + caso.linea);
    EXPECT_EQ(Controles(servidor.ventana).TBEstado->text(), QStringLiteral("Invitación copiada: ") + caso.enlace);
}

ResultadoMapeo Abierto(std::string direccion, int puerto) { return {true, std::move(direccion), puerto, {}, false}; }
ResultadoMapeo Cerrado(std::string motivo, bool compartida) { return {false, {}, 0, std::move(motivo), compartida}; }

INSTANTIATE_TEST_SUITE_P(
    Respuestas, MapeoDelServidor,
    testing::Values(
        CasoMapeo{"Abierto",
                  Abierto("203.0.113.7", 40001),
                  {QStringLiteral("Para jugar desde Internet, el otro jugador debe conectar con la dirección "
                                  "203.0.113.7 y el puerto 40001.")},
                  {QStringLiteral("No se ha podido")},
                  QStringLiteral("quintaval://203.0.113.7:40001/TER?extensiones=1"),
                  QStringLiteral("Dirección: 203.0.113.7, puerto: 40001")},
        CasoMapeo{"AbiertoEnIPv6",
                  Abierto("2001:db8::7", 40002),
                  {QStringLiteral("Para jugar desde Internet, el otro jugador debe conectar con la dirección "
                                  "2001:db8::7 y el puerto 40002.")},
                  {},
                  QStringLiteral("quintaval://[2001:db8::7]:40002/TER?extensiones=1"),
                  QStringLiteral("Dirección: 2001:db8::7, puerto: 40002")},
        CasoMapeo{"DireccionCompartida",
                  Cerrado("el router no permite abrir el puerto automáticamente", true),
                  {QStringLiteral("No se ha podido abrir el puerto {P} en el router: el router no permite abrir el "
                                  "puerto automáticamente."),
                   Compartida},
                  {QStringLiteral("Para jugar desde Internet")}},
        // A reason on several lines, with markup and its own full stop: one line, as written, one stop.
        CasoMapeo{"MotivoDelRouter",
                  Cerrado("<b>Error</b>\n718\tConflictInMappingEntry.", false),
                  {QStringLiteral("No se ha podido abrir el puerto {P} en el router: <b>Error</b> 718 "
                                  "ConflictInMappingEntry.\n")},
                  {QStringLiteral("VPN"), QStringLiteral("..")}},
        CasoMapeo{"SinMotivo",
                  Cerrado("", false),
                  {QStringLiteral("No se ha podido abrir el puerto {P} en el router.\n")},
                  {QStringLiteral("VPN")}},
        // "Open" at an address no invitation could carry is not offered.
        CasoMapeo{"AbiertoEnDireccionNoValida",
                  Abierto("203.0.113.7/24\n", 40001),
                  {QStringLiteral("No se ha podido abrir el puerto {P} en el router: el router ha dado una dirección "
                                  "que no es válida.")},
                  {QStringLiteral("Para jugar desde Internet"), QStringLiteral("203.0.113.7/24")}},
        CasoMapeo{"AbiertoSinPuerto",
                  Abierto("203.0.113.7", 0),
                  {QStringLiteral("el router ha dado una dirección que no es válida")},
                  {QStringLiteral("Para jugar desde Internet")}}),
    [](const testing::TestParamInfo<CasoMapeo>& c) { return std::string(c.param.nombre); });

// The port stays open while the game is played, and is let go with the window:
// an answer that comes after that reaches nothing.
TEST(DireccionServidor, LaLicenciaDuraMientrasSeJuegaYSeSueltaAlCerrar) {
    auto servidor = std::make_unique<Servidor>(true);
    servidor->dialogos.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    servidor->dialogos.Agregar(
        Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
    servidor->dialogos.Agregar(Pregunta(servidor->ventana->Textos().PreguntaPrimerTurno, TituloTurno,
                                        QStringLiteral("3"), QStringLiteral("1")));
    PeerCrudo otro;
    ASSERT_TRUE(otro.Conectar(servidor->programa.Puerto));
    ASSERT_TRUE(otro.EsperarTexto(QStringLiteral("Solicitud aceptada|TER")));
    ASSERT_TRUE(EsperarHasta([&] { return !servidor->dialogos.Pendientes(); }));
    EXPECT_TRUE(servidor->mapeo.LicenciaViva());
    servidor->mapeo.Responder(Abierto("203.0.113.7", 40001));
    EXPECT_TRUE(servidor->mapeo.LicenciaViva());

    const QPointer<VentanaJuego> ventana = servidor->ventana;
    ventana->CerrarJuego();
    EXPECT_FALSE(servidor->mapeo.LicenciaViva());
    // Late, on a window closed but not yet deleted, then on one deleted.
    servidor->mapeo.Responder(Cerrado("tarde", true));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(EsperarHasta([&] { return ventana.isNull(); }));
    servidor->mapeo.Responder(Cerrado("tarde", true));
}

}  // namespace
