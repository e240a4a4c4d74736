#include "games/estratega/form_estratega.h"

#include <QLineEdit>
#include <QPalette>
#include <QTime>

#include "platform/rejilla.h"

namespace quintaval {

using estratega::Accion;
using estratega::Efecto;
using estratega::RespuestaEsc;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int TamanoCabecera = 500;  // twips


}  // namespace

FormEstratega::FormEstratega(const estratega::Edicion& edicion, const TextosJuego& textos, Programa& programa,
                             Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre)
    : VentanaJuego(textos, programa, dialogos, std::move(alCerrar), padre),
      partida_(edicion, 0),
      despacho_(partida_) {
    partida_.MiIndice = MiIndice;
    const auto& ed = Ed();
    FG1->EstablecerDimensiones(ed.NumFilas + 1, ed.NumColumnas + 1);
    FG1->EstablecerColorTexto(0);
    // Small enough for "Comandante" to fit the narrower cells of the full board.
    FG1->EstablecerTamanoFuente(ed.AnchoColumna >= 1100 ? 8.0 : 7.5);
    FG1->EstablecerAnchoColumna(0, TamanoCabecera);
    FG1->EstablecerAltoFila(0, TamanoCabecera);
    for (int c = 1; c <= ed.NumColumnas; ++c) {
        FG1->EstablecerAnchoColumna(c, ed.AnchoColumna);
        FG1->EstablecerTextoCelda(0, c, QString(QChar(64 + c)));
    }
    for (int r = 1; r <= ed.NumFilas; ++r) {
        FG1->EstablecerAltoFila(FilaRejilla(r), ed.AltoFila);
        FG1->EstablecerTextoCelda(FilaRejilla(r), 0, QString::number(r));
    }
    QPalette paleta = TBEstado->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Highlight));
    paleta.setColor(QPalette::Text, paleta.color(QPalette::HighlightedText));
    TBEstado->setPalette(paleta);
    ConectarAtendido(FG1, &Rejilla::EntrarCelda, [this] { MostrarCasilla(); });
    ReiniciarTablero();
}

FormMES::FormMES(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre)
    : FormEstratega(estratega::EdicionMini(), TextosMiniEstratega(), programa, dialogos, std::move(alCerrar),
                    padre) {}

FormEST::FormEST(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre)
    : FormEstratega(estratega::EdicionCompleta(), TextosEstratega(), programa, dialogos, std::move(alCerrar),
                    padre) {}

// ---- State shared with the frame ----

void FormEstratega::Cargar() {
    partida_.MiIndice = MiIndice;
    partida_.TurnoActual = TurnoActual;
    partida_.PartidaTerminada = PartidaTerminada;
    partida_.Marcador = Marcador;
    for (size_t i = 0; i < 2; ++i) partida_.Nombre[i] = Nombre[i].toStdString();
}

void FormEstratega::Guardar() {
    TurnoActual = partida_.TurnoActual;
    PartidaTerminada = partida_.PartidaTerminada;
    Marcador = partida_.Marcador;
}

void FormEstratega::Mostrar(const estratega::Efectos& efectos) {
    for (const Efecto& e : efectos) {
        switch (e.tipo) {
            case Efecto::Tipo::Caja:
                if (!Avisar(Q(e.texto), Q(e.titulo))) return;
                break;
            case Efecto::Tipo::Registro:
                AgregarMensaje(Q(e.texto));
                break;
            case Efecto::Tipo::LimpiarRegistro:
                LimpiarMensajes();
                break;
            case Efecto::Tipo::Estado:
                EstablecerEstado(Q(e.texto));
                break;
            case Efecto::Tipo::DibujarTablero:
                DibujarTablero();
                break;
            case Efecto::Tipo::DibujarCasillas:
                if (e.c2 == 0)
                    DibujarCasilla(e.c1, e.r1);
                else
                    DibujarJugada(e.c1, e.r1, e.c2, e.r2);
                break;
        }
    }
}

// ---- Drawing ----

// The current cell is (c, r): give it the look of its value.
void FormEstratega::PintarActual(int c, int r) {
    const int v = partida_.Valor(c, r);
    FG1->EstablecerAlineacionCelda(Qt::AlignCenter);
    if (v == estratega::Agua) {
        FG1->EstablecerColorFondoCelda(ColorAgua);
        return;
    }
    if (v == 0) {
        FG1->EstablecerTexto({});
        FG1->EstablecerColorTextoCelda(0);
        return;
    }
    const qint32 color = estratega::Dueno(v) == 0 ? ColorRojo : ColorAzul;
    const int rango = estratega::Rango(v);
    if (partida_.EsPropia(v) || rango == estratega::BombaExplotada)
        FG1->EstablecerTexto(Q(std::string(estratega::NombreRango(rango))));
    else
        FG1->EstablecerTexto(QStringLiteral("*"));
    FG1->EstablecerColorTextoCelda(color);
}

