/*
 * Drives a real Rejilla widget and the colour and twip helpers, comparing signals, geometry,
 * stored values and rendered pixels with expected results. The shared fixture appends leaves,
 * enters and clicks to one list; a test puts the grid in a known state, clears that list, acts and
 * compares the whole sequence, so both the order and the absence of signals count. Tests that need
 * their own window, font or focus build a separate grid. Painting is checked by rendering the
 * widget to an image and reading pixels at the rectangles the grid itself reports, so the checks
 * follow the resolution of the screen.
 */
#include "platform/colores.h"
#include "platform/rejilla.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace quintaval {
namespace {

// QTest::toString hands over a new[]'d copy that the caller must free.
std::string NombreTecla(Qt::Key tecla) {
    const std::unique_ptr<char[]> nombre(QTest::toString(tecla));
    // A null result becomes an empty name, because building a std::string from a null pointer is
    // undefined.
    return nombre ? std::string(nombre.get()) : std::string();
}

// A 3x3 board of 900-twip cells, shown, with every leave/enter recorded as
// "S fila,columna" / "E fila,columna" together with the current cell at that moment.
class RejillaPrueba : public ::testing::Test {
protected:
    // The dimensions come first because widths and heights for columns and rows that do not exist
    // are ignored. The resize comes after them, since sizeHint depends on those sizes, and it puts
    // the grid at its natural size.
    void SetUp() override {
        rejilla.EstablecerDimensiones(3, 3);
        for (int i = 0; i < 3; ++i) {
            rejilla.EstablecerAnchoColumna(i, 900);
            rejilla.EstablecerAltoFila(i, 900);
        }
        rejilla.resize(rejilla.sizeHint());
        QObject::connect(&rejilla, &Rejilla::SalirCelda, [this] { Anotar("S"); });
        QObject::connect(&rejilla, &Rejilla::EntrarCelda, [this] { Anotar("E"); });
        QObject::connect(&rejilla, &Rejilla::Click, [this] { Anotar("C"); });
        rejilla.show();
    }

    // Runs inside the emission, as the handlers are connected directly, so Fila and Columna are
    // read while the move is still in progress. That is what lets a leave record the old cell and
    // an enter the new one.
    void Anotar(const char* que) { sucesos << QString("%1 %2,%3").arg(que).arg(rejilla.Fila()).arg(rejilla.Columna()); }

    // Asks the grid for the rectangle on each call, so the point stays right after a resize or a
    // change of scale. The cell must exist, as an outside cell has an empty rectangle.
    QPoint Centro(int fila, int columna) const { return rejilla.RectanguloCelda(fila, columna).center(); }

