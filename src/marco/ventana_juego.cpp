#include "marco/ventana_juego.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QCursor>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "comun/invitacion.h"
#include "comun/mensajes_marco.h"
#include "comun/temporal.h"
#include "platform/accesibilidad.h"
#include "platform/botones.h"
#include "platform/direcciones_propias.h"
#include "platform/rejilla.h"
#include "platform/sonido.h"
#include "platform/texto.h"
#include "quintaval_version.h"

namespace quintaval {

namespace {

// Functions, not constants: code at start-up would build constants in every
// run, whether a game window opens or not.
QString TextoAyudaCliente() {
    return QStringLiteral(
        "Solicite al otro jugador que le facilite su IP externa y que inicie el juego y cuando él esté listo, "
        "pulse el botón de conectar. Cuando  se le\r\npregunte introduzca la IP que le ha facilitado y espere un "
        "instante a que se complete la conexión. Para jugar entre dos ventanas  del mismo ordenador, pulse el "
        "botón de conexión local.");
}
QString TextoAyudaServidor() {
    return QStringLiteral(
        "El programa ha empezado a escuchar en el puerto seleccionado. Comunique al otro jugador su IP externa "
        "si no lo ha hecho todavía, y\r\ndígale que inicie la conexión. Cuando él inicie la conexión e "
        "introduzca su IP, usted recibirá una solicitud de conexión que deberá aceptar\r\npara poder jugar.Si "
        "esta solicitud de conexión no llega,compruebe si el puerto seleccionado está abierto.");
}

QPlainTextEdit* CajaAyuda(const QString& texto) {
    auto* caja = new QPlainTextEdit;
    caja->setReadOnly(true);
    caja->setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    caja->setFocusPolicy(Qt::NoFocus);
    NombrarCajaLectura(caja, QStringLiteral("Ayuda"));
    return caja;
}

// A frame keyword as sent.
QString Clave(EtiquetaMarco e) { return Q(TextoEtiqueta(e)); }

QString ConNombre(QString plantilla, const QString& nombre) { return plantilla.replace(QStringLiteral("{N}"), nombre); }

// A text from the router, on one line and of a length to read.
QString TextoDeFuera(const std::string& texto) {
    QString limpio = Q(texto).left(300);
    for (QChar& c : limpio)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    limpio = limpio.trimmed();
    while (limpio.endsWith(u'.')) limpio.chop(1);
    return limpio;
}

// Fresh hex digits for a half of the session's secret, a nonce or a challenge.
std::string AzarSeguro() {
    QByteArray bytes(int(LargoAzar / 2), Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex().toStdString();
}

quint32 SemillaDelReloj() {
    const QTime ahora = QTime::currentTime();
    return quint32(ahora.second() + 1) * quint32(ahora.minute() + 1) * quint32(ahora.hour() + 1);
}

}  // namespace

// What the rules of a game see of the frame.
class VentanaJuego::InterfazMarco : public Interfaz {
public:
    explicit InterfazMarco(VentanaJuego& v) : v_(v) {}

