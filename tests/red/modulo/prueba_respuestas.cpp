// What the network says about a server, before it is shown or connected to:
// plain text of bounded length, a usable address and port, the TXT records read
// strictly; and the list of servers of one game kept from it.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/descubrimiento.h"
#include "red/modulo/respuesta_red.h"
#include "support/descubrimiento_guion.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Builds hand-made network answers and checks what the reader and the list of servers make of
// them. The tests of LeerRespuesta start from the one good answer made here, spoil a single part
// of it and look at the result: a bad address, port or name drops the whole answer, while a bad
// TXT value only leaves its own field empty or zero. The list tests share one scripted discovery
// between the test and ServidoresEncontrados, so that an appearance or a departure is played on
// one side and read back on the other. The tests lean on Normal being accepted, so a change to it
// can break tests about something else.
RespuestaRed Normal() {
    RespuestaRed r;
    r.Nombre = "Quintaval en pc-ana";
    r.Tipo = "_quintaval._tcp";
    r.Dominio = "local";
    r.Equipo = "pc-ana.local";
    r.Direccion = QStringLiteral("192.168.1.5");
    r.Interfaz = QStringLiteral("eth0");
    r.Puerto = 34567;
    r.Txt = {"protocolo=1", "version=0.1", "juego=TER"};
    return r;
}

}  // namespace

TEST(RespuestaDeRed, UnaRespuestaNormalSeLeeEntera) {
    const auto s = LeerRespuesta(Normal());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Nombre, QStringLiteral("Quintaval en pc-ana"));
    EXPECT_EQ(s->Equipo, QStringLiteral("pc-ana.local"));
    EXPECT_EQ(s->Direccion, QStringLiteral("192.168.1.5"));
    EXPECT_EQ(s->Puerto, 34567);
    EXPECT_EQ(s->Juego, QStringLiteral("TER"));
    EXPECT_EQ(s->Version, QStringLiteral("0.1"));
    EXPECT_EQ(s->Protocolo, 1);
    // One key per announcement, the same whatever interface it came by.
    RespuestaRed otra = Normal();
    otra.Interfaz = QStringLiteral("wlan0");
    otra.Direccion = QStringLiteral("10.0.0.9");
    EXPECT_EQ(LeerRespuesta(otra)->Clave, s->Clave);
    // `otra` already has another interface and address and kept its key, so the name is the only
    // thing that can make the key differ here.
    otra.Nombre = "Quintaval en pc-beto";
    EXPECT_NE(LeerRespuesta(otra)->Clave, s->Clave);
}

// ---- Addresses and ports ----

struct CasoDireccion {
    const char* direccion;
    const char* interfaz;
    // An int rather than a 16-bit port, so that the cases can carry -1 and 65536, which must be
    // refused and not wrapped into range.
    int puerto;
    const char* esperada;  // nullptr: the answer is dropped
};

class DireccionDeRed : public testing::TestWithParam<CasoDireccion> {};

// Each case replaces the address, the interface and the port together and keeps the good name and
// TXT, so a dropped answer can only come from those three.
TEST_P(DireccionDeRed, SoloSeAceptaLoQueSePuedeConectar) {
    const CasoDireccion& c = GetParam();
    RespuestaRed r = Normal();
    r.Direccion = QString::fromUtf8(c.direccion);
    r.Interfaz = QString::fromUtf8(c.interfaz);
    r.Puerto = c.puerto;
    const auto s = LeerRespuesta(r);
    if (!c.esperada) {
        // The message is evaluated only when the check fails, which is just when `s` holds a
        // server, so the dereference is never reached on an empty result.
        EXPECT_FALSE(s) << s->Direccion.toStdString();
        return;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Direccion, QString::fromUtf8(c.esperada));
}

