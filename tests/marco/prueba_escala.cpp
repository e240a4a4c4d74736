// Every game window as its player sees it at the desktop's scales and fonts:
// run at 1x and, by ctest, under QT_SCALE_FACTOR 1.5 and 2; each case also with
// a 16-point desktop font. The openings are played by clicking the boards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "aperturas.h"
#include "games/batalla_naval/controles_bar.h"
#include "games/batalla_naval/form_bar.h"
#include "launcher/juegos.h"
#include "marco/controles.h"
#include "platform/rejilla.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

const std::vector<const DescriptorJuego*>& Juegos() {
    static const std::vector<const DescriptorJuego*> juegos = [] {
        RegistrarJuegosDelPrograma();
        std::vector<const DescriptorJuego*> conVentana;
        for (const DescriptorJuego* j : JuegosRegistrados())
            if (j->Crear) conVentana.push_back(j);
        return conVentana;
    }();
    return juegos;
}

// The desktop font for one test, back to what it was afterwards.
class FuenteEscritorio {
public:
    explicit FuenteEscritorio(std::optional<double> puntos) : antes_(QApplication::font()) {
        if (!puntos) return;
        QFont fuente = antes_;
        fuente.setPointSizeF(*puntos);
        QApplication::setFont(fuente);
    }
    ~FuenteEscritorio() { QApplication::setFont(antes_); }

private:
    QFont antes_;
};

QString Nombre(const QWidget* w) {
    QString nombre = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) nombre += u' ' + w->objectName();
    return nombre;
}

// What the player could not read in full: texts wider or taller than the room
// their control gives them, and controls that stick out of their parent.
QStringList TextosCortados(const QWidget& ventana) {
    QStringList cortados;
    for (const QWidget* w : ventana.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const QWidget* padre = w->parentWidget();
        if (padre && !padre->rect().contains(w->geometry()))
            cortados << QStringLiteral("%1 fuera de %2").arg(Nombre(w), Nombre(padre));
        const QFontMetrics medidas(w->font());
        if (const auto* linea = qobject_cast<const QLineEdit*>(w)) {
            QStyleOptionFrame opcion;
            opcion.initFrom(linea);
            opcion.lineWidth = linea->hasFrame() ? linea->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QMargins margenes = linea->textMargins();
            const QRect texto =
                linea->style()->subElementRect(QStyle::SE_LineEditContents, &opcion, linea).marginsRemoved(margenes);
            // QLineEdit keeps 2 pixels each side of its text.
            if (medidas.horizontalAdvance(linea->displayText()) + 4 > texto.width() ||
                medidas.height() > texto.height())
                cortados << QStringLiteral("%1: \"%2\"").arg(Nombre(w), linea->displayText());
        } else if (const auto* rotulo = qobject_cast<const QLabel*>(w)) {
            if (rotulo->text().isEmpty()) continue;
            const QRect sitio = rotulo->contentsRect();
            const int banderas = int(rotulo->alignment()) | (rotulo->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect necesita = medidas.boundingRect(sitio, banderas, rotulo->text());
            if (necesita.height() > sitio.height() || (!rotulo->wordWrap() && necesita.width() > sitio.width()))
                cortados << QStringLiteral("%1: \"%2\"").arg(Nombre(w), rotulo->text());
        } else if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)) {
            // Their least size holds the text or title whole.
            const QSize menor = w->minimumSizeHint();
            if (w->width() < menor.width() || w->height() < menor.height())
                cortados << QStringLiteral("%1 %2x%3 < %4x%5")
                                .arg(Nombre(w))
                                .arg(w->width())
                                .arg(w->height())
                                .arg(menor.width())
                                .arg(menor.height());
        } else if (const auto* menus = qobject_cast<const QMenuBar*>(w)) {
            if (menus->width() < menus->sizeHint().width()) cortados << Nombre(w);
        } else if (const auto* caja = qobject_cast<const QPlainTextEdit*>(w)) {
            // At least one whole line shows.
            const int unaLinea = int(std::ceil(caja->document()->documentMargin())) * 2 + medidas.height();
            if (caja->viewport()->height() < unaLinea)
                cortados << QStringLiteral("%1 sin una línea entera").arg(Nombre(w));
        }
    }
    return cortados;
}