    bool Cerrada() const override { return v_.cerrada_; }
    void Estado(std::string_view texto) override { v_.EstablecerEstado(Q(texto)); }
    void Registrar(std::string_view linea) override { v_.AgregarMensaje(Q(linea)); }
    void LimpiarRegistro() override { v_.LimpiarMensajes(); }
    void Pitido() override { quintaval::Pitido(); }
    bool Avisar(std::string_view texto, std::string_view titulo) override {
        if (v_.causa_.empty()) return v_.Avisar(Q(texto), Q(titulo));
        // One box of a kind from the other player at a time, and one per arrival;
        // the rest is logged.
        const std::string causa = v_.causa_;
        if (v_.causaRepetida_ || !v_.avisosDelOtro_.insert(causa).second) {
            v_.AgregarMensaje(Q(texto));
            return !v_.cerrada_;
        }
        if (v_.cajasDeLaLlegada_) v_.cajasDeLaLlegada_->insert(causa);
        const bool abierta = v_.Avisar(Q(texto), Q(titulo));
        v_.avisosDelOtro_.erase(causa);
        return abierta;
    }
    Respuesta Preguntar(std::string_view texto, Botones botones, std::string_view titulo) override {
        if (botones == Botones::Aceptar) return Avisar(texto, titulo) ? Respuesta::Aceptar : Respuesta::Cerrada;
        if (v_.causa_.empty()) return v_.Preguntar(Q(texto), botones, Q(titulo));
        ++v_.preguntasDelOtro_;
        const Respuesta r = v_.Preguntar(Q(texto), botones, Q(titulo));
        if (--v_.preguntasDelOtro_ == 0 && !v_.enEspera_.empty())
            QTimer::singleShot(0, &v_, [w = &v_] { w->Atender(MensajeGuardiaJuego, [w] { w->AtenderEnEspera(); }); });
        return r;
    }
    std::optional<std::string> PedirTexto(std::string_view pregunta, std::string_view titulo,
                                          std::string_view porDefecto) override {
        const auto r = v_.PedirTexto(Q(pregunta), Q(titulo), Q(porDefecto));
        if (!r) return std::nullopt;
        return S(*r);
    }
    std::optional<int> Menu(const std::vector<OpcionMenu>& opciones, LugarMenu lugar) override {
        std::vector<ElementoMenu> elementos;
        elementos.reserve(opciones.size());
        for (const OpcionMenu& o : opciones) elementos.push_back({Q(o.Texto), o.Habilitado, o.Visible, o.Marcado});
        if (lugar == LugarMenu::Raton || !v_.rejillaActiva_) return v_.MenuEnRaton(elementos);
        Rejilla& r = *v_.rejillaActiva_;
        return v_.MenuEnCelda(r, r.Fila(), r.Columna(), elementos);
    }
    void Enviar(std::string_view texto) override { v_.EnviarMensaje(Q(texto)); }
    void EnviarYEsperar(std::string_view texto) override { v_.EnviarYEsperar(Q(texto)); }
    void OtraPartida() override { v_.PreguntarOtraPartida(); }
    bool JuegoLimpio() const override { return v_.acordadas_.Tiene(Extension::JuegoLimpio); }

private:
    VentanaJuego& v_;
};

VentanaJuego::VentanaJuego(const DescriptorJuego& juego, const Servicios& servicios, QWidget* padre)
    : QWidget(padre),
      Winsock1(servicios.Red),
      juego_(juego),
      servicios_(servicios),
      programa_(*servicios.Valores),
      dialogos_(*servicios.Cajas),
      separador_(TablaConMarco(juego.Mensajes)),
      interfaz_(std::make_unique<InterfazMarco>(*this)) {
    setWindowTitle(Textos().TituloInicial);

    auto* principal = new QVBoxLayout(this);

    FrCliente = new QGroupBox(QStringLiteral("CLIENTE"));
    CBConLocal = new QPushButton(QStringLiteral("CONEXIÓN LOCAL"));
    CbConectar = new QPushButton(QStringLiteral("CONECTAR"));
    TbCli1 = CajaAyuda(TextoAyudaCliente());
    {
        auto* d = new QVBoxLayout(FrCliente);
        auto* botones = new QHBoxLayout;
        botones->addWidget(CBConLocal);
        botones->addWidget(CbConectar);
        d->addLayout(botones);
        d->addWidget(TbCli1);
    }
    FrServidor = new QGroupBox(QStringLiteral("SERVIDOR"));
    TbServ1 = CajaAyuda(TextoAyudaServidor());
    LbDireccion = new QLabel;
    // Addresses and reasons come from the router: never read as markup.
    LbDireccion->setTextFormat(Qt::PlainText);
    LbDireccion->setWordWrap(true);
    LbDireccion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CbInvitacion = new QPushButton(QStringLiteral("Copiar invitación"));
    CbInvitacion->setEnabled(false);
    {
        auto* d = new QVBoxLayout(FrServidor);
        d->addWidget(TbServ1);
        d->addWidget(LbDireccion);
        d->addWidget(CbInvitacion, 0, Qt::AlignLeft);
    }

    FrJuego = new QWidget;
    TBEstado = new QLineEdit;
    TBEstado->setReadOnly(true);
    TBMensajes = new QPlainTextEdit;
    TBMensajes->setReadOnly(true);
    // Room for about as many characters whatever the desktop font.
    TBMensajes->setMinimumWidth(int(std::lround(260 * Rejilla::EscalaEscritorio())));
    NombrarCajaLectura(TBEstado, QStringLiteral("Estado"));
    NombrarCajaLectura(TBMensajes, QStringLiteral("Mensajes"));
    FG1 = new Rejilla;
    FG1->setAccessibleName(QStringLiteral("Tablero"));
    {
        auto* d = new QVBoxLayout(FrJuego);
        d->setContentsMargins(0, 0, 0, 0);
        auto* estado = new QHBoxLayout;
        estado->addWidget(TBEstado, 1);
        CbDejarEsperar = new QPushButton(QStringLiteral("Dejar de esperar"));
        CbDejarEsperar->hide();
        estado->addWidget(CbDejarEsperar);
        d->addLayout(estado);
        disposicionJuego_ = new QHBoxLayout;
        // Each control starts at its natural width and a wider window widens
        // them all in proportion (AjustarAlTablero); a narrower one shrinks the
        // board first. The board lies under the status line, centred in its room.
        FG1->EstablecerAlineacion(Qt::AlignHCenter | Qt::AlignTop);
        FG1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        disposicionJuego_->addWidget(FG1);
        disposicionJuego_->addWidget(TBMensajes);
        d->addLayout(disposicionJuego_, 1);
    }
    principal->addWidget(FrCliente);
    principal->addWidget(FrServidor);
    principal->addWidget(FrJuego, 1);

    TBMensajes->setMaximumBlockCount(MaximoLineasLog);
    connect(CBConLocal, &QPushButton::clicked, this, [this] { ConectarCliente(true); });
    connect(CbConectar, &QPushButton::clicked, this, [this] { ConectarCliente(false); });
    connect(CbInvitacion, &QPushButton::clicked, this, [this] { CopiarInvitacion(); });
    AgregarRejilla(FG1);
    rejillaActiva_ = FG1;
    ConectarAtendido(&Winsock1, &Conexion::SolicitudConexion, [this](int id) { AceptarConexion(id); });
    ConectarAtendido(&Winsock1, &Conexion::DatosLlegados, [this] { RecibirDatos(); });
    ConectarAtendido(&Winsock1, &Conexion::Desconectado, [this] { ConexionPerdida(); });
    connect(&Winsock1, &Conexion::EnvioCompletado, this, [this] { envioCompletado_ = true; });
    ConectarAtendido(&Winsock1, &Conexion::Conectado, [this] {
        // Back at the server's port: proving who this is comes first.
        if (esperando_ && sesion_) EscribirCrudo(sesion_->Reanudar());
    });
    ConectarAtendido(CbDejarEsperar, &QPushButton::clicked, [this] { AbandonarEspera(); });
    for (QTimer* t : {&reintento_, &plazoPrueba_, &avisoEspera_}) t->setSingleShot(true);
    ConectarAtendido(&reintento_, &QTimer::timeout, [this] {
        if (programa_.EsServidor)
            VolverAEscuchar();
        else
            IntentarReconectar();
    });
    ConectarAtendido(&plazoPrueba_, &QTimer::timeout, [this] {
        if (!examinando_) return;
        if (sesion_ && sesion_->EsperaPrueba()) {
            // Opened as the other player, then never proved it.
            AgregarMensaje(QStringLiteral("Se ha rechazado una conexión que no ha probado ser la del otro jugador."));
            SoltarEnlace();
            return;
        }
        // Said nothing: a new player waiting to be accepted, as any caller would.
        LlamadaExtrana();
    });
    ConectarAtendido(&avisoEspera_, &QTimer::timeout, [this] { PreguntarSiSeguirEsperando(); });
    connect(&latido_, &QTimer::timeout, this, [this] { Latir(); });
    Winsock1.EstablecerOcupado([this] { return profundidad_ > 0; });
    Winsock1.EstablecerEsperaConexion(servicios_.EsperaConexionMs);
    IntroPulsaBotones(this);

    // Socket set-up by role.
    FrJuego->hide();
    FrJuego->setEnabled(false);
    if (programa_.EsServidor) {
        estado_.MiIndice = 0;
        FrCliente->hide();
        Winsock1.EstablecerPuertoLocal(programa_.Puerto);
        // Shown once the window is up, so the user can still read the panel and close it.
        const QString fallo = Winsock1.Escuchar();
        if (!fallo.isEmpty()) {
            TbServ1->setPlainText(fallo);
            QTimer::singleShot(0, this, [this, fallo] {
                Atender(MensajeGuardiaJuego, [&] { (void)Avisar(fallo, QStringLiteral("Error")); });
            });
        } else {
            puertoEscucha_ = Winsock1.PuertoLocal();
            Anunciar();
            DarDireccion();
        }
    } else {
        estado_.MiIndice = 1;
        FrServidor->hide();
        Winsock1.EstablecerPuertoRemoto(programa_.Puerto);
        // Browsing from the start, so that "CONECTAR" has something to offer.
        if (servicios_.RedLocal)
            encontrados_ =
                std::make_unique<ServidoresEncontrados>(*servicios_.RedLocal, Textos().Etiqueta, VersionProtocolo);
    }
    azar_.seed(SemillaDelReloj());
}

Interfaz& VentanaJuego::InterfazJuego() { return *interfaz_; }

VentanaJuego::~VentanaJuego() {
    licenciaMapeo_.reset();
    if (qApp) qApp->removeEventFilter(this);
}

void VentanaJuego::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::PaletteChange || evento->type() == QEvent::ApplicationPaletteChange) SeguirPaleta();
}

bool VentanaJuego::event(QEvent* evento) {
    // A new desktop font: once every control has taken it, the window grows to
    // show the boards at their new natural size.
    if (evento->type() == QEvent::ApplicationFontChange)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FrJuego->isVisible()) AjustarAlTablero();
            },
            Qt::QueuedConnection);
    return QWidget::event(evento);
}

void VentanaJuego::showEvent(QShowEvent* evento) {
    if (!tecladoInstalado_) {
        tecladoInstalado_ = true;
        qApp->installEventFilter(this);
    }
    QWidget::showEvent(evento);
}

// ---- Log and status ----

