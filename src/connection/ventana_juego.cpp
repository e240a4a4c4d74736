/*
 * Runs the window of a game between two players: it makes the connection, exchanges names, settles
 * who starts and passes later messages to the game's own branches. The server enters through
 * AceptarConexion and the client through RecibirAceptacion, and both go on to IniciarSesion; the
 * server then decides the first turn and tells the client. Dialogs and waits let other events run
 * in the middle of a handler, so Atender counts the handlers in profundidad_, code that follows a
 * dialog has to stop if the window was closed meanwhile, and the window is deleted only when no
 * handler is left running.
 */
#include "connection/ventana_juego.h"

#include <QApplication>
#include <QCursor>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/botones.h"
#include "platform/rejilla.h"
#include "platform/sonido.h"
#include "platform/texto.h"

namespace quintaval {

namespace {

const QString TextoAyudaCliente = QStringLiteral(
    "Solicite al otro jugador que le facilite su IP externa y que inicie el juego y cuando él esté listo, "
    "pulse el botón de conectar. Cuando  se le\r\npregunte introduzca la IP que le ha facilitado y espere un "
    "instante a que se complete la conexión. Para jugar entre dos ventanas  del mismo ordenador, pulse el "
    "botón de conexión local.");
const QString TextoAyudaServidor = QStringLiteral(
    "El programa ha empezado a escuchar en el puerto seleccionado. Comunique al otro jugador su IP externa "
    "si no lo ha hecho todavía, y\r\ndígale que inicie la conexión. Cuando él inicie la conexión e "
    "introduzca su IP, usted recibirá una solicitud de conexión que deberá aceptar\r\npara poder jugar.Si "
    "esta solicitud de conexión no llega,compruebe si el puerto seleccionado está abierto.");

QPlainTextEdit* CajaAyuda(const QString& texto) {
    auto* caja = new QPlainTextEdit;
    caja->setReadOnly(true);
    // The line breaks fixed in the text become spaces, so that the box wraps it to its own width.
    caja->setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    caja->setFocusPolicy(Qt::NoFocus);
    return caja;
}

QString ConNombre(QString plantilla, const QString& nombre) {
    return plantilla.replace(QStringLiteral("{N}"), nombre);
}

// The 1 added to each part keeps the product from being zero at midnight or on the hour: 10:05:30
// gives 31 * 6 * 11 = 2046.
quint32 SemillaDelReloj() {
    const QTime ahora = QTime::currentTime();
    return quint32(ahora.second() + 1) * quint32(ahora.minute() + 1) * quint32(ahora.hour() + 1);
}

}  // namespace

// Both role panels are built and the one that does not apply is hidden. FrJuego stays hidden and
// disabled until IniciarSesion, so the board cannot be used before there is an opponent.
VentanaJuego::VentanaJuego(const TextosJuego& textos, Programa& programa, Dialogos& dialogos, AlCerrar alCerrar,
                           QWidget* padre)
    : QWidget(padre), textos_(textos), programa_(programa), dialogos_(dialogos), alCerrar_(std::move(alCerrar)) {
    setWindowTitle(textos_.TituloInicial);

    auto* principal = new QVBoxLayout(this);

    FrCliente = new QGroupBox(QStringLiteral("CLIENTE"));
    CBConLocal = new QPushButton(QStringLiteral("CONEXIÓN LOCAL"));
    CbConectar = new QPushButton(QStringLiteral("CONECTAR"));
    TbCli1 = CajaAyuda(TextoAyudaCliente);
    {
        auto* d = new QVBoxLayout(FrCliente);
        auto* botones = new QHBoxLayout;
        botones->addWidget(CBConLocal);
        botones->addWidget(CbConectar);
        d->addLayout(botones);
        d->addWidget(TbCli1);
    }
    FrServidor = new QGroupBox(QStringLiteral("SERVIDOR"));
    TbServ1 = CajaAyuda(TextoAyudaServidor);
    (new QVBoxLayout(FrServidor))->addWidget(TbServ1);

    FrJuego = new QWidget;
    TBEstado = new QLineEdit;
    TBEstado->setReadOnly(true);
    TBMensajes = new QPlainTextEdit;
    TBMensajes->setReadOnly(true);
    TBMensajes->setMinimumWidth(260);
    FG1 = new Rejilla;
    {
        auto* d = new QVBoxLayout(FrJuego);
        d->setContentsMargins(0, 0, 0, 0);
        d->addWidget(TBEstado);
        disposicionJuego_ = new QHBoxLayout;
        disposicionJuego_->addWidget(FG1, 0, Qt::AlignTop);
        disposicionJuego_->addWidget(TBMensajes, 1);
        d->addLayout(disposicionJuego_, 1);
    }
    principal->addWidget(FrCliente);
    principal->addWidget(FrServidor);
    principal->addWidget(FrJuego, 1);

    // Past this many lines the control drops the oldest ones by itself.
    TBMensajes->setMaximumBlockCount(MaximoLineasLog);
    connect(CBConLocal, &QPushButton::clicked, this, [this] { ConectarCliente(true); });
    connect(CbConectar, &QPushButton::clicked, this, [this] { ConectarCliente(false); });
    AgregarRejilla(FG1);
    ConectarAtendido(&Winsock1, &Conexion::SolicitudConexion, [this](int id) { AceptarConexion(id); });
    ConectarAtendido(&Winsock1, &Conexion::DatosLlegados, [this] { RecibirDatos(); });
    ConectarAtendido(&Winsock1, &Conexion::Desconectado, [this] { ConexionPerdida(); });
    // EnviarYEsperar reads this flag while its own handler is still running, so it is set directly
    // and not through Atender.
    connect(&Winsock1, &Conexion::EnvioCompletado, this, [this] { EnvioCompletado = true; });
    Winsock1.EstablecerOcupado([this] { return profundidad_ > 0; });
    IntroPulsaBotones(this);

    // Socket set-up by role.
    FrJuego->hide();
    FrJuego->setEnabled(false);
    if (programa_.EsServidor) {
        // The server is player 0 and the client player 1 throughout: the same index serves for
        // Nombre, Eleccion, Seguir and the turn.
        MiIndice = 0;
        FrCliente->hide();
        Winsock1.EstablecerPuertoLocal(programa_.Puerto);
        // Shown once the window is up, so the user can still read the panel and close it.
        const QString fallo = Winsock1.Escuchar();
        if (!fallo.isEmpty()) {
            TbServ1->setPlainText(fallo);
            // With the window as context, the call is dropped if the window is destroyed before it
            // comes due.
            QTimer::singleShot(0, this, [this, fallo] {
                Atender(MensajeGuardiaJuego, [&] { (void)Avisar(fallo, QStringLiteral("Error")); });
            });
        }
    } else {
        MiIndice = 1;
        FrServidor->hide();
        Winsock1.EstablecerPuertoRemoto(programa_.Puerto);
    }
    azar_.seed(SemillaDelReloj());
}

VentanaJuego::~VentanaJuego() {
    // The application object may already be gone when the window is destroyed at the end of the
    // program.
    if (qApp) qApp->removeEventFilter(this);
}

void VentanaJuego::showEvent(QShowEvent* evento) {
    // A window can be shown more than once, but the filter is installed only the first time. It
    // sits on the application so that it sees keys meant for any control in the window.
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
    // The cursor is now at the end of the new text. Going back by its length and then forward with
    // KeepAnchor leaves just that line selected: for "Nombre recibido", the last 15 characters.
    const int fin = cursor.position();
    cursor.setPosition(fin - int(linea.size()));
    cursor.setPosition(fin, QTextCursor::KeepAnchor);
    TBMensajes->setTextCursor(cursor);
    TBMensajes->ensureCursorVisible();
}

void VentanaJuego::LimpiarMensajes() { TBMensajes->clear(); }

void VentanaJuego::EstablecerEstado(const QString& texto) { TBEstado->setText(texto); }

QString VentanaJuego::NombreVisible(int jugador) const { return QuitarEspacios(Nombre[size_t(jugador)]); }

// ---- Event handling ----

void VentanaJuego::Atender(const QString& mensajeGuardia, const std::function<void()>& manejador) {
    // Handlers can nest, because a dialog opened by one runs its own event loop. A failed send
    // unwinds to here: if the link is down, the player is told with the given message and the
    // window closes; if it still stands, only the rest of the handler is abandoned.
    if (cerrada_) return;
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
    ConectarAtendido(rejilla, &Rejilla::Click, [this, rejilla] { PulsarTablero(*rejilla); });
    ConectarAtendido(rejilla, &Rejilla::TeclaAbajo,
                     [this, rejilla](int codigo, bool* consumida) { *consumida = TeclaTablero(*rejilla, codigo); });
    ConectarAtendido(rejilla, &Rejilla::CaracterTecleado, [this, rejilla](QChar caracter, bool* consumido) {
        *consumido = CaracterTablero(*rejilla, caracter);
    });
}

// The window may be closed while the box is open, so cerrada_ is checked again afterwards and
// replaces the answer given. A caller that gets Cerrada has to return without doing anything more;
// the other dialog helpers say the same with nullopt.
Respuesta VentanaJuego::Preguntar(const QString& texto, Botones botones, const QString& titulo) {
    if (cerrada_) return Respuesta::Cerrada;
    const Respuesta r = dialogos_.Mensaje(this, texto, botones, titulo.isEmpty() ? TituloAplicacion : titulo);
    return cerrada_ ? Respuesta::Cerrada : r;
}

// False means that the window was closed meanwhile, not that the player declined something.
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
    // The menu needs screen coordinates, so the centre of the cell is converted from those of the
    // grid.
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
    // The first receiver is the control with the focus. If the application has none in this
    // window, the one the window itself remembers is taken, and failing that the window.
    QWidget* primero = QApplication::focusWidget();
    if (!primero || primero->window() != this) primero = focusWidget();
    if (!primero) primero = this;
    if (destino != primero) return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    bool consumida = false;
    // Atender runs the handler before returning, so capturing by reference is sound. If it does
    // not run, or is cut short by a failed send, consumida stays false and the key follows its
    // normal course.
    Atender(MensajeGuardiaJuego, [&] { consumida = TeclaVentana(Tecla::DesdeQt(tecla->key()), tecla->modifiers()); });
    return consumida;
}