// Lines of a box, from its first block, as laid out: each (top, bottom) in the viewport.
std::vector<std::pair<int, int>> LineasCaja(const QPlainTextEdit& caja) {
    std::vector<std::pair<int, int>> lineas;
    for (QTextBlock b = caja.document()->firstBlock(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().isEmpty() || !b.layout()) continue;
        const int inicio = caja.cursorRect(QTextCursor(b)).top();
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine l = b.layout()->lineAt(i);
            const double arriba = inicio + l.y() - b.layout()->lineAt(0).y();
            lineas.emplace_back(int(std::floor(arriba)), int(std::ceil(arriba + l.height())));
        }
    }
    return lineas;
}

// Resizes a shown window and waits until its layout has taken the new size.
bool Redimensionar(QWidget* ventana, QSize tamano) {
    tamano = tamano.expandedTo(ventana->minimumSize());
    ventana->resize(tamano);
    return EsperarHasta([&]() -> bool {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Below a menu bar the layout's room starts lower.
        return ventana->size() == tamano &&
               ventana->layout()->geometry().bottomRight() == ventana->rect().bottomRight();
    });
}

struct Caso {
    size_t juego;
    std::optional<double> puntos;  // the desktop font; none: the program's default
};

void PrintTo(const Caso& caso, std::ostream* salida) {
    *salida << Juegos()[caso.juego]->NombreLista.toStdString() << (caso.puntos ? ", 16 puntos" : "");
}

std::string NombreCaso(const testing::TestParamInfo<Caso>& i) {
    QString nombre;
    for (const QChar c : Juegos()[i.param.juego]->NombreLista.toLower())
        if (c >= u'a' && c <= u'z') nombre += c;
    if (i.param.puntos) nombre += QStringLiteral("_%1puntos").arg(int(*i.param.puntos));
    return nombre.toStdString();
}

std::vector<Caso> Casos() {
    std::vector<Caso> casos;
    for (size_t i = 0; i < Juegos().size(); ++i)
        for (const std::optional<double> puntos : {std::optional<double>(), std::optional<double>(16.0)})
            casos.push_back({i, puntos});
    return casos;
}

class VentanaEnJuego : public testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        fuente_.emplace(GetParam().puntos);
        const DescriptorJuego& juego = *Juegos()[GetParam().juego];
        d_.emplace(juego.Crear);
        for (const capturas::Apertura& a : capturas::Aperturas())
            if (a.Titulo == juego.NombreLista) apertura_ = &a;
        d_->GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        if (apertura_ && apertura_->Guion) apertura_->Guion(*d_);
        ASSERT_TRUE(d_->Conectar());
        if (apertura_ && apertura_->Jugar) apertura_->Jugar(*d_);
    }
    void TearDown() override {
        d_.reset();
        fuente_.reset();
    }
    std::vector<VentanaJuego*> Ventanas() const { return {d_->servidor.data(), d_->cliente.data()}; }

    std::optional<FuenteEscritorio> fuente_;
    std::optional<DosVentanas> d_;
    const capturas::Apertura* apertura_ = nullptr;
};

// As it opens for the game, and at the least size the window allows.
TEST_P(VentanaEnJuego, NingunTextoQuedaCortadoNiNingunControlFuera) {
    for (VentanaJuego* v : Ventanas()) {
        SCOPED_TRACE(v == d_->servidor ? "servidor" : "cliente");
        EXPECT_EQ(TextosCortados(*v), QStringList()) << "al abrirse";
        const QSize inicial = v->size();
        EXPECT_LT(v->minimumWidth(), inicial.width());
        EXPECT_LT(v->minimumHeight(), inicial.height());
        ASSERT_TRUE(Redimensionar(v, v->minimumSize()));
        EXPECT_EQ(TextosCortados(*v), QStringList()) << "a su tamaño mínimo";
        EXPECT_LT(Controles(v).FG1->Escala(), Rejilla::EscalaEscritorio());
        ASSERT_TRUE(Redimensionar(v, inicial));
    }
}

// The board's natural size grows with the desktop font, and so does the window
// that opens with it; at the default font it is the design's.
TEST_P(VentanaEnJuego, ElTableroAbreASuTamanoNaturalConLaFuenteDelEscritorio) {
    for (VentanaJuego* v : Ventanas()) {
        Rejilla* fg1 = Controles(v).FG1;
        EXPECT_NEAR(fg1->Escala(), Rejilla::EscalaEscritorio(), 1e-9);
        EXPECT_NEAR(Rejilla::EscalaEscritorio(), GetParam().puntos.value_or(9.0) / 9.0, 1e-9);
        EXPECT_GE(fg1->width(), fg1->sizeHint().width());
        EXPECT_GE(fg1->height(), fg1->sizeHint().height());
    }
}

