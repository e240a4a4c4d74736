// What the home router says when a listening port is opened on it, read as
// untrusted: its external address, the ranges that cannot be reached from the
// internet, its error codes in words; and the program's side of the mapping
// without the module.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "platform/red_diferida.h"
#include "red/modulo/mapeo_router.h"

using namespace quintaval;

namespace {

struct CasoDireccion {
    const char* texto;
    const char* esperada;  // nullptr: not an address the router may give
    bool compartida;
};

class DireccionDelRouter : public testing::TestWithParam<CasoDireccion> {};

TEST_P(DireccionDelRouter, SoloUnaIPv4UtilSeAcepta) {
    const CasoDireccion& c = GetParam();
    const auto d = LeerDireccionRouter(c.texto);
    if (!c.esperada) {
        EXPECT_FALSE(d) << d->Texto.toStdString();
        return;
    }
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Texto, QString::fromLatin1(c.esperada));
    EXPECT_EQ(d->Compartida, c.compartida);
}

INSTANTIATE_TEST_SUITE_P(
    MapeoRouter, DireccionDelRouter,
    testing::Values(
        CasoDireccion{"203.0.113.7", "203.0.113.7", false}, CasoDireccion{"8.8.8.8", "8.8.8.8", false},
        // The edges of each private or shared range, and the first address past them.
        CasoDireccion{"10.0.0.1", "10.0.0.1", true}, CasoDireccion{"10.255.255.254", "10.255.255.254", true},
        CasoDireccion{"11.0.0.1", "11.0.0.1", false}, CasoDireccion{"172.15.255.254", "172.15.255.254", false},
        CasoDireccion{"172.16.0.1", "172.16.0.1", true}, CasoDireccion{"172.31.255.254", "172.31.255.254", true},
        CasoDireccion{"172.32.0.1", "172.32.0.1", false}, CasoDireccion{"192.168.0.1", "192.168.0.1", true},
        CasoDireccion{"192.169.0.1", "192.169.0.1", false}, CasoDireccion{"100.63.255.254", "100.63.255.254", false},
        CasoDireccion{"100.64.0.1", "100.64.0.1", true}, CasoDireccion{"100.127.255.254", "100.127.255.254", true},
        CasoDireccion{"100.128.0.1", "100.128.0.1", false},
        // What a router may send that is no address of its own on the internet.
        CasoDireccion{nullptr, nullptr, false}, CasoDireccion{"", nullptr, false},
        CasoDireccion{"0.0.0.0", nullptr, false}, CasoDireccion{"127.0.0.1", nullptr, false},
        CasoDireccion{"169.254.1.1", nullptr, false}, CasoDireccion{"224.0.0.1", nullptr, false},
        CasoDireccion{"255.255.255.255", nullptr, false}, CasoDireccion{"203.0.113.256", nullptr, false},
        CasoDireccion{"203.0.113", nullptr, false}, CasoDireccion{" 203.0.113.7", nullptr, false},
        CasoDireccion{"203.0.113.7\n", nullptr, false}, CasoDireccion{"203.0.113.7; rm", nullptr, false},
        CasoDireccion{"2001:db8::1", nullptr, false}, CasoDireccion{"router.example", nullptr, false},
        CasoDireccion{"0x7f.0.0.1", nullptr, false}));

TEST(MapeoRouter, LosErroresDelRouterSeDicenEnPalabras) {
    struct Caso {
        int codigo;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{606, "acción no autorizada"}, Caso{718, "el puerto ya está asignado a otro equipo"},
          Caso{725, "el router solo admite asignaciones permanentes"},
          Caso{728, "el router no admite más puertos abiertos"},
          // miniupnpc's own failures: no answer it could read.
          Caso{-3, "el router no ha contestado"}, Caso{-4, "el router ha respondido algo que no se entiende"},
          Caso{-1, "el router ha respondido algo que no se entiende"},
          // A code outside the table still says what it is.
          Caso{799, "el router ha rechazado la petición (error 799)"}})
        EXPECT_EQ(MotivoErrorUpnp(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
}

// ---- The program's side ----

class SinModulo : public testing::Test {
protected:
    MapeoDeModulo mapeo{[](QString& motivo) -> ModuloRed* {
        motivo = QStringLiteral("no se encuentra el módulo de red");
        return nullptr;
    }};
};

TEST_F(SinModulo, LaRespuestaLlegaDespuesUnaVezYDiceQueNoSeAbre) {
    int veces = 0;
    ResultadoMapeo visto;
    auto licencia = mapeo.Abrir(34567, [&](const ResultadoMapeo& r) {
        ++veces;
        visto = r;
    });
    // Never from inside Abrir: the caller is still setting up.
    EXPECT_EQ(veces, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return veces > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(veces, 1);
    EXPECT_FALSE(visto.Abierto);
    EXPECT_EQ(visto.Motivo, "no se encuentra el módulo de red");
}

TEST_F(SinModulo, NadaLlegaTrasSoltarLaLicencia) {
    bool llamado = false;
    mapeo.Abrir(34567, [&](const ResultadoMapeo&) { llamado = true; }).reset();
    QTest::qWait(50);
    EXPECT_FALSE(llamado);
}

}  // namespace