void VentanaJuego::AgregarMensaje(const QString& texto) {
    // A line carrying what the peer sent is cut short: the log is for reading.
    const QString linea = texto.size() > MaximoLineaLog ? texto.left(MaximoLineaLog) + QStringLiteral("…") : texto;
    QTextCursor cursor(TBMensajes->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") + linea);
    if (lineasDelOtro_) *lineasDelOtro_ += QStringLiteral("\n") + linea;
    const int fin = cursor.position();
    cursor.setPosition(fin - int(linea.size()));
    cursor.setPosition(fin, QTextCursor::KeepAnchor);
    TBMensajes->setTextCursor(cursor);
    TBMensajes->ensureCursorVisible();
}

void VentanaJuego::LimpiarMensajes() { TBMensajes->clear(); }

void VentanaJuego::EstablecerEstado(const QString& texto) { TBEstado->setText(texto); }

QString VentanaJuego::NombreGuardado(int jugador) const { return Q(estado_.Nombre[size_t(jugador & 1)]); }

QString VentanaJuego::NombreVisible(int jugador) const { return QuitarEspacios(NombreGuardado(jugador)); }

// ---- Event handling ----

void VentanaJuego::Atender(const QString& mensajeGuardia, const std::function<void()>& manejador) {
    if (cerrada_) return;
    // A handler that runs while a box is open is caused by its own event, not by
    // the message that opened the box.
    const Temporal causa(causa_, std::string());
    const Temporal causaRepetida(causaRepetida_, false);
    ++profundidad_;
    try {
        manejador();
    } catch (const ErrorEnvio&) {
        if (!cerrada_ && Winsock1.EstadoActual() != Conexion::Estado::Conectado) {
            (void)Avisar(mensajeGuardia);
            CerrarJuego();
        }
    }
    // Deleting earlier would pull the window from under a handler still on the stack.
    if (--profundidad_ == 0 && cerrada_) deleteLater();
}

void VentanaJuego::AgregarRejilla(Rejilla* rejilla) {
    ConectarAtendido(rejilla, &Rejilla::Click, [this, rejilla] {
        rejillaActiva_ = rejilla;
        // No move while the other player is away: it would wait unseen.
        if (esperando_) {
            EstablecerEstado(MensajeEsperaReconexion);
            return;
        }
        PulsarTablero(*rejilla);
    });
    ConectarAtendido(rejilla, &Rejilla::TeclaAbajo, [this, rejilla](int codigo, bool* consumida) {
        rejillaActiva_ = rejilla;
        if (esperando_) {
            EstablecerEstado(MensajeEsperaReconexion);
            *consumida = codigo == Tecla::Intro || codigo == Tecla::Espacio;
            return;
        }
        *consumida = TeclaTablero(*rejilla, codigo);
    });
    ConectarAtendido(rejilla, &Rejilla::CaracterTecleado, [this, rejilla](QChar caracter, bool* consumido) {
        rejillaActiva_ = rejilla;
        *consumido = CaracterTablero(*rejilla, caracter);
    });
}

Respuesta VentanaJuego::Preguntar(const QString& texto, Botones botones, const QString& titulo) {
    if (cerrada_) return Respuesta::Cerrada;
    const Respuesta r = dialogos_.Mensaje(this, texto, botones, titulo.isEmpty() ? TituloAplicacion : titulo);
    return cerrada_ ? Respuesta::Cerrada : r;
}

bool VentanaJuego::Avisar(const QString& texto, const QString& titulo) {
    return Preguntar(texto, Botones::Aceptar, titulo) != Respuesta::Cerrada;
}

std::optional<QString> VentanaJuego::PedirTexto(const QString& pregunta, const QString& titulo,
                                                const QString& porDefecto) {
    if (cerrada_) return std::nullopt;
    auto r = dialogos_.Entrada(this, pregunta, titulo, porDefecto);
    if (cerrada_) return std::nullopt;
    return r;
}

std::optional<int> VentanaJuego::MenuEnCelda(Rejilla& rejilla, int fila, int columna,
                                             const std::vector<ElementoMenu>& elementos) {
    if (cerrada_) return std::nullopt;
    const QPoint punto = rejilla.mapToGlobal(rejilla.RectanguloCelda(fila, columna).center());
    auto r = dialogos_.Menu(this, elementos, punto);
    return cerrada_ ? std::nullopt : r;
}

std::optional<int> VentanaJuego::MenuEnRaton(const std::vector<ElementoMenu>& elementos) {
    if (cerrada_) return std::nullopt;
    auto r = dialogos_.Menu(this, elementos, QCursor::pos());
    return cerrada_ ? std::nullopt : r;
}

std::optional<QString> VentanaJuego::AbrirFichero(const OpcionesFichero& opciones) {
    if (cerrada_) return std::nullopt;
    auto r = dialogos_.AbrirFichero(this, opciones);
    return cerrada_ ? std::nullopt : r;
}

std::optional<QString> VentanaJuego::GuardarFichero(const OpcionesFichero& opciones) {
    if (cerrada_) return std::nullopt;
    auto r = dialogos_.GuardarFichero(this, opciones);
    return cerrada_ ? std::nullopt : r;
}

bool VentanaJuego::TeclaTablero(Rejilla& rejilla, int codigo) {
    if (codigo != Tecla::Intro && codigo != Tecla::Espacio) return false;
    PulsarTablero(rejilla);
    return true;
}

bool VentanaJuego::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || cerrada_ || !objeto->isWidgetType()) return false;
    auto* destino = static_cast<QWidget*>(objeto);
    // Keys of this window only (its dialogs are windows of their own), and only at
    // the first receiver, not again as an ignored key climbs to the parents.
    if (destino->window() != this) return false;
    QWidget* primero = QApplication::focusWidget();
    if (!primero || primero->window() != this) primero = focusWidget();
    if (!primero) primero = this;
    if (destino != primero) return false;
    // The game's keys (a pass, a deployment at random) wait with the board.
    if (esperando_) return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    bool consumida = false;
    Atender(MensajeGuardiaJuego, [&] { consumida = TeclaVentana(Tecla::DesdeQt(tecla->key()), tecla->modifiers()); });
    return consumida;
}

bool VentanaJuego::TeclaVentana(int, Qt::KeyboardModifiers) {
    // Any key brings the keyboard back to the board.
    if (FG1->PuedeTomarFoco()) FG1->DarFoco();
    return false;
}

void VentanaJuego::closeEvent(QCloseEvent* evento) {
    if (cerrada_) {
        evento->accept();
        return;
    }
    evento->ignore();
    Atender(MensajeGuardiaJuego, [this] {
        if (Textos().PreguntarAlSalir &&
            Preguntar(QStringLiteral("¿Está seguro de que desea salir? La partida se dará por terminada y no se "
                                     "podrá reanudar."),
                      Botones::SiNo, Textos().NombreJuego) != Respuesta::Si)
            return;
        CerrarJuego();
    });
}

// ---- Connection ----

void VentanaJuego::ConectarCliente(bool local) {
    Atender(MensajeGuardiaJuego, [&] {
        if (sesionIniciada_) return;
        QString direccion = QStringLiteral("127.0.0.1");
        int puerto = programa_.Puerto;
        std::optional<ServidorRed> servidor;
        if (!local) {
            // An invitation already names the server: its address is offered at once.
            const QString& invitacion = programa_.DireccionInvitacion;
            if (invitacion.isEmpty() && encontrados_ && !encontrados_->Vacia()) {
                const auto eleccion = ElegirServidorEnRed();
                if (!eleccion) return;
                // One that left just as it was chosen: the address is asked for instead.
                if (!eleccion->Otra) servidor = encontrados_->Buscar(eleccion->Clave);
            }
            if (servidor) {
                direccion = servidor->Direccion;
                puerto = servidor->Puerto;
            } else {
                const auto respuesta =
                    PedirTexto(QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: "),
                               QStringLiteral("Conectar"), invitacion);
                if (!respuesta) return;
                direccion = *respuesta;
                programa_.DireccionServidor = direccion;
                if (direccion.isEmpty()) {
                    (void)Avisar(QStringLiteral("Conexión cancelada"), QStringLiteral("Conectar"));
                    return;
                }
                if (Textos().LimpiarDireccion)
                    direccion =
                        direccion == QStringLiteral(" ") ? QStringLiteral("127.0.0.1") : QuitarEspacios(direccion);
            }
            // An earlier attempt got through while the question was open: it stays.
            if (sesionIniciada_) return;
        }
        programa_.DireccionServidor = direccion;
        extensionesServidor_ = ExtensionesDelServidor(servidor, direccion, puerto);
        Winsock1.EstablecerPuertoRemoto(puerto);
        Winsock1.EstablecerHostRemoto(direccion);
        const QString fallo = Winsock1.Conectar();
        if (!fallo.isEmpty()) {
            intento_.clear();
            (void)Avisar(fallo, QStringLiteral("Conectar"));
            return;
        }
        // Pressing again replaced any earlier attempt: only this one is reported.
        intento_ = direccion;
        EstablecerEstado(QStringLiteral("Conectando con %1…").arg(direccion));
    });
}

