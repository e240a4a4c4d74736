/*
 * Chess window: a 9 by 9 grid with headers, the clocks, the move list, a status box and the menus.
 * Keys, clicks, menu entries and messages become calls on partida_, which holds the position and
 * the clocks; most pass through ConPartida, which then refreshes the view. Squares and grid cells
 * are converted with TableroGirado, so drawing and input must use the same value. ColActual and
 * FilaActual hold the square that input acts on, and dibujando_ keeps them still while code moves
 * the grid's own cursor. The menus stay disabled until EmpezarPrimeraPartida.
 */
#include "games/ajedrez/form_aje.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>

#include "games/ajedrez/fen_estandar.h"
#include "platform/accesibilidad.h"
#include "platform/ficheros.h"
#include "platform/panel_guardado.h"
#include "platform/rejilla.h"
#include "platform/texto.h"

namespace quintaval {

using ajedrez::Casilla;

namespace {

constexpr int AnchoCabecera = 490;  // twips
constexpr int AnchoCasilla = 742;
// A position file is one short line; anything longer is not one of ours.
constexpr qint64 LineaMaxima = 4096;

QString FiltroFen() { return QStringLiteral("Notación FEN (*.fen);;Todos los archivos (*.*)"); }
QString FiltroPgn() { return QStringLiteral("Partida PGN (*.pgn);;Todos los archivos (*.*)"); }

// The record and the summary use CR LF; the boxes show plain line breaks.
QString Lineas(std::string_view texto) { return Q(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Characters a file name may not hold on the desktops we run on.
QString NombreDeFichero(QString texto) {
    // Each forbidden character becomes an underscore, so "a/b:c" turns into "a_b_c" and the length
    // stays the same.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|")) texto.replace(c, u'_');
    return texto;
}

// Only a plain file, and only its start: a pipe or a device never holds the window.
std::optional<std::string> LeerPrimeraLinea(const std::string& ruta) {
    std::optional<QByteArray> linea = LeerFicheroRegular(Q(ruta), LineaMaxima);
    if (!linea) return std::nullopt;
    // Cutting at the line feed and then dropping carriage returns gives the same text for LF and
    // CR LF files. Without a line feed everything read counts as the line.
    const qsizetype fin = linea->indexOf('\n');
    if (fin >= 0) linea->truncate(fin);
    while (linea->endsWith('\r')) linea->chop(1);
    return linea->toStdString();
}

TextosJuego TextosAjedrez() {
    TextosJuego t =
        TextosBase(QStringLiteral("AJE"), QStringLiteral("Quintaval - Ajedrez"), QStringLiteral(" - Ajedrez"),
                   QStringLiteral("Ajedrez"), QStringLiteral("Comenzará jugando {N}"));
    t.PreguntaPrimerTurno = QStringLiteral("Indique qué jugador Jugará con blancas: 1 = yo; 2 = Él; 3 = Sortear.");
    t.LineaPrimerTurno[0][0] = QStringLiteral("Por decisión mutua jugará  con blancas {N}. ");
    t.LineaPrimerTurno[0][1] = QStringLiteral("Tras realizar el sorteo, jugará  con blancas {N}. ");
    t.LineaPrimerTurno[1][0] = QStringLiteral("Por decisión mutua jugará con blancas {N}. ");
    t.LineaPrimerTurno[1][1] = QStringLiteral("Tras realizar el sorteo, jugará con blancas {N}. ");
    t.LineaPrimerTurno[2][0] = QStringLiteral("Por decisión mutua jugará con blancas  {N}. ");
    t.LineaPrimerTurno[2][1] = QStringLiteral("Tras realizar el sorteo, jugará con blancas  {N}. ");
    t.PreguntarAlSalir = false;
    t.CerrarTerminaPrograma = true;
    t.Pitido = false;
    return t;
}

}  // namespace

const DescriptorJuego& DescriptorAjedrez() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every window.
    static const DescriptorJuego juego{
        50,
        QStringLiteral("Ajedrez"),
        TextosAjedrez(),
        {std::begin(ajedrez::MensajesAjedrez), std::end(ajedrez::MensajesAjedrez)},
        [](const Servicios& servicios) -> VentanaJuego* { return new FormAje(servicios); },
    };
    return juego;
}

// partida_ is made from Partida() and InterfazJuego() of the base, so the base must be constructed
// first. The body creates the menus and boxes, then connects the signals, and only then runs the
// load step, which writes to those widgets.
FormAje::FormAje(const Servicios& servicios, QWidget* padre)
    : VentanaJuego(DescriptorAjedrez(), servicios, padre),
      partida_(new ajedrez::PartidaAje(Partida(), InterfazJuego(), *this, LeerPrimeraLinea)) {
    BarraMenus = new QMenuBar(this);
    QMenu* archivo = BarraMenus->addMenu(QStringLiteral("&Archivo"));
    MnuArcAbr = Accion(archivo, QStringLiteral("&Abrir Partida..."), &FormAje::AbrirPartida);
    MnuArcGua = Accion(archivo, QStringLiteral("&Guardar partida"), &FormAje::GuardarPartida);
    MnuArcGuc = Accion(archivo, QStringLiteral("Guardar partida como... "), &FormAje::GuardarPartidaComo);
    MnuArcPgn = Accion(archivo, QStringLiteral("Guardar como PG&N..."), &FormAje::GuardarComoPgn);
    MnuArcCop = Accion(archivo, QStringLiteral("&Copiar posición (FEN)"), &FormAje::CopiarFen);
    MnuArcPeg = Accion(archivo, QStringLiteral("&Pegar posición (FEN)"), &FormAje::PegarFen);
    MnuArcSal = Accion(archivo, QStringLiteral("&Salir Alt + F4"), &FormAje::Salir);
    QMenu* opciones = BarraMenus->addMenu(QStringLiteral("&Opciones"));
    MnuOpcJaq = Accion(opciones, QStringLiteral("&Aceptar Jaque Mate"), &FormAje::AceptarMate);
    MnuOpcAba = Accion(opciones, QStringLiteral("&Abandonar"), &FormAje::Abandonar);
    MnuOpcSol = Accion(opciones, QStringLiteral("&Solicitar Tablas"), &FormAje::SolicitarTablas);
    MnuOpcGir = Accion(opciones, QStringLiteral("&Girar tablero"), &FormAje::GirarTablero);
    opciones->addSeparator();
    MnuOpcLib = Accion(opciones, QStringLiteral("&Modo Libre"), &FormAje::ModoLibre);
    MnuOpcApr = Accion(opciones, QStringLiteral("&Modo aprendizaje"), &FormAje::ModoAprendizaje);
    MnuOpcPar = Accion(opciones, QStringLiteral("&Parar / encender relojes"), &FormAje::PararRelojes);
    MnuOpcEti = Accion(opciones, QStringLiteral("&Establecer tiempos"), &FormAje::EstablecerTiempos);
    MnuOpcVac = Accion(opciones, QStringLiteral("&Vaciar tablero"), &FormAje::VaciarTablero);
    MnuOpcEst = Accion(opciones, QStringLiteral("&Establecer datos"), &FormAje::EstablecerDatos);
    // Qt flips the tick of a checkable entry on a click by itself. ActualizarMenus then sets it
    // from the game's real state, so the tick is right even if the mode did not change.
    MnuOpcLib->setCheckable(true);
    MnuOpcApr->setCheckable(true);
    if (auto* principal = qobject_cast<QBoxLayout*>(layout())) principal->setMenuBar(BarraMenus);
    // Nothing on the menus can be done before the other player is there.
    BarraMenus->setEnabled(false);

    TBReloj = new VisorReloj;
    TBReloj->setReadOnly(true);
    TBReloj->setAlignment(Qt::AlignCenter);
    // Only its text changes while the clocks run, once a second.
    GuardarPanel(TBReloj);
    TBJugadas = new QPlainTextEdit;
    TBJugadas->setReadOnly(true);
    TBEntorno = new QPlainTextEdit;
    TBEntorno->setReadOnly(true);
    // The clocks tell nothing as they tick; a screen reader reads them when asked.
    NombrarCajaLectura(TBReloj, QStringLiteral("Relojes"), [this] { return TBReloj->text(); });
    SilenciarCaja(TBReloj);
    NombrarCajaLectura(TBJugadas, QStringLiteral("Jugadas"));
    NombrarCajaLectura(TBEntorno, QStringLiteral("Situación"));
    for (QWidget* caja :
         {static_cast<QWidget*>(TBReloj), static_cast<QWidget*>(TBJugadas), static_cast<QWidget*>(TBEntorno)}) {
        // Click focus keeps these boxes out of the Tab order while their text can still be
        // selected with the mouse.
        caja->setFocusPolicy(Qt::ClickFocus);
        // Its natural width is the least it needs; a wider window gives it more.
        caja->setMinimumWidth(int(std::lround(220 * Rejilla::EscalaEscritorio())));
        // Ignored drops the size hint in width only, so long content cannot push the window wider;
        // the vertical policy is kept.
        caja->setSizePolicy(QSizePolicy::Ignored, caja->sizePolicy().verticalPolicy());
    }
    auto* columna = new QVBoxLayout;
    columna->addWidget(TBReloj);
    // The stretch factors share out the spare height: of 300 spare pixels about 200 go to the
    // moves and 100 to the status box, while the clocks have no stretch.
    columna->addWidget(TBJugadas, 2);
    columna->addWidget(TBEntorno, 1);
    DisposicionJuego()->insertLayout(1, columna);

    Timer1 = new QTimer(this);
    // Single shot because MostrarRelojes works out a new wait each time; a fixed period would
    // drift away from the moment the running clock turns.
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    ConectarAtendido(Timer1, &QTimer::timeout, [this] { MostrarRelojes(); });
    ConectarAtendido(FG1, &Rejilla::EntrarCelda, [this] { AlEntrarCelda(); });
    // Row 0 and column 0 hold the headers.
    FG1->EstablecerDescripcion([this](int fila, int columna) {
        if (fila == 0 || columna == 0) return FG1->TextoCelda(fila, columna);
        return Q(partida_->DescripcionCasilla(ajedrez::CasillaDeCelda({fila, columna}, TableroGirado)));
    });

    // The window's load step.
    PrepararCuadricula();
    // The position must be set up before DibujarTablero, which reads every square from it, and the
    // grid must already have its nine rows and columns.
    partida_->NuevaPartida();
    DibujarTablero();
    PonerCursor(ajedrez::CasillaDeCelda({8, 1}, false));
    MostrarEntorno();
    MostrarRelojes();
    ActualizarMenus();
}

FormAje::~FormAje() = default;

// Creates a menu entry and ties it to a handler of this window, given as a member pointer with no
// arguments.
QAction* FormAje::Accion(QMenu* menu, const QString& texto, void (FormAje::*manejador)()) {
    QAction* accion = menu->addAction(texto);
    ConectarAtendido(accion, &QAction::triggered, [this, manejador] { (this->*manejador)(); });
    return accion;
}

// Runs one step on the game and then brings the view up to date. The step runs at once, so callers
// may capture locals by reference. Use it for whatever can change the mode, the clocks or who has
// White; a direct call on partida_ leaves those parts of the view stale.
template <typename Paso>
void FormAje::ConPartida(Paso&& paso) {
    paso(*partida_);
    // The step may have closed the window, and then there is nothing left to refresh.
    if (Cerrada()) return;
    // Comes first because it may turn the board when the step has changed who has White.
    SeguirColorPropio();
    MostrarRelojes();
    ActualizarMenus();
}

// ---- Board view ----

void FormAje::PrepararCuadricula() {
    // Eight rows and columns of squares plus row 0 and column 0 for the headers, which are
    // narrower.
    FG1->EstablecerDimensiones(9, 9);
    FG1->EstablecerTamanoFuente(12);
    FG1->EstablecerColorTexto(0);
    for (int i = 0; i < 9; ++i) {
        FG1->EstablecerAnchoColumna(i, i == 0 ? AnchoCabecera : AnchoCasilla);
        FG1->EstablecerAltoFila(i, i == 0 ? AnchoCabecera : AnchoCasilla);
    }
    EscribirCabeceras();
    // Alignment is set on the grid's current cell, so the loop has to visit all 81. With the flag
    // up, AlEntrarCelda ignores these moves and the chosen square is not lost.
    dibujando_ = true;
    for (int f = 0; f < 9; ++f) {
        for (int c = 0; c < 9; ++c) {
            FG1->EstablecerCeldaActual(f, c);
            FG1->EstablecerAlineacionCelda(Qt::AlignCenter);
        }
    }
    FG1->EstablecerCeldaActual(8, 1);
    dibujando_ = false;
}

void FormAje::EscribirCabeceras() {
    for (int i = 1; i <= 8; ++i) {
        // 64 is the code just before 'A'. Column 1 reads 64 + 1, 'A', in the normal view and 64 +
        // 8, 'H', when turned; row 1 reads 8 or 1 in the same way.
        const int letra = TableroGirado ? 64 + 9 - i : 64 + i;
        FG1->EstablecerTextoCelda(0, i, QString(QChar(letra)));
        FG1->EstablecerTextoCelda(i, 0, QString::number(TableroGirado ? i : 9 - i));
        FG1->EstablecerColorTextoCelda(0, i, ColorDeTablero(Colores::Cabecera));
        FG1->EstablecerColorTextoCelda(i, 0, ColorDeTablero(Colores::Cabecera));
    }
}

// Moves the grid's current cell, because EstablecerTexto writes there. Call it with dibujando_ set
// and put the cursor back afterwards, as DibujarTablero does.
void FormAje::DibujarCasilla(int col, int fila) {
    const ajedrez::Celda celda = ajedrez::CeldaDeCasilla({int16_t(col), int16_t(fila)}, TableroGirado);
    const int codigo = partida_->Posicion().Tablero[col][fila];
    FG1->EstablecerCeldaActual(celda.Fila, celda.Columna);
    FG1->EstablecerTexto(Q(ajedrez::TextoCasilla(codigo)));
    PintarColores(col, fila);
}

// Addresses the cell by its coordinates and leaves the cursor alone, so SeguirPaleta can call it
// without dibujando_.
void FormAje::PintarColores(int col, int fila) {
    const ajedrez::Celda celda = ajedrez::CeldaDeCasilla({int16_t(col), int16_t(fila)}, TableroGirado);
    const int codigo = partida_->Posicion().Tablero[col][fila];
    FG1->EstablecerColorFondoCelda(
        celda.Fila, celda.Columna,
        ColorDeTablero((celda.Fila + celda.Columna) % 2 == 0 ? Colores::CasillaOscura : Colores::CasillaClara));
    // Black pieces have codes from 11 up; whatever is below 10, empty squares included, gets the
    // white pieces' colour.
    FG1->EstablecerColorTextoCelda(celda.Fila, celda.Columna,
                                   ColorDeTablero(codigo >= 10 ? Colores::Negras : Colores::Blancas));
}

// Changes colours only: texts, cursor and chosen square stay as they are, so it can run in the
// middle of a game.
void FormAje::SeguirPaleta() {
    // Before the board is set up there is nothing to recolour.
    if (!partida_ || FG1->Filas() < 9) return;
    for (int i = 1; i <= 8; ++i) {
        FG1->EstablecerColorTextoCelda(0, i, ColorDeTablero(Colores::Cabecera));
        FG1->EstablecerColorTextoCelda(i, 0, ColorDeTablero(Colores::Cabecera));
    }
    for (int col = 1; col <= 8; ++col)
        for (int fila = 1; fila <= 8; ++fila) PintarColores(col, fila);
}

// Redraws all 64 squares from the game's position. ColActual and FilaActual do not change
// meanwhile, so the cursor returns to the same square even if the board has just been turned.
void FormAje::DibujarTablero() {
    dibujando_ = true;
    for (int col = 1; col <= 8; ++col) {
        for (int fila = 1; fila <= 8; ++fila) DibujarCasilla(col, fila);
    }
    dibujando_ = false;
    // The cursor goes back to the square every key and click acts on.
    PonerCursor({int16_t(ColActual), int16_t(FilaActual)});
}

// Puts the cursor on a square of the board, whichever way it is turned; a square outside it is
// ignored.
void FormAje::PonerCursor(Casilla casilla) {
    if (!ajedrez::EnTablero(casilla.Col, casilla.Fila)) return;
    const ajedrez::Celda celda = ajedrez::CeldaDeCasilla(casilla, TableroGirado);
    // The grid's own signal is muted and AlEntrarCelda is called by hand below, so the square and
    // the status text are updated once, whether or not the cell really changed.
    dibujando_ = true;
    FG1->EstablecerCeldaActual(celda.Fila, celda.Columna);
    dibujando_ = false;
    AlEntrarCelda();
}

// Turns the grid's current cell into the chosen square and describes it in the status line. Clicks
// and keys on the board rely on the square stored here.
void FormAje::AlEntrarCelda() {
    if (dibujando_) return;
    if (FG1->Fila() == 0 || FG1->Columna() == 0) {
        // The headers name no square: the cursor stays on the board.
        dibujando_ = true;
        // Moves to the nearest cell inside the board: (0, 5) becomes (1, 5) and the corner (0, 0)
        // becomes (1, 1). The flag stops this move from entering the method again.
        FG1->EstablecerCeldaActual(std::max(FG1->Fila(), 1), std::max(FG1->Columna(), 1));
        dibujando_ = false;
    }
    const Casilla c = ajedrez::CasillaDeCelda({FG1->Fila(), FG1->Columna()}, TableroGirado);
    ColActual = c.Col;
    FilaActual = c.Fila;
    InterfazJuego().Estado(partida_->DescribirCasilla(c));
}

// The flag changes first, because the headers and the squares are both placed by it. The chosen
// square stays the same while its cell moves to the opposite side.
void FormAje::GirarTablero() {
    TableroGirado = !TableroGirado;
    EscribirCabeceras();
    DibujarTablero();
}

void FormAje::EnlaceEnEspera(bool enEspera) {
    // Nobody can move while the other player is away: no time counts for either.
    ConPartida([&](ajedrez::PartidaAje& p) { p.SuspenderRelojes(enEspera, MsSinNoticias()); });
    MostrarRelojes();
}

void FormAje::MostrarRelojes() {
    // Set again, the same text would still repaint the box and drop a selection in it.
    TBReloj->Mostrar(Q(partida_->Relojes().Texto()));
    // The display changes once a second while the clocks run, when the running clock
    // turns a second; the time itself is counted from the monotonic clock.
    if (partida_->Relojes().Encendido()) {
        // The few extra milliseconds make the timer fire just after the second has turned: with
        // 320 ms left it waits 325, and the new text is ready to show.
        Timer1->start(partida_->Relojes().HastaSiguienteSegundo() + 5);
    } else {
        // A stopped clock needs no wake-up. The next step through ConPartida that finds the clocks
        // running starts the timer again.
        Timer1->stop();
    }
}

void FormAje::MostrarEntorno() { TBEntorno->setPlainText(Lineas(partida_->Posicion().MostrarEntorno())); }

void FormAje::Jugadas(std::string_view texto, bool vaciar) {
    if (vaciar) TBJugadas->clear();
    // Text goes in at the cursor, which the player may have left in the middle of the list by
    // clicking. Moving it to the end first also drops a selection that the new text would
    // otherwise replace.
    TBJugadas->moveCursor(QTextCursor::End);
    TBJugadas->insertPlainText(Lineas(texto));
    TBJugadas->ensureCursorVisible();
}

void FormAje::ActualizarMenus() {
    const bool libre = partida_->ModoLibre();
    MnuOpcLib->setChecked(libre);
    MnuOpcApr->setChecked(partida_->ModoAprendizaje());
    // Stopping the clocks, setting times, emptying the board and setting data are offered in free
    // mode alone.
    for (QAction* a : {MnuOpcPar, MnuOpcEti, MnuOpcVac, MnuOpcEst}) a->setEnabled(libre);
}

// ---- Game flow ----

void FormAje::ReiniciarTablero() {
    // Before the first game has been dealt the colours are not known, so neither White nor the
    // turn of the board is touched.
    if (primeraPartida_) {
        // The player who starts a new game has White.
        partida_->DarBlancas(Partida().TurnoActual);
        // May turn the board, so it goes before the headers and squares are written below.
        SeguirColorPropio();
    }
    // The new position must exist before DibujarTablero and MostrarEntorno read it.
    partida_->NuevaPartida();
    PrepararCuadricula();
    TBJugadas->clear();
    DibujarTablero();
    // The cell of a1 as seen without rotation.
    PonerCursor(ajedrez::CasillaDeCelda({8, 1}, TableroGirado));
    MostrarEntorno();
    MostrarRelojes();
    ActualizarMenus();
}

void FormAje::SeguirColorPropio() {
    // When a new game or a resumed one gives this player the other colour, the
    // board turns with it, so that the own pieces stay where they were shown.
    const bool blancas = partida_->JugadorBlancas() == Partida().MiIndice;
    // Turns only when the colour differs from the last one seen, so a board the player turned by
    // hand stays that way through games with the same colour. A change of colour then turns it
    // from whatever view is showing.
    if (primeraPartida_ && blancas != blancasPropias_) GirarTablero();
    blancasPropias_ = blancas;
}

void FormAje::EmpezarPrimeraPartida(LugarPrimerTurno lugar) {
    const EstadoPartida& e = Partida();
    partida_->DarBlancas(e.TurnoActual);
    // Stored before SeguirColorPropio can act on it; otherwise the first comparison could take the
    // starting colour for a change and turn the board.
    blancasPropias_ = e.TurnoActual == e.MiIndice;
    primeraPartida_ = true;
    // Nothing on the menus means anything before both know who has White.
    BarraMenus->setEnabled(true);
    // This case starts with a full reset and returns, with neither the turn of the board nor the
    // notice below.
    if (lugar == LugarPrimerTurno::ServidorEnSesion) {
        ReiniciarTablero();
        return;
    }
    // The player without the first turn has Black, so the board is turned to show the black pieces
    // at the bottom.
    if (e.TurnoActual != e.MiIndice) {
        GirarTablero();
        return;
    }
    (void)InterfazJuego().Avisar(e.MiNombre() + ",  realice su primer movimiento.", {});
}

void FormAje::RecibirMensaje(const Mensaje& mensaje) {
    // A message can change the colours, the clocks or the mode, or end in the window closing, so
    // it takes the same path as the player's own actions.
    ConPartida([&](ajedrez::PartidaAje& s) { (void)s.Recibir(mensaje); });
}

void FormAje::PulsarTablero(Rejilla&) {
    if (!Partida().PrimerTurnoResuelto) {
        InterfazJuego().Estado("No es su turno de mover");
        return;
    }
    // The rejilla argument is not needed: entering the cell has already stored its square through
    // AlEntrarCelda.
    ConPartida([&](ajedrez::PartidaAje& s) { s.Pulsar({int16_t(ColActual), int16_t(FilaActual)}); });
}

// Returns true when the key has been dealt with here; the rest go to the base window.
bool FormAje::TeclaTablero(Rejilla& rejilla, int codigo) {
    switch (codigo) {
    case Tecla::Escape:
        partida_->CancelarSeleccion();
        InterfazJuego().Estado("Selección cancelada");
        FG1->DarFoco();
        return true;
    case Tecla::T: {
        const bool atacada = partida_->Posicion().CasillaAtacada(ColActual, FilaActual, 0);
        (void)InterfazJuego().Avisar(atacada ? "True" : "False", {});
        return true;
    }
    case Tecla::Suprimir:
        // Same action as typing a full stop, which CaracterTablero handles. Whether the piece may
        // be removed is left to Quitar.
        ConPartida([&](ajedrez::PartidaAje& s) { s.Quitar({int16_t(ColActual), int16_t(FilaActual)}); });
        return true;
    default: return VentanaJuego::TeclaTablero(rejilla, codigo);
    }
}

bool FormAje::TeclaVentana(int codigo, Qt::KeyboardModifiers) {
    // Before the connection the board is hidden and the keys do nothing.
    if (!FrJuego->isVisible()) return false;
    switch (codigo) {
    case Tecla::F1: (void)InterfazJuego().Avisar(partida_->TextoF1(), {}); return true;
    case Tecla::F2: GirarTablero(); return true;
    case Tecla::Izquierda:
    case Tecla::Derecha:
        // The first arrow only brings the focus to the board. Once the board has it this returns
        // false, and the key is left for others to handle.
        if (FG1->PuedeTomarFoco() && !FG1->hasFocus()) {
            FG1->DarFoco();
            return true;
        }
        return false;
    default: return false;
    }
}

bool FormAje::CaracterTablero(Rejilla&, QChar caracter) {
    if (caracter == u'.') {
        ConPartida([&](ajedrez::PartidaAje& s) { s.Quitar({int16_t(ColActual), int16_t(FilaActual)}); });
        return true;
    }
    if (caracter == u']') {
        ConPartida([&](ajedrez::PartidaAje& s) { s.InsertarDelMenu({int16_t(ColActual), int16_t(FilaActual)}); });
        return true;
    }
    return false;
}

// ---- Menu actions ----

void FormAje::AceptarMate() {
    ConPartida([](ajedrez::PartidaAje& s) { s.AceptarMate(); });
}
void FormAje::Abandonar() {
    ConPartida([](ajedrez::PartidaAje& s) { s.Abandonar(); });
}
void FormAje::SolicitarTablas() {
    ConPartida([](ajedrez::PartidaAje& s) { s.SolicitarTablas(); });
}
void FormAje::ModoLibre() {
    ConPartida([](ajedrez::PartidaAje& s) { s.AlternarModoLibre(); });
}
void FormAje::ModoAprendizaje() {
    ConPartida([](ajedrez::PartidaAje& s) { s.AlternarAprendizaje(); });
}
void FormAje::PararRelojes() {
    ConPartida([](ajedrez::PartidaAje& s) { s.PararEncenderRelojes(); });
}
void FormAje::EstablecerTiempos() {
    ConPartida([](ajedrez::PartidaAje& s) { s.EstablecerTiempos(); });
}
void FormAje::VaciarTablero() {
    ConPartida([](ajedrez::PartidaAje& s) { s.VaciarTablero(); });
}
void FormAje::EstablecerDatos() {
    ConPartida([](ajedrez::PartidaAje& s) { s.EstablecerDatos(); });
}

// Closing through Qt raises the same close event as the window's own button, so both ways out run
// the same code.
void FormAje::Salir() { close(); }

QString FormAje::CarpetaPorDefecto() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

void FormAje::AbrirPartida() {
    OpcionesFichero opciones{QStringLiteral("Abrir partida "), FiltroFen(), CarpetaPorDefecto(), QString()};
    // The dialog opens where the last position was opened or saved, and in the documents folder
    // the first time.
    if (!ficheroActual_.isEmpty()) opciones.Carpeta = QFileInfo(ficheroActual_).absolutePath();
    const std::optional<QString> ruta = AbrirFichero(opciones);
    if (!ruta || ruta->isEmpty()) return;
    // From here on GuardarPartida writes to this path without asking.
    ficheroActual_ = *ruta;
    const QString nombre = QFileInfo(*ruta).fileName();
    // Only the path and the name are handed over; partida_ was given LeerPrimeraLinea at
    // construction to read files with.
    ConPartida([&](ajedrez::PartidaAje& s) { s.OfrecerPartida(S(*ruta), S(nombre)); });
}

void FormAje::GuardarPartida() {
    // With no file chosen yet there is nowhere to write, so the player is asked for a name.
    if (ficheroActual_.isEmpty()) {
        GuardarPartidaComo();
        return;
    }
    (void)GuardarPosicion(ficheroActual_);
}

void FormAje::GuardarPartidaComo() {
    if (const std::optional<QString> ruta = ElegirDondeGuardar(QStringLiteral("Guardar partida como..."), FiltroFen(),
                                                               QStringLiteral(".fen"), ficheroActual_)) {
        (void)GuardarPosicion(*ruta);
    }
}

// Asks for a path and returns nothing if the player cancels. ultimo is read for the proposal and
// written with the choice, so each format passes its own variable and keeps its own last file.
std::optional<QString> FormAje::ElegirDondeGuardar(const QString& titulo, const QString& filtro,
                                                   const QString& extension, QString& ultimo) {
    OpcionesFichero opciones{titulo, filtro, CarpetaPorDefecto(), QString()};
    if (ultimo.isEmpty()) {
        opciones.NombrePropuesto = NombrePropuesto(extension);
    } else {
        const QFileInfo info(ultimo);
        opciones.Carpeta = info.absolutePath();
        opciones.NombrePropuesto = info.fileName();
    }
    std::optional<QString> ruta = GuardarFichero(opciones);
    if (!ruta || ruta->isEmpty()) return std::nullopt;
    // A name typed without an extension gets the one the filter offers.
    if (QFileInfo(*ruta).suffix().isEmpty()) *ruta += extension;
    // Reached only after a real choice, so a cancelled dialog keeps the earlier path.
    ultimo = *ruta;
    return ruta;
}

QString FormAje::NombrePropuesto(const QString& extension) const {
    // The mask keeps the index at 0 or 1 whatever value comes back, and 1 - blancas is then the
    // other player.
    const int blancas = partida_->JugadorBlancas() & 1;
    const QDate hoy = QDate::currentDate();
    const QString nombre = NombreVisible(blancas) + QStringLiteral("-") + NombreVisible(1 - blancas) +
                           QStringLiteral(" _ %1-%2-%3").arg(hoy.day()).arg(hoy.month()).arg(hoy.year()) + extension;
    // Player names are free text and may hold characters such as "/" or ":", so the finished name
    // is cleaned as a whole.
    return NombreDeFichero(nombre);
}

bool FormAje::GuardarPosicion(const QString& ruta) {
    // Written in the program's own notation, not standard FEN, as one line ended by CR LF, which
    // LeerPrimeraLinea strips again on reading.
    return Escribir(ruta, QByteArray::fromStdString(partida_->Posicion().GuardarPosicion()) + "\r\n");
}

bool FormAje::GuardarPgn(const QString& ruta) {
    // Year, month and day with dots is the form PGN uses for its date tag.
    const QString fecha = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    return Escribir(ruta, QByteArray::fromStdString(partida_->TextoPgn(S(fecha))));
}

// Common end of both ways of saving. A failure is told to the player here, with the path and the
// reason, so callers can drop the result.
bool FormAje::Escribir(const QString& ruta, const QByteArray& contenido) {
    const ResultadoEscritura escrito = EscribirFichero(ruta, contenido);
    if (escrito.Hecha) return true;
    (void)InterfazJuego().Avisar("No se ha podido guardar la partida en " + S(QDir::toNativeSeparators(ruta)) + ": " +
                                     S(escrito.Motivo) +
                                     ". Si el archivo ya existía, sigue como estaba. La partida continúa.",
                                 {});
    return false;
}

void FormAje::GuardarComoPgn() {
    if (const std::optional<QString> ruta =
            ElegirDondeGuardar(QStringLiteral("Guardar como PGN"), FiltroPgn(), QStringLiteral(".pgn"), ficheroPgn_)) {
        (void)GuardarPgn(*ruta);
    }
}

void FormAje::CopiarFen() {
    // Standard FEN rather than the own text, so the position can be pasted into other chess
    // programs.
    const QString fen = Q(ajedrez::EscribirFenEstandar(partida_->Posicion()));
    QGuiApplication::clipboard()->setText(fen);
    InterfazJuego().Estado("Posición copiada: " + S(fen));
}

void FormAje::PegarFen() {
    // Trimmed before looking for the line end; otherwise a blank line at the top would be taken as
    // the whole position.
    QString texto = QGuiApplication::clipboard()->text().trimmed();
    // One position is one line; what follows it is not part of it.
    const qsizetype fin = texto.indexOf(u'\n');
    if (fin >= 0) texto.truncate(fin);
    // The same limit as for files, so a huge clipboard text does not reach the reader.
    if (texto.size() > LineaMaxima) texto.truncate(LineaMaxima);
    // The second trim removes the carriage return that a CR LF text leaves after the cut. The text
    // may be standard or own notation; it is only offered to the game here, not loaded.
    ConPartida([&](ajedrez::PartidaAje& s) { s.OfrecerTexto(S(texto.trimmed()), S(NombrePegada())); });
}

}  // namespace quintaval