    Rejilla rejilla;
    QStringList sucesos;
};

TEST_F(RejillaPrueba, MoverLaCeldaActualSaleDeLaViejaYEntraEnLaNueva) {
    struct Caso {
        const char* nombre;
        std::function<void()> mover;
        QStringList esperado;
    };
    // Each case starts from cell (0, 0). Moves to the same cell or outside the grid expect no
    // signal at all, not even a leave. The mouse case presses without releasing, so it expects a
    // move but no "C".
    const QList<Caso> casos = {
        {"fila", [this] { rejilla.EstablecerFila(2); }, {"S 0,0", "E 2,0"}},
        {"columna", [this] { rejilla.EstablecerColumna(1); }, {"S 0,0", "E 0,1"}},
        {"ambas", [this] { rejilla.EstablecerCeldaActual(2, 2); }, {"S 0,0", "E 2,2"}},
        {"la misma celda", [this] { rejilla.EstablecerCeldaActual(0, 0); }, {}},
        {"fila fuera de rango", [this] { rejilla.EstablecerFila(3); }, {}},
        {"columna negativa", [this] { rejilla.EstablecerColumna(-1); }, {}},
        {"pulsar el ratón",
         [this] { QTest::mousePress(&rejilla, Qt::LeftButton, {}, Centro(1, 2)); },
         {"S 0,0", "E 1,2"}},
        {"flecha derecha", [this] { QTest::keyClick(&rejilla, Qt::Key_Right); }, {"S 0,0", "E 0,1"}},
        {"flecha abajo", [this] { QTest::keyClick(&rejilla, Qt::Key_Down); }, {"S 0,0", "E 1,0"}},
        {"flecha izquierda en el borde", [this] { QTest::keyClick(&rejilla, Qt::Key_Left); }, {}},
        {"flecha arriba en el borde", [this] { QTest::keyClick(&rejilla, Qt::Key_Up); }, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        rejilla.EstablecerCeldaActual(0, 0);
        // Returning to (0, 0) records its own leave and enter when the previous case moved, so the
        // list is cleared after the reset and not before it.
        sucesos.clear();
        caso.mover();
        EXPECT_EQ(sucesos, caso.esperado);
    }
}

TEST_F(RejillaPrueba, LasFlechasSeParanEnLaUltimaFilaYColumna) {
    // The last cell of the 3x3 board. Right and Down have nowhere to go and must not wrap round;
    // Up then reaches (1, 2) and Left (1, 1), each with its own leave and enter.
    rejilla.EstablecerCeldaActual(2, 2);
    sucesos.clear();
    QTest::keyClick(&rejilla, Qt::Key_Right);
    QTest::keyClick(&rejilla, Qt::Key_Down);
    EXPECT_TRUE(sucesos.isEmpty());
    QTest::keyClick(&rejilla, Qt::Key_Up);
    QTest::keyClick(&rejilla, Qt::Key_Left);
    EXPECT_EQ(sucesos, QStringList({"S 2,2", "E 1,2", "S 1,2", "E 1,1"}));
}

// Headers: neither the arrows nor the mouse reach them, and a click there is no click.
TEST_F(RejillaPrueba, LasFilasYColumnasFijasNoSeAlcanzanConFlechasNiRaton) {
    // Fixing one row and one column also pushes the current cell from (0, 0), now a header, to (1,
    // 1), the first free cell. The list is cleared afterwards, so signals from that push are not
    // part of the test.
    rejilla.EstablecerFijas(1, 1);
    EXPECT_EQ(rejilla.Fila(), 1);
    EXPECT_EQ(rejilla.Columna(), 1);
    sucesos.clear();
    QTest::keyClick(&rejilla, Qt::Key_Up);
    QTest::keyClick(&rejilla, Qt::Key_Left);
    // (0, 2) lies in the fixed row and (2, 0) in the fixed column, so each kind of header gets a
    // click.
    QTest::mouseClick(&rejilla, Qt::LeftButton, {}, Centro(0, 2));
    QTest::mouseClick(&rejilla, Qt::LeftButton, {}, Centro(2, 0));
    EXPECT_TRUE(sucesos.isEmpty());
    QTest::mouseClick(&rejilla, Qt::LeftButton, {}, Centro(2, 2));
    // The click comes last, once the current cell has already changed, so its handler can use Fila
    // and Columna directly.
    EXPECT_EQ(sucesos, QStringList({"S 1,1", "E 2,2", "C 2,2"}));
    // The program itself still writes there.
    rejilla.EstablecerCeldaActual(0, 0);
    EXPECT_EQ(rejilla.Fila(), 0);
}

// The boards highlight on enter and clear on leave through the "current cell" setters;
// that only works if leave still sees the old cell.
TEST_F(RejillaPrueba, ElResaltadoDeSalirYEntrarSigueALaCeldaActual) {
    // The setters without a position act on the current cell. On enter that must already be the
    // new cell, and on leave still the old one, or the clearing would hit the wrong cell and leave
    // the highlight behind.
    QObject::connect(&rejilla, &Rejilla::EntrarCelda, [this] {
        rejilla.EstablecerColorFondoCelda(Rejilla::ColorSeleccionFondo);
        rejilla.EstablecerColorTextoCelda(Rejilla::ColorSeleccionTexto);
    });
    QObject::connect(&rejilla, &Rejilla::SalirCelda, [this] {
        rejilla.EstablecerColorFondoCelda(0);
        rejilla.EstablecerColorTextoCelda(255);
    });
    // Visits the cells row by row: i = 5 is row 1, column 2. The first step changes nothing
    // because (0, 0) is already current, but leaving it still writes the cleared colours there, so
    // cells 0 to 7 all end at 0 and 255.
    for (int i = 0; i < 9; ++i) rejilla.EstablecerCeldaActual(i / 3, i % 3);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rejilla.ColorFondoCelda(i / 3, i % 3), 0);
        EXPECT_EQ(rejilla.ColorTextoCelda(i / 3, i % 3), 255);
    }
    // The last cell was entered and never left, so it keeps the highlight numbers as they were
    // stored, not yet resolved to palette colours.
    EXPECT_EQ(rejilla.ColorFondoCelda(2, 2), Rejilla::ColorSeleccionFondo);
    EXPECT_EQ(rejilla.ColorTextoCelda(2, 2), Rejilla::ColorSeleccionTexto);
}

TEST_F(RejillaPrueba, ElClicLlegaConSuCeldaYaActual) {
    QTest::mouseClick(&rejilla, Qt::LeftButton, {}, Centro(2, 1));
    EXPECT_EQ(sucesos, QStringList({"S 0,0", "E 2,1", "C 2,1"}));

    // A second click on the cell that is already current gives the click alone, with no leave or
    // enter.
    sucesos.clear();
    QTest::mouseClick(&rejilla, Qt::LeftButton, {}, Centro(2, 1));
    EXPECT_EQ(sucesos, QStringList({"C 2,1"}));
}