int VentanaJuego::ExtensionesDelServidor(const std::optional<ServidorRed>& elegido, const QString& direccion,
                                         int puerto) const {
    if (elegido) return elegido->Extensiones;
    // The invitation's server, as the link named it.
    if (!programa_.DireccionInvitacion.isEmpty() && direccion == programa_.DireccionInvitacion &&
        puerto == programa_.Puerto)
        return programa_.ExtensionesInvitacion;
    // A window of this machine that announces itself on the port called.
    if (!encontrados_) return 0;
    QStringList propias{direccion};
    if (direccion == QStringLiteral("127.0.0.1") || direccion == QStringLiteral("::1")) {
        propias << QStringLiteral("127.0.0.1") << QStringLiteral("::1");
        for (const DireccionPropia& d : DireccionesPropias()) propias << Q(d.Texto);
    }
    const std::optional<ServidorRed> local = encontrados_->BuscarEn(propias, puerto);
    return local ? local->Extensiones : 0;
}

void VentanaJuego::IntentoFallido() {
    QString texto;
    switch (Winsock1.MotivoDesconexion()) {
    case CausaFallo::Rechazada: texto = QStringLiteral("El otro ordenador ha rechazado la conexión."); break;
    case CausaFallo::SinRespuesta:
    case CausaFallo::TiempoAgotado: texto = QStringLiteral("No hay respuesta de %1.").arg(intento_); break;
    case CausaFallo::DireccionDesconocida:
        texto = QStringLiteral("No se encuentra la dirección %1.").arg(intento_);
        break;
    case CausaFallo::Cerrada: texto = QStringLiteral("El otro ordenador ha cerrado la conexión sin aceptarla."); break;
    case CausaFallo::Otra: texto = QStringLiteral("No se ha podido conectar con %1.").arg(intento_); break;
    }
    intento_.clear();
    // No box: the user may simply press again.
    EstablecerEstado(texto);
    AgregarMensaje(texto);
}

std::optional<EleccionLista> VentanaJuego::ElegirServidorEnRed() {
    if (cerrada_) return std::nullopt;
    const OpcionesLista opciones{
        QStringLiteral("Conectar"),
        QStringLiteral("Se han encontrado en la red local estos ordenadores esperando a otro jugador. Elija con "
                       "cuál desea conectar:"),
        {QStringLiteral("Nombre"), QStringLiteral("Equipo"), QStringLiteral("Dirección")},
        QStringLiteral("Conectar"),
        QStringLiteral("Otra dirección…")};
    auto r = dialogos_.ElegirEnLista(this, opciones, encontrados_->Lista());
    return cerrada_ ? std::nullopt : r;
}

void VentanaJuego::Anunciar() {
    if (!servicios_.RedLocal) return;
    const QString equipo = QSysInfo::machineHostName();
    const QString nombre = equipo.isEmpty() ? QStringLiteral("Quintaval") : QStringLiteral("Quintaval en ") + equipo;
    anuncio_ = servicios_.RedLocal->Anunciar({nombre, Winsock1.PuertoLocal(), Textos().Etiqueta,
                                              QStringLiteral(QUINTAVAL_VERSION), VersionProtocolo, VersionExtensiones});
}

void VentanaJuego::DarDireccion() {
    const int puerto = Winsock1.PuertoLocal();
    const std::vector<DireccionPropia> propias = DireccionesPropias();
    if (propias.empty()) {
        textoPropias_ = QStringLiteral(
            "Este ordenador no está conectado a ninguna red: solo se puede jugar entre dos "
            "ventanas de este mismo ordenador, con «CONEXIÓN LOCAL».");
    } else {
        QStringList lista;
        for (const DireccionPropia& d : propias)
            lista << (d.Privada ? Q(d.Texto) + QStringLiteral(" (en la red local)") : Q(d.Texto));
        textoPropias_ = propias.size() == 1
                            ? QStringLiteral("El otro jugador debe conectar con la dirección %1 y el puerto %2.")
                                  .arg(lista.front())
                                  .arg(puerto)
                            : QStringLiteral(
                                  "El otro jugador debe conectar con una de estas direcciones y el puerto "
                                  "%1: %2.")
                                  .arg(puerto)
                                  .arg(lista.join(QStringLiteral(", ")));
        // The list is sorted global first.
        direccionInvitacion_ = Q(propias.front().Texto);
        puertoInvitacion_ = puerto;
    }
    if (servicios_.Mapeo) {
        textoMapeo_ = QStringLiteral("Pidiendo al router que abra el puerto %1…").arg(puerto);
        // The licence goes with the window, and no answer comes after it.
        licenciaMapeo_ =
            servicios_.Mapeo->Abrir(puerto, [ventana = QPointer<VentanaJuego>(this)](const ResultadoMapeo& resultado) {
                if (ventana && !ventana->cerrada_) ventana->RecibirMapeo(resultado);
            });
    }
    MostrarDireccion();
}

void VentanaJuego::RecibirMapeo(const ResultadoMapeo& resultado) {
    const int puerto = Winsock1.PuertoLocal();
    const QString externa = Q(resultado.DireccionExterna);
    // What the router says is read as any invitation is before it is offered.
    const std::vector<std::string> etiqueta{S(Textos().Etiqueta)};
    const bool valida =
        resultado.PuertoExterno >= 1 && resultado.PuertoExterno <= 65535 &&
        LeerInvitacion(TextoInvitacion(resultado.DireccionExterna, resultado.PuertoExterno, etiqueta[0]), etiqueta)
            .Valor.has_value();
    if (resultado.Abierto && valida) {
        textoMapeo_ = QStringLiteral(
                          "Para jugar desde Internet, el otro jugador debe conectar con la dirección %1 y "
                          "el puerto %2.")
                          .arg(externa)
                          .arg(resultado.PuertoExterno);
        direccionInvitacion_ = externa;
        puertoInvitacion_ = resultado.PuertoExterno;
    } else {
        const QString motivo = resultado.Abierto ? QStringLiteral("el router ha dado una dirección que no es válida")
                                                 : TextoDeFuera(resultado.Motivo);
        textoMapeo_ =
            motivo.isEmpty()
                ? QStringLiteral("No se ha podido abrir el puerto %1 en el router.").arg(puerto)
                : QStringLiteral("No se ha podido abrir el puerto %1 en el router: %2.").arg(puerto).arg(motivo);
        if (resultado.DireccionCompartida)
            textoMapeo_ += u'\n' + QStringLiteral(
                                       "La dirección de Internet del router es privada o compartida con "
                                       "otros clientes de su proveedor: esta conexión no puede recibir "
                                       "partidas desde Internet. Para jugar desde fuera, abra el puerto "
                                       "%1 a mano en el router que da a Internet (o pida a su proveedor "
                                       "una dirección propia), o usen los dos una VPN.")
                                       .arg(puerto);
    }
    // An invitation copied before may name another address now.
    textoCopiada_.clear();
    MostrarDireccion();
}

void VentanaJuego::MostrarDireccion() {
    QStringList lineas;
    for (const QString* parte : {&textoMapeo_, &textoPropias_, &textoCopiada_})
        if (!parte->isEmpty()) lineas << *parte;
    LbDireccion->setText(lineas.join(u'\n'));
    CbInvitacion->setEnabled(!direccionInvitacion_.isEmpty());
}

