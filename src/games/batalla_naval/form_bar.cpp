#include "games/batalla_naval/form_bar.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "platform/accesibilidad.h"
#include "platform/colores.h"
#include "platform/programa.h"
#include "platform/rejilla.h"
#include "platform/teclas.h"
#include "platform/texto.h"

namespace quintaval {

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

// Named fonts first, then their metric-compatible free twins.
QFont Fuente(const QStringList& familias, double puntos) {
    QFont fuente;
    fuente.setFamilies(familias);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(QFont::Normal);
    return fuente;
}

// Height in pixels of a text box that shows `lineas` whole lines of its font,
// with its frame and the document's margins above and below them.
int AltoParaLineas(const QPlainTextEdit& caja, int lineas) {
    const QFontMetrics medidas(caja.font());
    const int margen = int(std::ceil(caja.document()->documentMargin()));
    return lineas * medidas.lineSpacing() + 2 * margen + 2 * caja.frameWidth();
}

TextosJuego TextosBatallaNaval() {
    TextosJuego t = TextosBase(QStringLiteral("BAR"), QStringLiteral("QUINTAVAL - Batalla naval"),
                               QStringLiteral(" - Batalla naval"), QStringLiteral("Batalla naval"),
                               QStringLiteral("Comenzará jugando {N}. Coloque sus barcos."));
    t.LimpiarDireccion = true;
    LineasComenzara(t);
    return t;
}

}  // namespace

const DescriptorJuego& DescriptorBatallaNaval() {
    static const DescriptorJuego juego{
        20,
        QStringLiteral("BATALLA NAVAL"),
        TextosBatallaNaval(),
        {std::begin(bar::MensajesBAR), std::end(bar::MensajesBAR)},
        [](const Servicios& servicios) -> VentanaJuego* { return new FormBAR(servicios); },
    };
    return juego;
}

FormBAR::FormBAR(const Servicios& servicios, QWidget* padre)
    : VentanaJuego(DescriptorBatallaNaval(), servicios, padre),
      reproductores_(servicios.CrearSonidos ? servicios.CrearSonidos() : CrearReproductoresQt()),
      partida_(Partida(), InterfazJuego(), *this) {
    FG2 = new Rejilla;
    TBBarcos = new QPlainTextEdit;
    Disponer();
    PrepararRejilla(FG1, CeldaFG1);
    PrepararRejilla(FG2, CeldaFG2);
    // FG2 only shows; the keyboard stays on FG1.
    FG2->setFocusPolicy(Qt::NoFocus);
    ConectarAtendido(FG1, &Rejilla::EntrarCelda, [this] { AlEntrarCelda(); });
    FG1->EstablecerDescripcion([this](int fila, int columna) { return Q(Reglas().DescripcionCasilla(columna, fila)); });
    FG2->EstablecerDescripcion([this](int fila, int columna) { return Q(Reglas().DescripcionFlota(columna, fila)); });
    FG2->setAccessibleName(QStringLiteral("Flota"));
    NombrarCajaLectura(TBBarcos, QStringLiteral("Barcos"));
    if (reproductores_) reproductores_->AlFallar = [this] { SinSonido(); };
    BarraMenus = new QMenuBar(this);
    MnuOpcSon = BarraMenus->addMenu(QStringLiteral("&Opciones"))->addAction(QStringLiteral("&Sonido"));
    MnuOpcSon->setCheckable(true);
    MnuOpcSon->setChecked(SonidoActivado());
    ConectarAtendido(MnuOpcSon, &QAction::triggered, [this] { AlternarSonido(); });
    if (auto* principal = qobject_cast<QBoxLayout*>(layout())) principal->setMenuBar(BarraMenus);
    ReiniciarTablero();
}

FormBAR::~FormBAR() = default;