TEST_F(RejillaPrueba, SoloPulsarYSoltarElIzquierdoEnUnaCeldaEsUnClic) {
    // Wider than the board, which stays centred: the margin beside it is no cell.
    rejilla.resize(rejilla.sizeHint() + QSize(50, 0));
    // The 50 spare pixels are split on both sides of the centred board, about 25 each, so x = 5
    // falls in the left margin.
    const QPoint fuera = QPoint(5, 5);
    // One pixel left of cell (0, 1) is the line between columns 0 and 1, which belongs to neither
    // cell.
    const QPoint linea = QPoint(rejilla.RectanguloCelda(0, 1).left() - 1, Centro(0, 1).y());

    QTest::mouseClick(&rejilla, Qt::LeftButton, {}, fuera);
    QTest::mouseClick(&rejilla, Qt::LeftButton, {}, linea);
    QTest::mouseClick(&rejilla, Qt::RightButton, {}, Centro(1, 1));
    EXPECT_TRUE(sucesos.isEmpty());
    EXPECT_EQ(rejilla.Fila(), 0);
    EXPECT_EQ(rejilla.Columna(), 0);

    // Dragging from one cell to another moves the current cell but does not click.
    QTest::mousePress(&rejilla, Qt::LeftButton, {}, Centro(1, 1));
    // The press already moved the current cell to (1, 1). Releasing over (1, 2) neither moves it
    // again nor counts as a click, because press and release are in different cells.
    QTest::mouseRelease(&rejilla, Qt::LeftButton, {}, Centro(1, 2));
    EXPECT_EQ(sucesos, QStringList({"S 0,0", "E 1,1"}));
}

TEST_F(RejillaPrueba, TeclaAbajoDaElCodigoDeEscritorio) {
    const QList<QPair<Qt::Key, int>> casos = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Space, 32},  {Qt::Key_Escape, 27},   {Qt::Key_Backspace, 8},
        {Qt::Key_Delete, 46}, {Qt::Key_Left, 37},  {Qt::Key_Up, 38},     {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
        {Qt::Key_F1, 112},    {Qt::Key_F2, 113},   {Qt::Key_F12, 123},   {Qt::Key_A, 65},        {Qt::Key_Z, 90},
        {Qt::Key_0, 48},      {Qt::Key_9, 57},     {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
        {Qt::Key_Home, 36},
    };
    QList<int> recibidos;
    // Consuming every key keeps the arrows from moving the grid, so no case affects the next one.
    QObject::connect(&rejilla, &Rejilla::TeclaAbajo, [&](int codigo, bool* consumida) {
        recibidos << codigo;
        *consumida = true;
    });
    for (const auto& [tecla, codigo] : casos) {
        SCOPED_TRACE(NombreTecla(tecla));
        recibidos.clear();
        QTest::keyClick(&rejilla, tecla);
        // keyClick sends a press and a release; a list of exactly one code shows that the release
        // does not report the key again.
        EXPECT_EQ(recibidos, QList<int>({codigo}));
        EXPECT_EQ(Rejilla::CodigoTecla(tecla), codigo);
    }
    // Tab moves the focus before a control sees it; its code still maps.
    EXPECT_EQ(Rejilla::CodigoTecla(Qt::Key_Tab), 9);
    EXPECT_EQ(Rejilla::CodigoTecla(Qt::Key_Backtab), 9);
    // A key without a code in the mapping gives 0.
    EXPECT_EQ(Rejilla::CodigoTecla(Qt::Key_Eacute), 0);
}

// The window behind the grid must see the keys the grid leaves alone.
class VentanaTeclas : public QWidget {
public:
    QList<int> vistas;

protected:
    void keyPressEvent(QKeyEvent* evento) override { vistas << evento->key(); }
};