void VentanaJuego::CopiarInvitacion() {
    if (cerrada_ || direccionInvitacion_.isEmpty()) return;
    const QString enlace =
        Q(TextoInvitacion(S(direccionInvitacion_), puertoInvitacion_, S(Textos().Etiqueta), VersionExtensiones));
    QGuiApplication::clipboard()->setText(
        enlace + u'\n' + QStringLiteral("Dirección: %1, puerto: %2").arg(direccionInvitacion_).arg(puertoInvitacion_));
    // The status line is hidden until the game starts: the panel says it too.
    textoCopiada_ = QStringLiteral("Invitación copiada: %1").arg(enlace);
    EstablecerEstado(textoCopiada_);
    MostrarDireccion();
}

void VentanaJuego::AceptarConexion(int idSolicitud) {
    // Waiting for the other player to come back: a caller must prove it is him.
    if (esperando_ && !examinando_) {
        ExaminarLlamada(idSolicitud);
        return;
    }
    // One window serves one connection; requests that come while one is being
    // asked about wait, in case the one asked about is abandoned.
    if (sesionIniciada_) {
        Winsock1.Rechazar(idSolicitud);
        return;
    }
    if (atendiendoSolicitud_) return;
    atendiendoSolicitud_ = true;
    std::optional<int> id = idSolicitud;
    Respuesta r = Respuesta::Cancelar;
    while (id) {
        r = Preguntar(QStringLiteral("Se ha recibido una solicitud de conexión. ¿Desea aceptarla?"),
                      Botones::AceptarCancelar, QStringLiteral("Solicitud de conexión"));
        if (r == Respuesta::Cerrada) return;
        if (r == Respuesta::Aceptar) break;
        Winsock1.Rechazar(*id);
        id = Winsock1.SolicitudViva();
    }
    atendiendoSolicitud_ = false;
    if (!id) return;
    // A client that pressed again abandoned the request asked about: the answer
    // holds for its newest one.
    bool aceptada = Winsock1.Aceptar(*id);
    while (!aceptada) {
        id = Winsock1.SolicitudViva();
        if (!id) break;
        aceptada = Winsock1.Aceptar(*id);
    }
    if (!aceptada) {
        (void)Avisar(QStringLiteral("El otro jugador ha abandonado la solicitud de conexión. Se sigue esperando."),
                     QStringLiteral("Solicitud de conexión"));
        return;
    }
    // One window serves one connection: nobody else need come.
    anuncio_.reset();
    EnviarMensaje(Clave(EtiquetaMarco::SolicitudAceptada) + Textos().Etiqueta);
    FrServidor->hide();
    IniciarSesion();
}

void VentanaJuego::EnviarMensaje(const QString& texto) {
    if (sesion_ && sesion_->MarcaEnviada()) {
        // Kept by the session until the other side has it: while the link is
        // down it waits, and goes when the other player is back.
        const std::string sobres = sesion_->Envolver(S(texto));
        if (sesion_->Enlazada() && !esperando_) EscribirCrudo(sobres);
        return;
    }
    Winsock1.Enviar(texto);
}

void VentanaJuego::EscribirCrudo(const std::string& bytes) {
    if (bytes.empty() || Winsock1.EstadoActual() != Conexion::Estado::Conectado) return;
    // A link that fails now is reported as lost, and what was kept goes again.
    try {
        Winsock1.Enviar(Q(bytes));
    } catch (const ErrorEnvio&) {
    }
}

void VentanaJuego::EnviarYEsperar(const QString& texto) {
    envioCompletado_ = false;
    EnviarMensaje(texto);
    if (envioCompletado_ || Winsock1.EstadoActual() != Conexion::Estado::Conectado || esperando_) return;
    QEventLoop bucle;
    QEventLoop* anterior = esperaActiva_;
    esperaActiva_ = &bucle;
    auto alCompletar = connect(&Winsock1, &Conexion::EnvioCompletado, &bucle, &QEventLoop::quit);
    auto alCaer = connect(&Winsock1, &Conexion::Desconectado, &bucle, &QEventLoop::quit);
    QTimer plazo;
    plazo.setSingleShot(true);
    connect(&plazo, &QTimer::timeout, &bucle, &QEventLoop::quit);
    plazo.start(esperaMaximaMs_);
    if (!envioCompletado_) bucle.exec();
    disconnect(alCompletar);
    disconnect(alCaer);
    esperaActiva_ = anterior;
}

void VentanaJuego::CerrarJuego() {
    if (cerrada_) return;
    cerrada_ = true;
    if (esperaActiva_) esperaActiva_->quit();
    anuncio_.reset();
    licenciaMapeo_.reset();
    if (encontrados_) encontrados_->Parar();
    for (QTimer* t : {&reintento_, &plazoPrueba_, &avisoEspera_}) t->stop();
    // On purpose: the other side then does not wait for this one to come back.
    if (sesion_ && sesion_->MarcaEnviada() && sesion_->Enlazada() && !esperando_) EscribirCrudo(sesion_->Despedida());
    Winsock1.Cerrar();
    // The game list first, so that the program never sees itself without a window.
    if (servicios_.AlCerrar) servicios_.AlCerrar(Textos().CerrarTerminaPrograma);
    hide();
    if (profundidad_ == 0) deleteLater();
}

// ---- Receiving ----

void VentanaJuego::RecibirDatos() {
    std::string recibido = S(Winsock1.LeerTodo());
    if (programa_.EsServidor && !saludo_.Decidido()) {
        // A client's offer can only be its very first bytes.
        recibido = saludo_.Filtrar(recibido);
        if (saludo_.Decidido()) ResponderOferta();
        if (recibido.empty() || cerrada_) return;
    }
    if (!sesion_) {
        ProcesarMensaje(recibido);
        return;
    }
    noticias_.restart();
    // A copy: handling what came may end the session (an answer without reconnection).
    const Sesion::Llegada l = sesion_->Recibir(recibido);
    EscribirCrudo(l.Responder);
    if (l.Fin) finRecibido_ = true;
    if (l.Extrano) {
        LlamadaExtrana();
        return;
    }
    if (l.Rechazo) {
        AgregarMensaje(programa_.EsServidor
                           ? QStringLiteral("Se ha rechazado una conexión que no ha probado ser la del otro jugador.")
                           : QStringLiteral("Ha respondido un ordenador que no ha probado ser el del otro jugador."));
        SoltarEnlace();
        return;
    }
    // What came before the other side switched is the plain protocol.
    if (!l.Llano.empty()) ProcesarMensaje(l.Llano);
    if (l.Reanudada && !cerrada_) ReanudarPartida();
    if (!l.Cargas.empty() && !cerrada_) ProcesarMensaje(l.Cargas);
    if (l.Error && !cerrada_) SoltarEnlace();
    if (saliendo_ && !cerrada_ && !esperando_ && sesion_->SinConfirmar() == 0) CerrarJuego();
}

void VentanaJuego::ProcesarMensaje(const std::string& recibido) {
    Separador::Corte corte = separador_.Cortar(recibido);
    if (!corte.Descartados.empty())
        AgregarMensaje(QStringLiteral("Se ha descartado un mensaje incompleto del otro jugador."));
    // A text that accepts the connection is read for that alone, and does not beep.
    for (const Mensaje& m : corte.Mensajes)
        if (EtiquetaDe(m) == EtiquetaMarco::SolicitudAceptada) {
            RecibirAceptacion(m.Datos);
            return;
        }
    if (Textos().Pitido) Pitido();
    // A box of a message may let a later text in; this one is again the
    // current one afterwards.
    std::set<std::string> cajas;
    const Temporal llegada(llegada_, &corte.Mensajes);
    const Temporal cajasDeEsta(cajasDeLaLlegada_, &cajas);
    for (const Mensaje& m : corte.Mensajes) {
        if (cerrada_) return;
        if (m.Tipo->Pregunta && (preguntasDelOtro_ > 0 || !enEspera_.empty())) {
            // A question waits for the one already open; a flood of them is not kept.
            if (enEspera_.size() < MaximoEnEspera)
                enEspera_.push_back(m);
            else
                AgregarMensaje(QStringLiteral("Se ha descartado un mensaje del otro jugador que esperaba respuesta."));
            continue;
        }
        Despachar(m);
    }
}

