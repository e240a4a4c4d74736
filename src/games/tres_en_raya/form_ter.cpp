#include "games/tres_en_raya/form_ter.h"

#include "platform/rejilla.h"
#include "platform/texto.h"

namespace quintaval {

using ter::ResultadoClic;

namespace {
constexpr int LadoCasilla = 900;  // twips

// Text colour of a cell holding t; 0 (the grid's default) when it holds no mark.
qint32 ColorDe(char t) {
    for (int j = 0; j < 2; ++j)
        if (t == ter::Marca[size_t(j)]) return FormTER::ColorFicha[size_t(j)];
    return 0;
}
}  // namespace

FormTER::FormTER(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre)
    : VentanaJuego(TextosTresEnRaya(), programa, dialogos, std::move(alCerrar), padre) {
    FG1->EstablecerDimensiones(3, 3);
    FG1->EstablecerTamanoFuente(18);
    FG1->EstablecerColorFondo(0);
    FG1->EstablecerColorTexto(0);
    for (int i = 0; i < 3; ++i) {
        FG1->EstablecerAnchoColumna(i, LadoCasilla);
        FG1->EstablecerAltoFila(i, LadoCasilla);
    }
    for (int i = 0; i < ter::NumCasillas; ++i) FG1->EstablecerTextoMatriz(i, QString(QChar(ter::CasillaVacia)));
    connect(FG1, &Rejilla::EntrarCelda, this, &FormTER::AlEntrarCelda);
    connect(FG1, &Rejilla::SalirCelda, this, &FormTER::AlSalirCelda);
}

void FormTER::AlEntrarCelda() {
    FG1->EstablecerColorFondoCelda(Rejilla::ColorSeleccionFondo);
    FG1->EstablecerColorTextoCelda(Rejilla::ColorSeleccionTexto);
}

void FormTER::AlSalirCelda() {
    FG1->EstablecerColorFondoCelda(0);
    const QString t = FG1->Texto();
    FG1->EstablecerColorTextoCelda(t.size() == 1 ? ColorDe(t[0].toLatin1()) : 0);
}

// Makes cell i current and draws it as the rules hold it.
void FormTER::PintarCasilla(int i) {
    FG1->EstablecerCeldaActual(i / 3, i % 3);
    const char t = reglas_.CasillaEn(i);
    FG1->EstablecerTexto(QString(QChar(t)));
    FG1->EstablecerColorTextoCelda(ColorDe(t));
}

void FormTER::ReiniciarTablero() {
    reglas_.Reiniciar();
    for (int i = 0; i < ter::NumCasillas; ++i) {
        FG1->EstablecerCeldaActual(i / 3, i % 3);
        FG1->EstablecerTexto(QString(QChar(ter::CasillaVacia)));
        FG1->EstablecerColorFondo(0);
        FG1->EstablecerColorTexto(0);
    }
    PartidaTerminada = false;
    Seguir = {false, false};
    PrimerTurno = 1 - PrimerTurno;
    TurnoActual = PrimerTurno;
    LimpiarMensajes();
    EstablecerEstado({});
}

void FormTER::PulsarTablero(Rejilla&) {
    if (PartidaTerminada) {
        PreguntarOtraPartida();
        return;
    }
    if (!PrimerTurnoResuelto() || TurnoActual != MiIndice) {
        EstablecerEstado(QStringLiteral("No es su turno de jugar."));
        return;
    }
    const int c = FG1->Fila() * FG1->Columnas() + FG1->Columna();
    if (c < 0 || c >= ter::NumCasillas) return;
    const ter::Clic clic = reglas_.Pulsar(c, TurnoActual);
    switch (clic.resultado) {
        case ResultadoClic::OcupadaAlPoner:
            EstablecerEstado(QStringLiteral("Elija una casilla vacía para colocar su ficha"));
            return;
        case ResultadoClic::NoPropia:
            EstablecerEstado(QStringLiteral("Pulse sobre una de sus propias fichas para moverla *"));
            return;
        case ResultadoClic::Levantada:
            PintarCasilla(c);
            EstablecerEstado(QStringLiteral("Coloque la ficha quitada en un sitio diferente"));
            return;
        case ResultadoClic::Devuelta:
            PintarCasilla(c);
            EstablecerEstado(QStringLiteral("El movimiento realizado no es válido, vuelva a quitar una ficha"));
            return;
        case ResultadoClic::Puesta:
            break;
    }
    PintarCasilla(c);
    EnviarMensaje(QStringLiteral("Jug|%1|%2").arg(clic.desde).arg(c));
    if (reglas_.HayTresEnRaya()) {
        ++Marcador[size_t(reglas_.Ganador)];
        EnviarMensaje(QStringLiteral("Haganado|%1").arg(TurnoActual));
        // Set before the box, so that nothing arriving meanwhile plays on.
        PartidaTerminada = true;
        (void)Avisar(QStringLiteral("¡Ha ganado! Consiguió hacer tres en raya antes que su rival.\r\n"
                                    "Pulse sobre el tablero para continuar."),
                     QStringLiteral("Enhorabuena"));
        return;
    }
    TurnoActual = 1 - TurnoActual;
    AgregarMensaje(QStringLiteral("Turno de jugar para ") + Nombre[size_t(TurnoActual)]);
}

void FormTER::RamasAntesDeSeguir(const QString& texto) {
    if (texto.contains(QStringLiteral("Haganado|"))) RecibirVictoria();
}

void FormTER::RamasDespuesDeSeguir(const QString& texto) {
    if (texto.contains(QStringLiteral("Jug|"))) AplicarJugada(texto.mid(4));
}

void FormTER::RecibirVictoria() {
    // Once per game, and only once the game is under way.
    if (!PrimerTurnoResuelto() || PartidaTerminada) return;
    EstablecerEstado({});
    LimpiarMensajes();
    const int otro = 1 - MiIndice;
    ++Marcador[size_t(otro)];
    PartidaTerminada = true;
    if (!Avisar(Nombre[size_t(otro)] + QStringLiteral(" ha conseguido tres en raya antes que usted.\r\n"
                                                      "Pulse sobre el tablero para continuar."),
                QStringLiteral("Ha perdido")))
        return;
    LimpiarMensajes();
}

void FormTER::AplicarJugada(const QString& r) {
    // A move is only the other player's, on his turn.
    if (!PrimerTurnoResuelto() || TurnoActual == MiIndice) return;
    const auto jugada = ter::DecodificarJugada(r.toStdString());
    if (!jugada || !reglas_.AplicarJugadaRival(jugada->desde, jugada->hasta, TurnoActual)) return;
    if (jugada->desde > -1) PintarCasilla(jugada->desde);
    PintarCasilla(jugada->hasta);
    if (PartidaTerminada) return;
    TurnoActual = 1 - TurnoActual;
    AgregarMensaje(QStringLiteral(" Turno de ") + QuitarEspacios(Nombre[size_t(MiIndice)]) +
                   QStringLiteral(" para jugar."));
    reglas_.EmpezarTurno(TurnoActual);
    EstablecerEstado(reglas_.FasePoner ? QStringLiteral("Coloque una ficha en el tablero")
                                       : QStringLiteral("Mueva una ficha del tablero"));
}

}  // namespace quintaval