void FormEstratega::DibujarTablero() {
    const auto& ed = Ed();
    for (int c = 1; c <= ed.NumColumnas; ++c)
        for (int r = 1; r <= ed.NumFilas; ++r) {
            FG1->EstablecerCeldaActual(FilaRejilla(r), c);
            PintarActual(c, r);
        }
    FG1->EstablecerCeldaActual(FilaRejilla(1), 1);
    MostrarCasilla();
}

void FormEstratega::DibujarCasilla(int c, int r) { DibujarJugada(c, r, 0, 0); }

void FormEstratega::DibujarJugada(int c1, int r1, int c2, int r2) {
    // The highlighted cell goes back where the player left it, so that the
    // keyboard and ColActual keep pointing at the same cell.
    const int fila = FG1->Fila(), columna = FG1->Columna();
    Dibujando = true;
    for (const auto& [c, r] : {std::pair{c1, r1}, std::pair{c2, r2}}) {
        if (!partida_.EnTablero(c, r)) continue;
        FG1->EstablecerCeldaActual(FilaRejilla(r), c);
        PintarActual(c, r);
    }
    FG1->EstablecerCeldaActual(fila, columna);
    Dibujando = false;
}

void FormEstratega::MostrarCasilla() {
    if (Dibujando) return;
    const int c = FG1->Columna(), r = Ed().NumFilas + 1 - FG1->Fila();
    if (!partida_.EnTablero(c, r)) return;  // a header cell
    ColActual = c;
    FilaActual = r;
    RefrescarEstado();
}

void FormEstratega::RefrescarEstado() { EstablecerEstado(Q(partida_.TextoCasilla(ColActual, FilaActual))); }

// ---- Frame steps ----

void FormEstratega::ReiniciarTablero() {
    Cargar();
    if (partida_.PartidaTerminada) {
        // A replay was agreed; the winner starts the next game.
        partida_.NuevaPartida();
        Seguir = {false, false};
    } else {
        partida_.ReiniciarTablero();
    }
    Guardar();
    DibujarTablero();
}

void FormEstratega::EmpezarPrimeraPartida(LugarPrimerTurno lugar) {
    if (lugar == LugarPrimerTurno::ServidorEnSesion) ReiniciarTablero();
    AgregarMensaje(QStringLiteral("Coloque su ejército"));
}

QString FormEstratega::RecomponerTexto(const QString& recibido) {
    return Q(despacho_.Empezar(recibido.toStdString()));
}

void FormEstratega::RamasAntesDeSeguir(const QString& texto) {
    Cargar();
    const auto efectos = despacho_.RamasAntes(texto.toStdString());
    Guardar();
    Mostrar(efectos);
}

void FormEstratega::RamasDespuesDeSeguir(const QString& texto) {
    Cargar();
    const auto efectos = despacho_.RamasDespues(texto.toStdString());
    Guardar();
    Mostrar(efectos);
}

// ---- Board clicks ----

void FormEstratega::PulsarTablero(Rejilla&) {
    if (PartidaTerminada) {
        PreguntarOtraPartida();
        return;
    }
    // The cell the player sees highlighted is the one acted on.
    MostrarCasilla();
    const int c = FG1->Columna(), r = Ed().NumFilas + 1 - FG1->Fila();
    if (!partida_.EnTablero(c, r)) return;
    Cargar();
    const estratega::RespuestaClic res = partida_.Pulsar(c, r);
    Guardar();
    if (partida_.Colocando)
        ClicDespliegue(c, r, res);
    else
        ClicCombate(res);
}

bool FormEstratega::TeclaTablero(Rejilla& rejilla, int codigo) {
    if (codigo != Tecla::Intro && codigo != Tecla::Espacio) return false;
    porTeclado_ = true;
    PulsarTablero(rejilla);
    porTeclado_ = false;
    return true;
}

void FormEstratega::ClicDespliegue(int c, int r, const estratega::RespuestaClic& res) {
    switch (res.accion) {
        case Accion::Estado:
            EstablecerEstado(Q(res.estado));
            return;
        case Accion::Retirada:
            AgregarMensaje(QStringLiteral("Ficha retirada"));
            DibujarCasilla(c, r);
            RefrescarEstado();
            return;
        case Accion::Menu:
            break;
        default:
            return;
    }
    std::vector<ElementoMenu> elementos;
    for (const auto& e : partida_.Menu()) elementos.push_back({Q(e.texto), e.visible, e.visible, false});
    const bool teclado = porTeclado_;
    const auto elegido = teclado ? MenuEnCelda(*FG1, FilaRejilla(r), c, elementos) : MenuEnRaton(elementos);
    if (!elegido) return;
    // The piece goes on the cell the menu was opened for, if it is still free.
    Cargar();
    const bool puesta = partida_.Colocar(c, r, *elegido);
    Guardar();
    if (!puesta) return;
    DibujarCasilla(c, r);
    RefrescarEstado();
    if (partida_.PorColocar == 0) PreguntarTerminado();
}