// A screen reader hears the other player's move once, when it is all written:
// the log lines it added, or else the new status line, instead of every line
// and status change on the way.
void VentanaJuego::RecibirDelOtro(const Mensaje& m) {
    QString anuncio;
    const QString estadoAntes = TBEstado->text();
    {
        const RetenerAvisos retener({TBEstado, TBMensajes});
        const Temporal escritas(lineasDelOtro_, &anuncio);
        RecibirMensaje(m);
    }
    if (cerrada_) return;
    if (!anuncio.isEmpty())
        AvisarTexto(TBMensajes, int(TBMensajes->toPlainText().size() - anuncio.size()), QString(), anuncio);
    else if (TBEstado->text() != estadoAntes)
        AvisarTexto(TBEstado, 0, estadoAntes, TBEstado->text());
}

void VentanaJuego::AtenderEnEspera() {
    // Messages that waited are read apart from the arrival that may be open around them.
    const Temporal apartados(cajasDeLaLlegada_, nullptr);
    while (!enEspera_.empty() && preguntasDelOtro_ == 0 && !cerrada_) {
        const Mensaje m = std::move(enEspera_.front());
        enEspera_.pop_front();
        Despachar(m);
    }
}

void VentanaJuego::Despachar(const Mensaje& m) {
    const Temporal causa(causa_, std::string(m.Clave()));
    // An earlier message of this arrival already showed its box of this kind.
    const Temporal repetida(causaRepetida_, cajasDeLaLlegada_ && cajasDeLaLlegada_->count(causa_) > 0);
    const std::optional<EtiquetaMarco> etiqueta = EtiquetaDe(m);
    if (!etiqueta) {
        // No game message counts before both sides know who starts, unless
        // its kind says it may come that early.
        if (estado_.PrimerTurnoResuelto || m.Tipo->AntesDelPrimerTurno) RecibirDelOtro(m);
    } else {
        switch (*etiqueta) {
        case EtiquetaMarco::SolicitudAceptada: break;  // read apart, before the text is handed over
        case EtiquetaMarco::Nombre: RecibirNombre(m.Datos); break;
        case EtiquetaMarco::Turno: RecibirTurno(m.Datos); break;
        case EtiquetaMarco::TurnoDefinitivo: RecibirTurnoDefinitivo(m.Datos); break;
        case EtiquetaMarco::Seguir:
            if (m.Datos == SeguirSi)
                RecibirSeguirSi();
            else if (m.Datos == SeguirNo)
                RecibirSeguirNo();
            break;
        case EtiquetaMarco::Extensiones: RecibirExtensiones(m.Datos); break;
        }
    }
}

const std::vector<Mensaje>& VentanaJuego::MensajesDeLaLlegada() const {
    static const std::vector<Mensaje> ninguno;
    return llegada_ ? *llegada_ : ninguno;
}

void VentanaJuego::RecibirAceptacion(const std::string& etiqueta) {
    // Only a client waiting for its server is accepted, and only once.
    if (programa_.EsServidor || sesionIniciada_) return;
    if (!intento_.isEmpty()) EstablecerEstado({});
    intento_.clear();
    AgregarMensaje(QStringLiteral("Conexión establecida.Listo para jugar."));
    if (encontrados_) encontrados_->Parar();
    if (Q(etiqueta) == Textos().Etiqueta) {
        FrCliente->hide();
        IniciarSesion();
        return;
    }
    if (!Avisar(QStringLiteral("Ha elegido un juego diferente que el servidor. La conexión se va a cancelar y la "
                               "ventana se cerrará"),
                QStringLiteral("Error")))
        return;
    CerrarJuego();
}

// ---- Handshake ----

void VentanaJuego::IniciarSesion() {
    sesionIniciada_ = true;
    Atender(MensajeGuardiaSesion, [this] {
        // Before anything else the client says: the server looks for it only there.
        if (estado_.MiIndice == 1) OfrecerExtensiones();
        FrJuego->show();
        FrJuego->setEnabled(true);
        AjustarAlTablero();
        ReiniciarPartida();

        const QString porDefecto = estado_.MiIndice == 0 ? QStringLiteral("Servidor") : QStringLiteral("Cliente");
        const auto respuesta =
            PedirTexto(QStringLiteral("Por favor, introduzca su  nombre para mostrar al otro jugador: "),
                       QStringLiteral("Introducir nombre"), porDefecto);
        if (!respuesta) return;
        const QString nombre = respuesta->isEmpty() ? porDefecto : *respuesta;
        estado_.Nombre[size_t(estado_.MiIndice)] = S(NombreFijo(nombre));
        setWindowTitle(QuitarEspacios(nombre) + Textos().SufijoTitulo);
        EnviarMensaje(Clave(EtiquetaMarco::Nombre) + nombre);

        const auto respuestaTurno = PedirTexto(Textos().PreguntaPrimerTurno,
                                               QStringLiteral("Asignación del primer turno"), QStringLiteral("3"));
        if (!respuestaTurno) return;
        QString eleccion = *respuestaTurno;
        const double valor = NumeroInicial(eleccion);
        if (!(valor >= 1.0 && valor <= 3.0)) eleccion = QStringLiteral("3");
        if (estado_.MiIndice == 1) {
            EnviarMensaje(Clave(EtiquetaMarco::Turno) + QuitarEspacios(eleccion));
            return;
        }
        eleccion_[0] = int(RedondearPar(NumeroInicial(eleccion)).value_or(3));
        if (eleccion_[1] != -1) ResolverPrimerTurno(LugarPrimerTurno::ServidorEnSesion);
    });
}

void VentanaJuego::AjustarAlTablero() {
    const QList<Rejilla*> rejillas = FrJuego->findChildren<Rejilla*>();
    for (Rejilla* r : rejillas) {
        r->EstablecerEncogible(false);
        // The panels between the grid and the window forget their sizes now,
        // not when their own layout requests come.
        for (QWidget* w = r->parentWidget(); w && w != this; w = w->parentWidget()) w->updateGeometry();
    }
    // Stretch factors in proportion to the natural widths: every control keeps
    // its natural width in a window of the natural size, and the board and the
    // boxes beside it share a wider one by the same factor.
    for (int i = 0; i < disposicionJuego_->count(); ++i)
        disposicionJuego_->setStretch(i, std::max(disposicionJuego_->itemAt(i)->sizeHint().width(), 1));
    // The layout sets the window's minimum, and grows the window to it, at once.
    if (layout()) layout()->activate();
    for (Rejilla* r : rejillas) r->EstablecerEncogible(true);
}

// ---- Extensions ----

void VentanaJuego::OfrecerExtensiones() {
    // Only to a server known to speak them: any other never sees a byte of it.
    if (extensionesServidor_ < 1 || ofrecidas_) return;
    ofrecidas_ = ExtensionesPropias;
    separador_.ActivarNegociados();
    EnviarMensaje(Q(ClaveExtensiones) + Q(TextoExtensiones(*ofrecidas_)));
    // The server switches to envelopes right behind its answer, if it agrees:
    // the session reads its stream from now on.
    if (ofrecidas_->Tiene(Extension::Reconexion)) {
        sesion_ = std::make_unique<Sesion>(false, FuncionHmac(), AzarSeguro);
        EmpezarLatido();
    }
}