INSTANTIATE_TEST_SUITE_P(
    RespuestaDeRed, DireccionDeRed,
    testing::Values(
        CasoDireccion{"10.0.0.9", "eth0", 1, "10.0.0.9"}, CasoDireccion{"2001:db8::5", "eth0", 65535, "2001:db8::5"},
        // Link-local IPv6 only with its interface, and only a plain one.
        CasoDireccion{"fe80::1", "eth0", 34567, "fe80::1%eth0"}, CasoDireccion{"fe80::1", "7", 34567, "fe80::1%7"},
        CasoDireccion{"fe80::1", "", 34567, nullptr}, CasoDireccion{"fe80::1", "eth0;x", 34567, nullptr},
        CasoDireccion{"fe80::1", "una-interfaz-larguisima", 34567, nullptr},
        // A scope is ours to add, never the network's.
        CasoDireccion{"fe80::1%lo", "eth0", 34567, nullptr}, CasoDireccion{"10.0.0.9", "eth0", 0, nullptr},
        CasoDireccion{"10.0.0.9", "eth0", 65536, nullptr}, CasoDireccion{"10.0.0.9", "eth0", -1, nullptr},
        CasoDireccion{"", "eth0", 34567, nullptr}, CasoDireccion{"pc-ana.local", "eth0", 34567, nullptr},
        CasoDireccion{"224.0.0.251", "eth0", 34567, nullptr}, CasoDireccion{"ff02::fb", "eth0", 34567, nullptr},
        CasoDireccion{"0.0.0.0", "eth0", 34567, nullptr}, CasoDireccion{"::", "eth0", 34567, nullptr},
        CasoDireccion{"255.255.255.255", "eth0", 34567, nullptr}));

// ---- Names ----

struct CasoTexto {
    // Raw bytes and not a QString, because some cases are not valid UTF-8 and the decoding is part
    // of what is tested.
    QByteArray bytes;
    QString esperado;  // empty for the name: the answer is dropped
};

class NombreDeRed : public testing::TestWithParam<CasoTexto> {};

TEST_P(NombreDeRed, SeMuestraComoTextoLlanoYAcotado) {
    RespuestaRed r = Normal();
    r.Nombre = GetParam().bytes;
    const auto s = LeerRespuesta(r);
    // A name with nothing left to show takes the whole answer with it, so there is no server to
    // compare.
    if (GetParam().esperado.isEmpty()) {
        EXPECT_FALSE(s);
        return;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Nombre, GetParam().esperado);
    // The size is counted in UTF-16 units, not in characters, so an emoji uses up two of the
    // allowed length.
    EXPECT_LE(s->Nombre.size(), MaximoNombreRed);
}

const QString Emoji = QString::fromUtf8("\xF0\x9F\x8E\xB2");  // one character, two UTF-16 units

// The last two cases pin the cut. With 61 letters the emoji ends at unit 63 and is kept, and the b
// after it goes; with 62 letters it would end at unit 64, so it is left out whole and 62 letters
// remain. Only the escape byte of a terminal sequence is removed, so its "[31m" stays as harmless
// text. Some literals are split in two because a hex escape takes in every hex digit that follows,
// and would swallow the e of "evil" or the A of "Ana".
INSTANTIATE_TEST_SUITE_P(
    RespuestaDeRed, NombreDeRed,
    testing::Values(CasoTexto{"Quintaval en Peñíscola", QStringLiteral("Quintaval en Peñíscola")},
                    // Markup stays as typed: the list shows plain text.
                    CasoTexto{"<b>Ana</b> <a href=\"x\">y</a>", QStringLiteral("<b>Ana</b> <a href=\"x\">y</a>")},
                    // Line breaks and tabs become spaces; terminal escapes, bidi overrides and
                    // zero-width characters go.
                    CasoTexto{"Ana\nBeto\tCarla\r", QStringLiteral("Ana Beto Carla")},
                    CasoTexto{"Ana\x1b[31m\xe2\x80\xae"
                              "evil\xe2\x80\x8b",
                              QStringLiteral("Ana[31mevil")},
                    CasoTexto{"\xff\xfe"
                              "Ana",
                              QString(2, QChar::ReplacementCharacter) + QStringLiteral("Ana")},
                    CasoTexto{"   ", QString()}, CasoTexto{"\x01\x02\x1b", QString()}, CasoTexto{"", QString()},
                    CasoTexto{QByteArray(300, 'a'), QString(MaximoNombreRed, u'a')},
                    // Never half a character at the cut.
                    CasoTexto{QByteArray(62, 'a') + Emoji.toUtf8() + "b", QString(62, u'a')},
                    CasoTexto{QByteArray(61, 'a') + Emoji.toUtf8() + "b", QString(61, u'a') + Emoji}));

TEST(RespuestaDeRed, UnNombreDeEquipoLargoSeCorta) {
    RespuestaRed r = Normal();
    // A host name that is too long is shortened and the answer kept; the line break at the end
    // lies beyond the cut and must not show either.
    r.Equipo = QByteArray(2000, 'e') + "\n";
    const auto s = LeerRespuesta(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Equipo, QString(MaximoEquipoRed, u'e'));
}