// Returning false lets the key go on to the control it was sent to, even though the focus has
// moved.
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
    // The close is refused here even when the player agrees: CerrarJuego hides the window and
    // arranges its deletion, which may have to wait for handlers still running. Only a window
    // already closed accepts the event.
    evento->ignore();
    Atender(MensajeGuardiaJuego, [this] {
        if (textos_.PreguntarAlSalir &&
            Preguntar(QStringLiteral("¿Está seguro de que desea salir? La partida se dará por terminada y no se "
                                     "podrá reanudar."),
                      Botones::SiNo, textos_.NombreJuego) != Respuesta::Si)
            return;
        CerrarJuego();
    });
}

// ---- Connection ----

void VentanaJuego::ConectarCliente(bool local) {
    // A session already started makes both buttons do nothing. A local connection asks no
    // questions and uses the loopback address; otherwise a cancelled box ends quietly, and an
    // empty address ends with a notice.
    Atender(MensajeGuardiaJuego, [&] {
        if (sesionIniciada_) return;
        QString direccion = QStringLiteral("127.0.0.1");
        if (!local) {
            const auto respuesta = PedirTexto(QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: "),
                                              QStringLiteral("Conectar"), QString());
            if (!respuesta) return;
            direccion = *respuesta;
            programa_.DireccionServidor = direccion;
            if (direccion.isEmpty()) {
                (void)Avisar(QStringLiteral("Conexión cancelada"), QStringLiteral("Conectar"));
                return;
            }
            if (textos_.LimpiarDireccion)
                direccion = direccion == QStringLiteral(" ") ? QStringLiteral("127.0.0.1") : QuitarEspacios(direccion);
        }
        programa_.DireccionServidor = direccion;
        Winsock1.EstablecerHostRemoto(direccion);
        const QString fallo = Winsock1.Conectar();
        if (!fallo.isEmpty()) (void)Avisar(fallo, QStringLiteral("Conectar"));
    });
}

