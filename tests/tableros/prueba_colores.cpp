// Every kind of cell of every board, found by playing each game's opening in two
// windows, read back in the desktop's light palette and in dark ones: the light
// look stays the design's, the dark ones read at 4.5:1, and the keyboard's mark
// stands out from every cell in all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "aperturas.h"
#include "games/ajedrez/controles_aje.h"
#include "games/batalla_naval/controles_bar.h"
#include "games/estratega/form_estratega.h"
#include "games/tres_en_raya/form_ter.h"
#include "launcher/juegos.h"
#include "platform/rejilla.h"
#include "support/paleta_oscura.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// WCAG relative luminance and contrast ratio.
double Luminancia(const QColor& color) {
    const auto canal = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(color.redF()) + 0.7152 * canal(color.greenF()) + 0.0722 * canal(color.blueF());
}

double Contraste(const QColor& a, const QColor& b) {
    const double la = Luminancia(a);
    const double lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour of today's light design: fixed, or a role of the desktop's palette.
struct Disenado {
    QColor fijo;
    QPalette::ColorRole papel = QPalette::NoRole;
    QColor En(const QPalette& p) const { return papel == QPalette::NoRole ? fijo : p.color(QPalette::Active, papel); }
};
Disenado Rgb(int r, int g, int b) { return {QColor(r, g, b)}; }
Disenado Papel(QPalette::ColorRole papel) { return {QColor(), papel}; }

// One kind of cell (or the fleet box) as found on a board.
struct Tipo {
    std::string nombre;
    Rejilla* rejilla = nullptr;  // null for a text box
    int fila = 0, columna = 0;
    QPlainTextEdit* caja = nullptr;
    Disenado texto, fondo;  // in the light palette
    bool conTexto = true;   // false: nothing written, only the ground counts
    bool oculto = false;    // a mark written in the ground's colour on purpose
    bool foco = false;      // the keyboard can stand on it

    QColor Texto() const {
        return caja ? caja->palette().color(QPalette::Active, QPalette::Text) : rejilla->ColorTextoVisto(fila, columna);
    }
    QColor Fondo() const {
        return caja ? caja->palette().color(QPalette::Active, QPalette::Base) : rejilla->ColorFondoVisto(fila, columna);
    }
};

// Today's light design below 4.5:1, kept as designed, with the ratio measured
// in the test platform's light palette.
const std::map<std::string, double> ExcepcionesClaras = {
    // The mark just placed keeps its colour on the system's selection colour.
    {"tres en raya: X seleccionada", 1.08},
    // The desktop's own selection pair.
    {"tres en raya: seleccionada vacía", 3.69},
    // Pure red on white.
    {"naval: impacto", 4.00},
    {"naval: barco hundido", 4.00},
    {"naval: impacto en la flota propia", 4.00},
    // White pieces on the two browns.
    {"ajedrez: blanca en casilla oscura", 4.49},
    {"ajedrez: blanca en casilla clara", 2.18},
};

// The desktop switches palette; the windows hear of it through posted events.
void CambiarPaleta(const QPalette& paleta) {
    QApplication::setPalette(paleta);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class ColoresTableros : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { clara_ = QApplication::palette(); }
    void TearDown() override { CambiarPaleta(clara_); }

    bool EmpiezaOscuro() const { return GetParam(); }

    // Plays the game's opening, its windows created in the palette the case starts with.
    std::unique_ptr<DosVentanas> Jugar(const QString& juego) {
        RegistrarJuegosDelPrograma();
        const DescriptorJuego* descriptor = nullptr;
        for (const DescriptorJuego* d : JuegosRegistrados())
            if (d->NombreLista == juego) descriptor = d;
        const capturas::Apertura* apertura = nullptr;
        for (const capturas::Apertura& a : capturas::Aperturas())
            if (a.Titulo == juego) apertura = &a;
        if (!descriptor || !apertura) {
            ADD_FAILURE() << "sin juego " << juego.toStdString();
            return nullptr;
        }
        CambiarPaleta(EmpiezaOscuro() ? oscura_ : clara_);
        auto d = std::make_unique<DosVentanas>(descriptor->Crear);
        d->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        if (apertura->Guion) apertura->Guion(*d);
        if (!d->Conectar()) {
            ADD_FAILURE() << "sin conexión";
            return nullptr;
        }
        if (apertura->Jugar) apertura->Jugar(*d);
        return d;
    }

    // The colours of every kind, in the palette the windows were made in, then
    // as the desktop switches to the other palettes and back.
    void RevisarColores(const std::vector<Tipo>& tipos) {
        ASSERT_FALSE(tipos.empty());
        const QPalette fria = PaletaOscuraFria();
        const std::vector<const QPalette*> orden =
            EmpiezaOscuro() ? std::vector<const QPalette*>{&oscura_, &clara_, &fria, &oscura_}
                            : std::vector<const QPalette*>{&clara_, &oscura_, &fria, &clara_};
        for (size_t i = 0; i < orden.size(); ++i) {
            if (i > 0) CambiarPaleta(*orden[i]);
            if (orden[i] == &clara_)
                RevisarClaras(tipos);
            else
                RevisarOscuras(tipos, orden[i] == &fria ? " (oscura fría)" : " (oscura)");
        }
    }

    void RevisarClaras(const std::vector<Tipo>& tipos) {
        for (const Tipo& t : tipos) {
            SCOPED_TRACE(t.nombre + " (clara)");
            EXPECT_EQ(t.Fondo(), t.fondo.En(clara_));
            if (!t.conTexto) continue;
            EXPECT_EQ(t.Texto(), t.texto.En(clara_));
            const double razon = Contraste(t.Texto(), t.Fondo());
            if (t.oculto) {
                EXPECT_EQ(razon, 1.0);
                continue;
            }
            const auto excepcion = ExcepcionesClaras.find(t.nombre);
            if (excepcion == ExcepcionesClaras.end())
                EXPECT_GE(razon, 4.5);
            else
                EXPECT_NEAR(razon, excepcion->second, 0.005);
        }
    }

    void RevisarOscuras(const std::vector<Tipo>& tipos, const char* paleta) {
        for (const Tipo& t : tipos) {
            SCOPED_TRACE(t.nombre + paleta);
            if (!t.conTexto) continue;
            const double razon = Contraste(t.Texto(), t.Fondo());
            if (t.oculto)
                EXPECT_EQ(razon, 1.0);
            else
                EXPECT_GE(razon, 4.5);
        }
    }

    // The keyboard's mark on each kind it can stand on, in every palette: what
    // focus adds to the cell runs along its four sides at 3:1 from its ground.
    void RevisarMarca(const std::vector<Tipo>& tipos) {
        const struct {
            QPalette paleta;
            const char* nombre;
        } paletas[] = {{clara_, " (clara)"}, {oscura_, " (oscura)"}, {PaletaOscuraFria(), " (oscura fría)"}};
        for (const auto& p : paletas) {
            CambiarPaleta(p.paleta);
            for (const Tipo& t : tipos) {
                if (!t.foco) continue;
                SCOPED_TRACE(t.nombre + p.nombre);
                RevisarMarcaEn(*t.rejilla, t.fila, t.columna);
            }
        }
    }

    void RevisarMarcaEn(Rejilla& rejilla, int fila, int columna) {
        QWidget* ventana = rejilla.window();
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
        rejilla.EstablecerCeldaActual(fila, columna);
        rejilla.DarFoco();
        ASSERT_TRUE(rejilla.hasFocus());
        const QImage con = rejilla.grab().toImage();
        rejilla.clearFocus();
        const QImage sin = rejilla.grab().toImage();
        const QColor fondo = rejilla.ColorFondoVisto(fila, columna);
        const QRect celda = rejilla.RectanguloCelda(fila, columna);
        // Best contrast of a marked pixel within 3 pixels of each side.
        double lados[4] = {0, 0, 0, 0};
        for (int y = celda.top(); y <= celda.bottom(); ++y)
            for (int x = celda.left(); x <= celda.right(); ++x) {
                if (con.pixel(x, y) == sin.pixel(x, y)) continue;
                const double razon = Contraste(con.pixelColor(x, y), fondo);
                const bool cerca[4] = {y - celda.top() < 3, celda.bottom() - y < 3, x - celda.left() < 3,
                                       celda.right() - x < 3};
                for (int i = 0; i < 4; ++i)
                    if (cerca[i]) lados[i] = std::max(lados[i], razon);
            }
        for (const double lado : lados) EXPECT_GE(lado, 3.0);
    }

    QPalette clara_;
    const QPalette oscura_ = PaletaOscura();
};

// A cell of a grid, with its kind's name and its light design.
Tipo Celda(std::string nombre, Rejilla* r, int fila, int columna, Disenado texto, Disenado fondo, bool foco = true) {
    Tipo t;
    t.nombre = std::move(nombre);
    t.rejilla = r;
    t.fila = fila;
    t.columna = columna;
    t.texto = texto;
    t.fondo = fondo;
    t.conTexto = !r->TextoCelda(fila, columna).isEmpty();
    t.foco = foco;
    return t;
}

TEST_P(ColoresTableros, TresEnRaya) {
    auto d = Jugar(QStringLiteral("TRES EN RAYA"));
    ASSERT_TRUE(d);
    Rejilla* s = Controles(d->servidor).FG1;
    Rejilla* c = Controles(d->cliente).FG1;
    // The opening leaves X on 4 and 2, O on 0, and cell 2 current on both sides;
    // the server's keyboard then steps down from it onto an empty cell.
    ASSERT_EQ(c->Fila() * 3 + c->Columna(), 2);
    QTest::keyClick(s, Qt::Key_Down);
    ASSERT_EQ(s->Fila() * 3 + s->Columna(), 5);
    const Disenado negro = Rgb(0, 0, 0);
    std::vector<Tipo> tipos = {
        Celda("tres en raya: X", s, 1, 1, Rgb(255, 0, 0), negro),
        Celda("tres en raya: O", s, 0, 0, Rgb(0, 255, 0), negro),
        Celda("tres en raya: vacía", s, 2, 2, negro, negro),
        Celda("tres en raya: seleccionada vacía", s, 1, 2, Papel(QPalette::HighlightedText),
              Papel(QPalette::Highlight)),
        Celda("tres en raya: X seleccionada", c, 0, 2, Rgb(255, 0, 0), Papel(QPalette::Highlight)),
    };
    tipos[2].oculto = true;
    ASSERT_EQ(s->TextoCelda(2, 2), QStringLiteral("*"));
    RevisarColores(tipos);
    RevisarMarca(tipos);
}

TEST_P(ColoresTableros, BatallaNaval) {
    auto d = Jugar(QStringLiteral("BATALLA NAVAL"));
    ASSERT_TRUE(d);
    // The server's shots: water on J10, a hit on A1, the destroyer C7-D7 sunk
    // and the water around it; the client's fleet shows where they fell.
    Rejilla* mar = Controles(d->servidor).FG1;
    Rejilla* flota = ControlesBAR(d->cliente).FG2;
    ASSERT_EQ(mar->TextoCelda(10, 10), QStringLiteral("Agua"));
    ASSERT_EQ(mar->TextoCelda(1, 1), QStringLiteral("impacto"));
    ASSERT_EQ(mar->TextoCelda(7, 3), QStringLiteral("impacto"));
    ASSERT_EQ(mar->TextoCelda(6, 3), QStringLiteral("Agua"));
    ASSERT_EQ(flota->TextoCelda(1, 1), QStringLiteral("*"));
    ASSERT_FALSE(flota->TextoCelda(1, 2).isEmpty());
    const Disenado base = Papel(QPalette::Base);
    const Disenado texto = Papel(QPalette::Text);
    const Disenado boton = Papel(QPalette::Button);
    const Disenado azul = Rgb(0, 0, 255);
    const Disenado rojo = Rgb(255, 0, 0);
    std::vector<Tipo> tipos = {
        Celda("naval: cabecera de columna", mar, 0, 3, texto, boton, false),
        Celda("naval: cabecera de fila", mar, 7, 0, texto, boton, false),
        Celda("naval: agua", mar, 10, 10, azul, base),
        Celda("naval: impacto", mar, 1, 1, rojo, base),
        Celda("naval: barco hundido", mar, 7, 3, rojo, base),
        Celda("naval: agua junto al hundido", mar, 6, 3, azul, base),
        Celda("naval: vacía", mar, 5, 5, texto, base),
        Celda("naval: cabecera de la flota", flota, 0, 1, texto, boton, false),
        Celda("naval: barco propio", flota, 1, 2, texto, base, false),
        Celda("naval: impacto en la flota propia", flota, 1, 1, rojo, base, false),
        Celda("naval: flota vacía", flota, 10, 10, texto, base, false),
    };
    Tipo caja;
    caja.nombre = "naval: lista de barcos";
    caja.caja = ControlesBAR(d->cliente).TBBarcos;
    caja.texto = texto;
    caja.fondo = Rgb(232, 255, 255);
    ASSERT_FALSE(caja.caja->toPlainText().isEmpty());
    tipos.push_back(caja);
    RevisarColores(tipos);
    RevisarMarca(tipos);
}

// Each edition, each side: its own army by name, the other's hidden, the lakes,
// the empty land and the headers, found by reading the board.
TEST_P(ColoresTableros, Estrategia) {
    for (const QString& juego : {QStringLiteral("Mini-Estratega"), QStringLiteral("Estratega")}) {
        SCOPED_TRACE(juego.toStdString());
        auto d = Jugar(juego);
        ASSERT_TRUE(d);
        std::vector<Tipo> tipos;
        const Disenado base = Papel(QPalette::Base);
        const Disenado negro = Rgb(0, 0, 0);
        const Disenado rojo = Rgb(112, 0, 0);
        const Disenado azul = Rgb(0, 0, 112);
        for (const bool servidor : {true, false}) {
            auto* v = static_cast<FormEstratega*>(servidor ? d->servidor.data() : d->cliente.data());
            Rejilla* r = Controles(v).FG1;
            const auto& ed = v->Ed();
            const std::string lado = servidor ? "rojo: " : "azul: ";
            tipos.push_back(Celda(lado + "cabecera de columna", r, 0, 1, negro, base, false));
            tipos.push_back(Celda(lado + "cabecera de fila", r, 1, 0, negro, base, false));
            std::map<std::string, Tipo> hallados;
            for (int c = 1; c <= ed.NumColumnas; ++c)
                for (int f = 1; f <= ed.NumFilas; ++f) {
                    const QString t = r->TextoCelda(v->FilaRejilla(f), c);
                    const int fila = v->FilaRejilla(f);
                    if (ed.EsAgua(c, f))
                        hallados.emplace(lado + "lago", Celda(lado + "lago", r, fila, c, negro, Rgb(0, 139, 139)));
                    else if (t.isEmpty())
                        hallados.emplace(lado + "vacía", Celda(lado + "vacía", r, fila, c, negro, base));
                    else if (t == QStringLiteral("*"))
                        hallados.emplace(lado + "oculta",
                                         Celda(lado + "oculta", r, fila, c, servidor ? azul : rojo, base));
                    else
                        hallados.emplace(lado + "propia",
                                         Celda(lado + "propia", r, fila, c, servidor ? rojo : azul, base));
                }
            ASSERT_EQ(hallados.size(), 4u);
            for (auto& [nombre, tipo] : hallados) tipos.push_back(tipo);
        }
        RevisarColores(tipos);
        RevisarMarca(tipos);
    }
}

// Both square colours under both piece colours and empty, and the headers, on
// the server's board and on the client's turned one.
TEST_P(ColoresTableros, Ajedrez) {
    auto d = Jugar(QStringLiteral("Ajedrez"));
    ASSERT_TRUE(d);
    const Disenado base = Papel(QPalette::Base);
    const Disenado negro = Rgb(0, 0, 0);
    const Disenado blanco = Rgb(255, 255, 255);
    const Disenado oscura = Rgb(139, 115, 85);
    const Disenado clara = Rgb(205, 170, 125);
    std::vector<Tipo> tipos;
    for (VentanaJuego* v : {d->servidor.data(), d->cliente.data()}) {
        Rejilla* r = Controles(v).FG1;
        tipos.push_back(Celda("ajedrez: cabecera de columna", r, 0, 1, negro, base, false));
        tipos.push_back(Celda("ajedrez: cabecera de fila", r, 1, 0, negro, base, false));
        std::map<std::string, Tipo> hallados;
        for (int f = 1; f <= 8; ++f)
            for (int c = 1; c <= 8; ++c) {
                const QString t = r->TextoCelda(f, c);
                const bool esOscura = (f + c) % 2 == 0;
                const std::string casilla = esOscura ? " casilla oscura" : " casilla clara";
                const Disenado fondo = esOscura ? oscura : clara;
                const bool blanca = !t.isEmpty() && t == t.toUpper();
                const std::string nombre = "ajedrez: " +
                                           std::string(t.isEmpty() ? "vacía"
                                                       : blanca    ? "blanca"
                                                                   : "negra") +
                                           " en" + casilla;
                hallados.emplace(nombre, Celda(nombre, r, f, c, blanca || t.isEmpty() ? blanco : negro, fondo));
            }
        ASSERT_EQ(hallados.size(), 6u);
        for (auto& [nombre, tipo] : hallados) tipos.push_back(tipo);
    }
    RevisarColores(tipos);
    RevisarMarca(tipos);
}

// The lines between cells, where no game sets its own: the light design's Mid,
// and on dark desktops lines that still part the cells (3:1, as any drawn mark).
TEST(LineasRejilla, SeparanLasCeldasEnCadaPaleta) {
    const QPalette claraDeSistema = QApplication::palette();
    struct Caso {
        const char* nombre;
        QPalette paleta;
    };
    for (const Caso& caso :
         {Caso{"clara", claraDeSistema}, Caso{"oscura", PaletaOscura()}, Caso{"oscura fría", PaletaOscuraFria()}}) {
        SCOPED_TRACE(caso.nombre);
        Rejilla rejilla;
        rejilla.setPalette(caso.paleta);
        rejilla.EstablecerDimensiones(2, 2);
        rejilla.resize(rejilla.sizeHint());
        const QImage imagen = rejilla.grab().toImage();
        const QColor linea = imagen.pixelColor(0, imagen.height() / 4);
        const QColor celda = imagen.pixelColor(imagen.width() / 4, imagen.height() / 4);
        EXPECT_EQ(celda.rgb(), caso.paleta.color(QPalette::Active, QPalette::Base).rgb());
        if (caso.paleta.color(QPalette::Base).lightness() > caso.paleta.color(QPalette::Text).lightness())
            EXPECT_EQ(linea.rgb(), caso.paleta.color(QPalette::Active, QPalette::Mid).rgb());
        else
            EXPECT_GE(Contraste(linea, celda), 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Paletas, ColoresTableros, testing::Bool(), [](const testing::TestParamInfo<bool>& i) {
    return i.param ? "AbiertasEnOscuro" : "AbiertasEnClaro";
});

}  // namespace