// The game panel of the naval battle, placed by twips as designed.
void FormBAR::Disponer() {
    FRJuego = new QWidget;
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    // The log shows two whole lines of its font: where the design's height is
    // too short for them, it grows and what lies below it moves down.
    const int extra = std::max(0, AltoParaLineas(*TBMensajes, 2) - TwipsAPixeles(SitioMensajes.alto, dpiY));
    const auto colocar = [&](QWidget* control, const Sitio& s, int crecer = 0, int bajar = 0) {
        control->setParent(FRJuego);
        control->setGeometry(TwipsAPixeles(s.izquierda, dpiX), TwipsAPixeles(s.arriba, dpiY) + bajar,
                             TwipsAPixeles(s.ancho, dpiX), TwipsAPixeles(s.alto, dpiY) + crecer);
        control->show();
    };
    colocar(FG1, SitioFG1);
    colocar(FG2, SitioFG2);
    colocar(TBMensajes, SitioMensajes, extra);
    colocar(TBBarcos, SitioBarcos, 0, extra);
    colocar(TBEstado, SitioEstado, 0, extra);
    TBMensajes->setMinimumWidth(0);
    FRJuego->setFixedSize(TwipsAPixeles(AnchoPanel, dpiX), TwipsAPixeles(AltoPanel, dpiY) + extra);
    DisposicionJuego()->addWidget(FRJuego, 0, Qt::AlignLeft | Qt::AlignTop);

    TBBarcos->setReadOnly(true);
    TBBarcos->setLineWrapMode(QPlainTextEdit::NoWrap);
    TBBarcos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TBBarcos->setFont(Fuente({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}, 8.25));
    PintarBarcos();

    TBEstado->setAlignment(Qt::AlignCenter);
    PintarComoSeleccion(TBEstado);
}