void FormEstratega::PreguntarTerminado() {
    const Respuesta r = Preguntar(QStringLiteral("¿Ha terminado de colocar sus fichas?"), Botones::SiNo,
                                  Q(std::string(Ed().TituloDespliegue)));
    if (r == Respuesta::Si) Confirmar(true);
}

void FormEstratega::Confirmar(bool redibujar) {
    Cargar();
    const bool terminado = partida_.TerminarDespliegue();
    Guardar();
    if (!terminado) return;
    EnviarEjercito();
    if (redibujar && !Cerrada()) DibujarTablero();
}

void FormEstratega::EnviarEjercito() {
    EnviarYEsperar(Q(partida_.MensajeEjercito()));
    if (Cerrada()) return;
    EnviarMensaje(QStringLiteral("Listo|"));
    Cargar();
    const auto efectos = partida_.TrasEnviarEjercito();
    Guardar();
    Mostrar(efectos);
}

void FormEstratega::ClicCombate(const estratega::RespuestaClic& res) {
    switch (res.accion) {
        case Accion::Estado:
            EstablecerEstado(Q(res.estado));
            return;
        case Accion::Mover:
        case Accion::Atacar: {
            if (res.accion == Accion::Atacar) EstablecerEstado(Q(res.estado));
            EnviarYEsperar(Q(res.mensaje));
            if (Cerrada()) return;
            Cargar();
            const auto efectos = partida_.AplicarJugadaPropia(res.jugada);
            Guardar();
            Mostrar(efectos);
            return;
        }
        case Accion::Capturar: {
            EstablecerEstado(Q(res.estado));
            EnviarMensaje(Q(res.mensaje));
            Cargar();
            const auto efectos = partida_.AplicarCaptura();
            Guardar();
            Mostrar(efectos);
            return;
        }
        default:
            return;
    }
}

// ---- Keys ----

bool FormEstratega::TeclaVentana(int codigo, Qt::KeyboardModifiers modificadores) {
    const auto alTablero = [this] {
        if (FG1->PuedeTomarFoco()) FG1->DarFoco();
    };
    // Before the connection the board is hidden and the game keys do nothing.
    const bool enJuego = FrJuego->isVisible();
    switch (codigo) {
        case Tecla::F2:
            (void)Avisar(Q(estratega::ListaRangos()));
            if (!Cerrada()) alTablero();
            return true;
        case Tecla::F3:
            if (enJuego) AlAzar();
            if (!Cerrada()) alTablero();
            return true;
        case Tecla::Escape:
            if (enJuego) Escape();
            return true;
        default:
            return VentanaJuego::TeclaVentana(codigo, modificadores);
    }
}

void FormEstratega::AlAzar() {
    Cargar();
    const bool hecho = partida_.ColocarAlAzar([this] { return Azar().generateDouble(); });
    Guardar();
    if (!hecho) return;
    DibujarTablero();
    const Respuesta r = Preguntar(QStringLiteral("¿Ha terminado de colocar sus fichas?"), Botones::SiNo,
                                  Q(std::string(Ed().TituloDespliegue)));
    if (r == Respuesta::Cerrada) return;
    if (r != Respuesta::Si) {
        EstablecerEstado(QStringLiteral("Realice algún cambio en la posición actual."));
        return;
    }
    LimpiarMensajes();
    Confirmar(true);
}

void FormEstratega::Escape() {
    Cargar();
    const RespuestaEsc res = partida_.Escape();
    Guardar();
    const auto alTablero = [this] {
        if (FG1->PuedeTomarFoco()) FG1->DarFoco();
    };
    switch (res.tipo) {
        case RespuestaEsc::Tipo::Nada:
            break;
        case RespuestaEsc::Tipo::Confirmar:
            Confirmar(false);
            break;
        case RespuestaEsc::Tipo::Pista:
            AgregarMensaje(Q(res.texto));
            break;
        case RespuestaEsc::Tipo::Pasar:
            AgregarMensaje(Q(res.texto));
            EnviarMensaje(Q(res.mensaje));
            break;
        case RespuestaEsc::Tipo::NoEsTurno:
            EstablecerEstado(Q(res.texto));
            return;
    }
    if (!Cerrada()) alTablero();
}

}  // namespace quintaval