void VentanaJuego::AceptarConexion(int idSolicitud) {
    // One window serves one connection; requests that come while one is being
    // asked about wait, in case the one asked about is abandoned.
    if (sesionIniciada_) {
        Winsock1.Rechazar(idSolicitud);
        return;
    }
    if (atendiendoSolicitud_) return;
    // The question below lets further requests arrive; with this set they return above, and the
    // loop finds them later through SolicitudViva.
    atendiendoSolicitud_ = true;
    std::optional<int> id = idSolicitud;
    Respuesta r = Respuesta::Cancelar;
    // Each refusal moves on to the next live request, if there is one. The loop ends with id
    // holding the request accepted, or empty when all were refused.
    while (id) {
        r = Preguntar(QStringLiteral("Se ha recibido una solicitud de conexión. ¿Desea aceptarla?"),
                      Botones::AceptarCancelar, QStringLiteral("Solicitud de conexión"));
        // The flag is left set on this path, which no longer matters because the window is closed.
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
    // The tag lets the client check that both chose the same game, for example "Solicitud
    // aceptada|AJE". It has to go before IniciarSesion, whose name message the client would
    // otherwise receive first.
    EnviarMensaje(QStringLiteral("Solicitud aceptada|") + textos_.Etiqueta);
    FrServidor->hide();
    IniciarSesion();
}

void VentanaJuego::EnviarMensaje(const QString& texto) { Winsock1.Enviar(texto); }

void VentanaJuego::EnviarYEsperar(const QString& texto) {
    // Cleared before sending, because the completion may be signalled while Enviar is still
    // running; in that case the test below returns without waiting.
    EnvioCompletado = false;
    Winsock1.Enviar(texto);
    if (EnvioCompletado || Winsock1.EstadoActual() != Conexion::Estado::Conectado) return;
    QEventLoop bucle;
    // Waits can nest: the outer one is remembered and restored at the end, so that CerrarJuego
    // always has the innermost one to stop.
    QEventLoop* anterior = esperaActiva_;
    esperaActiva_ = &bucle;
    auto alCompletar = connect(&Winsock1, &Conexion::EnvioCompletado, &bucle, &QEventLoop::quit);
    auto alCaer = connect(&Winsock1, &Conexion::Desconectado, &bucle, &QEventLoop::quit);
    QTimer plazo;
    plazo.setSingleShot(true);
    connect(&plazo, &QTimer::timeout, &bucle, &QEventLoop::quit);
    plazo.start(EsperaMaximaMs);
    // Completion, disconnection, the time limit or CerrarJuego ends the wait. The caller is not
    // told which, so it cannot take the return as proof that the text went out.
    if (!EnvioCompletado) bucle.exec();
    disconnect(alCompletar);
    disconnect(alCaer);
    esperaActiva_ = anterior;
}

void VentanaJuego::CerrarJuego() {
    if (cerrada_) return;
    // Set before anything else, so that events caused by the steps below find the window closed
    // and do nothing, and a second call returns at once.
    cerrada_ = true;
    if (esperaActiva_) esperaActiva_->quit();
    Winsock1.Cerrar();
    // The game list first, so that the program never sees itself without a window.
    if (alCerrar_) alCerrar_(textos_.CerrarTerminaPrograma);
    hide();
    // With a handler still running, the deletion is left to the outermost Atender, which does it
    // as it returns.
    if (profundidad_ == 0) deleteLater();
}

// ---- Receiving ----

void VentanaJuego::RecibirDatos() {
    const QString texto = Winsock1.LeerTodo();
    if (texto.contains(QStringLiteral("Solicitud aceptada")))
        RecibirAceptacion(texto);
    else
        ProcesarMensaje(texto);
}

void VentanaJuego::RecibirAceptacion(const QString& texto) {
    // Only a client waiting for its server is accepted, and only once.
    if (programa_.EsServidor || sesionIniciada_) return;
    AgregarMensaje(QStringLiteral("Conexión establecida.Listo para jugar."));
    // An acceptance with another tag means the server opened a different game: the player is told
    // and the window closes.
    if (texto.contains(QStringLiteral("|") + textos_.Etiqueta)) {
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

void VentanaJuego::ProcesarMensaje(const QString& texto) {
    // The tests that follow do not exclude one another, so a text that matches several runs each
    // branch in turn. Any branch may open a dialog in which the window gets closed, which is why
    // cerrada_ is checked after each one.
    if (textos_.Pitido) Pitido();
    // The game's branches see its messages put back together; the connection
    // messages are read from the text as it came.
    const QString delJuego = RecomponerTexto(texto);
    if (texto.contains(QStringLiteral("Nombre|"))) RecibirNombre(texto);
    if (cerrada_) return;
    if (texto.startsWith(QStringLiteral("turno|"))) RecibirTurno(texto);
    if (cerrada_) return;
    if (texto.contains(QStringLiteral("Turnodef|"))) RecibirTurnoDefinitivo(texto);
    if (cerrada_) return;
    RamasAntesDeSeguir(delJuego);
    if (cerrada_) return;
    if (texto.contains(QStringLiteral("Seguir|Si"))) {
        RecibirSeguirSi();
    } else if (texto.contains(QStringLiteral("Seguir|No"))) {
        RecibirSeguirNo();
        // The other side is leaving, so the remaining branches of the game are not run.
        return;
    }
    if (cerrada_) return;
    RamasDespuesDeSeguir(delJuego);
}

// ---- Handshake ----

void VentanaJuego::IniciarSesion() {
    // Set before the dialogs below, so that a request or an acceptance arriving while they are
    // open does not start a second session.
    sesionIniciada_ = true;
    Atender(MensajeGuardiaSesion, [this] {
        FrJuego->show();
        FrJuego->setEnabled(true);
        ReiniciarTablero();

        const QString porDefecto = MiIndice == 0 ? QStringLiteral("Servidor") : QStringLiteral("Cliente");
        const auto respuesta = PedirTexto(
            QStringLiteral("Por favor, introduzca su  nombre para mostrar al otro jugador: "),
            QStringLiteral("Introducir nombre"), porDefecto);
        if (!respuesta) return;
        // An empty name becomes the default one, whereas a cancelled box has already ended the
        // handler above.
        const QString nombre = respuesta->isEmpty() ? porDefecto : *respuesta;
        Nombre[size_t(MiIndice)] = NombreFijo(nombre);
        setWindowTitle(QuitarEspacios(nombre) + textos_.SufijoTitulo);
        EnviarMensaje(QStringLiteral("Nombre|") + nombre);

        const auto respuestaTurno =
            PedirTexto(textos_.PreguntaPrimerTurno, QStringLiteral("Asignación del primer turno"), QStringLiteral("3"));
        if (!respuestaTurno) return;
        QString eleccion = *respuestaTurno;
        const double valor = NumeroInicial(eleccion);
        // Text without a number reads as 0 and so becomes "3", a draw, like anything else outside
        // 1 to 3.
        if (!(valor >= 1.0 && valor <= 3.0)) eleccion = QStringLiteral("3");
        // The client only sends its choice and waits for "Turnodef|"; the server alone decides, so
        // the two cannot reach different results.
        if (MiIndice == 1) {
            EnviarMensaje(QStringLiteral("turno|") + QuitarEspacios(eleccion));
            return;
        }
        Eleccion[0] = int(RedondearPar(NumeroInicial(eleccion)).value_or(3));
        // The client's choice may have come while the boxes were open, and then the turn is
        // settled here. If it has not, -1 is still there and RecibirTurno settles it on arrival.
        if (Eleccion[1] != -1) ResolverPrimerTurno(LugarPrimerTurno::ServidorEnSesion);
    });
}

QString VentanaJuego::MensajeGuardiaActual() const {
    return primerTurnoResuelto_ ? MensajeGuardiaJuego : MensajeGuardiaSesion;
}

void VentanaJuego::ConexionPerdida() {
    // Only an established link is lost; a farewell already received closes the
    // window through its own box.
    if (!sesionIniciada_ || despedidaRecibida_ || cerrada_) return;
    if (!Avisar(MensajeGuardiaActual())) return;
    CerrarJuego();
}

void VentanaJuego::RecibirNombre(const QString& texto) {
    // 7 is the length of "Nombre|"; the rest is the name.
    const QString nombre = texto.mid(7);
    AgregarMensaje(QStringLiteral("Nombre recibido"));
    AgregarMensaje(QStringLiteral("Va a jugar contra ") + nombre);
    Nombre[size_t(1 - MiIndice)] = NombreFijo(nombre);
}

void VentanaJuego::RecibirTurno(const QString& texto) {
    // Server only, and only the first answer of the connection counts.
    if (MiIndice != 0 || !sesionIniciada_ || primerTurnoResuelto_ || Eleccion[1] != -1) return;
    qint64 n = RedondearPar(NumeroInicial(QStringView(texto).mid(6))).value_or(3);
    // Brought within a small range before the cast to int; a wild number counts as a draw.
    if (n < -1000 || n > 1000) n = 3;
    // The client answers from its own side, where 1 means that it starts itself. 3 - n turns 1
    // into 2 and 2 into 1, so that both entries of Eleccion speak from the server's side; 3 stays
    // as it is.
    if (n < 3) n = 3 - n;
    Eleccion[1] = int(n);
    if (Eleccion[0] != -1) ResolverPrimerTurno(LugarPrimerTurno::ServidorAlRecibirTurno);
}

void VentanaJuego::ResolverPrimerTurno(LugarPrimerTurno lugar) {
    if (primerTurnoResuelto_) return;
    primerTurnoResuelto_ = true;
    bool sorteo = false;
    // Only two matching choices count as an agreement. 1 with 2, a 3 on either side or any other
    // value goes to the draw.
    if (Eleccion[0] == 1 && Eleccion[1] == 1) {
        TurnoActual = 0;
    } else if (Eleccion[0] == 2 && Eleccion[1] == 2) {
        TurnoActual = 1;
    } else {
        sorteo = true;
        // generateDouble gives at least 0 and less than 1, so doubling and truncating gives 0 or
        // 1: 0.49 becomes 0 and 0.5 becomes 1.
        TurnoActual = int(2.0 * azar_.generateDouble());
    }
    PrimerTurno = TurnoActual;
    // Two digits follow the bar: who starts, and whether it was drawn. "Turnodef|11" says that the
    // client starts after a draw.
    EnviarMensaje(QStringLiteral("Turnodef|%1%2").arg(TurnoActual).arg(sorteo ? 1 : 0));
    AnunciarPrimerTurno(lugar, sorteo);
}

void VentanaJuego::RecibirTurnoDefinitivo(const QString& texto) {
    if (MiIndice != 1 || !sesionIniciada_ || primerTurnoResuelto_ || texto.size() < 10) return;
    // "Turnodef|" takes positions 0 to 8, so the turn is at 9. The digit of the draw is read from
    // the end of the text: "Turnodef|10" is the client starting by agreement.
    const QChar digito = texto[9];
    if (digito != u'0' && digito != u'1') return;
    primerTurnoResuelto_ = true;
    TurnoActual = digito == u'0' ? 0 : 1;
    PrimerTurno = TurnoActual;
    AnunciarPrimerTurno(LugarPrimerTurno::Cliente, !texto.endsWith(u'0'));
}

void VentanaJuego::AnunciarPrimerTurno(LugarPrimerTurno lugar, bool sorteo) {
    AgregarMensaje(ConNombre(textos_.LineaPrimerTurno[int(lugar)][sorteo ? 1 : 0], NombreVisible(TurnoActual)));
    EmpezarPrimeraPartida(lugar);
}

// ---- Replay ----

void VentanaJuego::PreguntarOtraPartida() {
    LimpiarMensajes();
    EstablecerEstado({});
    const Respuesta r = Preguntar(QStringLiteral("¿Desea jugar otra partida?"), Botones::SiNo, textos_.NombreJuego);
    if (r == Respuesta::Cerrada) return;
    if (r != Respuesta::Si) {
        // Leaving: the link going down meanwhile is no news.
        despedidaRecibida_ = true;
        // Leaving anyway: a peer that is already gone changes nothing.
        try {
            // The wait gives the farewell time to leave before CerrarJuego closes the link.
            EnviarYEsperar(QStringLiteral("Seguir|No"));
        } catch (const ErrorEnvio&) {
        }
        CerrarJuego();
        return;
    }
    EnviarMensaje(QStringLiteral("Seguir|Si"));
    Seguir[size_t(MiIndice)] = true;
    // Both sides must have said yes. The other answer may have come before this one or while the
    // box was open; if not, RecibirSeguirSi starts the game when it arrives.
    if (Seguir[0] && Seguir[1]) NuevaPartida();
}

void VentanaJuego::RecibirSeguirSi() {
    LimpiarMensajes();
    EstablecerEstado({});
    AgregarMensaje(QStringLiteral("Nueva partida.") + NombreVisible(1 - MiIndice) +
                   QStringLiteral(" desea jugar otra partida."));
    Seguir[size_t(1 - MiIndice)] = true;
    if (Seguir[0] && Seguir[1]) NuevaPartida();
}

void VentanaJuego::RecibirSeguirNo() {
    // Later copies arriving while the box is open must not close the window twice.
    if (despedidaRecibida_) return;
    // Also keeps ConexionPerdida quiet, since the other side is about to close the link while this
    // box is open.
    despedidaRecibida_ = true;
    LimpiarMensajes();
    EstablecerEstado({});
    if (!Avisar(NombreVisible(1 - MiIndice) +
                QStringLiteral(" no desea jugar otra partida. Va a finalizarse la conexión y a cerrarse la ventana.")))
        return;
    CerrarJuego();
}

void VentanaJuego::NuevaPartida() {
    // The board is reset first, so the score and the player named in the notice are read after it.
    ReiniciarTablero();
    // One pass, so that a "%2" inside a name stays as typed.
    const QString marcador = QStringLiteral("Marcador actual: \r\n%1  %2 : %3 %4\r\n")
                                 .arg(NombreVisible(0), TextoMarcador(0), NombreVisible(1), TextoMarcador(1));
    (void)Avisar(marcador + ConNombre(textos_.FraseMarcador, NombreVisible(TurnoActual)),
                 QStringLiteral("Nueva partida"));
}

}  // namespace quintaval