TEST(RejillaTeclas, UnaTeclaConsumidaNoMueveLaRejillaNiLlegaALaVentana) {
    // consumir is what the handler answers; mueve and laVentanaLaVe are the expected effects. An
    // arrow left unconsumed moves the grid and stops there, while Return, F1 or an accented letter
    // goes on to the window. A consumed key does neither.
    struct Caso {
        Qt::Key tecla;
        bool consumir;
        bool mueve;
        bool laVentanaLaVe;
    };
    const QList<Caso> casos = {
        {Qt::Key_Right, false, true, false},  {Qt::Key_Right, true, false, false},  {Qt::Key_Down, true, false, false},
        {Qt::Key_Return, false, false, true}, {Qt::Key_Return, true, false, false}, {Qt::Key_F1, false, false, true},
        {Qt::Key_Eacute, false, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(NombreTecla(caso.tecla) + (caso.consumir ? " consumida" : ""));
        VentanaTeclas ventana;
        // The window owns the grid and deletes it at the end of each round, so every case starts
        // with a fresh grid at its initial cell and an empty vistas.
        auto* rejilla = new Rejilla(&ventana);
        rejilla->EstablecerDimensiones(3, 3);
        int movimientos = 0;
        // One enter stands for one move, so the count must be 1 or 0.
        QObject::connect(rejilla, &Rejilla::EntrarCelda, [&] { ++movimientos; });
        QObject::connect(rejilla, &Rejilla::TeclaAbajo, [&](int, bool* consumida) { *consumida = caso.consumir; });
        ventana.show();
        QTest::keyClick(rejilla, caso.tecla);
        EXPECT_EQ(movimientos, caso.mueve ? 1 : 0);
        EXPECT_EQ(ventana.vistas.contains(caso.tecla), caso.laVentanaLaVe);
    }
}

TEST_F(RejillaPrueba, ElTextoSeLocalizaPorCeldaActualIndiceYPosicion) {
    rejilla.EstablecerCeldaActual(1, 2);
    rejilla.EstablecerTexto("X");
    rejilla.EstablecerTextoMatriz(7, "O");  // row 2, column 1
    rejilla.EstablecerTextoCelda(0, 1, "*");
    // The linear index is row x 3 + column: the current cell (1, 2) is 1 x 3 + 2 = 5, and (0, 1)
    // is 1.
    EXPECT_EQ(rejilla.TextoMatriz(5), "X");
    EXPECT_EQ(rejilla.TextoCelda(2, 1), "O");
    EXPECT_EQ(rejilla.TextoMatriz(1), "*");
    EXPECT_EQ(rejilla.Texto(), "X");
    EXPECT_EQ(rejilla.Fila(), 1);  // writing by index or position leaves the current cell
    EXPECT_EQ(rejilla.Columna(), 2);
}

TEST_F(RejillaPrueba, FueraDeRangoSeLeeVacioYNoSeEscribeNada) {
    // Gives the current cell a colour other than 0, so an outside read that fell back on the
    // current cell would return 255 and fail the check below.
    rejilla.EstablecerColorFondoCelda(255);
    // Taken before the outside widths and heights are set; any of the 5000-twip values taking
    // effect would change it.
    const QSize tamano = rejilla.sizeHint();
    sucesos.clear();

    rejilla.EstablecerTextoMatriz(-1, "x");
    rejilla.EstablecerTextoMatriz(9, "x");
    rejilla.EstablecerTextoCelda(0, 3, "x");  // its linear index would be cell (1, 0)
    rejilla.EstablecerTextoCelda(3, 0, "x");
    rejilla.EstablecerTextoCelda(-1, 2, "x");
    rejilla.EstablecerAnchoColumna(3, 5000);
    rejilla.EstablecerAnchoColumna(-1, 5000);
    rejilla.EstablecerAltoFila(3, 5000);
    // Looks at all nine cells, so a write that slipped into a neighbour through its linear index
    // would be noticed too.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rejilla.TextoMatriz(i), QString()) << i;
    EXPECT_EQ(rejilla.sizeHint(), tamano);
    EXPECT_TRUE(sucesos.isEmpty());

    EXPECT_EQ(rejilla.TextoMatriz(9), QString());
    EXPECT_EQ(rejilla.TextoMatriz(-1), QString());
    EXPECT_EQ(rejilla.TextoCelda(0, 3), QString());
    EXPECT_EQ(rejilla.ColorFondoCelda(0, 3), 0);
    EXPECT_EQ(rejilla.ColorTextoCelda(-1, 0), 0);
    // An outside cell has a null rectangle rather than one extrapolated beyond the board.
    EXPECT_EQ(rejilla.RectanguloCelda(3, 0), QRect());
}

TEST(RejillaVacia, SinCeldasLoIgnoraTodo) {
    Rejilla rejilla;
    // A negative count is taken as 0 rows, which leaves no cell at all even though 3 columns were
    // asked for. Everything after this must cope with having no current cell to write to, read
    // from or move.
    rejilla.EstablecerDimensiones(-4, 3);
    EXPECT_EQ(rejilla.Filas(), 0);
    rejilla.EstablecerTexto("x");
    rejilla.EstablecerColorFondoCelda(255);
    rejilla.EstablecerAlineacionCelda(Qt::AlignLeft);
    rejilla.EstablecerFila(0);
    QTest::keyClick(&rejilla, Qt::Key_Down);
    EXPECT_EQ(rejilla.Texto(), QString());
    EXPECT_EQ(rejilla.TextoMatriz(0), QString());
    // The grid needs some area of its own here, so that grab has something to render and the paint
    // code runs with no cells.
    rejilla.resize(40, 40);
    EXPECT_FALSE(rejilla.grab().isNull());
}

TEST_F(RejillaPrueba, RedimensionarConservaLasCeldasYLaCeldaActualDentro) {
    rejilla.EstablecerTextoCelda(1, 2, "a");
    rejilla.EstablecerTextoCelda(2, 0, "b");
    rejilla.EstablecerCeldaActual(2, 2);
    sucesos.clear();

    // The new column count changes the linear indexes: cell (1, 2) goes from 5 to 1 x 5 + 2 = 7.
    // Texts must therefore be moved by row and column, not kept at their old index.
    rejilla.EstablecerDimensiones(4, 5);
    EXPECT_EQ(rejilla.TextoCelda(1, 2), "a");
    EXPECT_EQ(rejilla.TextoCelda(2, 0), "b");
    EXPECT_EQ(rejilla.TextoMatriz(1 * 5 + 2), "a");

    // The current cell (2, 2) no longer exists and is pulled back to the last one, (1, 1). This
    // happens without leave or enter, so handlers that follow those signals are not told of it.
    rejilla.EstablecerDimensiones(2, 2);
    EXPECT_EQ(rejilla.Fila(), 1);
    EXPECT_EQ(rejilla.Columna(), 1);
    EXPECT_TRUE(sucesos.isEmpty());

    rejilla.EstablecerDimensiones(3, 3);
    EXPECT_EQ(rejilla.TextoCelda(1, 2), QString());  // dropped cells come back empty
}

TEST_F(RejillaPrueba, LasCeldasSeColocanEnTwipsConLineasDeUnPixel) {
    const int lado = TwipsAPixeles(900, rejilla.logicalDpiX());
    const int alto = TwipsAPixeles(900, rejilla.logicalDpiY());
    // A one-pixel line comes before the first cell and after each one, so cell n starts at 1 + n x
    // (side + 1). With 60-pixel cells, column 2 starts at 1 + 2 x 61 = 123, and the whole width is
    // 3 x 60 + 4 = 184.
    EXPECT_EQ(rejilla.RectanguloCelda(0, 0), QRect(1, 1, lado, alto));
    EXPECT_EQ(rejilla.RectanguloCelda(1, 2), QRect(1 + 2 * (lado + 1), 1 + (alto + 1), lado, alto));
    EXPECT_EQ(rejilla.sizeHint(), QSize(3 * lado + 4, 3 * alto + 4));

    rejilla.EstablecerAnchoColumna(0, 1800);
    // Without this the widget would be narrower than its new natural width and the grid would
    // shrink its cells to fit, so the unscaled positions below would not hold.
    rejilla.resize(rejilla.sizeHint());
    const int doble = TwipsAPixeles(1800, rejilla.logicalDpiX());
    EXPECT_EQ(rejilla.RectanguloCelda(0, 1).left(), 1 + doble + 1);
    EXPECT_EQ(rejilla.sizeHint().width(), doble + 2 * lado + 4);
}

// One scale for both axes, the largest that fits, with the board centred in what is left.
TEST_F(RejillaPrueba, ElTableroCreceYMenguaConElWidgetCentradoYConCeldasCuadradas) {
    const QSize natural = rejilla.sizeHint();
    const int lado = TwipsAPixeles(900, rejilla.logicalDpiX());
    // The expected scale is the smaller of the two ratios to the natural size: 1.5 times the width
    // and 3 times the height gives 1.5, and the height left over becomes margin.
    const struct {
        QSize tamano;
        double escala;
    } casos[] = {
        {natural * 2, 2.0},
        {QSize(natural.width() * 3, natural.height()), 1.0},  // as high as natural: the design
        {QSize(natural.width() * 3 / 2, natural.height() * 3), 1.5},
        {natural / 2, 0.5},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escala);
        rejilla.resize(caso.tamano);
        // The tolerance is three pixels spread over one cell side, for example 3 / 60 = 0.05,
        // because whole pixels and the grid lines keep the scale from being an exact ratio.
        EXPECT_NEAR(rejilla.Escala(), caso.escala, 3.0 / lado);
        const QRect primera = rejilla.RectanguloCelda(0, 0);
        const QRect ultima = rejilla.RectanguloCelda(2, 2);
        EXPECT_EQ(primera.width(), primera.height());
        EXPECT_EQ(ultima.size(), primera.size());
        EXPECT_NEAR(primera.width(), lado * caso.escala, 1.0);
        // Centred: as much room left of the first cell as right of the last.
        EXPECT_NEAR(primera.left(), caso.tamano.width() - 1 - ultima.right(), 1);
        // QRect::bottom is the last row inside the rectangle, so the room below the cell is the
        // height minus 1 minus that row.
        EXPECT_NEAR(primera.top(), caso.tamano.height() - 1 - ultima.bottom(), 1);
        // The mouse must be matched against the scaled and centred cells, not against their
        // natural positions.
        QTest::mouseClick(&rejilla, Qt::LeftButton, {}, Centro(2, 1));
        EXPECT_EQ(rejilla.Fila(), 2);
        EXPECT_EQ(rejilla.Columna(), 1);
    }
    // With this alignment the spare room goes to the right and the bottom, so the first cell sits
    // right behind its line at (1, 1) even when enlarged.
    rejilla.EstablecerAlineacion(Qt::AlignLeft | Qt::AlignTop);
    rejilla.resize(natural * 2);
    EXPECT_EQ(rejilla.RectanguloCelda(0, 0).topLeft(), QPoint(1, 1));
}

