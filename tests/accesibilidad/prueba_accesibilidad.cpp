/*
 * Checks what a screen reader gets from the program's widgets: the grid as a table of named cells,
 * the read-only text boxes, and the events they send. Widget tests query the accessible interfaces
 * directly; event tests hold a Grabacion, which copies events into the shared Sucesos list, then
 * act and count by type, object and child. Where events are sent late, the event loop must run
 * before counting. One test plays a move between two connected windows, and the last ones check
 * the spoken square texts straight from the rules, without a window.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "comun/texto_vb.h"
#include "games/estratega/edicion.h"
#include "games/estratega/reglas_estratega.h"
#include "games/tres_en_raya/form_ter.h"
#include "games/tres_en_raya/reglas_ter.h"
#include "marco/controles.h"
#include "platform/accesibilidad.h"
#include "platform/rejilla.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// What reached the screen reader's side: event type, object and child.
struct Suceso {
    QAccessible::Event tipo;
    QObject* objeto;
    // For a grid cell, row * columns + column, so (2, 3) of five columns is 13; Qt gives -1 when
    // the event concerns the object as a whole.
    int hijo;
};
// At file level because Qt takes a plain function pointer as its update handler, which cannot
// carry a pointer to the recorder.
std::vector<Suceso> Sucesos;

// Copies the values out, since the event belongs to the caller and may be gone once the handler
// returns.
void Grabar(QAccessibleEvent* e) { Sucesos.push_back({e->type(), e->object(), e->child()}); }

// Records every event once it has gone through the program's filter.
class Grabacion {
public:
    // The order matters: Qt holds a single update handler, so installing Grabar displaces the
    // current one, and the program's filter has to go in again after it to stand before the
    // recorder.
    Grabacion() {
        Sucesos.clear();
        QAccessible::installUpdateHandler(Grabar);
        InstalarAccesibilidad();
    }
    // Takes Grabar out first, then installs the program's filter again, so that later tests do not
    // keep recording through it.
    ~Grabacion() {
        QAccessible::installUpdateHandler(nullptr);
        InstalarAccesibilidad();
    }
    // Counts over Sucesos since it was last cleared, by adding each comparison as 0 or 1. The
    // default of -2 means any child; -1 would not do, as events about the whole object carry it.
    static int Cuantos(QAccessible::Event tipo, const QObject* objeto, int hijo = -2) {
        int n = 0;
        for (const Suceso& s : Sucesos) n += s.tipo == tipo && s.objeto == objeto && (hijo == -2 || s.hijo == hijo);
        return n;
    }
};

// A 4 × 5 grid with one header row and column, its cells described by a hook.
class RejillaAccesible : public testing::Test {
protected:
    // The focus tests need an active window, so a window that never becomes active fails here and
    // the test body does not run.
    void SetUp() override {
        ventana.resize(400, 300);
        auto* d = new QVBoxLayout(&ventana);
        rejilla = new Rejilla;
        d->addWidget(rejilla);
        rejilla->EstablecerDimensiones(4, 5);
        rejilla->EstablecerFijas(1, 1);
        // Column 1 gets "A" and column 4 gets "D"; column 0 is the fixed one and corner (0, 0)
        // stays empty.
        for (int c = 1; c < 5; ++c) rejilla->EstablecerTextoCelda(0, c, QString(QChar('A' + c - 1)));
        for (int f = 1; f < 4; ++f) rejilla->EstablecerTextoCelda(f, 0, QString::number(f));
        // Turns grid coordinates into a square name: (2, 3) gives 'A' + 2 = "C" and row "2", so
        // "C2", or "C2, Peón" once the cell has text.
        rejilla->EstablecerDescripcion([this](int f, int c) {
            return QStringLiteral("%1%2%3")
                .arg(QChar('A' + c - 1))
                .arg(f)
                .arg(rejilla->TextoCelda(f, c).isEmpty() ? QString()
                                                         : QStringLiteral(", ") + rejilla->TextoCelda(f, c));
        });
        rejilla->setAccessibleName(QStringLiteral("Tablero"));
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    // Qt caches one interface per object, so repeated calls can be compared by pointer.
    QAccessibleInterface* Tabla() const { return QAccessible::queryAccessibleInterface(rejilla); }
    QAccessibleInterface* Celda(int f, int c) const { return Tabla()->tableInterface()->cellAt(f, c); }

    QWidget ventana;
    // Owned by the window once its layout takes it, so the fixture does not delete it.
    Rejilla* rejilla = nullptr;
};

}  // namespace

TEST_F(RejillaAccesible, EsUnaTablaDeCeldasConNombreYCabeceras) {
    QAccessibleInterface* tabla = Tabla();
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(tabla->role(), QAccessible::Table);
    EXPECT_EQ(tabla->text(QAccessible::Name), QStringLiteral("Tablero"));
    ASSERT_NE(tabla->tableInterface(), nullptr);
    EXPECT_EQ(tabla->tableInterface()->rowCount(), 4);
    EXPECT_EQ(tabla->tableInterface()->columnCount(), 5);
    EXPECT_EQ(tabla->childCount(), 20);
    rejilla->EstablecerTextoCelda(2, 3, QStringLiteral("Peón"));

    // Header cells are named by their bare text, not by the hook, which would have made "B0, B" of
    // (0, 2).
    const struct {
        int fila, columna;
        QAccessible::Role rol;
        const char* nombre;
    } casos[] = {
        {0, 2, QAccessible::ColumnHeader, "B"},
        {3, 0, QAccessible::RowHeader, "3"},
        {2, 3, QAccessible::Cell, "C2, Peón"},
        {1, 1, QAccessible::Cell, "A1"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QAccessibleInterface* celda = Celda(caso.fila, caso.columna);
        ASSERT_NE(celda, nullptr);
        EXPECT_EQ(celda->role(), caso.rol);
        EXPECT_EQ(celda->text(QAccessible::Name), QString::fromUtf8(caso.nombre));
        ASSERT_NE(celda->tableCellInterface(), nullptr);
        EXPECT_EQ(celda->tableCellInterface()->rowIndex(), caso.fila);
        EXPECT_EQ(celda->tableCellInterface()->columnIndex(), caso.columna);
        // The same cell whichever way it is reached, and its index leads back to it.
        const int indice = tabla->indexOfChild(celda);
        // Indices run row by row with the headers included: (2, 3) is 2 * 5 + 3 = 13.
        EXPECT_EQ(indice, caso.fila * 5 + caso.columna);
        EXPECT_EQ(tabla->child(indice), celda);
        EXPECT_EQ(celda->parent(), tabla);
    }
    // One past the last row, one before the first column and one past the last index (19) must
    // give null instead of a wrapped-round cell.
    EXPECT_EQ(Celda(4, 0), nullptr);
    EXPECT_EQ(Celda(0, -1), nullptr);
    EXPECT_EQ(tabla->child(20), nullptr);
}

TEST_F(RejillaAccesible, LaCeldaActualEsLaEnfocadaYSigueALasFlechas) {
    const Grabacion grabacion;
    rejilla->EstablecerCeldaActual(1, 1);
    rejilla->DarFoco();
    ASSERT_TRUE(rejilla->hasFocus());
    EXPECT_EQ(Tabla()->focusChild(), Celda(1, 1));
    EXPECT_TRUE(Celda(1, 1)->state().focused);
    // Drops the events caused by taking the focus, so that the counts below start at zero.
    Sucesos.clear();

    // Told once the key is handled, as the event loop goes on.
    const auto contar = [this] {
        // Without this the focus event would still be pending. The result is a running total since
        // the last clear, hence 1, 2 and 3 below.
        QCoreApplication::processEvents();
        return Grabacion::Cuantos(QAccessible::Focus, rejilla);
    };
    QTest::keyClick(rejilla, Qt::Key_Right);
    EXPECT_TRUE(Celda(1, 2)->state().focused);
    EXPECT_FALSE(Celda(1, 1)->state().focused);
    ASSERT_EQ(contar(), 1);
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::Focus, rejilla, 1 * 5 + 2), 1);
    QTest::keyClick(rejilla, Qt::Key_Down);
    ASSERT_EQ(contar(), 2);
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::Focus, rejilla, 2 * 5 + 2), 1);
    EXPECT_EQ(Tabla()->focusChild(), Celda(2, 2));

    // The headers are not reached, so no focus moves.
    rejilla->EstablecerCeldaActual(1, 1);
    ASSERT_EQ(contar(), 3);
    QTest::keyClick(rejilla, Qt::Key_Up);
    QTest::keyClick(rejilla, Qt::Key_Left);
    EXPECT_EQ(contar(), 3);

    // A redraw that walks the current cell over the board and leaves it on
    // (3, 4) tells that cell alone; one that comes back tells nothing.
    Sucesos.clear();
    // Twelve moves are made before the event loop runs, so they must merge into one event for the
    // last cell, index 19.
    for (int f = 1; f < 4; ++f)
        for (int c = 1; c < 5; ++c) rejilla->EstablecerCeldaActual(f, c);
    EXPECT_EQ(contar(), 1);
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::Focus, rejilla, 3 * 5 + 4), 1);
    // Leaves (3, 4) and returns before the loop runs; the last cell told is unchanged, so the
    // total stays at 1.
    rejilla->EstablecerCeldaActual(1, 1);
    rejilla->EstablecerCeldaActual(3, 4);
    EXPECT_EQ(contar(), 1);

    // Without the focus the current cell moves silently and none is focused.
    rejilla->clearFocus();
    Sucesos.clear();
    rejilla->EstablecerCeldaActual(3, 4);
    rejilla->EstablecerCeldaActual(2, 2);
    rejilla->EstablecerCeldaActual(3, 4);
    EXPECT_EQ(contar(), 0);
    EXPECT_EQ(Tabla()->focusChild(), nullptr);
    EXPECT_FALSE(Celda(3, 4)->state().focused);
    // The current cell remains selected without the focus; only the focused state depends on it.
    EXPECT_TRUE(Celda(3, 4)->state().selected);
}

TEST_F(RejillaAccesible, UnTextoNuevoAvisaDelNombreDeSuCeldaYElMismoNo) {
    const Grabacion grabacion;
    rejilla->EstablecerTextoCelda(2, 3, QStringLiteral("X"));
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::NameChanged, rejilla, 2 * 5 + 3), 1);
    rejilla->EstablecerTextoCelda(2, 3, QStringLiteral("X"));
    // Lies outside the 4 × 5 grid: it must be ignored, without an event.
    rejilla->EstablecerTextoCelda(9, 9, QStringLiteral("X"));
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::NameChanged, rejilla), 1);
    EXPECT_EQ(Celda(2, 3)->text(QAccessible::Name), QStringLiteral("C2, X"));
}

TEST_F(RejillaAccesible, UnaCeldaQueQuedaFueraAlEncogerDejaDeSerValida) {
    // Kept across the resize on purpose: a screen reader may hold a cell that no longer exists,
    // and asking it must still work and give an empty name.
    QAccessibleInterface* celda = Celda(3, 4);
    ASSERT_TRUE(celda->isValid());
    rejilla->EstablecerDimensiones(2, 2);
    EXPECT_FALSE(celda->isValid());
    EXPECT_TRUE(celda->state().invalid);
    EXPECT_TRUE(celda->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(Tabla()->childCount(), 4);
}

TEST(CajaLectura, SeNombraSeLeeYNoSeOfreceEditable) {
    QWidget ventana;
    auto* d = new QVBoxLayout(&ventana);
    auto* linea = new QLineEdit;
    auto* caja = new QPlainTextEdit;
    d->addWidget(linea);
    d->addWidget(caja);
    linea->setReadOnly(true);
    caja->setReadOnly(true);
    linea->setText(QStringLiteral("No es su turno de jugar."));
    // The leading line break is part of the text, so the character count below must include it.
    caja->setPlainText(QStringLiteral("\nConexión establecida."));
    // An interface made before the box was named is replaced by the read-only one.
    ASSERT_NE(QAccessible::queryAccessibleInterface(linea)->editableTextInterface(), nullptr);
    QString reloj = QStringLiteral("00:05 / 00:00");
    NombrarCajaLectura(linea, QStringLiteral("Estado"));
    NombrarCajaLectura(caja, QStringLiteral("Mensajes"));

    for (QWidget* w : {static_cast<QWidget*>(linea), static_cast<QWidget*>(caja)}) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->editableTextInterface(), nullptr);
        EXPECT_TRUE(i->state().readOnly);
        EXPECT_FALSE(i->state().editable);
        ASSERT_NE(i->textInterface(), nullptr);
    }
    QAccessibleInterface* estado = QAccessible::queryAccessibleInterface(linea);
    EXPECT_EQ(estado->text(QAccessible::Name), QStringLiteral("Estado"));
    EXPECT_EQ(estado->textInterface()->text(0, -1), QStringLiteral("No es su turno de jugar."));
    // The end offset is exclusive: characters 3 and 4 are "es". An end of -1 means up to the end,
    // and offsets out of range are clamped.
    EXPECT_EQ(estado->textInterface()->text(3, 5), QStringLiteral("es"));
    EXPECT_EQ(estado->textInterface()->text(-4, 400), QStringLiteral("No es su turno de jugar."));
    QAccessibleInterface* log = QAccessible::queryAccessibleInterface(caja);
    EXPECT_TRUE(log->state().multiLine);
    EXPECT_EQ(log->textInterface()->characterCount(), caja->toPlainText().size());

    // A box that says its own text (the clocks, whose widget text may lag).
    NombrarCajaLectura(linea, QStringLiteral("Relojes"), [&] { return reloj; });
    // Read through the pointer taken before the second naming, so the existing interface must pick
    // up the new text source.
    EXPECT_EQ(estado->textInterface()->text(0, -1), reloj);
}

TEST(CajaLectura, LasSilenciadasYLasRetenidasNoAvisanDeSuTexto) {
    QLineEdit reloj, estado;
    NombrarCajaLectura(&reloj, QStringLiteral("Relojes"));
    NombrarCajaLectura(&estado, QStringLiteral("Estado"));
    SilenciarCaja(&reloj);
    const Grabacion grabacion;
    AvisarTexto(&reloj, 0, QStringLiteral("00:01"), QStringLiteral("00:02"));
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::TextUpdated, &reloj), 0);
    {
        // Holds back the box's notices for this block only; the text told inside is dropped, while
        // the one after it gets through.
        const RetenerAvisos retener({&estado});
        AvisarTexto(&estado, 0, QString(), QStringLiteral("a"));
    }
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::TextUpdated, &estado), 0);
    AvisarTexto(&estado, 0, QString(), QStringLiteral("b"));
    EXPECT_EQ(Grabacion::Cuantos(QAccessible::TextUpdated, &estado), 1);
}

// The other player's move reaches the screen reader as one text event, on the
// log, however many lines and status changes it makes.
TEST(AnuncioDelOtro, SuJugadaSeCuentaUnaVez) {
    DosVentanas d([](const Servicios& s) -> VentanaJuego* { return new FormTER(s); });
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    // Begun after connecting, so that the messages of the greeting are not counted.
    const Grabacion grabacion;
    Controles servidor(d.servidor), cliente(d.cliente);
    QTest::mouseClick(servidor.FG1, Qt::LeftButton, {}, servidor.FG1->RectanguloCelda(1, 1).center());
    ASSERT_TRUE(EsperarHasta([&] { return cliente.FG1->TextoCelda(1, 1) == QStringLiteral("X"); }));
    // An announcement may come as an update or as an insertion, so both kinds count.
    const auto anuncios = [&](QObject* o) {
        return Grabacion::Cuantos(QAccessible::TextUpdated, o) + Grabacion::Cuantos(QAccessible::TextInserted, o);
    };
    EXPECT_EQ(anuncios(cliente.TBMensajes) + anuncios(cliente.TBEstado), 1);
    EXPECT_EQ(anuncios(cliente.TBMensajes), 1);
    // The mover's own window announces nothing of the kind.
    EXPECT_EQ(anuncios(servidor.TBMensajes) + anuncios(servidor.TBEstado), 0);
    // This board has no header row or column, so its cells count from 0 and (1, 1) is B2.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(cliente.FG1)->tableInterface()->cellAt(1, 1)->text(QAccessible::Name),
        QStringLiteral("B2, ficha X"));
}

TEST(CasillaHablada, NombreYContenidoEnMinuscula) {
    const struct {
        const char *nombre, *contenido, *dicho;
    } casos[] = {
        {"E4", "Peón blanco", "E4, peón blanco"},
        {"B6", "Agua", "B6, agua"},
        {"C7", " azul", "C7, azul"},
        {"C5", "", "C5"},
        {"A1", "   ", "A1"},
        {"F2", "ficha X", "F2, ficha X"},
    };
    // Only the first letter is lowered, so "ficha X" keeps its X; outer spaces go, and blank
    // contents leave the name without a comma.
    for (const auto& c : casos) EXPECT_EQ(CasillaHablada(c.nombre, c.contenido), c.dicho) << c.nombre;
}

TEST(DescripcionCasilla, TresEnRayaNombraCadaMarca) {
    ter::ReglasTER reglas;
    EXPECT_EQ(reglas.DescripcionCasilla(0), "A1");
    // Squares run row by row from 0 to 8: 5 is 1 * 3 + 2, the third column of the second row, C2.
    ASSERT_EQ(reglas.Pulsar(5, 0).resultado, ter::ResultadoClic::Puesta);
    EXPECT_EQ(reglas.DescripcionCasilla(5), "C2, ficha X");
    EXPECT_EQ(reglas.DescripcionCasilla(9), "");
    EXPECT_EQ(reglas.DescripcionCasilla(-1), "");
}

// The blue player hears his own ranks and only that a red piece is there; an
// exploded bomb is heard by both.
TEST(DescripcionCasilla, EstrategaNoDejaOirLosRangosOcultos) {
    EstadoPartida estado;
    estado.MiIndice = 1;
    const estratega::Edicion& ed = estratega::EdicionMini();
    estratega::ReglasEstratega reglas(ed, estado);
    // Columns and rows count from 1, so 0 can stand for "no water found yet"; it also stops both
    // loops at the first water square.
    int aguaC = 0, aguaR = 0;
    for (int c = 1; c <= ed.NumColumnas && !aguaC; ++c)
        for (int r = 1; r <= ed.NumFilas && !aguaC; ++r)
            if (ed.EsAgua(c, r)) aguaC = c, aguaR = r;
    ASSERT_NE(aguaC, 0);
    reglas.PonerValor(1, 1, 1);    // red flag
    reglas.PonerValor(2, 1, 101);  // blue flag
    reglas.PonerValor(3, 1, 13);   // red exploded bomb
    reglas.PonerValor(4, 1, 0);
    // The piece is the flag, yet the blue player must hear only its colour.
    EXPECT_EQ(reglas.DescripcionCasilla(1, 1), "A1, pieza roja");
    EXPECT_EQ(reglas.DescripcionCasilla(2, 1), "B1, bandera azul");
    EXPECT_EQ(reglas.DescripcionCasilla(3, 1), "C1, bomba roja");
    EXPECT_EQ(reglas.DescripcionCasilla(4, 1), "D1");
    EXPECT_EQ(reglas.DescripcionCasilla(aguaC, aguaR), estratega::NombreCasilla(aguaC, aguaR) + ", agua");
    // The status line keeps its own words.
    EXPECT_EQ(reglas.TextoCasilla(1, 1), " rojo . A1");
    EXPECT_EQ(reglas.TextoCasilla(2, 1), "Bandera azul . B1");
    EXPECT_EQ(reglas.TextoCasilla(3, 1), "Bomba roja . C1");
}
