/*
 * Checks both directions of the invitation link: LeerInvitacion, which turns text into address,
 * port, tag and extensions number, and TextoInvitacion, which writes such a link. Two tables feed
 * the parameterised tests, one of links that must yield their parts and one of links that must be
 * refused with an exact reason. The single tests after them cover the longest name, a different
 * list of tags, the extensions suffix, and writing followed by reading. A reading carries either a
 * value or a reason, so the tests look at Valor before touching its fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/invitacion.h"

using namespace quintaval;

namespace {

// The order matters as well as the contents: the refusal of an unknown tag lists these joined by
// commas, so adding, removing or reordering one changes the text expected by JuegoDesconocido,
// JuegoEnMinusculas and JuegoCodificado.
const std::vector<std::string> Etiquetas = {"TER", "BAR", "MES", "EST", "AJE"};

struct CasoBueno {
    // Becomes the last part of the test's name in GoogleTest, so it must be unique in its table
    // and hold just letters, digits or underscores; this table passes it on unchanged.
    const char* nombre;
    const char* texto;
    // The address as the reader must return it, which for IPv6 means without the brackets of the
    // link: [::1] gives ::1.
    const char* direccion;
    int puerto;
    const char* etiqueta;
};

class InvitacionBuena : public testing::TestWithParam<CasoBueno> {};

TEST_P(InvitacionBuena, DaSusTresPartes) {
    const LecturaInvitacion l = LeerInvitacion(GetParam().texto, Etiquetas);
    // ASSERT rather than EXPECT, because the lines below dereference Valor; a refused link ends
    // the test here and prints the reason instead of reading an empty value.
    ASSERT_TRUE(l.Valor) << l.Motivo;
    EXPECT_EQ(l.Valor->Direccion, GetParam().direccion);
    EXPECT_EQ(l.Valor->Puerto, GetParam().puerto);
    EXPECT_EQ(l.Valor->Etiqueta, GetParam().etiqueta);
}

// Ports 1 and 65535 are the two ends of the accepted range. The scheme matches in any mix of case,
// a name may start with a digit, and addresses come back as written: the long IPv6 form is not
// shortened and the zone after the percent sign is kept.
INSTANTIATE_TEST_SUITE_P(
    Invitacion, InvitacionBuena,
    testing::Values(
        CasoBueno{"IPv4", "quintaval://192.168.1.20:34567/TER", "192.168.1.20", 34567, "TER"},
        CasoBueno{"PuertosExtremos", "quintaval://10.0.0.1:1/BAR", "10.0.0.1", 1, "BAR"},
        CasoBueno{"PuertoMaximo", "quintaval://0.0.0.0:65535/AJE", "0.0.0.0", 65535, "AJE"},
        CasoBueno{"Nombre", "quintaval://casa-de-ana.local:4000/MES", "casa-de-ana.local", 4000, "MES"},
        CasoBueno{"NombreDeUnaEtiqueta", "quintaval://localhost:4000/EST", "localhost", 4000, "EST"},
        CasoBueno{"NombreQueEmpiezaPorCifra", "quintaval://3com.example:4000/EST", "3com.example", 4000, "EST"},
        CasoBueno{"EsquemaEnMayusculas", "QuintaVal://ana.example:4000/TER", "ana.example", 4000, "TER"},
        CasoBueno{"IPv6", "quintaval://[::1]:4000/TER", "::1", 4000, "TER"},
        CasoBueno{"IPv6Completa", "quintaval://[2001:db8:0:0:0:0:0:1]:4000/BAR", "2001:db8:0:0:0:0:0:1", 4000, "BAR"},
        CasoBueno{"IPv6ConZona", "quintaval://[fe80::1%eth0]:4000/AJE", "fe80::1%eth0", 4000, "AJE"},
        CasoBueno{"IPv6ConIPv4", "quintaval://[::ffff:192.0.2.1]:4000/TER", "::ffff:192.0.2.1", 4000, "TER"}),
    [](const testing::TestParamInfo<CasoBueno>& i) { return std::string(i.param.nombre); });

struct CasoMalo {
    const char* nombre;
    // A std::string, not a const char*, since the Nulo case holds a zero byte that a C string
    // would end at. Its explicit length of 33 is the 32 visible characters plus that byte. Other
    // cases are built by joining repeated letters.
    std::string texto;
    const char* motivo;
};

class InvitacionMala : public testing::TestWithParam<CasoMalo> {};

TEST_P(InvitacionMala, SeRechazaDiciendoPorQue) {
    const LecturaInvitacion l = LeerInvitacion(GetParam().texto, Etiquetas);
    EXPECT_FALSE(l.Valor);
    // Compared even if the check above fails, so a report shows both. The full text must match,
    // which makes any rewording of a message a change to this table too.
    EXPECT_EQ(l.Motivo, GetParam().motivo);
}

// Shared by the cases where a port is present but unusable; an absent or empty port has its own
// reason, "falta el puerto".
const char* const PuertoMalo = "el puerto debe ser un número entre 1 y 65535";
const char* const DireccionMala = "la dirección no es válida";

// Many cases sit one step past a limit: port 65536, a label of 64 letters, an IPv6 address of
// seven or nine groups. Some also fix which reason wins when several could apply: with a question
// mark before the tag, as in 4000?extensiones=1/TER, the mark is reported and not the port. Tags
// are compared with case and without undoing percent escapes. After the question mark, extensiones
// with 0, nothing or 12345 is refused, as is anything following extensiones=1.
INSTANTIATE_TEST_SUITE_P(
    Invitacion, InvitacionMala,
    testing::Values(
        CasoMalo{"Vacia", "", "no empieza por quintaval://"},
        CasoMalo{"OtroEsquema", "http://ana.example:4000/TER", "no empieza por quintaval://"},
        CasoMalo{"SinBarras", "quintaval:ana.example:4000/TER", "no empieza por quintaval://"},
        CasoMalo{"PuertoCero", "quintaval://ana.example:0/TER", PuertoMalo},
        CasoMalo{"PuertoDemasiadoAlto", "quintaval://ana.example:65536/TER", PuertoMalo},
        CasoMalo{"PuertoEnorme", "quintaval://ana.example:99999999999999999999/TER", PuertoMalo},
        CasoMalo{"PuertoConLetras", "quintaval://ana.example:40a0/TER", PuertoMalo},
        CasoMalo{"PuertoNegativo", "quintaval://ana.example:-4000/TER", PuertoMalo},
        CasoMalo{"PuertoVacio", "quintaval://ana.example:/TER", "falta el puerto"},
        CasoMalo{"SinPuerto", "quintaval://ana.example/TER", "falta el puerto"},
        CasoMalo{"IPv6SinPuerto", "quintaval://[::1]/TER", "falta el puerto"},
        CasoMalo{"SinDireccion", "quintaval://:4000/TER", "falta la dirección"},
        CasoMalo{"SinNada", "quintaval://", "falta la dirección"},
        CasoMalo{"SinJuego", "quintaval://ana.example:4000", "falta el juego"},
        CasoMalo{"JuegoVacio", "quintaval://ana.example:4000/", "falta el juego"},
        CasoMalo{"JuegoDesconocido", "quintaval://ana.example:4000/XYZ",
                 "el juego «XYZ» no es ninguno de estos: TER, BAR, MES, EST, AJE"},
        CasoMalo{"JuegoEnMinusculas", "quintaval://ana.example:4000/ter",
                 "el juego «ter» no es ninguno de estos: TER, BAR, MES, EST, AJE"},
        CasoMalo{"JuegoCodificado", "quintaval://ana.example:4000/%54ER",
                 "el juego «%54ER» no es ninguno de estos: TER, BAR, MES, EST, AJE"},
        CasoMalo{"OtraParte", "quintaval://ana.example:4000/TER/BAR", "sobra texto después del juego"},
        CasoMalo{"BarraFinal", "quintaval://ana.example:4000/TER/", "sobra texto después del juego"},
        CasoMalo{"Consulta", "quintaval://ana.example:4000/TER?x=1", "no admite «?» ni «#»"},
        CasoMalo{"Fragmento", "quintaval://ana.example:4000/TER#x", "no admite «?» ni «#»"},
        CasoMalo{"ExtensionesCero", "quintaval://ana.example:4000/TER?extensiones=0", "no admite «?» ni «#»"},
        CasoMalo{"ExtensionesVacias", "quintaval://ana.example:4000/TER?extensiones=", "no admite «?» ni «#»"},
        CasoMalo{"ExtensionesEnormes", "quintaval://ana.example:4000/TER?extensiones=12345", "no admite «?» ni «#»"},
        CasoMalo{"ExtensionesYFragmento", "quintaval://ana.example:4000/TER?extensiones=1#x", "no admite «?» ni «#»"},
        CasoMalo{"ExtensionesYMas", "quintaval://ana.example:4000/TER?extensiones=1&x=2", "no admite «?» ni «#»"},
        CasoMalo{"ConsultaAntesDelJuego", "quintaval://ana.example:4000?extensiones=1/TER", "no admite «?» ni «#»"},
        CasoMalo{"Espacio", "quintaval://ana.example:4000/TER ", "contiene caracteres no permitidos"},
        CasoMalo{"SaltoDeLinea", "quintaval://ana.example:4000/TER\nBAR", "contiene caracteres no permitidos"},
        CasoMalo{"Nulo", std::string("quintaval://ana.example:4000/TER\0", 33), "contiene caracteres no permitidos"},
        CasoMalo{"Escape", "quintaval://ana\x1b[2J.example:4000/TER", "contiene caracteres no permitidos"},
        CasoMalo{"NoAscii", "quintaval://añá.example:4000/TER", "contiene caracteres no permitidos"},
        CasoMalo{"Demasiado larga", "quintaval://" + std::string(300, 'a') + ":4000/TER", "es demasiado larga"},
        CasoMalo{"Usuario", "quintaval://ana@ana.example:4000/TER", DireccionMala},
        CasoMalo{"Subrayado", "quintaval://ana_b.example:4000/TER", DireccionMala},
        CasoMalo{"Punto final", "quintaval://ana.example.:4000/TER", DireccionMala},
        CasoMalo{"EtiquetaVacia", "quintaval://ana..example:4000/TER", DireccionMala},
        CasoMalo{"GuionDelante", "quintaval://-ana.example:4000/TER", DireccionMala},
        CasoMalo{"EtiquetaDe64", "quintaval://" + std::string(64, 'a') + ".example:4000/TER", DireccionMala},
        CasoMalo{"IPv4Corta", "quintaval://127.1:4000/TER", DireccionMala},
        CasoMalo{"IPv4Fuera", "quintaval://192.168.1.256:4000/TER", DireccionMala},
        CasoMalo{"IPv4Octal", "quintaval://010.0.0.1:4000/TER", DireccionMala},
        CasoMalo{"IPv4Numero", "quintaval://2130706433:4000/TER", DireccionMala},
        CasoMalo{"IPv6SinCorchetes", "quintaval://::1:4000/TER", "una dirección IPv6 va entre corchetes"},
        CasoMalo{"CorcheteSinCerrar", "quintaval://[::1:4000/TER", DireccionMala},
        CasoMalo{"CorchetesVacios", "quintaval://[]:4000/TER", DireccionMala},
        CasoMalo{"NombreEntreCorchetes", "quintaval://[ana.example]:4000/TER", DireccionMala},
        CasoMalo{"IPv6DosVecesDoble", "quintaval://[1::2::3]:4000/TER", DireccionMala},
        CasoMalo{"IPv6TresDosPuntos", "quintaval://[1:::3]:4000/TER", DireccionMala},
        CasoMalo{"IPv6NueveGrupos", "quintaval://[1:2:3:4:5:6:7:8:9]:4000/TER", DireccionMala},
        CasoMalo{"IPv6SieteGrupos", "quintaval://[1:2:3:4:5:6:7]:4000/TER", DireccionMala},
        CasoMalo{"IPv6GrupoLargo", "quintaval://[12345::1]:4000/TER", DireccionMala},
        CasoMalo{"IPv6ZonaVacia", "quintaval://[fe80::1%]:4000/TER", DireccionMala},
        CasoMalo{"IPv6ZonaRara", "quintaval://[fe80::1%eth/0]:4000/TER", DireccionMala},
        CasoMalo{"IPv6ConIPv4Delante", "quintaval://[1.2.3.4::1]:4000/TER", DireccionMala},
        CasoMalo{"TrasCorchete", "quintaval://[::1]x:4000/TER", DireccionMala}),
    [](const testing::TestParamInfo<CasoMalo>& i) {
        std::string nombre = i.param.nombre;
        // GoogleTest does not accept spaces in parameter names, and two cases here have them:
        // "Punto final" is registered as Puntofinal.
        std::erase(nombre, ' ');
        return nombre;
    });

TEST(Invitacion, UnNombreDe253CaracteresCabe) {
    // Four labels of 63 and one letter: the longest name there is, still within the link's limit.
    const std::string nombre =
        std::string(63, 'a') + '.' + std::string(63, 'b') + '.' + std::string(63, 'c') + '.' + std::string(61, 'd');
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 = 253, dots included. The whole link is then 12 + 253 + 6 + 4
    // = 275 characters, so the length limit must admit that, while the 321 of the "Demasiado
    // larga" case must stay outside it.
    ASSERT_EQ(nombre.size(), 253u);
    const LecturaInvitacion l = LeerInvitacion("quintaval://" + nombre + ":65535/TER", Etiquetas);
    ASSERT_TRUE(l.Valor) << l.Motivo;
    EXPECT_EQ(l.Valor->Direccion, nombre);
}

// The valid tags come from the caller's list alone: with just ECO in it, TER is refused although
// the other tests accept it.
TEST(Invitacion, LasEtiquetasLasDaQuienLee) {
    const std::vector<std::string> otras = {"ECO"};
    EXPECT_TRUE(LeerInvitacion("quintaval://ana.example:4000/ECO", otras).Valor);
    EXPECT_FALSE(LeerInvitacion("quintaval://ana.example:4000/TER", otras).Valor);
}

TEST(Invitacion, DiceSiElServidorHablaLasExtensiones) {
    const LecturaInvitacion vieja = LeerInvitacion("quintaval://ana.example:4000/BAR", Etiquetas);
    ASSERT_TRUE(vieja.Valor);
    // A link with no suffix still reads correctly and counts as 0, which is how links without
    // extensions stay valid.
    EXPECT_EQ(vieja.Valor->Extensiones, 0);
    const std::string texto = TextoInvitacion("::1", 4000, "BAR", 1);
    // The writer adds the brackets that an IPv6 address needs, since its colons would otherwise
    // run into the one before the port, and puts the extensions number after the tag.
    EXPECT_EQ(texto, "quintaval://[::1]:4000/BAR?extensiones=1");
    const LecturaInvitacion nueva = LeerInvitacion(texto, Etiquetas);
    ASSERT_TRUE(nueva.Valor) << nueva.Motivo;
    EXPECT_EQ(nueva.Valor->Direccion, "::1");
    EXPECT_EQ(nueva.Valor->Etiqueta, "BAR");
    EXPECT_EQ(nueva.Valor->Extensiones, 1);
}

TEST(Invitacion, LoEscritoSeLeeIgual) {
    // Only the first element names std::pair; the list takes its type from it, so the rest can be
    // plain braces. Each pair is the bare address and the exact link it must produce.
    for (auto [direccion, texto] : {std::pair{"192.0.2.7", "quintaval://192.0.2.7:4321/BAR"},
                                    {"ana.example", "quintaval://ana.example:4321/BAR"},
                                    {"::1", "quintaval://[::1]:4321/BAR"},
                                    {"fe80::1%eth0", "quintaval://[fe80::1%eth0]:4321/BAR"}}) {
        // Called without the fourth argument, the writer adds no extensiones suffix. Checking the
        // text before reading it back catches a mistake that writer and reader might share, which
        // a round trip alone would hide.
        EXPECT_EQ(TextoInvitacion(direccion, 4321, "BAR"), texto);
        const LecturaInvitacion l = LeerInvitacion(TextoInvitacion(direccion, 4321, "BAR"), Etiquetas);
        ASSERT_TRUE(l.Valor) << direccion << ": " << l.Motivo;
        EXPECT_EQ(l.Valor->Direccion, direccion);
        EXPECT_EQ(l.Valor->Puerto, 4321);
        EXPECT_EQ(l.Valor->Etiqueta, "BAR");
    }
}

}  // namespace
