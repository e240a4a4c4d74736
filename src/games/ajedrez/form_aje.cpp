#include "games/ajedrez/form_aje.h"

#include <QBoxLayout>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTimer>

#include "platform/ficheros.h"
#include "platform/rejilla.h"
#include "platform/sonido.h"
#include "platform/texto.h"

namespace quintaval {

using ajedrez::Casilla;

namespace {

constexpr int kAnchoCabecera = 490;  // twips
constexpr int kAnchoCasilla = 742;
// A position file is one short line; anything longer is not one of ours.
constexpr qint64 kLineaMaxima = 4096;

const QString kFiltroFen = QStringLiteral("Notación FEN (*.fen);;Todos los archivos (*.*)");

QString Q(const std::string& texto) { return QString::fromStdString(texto); }
std::string S(const QString& texto) { return texto.toStdString(); }

// The record and the summary use CR LF; the boxes show plain line breaks.
QString Lineas(const std::string& texto) { return Q(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Characters a file name may not hold on the desktops we run on.
QString NombreDeFichero(QString texto) {
    for (const QChar c : QStringLiteral("/\\:*?\"<>|")) texto.replace(c, u'_');
    return texto;
}

}  // namespace

// The window as the chess session sees it.
class FormAje::PantallaAje : public ajedrez::Pantalla {
public:
    explicit PantallaAje(FormAje& v) : v_(v) {}

    bool Cerrada() const override { return v_.Cerrada(); }
    void Avisar(const std::string& texto) override {
        v_.DevolverEstado();
        (void)v_.Avisar(Q(texto));
    }
    bool PreguntarSiNo(const std::string& texto, const std::string& titulo) override {
        v_.DevolverEstado();
        return v_.Preguntar(Q(texto), Botones::SiNo, Q(titulo)) == Respuesta::Si;
    }
    std::string PedirTexto(const std::string& pregunta, const std::string& titulo,
                           const std::string& porDefecto) override {
        v_.DevolverEstado();
        return S(v_.PedirTexto(Q(pregunta), Q(titulo), Q(porDefecto)).value_or(QString()));
    }
    int ElegirPromocion() override {
        v_.DevolverEstado();
        return v_.ElegirPromocion();
    }
    void Enviar(const std::string& texto, bool esperar) override {
        v_.DevolverEstado();
        if (esperar) {
            v_.EnviarYEsperar(Q(texto));
        } else {
            v_.EnviarMensaje(Q(texto));
        }
    }
    void AgregarMensaje(const std::string& linea) override { v_.AgregarMensaje(Q(linea)); }
    void Estado(const std::string& texto) override { v_.EstablecerEstado(Q(texto)); }
    void Pitido() override { quintaval::Pitido(); }
    void Jugadas(const std::string& texto, bool vaciar) override {
        if (vaciar) v_.TBJugadas->clear();
        v_.TBJugadas->moveCursor(QTextCursor::End);
        v_.TBJugadas->insertPlainText(Lineas(texto));
        v_.TBJugadas->ensureCursorVisible();
    }
    void DibujarTablero() override { v_.DibujarTablero(); }
    void PonerCursor(Casilla casilla) override { v_.MoverCursor(casilla); }
    void MostrarEntorno() override { v_.MostrarEntorno(); }
    void MostrarMarcador() override { v_.DevolverEstado(); }
    void OtraPartida() override {
        v_.DevolverEstado();
        v_.PreguntarOtraPartida();
    }
    std::optional<std::string> LeerFichero(const std::string& ruta) override {
        std::optional<QByteArray> linea = LeerFicheroRegular(Q(ruta), kLineaMaxima);
        if (!linea) return std::nullopt;
        const qsizetype fin = linea->indexOf('\n');
        if (fin >= 0) linea->truncate(fin);
        while (linea->endsWith('\r')) linea->chop(1);
        return linea->toStdString();
    }

private:
    FormAje& v_;
};

FormAje::FormAje(Programa& programa, Dialogos& dialogos, AlCerrar alCerrar, QWidget* padre)
    : VentanaJuego(TextosAjedrez(), programa, dialogos, std::move(alCerrar), padre),
      pantalla_(std::make_unique<PantallaAje>(*this)),
      sesion_(std::make_unique<ajedrez::SesionAjedrez>(*pantalla_)) {
    sesion_->MiIndice = MiIndice;

    BarraMenus = new QMenuBar(this);
    QMenu* archivo = BarraMenus->addMenu(QStringLiteral("&Archivo"));
    MnuArcAbr = Accion(archivo, QStringLiteral("&Abrir Partida..."), &FormAje::AbrirPartida);
    MnuArcGua = Accion(archivo, QStringLiteral("&Guardar partida"), &FormAje::GuardarPartida);
    MnuArcGuc = Accion(archivo, QStringLiteral("Guardar partida como... "), &FormAje::GuardarPartidaComo);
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
    MnuOpcLib->setCheckable(true);
    MnuOpcApr->setCheckable(true);
    if (auto* principal = qobject_cast<QBoxLayout*>(layout())) principal->setMenuBar(BarraMenus);
    // Nothing on the menus can be done before the other player is there.
    BarraMenus->setEnabled(false);

    TBReloj = new QLineEdit;
    TBReloj->setReadOnly(true);
    TBReloj->setAlignment(Qt::AlignCenter);
    TBJugadas = new QPlainTextEdit;
    TBJugadas->setReadOnly(true);
    TBEntorno = new QPlainTextEdit;
    TBEntorno->setReadOnly(true);
    for (QWidget* caja : {static_cast<QWidget*>(TBReloj), static_cast<QWidget*>(TBJugadas),
                          static_cast<QWidget*>(TBEntorno)}) {
        caja->setFocusPolicy(Qt::ClickFocus);
        caja->setMinimumWidth(220);
    }
    auto* columna = new QVBoxLayout;
    columna->addWidget(TBReloj);
    columna->addWidget(TBJugadas, 2);
    columna->addWidget(TBEntorno, 1);
    DisposicionJuego()->insertLayout(1, columna);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    ConectarAtendido(Timer1, &QTimer::timeout, [this] { MostrarRelojes(); });
    ConectarAtendido(FG1, &Rejilla::EntrarCelda, [this] { AlEntrarCelda(); });

    // The window's load step.
    PrepararCuadricula();
    sesion_->NuevaPartida();
    DibujarTablero();
    MoverCursor(ajedrez::CasillaDeCelda({8, 1}, false));
    MostrarEntorno();
    MostrarRelojes();
    ActualizarMenus();
}

FormAje::~FormAje() = default;

QAction* FormAje::Accion(QMenu* menu, const QString& texto, void (FormAje::*manejador)()) {
    QAction* accion = menu->addAction(texto);
    ConectarAtendido(accion, &QAction::triggered, [this, manejador] { (this->*manejador)(); });
    return accion;
}

template <typename Paso>
void FormAje::ConSesion(Paso&& paso) {
    TraerEstado();
    paso(*sesion_);
    if (Cerrada()) return;
    SeguirColorPropio();
    DevolverEstado();
    MostrarRelojes();
    ActualizarMenus();
}

void FormAje::TraerEstado() {
    sesion_->MiIndice = MiIndice;
    for (size_t i = 0; i < 2; ++i) sesion_->Nombre[i] = S(Nombre[i].isEmpty() ? NombreFijo(QString()) : Nombre[i]);
}

void FormAje::DevolverEstado() {
    TurnoActual = sesion_->TurnoActual;
    PartidaTerminada = sesion_->PartidaTerminada;
    for (size_t i = 0; i < 2; ++i) Marcador[i] = sesion_->MediosPuntos[i] / 2;
}

QString FormAje::TextoMarcador(int jugador) const {
    return Q(ajedrez::TextoPuntos(sesion_->MediosPuntos[size_t(jugador & 1)]));
}

// ---- Board view ----

void FormAje::PrepararCuadricula() {
    FG1->EstablecerDimensiones(9, 9);
    FG1->EstablecerTamanoFuente(12);
    FG1->EstablecerColorTexto(0);
    for (int i = 0; i < 9; ++i) {
        FG1->EstablecerAnchoColumna(i, i == 0 ? kAnchoCabecera : kAnchoCasilla);
        FG1->EstablecerAltoFila(i, i == 0 ? kAnchoCabecera : kAnchoCasilla);
    }
    EscribirCabeceras();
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
        const int letra = TableroGirado ? 64 + 9 - i : 64 + i;
        FG1->EstablecerTextoCelda(0, i, QString(QChar(letra)));
        FG1->EstablecerTextoCelda(i, 0, QString::number(TableroGirado ? i : 9 - i));
    }
}

void FormAje::DibujarCasilla(int col, int fila) {
    const ajedrez::Celda celda = ajedrez::CeldaDeCasilla({int16_t(col), int16_t(fila)}, TableroGirado);
    const int codigo = sesion_->Posicion.Tablero[col][fila];
    FG1->EstablecerCeldaActual(celda.Fila, celda.Columna);
    FG1->EstablecerTexto(Q(ajedrez::TextoCasilla(codigo)));
    FG1->EstablecerColorFondoCelda((celda.Fila + celda.Columna) % 2 == 0 ? ColorOscuro : ColorClaro);
    FG1->EstablecerColorTextoCelda(codigo >= 10 ? 0 : ColorBlanco);
}

void FormAje::DibujarTablero() {
    dibujando_ = true;
    for (int col = 1; col <= 8; ++col) {
        for (int fila = 1; fila <= 8; ++fila) DibujarCasilla(col, fila);
    }
    dibujando_ = false;
    // The cursor goes back to the square every key and click acts on.
    MoverCursor({int16_t(ColActual), int16_t(FilaActual)});
}

void FormAje::MoverCursor(Casilla casilla) {
    if (!ajedrez::EnTablero(casilla.Col, casilla.Fila)) return;
    const ajedrez::Celda celda = ajedrez::CeldaDeCasilla(casilla, TableroGirado);
    dibujando_ = true;
    FG1->EstablecerCeldaActual(celda.Fila, celda.Columna);
    dibujando_ = false;
    AlEntrarCelda();
}

void FormAje::AlEntrarCelda() {
    if (dibujando_) return;
    if (FG1->Fila() == 0 || FG1->Columna() == 0) {
        // The headers name no square: the cursor stays on the board.
        dibujando_ = true;
        FG1->EstablecerCeldaActual(std::max(FG1->Fila(), 1), std::max(FG1->Columna(), 1));
        dibujando_ = false;
    }
    const Casilla c = ajedrez::CasillaDeCelda({FG1->Fila(), FG1->Columna()}, TableroGirado);
    ColActual = c.Col;
    FilaActual = c.Fila;
    EstablecerEstado(Q(sesion_->DescribirCasilla(c)));
}

void FormAje::GirarTablero() {
    TableroGirado = !TableroGirado;
    EscribirCabeceras();
    DibujarTablero();
}

void FormAje::MostrarRelojes() {
    TBReloj->setText(Q(sesion_->Relojes.Texto()));
    // The display changes once a second while the clocks run, when the running clock
    // turns a second; the time itself is counted from the monotonic clock.
    if (sesion_->Relojes.Encendido()) {
        Timer1->start(sesion_->Relojes.HastaSiguienteSegundo() + 5);
    } else {
        Timer1->stop();
    }
}

void FormAje::MostrarEntorno() { TBEntorno->setPlainText(Lineas(sesion_->Posicion.MostrarEntorno())); }

void FormAje::ActualizarMenus() {
    const bool libre = sesion_->ModoLibre;
    MnuOpcLib->setChecked(libre);
    MnuOpcApr->setChecked(sesion_->ModoAprendizaje);
    for (QAction* a : {MnuOpcPar, MnuOpcEti, MnuOpcVac, MnuOpcEst}) a->setEnabled(libre);
}

// ---- Game flow ----

void FormAje::ReiniciarTablero() {
    TraerEstado();
    if (primeraPartida_) {
        // The player who starts a new game has White.
        sesion_->JugadorBlancas = TurnoActual;
        SeguirColorPropio();
    }
    sesion_->TurnoActual = TurnoActual;
    sesion_->NuevaPartida();
    PrepararCuadricula();
    TBJugadas->clear();
    DibujarTablero();
    // The cell of a1 as seen without rotation.
    MoverCursor(ajedrez::CasillaDeCelda({8, 1}, TableroGirado));
    MostrarEntorno();
    Seguir = {false, false};
    DevolverEstado();
    MostrarRelojes();
    ActualizarMenus();
}

void FormAje::SeguirColorPropio() {
    // When a new game or a resumed one gives this player the other colour, the
    // board turns with it, so that the own pieces stay where they were shown.
    const bool blancas = sesion_->JugadorBlancas == MiIndice;
    if (primeraPartida_ && blancas != blancasPropias_) GirarTablero();
    blancasPropias_ = blancas;
}

void FormAje::EmpezarPrimeraPartida(LugarPrimerTurno lugar) {
    sesion_->TurnoActual = TurnoActual;
    sesion_->JugadorBlancas = TurnoActual;
    blancasPropias_ = TurnoActual == MiIndice;
    primeraPartida_ = true;
    // Nothing on the menus means anything before both know who has White.
    BarraMenus->setEnabled(true);
    if (lugar == LugarPrimerTurno::ServidorEnSesion) {
        ReiniciarTablero();
        return;
    }
    if (TurnoActual != MiIndice) {
        GirarTablero();
        return;
    }
    (void)Avisar(Nombre[size_t(MiIndice)] + QStringLiteral(", ") + QStringLiteral(" realice su primer movimiento."));
}

QString FormAje::RecomponerTexto(const QString& recibido) {
    // During the handshake the texts are the frame's, names among them: left whole.
    if (!PrimerTurnoResuelto()) return recibido;
    return Q(recomposicion_.Recomponer(S(recibido)));
}

void FormAje::RamasDespuesDeSeguir(const QString& texto) {
    // No game message counts before the first turn is settled on this side.
    if (!PrimerTurnoResuelto()) return;
    ConSesion([&](ajedrez::SesionAjedrez& s) { s.Recibir(S(texto)); });
}

void FormAje::PulsarTablero(Rejilla&) {
    if (!PrimerTurnoResuelto()) {
        EstablecerEstado(QStringLiteral("No es su turno de mover"));
        return;
    }
    ConSesion([&](ajedrez::SesionAjedrez& s) { s.Pulsar({int16_t(ColActual), int16_t(FilaActual)}); });
}

bool FormAje::TeclaTablero(Rejilla& rejilla, int codigo) {
    switch (codigo) {
    case Tecla::Escape:
        sesion_->Posicion.CancelarSeleccion();
        EstablecerEstado(QStringLiteral("Selección cancelada"));
        FG1->DarFoco();
        return true;
    case Tecla::T: {
        const bool atacada = sesion_->Posicion.CasillaAtacada(ColActual, FilaActual, 0);
        (void)Avisar(atacada ? QStringLiteral("True") : QStringLiteral("False"));
        return true;
    }
    case Tecla::Suprimir:
        ConSesion([&](ajedrez::SesionAjedrez& s) { s.Quitar({int16_t(ColActual), int16_t(FilaActual)}); });
        return true;
    default:
        return VentanaJuego::TeclaTablero(rejilla, codigo);
    }
}

bool FormAje::TeclaVentana(int codigo, Qt::KeyboardModifiers) {
    // Before the connection the board is hidden and the keys do nothing.
    if (!FrJuego->isVisible()) return false;
    switch (codigo) {
    case Tecla::F1:
        TraerEstado();
        (void)Avisar(Q(sesion_->TextoF1()));
        return true;
    case Tecla::F2:
        GirarTablero();
        return true;
    case Tecla::Izquierda:
    case Tecla::Derecha:
        if (FG1->PuedeTomarFoco() && !FG1->hasFocus()) {
            FG1->DarFoco();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool FormAje::CaracterTablero(Rejilla&, QChar caracter) {
    if (caracter == u'.') {
        ConSesion([&](ajedrez::SesionAjedrez& s) { s.Quitar({int16_t(ColActual), int16_t(FilaActual)}); });
        return true;
    }
    if (caracter == u']') {
        InsertarFicha();
        return true;
    }
    return false;
}

int FormAje::ElegirPromocion() {
    static const std::vector<ElementoMenu> elementos = {
        {QStringLiteral("&Torre")}, {QStringLiteral("&Caballo")}, {QStringLiteral("&Alfil")}, {QStringLiteral("&Dama")}};
    const std::optional<int> elegido = MenuEnCelda(*FG1, FG1->Fila(), FG1->Columna(), elementos);
    return elegido ? *elegido + 2 : 0;
}

void FormAje::InsertarFicha() {
    if (!sesion_->ModoLibre) return;
    const std::vector<std::pair<int, std::string>> opciones = ajedrez::OpcionesInsertar();
    std::vector<ElementoMenu> elementos;
    for (const auto& [codigo, texto] : opciones) elementos.push_back({Q(texto)});
    const std::optional<int> elegido = MenuEnCelda(*FG1, FG1->Fila(), FG1->Columna(), elementos);
    if (!elegido || *elegido < 0 || size_t(*elegido) >= opciones.size()) return;
    const int codigo = opciones[size_t(*elegido)].first;
    ConSesion([&](ajedrez::SesionAjedrez& s) { s.Insertar({int16_t(ColActual), int16_t(FilaActual)}, codigo); });
}

// ---- Menu actions ----

void FormAje::AceptarMate() { ConSesion([](ajedrez::SesionAjedrez& s) { s.AceptarMate(); }); }
void FormAje::Abandonar() { ConSesion([](ajedrez::SesionAjedrez& s) { s.Abandonar(); }); }
void FormAje::SolicitarTablas() { ConSesion([](ajedrez::SesionAjedrez& s) { s.SolicitarTablas(); }); }
void FormAje::ModoLibre() { ConSesion([](ajedrez::SesionAjedrez& s) { s.AlternarModoLibre(); }); }
void FormAje::ModoAprendizaje() { ConSesion([](ajedrez::SesionAjedrez& s) { s.AlternarAprendizaje(); }); }
void FormAje::PararRelojes() { ConSesion([](ajedrez::SesionAjedrez& s) { s.PararEncenderRelojes(); }); }
void FormAje::EstablecerTiempos() { ConSesion([](ajedrez::SesionAjedrez& s) { s.EstablecerTiempos(); }); }
void FormAje::VaciarTablero() { ConSesion([](ajedrez::SesionAjedrez& s) { s.VaciarTablero(); }); }
void FormAje::EstablecerDatos() { ConSesion([](ajedrez::SesionAjedrez& s) { s.EstablecerDatos(); }); }

void FormAje::Salir() { close(); }

QString FormAje::CarpetaPorDefecto() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void FormAje::AbrirPartida() {
    OpcionesFichero opciones{QStringLiteral("Abrir partida "), kFiltroFen, CarpetaPorDefecto(), QString()};
    if (!ficheroActual_.isEmpty()) opciones.Carpeta = QFileInfo(ficheroActual_).absolutePath();
    const std::optional<QString> ruta = AbrirFichero(opciones);
    if (!ruta || ruta->isEmpty()) return;
    ficheroActual_ = *ruta;
    const QString nombre = QFileInfo(*ruta).fileName();
    ConSesion([&](ajedrez::SesionAjedrez& s) { s.OfrecerPartida(S(*ruta), S(nombre)); });
}

void FormAje::GuardarPartida() {
    if (ficheroActual_.isEmpty()) {
        GuardarPartidaComo();
        return;
    }
    (void)GuardarPosicion(ficheroActual_);
}

void FormAje::GuardarPartidaComo() {
    OpcionesFichero opciones{QStringLiteral("Guardar partida como..."), kFiltroFen, CarpetaPorDefecto(), QString()};
    if (ficheroActual_.isEmpty()) {
        const int blancas = sesion_->JugadorBlancas & 1;
        const QDate hoy = QDate::currentDate();
        const QString nombre = QuitarEspacios(Nombre[size_t(blancas)]) + QStringLiteral("-") +
                               QuitarEspacios(Nombre[size_t(1 - blancas)]) +
                               QStringLiteral(" _ %1-%2-%3.fen").arg(hoy.day()).arg(hoy.month()).arg(hoy.year());
        opciones.NombrePropuesto = NombreDeFichero(nombre);
    } else {
        const QFileInfo info(ficheroActual_);
        opciones.Carpeta = info.absolutePath();
        opciones.NombrePropuesto = info.fileName();
    }
    std::optional<QString> ruta = GuardarFichero(opciones);
    if (!ruta || ruta->isEmpty()) return;
    // A name typed without an extension gets the one the filter offers.
    if (QFileInfo(*ruta).suffix().isEmpty()) *ruta += QStringLiteral(".fen");
    ficheroActual_ = *ruta;
    (void)GuardarPosicion(*ruta);
}

bool FormAje::GuardarPosicion(const QString& ruta) {
    const QByteArray texto = QByteArray::fromStdString(sesion_->Posicion.GuardarPosicion()) + "\r\n";
    const ResultadoEscritura escrito = EscribirFichero(ruta, texto);
    if (escrito.Hecha) return true;
    (void)Avisar(QStringLiteral("No se ha podido guardar la partida en ") + QDir::toNativeSeparators(ruta) +
                 QStringLiteral(": ") + escrito.Motivo +
                 QStringLiteral(". Si el archivo ya existía, sigue como estaba. La partida continúa."));
    return false;
}

}  // namespace quintaval
