/*
 * Draws a board of text cells whose sizes are kept in twips, scaled as large as the widget allows,
 * and turns mouse and keyboard input into signals. EscalaQueCabe picks the scale and Medir turns
 * it into cell edges in device pixels; painting, hit testing and cell rectangles all start from
 * those edges, so they agree with each other. The current cell moves through MoverA, which emits
 * the leave and enter signals, except when a resize pulls it back inside. Signal handlers may
 * resize or even destroy the grid, so the code after an emit checks again or touches no member.
 */
#include "platform/rejilla.h"

#include "platform/accesibilidad.h"
#include "platform/colores.h"
#include "platform/teclas.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quintaval {

namespace {

// A twip is 1/1440 of an inch: at 96 dpi these defaults are 64 pixels wide and 20 high.
constexpr int AnchoPorDefecto = 960;  // twips
constexpr int AltoPorDefecto = 300;   // twips
constexpr int MaximoTwips = 144000;   // 100 inches; keeps pixel sums far from overflow
// Keeps the product of rows and columns at a million or less, far inside an int.
constexpr int MaximoFilasColumnas = 1000;
constexpr int MargenTexto = 2;                  // pixels between a side-aligned text and the grid line, at scale 1
constexpr double PuntosEscritorioDiseno = 9.0;  // the desktop font the boards were drawn for
// The smallest board: half its natural size, and its text no smaller than 6 points
// at the design desktop font (two thirds of that font).
constexpr double EscalaMinima = 0.5;
constexpr double PuntosMinimos = 6.0;
constexpr double EscalaMaxima = 64.0;
constexpr double Holgura = 1e-6;  // against rounding when logical and device pixels meet

int TwipsValidos(int twips, int porDefecto) {
    // A negative size asks for the default, while 0 is kept: such a row or column has no inside,
    // just its grid line.
    if (twips < 0) return porDefecto;
    return std::min(twips, MaximoTwips);
}

// Device pixels of a row or column of `twips` at `escala`; at scale and ratio 1,
// TwipsAPixeles.
qint64 PixelesCelda(int twips, double dpi, double escala, double dpr) {
    // Each cell is rounded by itself, so equal twips give equal pixels wherever the cell lies. 960
    // twips at 96 dpi and scale 1.5 give 96 pixels.
    return std::llround(double(twips) * dpi / 1440.0 * escala * dpr);
}

// Device pixels across a board of these rows or columns with a line before each and after the last.
qint64 Total(const QVector<int>& twips, double dpi, double escala, double dpr, int linea) {
    // Summed in 64 bits because EscalaQueCabe tries scales up to 64: at 96 dpi and ratio 4, a
    // thousand columns of 144000 twips would then take about 2458 million pixels, more than an int
    // holds.
    qint64 total = linea;
    for (const int t : twips) total += PixelesCelda(t, dpi, escala, dpr) + linea;
    return total;
}

// Entry i is the first pixel inside cell i, and the extra last entry is one past the closing line.
// Two columns of 64 pixels with a line of 1 and origin 0 give 1, 66 and 131, so cell 0 covers
// pixels 1 to 64 and pixel 65 is a line. With origin 0 the last entry equals Total.
QVector<int> Bordes(const QVector<int>& twips, double dpi, double escala, double dpr, int linea, int origen) {
    QVector<int> bordes(twips.size() + 1);
    int posicion = origen + linea;
    for (int i = 0; i < twips.size(); ++i) {
        bordes[i] = posicion;
        posicion += int(PixelesCelda(twips[i], dpi, escala, dpr)) + linea;
    }
    bordes[twips.size()] = posicion;
    return bordes;
}

// Where a board `total` pixels long starts in `espacio` pixels.
int Origen(int espacio, int total, Qt::Alignment alineacion, Qt::Alignment inicio, Qt::Alignment fin) {
    // With neither flag the board is centred. One larger than its space starts at 0, so its first
    // cells stay in view and the end is cut.
    if (alineacion & inicio) return 0;
    if (alineacion & fin) return std::max(espacio - total, 0);
    return std::max((espacio - total) / 2, 0);
}

}  // namespace