// A larger window draws a larger board, square cells still square, still
// played by clicking where it is drawn.
TEST_P(VentanaEnJuego, UnaVentanaMayorAgrandaElTableroQueSigueJugandose) {
    VentanaJuego* v = d_->servidor;
    Rejilla* fg1 = Controles(v).FG1;
    const double antes = fg1->Escala();
    const QRect celdaAntes = fg1->RectanguloCelda(fg1->Filas() - 1, fg1->Columnas() - 1);
    ASSERT_TRUE(Redimensionar(v, v->size() * 3 / 2));
    EXPECT_GT(fg1->Escala(), antes * 1.2);
    const QRect celda = fg1->RectanguloCelda(fg1->Filas() - 1, fg1->Columnas() - 1);
    EXPECT_GT(celda.width(), celdaAntes.width());
    EXPECT_NEAR(double(celda.width()) / celda.height(), double(celdaAntes.width()) / celdaAntes.height(), 0.1);
    EXPECT_EQ(TextosCortados(*v), QStringList());
    // The click lands on the cell RectanguloCelda names, whatever the game does with it.
    const int fila = fg1->Filas() - 1;
    const int columna = fg1->Columnas() / 2;
    QTest::mouseClick(fg1, Qt::LeftButton, {}, fg1->RectanguloCelda(fila, columna).center());
    EXPECT_EQ(fg1->Fila(), fila);
    EXPECT_EQ(fg1->Columna(), columna);
}

INSTANTIATE_TEST_SUITE_P(Juegos, VentanaEnJuego, testing::ValuesIn(Casos()), NombreCaso);

// The naval fleet box shows its whole status table, lined up with the log and
// the status line above and below it.
TEST(FlotaNaval, LaCajaDeBarcosMuestraTodasSusLineasAlineadaConElRegistroYElEstado) {
    for (const std::optional<double> puntos : {std::optional<double>(), std::optional<double>(16.0)}) {
        SCOPED_TRACE(puntos ? "16 puntos" : "fuente por defecto");
        FuenteEscritorio fuente(puntos);
        DosVentanas d([](const Servicios& s) -> VentanaJuego* { return new FormBAR(s); });
        d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        d.dialogosServidor.Agregar(Caja(QStringLiteral("Coloque sus barcos"), QStringLiteral("Quintaval13")));
        d.dialogosCliente.Agregar(Caja(QStringLiteral("Coloque sus barcos"), QStringLiteral("Quintaval13")));
        ASSERT_TRUE(d.Conectar());
        auto* v = static_cast<FormBAR*>(d.cliente.data());
        QPlainTextEdit* barcos = ControlesBAR(v).TBBarcos;
        barcos->setPlainText(QString::fromStdString(v->Reglas().MostrarEstadoBarcos()));
        QCoreApplication::sendPostedEvents();
        const auto lineas = LineasCaja(*barcos);
        ASSERT_EQ(lineas.size(), 9u);
        for (const auto& [arriba, abajo] : lineas) {
            EXPECT_GE(arriba, 0);
            EXPECT_LE(abajo, barcos->viewport()->height());
        }
        EXPECT_NEAR(barcos->font().pointSizeF(), 8.25 * Rejilla::EscalaEscritorio(), 1e-6);
        const QRect log = Controles(v).TBMensajes->geometry();
        const QRect estado = Controles(v).TBEstado->geometry();
        for (const QRect& otro : {log, estado}) {
            EXPECT_EQ(barcos->geometry().left(), otro.left());
            EXPECT_EQ(barcos->geometry().width(), otro.width());
        }
        EXPECT_LT(log.bottom(), barcos->geometry().top());
        EXPECT_LT(barcos->geometry().bottom(), estado.top());
    }
}