// ---- TXT records ----

struct CasoTxt {
    QList<QByteArray> txt;
    const char* juego;
    const char* version;
    // Zero stands for a protocol that is missing or badly written.
    int protocolo;
};

class TxtDeRed : public testing::TestWithParam<CasoTxt> {};

TEST_P(TxtDeRed, SeLeeSoloLoQueTieneSuForma) {
    RespuestaRed r = Normal();
    r.Txt = GetParam().txt;
    const auto s = LeerRespuesta(r);
    // However bad the records are, the server itself is kept; only the fields below suffer.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Juego, QString::fromUtf8(GetParam().juego));
    EXPECT_EQ(s->Version, QString::fromUtf8(GetParam().version));
    EXPECT_EQ(s->Protocolo, GetParam().protocolo);
}

// A value is taken whole or not at all: "ter", "TERX" and a T-É-R with an accent all leave the
// game empty instead of being corrected or cut, and a version of 40 digits is not shortened. A
// record with no equals sign, or with nothing before it, gives no value. Leading zeros are allowed
// in the protocol, so 007 reads as 7, but 99999 and -1 give 0.
INSTANTIATE_TEST_SUITE_P(
    RespuestaDeRed, TxtDeRed,
    testing::Values(
        CasoTxt{{}, "", "", 0},
        // Keys are case-insensitive; a key given twice counts the first time.
        CasoTxt{{"JUEGO=BAR", "juego=TER", "Protocolo=2"}, "BAR", "", 2},
        CasoTxt{{"juego=ter", "version=0.1<script>", "protocolo=uno"}, "", "", 0},
        CasoTxt{{"juego=TERX", "version=", "protocolo=99999"}, "", "", 0},
        CasoTxt{{"juego", "=TER", "version=1.2.3+deb12~1", "protocolo=-1"}, "", "1.2.3+deb12~1", 0},
        CasoTxt{{"juego=T\xc3\x89R", QByteArray("version=") + QByteArray(40, '1'), "protocolo=007"}, "", "", 7}));

TEST(RespuestaDeRed, UnTxtInmensoSoloSeLeeAlPrincipio) {
    RespuestaRed r = Normal();
    r.Txt.clear();
    // Well-formed records with unknown keys, enough of them that the valid game added last lies
    // beyond what is read. The empty game below shows that reading stopped before it.
    for (int i = 0; i < 10000; ++i) r.Txt << QByteArray("relleno") + QByteArray::number(i) + "=x";
    r.Txt << "juego=TER";
    const auto s = LeerRespuesta(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Juego, QString());
}

TEST(PreferenciaDireccion, PrimeroIPv4YLaIPv6DeEnlaceLaUltima) {
    const QStringList enOrden{QStringLiteral("10.0.0.9"), QStringLiteral("169.254.3.4"), QStringLiteral("2001:db8::5"),
                              QStringLiteral("fe80::1%eth0"), QStringLiteral("no es una dirección")};
    // Comparing neighbours with a strict less-than settles the whole order. A lower value is
    // preferred, and text that is no address comes after even a link-local one.
    for (qsizetype i = 1; i < enOrden.size(); ++i)
        EXPECT_LT(PreferenciaDireccion(enOrden[i - 1]), PreferenciaDireccion(enOrden[i])) << enOrden[i].toStdString();
}

// ---- The servers of one game ----

class Encontrados : public testing::Test {
protected:
    // Declared before `vistos`, which is built over it: members are made in this order and
    // destroyed in reverse, so the discovery outlives the list that uses it.
    DescubrimientoGuion red;
    ServidoresEncontrados vistos{red, QStringLiteral("TER"), 1};

    std::vector<QString> Nombres() const {
        std::vector<QString> n;
        // The first column holds the server's name, so this gives the order in which the names are
        // shown.
        for (const ElementoLista& e : vistos.Lista().Elementos()) n.push_back(e.Columnas.front());
        return n;
    }
};