// The natural size follows the desktop font, from the 9 points of the design;
// the least one stays the natural size until the grid may shrink, and then
// keeps half the size and 6-point text.
TEST(RejillaEscritorio, ElTamanoNaturalSigueALaFuenteYElMinimoMantieneElTextoLegible) {
    // natural is the desktop size over 9 points: 18 gives 2 and 13.5 gives 1.5. minimo is natural
    // times the larger of 0.5 and 6 over the grid's own points: 18 points stay at 0.5, since 6 /
    // 18 is less, while 8 points need 6 / 8 = 0.75.
    const struct {
        double puntosRejilla;
        double escritorio;
        double natural;  // against the design
        double minimo;
    } casos[] = {
        {18, 9, 1, 0.5}, {18, 18, 2, 1},         {12, 9, 1, 0.5},
        {8, 9, 1, 0.75}, {6.75, 9, 1, 6 / 6.75}, {6.75, 13.5, 1.5, 1.5 * 6 / 6.75},
    };
    // The application font is shared by the whole process, so it is put back at the end to keep
    // later tests at their usual size.
    const QFont antes = QApplication::font();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.puntosRejilla);
        SCOPED_TRACE(caso.escritorio);
        QFont escritorio = antes;
        escritorio.setPointSizeF(caso.escritorio);
        // Set before the grid is built, so that the grid starts out with this desktop font.
        QApplication::setFont(escritorio);
        Rejilla rejilla;
        rejilla.EstablecerDimensiones(3, 3);
        rejilla.EstablecerTamanoFuente(caso.puntosRejilla);
        for (int i = 0; i < 3; ++i) {
            rejilla.EstablecerAnchoColumna(i, 1440);
            rejilla.EstablecerAltoFila(i, 1440);
        }
        // A column of 1440 twips is one inch, so its width in pixels is the logical resolution
        // itself. Three of them, scaled by natural, plus four lines make the expected width.
        const double pulgada = rejilla.logicalDpiX();
        EXPECT_NEAR(rejilla.sizeHint().width(), 3 * pulgada * caso.natural + 4, 2);
        EXPECT_EQ(rejilla.minimumSizeHint(), rejilla.sizeHint());
        rejilla.EstablecerEncogible(true);
        EXPECT_NEAR(rejilla.minimumSizeHint().width(), 3 * pulgada * caso.minimo + 4, 2);
        rejilla.resize(rejilla.sizeHint());
        // Escala is measured against the design and not against the natural size, so a grid at its
        // own sizeHint reports 2 on an 18-point desktop.
        EXPECT_NEAR(rejilla.Escala(), caso.natural, 1e-9);
    }
    QApplication::setFont(antes);
}

