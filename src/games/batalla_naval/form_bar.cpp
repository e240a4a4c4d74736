#include "games/batalla_naval/form_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/colores.h"
#include "platform/programa.h"
#include "platform/rejilla.h"
#include "platform/teclas.h"

namespace quintaval {

using bar::Destino;
using bar::ResultadoColocar;
using bar::ResultadoDisparo;
using bar::ResultadoListo;

namespace {

constexpr int LadoRejilla = 11;  // header row and column, then ten cells
constexpr int CeldaFG1 = 483;    // twips: 5800 / 12
constexpr int CeldaFG2 = 242;    // twips: 2900 / 12

struct Sitio {
    int izquierda, arriba, ancho, alto;  // twips, relative to the game panel
};
constexpr Sitio SitioFG1{100, 50, 5800, 5800};
constexpr Sitio SitioFG2{6050, 1500, 2900, 2900};
constexpr Sitio SitioMensajes{100, 5900, 5800, 475};
constexpr Sitio SitioBarcos{100, 6400, 6000, 1200};
constexpr Sitio SitioEstado{100, 7625, 5800, 375};
constexpr int AnchoPanel = 9050;
constexpr int AltoPanel = 8050;

QString Q(const std::string& texto) { return QString::fromStdString(texto); }

// Named fonts first, then their metric-compatible free twins.
QFont Fuente(const QStringList& familias, double puntos) {
    QFont fuente;
    fuente.setFamilies(familias);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(QFont::Normal);
    return fuente;
}

QString TextoTurno(bool mio) {
    return QStringLiteral("Ambos jugadores están listos para empezar a disparar, ") +
           (mio ? QStringLiteral(" es su turno.") : QStringLiteral(" le toca al otro jugador."));
}

}  // namespace

FormBAR::FormBAR(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre)
    : VentanaJuego(TextosBatallaNaval(), programa, dialogos, std::move(alCerrar), padre),
      reproductores_(CrearReproductoresQt()) {
    FG2 = new Rejilla;
    TBBarcos = new QPlainTextEdit;
    Disponer();
    PrepararRejilla(FG1, CeldaFG1);
    PrepararRejilla(FG2, CeldaFG2);
    // FG2 only shows; the keyboard stays on FG1.
    FG2->setFocusPolicy(Qt::NoFocus);
    ConectarAtendido(FG1, &Rejilla::EntrarCelda, [this] { AlEntrarCelda(); });
    reproductores_->AlFallar = [this] { SinSonido(); };
    ReiniciarTablero();
}

FormBAR::~FormBAR() = default;

void FormBAR::UsarReproductores(std::unique_ptr<Reproductores> reproductores) {
    reproductores_ = std::move(reproductores);
    if (reproductores_) reproductores_->AlFallar = [this] { SinSonido(); };
}

// The game panel of the naval battle, placed by twips as designed.
void FormBAR::Disponer() {
    FRJuego = new QWidget;
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const auto colocar = [&](QWidget* control, const Sitio& s) {
        control->setParent(FRJuego);
        control->setGeometry(TwipsAPixeles(s.izquierda, dpiX), TwipsAPixeles(s.arriba, dpiY),
                             TwipsAPixeles(s.ancho, dpiX), TwipsAPixeles(s.alto, dpiY));
        control->show();
    };
    colocar(FG1, SitioFG1);
    colocar(FG2, SitioFG2);
    colocar(TBMensajes, SitioMensajes);
    colocar(TBBarcos, SitioBarcos);
    colocar(TBEstado, SitioEstado);
    TBMensajes->setMinimumWidth(0);
    FRJuego->setFixedSize(TwipsAPixeles(AnchoPanel, dpiX), TwipsAPixeles(AltoPanel, dpiY));
    DisposicionJuego()->addWidget(FRJuego, 0, Qt::AlignLeft | Qt::AlignTop);

    TBBarcos->setReadOnly(true);
    TBBarcos->setLineWrapMode(QPlainTextEdit::NoWrap);
    TBBarcos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TBBarcos->setFont(Fuente({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}, 8.25));
    QPalette paleta = TBBarcos->palette();
    paleta.setColor(QPalette::Base, ColorDesdeBGR(ColorFondoBarcos));
    TBBarcos->setPalette(paleta);

    TBEstado->setAlignment(Qt::AlignCenter);
    paleta = TBEstado->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Highlight));
    paleta.setColor(QPalette::Text, paleta.color(QPalette::HighlightedText));
    TBEstado->setPalette(paleta);
}

