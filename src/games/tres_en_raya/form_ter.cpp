/*
 * Shows the three-by-three board on the grid FG1 and hands its clicks to partida_, which applies
 * the rules and calls back PintarCasilla for the cells to redraw. Cell i of the rules sits at row
 * i / 3, column i % 3. The grid's current cell is shared state: the setters that take no
 * coordinates write to it, so painting first makes the wanted cell current.
 */
#include "games/tres_en_raya/form_ter.h"

#include "platform/rejilla.h"
#include "platform/texto.h"

namespace quintaval {

namespace {
constexpr int LadoCasilla = 900;  // twips

// The second index picks the wording: 0 when the players agreed who starts, 1 when it was drawn by
// lot. The other texts stay as TextosBase gives them.
TextosJuego TextosTresEnRaya() {
    TextosJuego t =
        TextosBase(QStringLiteral("TER"), QStringLiteral("QUINTAVAL - TRES EN RAYA"), QStringLiteral(" - Tres en raya"),
                   QStringLiteral("Tres en raya"), QStringLiteral("Comienza jugando {N}."));
    const QString sorteo = QStringLiteral("Tras realizar el sorteo, comienza jugando {N}. {N} es su turno. ");
    t.LineaPrimerTurno[0][0] = QStringLiteral("Por decisión mutua comienza jugando {N}. {N} es su turno. ");
    t.LineaPrimerTurno[1][0] = QStringLiteral("Por decisión mutua comienza jugando {N}. {N}, es su turno. ");
    t.LineaPrimerTurno[2][0] = t.LineaPrimerTurno[0][0];
    for (auto& lugar : t.LineaPrimerTurno) lugar[1] = sorteo;
    return t;
}
}  // namespace

// Built on the first call and kept until the program ends, so pointers to it stay valid.
const DescriptorJuego& DescriptorTresEnRaya() {
    static const DescriptorJuego juego{
        10,
        QStringLiteral("TRES EN RAYA"),
        TextosTresEnRaya(),
        {std::begin(ter::MensajesTER), std::end(ter::MensajesTER)},
        [](const Servicios& servicios) -> VentanaJuego* { return new FormTER(servicios); },
    };
    return juego;
}

// Text colour of a cell holding t; 0 (the grid's default) when it holds no mark.
qint32 FormTER::ColorDe(char t) const {
    for (int j = 0; j < 2; ++j)
        if (t == ter::Marca[size_t(j)]) return ColorDeTablero(Colores::Ficha[size_t(j)]);
    return 0;
}

// The base class is built before partida_, so the state and interface that partida_ keeps
// references to already exist.
FormTER::FormTER(const Servicios& servicios, QWidget* padre)
    : VentanaJuego(DescriptorTresEnRaya(), servicios, padre), partida_(Partida(), InterfazJuego(), *this) {
    FG1->EstablecerDimensiones(3, 3);
    FG1->EstablecerTamanoFuente(18);
    FG1->EstablecerColorFondo(ColorDeTablero(Colores::Fondo));
    FG1->EstablecerColorTexto(ColorDeTablero(Colores::Fondo));
    for (int i = 0; i < 3; ++i) {
        FG1->EstablecerAnchoColumna(i, LadoCasilla);
        FG1->EstablecerAltoFila(i, LadoCasilla);
    }
    // An empty cell holds the '*' mark, not an empty string; only its colour hides it.
    for (int i = 0; i < ter::NumCasillas; ++i) FG1->EstablecerTextoMatriz(i, QString(QChar(ter::CasillaVacia)));
    FG1->EstablecerDescripcion(
        [this](int fila, int columna) { return Q(Reglas().DescripcionCasilla(fila * 3 + columna)); });
    connect(FG1, &Rejilla::EntrarCelda, this, &FormTER::AlEntrarCelda);
    connect(FG1, &Rejilla::SalirCelda, this, &FormTER::AlSalirCelda);
}

void FormTER::AlEntrarCelda() {
    FG1->EstablecerColorFondoCelda(ColorDeTablero(Colores::SeleccionFondo));
    FG1->EstablecerColorTextoCelda(ColorDeTablero(Colores::SeleccionTexto));
}

// Reads the current cell's text, so it relies on the signal coming while the cell being left is
// still current. An 'X' gets its mark colour back; '*' gets 0.
void FormTER::AlSalirCelda() {
    FG1->EstablecerColorFondoCelda(0);
    const QString t = FG1->Texto();
    FG1->EstablecerColorTextoCelda(t.size() == 1 ? ColorDe(t[0].toLatin1()) : 0);
}

// Makes cell i current and draws it as the rules hold it.
void FormTER::PintarCasilla(int i) {
    FG1->EstablecerCeldaActual(i / 3, i % 3);
    const char t = Reglas().CasillaEn(i);
    FG1->EstablecerTexto(QString(QChar(t)));
    FG1->EstablecerColorTextoCelda(ColorDe(t));
}

// The rules are cleared before the drawing. The loop leaves the bottom right cell (row 2, column
// 2) as the current one.
void FormTER::ReiniciarTablero() {
    partida_.Reiniciar();
    for (int i = 0; i < ter::NumCasillas; ++i) {
        FG1->EstablecerCeldaActual(i / 3, i % 3);
        FG1->EstablecerTexto(QString(QChar(ter::CasillaVacia)));
        FG1->EstablecerColorFondo(ColorDeTablero(Colores::Fondo));
        FG1->EstablecerColorTexto(ColorDeTablero(Colores::Fondo));
    }
}

void FormTER::SeguirPaleta() {
    FG1->EstablecerColorFondo(ColorDeTablero(Colores::Fondo));
    FG1->EstablecerColorTexto(ColorDeTablero(Colores::Fondo));
    // Each cell keeps its role, a mark's or the selection's, in the new palette's value.
    const ColorTablero papeles[] = {Colores::Ficha[0], Colores::Ficha[1], Colores::SeleccionFondo,
                                    Colores::SeleccionTexto};
    // A cell may have been painted under either palette, so both values of a role are compared: an
    // X painted 255 on a light desktop is found and gets the value for the palette now in use. A
    // colour that matches no role is kept.
    const auto seguir = [&](qint32 valor) {
        for (const ColorTablero& papel : papeles)
            if (valor == papel.Claro || valor == papel.Oscuro) return ColorDeTablero(papel);
        return valor;
    };
    for (int fila = 0; fila < 3; ++fila)
        for (int columna = 0; columna < 3; ++columna) {
            FG1->EstablecerColorFondoCelda(fila, columna, seguir(FG1->ColorFondoCelda(fila, columna)));
            FG1->EstablecerColorTextoCelda(fila, columna, seguir(FG1->ColorTextoCelda(fila, columna)));
        }
}

// The base class sees the key first, F1 included; F1 then counts as handled whatever the base
// answered.
bool FormTER::TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) {
    // Here F1 only brings the keyboard to the board.
    return VentanaJuego::TeclaVentana(codigo, modificadores) || codigo == Tecla::F1;
}

// Row 1, column 2 gives 1 * 3 + 2 = cell 5.
void FormTER::PulsarTablero(Rejilla&) { partida_.Pulsar(FG1->Fila() * FG1->Columnas() + FG1->Columna()); }

}  // namespace quintaval
