#include "platform/rejilla.h"

#include "platform/accesibilidad.h"
#include "platform/colores.h"
#include "platform/teclas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace quintaval {

namespace {

constexpr int AnchoPorDefecto = 960;  // twips
constexpr int AltoPorDefecto = 300;   // twips
constexpr int MaximoTwips = 144000;   // 100 inches; keeps pixel sums far from overflow
constexpr int MaximoFilasColumnas = 1000;
constexpr int MargenTexto = 2;  // pixels between a side-aligned text and the grid line

int TwipsValidos(int twips, int porDefecto) {
    if (twips < 0) return porDefecto;
    return std::min(twips, MaximoTwips);
}

}  // namespace

Rejilla::Rejilla(QWidget* padre) : QWidget(padre) {
    InstalarAccesibilidad();
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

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
    for (int f = 0; f < std::min(filas, filas_); ++f)
        for (int c = 0; c < std::min(columnas, columnas_); ++c) nuevas[f * columnas + c] = celdas_[Indice(f, c)];
    celdas_ = std::move(nuevas);
    altos_.resize(filas);
    for (int f = filas_; f < filas; ++f) altos_[f] = AltoPorDefecto;
    anchos_.resize(columnas);
    for (int c = columnas_; c < columnas; ++c) anchos_[c] = AnchoPorDefecto;
    filas_ = filas;
    columnas_ = columnas;

    // Pulling the current cell back inside is part of the resize, not a user move: no events.
    fila_ = std::clamp(fila_, 0, std::max(filas_ - 1, 0));
    columna_ = std::clamp(columna_, 0, std::max(columnas_ - 1, 0));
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

void Rejilla::MoverA(int fila, int columna) {
    if (!Valida(fila, columna) || (fila == fila_ && columna == columna_)) return;
    QPointer<Rejilla> vivo(this);
    emit SalirCelda();
    // The handler may have resized or destroyed the grid.
    if (!vivo || !Valida(fila, columna)) return;
    const QRect antes = RectanguloCelda(fila_, columna_);
    fila_ = fila;
    columna_ = columna;
    update(antes);
    update(RectanguloCelda(fila_, columna_));
    emit EntrarCelda();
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
    EstablecerTextoCelda(indice / columnas_, indice % columnas_, texto);
}

QString Rejilla::TextoCelda(int fila, int columna) const {
    if (!Valida(fila, columna)) return QString();
    return celdas_[Indice(fila, columna)].texto;
}

void Rejilla::EstablecerTextoCelda(int fila, int columna, const QString& texto) {
    if (!Valida(fila, columna)) return;
    QString& actual = celdas_[Indice(fila, columna)].texto;
    if (actual == texto) return;
    actual = texto;
    update(RectanguloCelda(fila, columna));
    AvisarCeldaCambiada(*this, fila, columna);
}

QString Rejilla::DescripcionCelda(int fila, int columna) const {
    if (!Valida(fila, columna)) return QString();
    if (!descripcion_ || fila < filasFijas_ || columna < columnasFijas_) return TextoCelda(fila, columna);
    return descripcion_(fila, columna);
}

void Rejilla::EstablecerColorTextoCelda(qint32 bgr) { EstablecerColorTextoCelda(fila_, columna_, bgr); }
void Rejilla::EstablecerColorFondoCelda(qint32 bgr) { EstablecerColorFondoCelda(fila_, columna_, bgr); }

void Rejilla::EstablecerColorTextoCelda(int fila, int columna, qint32 bgr) {
    if (!Valida(fila, columna)) return;
    celdas_[Indice(fila, columna)].colorTexto = bgr;
    update(RectanguloCelda(fila, columna));
}

void Rejilla::EstablecerColorFondoCelda(int fila, int columna, qint32 bgr) {
    if (!Valida(fila, columna)) return;
    celdas_[Indice(fila, columna)].colorFondo = bgr;
    update(RectanguloCelda(fila, columna));
}

QColor Rejilla::ColorTextoVisto(int fila, int columna) const {
    return Color(ColorTextoCelda(fila, columna), ColorTextoRejilla());
}

QColor Rejilla::ColorFondoVisto(int fila, int columna) const {
    return Color(ColorFondoCelda(fila, columna), ColorFondoRejilla());
}

void Rejilla::EstablecerAlineacionCelda(Qt::Alignment alineacion) {
    if (!Valida(fila_, columna_)) return;
    celdas_[Indice(fila_, columna_)].alineacion = alineacion;
    update(RectanguloCelda(fila_, columna_));
}

qint32 Rejilla::ColorTextoCelda(int fila, int columna) const {
    return Valida(fila, columna) ? celdas_[Indice(fila, columna)].colorTexto : 0;
}

qint32 Rejilla::ColorFondoCelda(int fila, int columna) const {
    return Valida(fila, columna) ? celdas_[Indice(fila, columna)].colorFondo : 0;
}

void Rejilla::EstablecerAnchoColumna(int columna, int twips) {
    if (columna < 0 || columna >= columnas_) return;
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
    if (Valida(fila_, columna_)) update(RectanguloCelda(fila_, columna_));
}

QColor Rejilla::Color(qint32 bgr, const QColor& porDefecto) const {
    if (bgr == 0) return porDefecto;
    const QColor color = ColorDesdeBGR(bgr, palette());
    return color.isValid() ? color : porDefecto;
}

QColor Rejilla::ColorFondoRejilla() const {
    const QColor paleta = palette().color(QPalette::Base);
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

QVector<int> Rejilla::Bordes(const QVector<int>& twips, double dpi) const {
    QVector<int> bordes(twips.size() + 1);
    int posicion = 1;  // the first grid line is pixel 0
    for (int i = 0; i < twips.size(); ++i) {
        bordes[i] = posicion;
        posicion += TwipsAPixeles(twips[i], dpi) + 1;
    }
    bordes[twips.size()] = posicion;
    return bordes;
}

QRect Rejilla::RectanguloCelda(int fila, int columna) const {
    if (!Valida(fila, columna)) return QRect();
    const QVector<int> x = Bordes(anchos_, logicalDpiX());
    const QVector<int> y = Bordes(altos_, logicalDpiY());
    return QRect(QPoint(x[columna], y[fila]), QPoint(x[columna + 1] - 2, y[fila + 1] - 2));
}

bool Rejilla::CeldaEn(const QPoint& punto, int* fila, int* columna) const {
    const QVector<int> x = Bordes(anchos_, logicalDpiX());
    const QVector<int> y = Bordes(altos_, logicalDpiY());
    // A point on a grid line belongs to no cell.
    const auto buscar = [](const QVector<int>& bordes, int p) {
        for (int i = 0; i + 1 < bordes.size(); ++i)
            if (p >= bordes[i] && p < bordes[i + 1] - 1) return i;
        return -1;
    };
    const int f = buscar(y, punto.y());
    const int c = buscar(x, punto.x());
    if (f < 0 || c < 0) return false;
    *fila = f;
    *columna = c;
    return true;
}

QSize Rejilla::sizeHint() const {
    return QSize(Bordes(anchos_, logicalDpiX()).constLast(), Bordes(altos_, logicalDpiY()).constLast());
}

QSize Rejilla::minimumSizeHint() const { return sizeHint(); }

int Rejilla::CodigoTecla(int teclaQt) { return Tecla::DesdeQt(teclaQt); }

void Rejilla::paintEvent(QPaintEvent* evento) {
    QPainter pintor(this);
    const QRect zona = evento->rect();
    const QVector<int> x = Bordes(anchos_, logicalDpiX());
    const QVector<int> y = Bordes(altos_, logicalDpiY());
    const int ancho = x.constLast();
    const int alto = y.constLast();

    // Outside the cells the grid blends into its window.
    pintor.fillRect(rect(), palette().color(QPalette::Window));
    if (filas_ == 0 || columnas_ == 0) return;

    const QColor lineas = colorLineas_ ? ColorDesdeBGR(*colorLineas_, palette()) : QColor();
    pintor.fillRect(QRect(0, 0, ancho, alto), lineas.isValid() ? lineas : palette().color(QPalette::Mid));

    const QColor fondoRejilla = ColorFondoRejilla();
    const QColor textoRejilla = ColorTextoRejilla();
    pintor.setFont(font());
    for (int f = 0; f < filas_; ++f) {
        if (y[f + 1] <= zona.top() || y[f] > zona.bottom()) continue;
        for (int c = 0; c < columnas_; ++c) {
            if (x[c + 1] <= zona.left() || x[c] > zona.right()) continue;
            const QRect celda(QPoint(x[c], y[f]), QPoint(x[c + 1] - 2, y[f + 1] - 2));
            if (celda.isEmpty()) continue;
            const Celda& datos = celdas_[Indice(f, c)];
            pintor.fillRect(celda, Color(datos.colorFondo, fondoRejilla));
            if (datos.texto.isEmpty()) continue;
            pintor.setPen(Color(datos.colorTexto, textoRejilla));
            // QPainter::drawText never reads markup or mnemonics: peer texts show as they are.
            pintor.drawText(celda.adjusted(MargenTexto, 0, -MargenTexto, 0), int(datos.alineacion), datos.texto);
        }
    }

    if (marcaFoco_ && hasFocus() && Valida(fila_, columna_)) {
        // Two rings side by side, black outside white: whatever the cell's
        // colour, one of them stands out from it.
        const QRect celda = RectanguloCelda(fila_, columna_);
        const auto anillo = [&](int dentro, const QColor& color) {
            const QRect r = celda.adjusted(dentro, dentro, -dentro, -dentro);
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
    if (evento->button() != Qt::LeftButton || !CeldaEn(evento->position().toPoint(), &fila, &columna) ||
        fila < filasFijas_ || columna < columnasFijas_) {
        filaPulsada_ = columnaPulsada_ = -1;
        QWidget::mousePressEvent(evento);
        return;
    }
    evento->accept();
    filaPulsada_ = fila;
    columnaPulsada_ = columna;
    MoverA(fila, columna);
}

void Rejilla::mouseReleaseEvent(QMouseEvent* evento) {
    int fila = -1;
    int columna = -1;
    const bool pulsada = filaPulsada_ >= 0;
    const bool misma = evento->button() == Qt::LeftButton && pulsada &&
                       CeldaEn(evento->position().toPoint(), &fila, &columna) && fila == filaPulsada_ &&
                       columna == columnaPulsada_;
    if (evento->button() == Qt::LeftButton) filaPulsada_ = columnaPulsada_ = -1;
    if (!misma) {
        QWidget::mouseReleaseEvent(evento);
        return;
    }
    evento->accept();
    emit Click();
}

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
    case Tecla::Izquierda: MoverA(fila_, std::max(columna_ - 1, std::min(columnasFijas_, columna_))); break;
    case Tecla::Arriba: MoverA(std::max(fila_ - 1, std::min(filasFijas_, fila_)), columna_); break;
    case Tecla::Derecha: MoverA(fila_, std::min(columna_ + 1, columnas_ - 1)); break;
    case Tecla::Abajo: MoverA(std::min(fila_ + 1, filas_ - 1), columna_); break;
    default: QWidget::keyPressEvent(evento); return;
    }
    evento->accept();
}

bool Rejilla::focusNextPrevChild(bool siguiente) {
    // Tab leaves the grid as it leaves any control; the boards have no use for it.
    return QWidget::focusNextPrevChild(siguiente);
}

}  // namespace quintaval