// A desktop font changed while the game is on: the boards and the fleet box
// take it, and the window grows to show them at their new natural size.
TEST(FuenteNueva, LaVentanaCreceConLaFuenteDelEscritorio) {
    DosVentanas d([](const Servicios& s) -> VentanaJuego* { return new FormBAR(s); });
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    d.dialogosServidor.Agregar(Caja(QStringLiteral("Coloque sus barcos"), QStringLiteral("Quintaval13")));
    d.dialogosCliente.Agregar(Caja(QStringLiteral("Coloque sus barcos"), QStringLiteral("Quintaval13")));
    ASSERT_TRUE(d.Conectar());
    VentanaJuego* v = d.servidor;
    const QSize antes = v->size();
    const QSize tablero = Controles(v).FG1->size();
    {
        FuenteEscritorio fuente(16.0);
        ASSERT_TRUE(EsperarHasta([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return std::abs(Controles(v).FG1->Escala() - 16.0 / 9.0) < 1e-9;
        }));
        EXPECT_GT(v->width(), antes.width());
        EXPECT_GT(v->height(), antes.height());
        EXPECT_GT(Controles(v).FG1->width(), tablero.width() * 3 / 2);
        EXPECT_NEAR(ControlesBAR(v).TBBarcos->font().pointSizeF(), 8.25 * 16.0 / 9.0, 1e-6);
        EXPECT_EQ(TextosCortados(*v), QStringList());
    }
}

// The runs of one colour along a row of pixels: (colour is the line's, length).
std::vector<std::pair<bool, int>> Tramos(const QImage& imagen, int y, QRgb linea) {
    std::vector<std::pair<bool, int>> tramos;
    for (int x = 0; x < imagen.width(); ++x) {
        const bool esLinea = imagen.pixel(x, y) == linea;
        if (tramos.empty() || tramos.back().first != esLinea)
            tramos.emplace_back(esLinea, 1);
        else
            ++tramos.back().second;
    }
    return tramos;
}

// Lines and cells in device pixels, at the natural size and at scaled ones: every
// line is the same whole number of pixels, cells of the same twips the same
// size, and the logical rectangle of each cell lies on it.
TEST(RejillaEnPixeles, LasLineasTienenTodasElMismoGrosorYLasCeldasCaenEnSuSitio) {
    Rejilla rejilla;
    rejilla.EstablecerDimensiones(9, 9);
    rejilla.EstablecerAnchoColumna(0, 490);
    rejilla.EstablecerAltoFila(0, 490);
    for (int i = 1; i < 9; ++i) {
        rejilla.EstablecerAnchoColumna(i, 742);
        rejilla.EstablecerAltoFila(i, 742);
    }
    rejilla.EstablecerColorFondo(16777215);
    rejilla.EstablecerColorLineas(0x010101);
    rejilla.EstablecerAlineacion(Qt::AlignLeft | Qt::AlignTop);
    rejilla.show();
    const QRgb negro = qRgb(1, 1, 1);
    for (const double factor : {1.0, 1.37, 0.71}) {
        SCOPED_TRACE(factor);
        rejilla.resize(rejilla.sizeHint() * factor);
        const QImage imagen = rejilla.grab().toImage();
        const double dpr = rejilla.devicePixelRatioF();
        ASSERT_EQ(imagen.width(), int(std::lround(rejilla.width() * dpr)));
        const int y = int((rejilla.RectanguloCelda(4, 4).center().y() + 0.5) * dpr);
        std::vector<int> lineas, celdas;
        for (const auto& [esLinea, largo] : Tramos(imagen, y, negro)) (esLinea ? lineas : celdas).push_back(largo);
        ASSERT_EQ(lineas.size(), 10u);
        for (const int l : lineas) EXPECT_EQ(l, rejilla.GrosorLinea());
        ASSERT_GE(celdas.size(), 9u);
        for (size_t i = 2; i < 9; ++i) EXPECT_EQ(celdas[i], celdas[1]);
        // Each cell's logical rectangle, in device pixels, is inside its cell: the
        // pixels there are the cell's background, and a click there selects it.
        for (int c = 0; c < 9; ++c) {
            const QRect r = rejilla.RectanguloCelda(4, c);
            ASSERT_FALSE(r.isEmpty());
            for (const int x : {r.left(), r.right()})
                EXPECT_EQ(imagen.pixel(int(std::floor((x + 0.5) * dpr)), y), qRgb(255, 255, 255)) << c;
            QTest::mouseClick(&rejilla, Qt::LeftButton, {}, r.center());
            EXPECT_EQ(rejilla.Columna(), c);
        }
    }
}

}  // namespace
