#pragma once

#include <QFont>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

namespace quintaval {

// Board grid. Offers the cell, colour and size operations the games drive their
// boards with; colours are blue-green-red numbers (255 red, 65280 green) with 0
// meaning the grid's default, sizes are twips.
//
// The twips and the font size are the board's design, at a 9-point desktop font.
// The board is drawn at one scale for both axes, its font with it: the largest
// that fits the widget, placed by its alignment. Its natural size (sizeHint)
// is the design grown with the desktop font.
class Rejilla : public QWidget {
    Q_OBJECT
public:
    // System colours of the selected cell; accepted wherever a colour is.
    static constexpr qint32 ColorSeleccionFondo = qint32(0x8000000Du);
    static constexpr qint32 ColorSeleccionTexto = qint32(0x8000000Eu);

    explicit Rejilla(QWidget* padre = nullptr);

    void EstablecerDimensiones(int filas, int columnas);
    // Header rows and columns at the top and left: the arrows and the mouse do
    // not make them current (the program still may).
    void EstablecerFijas(int filas, int columnas);
    int Filas() const;
    int Columnas() const;
    int FilasFijas() const { return filasFijas_; }
    int ColumnasFijas() const { return columnasFijas_; }

    // Moving the current cell emits SalirCelda before and EntrarCelda after the change.
    int Fila() const;
    int Columna() const;
    void EstablecerFila(int fila);
    void EstablecerColumna(int columna);
    void EstablecerCeldaActual(int fila, int columna);

    QString Texto() const;
    void EstablecerTexto(const QString& texto);
    QString TextoMatriz(int indice) const;
    void EstablecerTextoMatriz(int indice, const QString& texto);
    QString TextoCelda(int fila, int columna) const;
    void EstablecerTextoCelda(int fila, int columna, const QString& texto);

    // Current cell.
    void EstablecerColorTextoCelda(qint32 bgr);
    void EstablecerColorFondoCelda(qint32 bgr);
    void EstablecerAlineacionCelda(Qt::Alignment alineacion);
    qint32 ColorTextoCelda(int fila, int columna) const;
    qint32 ColorFondoCelda(int fila, int columna) const;
    // Any cell, without moving the current one: a board recoloured for a new palette.
    void EstablecerColorTextoCelda(int fila, int columna, qint32 bgr);
    void EstablecerColorFondoCelda(int fila, int columna, qint32 bgr);
    // The colours cell (fila, columna) is painted in, the grid's and the palette's defaults resolved.
    QColor ColorTextoVisto(int fila, int columna) const;
    QColor ColorFondoVisto(int fila, int columna) const;

    void EstablecerAnchoColumna(int columna, int twips);
    void EstablecerAltoFila(int fila, int twips);

    // Whole grid.
    void EstablecerColorTexto(qint32 bgr);
    void EstablecerColorFondo(qint32 bgr);
    void EstablecerColorLineas(qint32 bgr);
    void EstablecerTamanoFuente(double puntos);

    bool PuedeTomarFoco() const;
    void DarFoco();
    // The mark on the current cell while the grid has the focus, a dark and a
    // light ring that show on any background; on by default.
    void EstablecerMarcaFoco(bool visible);
    bool MarcaFoco() const { return marcaFoco_; }

    // What a screen reader says for a cell ("E4, peón blanco"): the game's
    // window gives the words of its board cells; header cells, and every cell
    // while none is given, say their text.
    using Descripcion = std::function<QString(int fila, int columna)>;
    void EstablecerDescripcion(Descripcion descripcion) { descripcion_ = std::move(descripcion); }
    QString DescripcionCelda(int fila, int columna) const;

    // Where cell (fila, columna) is drawn, in widget coordinates; lets tests click it.
    // At a fractional device pixel ratio, the whole logical pixels inside the cell.
    QRect RectanguloCelda(int fila, int columna) const;

    // Where the board lies in the widget when it is smaller (centred by default).
    void EstablecerAlineacion(Qt::Alignment alineacion);
    // Until set, the grid asks for no less than its natural size; once set, for
    // the board at the smallest scale that keeps its text readable.
    void EstablecerEncogible(bool encogible);
    // Cells and font against their design size, as drawn now.
    double Escala() const;
    // Grid line width in device pixels: whole pixels at any device pixel ratio.
    int GrosorLinea() const;
    // The desktop font against the 9 points the boards were designed at; what
    // the board's natural size and the sizes near it grow by.
    static double EscalaEscritorio();

    // Desktop virtual key code of a Qt key (Qt::Key_F1 gives 112); 0 when it has none.
    static int CodigoTecla(int teclaQt);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Click();
    // Key codes are the desktop's virtual key codes (Enter 13, Space 32, F1 112).
    // A handler that sets *consumida stops the grid's own handling of the key.
    void TeclaAbajo(int codigo, bool* consumida);
    // The printable character a key typed, after TeclaAbajo left the key alone.
    void CaracterTecleado(QChar caracter, bool* consumido);
    void EntrarCelda();
    void SalirCelda();

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    struct Celda {
        QString texto;
        qint32 colorTexto = 0;
        qint32 colorFondo = 0;
        Qt::Alignment alineacion = Qt::AlignCenter;
    };
    int Indice(int fila, int columna) const { return fila * columnas_ + columna; }
    bool Valida(int fila, int columna) const;
    QColor Color(qint32 bgr, const QColor& porDefecto) const;
    QColor ColorFondoRejilla() const;
    QColor ColorTextoRejilla() const;

    // The board as drawn at one scale, in device pixels.
    struct Geometria {
        // Left (top) pixel of every column (row) and, last, the far edge; one grid line before each.
        QVector<int> x, y;
        int origenX = 0, origenY = 0;  // where the first grid line starts
        int linea = 1;
        double escala = 1;
        double dpr = 1;
    };
    Geometria Medir(double escala) const;
    // At the scale that fits the widget as it is now.
    Geometria Medir() const;
    double EscalaQueCabe(int ancho, int alto, double dpr, int linea) const;
    QSize TamanoLogico(double escala) const;
    double PuntosDiseno() const;
    QFont FuenteEscalada(double escala) const;
    // Whole logical pixels inside cell (fila, columna), or the fewest that cover it.
    QRect Logico(const Geometria& g, int fila, int columna, bool cubrir) const;
    QRect RectanguloPintado(int fila, int columna) const;
    bool CeldaEn(const QPointF& punto, int* fila, int* columna) const;
    void MoverA(int fila, int columna);

    int filas_ = 0;
    int columnas_ = 0;
    int fila_ = 0;
    int columna_ = 0;
    QVector<Celda> celdas_;
    QVector<int> anchos_;  // twips
    QVector<int> altos_;   // twips
    // Empty until set: the palette's colours. Once set, 0 is black.
    std::optional<qint32> colorTexto_;
    std::optional<qint32> colorFondo_;
    std::optional<qint32> colorLineas_;
    int filasFijas_ = 0;
    int columnasFijas_ = 0;
    int filaPulsada_ = -1;
    int columnaPulsada_ = -1;
    bool marcaFoco_ = true;
    Descripcion descripcion_;
    bool encogible_ = false;
    Qt::Alignment alineacion_ = Qt::AlignCenter;
};

}  // namespace quintaval
