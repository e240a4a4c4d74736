// Files written whole or not at all, and read only when they are plain files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ficheros.h"
#include "support/disco_pequeno.h"
#include "support/tuberia.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Short enough, at 34 bytes, to be read whole under the 64-byte limit used further down. The line
// endings are compared too, as the helpers open files without text translation.
const QByteArray Anterior = "4r3/8/8/8/8/8/4P3/4R3/N - - 0 12\r\n";
const QByteArray Nuevo = "tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT/B RDrd - 1 1\r\n";

// An empty optional means the file could not be opened, which keeps a missing file apart from an
// empty one.
std::optional<QByteArray> Contenido(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

// Writes with plain QFile rather than the function under test, so a starting state does not depend
// on it.
void Poner(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(contenido), contenido.size());
}

// Whatever fails, no copy written aside is left behind.
QStringList Entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

class SinFalloSimulado : public testing::Test {
protected:
    // The simulated fault is set through a free function and not held by the fixture, so it is
    // cleared after every test, including those that stop at a failed assertion. Otherwise it
    // could reach the next test.
    void TearDown() override { SimularFalloEscritura(FalloEscritura::Ninguno); }
    QTemporaryDir carpeta;
};

}  // namespace

using EscribirFicheroEntero = SinFalloSimulado;

TEST_F(EscribirFicheroEntero, CreaYReemplazaElArchivo) {
    const QString ruta = carpeta.filePath(QStringLiteral("partida.fen"));
    EXPECT_TRUE(EscribirFichero(ruta, Anterior).Hecha);
    EXPECT_EQ(Contenido(ruta), Anterior);
    const ResultadoEscritura r = EscribirFichero(ruta, Nuevo);
    EXPECT_TRUE(r.Hecha);
    EXPECT_TRUE(r.Motivo.isEmpty());
    EXPECT_EQ(Contenido(ruta), Nuevo);
    // The file is alone in its folder after two saves, so no temporary copy remains.
    EXPECT_EQ(Entradas(carpeta.path()), QStringList{QStringLiteral("partida.fen")});
}

struct CasoFallo {
    const char* nombre;
    FalloEscritura fallo;
    bool habiaArchivo;
};

// The parameter comes from WithParamInterface because the base fixture already derives from
// testing::Test; TestWithParam would bring in a second one.
class FalloAlEscribir : public SinFalloSimulado, public testing::WithParamInterface<CasoFallo> {};

TEST_P(FalloAlEscribir, DejaElArchivoComoEstabaYDiceQueNoSeHaEscrito) {
    const QString ruta = carpeta.filePath(QStringLiteral("partida.fen"));
    if (GetParam().habiaArchivo) Poner(ruta, Anterior);
    // The fault is set only once the earlier file is in place, so it acts on the save being
    // tested.
    SimularFalloEscritura(GetParam().fallo);
    const ResultadoEscritura r = EscribirFichero(ruta, Nuevo);
    EXPECT_FALSE(r.Hecha);
    EXPECT_FALSE(r.Motivo.isEmpty());
    if (GetParam().habiaArchivo) {
        EXPECT_EQ(Contenido(ruta), Anterior);
        EXPECT_EQ(Entradas(carpeta.path()), QStringList{QStringLiteral("partida.fen")});
    } else {
        // With no earlier file, a failed save must leave the folder empty: neither a partial
        // target nor a copy.
        EXPECT_EQ(Entradas(carpeta.path()), QStringList());
    }
}

// The fault strikes either while the bytes are written or when the finished copy takes the final
// name, each with and without an earlier file to protect.
INSTANTIATE_TEST_SUITE_P(Fallos, FalloAlEscribir,
                         testing::Values(CasoFallo{"EscrituraCortada", FalloEscritura::Escribir, true},
                                         CasoFallo{"EscrituraCortadaSinArchivoPrevio", FalloEscritura::Escribir, false},
                                         CasoFallo{"RenombradoFallido", FalloEscritura::Confirmar, true},
                                         CasoFallo{"RenombradoFallidoSinArchivoPrevio", FalloEscritura::Confirmar,
                                                   false}),
                         [](const testing::TestParamInfo<CasoFallo>& i) { return std::string(i.param.nombre); });

TEST_F(EscribirFicheroEntero, DiceEnCastellanoPorQueNoSePuedeCrear) {
    const QString sinCarpeta = carpeta.filePath(QStringLiteral("no/existe.fen"));
    const ResultadoEscritura r = EscribirFichero(sinCarpeta, Nuevo);
    EXPECT_FALSE(r.Hecha);
    // The reason names the missing folder, "no", and not the file that was asked for, in the
    // separators of the platform.
    EXPECT_EQ(r.Motivo,
              QStringLiteral("la carpeta %1 no existe").arg(QDir::toNativeSeparators(carpeta.filePath("no"))));

    const QString esCarpeta = carpeta.filePath(QStringLiteral("carpeta.fen"));
    ASSERT_TRUE(QDir().mkpath(esCarpeta));
    EXPECT_EQ(EscribirFichero(esCarpeta, Nuevo).Motivo, QStringLiteral("ese nombre es el de una carpeta"));
    // The refused save must not have replaced the folder with a file.
    EXPECT_TRUE(QFileInfo(esCarpeta).isDir());
}