Rejilla::Rejilla(QWidget* padre) : QWidget(padre) {
    InstalarAccesibilidad();
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A current cell that falls among the fixed ones goes to the first free cell, or to the last row
// or column when all are fixed. It goes through MoverA, so the leave and enter signals are
// emitted, unlike in a resize.
void Rejilla::EstablecerFijas(int filas, int columnas) {
    filasFijas_ = std::max(filas, 0);
    columnasFijas_ = std::max(columnas, 0);
    if (fila_ < filasFijas_ || columna_ < columnasFijas_)
        MoverA(std::min(std::max(fila_, filasFijas_), std::max(filas_ - 1, 0)),
               std::min(std::max(columna_, columnasFijas_), std::max(columnas_ - 1, 0)));
}

void Rejilla::EstablecerDimensiones(int filas, int columnas) {
    filas = std::clamp(filas, 0, MaximoFilasColumnas);
    columnas = std::clamp(columnas, 0, MaximoFilasColumnas);
    if (filas == filas_ && columnas == columnas_) return;

    // Cells keep their (fila, columna) place, as the linear index changes with the width.
    QVector<Celda> nuevas(filas * columnas);
    // Must run before `columnas_` changes, since Indice reads the old width while the new index
    // uses the new one. Going from 3 to 4 columns, cell (1, 0) moves from index 3 to 4.
    for (int f = 0; f < std::min(filas, filas_); ++f)
        for (int c = 0; c < std::min(columnas, columnas_); ++c) nuevas[f * columnas + c] = celdas_[Indice(f, c)];
    celdas_ = std::move(nuevas);
    altos_.resize(filas);
    // Only rows that did not exist get the default height; those that remain keep theirs. The
    // columns below follow the same rule.
    for (int f = filas_; f < filas; ++f) altos_[f] = AltoPorDefecto;
    anchos_.resize(columnas);
    for (int c = columnas_; c < columnas; ++c) anchos_[c] = AnchoPorDefecto;
    filas_ = filas;
    columnas_ = columnas;

    // Pulling the current cell back inside is part of the resize, not a user move: no events.
    fila_ = std::clamp(fila_, 0, std::max(filas_ - 1, 0));
    columna_ = std::clamp(columna_, 0, std::max(columnas_ - 1, 0));
    // The pressed cell is forgotten, so a button released after the resize makes no click on a
    // cell that may have changed or gone.
    filaPulsada_ = columnaPulsada_ = -1;
    updateGeometry();
    update();
}

int Rejilla::Filas() const { return filas_; }
int Rejilla::Columnas() const { return columnas_; }
int Rejilla::Fila() const { return fila_; }
int Rejilla::Columna() const { return columna_; }

void Rejilla::EstablecerFila(int fila) { MoverA(fila, columna_); }
void Rejilla::EstablecerColumna(int columna) { MoverA(fila_, columna); }
void Rejilla::EstablecerCeldaActual(int fila, int columna) { MoverA(fila, columna); }

// SalirCelda goes out while the old cell is still the current one, and EntrarCelda once the new
// one is, so handlers can read each from Fila and Columna. A move to the same cell or outside the
// grid emits nothing.
void Rejilla::MoverA(int fila, int columna) {
    if (!Valida(fila, columna) || (fila == fila_ && columna == columna_)) return;
    QPointer<Rejilla> vivo(this);
    emit SalirCelda();
    // The handler may have resized or destroyed the grid.
    if (!vivo || !Valida(fila, columna)) return;
    // Taken after the handler has run, because a resize there would change both the current cell
    // and its place on screen.
    const QRect antes = RectanguloPintado(fila_, columna_);
    fila_ = fila;
    columna_ = columna;
    update(antes);
    update(RectanguloPintado(fila_, columna_));
    emit EntrarCelda();
    // The EntrarCelda handler may have moved the cell again, so this reports whatever is current
    // now instead of the arguments.
    if (vivo && Valida(fila_, columna_)) AvisarCeldaActual(*this);
}

bool Rejilla::Valida(int fila, int columna) const {
    return fila >= 0 && fila < filas_ && columna >= 0 && columna < columnas_;
}

QString Rejilla::Texto() const { return TextoCelda(fila_, columna_); }
void Rejilla::EstablecerTexto(const QString& texto) { EstablecerTextoCelda(fila_, columna_, texto); }

QString Rejilla::TextoMatriz(int indice) const {
    if (indice < 0 || indice >= celdas_.size()) return QString();
    return celdas_[indice].texto;
}

void Rejilla::EstablecerTextoMatriz(int indice, const QString& texto) {
    if (indice < 0 || indice >= celdas_.size()) return;
    // The index runs along each row: with 3 columns, 7 is row 2, column 1. An index that passed
    // the check implies at least one column, so the divisor is not zero.
    EstablecerTextoCelda(indice / columnas_, indice % columnas_, texto);
}

QString Rejilla::TextoCelda(int fila, int columna) const {
    if (!Valida(fila, columna)) return QString();
    return celdas_[Indice(fila, columna)].texto;
}

void Rejilla::EstablecerTextoCelda(int fila, int columna, const QString& texto) {
    if (!Valida(fila, columna)) return;
    QString& actual = celdas_[Indice(fila, columna)].texto;
    // Writing the same text again costs neither a repaint nor an accessibility notice.
    if (actual == texto) return;
    actual = texto;
    update(RectanguloPintado(fila, columna));
    AvisarCeldaCambiada(*this, fila, columna);
}

QString Rejilla::DescripcionCelda(int fila, int columna) const {
    if (!Valida(fila, columna)) return QString();
    // Fixed cells are headings, so their own text is used and the description function is not
    // called for them.
    if (!descripcion_ || fila < filasFijas_ || columna < columnasFijas_) return TextoCelda(fila, columna);
    return descripcion_(fila, columna);
}

void Rejilla::EstablecerColorTextoCelda(qint32 bgr) { EstablecerColorTextoCelda(fila_, columna_, bgr); }
void Rejilla::EstablecerColorFondoCelda(qint32 bgr) { EstablecerColorFondoCelda(fila_, columna_, bgr); }

void Rejilla::EstablecerColorTextoCelda(int fila, int columna, qint32 bgr) {
    if (!Valida(fila, columna)) return;
    celdas_[Indice(fila, columna)].colorTexto = bgr;
    update(RectanguloPintado(fila, columna));
}

void Rejilla::EstablecerColorFondoCelda(int fila, int columna, qint32 bgr) {
    if (!Valida(fila, columna)) return;
    celdas_[Indice(fila, columna)].colorFondo = bgr;
    update(RectanguloPintado(fila, columna));
}

// The colour as painted, with the grid's own filled in when the cell has none; ColorTextoCelda
// gives the stored number instead.
QColor Rejilla::ColorTextoVisto(int fila, int columna) const {
    return Color(ColorTextoCelda(fila, columna), ColorTextoRejilla());
}

QColor Rejilla::ColorFondoVisto(int fila, int columna) const {
    return Color(ColorFondoCelda(fila, columna), ColorFondoRejilla());
}

void Rejilla::EstablecerAlineacionCelda(Qt::Alignment alineacion) {
    if (!Valida(fila_, columna_)) return;
    celdas_[Indice(fila_, columna_)].alineacion = alineacion;
    update(RectanguloPintado(fila_, columna_));
}

// The 0 for a cell outside the grid is the same value as that of a cell without a colour of its
// own.
qint32 Rejilla::ColorTextoCelda(int fila, int columna) const {
    return Valida(fila, columna) ? celdas_[Indice(fila, columna)].colorTexto : 0;
}

qint32 Rejilla::ColorFondoCelda(int fila, int columna) const {
    return Valida(fila, columna) ? celdas_[Indice(fila, columna)].colorFondo : 0;
}

void Rejilla::EstablecerAnchoColumna(int columna, int twips) {
    if (columna < 0 || columna >= columnas_) return;
    // Changing a size changes the natural size too, hence the updateGeometry that lets the layout
    // ask again.
    anchos_[columna] = TwipsValidos(twips, AnchoPorDefecto);
    updateGeometry();
    update();
}

void Rejilla::EstablecerAltoFila(int fila, int twips) {
    if (fila < 0 || fila >= filas_) return;
    altos_[fila] = TwipsValidos(twips, AltoPorDefecto);
    updateGeometry();
    update();
}

void Rejilla::EstablecerColorTexto(qint32 bgr) {
    colorTexto_ = bgr;
    update();
}

void Rejilla::EstablecerColorFondo(qint32 bgr) {
    colorFondo_ = bgr;
    update();
}

void Rejilla::EstablecerColorLineas(qint32 bgr) {
    colorLineas_ = bgr;
    update();
}

void Rejilla::EstablecerTamanoFuente(double puntos) {
    if (!(puntos >= 1.0 && puntos <= 500.0)) return;  // also rejects NaN
    // Starting from the current font keeps its family and style. Setting the size also marks it as
    // chosen, which PuntosDiseno and FuenteEscalada check to tell it from the desktop's.
    QFont fuente = font();
    fuente.setPointSizeF(puntos);
    setFont(fuente);
    update();
}

bool Rejilla::PuedeTomarFoco() const {
    // isVisible and isEnabled already follow the chain of parents up to the window.
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
}

void Rejilla::DarFoco() { setFocus(Qt::OtherFocusReason); }

void Rejilla::EstablecerMarcaFoco(bool visible) {
    if (visible == marcaFoco_) return;
    marcaFoco_ = visible;
    // The mark is drawn inside the current cell, so that cell is all that needs repainting.
    if (Valida(fila_, columna_)) update(RectanguloPintado(fila_, columna_));
}

// In a cell, 0 means no colour of its own, so it takes the grid's. A number that ColorDesdeBGR
// cannot turn into a colour does the same.
QColor Rejilla::Color(qint32 bgr, const QColor& porDefecto) const {
    if (bgr == 0) return porDefecto;
    const QColor color = ColorDesdeBGR(bgr, palette());
    return color.isValid() ? color : porDefecto;
}

QColor Rejilla::ColorFondoRejilla() const {
    const QColor paleta = palette().color(QPalette::Base);
    // Here unset is a separate state, so a 0 given to EstablecerColorFondo counts as a colour,
    // unlike the 0 of a cell. ColorTextoRejilla works alike.
    if (!colorFondo_) return paleta;
    const QColor color = ColorDesdeBGR(*colorFondo_, palette());
    return color.isValid() ? color : paleta;
}

QColor Rejilla::ColorTextoRejilla() const {
    const QColor paleta = palette().color(QPalette::Text);
    if (!colorTexto_) return paleta;
    const QColor color = ColorDesdeBGR(*colorTexto_, palette());
    return color.isValid() ? color : paleta;
}

double Rejilla::PuntosDiseno() const {
    // A grid whose font size was never set has the desktop's, which is the design's.
    if (!(font().resolveMask() & QFont::SizeResolved)) return PuntosEscritorioDiseno;
    // A font sized in pixels reports no point size, so it is converted below: 12 pixels at 96 dpi
    // are 9 points.
    if (font().pointSizeF() > 0) return font().pointSizeF();
    return font().pixelSize() * 72.0 / std::max(logicalDpiY(), 1);
}

// How much larger than the design the board naturally is: a 12-point desktop font gives 12 / 9,
// about 1.33. A desktop font sized in pixels is measured through QFontInfo, and one that still
// gives no size counts as scale 1.
double Rejilla::EscalaEscritorio() {
    const QFont escritorio = QApplication::font();
    double puntos = escritorio.pointSizeF();
    if (!(puntos > 0)) puntos = QFontInfo(escritorio).pointSizeF();
    if (!(puntos > 0)) return 1.0;
    return std::clamp(puntos / PuntosEscritorioDiseno, 0.25, 8.0);
}

QFont Rejilla::FuenteEscalada(double escala) const {
    QFont fuente = font();
    if (escala == 1.0) return fuente;
    // The scale already includes the desktop font, so an unset size starts from the design's 9
    // points. With a 12-point desktop, 9 times 1.33 gives 12 again; starting from 12 would count
    // it twice and give 16.
    if (!(fuente.resolveMask() & QFont::SizeResolved)) fuente.setPointSizeF(PuntosEscritorioDiseno);
    if (fuente.pointSizeF() > 0)
        fuente.setPointSizeF(std::max(fuente.pointSizeF() * escala, 0.5));
    else
        fuente.setPixelSize(std::max(int(std::lround(fuente.pixelSize() * escala)), 1));
    return fuente;
}

// The edges are first laid out from 0, so that their last entry is the board's length, and then
// shifted by the origin which the alignment gives.
Rejilla::Geometria Rejilla::Medir(double escala) const {
    Geometria g;
    g.dpr = devicePixelRatioF();
    g.linea = GrosorLinea();
    g.escala = escala;
    // The tolerance keeps a whole number of pixels whole: 100 logical pixels at ratio 1.15 come
    // out in floating point a hair under 115, and a plain floor would lose one.
    const int ancho = int(std::floor(width() * g.dpr + Holgura));
    const int alto = int(std::floor(height() * g.dpr + Holgura));
    const auto total = [](const QVector<int>& bordes) { return bordes.constLast(); };
    g.x = Bordes(anchos_, logicalDpiX(), escala, g.dpr, g.linea, 0);
    g.y = Bordes(altos_, logicalDpiY(), escala, g.dpr, g.linea, 0);
    g.origenX = Origen(ancho, total(g.x), alineacion_, Qt::AlignLeft, Qt::AlignRight);
    g.origenY = Origen(alto, total(g.y), alineacion_, Qt::AlignTop, Qt::AlignBottom);
    for (int& b : g.x) b += g.origenX;
    for (int& b : g.y) b += g.origenY;
    return g;
}

// Worked out anew on each call from the widget's present size, ratio and cell sizes, so there is
// no stored geometry to invalidate.
Rejilla::Geometria Rejilla::Medir() const {
    const double dpr = devicePixelRatioF();
    return Medir(EscalaQueCabe(int(std::floor(width() * dpr + Holgura)), int(std::floor(height() * dpr + Holgura)), dpr,
                               GrosorLinea()));
}

// Finds the largest scale, up to EscalaMaxima, at which both the rows and the columns fit. Grid
// lines count in full at any scale, because their thickness follows the pixel ratio alone.
double Rejilla::EscalaQueCabe(int ancho, int alto, double dpr, int linea) const {
    const double natural = EscalaEscritorio();
    if (filas_ == 0 || columnas_ == 0) return natural;
    const auto cabe = [&](double escala) {
        return Total(anchos_, logicalDpiX(), escala, dpr, linea) <= ancho &&
               Total(altos_, logicalDpiY(), escala, dpr, linea) <= alto;
    };
    // No larger than the natural size in one direction: the pixels to spare are
    // only those of rounding to logical pixels, and the board is the design's.
    const QSize tamanoNatural = TamanoLogico(natural);
    // Spare pixels of this kind are real: at ratio 2 a board 197 pixels wide asks for 99 logical
    // pixels and receives 198.
    if (cabe(natural) && (width() <= tamanoNatural.width() || height() <= tamanoNatural.height())) return natural;
    if (cabe(EscalaMaxima)) return EscalaMaxima;
    // Bisection works because the totals never shrink as the scale grows. `encima` never fits, and
    // `bajo` is the largest scale found to fit, or 0 when none has, as when the lines alone fill
    // the space. Sixty halvings of 64 go beyond the precision of a double near any usual scale.
    double bajo = 0;
    double encima = EscalaMaxima;
    for (int i = 0; i < 60; ++i) {
        const double medio = (bajo + encima) / 2;
        (cabe(medio) ? bajo : encima) = medio;
    }
    // Where the cells come out as at the natural scale, so does the font: the
    // natural size draws exactly the design.
    const auto mismas = [&](const QVector<int>& twips, double dpi) {
        for (const int t : twips)
            if (PixelesCelda(t, dpi, bajo, dpr) != PixelesCelda(t, dpi, natural, dpr)) return false;
        return true;
    };
    // Rounding lets a range of scales give the same cells: a column of 64 pixels at scale 1 stays
    // at 64 until about 1.0078. The search ends at the top of that range, which would make the
    // text slightly larger than the design's.
    if (bajo > natural && mismas(anchos_, logicalDpiX()) && mismas(altos_, logicalDpiY())) return natural;
    return bajo;
}

int Rejilla::GrosorLinea() const { return std::max(1, int(std::lround(devicePixelRatioF()))); }

double Rejilla::Escala() const { return Medir().escala; }

// Rounds up so that the board still fits when Medir converts back and rounds down: 196 pixels at
// ratio 1.5 are 130.67, so 131 are asked for, which hold 196. The result is capped at the largest
// size Qt allows a widget.
QSize Rejilla::TamanoLogico(double escala) const {
    const double dpr = devicePixelRatioF();
    const int linea = GrosorLinea();
    const auto logico = [dpr](qint64 pixeles) {
        return int(std::min<qint64>(std::llround(std::ceil(double(pixeles) / dpr - Holgura)), QWIDGETSIZE_MAX));
    };
    return QSize(logico(Total(anchos_, logicalDpiX(), escala, dpr, linea)),
                 logico(Total(altos_, logicalDpiY(), escala, dpr, linea)));
}

// Device edges seldom fall on logical pixels, so the caller picks the rounding. With `cubrir` the
// rectangle grows to cover the whole cell; without it, it shrinks to stay inside. At ratio 1.5 a
// cell from pixel 2 up to 98 spans 1.33 to 65.33: covering gives 1 to 66, and inside gives 2 to
// 65.
QRect Rejilla::Logico(const Geometria& g, int fila, int columna, bool cubrir) const {
    const auto desde = [&](int pixel) {
        const double v = pixel / g.dpr;
        return int(cubrir ? std::floor(v + Holgura) : std::ceil(v - Holgura));
    };
    const auto hasta = [&](int pixel) {
        const double v = pixel / g.dpr;
        return int(cubrir ? std::ceil(v - Holgura) : std::floor(v + Holgura));
    };
    const int izquierda = desde(g.x[columna]);
    const int arriba = desde(g.y[fila]);
    return QRect(izquierda, arriba, hasta(g.x[columna + 1] - g.linea) - izquierda,
                 hasta(g.y[fila + 1] - g.linea) - arriba);
}

QRect Rejilla::RectanguloCelda(int fila, int columna) const {
    if (!Valida(fila, columna)) return QRect();
    return Logico(Medir(), fila, columna, false);
}

// The covering form, for update: an inner rectangle could leave a strip of the old contents at a
// fractional ratio. An invalid cell gives an empty rectangle, which repaints nothing.
QRect Rejilla::RectanguloPintado(int fila, int columna) const {
    if (!Valida(fila, columna)) return QRect();
    return Logico(Medir(), fila, columna, true);
}

// Uses the same edges as the painting, so what is hit is what is seen. `fila` and `columna` are
// written only when the answer is true.
bool Rejilla::CeldaEn(const QPointF& punto, int* fila, int* columna) const {
    const Geometria g = Medir();
    // A point on a grid line belongs to no cell.
    const auto buscar = [&g](const QVector<int>& bordes, double p) {
        const int pixel = int(std::floor(p * g.dpr + Holgura));
        // There is one more edge than cells, hence the bound. With edges 1, 66 and 131 and a line
        // of 1, pixel 64 is in column 0, 65 is in none and 66 is in column 1.
        for (int i = 0; i + 1 < bordes.size(); ++i)
            if (pixel >= bordes[i] && pixel < bordes[i + 1] - g.linea) return i;
        return -1;
    };
    const int f = buscar(g.y, punto.y());
    const int c = buscar(g.x, punto.x());
    if (f < 0 || c < 0) return false;
    *fila = f;
    *columna = c;
    return true;
}

QSize Rejilla::sizeHint() const { return TamanoLogico(EscalaEscritorio()); }

QSize Rejilla::minimumSizeHint() const {
    if (!encogible_) return sizeHint();
    // The shrinking allowed by the text: a 9-point font may go to 6 / 9, about 0.67; a 16-point
    // one would allow 0.375 but stops at EscalaMinima; one already under 6 points may not shrink
    // at all.
    const double minima = std::clamp(PuntosMinimos / PuntosDiseno(), EscalaMinima, 1.0);
    return TamanoLogico(EscalaEscritorio() * minima);
}

void Rejilla::EstablecerAlineacion(Qt::Alignment alineacion) {
    alineacion_ = alineacion;
    update();
}

void Rejilla::EstablecerEncogible(bool encogible) {
    if (encogible == encogible_) return;
    encogible_ = encogible;
    // The setting changes the minimum size alone, so the layout is told and nothing is repainted.
    updateGeometry();
}

bool Rejilla::event(QEvent* evento) {
    // The natural size and the font follow the desktop font.
    if (evento->type() == QEvent::ApplicationFontChange || evento->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    return QWidget::event(evento);
}

int Rejilla::CodigoTecla(int teclaQt) { return Tecla::DesdeQt(teclaQt); }

void Rejilla::paintEvent(QPaintEvent* evento) {
    QPainter pintor(this);
    const Geometria g = Medir();
    const QVector<int>& x = g.x;
    const QVector<int>& y = g.y;
    // Fills are placed in device pixels, so that every line and cell edge is
    // whole pixels at any ratio; texts and marks in the widget's own.
    const QTransform logica = pintor.worldTransform();
    // Device pixels are first brought to logical ones and then through the painter's own
    // transform, which is kept because it may not be the identity.
    const QTransform dispositivo = QTransform::fromScale(1 / g.dpr, 1 / g.dpr) * logica;
    const QRectF zonaLogica = evento->rect();
    // The zone is rounded outwards, and the extra ratio on the far sides is there because QRect's
    // right and bottom name the last pixel included. A smaller zone would skip cells that need
    // painting.
    const QRect zona(QPoint(int(std::floor(zonaLogica.left() * g.dpr)), int(std::floor(zonaLogica.top() * g.dpr))),
                     QPoint(int(std::ceil(zonaLogica.right() * g.dpr + g.dpr)),
                            int(std::ceil(zonaLogica.bottom() * g.dpr + g.dpr))));

    // Outside the cells the grid blends into its window.
    pintor.fillRect(rect(), palette().color(QPalette::Window));
    if (filas_ == 0 || columnas_ == 0) return;

    pintor.setWorldTransform(dispositivo);
    const QColor lineas = colorLineas_ ? ColorDesdeBGR(*colorLineas_, palette()) : QColor();
    // No line is drawn as such: the whole board is filled with the line colour, and the cells
    // painted over it leave the lines showing.
    pintor.fillRect(QRect(g.origenX, g.origenY, x.constLast() - g.origenX, y.constLast() - g.origenY),
                    lineas.isValid() ? lineas : ColorLineasRejilla(palette()));

    const QColor fondoRejilla = ColorFondoRejilla();
    const QColor textoRejilla = ColorTextoRejilla();
    pintor.setFont(FuenteEscalada(g.escala));
    const double margen = MargenTexto * g.escala;
    for (int f = 0; f < filas_; ++f) {
        // Rows outside the zone to repaint are skipped, and the columns below likewise, so a
        // change of one cell does not redraw the texts of the rest.
        if (y[f + 1] <= zona.top() || y[f] > zona.bottom()) continue;
        for (int c = 0; c < columnas_; ++c) {
            if (x[c + 1] <= zona.left() || x[c] > zona.right()) continue;
            // A QRect made from two points includes both, so the last pixel is one before the line
            // that follows the cell.
            const QRect celda(QPoint(x[c], y[f]), QPoint(x[c + 1] - g.linea - 1, y[f + 1] - g.linea - 1));
            if (celda.isEmpty()) continue;
            const Celda& datos = celdas_[Indice(f, c)];
            // Set again for each cell, because drawing the previous cell's text left the logical
            // transform in place.
            pintor.setWorldTransform(dispositivo);
            pintor.fillRect(celda, Color(datos.colorFondo, fondoRejilla));
            if (datos.texto.isEmpty()) continue;
            pintor.setWorldTransform(logica);
            pintor.setPen(Color(datos.colorTexto, textoRejilla));
            // The margin grows with the board on both sides, while the font was scaled once before
            // the loop.
            const QRectF caja(celda.x() / g.dpr + margen, celda.y() / g.dpr, celda.width() / g.dpr - 2 * margen,
                              celda.height() / g.dpr);
            // QPainter::drawText never reads markup or mnemonics: peer texts show as they are.
            pintor.drawText(caja, int(datos.alineacion), datos.texto);
        }
    }
    pintor.setWorldTransform(logica);

    if (marcaFoco_ && hasFocus() && Valida(fila_, columna_)) {
        // Two rings side by side, black outside white: whatever the cell's
        // colour, one of them stands out from it.
        const QRect celda = RectanguloCelda(fila_, columna_);
        const auto anillo = [&](int dentro, const QColor& color) {
            const QRect r = celda.adjusted(dentro, dentro, -dentro, -dentro);
            // Below 3 pixels a ring would have no inside and would cover the cell. A cell 6 pixels
            // high gets the black ring, 4 high, but not the white one, which would be 2.
            if (r.width() < 3 || r.height() < 3) return;
            pintor.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
            pintor.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
            pintor.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), color);
            pintor.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), color);
        };
        anillo(1, Qt::black);
        anillo(2, Qt::white);
    }
}

