/*
 * Draws the board on the frame's grid and passes clicks and keys on to partida_, which holds the
 * game and calls back through VistaEstratega when cells must be redrawn. Board rows count from the
 * bottom and grid rows from the top, with grid row 0 and column 0 as headers, so both directions
 * use NumFilas + 1 - row. Cell texts are written to the grid's current cell, so a redraw has to
 * move that cell; dibujando_ is set meanwhile so that the moves do not change the status line.
 */
#include "games/estratega/form_estratega.h"

#include <QLineEdit>

#include "platform/colores.h"
#include "platform/rejilla.h"
#include "platform/texto.h"

namespace quintaval {

namespace {

constexpr int TamanoCabecera = 500;  // twips

// The frame's texts of an edition: its tag and titles, and what both editions share.
TextosJuego TextosDe(const estratega::Edicion& ed) {
    TextosJuego t = TextosBase(Q(ed.Etiqueta), Q(ed.TituloVentana), Q(ed.SufijoTitulo), Q(ed.TituloOtraPartida),
                               QStringLiteral("Comenzará jugando {N}. Coloque su ejército."));
    t.PreguntarAlSalir = false;
    LineasComenzara(t);
    return t;
}

// The window factory keeps a reference to the edition, so the edition must live as long as the
// descriptor, which the two functions below keep in a static.
DescriptorJuego NuevoDescriptor(const estratega::Edicion& ed, int orden) {
    return {
        orden,
        Q(ed.NombreLista),
        TextosDe(ed),
        estratega::MensajesEstratega(ed),
        [&ed](const Servicios& servicios) -> VentanaJuego* { return new FormEstratega(ed, servicios); },
    };
}

// Editions are told apart by address, not by content: a copy of the mini edition would get the
// full game's descriptor.
const DescriptorJuego& DescriptorDeEdicion(const estratega::Edicion& ed) {
    return &ed == &estratega::EdicionMini() ? DescriptorMiniEstratega() : DescriptorEstratega();
}

}  // namespace

const DescriptorJuego& DescriptorMiniEstratega() {
    static const DescriptorJuego juego = NuevoDescriptor(estratega::EdicionMini(), 30);
    return juego;
}

const DescriptorJuego& DescriptorEstratega() {
    static const DescriptorJuego juego = NuevoDescriptor(estratega::EdicionCompleta(), 40);
    return juego;
}

// The base is built first because partida_ takes the state and the interface from it. partida_
// gets this window as its view while the grid is still unprepared, so its constructor must not
// draw.
FormEstratega::FormEstratega(const estratega::Edicion& edicion, const Servicios& servicios, QWidget* padre)
    : VentanaJuego(DescriptorDeEdicion(edicion), servicios, padre),
      partida_(edicion, Partida(), InterfazJuego(), *this) {
    const auto& ed = Ed();
    // One row and one column more than the board, for the headers.
    FG1->EstablecerDimensiones(ed.NumFilas + 1, ed.NumColumnas + 1);
    FG1->EstablecerFijas(1, 1);
    FG1->EstablecerColorTexto(ColorDeTablero(Colores::Texto));
    // Small enough for "Comandante" to fit the narrower cells of the full board.
    FG1->EstablecerTamanoFuente(ed.AnchoColumna >= 1100 ? 8.0 : 7.5);
    FG1->EstablecerAnchoColumna(0, TamanoCabecera);
    FG1->EstablecerAltoFila(0, TamanoCabecera);
    for (int c = 1; c <= ed.NumColumnas; ++c) {
        FG1->EstablecerAnchoColumna(c, ed.AnchoColumna);
        FG1->EstablecerTextoCelda(0, c, Q(LetraColumna(c)));
    }
    for (int r = 1; r <= ed.NumFilas; ++r) {
        FG1->EstablecerAltoFila(FilaRejilla(r), ed.AltoFila);
        // On the board of 10 rows, row 1 is labelled on grid row 10 and row 10 on grid row 1.
        FG1->EstablecerTextoCelda(FilaRejilla(r), 0, QString::number(r));
    }
    FG1->EstablecerDescripcion(
        [this](int fila, int columna) { return Q(partida_.DescripcionCasilla(columna, Ed().NumFilas + 1 - fila)); });
    PintarComoSeleccion(TBEstado);
    ConectarAtendido(FG1, &Rejilla::EntrarCelda, [this] { MostrarCasilla(); });
    // Last, because the reset ends by drawing the whole board, which needs the sizes and headers
    // set above.
    ReiniciarTablero();
}

// ---- Drawing ----

// The current cell is (c, r): give it the look of its value.
void FormEstratega::PintarActual(int c, int r) {
    // Own pieces show their rank and the other player's a "*", except an exploded bomb, which is
    // named whoever owns it. Water gets no text, only its colour.
    const int v = partida_.Valor(c, r);
    FG1->EstablecerAlineacionCelda(Qt::AlignCenter);
    if (v == 0) {
        FG1->EstablecerTexto({});
    } else if (v != estratega::Agua) {
        const int rango = estratega::Rango(v);
        if (partida_.EsPropia(v) || rango == estratega::BombaExplotada)
            FG1->EstablecerTexto(Q(estratega::NombreRango(rango)));
        else
            FG1->EstablecerTexto(QStringLiteral("*"));
    }
    PintarColores(c, r);
}

// The colours of (c, r)'s value; water keeps its text colour, land its background.
void FormEstratega::PintarColores(int c, int r) {
    // Cells are addressed by row and column here, not through the current cell, so SeguirPaleta
    // can recolour the board without moving the highlight.
    const int v = partida_.Valor(c, r);
    const int fila = FilaRejilla(r);
    if (v == estratega::Agua)
        FG1->EstablecerColorFondoCelda(fila, c, ColorDeTablero(Colores::Agua));
    else
        FG1->EstablecerColorTextoCelda(
            fila, c, v == 0 ? 0 : ColorDeTablero(estratega::Dueno(v) == 0 ? Colores::Rojo : Colores::Azul));
}

// The cells hold colours already worked out for the old palette, so each is worked out again; the
// texts do not depend on it and stay.
void FormEstratega::SeguirPaleta() {
    FG1->EstablecerColorTexto(ColorDeTablero(Colores::Texto));
    PintarComoSeleccion(TBEstado);
    for (int c = 1; c <= Ed().NumColumnas; ++c)
        for (int r = 1; r <= Ed().NumFilas; ++r) PintarColores(c, r);
}

void FormEstratega::DibujarTablero() {
    const auto& ed = Ed();
    dibujando_ = true;
    for (int c = 1; c <= ed.NumColumnas; ++c)
        for (int r = 1; r <= ed.NumFilas; ++r) {
            FG1->EstablecerCeldaActual(FilaRejilla(r), c);
            PintarActual(c, r);
        }
    // The highlight ends on column 1 of the bottom row. dibujando_ has to be false again before
    // MostrarCasilla, which otherwise returns at once.
    FG1->EstablecerCeldaActual(FilaRejilla(1), 1);
    dibujando_ = false;
    MostrarCasilla();
}

void FormEstratega::DibujarCasillas(int c1, int r1, int c2, int r2) {
    // The current cell, and with it the grid's highlight and what Enter acts
    // on, stays on the last cell drawn: after the other's move, his piece.
    dibujando_ = true;
    for (const auto& [c, r] : {std::pair{c1, r1}, std::pair{c2, r2}}) {
        // A caller with a single cell to draw passes 0, 0 as the second one, which is skipped
        // here.
        if (!partida_.EnTablero(c, r)) continue;
        FG1->EstablecerCeldaActual(FilaRejilla(r), c);
        PintarActual(c, r);
    }
    dibujando_ = false;
}

void FormEstratega::MostrarCasilla() {
    if (dibujando_) return;
    partida_.MostrarCasilla(FG1->Columna(), Ed().NumFilas + 1 - FG1->Fila());
}

void FormEstratega::EnfocarTablero() {
    if (FG1->PuedeTomarFoco()) FG1->DarFoco();
}

// ---- Frame steps ----

void FormEstratega::EmpezarPrimeraPartida(LugarPrimerTurno lugar) {
    // With no winner yet this resets only the own deployment, so an army already received from the
    // other player is kept.
    if (lugar == LugarPrimerTurno::ServidorEnSesion) ReiniciarTablero();
    partida_.EmpezarDespliegue();
}

// ---- Board clicks and keys ----

void FormEstratega::PulsarTablero(Rejilla&) {
    // Acts on the grid's current cell, so mouse and keyboard share this path; porTeclado_ decides
    // only where the piece menu opens.
    partida_.Pulsar(FG1->Columna(), Ed().NumFilas + 1 - FG1->Fila(),
                    porTeclado_ ? LugarMenu::CeldaActual : LugarMenu::Raton);
}

bool FormEstratega::TeclaTablero(Rejilla& rejilla, int codigo) {
    if (codigo != Tecla::Intro && codigo != Tecla::Espacio) return false;
    // Holds just for the call below, which reads it when it opens the menu.
    porTeclado_ = true;
    PulsarTablero(rejilla);
    porTeclado_ = false;
    return true;
}

bool FormEstratega::TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) {
    // Before the connection the board is hidden and the game keys do nothing.
    const bool enJuego = FrJuego->isVisible();
    switch (codigo) {
    case Tecla::F2:
        partida_.MostrarRangos();
        // The box may have been left by closing the window, so the focus is moved only while it is
        // still open.
        if (!Cerrada()) EnfocarTablero();
        return true;
    case Tecla::F3:
        if (enJuego) partida_.AlAzar([this] { return Azar().generateDouble(); });
        if (!Cerrada()) EnfocarTablero();
        return true;
    case Tecla::Escape:
        // Escape gives false only when it is not this player's turn; the focus then stays where it
        // is.
        if (enJuego && partida_.Escape() && !Cerrada()) EnfocarTablero();
        return true;
    default: return VentanaJuego::TeclaVentana(codigo, modificadores);
    }
}

}  // namespace quintaval