TEST(RejillaFoco, SoloTomaElFocoVisibleYHabilitadaHastaLaVentana) {
    QWidget ventana;
    QWidget panel(&ventana);
    // The grid sits two levels down so that hiding or disabling the panel between it and the
    // window can be tested; the panel owns it.
    auto* rejilla = new Rejilla(&panel);
    rejilla->EstablecerDimensiones(3, 3);
    EXPECT_FALSE(rejilla->PuedeTomarFoco());  // window not shown yet

    ventana.show();
    EXPECT_TRUE(rejilla->PuedeTomarFoco());
    panel.hide();
    EXPECT_FALSE(rejilla->PuedeTomarFoco());
    panel.show();
    panel.setEnabled(false);
    EXPECT_FALSE(rejilla->PuedeTomarFoco());
    panel.setEnabled(true);

    ventana.activateWindow();
    // A widget has the focus only while its window is active, so hasFocus would stay false if
    // DarFoco ran before activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    rejilla->DarFoco();
    EXPECT_TRUE(rejilla->hasFocus());
}

// The dotted mark on the focused grid's current cell, and a grid that goes without it.
TEST(RejillaFoco, LaMarcaDeLaCeldaActualSeDibujaSalvoQueSeQuite) {
    Rejilla rejilla;
    rejilla.EstablecerDimensiones(3, 3);
    rejilla.resize(rejilla.sizeHint());
    rejilla.EstablecerCeldaActual(1, 1);
    rejilla.show();
    rejilla.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rejilla));
    rejilla.DarFoco();
    ASSERT_TRUE(rejilla.hasFocus());
    // Pixels of the empty current cell that are not its background.
    const auto marcados = [&rejilla] {
        const QImage imagen = rejilla.grab().toImage();
        const QRect celda = rejilla.RectanguloCelda(1, 1);
        // The centre can serve as the background because the cell has no text and the mark does
        // not reach it.
        const QColor fondo = imagen.pixelColor(celda.center());
        int n = 0;
        for (int y = celda.top(); y <= celda.bottom(); ++y)
            for (int x = celda.left(); x <= celda.right(); ++x) n += imagen.pixelColor(x, y) != fondo;
        // Counts each differing pixel as 1, so a cell without a mark gives exactly 0.
        return n;
    };
    EXPECT_TRUE(rejilla.MarcaFoco());
    EXPECT_GT(marcados(), 20);
    rejilla.EstablecerMarcaFoco(false);
    EXPECT_EQ(marcados(), 0);
    rejilla.EstablecerMarcaFoco(true);
    EXPECT_GT(marcados(), 20);
}

