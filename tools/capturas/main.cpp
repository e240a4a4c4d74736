// Usage: capturas [GoogleTest options] [FOLDER]   (default: the project's docs/)
// Writes FOLDER/<game>.png for every game the program registers, and
// FOLDER/batalla_naval_oscuro.png: the naval server window on a dark desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <memory>

#include "aperturas.h"
#include "launcher/juegos.h"
#include "platform/ficheros.h"
#include "support/paleta_oscura.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// Set in main before the tests run; Guardar builds its paths from it.
QString Carpeta;

const std::vector<const DescriptorJuego*>& Juegos() {
    // Registration happens once, on the first call, and has to precede reading the list. Later
    // calls return the same vector, which keeps the indexes used as test parameters valid.
    static const std::vector<const DescriptorJuego*> juegos = [] {
        RegistrarJuegosDelPrograma();
        return JuegosRegistrados();
    }();
    return juegos;
}

// Gives positions in Juegos() rather than descriptors, leaving out games with no `Crear`, as there
// is no window to build for them.
std::vector<size_t> JuegosConVentana() {
    std::vector<size_t> juegos;
    for (size_t i = 0; i < Juegos().size(); ++i)
        if (Juegos()[i]->Crear) juegos.push_back(i);
    return juegos;
}

// "TRES EN RAYA" -> "tres_en_raya", for file and test names.
std::string NombreFichero(const QString& titulo) {
    std::string nombre;
    for (const QChar c : titulo.toLower()) {
        // Only plain letters and digits survive, as GoogleTest names require; an accented letter
        // counts as a separator, and a run of separators gives a single underscore. Two titles
        // that differ only in such characters would get the same name, which GoogleTest rejects.
        const char letra = c.toLatin1();
        if ((letra >= 'a' && letra <= 'z') || (letra >= '0' && letra <= '9'))
            nombre += letra;
        else if (!nombre.empty() && nombre.back() != '_')
            nombre += '_';
    }
    while (!nombre.empty() && nombre.back() == '_') nombre.pop_back();
    return nombre;
}

// Both windows side by side, each under a caption saying whose it is.
QImage Juntar(const QPixmap& servidor, const QString& rotuloServidor, const QPixmap& cliente,
              const QString& rotuloCliente) {
    const int margen = 16;
    const int rotulo = 28;
    // Three margins across and two down, plus the caption strip. Two windows of 400 by 300 give
    // 848 by 360, with the client drawn from x = 432.
    QImage imagen(servidor.width() + cliente.width() + 3 * margen,
                  std::max(servidor.height(), cliente.height()) + 2 * margen + rotulo, QImage::Format_RGB32);
    imagen.fill(QColor(0xe4, 0xe4, 0xe4));
    QPainter pintor(&imagen);
    QFont letra = QApplication::font();
    letra.setBold(true);
    pintor.setFont(letra);
    pintor.setPen(QColor(0x30, 0x30, 0x30));
    const int xCliente = 2 * margen + servidor.width();
    pintor.drawText(QRect(margen, margen, servidor.width(), rotulo), Qt::AlignLeft | Qt::AlignVCenter, rotuloServidor);
    pintor.drawText(QRect(xCliente, margen, cliente.width(), rotulo), Qt::AlignLeft | Qt::AlignVCenter, rotuloCliente);
    pintor.drawPixmap(margen, margen + rotulo, servidor);
    pintor.drawPixmap(xCliente, margen + rotulo, cliente);
    return imagen;
}

// Writes the picture as FOLDER/<nombre>.png and names the file on the output.
void Guardar(const QImage& imagen, const std::string& nombre) {
    const QString fichero = QDir(Carpeta).filePath(QString::fromStdString(nombre) + ".png");
    // Encoded in memory first, so a failure to encode leaves the file on disk untouched.
    QByteArray png;
    QBuffer memoria(&png);
    ASSERT_TRUE(memoria.open(QIODevice::WriteOnly) && imagen.save(&memoria, "PNG"));
    const ResultadoEscritura escrito = EscribirFichero(fichero, png);
    ASSERT_TRUE(escrito.Hecha) << fichero.toStdString() << ": " << escrito.Motivo.toStdString();
    std::printf("%s\n", qPrintable(fichero));
}

// Both windows after the game's opening; null when it could not be played.
std::unique_ptr<DosVentanas> JugarApertura(const DescriptorJuego& juego) {
    // Stays null for a game with no entry, which is then only connected and pictured.
    const capturas::Apertura* apertura = nullptr;
    for (const capturas::Apertura& a : capturas::Aperturas())
        if (a.Titulo == juego.NombreLista) apertura = &a;
    auto d = std::make_unique<DosVentanas>(juego.Crear);
    // The greeting and the game's own script are queued before Conectar, since their dialogs
    // appear while connecting or just after.
    d->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    if (apertura && apertura->Guion) apertura->Guion(*d);
    if (!d->Conectar()) {
        // ASSERT macros need a function returning void, hence the recorded failure and the null
        // result.
        ADD_FAILURE() << "sin conexión";
        return nullptr;
    }
    if (apertura && apertura->Jugar) apertura->Jugar(*d);
    // A failed ASSERT inside `Jugar` returns here as if nothing had happened; without this check a
    // half-played game would be pictured.
    if (testing::Test::HasFatalFailure()) return nullptr;
    QTest::qWait(100);  // the last repaints
    return d;
}

}  // namespace

class Captura : public testing::TestWithParam<size_t> {};

TEST_P(Captura, JuegaLaAperturaYGuardaLasDosVentanas) {
    const DescriptorJuego& juego = *Juegos()[GetParam()];
    const auto d = JugarApertura(juego);
    ASSERT_TRUE(d);
    Guardar(Juntar(d->servidor->grab(), QStringLiteral("Servidor: Ana"), d->cliente->grab(),
                   QStringLiteral("Cliente: Luis")),
            NombreFichero(juego.NombreLista));
}

// The naval battle's opening on a dark desktop: the server's window alone.
TEST(CapturaOscura, BatallaNaval) {
    const DescriptorJuego* naval = nullptr;
    for (const DescriptorJuego* juego : Juegos())
        if (juego->NombreLista == QStringLiteral("BATALLA NAVAL")) naval = juego;
    ASSERT_TRUE(naval);
    const QPalette clara = QApplication::palette();
    // Set before the windows exist, so they are created with the dark colours.
    QApplication::setPalette(PaletaOscura());
    const auto d = JugarApertura(*naval);
    if (d) Guardar(d->servidor->grab().toImage(), NombreFichero(naval->NombreLista) + "_oscuro");
    // Restored before the assertion, which would otherwise return early and leave the dark palette
    // for the tests that follow.
    QApplication::setPalette(clara);
    ASSERT_TRUE(d);
}

// GoogleTest evaluates this list while registering the tests, inside InitGoogleTest, so the games
// are registered at that point.
INSTANTIATE_TEST_SUITE_P(Juegos, Captura, testing::ValuesIn(JuegosConVentana()),
                         [](const testing::TestParamInfo<size_t>& i) {
                             return NombreFichero(Juegos()[i.param]->NombreLista);
                         });

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is constructed, so this comes first. A value
    // set by the user is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has removed its own options from argv by now, so what remains in first place
    // is the folder.
    Carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUINTAVAL_DOCS);
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(Carpeta)) {
        std::fprintf(stderr, "No se puede crear la carpeta %s\n", qPrintable(Carpeta));
        return 1;
    }
    return RUN_ALL_TESTS();
}