// The fault as it happens: a small disk filled up after the first save.
TEST(EscribirFicheroEnDiscoLleno, DejaElArchivoAnteriorByteAByte) {
    DiscoPequeno disco;
    // Where the small disk cannot be mounted the test is skipped with the reason, as nothing could
    // be learnt there.
    if (!disco.Montado()) GTEST_SKIP() << "sin disco pequeño: " << disco.Motivo().toStdString();
    const QString ruta = disco.Ruta(QStringLiteral("partida.fen"));
    ASSERT_TRUE(EscribirFichero(ruta, Anterior).Hecha);
    // The disk is filled after the first save, so that there is a good file to lose. The filling
    // stays as "relleno" in the listing below.
    ASSERT_TRUE(disco.Llenar());
    const ResultadoEscritura r = EscribirFichero(ruta, Nuevo);
    EXPECT_FALSE(r.Hecha);
    EXPECT_EQ(r.Motivo, QStringLiteral("no queda espacio libre en el disco"));
    EXPECT_EQ(Contenido(ruta), Anterior);
    EXPECT_EQ(Entradas(disco.Ruta(QStringLiteral("."))),
              (QStringList{QStringLiteral("partida.fen"), QStringLiteral("relleno")}));
}

// ---- Reading ----

struct CasoLectura {
    const char* nombre;
    // What stands at the path: "archivo", "vacio", "grande", "nada", "carpeta", "tuberia", "dispositivo", "enlace".
    const char* que;
    // An empty optional means the path was refused; an empty array means a file was read and had
    // nothing in it.
    std::optional<QByteArray> leido;
};

class LeerSoloArchivos : public testing::TestWithParam<CasoLectura> {};

TEST_P(LeerSoloArchivos, LeeElPrincipioDeUnArchivoYNadaDeLoDemas) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QString ruta = carpeta.filePath(QStringLiteral("partida.fen"));
    const std::string que = GetParam().que;
    // Filled in only for the pipe case, and declared here so that the pipe outlives the branch
    // that makes it and still exists during the read.
    std::optional<Tuberia> tuberia;
    if (que == "archivo" || que == "enlace") Poner(ruta, Anterior);
    if (que == "vacio") Poner(ruta, {});
    // This file has 64 + 34 = 98 bytes, so a limit of 64 returns just the sevens and nothing of
    // the rest.
    if (que == "grande") Poner(ruta, QByteArray(64, '7') + Anterior);
    if (que == "carpeta") {
        ASSERT_TRUE(QDir().mkpath(ruta));
    }
    if (que == "tuberia") {
        ASSERT_TRUE(tuberia.emplace(ruta).Creada());
    }
    // This device delivers zeros without end, so it has to be refused by its kind and not by its
    // length.
    if (que == "dispositivo") ruta = QStringLiteral("/dev/zero");
    if (que == "enlace") {
        const QString enlace = carpeta.filePath(QStringLiteral("enlace.fen"));
        ASSERT_TRUE(QFile::link(ruta, enlace));
        // The path read is now the link, which must be followed to the plain file behind it.
        ruta = enlace;
    }
    // For "nada" no branch above has created anything. Opening a pipe to read normally waits for a
    // writer, and none exists here, so a blocking open would hang this line.
    EXPECT_EQ(LeerFicheroRegular(ruta, 64), GetParam().leido);
}

INSTANTIATE_TEST_SUITE_P(Lectura, LeerSoloArchivos,
                         testing::Values(CasoLectura{"Archivo", "archivo", Anterior},
                                         CasoLectura{"Vacio", "vacio", QByteArray()},
                                         CasoLectura{"SoloHastaElLimite", "grande", QByteArray(64, '7')},
                                         CasoLectura{"NoExiste", "nada", std::nullopt},
                                         CasoLectura{"Carpeta", "carpeta", std::nullopt},
                                         CasoLectura{"TuberiaSinEsperarEscritor", "tuberia", std::nullopt},
                                         CasoLectura{"DispositivoSinFin", "dispositivo", std::nullopt},
                                         CasoLectura{"EnlaceAUnArchivo", "enlace", Anterior}),
                         [](const testing::TestParamInfo<CasoLectura>& i) { return std::string(i.param.nombre); });