void Rejilla::mousePressEvent(QMouseEvent* evento) {
    int fila = -1;
    int columna = -1;
    // CeldaEn comes before the comparisons with the fixed cells because it fills in `fila`. A
    // press on a line, a fixed cell or with another button is left to QWidget and forgets any
    // earlier press.
    if (evento->button() != Qt::LeftButton || !CeldaEn(evento->position(), &fila, &columna) || fila < filasFijas_ ||
        columna < columnasFijas_) {
        filaPulsada_ = columnaPulsada_ = -1;
        QWidget::mousePressEvent(evento);
        return;
    }
    evento->accept();
    // Recorded before MoverA, whose handlers may resize the grid, which clears it, or destroy it,
    // after which no member may be touched.
    filaPulsada_ = fila;
    columnaPulsada_ = columna;
    MoverA(fila, columna);
}

void Rejilla::mouseReleaseEvent(QMouseEvent* evento) {
    int fila = -1;
    int columna = -1;
    const bool pulsada = filaPulsada_ >= 0;
    // A click needs the left button pressed and released on the same cell. This is worked out
    // before the next line clears the pressed cell.
    const bool misma = evento->button() == Qt::LeftButton && pulsada && CeldaEn(evento->position(), &fila, &columna) &&
                       fila == filaPulsada_ && columna == columnaPulsada_;
    if (evento->button() == Qt::LeftButton) filaPulsada_ = columnaPulsada_ = -1;
    if (!misma) {
        QWidget::mouseReleaseEvent(evento);
        return;
    }
    evento->accept();
    // Comes last because its handler may destroy the grid.
    emit Click();
}