void VentanaJuego::ResponderOferta() {
    const std::optional<Extensiones>& oferta = saludo_.Oferta();
    // A malformed offer gets no answer: the client then plays as any other.
    if (!oferta) return;
    acordadas_ = Acordar(ExtensionesPropias, *oferta);
    if (acordadas_.Funciones != 0) separador_.ActivarNegociados();
    EnviarMensaje(Q(ClaveExtensiones) + Q(TextoExtensiones(acordadas_)));
    // Everything after the answer goes in the session's envelopes.
    if (acordadas_.Tiene(Extension::Reconexion)) {
        sesion_ = std::make_unique<Sesion>(true, FuncionHmac(), AzarSeguro);
        Winsock1.Enviar(Q(sesion_->Marca()));
        EmpezarLatido();
    }
}

void VentanaJuego::RecibirExtensiones(const std::string& datos) {
    // The client's, once, before the first-turn decision that follows it.
    if (estado_.MiIndice != 1 || !ofrecidas_ || respuestaLeida_ || estado_.PrimerTurnoResuelto) return;
    respuestaLeida_ = true;
    const std::optional<Extensiones> respuesta = LeerExtensiones(datos);
    if (respuesta && RespuestaValida(*ofrecidas_, *respuesta)) acordadas_ = *respuesta;
    if (!sesion_) return;
    if (acordadas_.Tiene(Extension::Reconexion))
        Winsock1.Enviar(Q(sesion_->Marca()));
    else
        sesion_.reset();
}

QString VentanaJuego::MensajeGuardiaActual() const {
    return estado_.PrimerTurnoResuelto ? MensajeGuardiaJuego : MensajeGuardiaSesion;
}

void VentanaJuego::ConexionPerdida() {
    if (!sesionIniciada_ && !intento_.isEmpty() && !cerrada_) {
        IntentoFallido();
        return;
    }
    // Only an established link is lost; a farewell already received closes the
    // window through its own box.
    if (!sesionIniciada_ || despedidaRecibida_ || cerrada_) return;
    // Leaving, and the other side closed on purpose: it read the no.
    if (saliendo_ && finRecibido_) {
        CerrarJuego();
        return;
    }
    if (esperando_) {
        SeguirEsperando();
        return;
    }
    const bool callado = Winsock1.MotivoDesconexion() == CausaFallo::TiempoAgotado;
    const QString motivo = callado ? MensajeConexionPerdida : MensajeGuardiaActual();
    // Not when the other side said it closes: then the loss is what it always was.
    if (sesion_ && sesion_->Reanudable() && !finRecibido_) {
        EmpezarEspera(motivo);
        return;
    }
    if (!Avisar(motivo)) return;
    CerrarJuego();
}

// ---- Reconnecting ----