// Colours the paint uses, read back from the rendered pixels next to a cell's corner.
TEST_F(RejillaPrueba, ElDibujoResuelveLosColoresDeCeldaYDeRejilla) {
    const QPalette paleta = rejilla.palette();
    // Renders the grid again on each call, so every check sees the colours set just before it.
    auto pixel = [this](int fila, int columna) {
        return rejilla.grab().toImage().pixelColor(rejilla.RectanguloCelda(fila, columna).topLeft() + QPoint(2, 2));
    };
    // Before any grid colour is set the palette decides.
    EXPECT_EQ(pixel(0, 0), paleta.color(QPalette::Base));

    // For the grid, 0 set explicitly is a real black. For a single cell, 0 means no colour of its
    // own, so the cell shows the grid's.
    rejilla.EstablecerColorFondo(0);  // set explicitly, 0 is black
    rejilla.EstablecerCeldaActual(1, 1);
    rejilla.EstablecerColorFondoCelda(255);
    rejilla.EstablecerCeldaActual(1, 2);
    rejilla.EstablecerColorFondoCelda(Rejilla::ColorSeleccionFondo);
    rejilla.EstablecerCeldaActual(2, 2);
    rejilla.EstablecerColorFondoCelda(16711680);
    rejilla.EstablecerColorFondoCelda(0);  // back to the grid's colour

    EXPECT_EQ(pixel(0, 0), QColor(Qt::black));
    EXPECT_EQ(pixel(1, 1), QColor(255, 0, 0));
    // The stored number stands for the selection colour and is turned into the palette's highlight
    // when painting.
    EXPECT_EQ(pixel(1, 2), paleta.color(QPalette::Highlight));
    EXPECT_EQ(pixel(2, 2), QColor(Qt::black));

    // Changing the grid's colour reaches just the cells without one of their own: (0, 0) turns
    // from black to green, while (1, 1) stays red.
    rejilla.EstablecerColorFondo(65280);
    EXPECT_EQ(pixel(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(pixel(1, 1), QColor(255, 0, 0));
}

// A board recoloured for a new palette: any cell takes colours without moving
// the current one, and reads back as it is painted.
TEST_F(RejillaPrueba, UnaCeldaCualquieraSeColoreaSinMoverLaActual) {
    const QPalette paleta = rejilla.palette();
    rejilla.EstablecerCeldaActual(0, 0);
    sucesos.clear();
    // With a row and column in front, the colour goes to that cell; the forms with one argument
    // act on the current cell.
    rejilla.EstablecerColorTextoCelda(2, 1, 255);
    rejilla.EstablecerColorFondoCelda(2, 1, 65280);
    rejilla.EstablecerColorFondoCelda(1, 2, Rejilla::ColorSeleccionFondo);
    rejilla.EstablecerColorTextoCelda(3, 0, 255);  // outside: nothing
    rejilla.EstablecerColorFondoCelda(-1, 0, 255);
    EXPECT_TRUE(sucesos.isEmpty());
    EXPECT_EQ(rejilla.Fila(), 0);
    EXPECT_EQ(rejilla.Columna(), 0);
    // ColorTextoCelda gives back the number as stored, while ColorTextoVisto gives the colour it
    // stands for once the grid and the palette have been consulted.
    EXPECT_EQ(rejilla.ColorTextoCelda(2, 1), 255);
    EXPECT_EQ(rejilla.ColorTextoVisto(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(rejilla.ColorFondoVisto(2, 1), QColor(0, 255, 0));
    EXPECT_EQ(rejilla.ColorFondoVisto(1, 2), paleta.color(QPalette::Highlight));
    // A cell left at 0 reads the grid's colour, the palette's until one is set.
    EXPECT_EQ(rejilla.ColorTextoVisto(0, 0), paleta.color(QPalette::Text));
    EXPECT_EQ(rejilla.ColorFondoVisto(0, 0), paleta.color(QPalette::Base));
    rejilla.EstablecerColorTexto(0);
    rejilla.EstablecerColorFondo(16711680);
    EXPECT_EQ(rejilla.ColorTextoVisto(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(rejilla.ColorFondoVisto(0, 0), QColor(0, 0, 255));
    // The same cell read from the image confirms that the colour reported by ColorFondoVisto is
    // the one painted.
    const QImage imagen = rejilla.grab().toImage();
    EXPECT_EQ(imagen.pixelColor(rejilla.RectanguloCelda(2, 1).topLeft() + QPoint(2, 2)), QColor(0, 255, 0));
}

// Counts the pixels of a cell that are not the background, split by colour.
struct Tinta {
    int rojos = 0;
    int verdes = 0;
    int otros = 0;
};

// Takes black as the background, so the result is meaningful only for cells painted on black.
Tinta TintaDe(const QImage& imagen, const QRect& celda) {
    Tinta tinta;
    for (int y = celda.top(); y <= celda.bottom(); ++y)
        for (int x = celda.left(); x <= celda.right(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            if (c == Qt::black) continue;
            // Smoothed glyph edges are dimmer than the full colour: (200, 0, 0) counts as red, but
            // (100, 0, 0) goes to otros. The tests therefore look for enough of the right colour
            // and none of the other one, and do not limit otros for visible letters.
            if (c.red() > 128 && c.green() < 64 && c.blue() < 64)
                ++tinta.rojos;
            else if (c.green() > 128 && c.red() < 64 && c.blue() < 64)
                ++tinta.verdes;
            else
                ++tinta.otros;
        }
    return tinta;
}

TEST_F(RejillaPrueba, ElTextoSeDibujaEnElColorDeLaCeldaYUnaEstrellaNegraNoSeVe) {
    rejilla.EstablecerTamanoFuente(18);
    rejilla.EstablecerColorFondo(0);
    rejilla.EstablecerColorTexto(0);
    // Fills the board with stars in the grid's black text colour; the first three cells are then
    // overwritten.
    for (int i = 0; i < 9; ++i) rejilla.EstablecerTextoMatriz(i, "*");
    rejilla.EstablecerTextoMatriz(0, "X");
    rejilla.EstablecerTextoMatriz(1, "O");
    rejilla.EstablecerTextoMatriz(2, "<b>&X</b>");
    rejilla.EstablecerCeldaActual(0, 0);
    rejilla.EstablecerColorTextoCelda(255);
    rejilla.EstablecerColorFondoCelda(0);
    rejilla.EstablecerCeldaActual(0, 1);
    rejilla.EstablecerColorTextoCelda(65280);
    const QImage imagen = rejilla.grab().toImage();

    const Tinta x = TintaDe(imagen, rejilla.RectanguloCelda(0, 0));
    EXPECT_GT(x.rojos, 20);
    EXPECT_EQ(x.verdes, 0);
    const Tinta o = TintaDe(imagen, rejilla.RectanguloCelda(0, 1));
    EXPECT_GT(o.verdes, 20);
    EXPECT_EQ(o.rojos, 0);
    // Cell (2, 2) still has its star, black on black, and is not the current cell, so not a single
    // pixel may differ from the background.
    const Tinta estrella = TintaDe(imagen, rejilla.RectanguloCelda(2, 2));
    EXPECT_EQ(estrella.rojos + estrella.verdes + estrella.otros, 0);
}

TEST(Colores, LosNumerosAzulVerdeRojoSeVuelvenColores) {
    QPalette paleta;
    // Unusual colours that a default palette would hardly hold, so a match shows that the number
    // was looked up in this palette.
    paleta.setColor(QPalette::Highlight, QColor(1, 2, 3));
    paleta.setColor(QPalette::HighlightedText, QColor(4, 5, 6));
    // The lowest byte is red, the next green and the third blue: 0x123456 gives red 0x56, green
    // 0x34 and blue 0x12. A top byte of 0x01 changes nothing. With the high bit set the number
    // names a palette colour, and one that is not known gives an invalid QColor.
    const QList<QPair<qint32, QColor>> casos = {
        {0, QColor(0, 0, 0)},
        {255, QColor(255, 0, 0)},
        {65280, QColor(0, 255, 0)},
        {16711680, QColor(0, 0, 255)},
        {16777215, QColor(255, 255, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {0x01123456, QColor(0x56, 0x34, 0x12)},
        {ColorSistemaSeleccionFondo, QColor(1, 2, 3)},
        {ColorSistemaSeleccionTexto, QColor(4, 5, 6)},
        {Rejilla::ColorSeleccionFondo, QColor(1, 2, 3)},
        {qint32(0x800000FFu), QColor()},
    };
    for (const auto& [bgr, color] : casos) {
        SCOPED_TRACE(bgr);
        EXPECT_EQ(ColorDesdeBGR(bgr, paleta), color);
    }
}

// Dark is light text on a dark ground where the boards draw, whatever the window's frame.
TEST(Colores, UnaPaletaEsOscuraCuandoSeEscribeClaroSobreFondoOscuro) {
    // The last two rows set the window colour against the fields: a dark frame round white fields
    // is not dark, and a white frame round dark fields is. Only Base and Text may decide.
    const struct {
        const char* nombre;
        QColor base, texto, ventana;
        bool oscura;
    } casos[] = {
        {"clara", Qt::white, Qt::black, QColor(239, 239, 239), false},
        {"oscura", QColor(42, 42, 42), Qt::white, QColor(53, 53, 53), true},
        {"alto contraste oscuro", Qt::black, Qt::white, Qt::black, true},
        {"alto contraste claro", Qt::white, Qt::black, Qt::white, false},
        {"gris claro con texto gris", QColor(200, 200, 200), QColor(90, 90, 90), QColor(200, 200, 200), false},
        {"marco oscuro, campos claros", Qt::white, Qt::black, QColor(40, 40, 40), false},
        {"marco claro, campos oscuros", QColor(30, 30, 30), QColor(230, 230, 230), Qt::white, true},
    };
    // The first number is used on a light palette and the second on a dark one.
    const ColorTablero color{255, 65280};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QPalette paleta;
        paleta.setColor(QPalette::Base, caso.base);
        paleta.setColor(QPalette::Text, caso.texto);
        paleta.setColor(QPalette::Window, caso.ventana);
        EXPECT_EQ(PaletaOscura(paleta), caso.oscura);
        EXPECT_EQ(ColorSegunPaleta(color, paleta), caso.oscura ? 65280 : 255);
    }
}

TEST(Colores, LosTwipsSeVuelvenPixelesALaResolucionDada) {
    struct Caso {
        int twips;
        double dpi;
        int pixeles;
    };
    // Pixels are twips x dpi / 1440, rounded to the nearest: 900 at 120 dpi is 75. At 96 dpi a
    // pixel is 15 twips, so 7 twips (0.47) round to 0 and 8 (0.53) to 1.
    const QList<Caso> casos = {
        {1440, 96, 96}, {900, 96, 60}, {900, 120, 75}, {900, 144, 90}, {900, 72, 45},
        {15, 96, 1},    {7, 96, 0},    {8, 96, 1},     {0, 96, 0},     {144000, 96, 9600},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.twips);
        SCOPED_TRACE(caso.dpi);
        EXPECT_EQ(TwipsAPixeles(caso.twips, caso.dpi), caso.pixeles);
    }
}

}  // namespace
}  // namespace quintaval