TEST_F(Encontrados, LoMasNuevoPrimeroYUnCambioSeQuedaEnSuSitio) {
    int cambios = 0;
    QObject::connect(&vistos.Lista(), &ListaViva::Cambiada, [&] { ++cambios; });
    red.Aparecer(ServidorDePrueba(QStringLiteral("a")));
    red.Aparecer(ServidorDePrueba(QStringLiteral("b")));
    red.Aparecer(ServidorDePrueba(QStringLiteral("c")));
    EXPECT_EQ(Nombres(), (std::vector<QString>{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));

    // The same key with a new address: the entry is replaced where it stands, second of three,
    // instead of moving to the front like a new one.
    ServidorRed movido = ServidorDePrueba(QStringLiteral("b"), QStringLiteral("10.1.1.1"));
    red.Aparecer(movido);
    EXPECT_EQ(Nombres(), (std::vector<QString>{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(vistos.Lista().Elementos()[1].Columnas,
              (QStringList{QStringLiteral("b"), QStringLiteral("b.local"), QStringLiteral("10.1.1.1")}));
    EXPECT_EQ(vistos.Buscar(QStringLiteral("b")), movido);

    // The same news again changes nothing.
    const int antes = cambios;
    red.Aparecer(movido);
    EXPECT_EQ(cambios, antes);

    red.Desaparecer(QStringLiteral("c"));
    EXPECT_EQ(Nombres(), (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_FALSE(vistos.Buscar(QStringLiteral("c")));
}

TEST_F(Encontrados, SoloElMismoJuegoYProtocoloYQuienCambiaDeJuegoSale) {
    red.Aparecer(ServidorDePrueba(QStringLiteral("naval"), QStringLiteral("127.0.0.1"), 1, QStringLiteral("BAR")));
    // Each of these servers fails one condition only: the one before has another game, this one
    // another protocol, and the next no game at all.
    ServidorRed futuro = ServidorDePrueba(QStringLiteral("futuro"));
    futuro.Protocolo = 2;
    red.Aparecer(futuro);
    ServidorRed sinTxt = ServidorDePrueba(QStringLiteral("sin txt"));
    sinTxt.Juego.clear();
    red.Aparecer(sinTxt);
    EXPECT_TRUE(vistos.Vacia());

    red.Aparecer(ServidorDePrueba(QStringLiteral("tres")));
    EXPECT_EQ(vistos.Cuantos(), 1u);
    // The server is already listed, so ignoring the news would leave a stale entry behind; it has
    // to be taken out.
    red.Aparecer(ServidorDePrueba(QStringLiteral("tres"), QStringLiteral("127.0.0.1"), 1, QStringLiteral("AJE")));
    EXPECT_TRUE(vistos.Vacia());
}

TEST_F(Encontrados, UnaInundacionEchaALosMasViejos) {
    // Numbered from 1 so that the survivors can be worked out: with 500 arrivals, 401 to 500
    // remain and 400 is the last one pushed out.
    for (int i = 1; i <= 500; ++i) red.Aparecer(ServidorDePrueba(QStringLiteral("falso %1").arg(i)));
    ASSERT_EQ(vistos.Cuantos(), ServidoresEncontrados::MaximoServidores);
    EXPECT_EQ(vistos.Lista().Elementos().size(), ServidoresEncontrados::MaximoServidores);
    EXPECT_EQ(Nombres().front(), QStringLiteral("falso 500"));
    EXPECT_EQ(Nombres().back(), QStringLiteral("falso 401"));
    EXPECT_FALSE(vistos.Buscar(QStringLiteral("falso 400")));
    // Those that leave make room without bringing the old ones back.
    for (int i = 401; i <= 500; ++i) red.Desaparecer(QStringLiteral("falso %1").arg(i));
    EXPECT_TRUE(vistos.Vacia());
}

TEST_F(Encontrados, ParadaLaBusquedaLaListaQuedaComoEstaba) {
    red.Aparecer(ServidorDePrueba(QStringLiteral("a")));
    vistos.Parar();
    // Stopping ends the search itself, so neither the arrival nor the departure played next can
    // touch the list.
    EXPECT_EQ(red.Busquedas(), 0u);
    red.Aparecer(ServidorDePrueba(QStringLiteral("b")));
    red.Desaparecer(QStringLiteral("a"));
    EXPECT_EQ(Nombres(), std::vector<QString>{QStringLiteral("a")});
}

TEST(EncontradosAlEmpezar, LoQueYaHabiaEnLaRedLlegaAlEmpezarLaBusqueda) {
    DescubrimientoGuion red;
    red.Aparecer(ServidorDePrueba(QStringLiteral("a")));
    ServidoresEncontrados vistos(red, QStringLiteral("TER"), 1);
    // The check waits instead of reading the count at once, so it holds even if servers already
    // known are reported from the event loop.
    ASSERT_TRUE(EsperarHasta([&] { return vistos.Cuantos() == 1; }));
}