Sesion::FuncionHmac VentanaJuego::FuncionHmac() const {
    return [](std::string_view clave, std::string_view mensaje) {
        return QMessageAuthenticationCode::hash(QByteArray(mensaje.data(), qsizetype(mensaje.size())),
                                                QByteArray(clave.data(), qsizetype(clave.size())),
                                                QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    };
}

void VentanaJuego::SoltarEnlace() {
    Winsock1.Cerrar();
    ConexionPerdida();
}

void VentanaJuego::EmpezarLatido() {
    if (servicios_.LatidoMs <= 0) return;
    noticias_.start();
    latido_.start(servicios_.LatidoMs);
}

void VentanaJuego::Latir() {
    if (!sesion_) {
        latido_.stop();
        return;
    }
    if (esperando_ || !sesion_->Reanudable() || !sesion_->Enlazada()) return;
    // Nothing from a live copy for this long: the path is gone, whatever TCP still thinks.
    if (servicios_.SilencioMaximoMs > 0 && noticias_.elapsed() > servicios_.SilencioMaximoMs) {
        SoltarEnlace();
        return;
    }
    EscribirCrudo(sesion_->Latido());
}

void VentanaJuego::EmpezarEspera(const QString& motivo) {
    // Signs of life come every LatidoMs: what passed since the last one, the link was already gone.
    sinNoticiasMs_ = servicios_.LatidoMs > 0 && noticias_.isValid() ? noticias_.elapsed() : 0;
    esperando_ = true;
    motivoCaida_ = motivo;
    sesion_->Perdida();
    EstablecerEstado(MensajeEsperaReconexion);
    AgregarMensaje(MensajeEsperaReconexion);
    CbDejarEsperar->show();
    pausaReconexion_ = servicios_.PausaReconexionMs;
    avisoEspera_.start(servicios_.AvisoEsperaMs);
    EnlaceEnEspera(true);
    if (cerrada_) return;
    if (programa_.EsServidor)
        VolverAEscuchar();
    else
        ProgramarIntento();
}

void VentanaJuego::SeguirEsperando() {
    examinando_ = false;
    plazoPrueba_.stop();
    sesion_->Perdida();
    if (programa_.EsServidor)
        VolverAEscuchar();
    else
        ProgramarIntento();
}

void VentanaJuego::VolverAEscuchar() {
    if (!esperando_ || Winsock1.EstadoActual() == Conexion::Estado::Escuchando) return;
    // The same port, so that the other player's copy finds this one where it was.
    Winsock1.EstablecerPuertoLocal(puertoEscucha_);
    const QString fallo = Winsock1.Escuchar();
    if (fallo.isEmpty()) return;
    AgregarMensaje(fallo);
    reintento_.start(servicios_.PausaReconexionMaximaMs);
}

void VentanaJuego::ProgramarIntento() {
    if (!esperando_) return;
    reintento_.start(pausaReconexion_);
    pausaReconexion_ = std::min(pausaReconexion_ * 2, servicios_.PausaReconexionMaximaMs);
}

void VentanaJuego::IntentarReconectar() {
    if (!esperando_) return;
    // The address and port of the first connection are still set.
    if (!Winsock1.Conectar().isEmpty()) ProgramarIntento();
}

void VentanaJuego::ExaminarLlamada(int idSolicitud) {
    if (!Winsock1.Aceptar(idSolicitud)) return;
    examinando_ = true;
    sesion_->Examinar();
    plazoPrueba_.start(servicios_.EsperaPruebaMs);
}

void VentanaJuego::LlamadaExtrana() {
    plazoPrueba_.stop();
    if (!examinando_) return;
    const Respuesta r = Preguntar(QStringLiteral("Se ha recibido una solicitud de conexión. ¿Desea aceptarla?"),
                                  Botones::AceptarCancelar, QStringLiteral("Solicitud de conexión"));
    if (r == Respuesta::Cerrada) return;
    // The caller may have gone while the question was open.
    if (!examinando_ || Winsock1.EstadoActual() != Conexion::Estado::Conectado) return;
    if (r == Respuesta::Aceptar) {
        EmpezarDeNuevo();
        return;
    }
    AgregarMensaje(QStringLiteral("Se ha rechazado una solicitud de conexión. Se sigue esperando al otro jugador."));
    Winsock1.Cerrar();
    SeguirEsperando();
}

void VentanaJuego::TerminarEspera() {
    esperando_ = false;
    examinando_ = false;
    for (QTimer* t : {&reintento_, &plazoPrueba_, &avisoEspera_}) t->stop();
    CbDejarEsperar->hide();
    EnlaceEnEspera(false);
}

void VentanaJuego::ReanudarPartida() {
    noticias_.restart();
    TerminarEspera();
    ++vecesReanudada_;
    EstablecerEstado(MensajeReconectado);
    AgregarMensaje(MensajeReconectado);
}

void VentanaJuego::AbandonarEspera() {
    if (!esperando_) return;
    // As the loss would have ended without a way back.
    if (!Avisar(motivoCaida_)) return;
    CerrarJuego();
}

void VentanaJuego::PreguntarSiSeguirEsperando() {
    if (!esperando_) return;
    const Respuesta r = Preguntar(PreguntaSeguirEsperando, Botones::SiNo, Textos().NombreJuego);
    // He may have come back while the question was open.
    if (r == Respuesta::Cerrada || !esperando_) return;
    if (r == Respuesta::Si) {
        avisoEspera_.start(servicios_.AvisoEsperaMs);
        return;
    }
    AbandonarEspera();
}

void VentanaJuego::EmpezarDeNuevo() {
    TerminarEspera();
    LimpiarMensajes();
    EstablecerEstado({});
    estado_ = EstadoPartida{};
    eleccion_ = {-1, -1};
    separador_ = Separador(TablaConMarco(juego_.Mensajes));
    saludo_ = SaludoCliente{};
    acordadas_ = {};
    sesion_.reset();
    enEspera_.clear();
    finRecibido_ = false;
    despedidaRecibida_ = false;
    saliendo_ = false;
    sesionIniciada_ = false;
    EnviarMensaje(Clave(EtiquetaMarco::SolicitudAceptada) + Textos().Etiqueta);
    IniciarSesion();
}

void VentanaJuego::RecibirNombre(const std::string& recibido) {
    const QString nombre = Q(recibido);
    AgregarMensaje(QStringLiteral("Nombre recibido"));
    AgregarMensaje(QStringLiteral("Va a jugar contra ") + nombre);
    estado_.Nombre[size_t(estado_.Otro())] = S(NombreFijo(nombre));
}

void VentanaJuego::RecibirTurno(const std::string& eleccion) {
    // Server only, and only the first answer of the connection counts.
    if (estado_.MiIndice != 0 || !sesionIniciada_ || estado_.PrimerTurnoResuelto || eleccion_[1] != -1) return;
    long long n = RedondearPar(NumeroInicial(std::string_view(eleccion))).value_or(3);
    if (n < -1000 || n > 1000) n = 3;
    if (n < 3) n = 3 - n;
    eleccion_[1] = int(n);
    if (eleccion_[0] != -1) ResolverPrimerTurno(LugarPrimerTurno::ServidorAlRecibirTurno);
}

void VentanaJuego::ResolverPrimerTurno(LugarPrimerTurno lugar) {
    if (estado_.PrimerTurnoResuelto) return;
    estado_.PrimerTurnoResuelto = true;
    bool sorteo = false;
    if (eleccion_[0] == 1 && eleccion_[1] == 1) {
        estado_.TurnoActual = 0;
    } else if (eleccion_[0] == 2 && eleccion_[1] == 2) {
        estado_.TurnoActual = 1;
    } else {
        sorteo = true;
        estado_.TurnoActual = int(2.0 * azar_.generateDouble());
    }
    estado_.PrimerTurno = estado_.TurnoActual;
    EnviarMensaje(Clave(EtiquetaMarco::TurnoDefinitivo) + QString::number(estado_.TurnoActual) +
                  (sorteo ? QStringLiteral("1") : QStringLiteral("0")));
    AnunciarPrimerTurno(lugar, sorteo);
}

void VentanaJuego::RecibirTurnoDefinitivo(const std::string& datos) {
    if (estado_.MiIndice != 1 || !sesionIniciada_ || estado_.PrimerTurnoResuelto || datos.size() < 2) return;
    const char digito = datos[0];
    if (digito != '0' && digito != '1') return;
    estado_.PrimerTurnoResuelto = true;
    estado_.TurnoActual = digito == '0' ? 0 : 1;
    estado_.PrimerTurno = estado_.TurnoActual;
    AnunciarPrimerTurno(LugarPrimerTurno::Cliente, datos[1] != '0');
}

void VentanaJuego::AnunciarPrimerTurno(LugarPrimerTurno lugar, bool sorteo) {
    AgregarMensaje(
        ConNombre(Textos().LineaPrimerTurno[int(lugar)][sorteo ? 1 : 0], NombreVisible(estado_.TurnoActual)));
    EmpezarPrimeraPartida(lugar);
}

// ---- Replay ----

void VentanaJuego::PreguntarOtraPartida() {
    LimpiarMensajes();
    EstablecerEstado({});
    if (saliendo_) return;
    const Respuesta r = Preguntar(QStringLiteral("¿Desea jugar otra partida?"), Botones::SiNo, Textos().NombreJuego);
    if (r == Respuesta::Cerrada) return;
    if (r != Respuesta::Si && sesion_ && sesion_->Reanudable()) {
        // The session keeps the no until the other side confirms it, across a
        // drop too: the window closes then, not before.
        saliendo_ = true;
        EnviarMensaje(Clave(EtiquetaMarco::Seguir) + Q(SeguirNo));
        if (esperando_) AgregarMensaje(QStringLiteral("Se avisará al otro jugador en cuanto vuelva."));
        return;
    }
    if (r != Respuesta::Si) {
        // Leaving: the link going down meanwhile is no news.
        despedidaRecibida_ = true;
        // Leaving anyway: a peer that is already gone changes nothing.
        try {
            EnviarYEsperar(Clave(EtiquetaMarco::Seguir) + Q(SeguirNo));
        } catch (const ErrorEnvio&) {
        }
        CerrarJuego();
        return;
    }
    EnviarMensaje(Clave(EtiquetaMarco::Seguir) + Q(SeguirSi));
    estado_.Seguir[size_t(estado_.MiIndice)] = true;
    if (estado_.Seguir[0] && estado_.Seguir[1]) NuevaPartida();
}

void VentanaJuego::RecibirSeguirSi() {
    // A yes counts for the game that is over, not for one still being played.
    if (!estado_.PartidaTerminada) return;
    LimpiarMensajes();
    EstablecerEstado({});
    AgregarMensaje(QStringLiteral("Nueva partida.") + NombreVisible(estado_.Otro()) +
                   QStringLiteral(" desea jugar otra partida."));
    estado_.Seguir[size_t(estado_.Otro())] = true;
    if (estado_.Seguir[0] && estado_.Seguir[1]) NuevaPartida();
}

void VentanaJuego::RecibirSeguirNo() {
    // Later copies arriving while the box is open must not close the window twice.
    if (despedidaRecibida_) return;
    despedidaRecibida_ = true;
    // Both said no: nothing more to tell.
    if (saliendo_) {
        CerrarJuego();
        return;
    }
    // The other window closes once it knows this one has its no.
    if (sesion_) EscribirCrudo(sesion_->Latido());
    LimpiarMensajes();
    EstablecerEstado({});
    if (!Avisar(NombreVisible(estado_.Otro()) +
                QStringLiteral(" no desea jugar otra partida. Va a finalizarse la conexión y a cerrarse la ventana.")))
        return;
    CerrarJuego();
}

void VentanaJuego::ReiniciarPartida() {
    estado_.PartidaTerminada = false;
    estado_.Resultado = EstadoPartida::Ninguno;
    estado_.Seguir = {false, false};
    ReiniciarTablero();
}

void VentanaJuego::NuevaPartida() {
    estado_.PrimerTurno = EmpiezaLaSiguiente() & 1;
    estado_.TurnoActual = estado_.PrimerTurno;
    ReiniciarPartida();
    // One pass, so that a "%2" inside a name stays as typed.
    const QString marcador = QStringLiteral("Marcador actual: \r\n%1  %2 : %3 %4\r\n")
                                 .arg(NombreVisible(0), Q(TextoPuntos(estado_.MediosPuntos[0])), NombreVisible(1),
                                      Q(TextoPuntos(estado_.MediosPuntos[1])));
    (void)Avisar(marcador + ConNombre(Textos().FraseMarcador, NombreVisible(estado_.TurnoActual)),
                 QStringLiteral("Nueva partida"));
}

}  // namespace quintaval