// A key goes through up to three steps: TeclaAbajo with its code, CaracterTecleado with its
// character, and then the arrows that move the cell. A handler stops the rest by setting the flag
// it is given, which it must do during the emit, as the flag is a local.
void Rejilla::keyPressEvent(QKeyEvent* evento) {
    const int codigo = CodigoTecla(evento->key());
    QPointer<Rejilla> vivo(this);
    if (codigo != 0) {
        bool consumida = false;
        emit TeclaAbajo(codigo, &consumida);
        if (!vivo) return;
        if (consumida) {
            evento->accept();
            return;
        }
    }
    // Then the character the key typed, as the desktop reports it after the key.
    const QString texto = evento->text();
    // Keys such as Enter carry a control character and arrows carry none, so neither is reported
    // as typed. Text longer than one QChar is left out too.
    if (texto.size() == 1 && texto[0].isPrint()) {
        bool consumido = false;
        emit CaracterTecleado(texto[0], &consumido);
        if (!vivo) return;
        if (consumido) {
            evento->accept();
            return;
        }
    }
    switch (codigo) {
    // The limit is the first free column, or the current one if it is already among the fixed:
    // with one fixed column, 2 goes to 1, 1 stays and 0 stays. At a limit MoverA gets the same
    // cell and emits nothing, yet the key still counts as used.
    case Tecla::Izquierda: MoverA(fila_, std::max(columna_ - 1, std::min(columnasFijas_, columna_))); break;
    case Tecla::Arriba: MoverA(std::max(fila_ - 1, std::min(filasFijas_, fila_)), columna_); break;
    case Tecla::Derecha: MoverA(fila_, std::min(columna_ + 1, columnas_ - 1)); break;
    case Tecla::Abajo: MoverA(std::min(fila_ + 1, filas_ - 1), columna_); break;
    // Other keys go to QWidget, which leaves the event unaccepted so that the parent can have it.
    default: QWidget::keyPressEvent(evento); return;
    }
    evento->accept();
}

bool Rejilla::focusNextPrevChild(bool siguiente) {
    // Tab leaves the grid as it leaves any control; the boards have no use for it.
    return QWidget::focusNextPrevChild(siguiente);
}

}  // namespace quintaval
