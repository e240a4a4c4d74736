// How the naval battle window looks to its player: the status line, the log
// and the main grid, read back from what the window lays out and draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>
#include <functional>
#include <vector>

#include "games/batalla_naval/controles_bar.h"
#include "games/batalla_naval/form_bar.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/cliente_contra_peer.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

class AspectoBAR : public testing::Test, protected ClienteContraPeer<FormBAR> {
protected:
    void Empezar() {
        ASSERT_TRUE(Saludar(QStringLiteral("BAR"),
                            {Caja(QStringLiteral("Coloque sus barcos"), QStringLiteral("Quintaval13"))}));
    }
};

TEST_F(AspectoBAR, LaLineaDeEstadoLlevaLosColoresDeSeleccionConElPanelInhabilitadoOHabilitado) {
    const auto comprobar = [this](const char* momento) {
        const QPalette ventana = cliente->palette();
        const QColor fondo = ventana.color(QPalette::Active, QPalette::Highlight);
        const QColor texto = ventana.color(QPalette::Active, QPalette::HighlightedText);
        QLineEdit* estado = Controles(cliente).TBEstado;
        const QPalette paleta = estado->palette();  // in the group of the line's own state
        EXPECT_EQ(paleta.color(QPalette::Base), fondo) << momento;
        EXPECT_EQ(paleta.color(QPalette::Text), texto) << momento;
        // As drawn: the background beside the centred text, inside the frame.
        const QImage imagen = estado->grab().toImage();
        EXPECT_EQ(imagen.pixelColor(4, imagen.height() / 2), fondo) << momento;
    };
    ASSERT_FALSE(Controles(cliente).TBEstado->isEnabled());
    comprobar("con el panel inhabilitado");
    Empezar();
    ASSERT_TRUE(Controles(cliente).TBEstado->isEnabled());
    cliente->InterfazJuego().Estado("posición inicial fijada");
    comprobar("con el panel habilitado");
}

// One line of the log as laid out: its text and where it lies in the viewport.
struct LineaLog {
    QString texto;
    int arriba = 0;
    int abajo = 0;
};

// The last `cuantas` lines of the log's document, wrapped lines counted one by one.
std::vector<LineaLog> UltimasLineas(const QPlainTextEdit& log, int cuantas) {
    std::vector<LineaLog> lineas;
    for (QTextBlock b = log.document()->lastBlock(); b.isValid() && int(lineas.size()) < cuantas; b = b.previous()) {
        const QTextLayout* disposicion = b.layout();
        if (!disposicion || disposicion->lineCount() == 0) continue;
        const int inicio = log.cursorRect(QTextCursor(b)).top();
        for (int i = disposicion->lineCount() - 1; i >= 0 && int(lineas.size()) < cuantas; --i) {
            const QTextLine linea = disposicion->lineAt(i);
            const qreal arriba = inicio + linea.y() - disposicion->lineAt(0).y();
            lineas.insert(lineas.begin(), {b.text().mid(linea.textStart(), linea.textLength()), int(std::floor(arriba)),
                                           int(std::ceil(arriba + linea.height()))});
        }
    }
    return lineas;
}

// The log is two lines high: both show in full in its own font, whatever it holds.
TEST_F(AspectoBAR, ElRegistroMuestraSusDosUltimasLineasEnteras) {
    Empezar();
    QPlainTextEdit* log = Controles(cliente).TBMensajes;
    const QString larga = QStringLiteral("Disparo enemigo  en D7: Impacto en un Destructor, barco hundido. ") +
                          QStringLiteral("Disparo enemigo  en D8: Agua. Le toca disparar.");
    const struct {
        const char* nombre;
        std::function<void()> llenar;
    } casos[] = {
        {"una línea tras vaciarlo",
         [&] {
             cliente->InterfazJuego().LimpiarRegistro();
             cliente->InterfazJuego().Registrar("Disparo enemigo  en J10: Agua.");
         }},
        {"dos líneas tras vaciarlo",
         [&] { cliente->InterfazJuego().Registrar("Disparo enemigo  en A1: Impacto en un Portaaviones."); }},
        // What the window writes while its fleet is sent, then a line after it.
        {"el envío y una línea",
         [&] {
             log->setPlainText(QStringLiteral("barcos enviados "));
             cliente->InterfazJuego().Registrar(S(FormBAR::AvisoSinSonido()));
         }},
        {"una línea que ocupa dos", [&] { cliente->InterfazJuego().Registrar(S(larga)); }},
        {"una línea tras otra que ocupa dos",
         [&] { cliente->InterfazJuego().Registrar("Disparo enemigo  en F6: Agua. Le toca disparar."); }},
    };
    const int interlineado = QFontMetrics(log->font()).lineSpacing();
    for (const auto& caso : casos) {
        caso.llenar();
        const int alto = log->viewport()->height();
        EXPECT_GE(alto, 2 * interlineado) << caso.nombre;
        const std::vector<LineaLog> lineas = UltimasLineas(*log, 2);
        ASSERT_EQ(lineas.size(), 2u) << caso.nombre;
        for (const LineaLog& l : lineas) {
            EXPECT_GE(l.arriba, 0) << caso.nombre << ": " << l.texto.toStdString();
            EXPECT_LE(l.abajo, alto) << caso.nombre << ": " << l.texto.toStdString();
        }
    }
    // What lies below the log keeps clear of it.
    EXPECT_LE(log->geometry().bottom(), ControlesBAR(cliente).TBBarcos->geometry().top());
    EXPECT_LE(ControlesBAR(cliente).TBBarcos->geometry().bottom(), Controles(cliente).TBEstado->geometry().top());
    EXPECT_LE(Controles(cliente).TBEstado->geometry().bottom(), ControlesBAR(cliente).FRJuego->height());
}

// The current cell of FG1 shows where the keyboard is while FG1 has it, and
// only then; FG2 never takes the keyboard.
TEST_F(AspectoBAR, LaCeldaActualDelTableroLlevaLaMarcaSoloConElTeclado) {
    Empezar();
    Rejilla* fg1 = Controles(cliente).FG1;
    cliente->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cliente));
    fg1->DarFoco();
    ASSERT_TRUE(fg1->hasFocus());
    QTest::keyClick(fg1, Qt::Key_Right);
    ASSERT_EQ(fg1->Columna(), 2);
    // Pixels of the empty current cell that are not its background.
    const auto marcados = [fg1] {
        const QImage imagen = fg1->grab().toImage();
        const QRect celda = fg1->RectanguloCelda(fg1->Fila(), fg1->Columna());
        const QColor fondo = fg1->ColorFondoVisto(fg1->Fila(), fg1->Columna());
        int n = 0;
        for (int y = celda.top(); y <= celda.bottom(); ++y)
            for (int x = celda.left(); x <= celda.right(); ++x) n += imagen.pixelColor(x, y) != fondo;
        return n;
    };
    EXPECT_GT(marcados(), 20);
    EXPECT_EQ(Controles(cliente).TBEstado->text(), QStringLiteral("B1 "));
    Controles(cliente).TBMensajes->setFocus();
    ASSERT_FALSE(fg1->hasFocus());
    EXPECT_EQ(marcados(), 0);
    EXPECT_EQ(ControlesBAR(cliente).FG2->focusPolicy(), Qt::NoFocus);
}

}  // namespace