void FormBAR::PrepararRejilla(Rejilla* rejilla, int twips) {
    rejilla->EstablecerDimensiones(LadoRejilla, LadoRejilla);
    rejilla->setFont(Fuente({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")}, 6.75));
    for (int i = 0; i < LadoRejilla; ++i) {
        rejilla->EstablecerAnchoColumna(i, twips);
        rejilla->EstablecerAltoFila(i, twips);
    }
    dibujando_ = true;
    for (int i = 1; i < LadoRejilla; ++i) {
        rejilla->EstablecerTextoCelda(0, i, Q(bar::Letra(i)));
        rejilla->EstablecerTextoCelda(i, 0, QString::number(i));
        // Header cells look like the fixed cells of a desktop grid.
        for (const auto& [fila, columna] : {std::pair{0, i}, std::pair{i, 0}}) {
            rejilla->EstablecerCeldaActual(fila, columna);
            rejilla->EstablecerColorFondoCelda(qint32(0x8000000Fu));
        }
    }
    rejilla->EstablecerCeldaActual(0, 0);
    rejilla->EstablecerColorFondoCelda(qint32(0x8000000Fu));
    rejilla->EstablecerCeldaActual(1, 1);
    dibujando_ = false;
}

bar::EstadoMarco FormBAR::Marco() const {
    bar::EstadoMarco m;
    m.MiIndice = MiIndice;
    m.TurnoActual = TurnoActual;
    m.PartidaTerminada = PartidaTerminada;
    m.Marcador = Marcador;
    return m;
}

void FormBAR::Volcar(const bar::EstadoMarco& m) {
    TurnoActual = m.TurnoActual;
    PartidaTerminada = m.PartidaTerminada;
    Marcador = m.Marcador;
}

// ---- Drawing ----

void FormBAR::Pintar(Rejilla* rejilla, const std::vector<bar::Celda>& celdas) {
    if (celdas.empty()) return;
    // Moving the current cell to colour it must not rewrite the status line.
    dibujando_ = true;
    const int fila = rejilla->Fila();
    const int columna = rejilla->Columna();
    for (const bar::Celda& celda : celdas) {
        if (!bar::ReglasBAR::EnTablero(celda.Col, celda.Fila)) continue;
        rejilla->EstablecerCeldaActual(celda.Fila, celda.Col);
        rejilla->EstablecerTexto(Q(celda.Texto));
        if (celda.Color) rejilla->EstablecerColorTextoCelda(*celda.Color);
    }
    rejilla->EstablecerCeldaActual(fila, columna);
    dibujando_ = false;
}

void FormBAR::VaciarMar(Rejilla* rejilla) {
    for (int f = 1; f <= bar::Lado; ++f)
        for (int c = 1; c <= bar::Lado; ++c) rejilla->EstablecerTextoCelda(f, c, {});
}

void FormBAR::MostrarBarcos(const std::string& texto) { TBBarcos->setPlainText(Q(texto)); }

void FormBAR::AlEntrarCelda() {
    if (dibujando_) return;
    EstablecerEstado(Q(reglas_.MostrarCasilla(FG1->Columna(), FG1->Fila())));
}

// ---- Reset and start ----

void FormBAR::ReiniciarTablero() {
    reglas_.Reiniciar();
    MostrarBarcos(reglas_.ListaPorColocar());
    dibujando_ = true;
    for (Rejilla* rejilla : {FG1, FG2})
        for (int f = 1; f <= bar::Lado; ++f)
            for (int c = 1; c <= bar::Lado; ++c) {
                rejilla->EstablecerCeldaActual(f, c);
                rejilla->EstablecerTexto({});
                rejilla->EstablecerColorTextoCelda(0);
                rejilla->EstablecerAlineacionCelda(Qt::AlignLeft | Qt::AlignVCenter);
            }
    FG1->EstablecerCeldaActual(1, 1);
    dibujando_ = false;
    PartidaTerminada = false;
    Seguir = {false, false};
    enviandoFlota_ = false;
}

void FormBAR::EmpezarPrimeraPartida(LugarPrimerTurno) { (void)Avisar(QStringLiteral("Coloque sus barcos")); }

// ---- Clicks and keys ----

void FormBAR::PulsarTablero(Rejilla& rejilla) {
    if (&rejilla != FG1 || !PrimerTurnoResuelto()) return;
    const int c = FG1->Columna();
    const int r = FG1->Fila();
    if (PartidaTerminada) {
        PreguntarOtraPartida();
        return;
    }
    // While the fleet is on its way the board is the one that was sent.
    if (enviandoFlota_) return;
    if (TurnoActual != MiIndice && !reglas_.Colocando) {
        EstablecerEstado(QStringLiteral("No es su turno de jugar."));
        return;
    }
    // A header cell is no cell of the sea.
    if (!bar::ReglasBAR::EnTablero(c, r)) return;
    if (!reglas_.Colocando) {
        Disparar(c, r);
        return;
    }
    PasoColocar(c, r);
}

bool FormBAR::TeclaTablero(Rejilla& rejilla, int codigo) {
    // The arrows keep to the sea; the headers are not cells.
    if ((codigo == Tecla::Izquierda && rejilla.Columna() <= 1) || (codigo == Tecla::Arriba && rejilla.Fila() <= 1))
        return true;
    if (&rejilla == FG1 && PrimerTurnoResuelto() && reglas_.Colocando && !PartidaTerminada) {
        if (codigo == Tecla::Escape) {
            if (!enviandoFlota_) EstablecerEstado(Q(reglas_.BorrarInicio()));
            return true;
        }
        if (codigo == Tecla::T) {
            if (!enviandoFlota_) TerminarColocacion(true);
            return true;
        }
    }
    return VentanaJuego::TeclaTablero(rejilla, codigo);
}

void FormBAR::PasoColocar(int c, int r) {
    const bar::Colocacion res = reglas_.Colocar(c, r);
    switch (res.Donde) {
        case Destino::Estado: EstablecerEstado(Q(res.Texto)); break;
        case Destino::Caja:
            if (!Avisar(Q(res.Texto))) return;
            break;
        case Destino::Registro: AgregarMensaje(Q(res.Texto)); break;
        case Destino::Ninguno: break;
    }
    if (res.Resultado == ResultadoColocar::PreguntarQuitar) {
        if (Preguntar(QStringLiteral("¿Desea quitar ese barco?"), Botones::SiNo) != Respuesta::Si) return;
        const bar::Colocacion quitado = reglas_.QuitarBarco(res.Barco);
        if (quitado.Resultado != ResultadoColocar::Quitado) return;
        Pintar(FG1, quitado.Cambios);
        // The list says again that the ship is still to be placed.
        MostrarBarcos(reglas_.ListaPorColocar());
        EstablecerEstado(Q(quitado.Texto));
        return;
    }
    if (res.Resultado != ResultadoColocar::Colocado) return;
    Pintar(FG1, res.Cambios);
    MostrarBarcos(reglas_.ListaPorColocar());
    if (!res.FlotaCompleta) return;
    const Respuesta r2 =
        Preguntar(QStringLiteral("¿Ha terminado de colocar los barcos?"), Botones::SiNo, QStringLiteral("Batalla naval"));
    if (r2 == Respuesta::Si) {
        TerminarColocacion(false);
    } else if (r2 == Respuesta::No) {
        AgregarMensaje(
            QStringLiteral("Haga  modificaciones en las posiciones de sus barcos o pulse t cuando haya terminado"));
    }
}

void FormBAR::TerminarColocacion(bool conTecla) {
    // The question may have stayed open while something changed.
    if (!reglas_.Colocando || enviandoFlota_ || PartidaTerminada) return;
    if (reglas_.PorColocar > 0) {
        if (conTecla) AgregarMensaje(QStringLiteral("Aún faltan barcos por colocar "));
        return;
    }
    if (reglas_.Recibiendo) {
        (void)Avisar(QStringLiteral("Espere un momento, está recibiendo la posición de los barcos enemigos, pulse t "
                                    "cuando desee volver a intentar enviar los barcos") +
                     (conTecla ? QStringLiteral(".") : QString()));
        return;
    }
    EnviarBarcos();
    if (Cerrada()) return;
    reglas_.Colocando = false;
}

void FormBAR::EnviarBarcos() {
    enviandoFlota_ = true;
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{enviandoFlota_};
    TBMensajes->setPlainText(QStringLiteral("Enviando barcos: "));
    EnviarYEsperar(Q(reglas_.CodificarFlota()));
    if (Cerrada()) return;
    TBMensajes->setPlainText(QStringLiteral("barcos enviados "));
    VaciarMar(FG1);
    VaciarMar(FG2);
    Pintar(FG2, reglas_.InicialesPropias());
    EnviarMensaje(QStringLiteral("Listo|"));
    reglas_.Listo[size_t(MiIndice)] = true;
    if (!reglas_.Listo[size_t(1 - MiIndice)]) {
        reglas_.Esperando = true;
        (void)Avisar(QStringLiteral("Espere a que el otro jugador termine de colocar sus barcos "));
        return;
    }
    AnunciarAmbosListos();
}

void FormBAR::AnunciarAmbosListos() {
    LimpiarMensajes();
    EstablecerEstado({});
    reglas_.Esperando = false;
    MostrarBarcos(reglas_.MostrarEstadoBarcos());
    (void)Avisar(TextoTurno(TurnoActual == MiIndice));
}

void FormBAR::Disparar(int c, int r) {
    bar::EstadoMarco m = Marco();
    const bar::Disparo d = reglas_.Disparar(c, r, m);
    Volcar(m);
    if (d.Resultado == ResultadoDisparo::Ignorado) return;
    if (d.Resultado == ResultadoDisparo::Espere) {
        (void)Avisar(QStringLiteral("Por favor, Espere a que el otro jugador coloque sus barcos"));
        return;
    }
    if (!d.Estado.empty()) EstablecerEstado(Q(d.Estado));
    for (bar::Sonido s : d.Sonidos) Sonar(s);
    Pintar(FG1, d.Cambios);
    if (d.EstadoBarcos) MostrarBarcos(reglas_.MostrarEstadoBarcos());
    EnviarMensaje(Q(d.Informe));
    if (d.Resultado != ResultadoDisparo::Victoria) return;
    EnviarMensaje(QStringLiteral("Haganado|"));
    if (!Avisar(QStringLiteral("¡Enhorabuena, ha conseguido destruir todos los barcos enemigos!"),
                QStringLiteral("Ha ganado")))
        return;
    AgregarMensaje(QStringLiteral("Haga click en el tablero para continuar"));
}

// ---- Messages ----

void FormBAR::RamasAntesDeSeguir(const QString& texto) {
    enCurso_.push_back(despacho_.Reensamblar(texto.toStdString()));
    const std::string t = enCurso_.back();
    RecibirListo(t);
    if (Cerrada()) return;
    RecibirVictoria(t);
}

void FormBAR::RamasDespuesDeSeguir(const QString&) {
    if (enCurso_.empty()) return;
    const std::string t = enCurso_.back();
    enCurso_.pop_back();
    RecibirDisparos(t);
    if (Cerrada()) return;
    RecibirBarcos(t);
}

void FormBAR::RecibirListo(const std::string& texto) {
    switch (bar::DespachoBAR::RamaListo(texto, reglas_, Marco())) {
        case ResultadoListo::NoAplica: return;
        case ResultadoListo::OtroEsperando:
            AgregarMensaje(QStringLiteral("El otro jugador ha terminado de colocar sus barcos y está esperando."));
            return;
        case ResultadoListo::AmbosListos: AnunciarAmbosListos(); return;
    }
}

void FormBAR::RecibirVictoria(const std::string& texto) {
    bar::EstadoMarco m = Marco();
    if (!bar::DespachoBAR::RamaHaganado(texto, reglas_, m)) return;
    Volcar(m);
    LimpiarMensajes();
    EstablecerEstado({});
    if (!Avisar(Nombre[size_t(TurnoActual)] + QStringLiteral(" ha destruído todos sus barcos.\r\n") +
                    QStringLiteral("Pulse sobre el tablero para continuar."),
                QStringLiteral("Ha perdido")))
        return;
    LimpiarMensajes();
}

void FormBAR::RecibirDisparos(const std::string& texto) {
    bar::EstadoMarco m = Marco();
    const std::vector<bar::Recepcion> recibidos = bar::DespachoBAR::RamaJug(texto, reglas_, m);
    Volcar(m);
    for (const bar::Recepcion& r : recibidos) {
        for (bar::Sonido s : r.Sonidos) Sonar(s);
        Pintar(FG2, r.Cambios);
        if (r.EstadoBarcos) MostrarBarcos(reglas_.MostrarEstadoBarcos());
        EstablecerEstado({});
        AgregarMensaje(Q(r.Registro));
    }
}

void FormBAR::RecibirBarcos(const std::string& texto) {
    reglas_.Recibiendo = true;
    const std::optional<std::string> error = bar::DespachoBAR::RamaDatos(texto, reglas_, Marco());
    if (error && !error->empty()) {
        if (!Avisar(Q(*error))) return;
    } else if (error) {
        VaciarMar(FG1);
        VaciarMar(FG2);
        Pintar(FG2, reglas_.InicialesPropias());
    }
    reglas_.Recibiendo = false;
}

// ---- Sounds ----

void FormBAR::Sonar(bar::Sonido tipo) {
    const int reproductor = tipo == bar::Sonido::Hundido ? MP2 : Mp1;
    const QString fichero = tipo == bar::Sonido::Agua      ? QStringLiteral("Agua.wav")
                            : tipo == bar::Sonido::Impacto ? QStringLiteral("Impacto.wav")
                                                           : QStringLiteral("Hundido.wav");
    // Beside the program first, then the installed data folders.
    QString ruta = BuscarDatos(fichero);
    if (ruta.isEmpty()) ruta = QDir(QCoreApplication::applicationDirPath()).filePath(fichero);
    if (!reproductores_ || !reproductores_->Reproducir(reproductor, ruta)) SinSonido();
}

void FormBAR::SinSonido() {
    if (avisoSonido_) return;
    avisoSonido_ = true;
    AgregarMensaje(AvisoSinSonido);
}

}  // namespace quintaval
