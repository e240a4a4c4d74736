#include "games/batalla_naval/form_bar.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/accesibilidad.h"
#include "platform/colores.h"
#include "platform/programa.h"
#include "platform/rejilla.h"
#include "platform/teclas.h"
#include "platform/texto.h"

namespace quintaval {

namespace {

constexpr int LadoRejilla = 11;  // header row and column, then ten cells
// 5800 / 12 is cut to whole twips. The eleven columns of FG1 take 11 * 483 = 5313 of its 5800, so
// a share of the width stays free.
constexpr int CeldaFG1 = 483;    // twips: 5800 / 12
constexpr int CeldaFG2 = 242;    // twips: 2900 / 12

// The panel as designed, in twips: the two grids' corners, the column of boxes
// under FG1 and the panel's size. The grids are as large as their cells and the
// boxes as high as their font needs; everything else follows the design.
constexpr int IzquierdaFG1 = 100, ArribaFG1 = 50;
constexpr int IzquierdaFG2 = 6050, ArribaFG2 = 1500;
constexpr int AnchoColumna = 5800;  // the log, the fleet box and the status line
constexpr int ArribaMensajes = 5900;
constexpr int AltoMensajes = 475, AltoEstado = 375;
constexpr int Separacion = 25;  // between the boxes
constexpr int AnchoPanel = 9050;
constexpr int MargenInferior = 50;
constexpr int LineasBarcos = 9;  // the fleet status table, whole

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
    // A line as the box lays it out, which in some fonts is a pixel more than their line spacing.
    QTextLayout capa(QStringLiteral("Xg"), caja.font());
    capa.beginLayout();
    QTextLine primera = capa.createLine();
    primera.setLineWidth(1000);
    const double altoLinea = primera.height();
    capa.endLayout();
    const int linea = std::max(int(std::ceil(altoLinea)), QFontMetrics(caja.font()).lineSpacing());
    const int margen = int(std::ceil(caja.document()->documentMargin()));
    return lineas * linea + 2 * margen + 2 * caja.frameWidth();
}

QFont FuenteBarcos() {
    return Fuente({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
                  8.25 * Rejilla::EscalaEscritorio());
}

// Lays the naval panel out as designed, at one factor for the grids and the
// widths: the largest that fits, and no smaller than the grids allow. At factor
// 1 the grids have their natural size and everything stands where the design
// puts it; the boxes keep the height their font needs.
class DisposicionNaval : public QLayout {
public:
    DisposicionNaval(QWidget* panel, Rejilla* fg1, Rejilla* fg2, QPlainTextEdit* mensajes, QPlainTextEdit* barcos,
                     QLineEdit* estado)
        : QLayout(panel), fg1_(fg1), fg2_(fg2), mensajes_(mensajes), barcos_(barcos), estado_(estado) {
        setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : std::initializer_list<QWidget*>{fg1, fg2, mensajes, barcos, estado}) {
            addChildWidget(w);
            elementos_.push_back(new QWidgetItem(w));
        }
    }
    ~DisposicionNaval() override { qDeleteAll(elementos_); }

    void addItem(QLayoutItem* elemento) override { elementos_.push_back(elemento); }
    int count() const override { return int(elementos_.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < count() ? elementos_[size_t(i)] : nullptr; }
    QLayoutItem* takeAt(int i) override {
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* elemento = elementos_[size_t(i)];
        elementos_.erase(elementos_.begin() + i);
        return elemento;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    QSize sizeHint() const override { return Colocar(1.0).total; }
    QSize minimumSize() const override { return Colocar(FactorMinimo()).total; }

    void setGeometry(const QRect& zona) override {
        QLayout::setGeometry(zona);
        // The factor is nearly linear in the room: estimate it, then step down to what fits.
        const Sitios uno = Colocar(1.0);
        const int fijo = uno.total.height() - Px(ArribaMensajes + MargenInferior, 1.0);
        double factor = std::min(double(zona.width()) / std::max(uno.total.width(), 1),
                                 double(zona.height() - fijo) / std::max(Px(ArribaMensajes + MargenInferior, 1.0), 1));
        const double minimo = FactorMinimo();
        factor = std::max(factor, minimo);
        Sitios s = Colocar(factor);
        while (factor > minimo && (s.total.width() > zona.width() || s.total.height() > zona.height())) {
            factor = std::max(factor - 0.002, minimo);
            s = Colocar(factor);
        }
        const QPoint origen = zona.topLeft() + QPoint(std::max((zona.width() - s.total.width()) / 2, 0), 0);
        fg1_->setGeometry(s.fg1.translated(origen));
        fg2_->setGeometry(s.fg2.translated(origen));
        mensajes_->setGeometry(s.mensajes.translated(origen));
        barcos_->setGeometry(s.barcos.translated(origen));
        estado_->setGeometry(s.estado.translated(origen));
    }

private:
    struct Sitios {
        QRect fg1, fg2, mensajes, barcos, estado;
        QSize total;
    };

    // Pixels of `twips` of the design at `factor`, grown with the desktop font.
    int Px(int twips, double factor) const {
        return int(std::lround(double(twips) * fg1_->logicalDpiX() / 1440.0 * Rejilla::EscalaEscritorio() * factor));
    }
    static QSize Por(QSize tamano, double factor) {
        return QSize(int(std::lround(tamano.width() * factor)), int(std::lround(tamano.height() * factor)));
    }
    double FactorMinimo() const {
        double minimo = 0;
        for (const Rejilla* r : {fg1_, fg2_}) {
            const QSize natural = r->sizeHint();
            const QSize menor = r->minimumSizeHint();
            minimo = std::max({minimo, double(menor.width()) / std::max(natural.width(), 1),
                               double(menor.height()) / std::max(natural.height(), 1)});
        }
        return std::min(minimo, 1.0);
    }

    Sitios Colocar(double factor) const {
        Sitios s;
        s.fg1 = QRect(QPoint(Px(IzquierdaFG1, factor), Px(ArribaFG1, factor)), Por(fg1_->sizeHint(), factor));
        s.fg2 = QRect(QPoint(Px(IzquierdaFG2, factor), Px(ArribaFG2, factor)), Por(fg2_->sizeHint(), factor));
        const int izquierda = Px(IzquierdaFG1, factor);
        const int ancho = Px(AnchoColumna, factor);
        const int separacion = Px(Separacion, factor);
        // Box heights follow the font, not the room: the design's, or what the text needs.
        const int altoMensajes = std::max(Px(AltoMensajes, 1.0), AltoParaLineas(*mensajes_, 2));
        const int altoBarcos = AltoParaLineas(*barcos_, LineasBarcos);
        const int altoEstado = std::max(Px(AltoEstado, 1.0), estado_->sizeHint().height());
        s.mensajes = QRect(izquierda, std::max(Px(ArribaMensajes, factor), s.fg1.bottom() + 1 + separacion), ancho,
                           altoMensajes);
        s.barcos = QRect(izquierda, s.mensajes.bottom() + 1 + separacion, ancho, altoBarcos);
        s.estado = QRect(izquierda, s.barcos.bottom() + 1 + separacion, ancho, altoEstado);
        s.total = QSize(std::max(Px(AnchoPanel, factor), s.fg2.right() + 1),
                        s.estado.bottom() + 1 + Px(MargenInferior, factor));
        return s;
    }

    Rejilla* fg1_;
    Rejilla* fg2_;
    QPlainTextEdit* mensajes_;
    QPlainTextEdit* barcos_;
    QLineEdit* estado_;
    std::vector<QLayoutItem*> elementos_;
};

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
    // Built on the first call and kept until the program ends, so references to it stay valid; the
    // constructor of FormBAR uses the same object. The factory makes a window without a parent, so
    // its caller takes charge of it.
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

// The game panel of the naval battle, laid out as designed and scaled with the window.
void FormBAR::Disponer() {
    FRJuego = new QWidget;
    for (QWidget* control : std::initializer_list<QWidget*>{FG1, FG2, TBMensajes, TBBarcos, TBEstado}) {
        control->setParent(FRJuego);
        control->show();
    }
    TBMensajes->setMinimumWidth(0);
    new DisposicionNaval(FRJuego, FG1, FG2, TBMensajes, TBBarcos, TBEstado);
    DisposicionJuego()->addWidget(FRJuego, 1);

    TBBarcos->setReadOnly(true);
    TBBarcos->setLineWrapMode(QPlainTextEdit::NoWrap);
    TBBarcos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TBBarcos->setFont(FuenteBarcos());
    PintarBarcos();

    TBEstado->setAlignment(Qt::AlignCenter);
    PintarComoSeleccion(TBEstado);
}

bool FormBAR::event(QEvent* evento) {
    // The fleet box's font follows the desktop's.
    if (evento->type() == QEvent::ApplicationFontChange) TBBarcos->setFont(FuenteBarcos());
    return VentanaJuego::event(evento);
}

// Row 0 and column 0 are the headers, so a cell of the sea has the same numbers in the grid, with
// no offset. Mind the order: the grid takes row before column, the rules column before row.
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
    // The loop starts at 1 and leaves out the corner, which gets its colour here. Afterwards the
    // current cell rests on the first cell of the sea.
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

// Empties only the texts, by coordinates; colours stay until ReiniciarTablero sets them back.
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
    // The clicked cell is read from the grid's current cell; clicks on FG2 do nothing.
    if (&rejilla == FG1) partida_.Pulsar(FG1->Columna(), FG1->Fila());
}

// PulsarEscape and PulsarT return false outside placing, and the key then goes on to the base
// window.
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