void FormBAR::PrepararRejilla(Rejilla* rejilla, int twips) {
    rejilla->EstablecerDimensiones(LadoRejilla, LadoRejilla);
    rejilla->EstablecerFijas(1, 1);
    rejilla->setFont(Fuente({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow")}, 6.75));
    for (int i = 0; i < LadoRejilla; ++i) {
        rejilla->EstablecerAnchoColumna(i, twips);
        rejilla->EstablecerAltoFila(i, twips);
    }
    dibujando_ = true;
    for (int i = 1; i < LadoRejilla; ++i) {
        rejilla->EstablecerTextoCelda(0, i, Q(LetraColumna(i)));
        rejilla->EstablecerTextoCelda(i, 0, QString::number(i));
        // Header cells look like the fixed cells of a desktop grid.
        for (const auto& [fila, columna] : {std::pair{0, i}, std::pair{i, 0}}) {
            rejilla->EstablecerCeldaActual(fila, columna);
            rejilla->EstablecerColorFondoCelda(ColorSistemaBoton);
        }
    }
    rejilla->EstablecerCeldaActual(0, 0);
    rejilla->EstablecerColorFondoCelda(ColorSistemaBoton);
    rejilla->EstablecerCeldaActual(1, 1);
    dibujando_ = false;
}

// ---- Drawing ----

void FormBAR::PintarCeldas(bar::Mar mar, const std::vector<bar::Celda>& celdas) {
    if (celdas.empty()) return;
    Rejilla* rejilla = RejillaDe(mar);
    // Moving the current cell to colour it must not rewrite the status line.
    dibujando_ = true;
    const int fila = rejilla->Fila();
    const int columna = rejilla->Columna();
    for (const bar::Celda& celda : celdas) {
        if (!bar::ReglasBAR::EnTablero(celda.Col, celda.Fila)) continue;
        rejilla->EstablecerCeldaActual(celda.Fila, celda.Col);
        rejilla->EstablecerTexto(Q(celda.Texto));
        if (celda.Tiro) {
            rejilla->EstablecerColorTextoCelda(ColorDe(*celda.Tiro));
            marcas_[mar == bar::Mar::Principal ? 0 : 1][size_t(celda.Fila * LadoRejilla + celda.Col)] = celda.Tiro;
        }
    }
    rejilla->EstablecerCeldaActual(fila, columna);
    dibujando_ = false;
}

void FormBAR::VaciarMar(bar::Mar mar) {
    Rejilla* rejilla = RejillaDe(mar);
    for (int f = 1; f <= bar::Lado; ++f)
        for (int c = 1; c <= bar::Lado; ++c) rejilla->EstablecerTextoCelda(f, c, {});
}

qint32 FormBAR::ColorDe(bar::Marca marca) const {
    return ColorDeTablero(marca == bar::Marca::Agua ? Colores::Agua : Colores::Impacto);
}

void FormBAR::PintarBarcos() {
    // From the window's palette, since the box's own holds the colours of the last one.
    QPalette ventana = palette();
    QPalette paleta = ventana;
    const qint32 fondo = ColorSegunPaleta(Colores::FondoBarcos, ventana);
    const qint32 texto = ColorSegunPaleta(Colores::TextoBarcos, ventana);
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        ventana.setCurrentColorGroup(grupo);
        paleta.setColor(grupo, QPalette::Base, ColorDesdeBGR(fondo, ventana));
        paleta.setColor(grupo, QPalette::Text, ColorDesdeBGR(texto, ventana));
    }
    TBBarcos->setPalette(paleta);
}

void FormBAR::SeguirPaleta() {
    PintarBarcos();
    PintarComoSeleccion(TBEstado);
    for (int i = 0; i < 2; ++i)
        for (size_t celda = 0; celda < marcas_[size_t(i)].size(); ++celda)
            if (const auto& marca = marcas_[size_t(i)][celda])
                (i == 0 ? FG1 : FG2)
                    ->EstablecerColorTextoCelda(int(celda) / LadoRejilla, int(celda) % LadoRejilla, ColorDe(*marca));
}

void FormBAR::MostrarBarcos(std::string_view texto) { TBBarcos->setPlainText(Q(texto)); }

void FormBAR::MostrarEnvio(std::string_view texto) { TBMensajes->setPlainText(Q(texto)); }

void FormBAR::AlEntrarCelda() {
    if (dibujando_) return;
    partida_.MostrarCasilla(FG1->Columna(), FG1->Fila());
}

// ---- Reset ----

void FormBAR::ReiniciarTablero() {
    partida_.Reiniciar();
    dibujando_ = true;
    for (Rejilla* rejilla : {FG1, FG2})
        for (int f = 1; f <= bar::Lado; ++f)
            for (int c = 1; c <= bar::Lado; ++c) {
                rejilla->EstablecerCeldaActual(f, c);
                rejilla->EstablecerTexto({});
                rejilla->EstablecerColorTextoCelda(0);
                rejilla->EstablecerAlineacionCelda(Qt::AlignLeft | Qt::AlignVCenter);
            }
    marcas_ = {};
    FG1->EstablecerCeldaActual(1, 1);
    dibujando_ = false;
}

// ---- Clicks and keys ----

void FormBAR::PulsarTablero(Rejilla& rejilla) {
    if (&rejilla == FG1) partida_.Pulsar(FG1->Columna(), FG1->Fila());
}

bool FormBAR::TeclaTablero(Rejilla& rejilla, int codigo) {
    if (&rejilla == FG1) {
        if (codigo == Tecla::Escape && partida_.PulsarEscape()) return true;
        if (codigo == Tecla::T && partida_.PulsarT()) return true;
    }
    return VentanaJuego::TeclaTablero(rejilla, codigo);
}

// ---- Sounds ----

void FormBAR::AlternarSonido() {
    if (!GuardarSonidoActivado(MnuOpcSon->isChecked())) {
        InterfazJuego().Estado("No se ha podido guardar el ajuste del sonido en " + S(FicheroAjustes()) + ".");
    }
}

void FormBAR::Sonar(bar::Sonido tipo) {
    if (!MnuOpcSon->isChecked()) return;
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
    InterfazJuego().Registrar(S(AvisoSinSonido()));
}

}  // namespace quintaval
