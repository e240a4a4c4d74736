// Two real naval battle windows (or one and a bare socket) over loopback TCP,
// played through the grid with the mouse and the keyboard as a user would.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include "ayudas.h"
#include "games/batalla_naval/controles_bar.h"
#include "games/batalla_naval/form_bar.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/cliente_contra_peer.h"
#include "support/dos_ventanas.h"
#include "ventanas_bar.h"

using namespace quintaval;
using namespace quintaval::pruebas;
using quintaval::bar::pruebas::FlotaNormal;
using quintaval::bar::pruebas::Tramo;
using namespace quintaval::bar::pruebas;

namespace {

// Which file each wave player started, in order: "1:Agua.wav", "2:Hundido.wav".
class Grabadora : public Reproductores {
public:
    explicit Grabadora(QStringList* registro) : registro_(registro) {}
    bool Reproducir(int reproductor, const QString& ruta) override {
        registro_->append(QString::number(reproductor) + u':' + ruta.section(u'/', -1));
        return true;
    }

private:
    QStringList* registro_;
};

}  // namespace

class PartidaBAR : public testing::Test {
protected:
    QStringList sonidosServidor, sonidosCliente;
    // Each window records its sounds instead of playing them.
    static DosVentanas::Fabrica ConSonidos(QStringList* registro) {
        return [registro](const Servicios& servicios) {
            Servicios s = servicios;
            s.CrearSonidos = [registro] { return std::make_unique<Grabadora>(registro); };
            return new FormBAR(s);
        };
    }
    DosVentanas d{ConSonidos(&sonidosServidor), ConSonidos(&sonidosCliente)};
    FormBAR* S() { return BAR(d.servidor); }
    FormBAR* C() { return BAR(d.cliente); }

    // Ana (server) starts by agreement.
    void Empezar() {
        d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
        d.dialogosServidor.Agregar(Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
        d.dialogosCliente.Agregar(Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma));
        ASSERT_TRUE(d.Conectar());
        ASSERT_TRUE(EsperarHasta([&] { return !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes(); }));
        ASSERT_EQ(S()->Partida().TurnoActual, 0);
    }

    // A shot by `quien`; waits for the other side's log line.
    void Disparo(FormBAR* quien, FormBAR* otro, int c, int r) {
        const int lineas = int(LineasLog(*otro).size());
        Pulsar(quien, c, r);
        ASSERT_TRUE(EsperarHasta([&] { return int(LineasLog(*otro).size()) > lineas; })) << "disparo " << c << "," << r;
    }
};

TEST_F(PartidaBAR, PartidaEnteraConRevanchaYMarcador) {
    Empezar();
    EXPECT_EQ(C()->windowTitle(), QStringLiteral("Luis - Batalla naval"));
    EXPECT_EQ(ControlesBAR(C()).TBBarcos->toPlainText().left(19), QStringLiteral("Faltan por colocar:"));

    // The client places three ships before the server's fleet arrives.
    for (int i = 0; i < 3; ++i) Colocar(C(), FlotaNormal[size_t(i)]);
    EXPECT_EQ(Controles(C()).FG1->TextoCelda(1, 1), QStringLiteral("Portaaviones"));
    EXPECT_EQ(Controles(C()).FG1->TextoCelda(2, 1), QStringLiteral("Agua"));
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("Colocado Submarino, quedan 4 barcos por colocar."));

    for (int i = 0; i < 6; ++i) Colocar(S(), FlotaNormal[size_t(i)]);
    d.dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(EspereColocar, TituloPrograma));
    Colocar(S(), FlotaNormal[6]);
    EXPECT_FALSE(S()->Reglas().Colocando());
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(1, 1), QString());
    EXPECT_EQ(ControlesBAR(S()).FG2->TextoCelda(1, 1), QStringLiteral("P"));
    EXPECT_EQ(ControlesBAR(S()).FG2->TextoCelda(9, 2), QStringLiteral("D"));
    // The fleet, then "Listo|", which may come in a later text.
    ASSERT_TRUE(EsperarHasta([&] { return C()->Reglas().FlotaRecibida() && LineasLog(*C()).contains(OtroEsperando); }));

    // Placed ships now show as initials on FG2; placing goes on on an empty-looking FG1.
    EXPECT_EQ(Controles(C()).FG1->TextoCelda(1, 1), QString());
    EXPECT_EQ(ControlesBAR(C()).FG2->TextoCelda(3, 3), QStringLiteral("S"));
    Controles(C()).FG1->EstablecerCeldaActual(1, 5);
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("E1 Portaaviones"));

    // The server waits on its own turn.
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("Por favor, Espere a que el otro jugador coloque sus barcos"), TituloPrograma));
    Pulsar(S(), 10, 10);

    for (int i = 3; i < 6; ++i) Colocar(C(), FlotaNormal[size_t(i)]);
    d.dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(AmbosListos(false), TituloPrograma));
    d.dialogosServidor.Agregar(Caja(AmbosListos(true), TituloPrograma));
    Colocar(C(), FlotaNormal[6]);
    ASSERT_TRUE(EsperarHasta([&] { return S()->Reglas().AmbosListos() && !d.dialogosServidor.Pendientes(); }));
    EXPECT_EQ(ControlesBAR(S()).TBBarcos->toPlainText().split(u'\n').size(), 10);  // nine lines and the last break
    EXPECT_TRUE(ControlesBAR(S()).TBBarcos->toPlainText().startsWith(QStringLiteral("Estado de los barcos")));

    // Water passes the turn on both sides.
    Disparo(S(), C(), 10, 10);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("¡Agua! le toca disparar al otro jugador."));
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(10, 10), QStringLiteral("Agua"));
    EXPECT_EQ(LineasLog(*C()).last(), QStringLiteral("Disparo enemigo  en J10: Agua. Le toca disparar."));
    EXPECT_EQ(C()->Partida().TurnoActual, 1);
    Pulsar(S(), 1, 1);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("No es su turno de jugar."));
    Disparo(C(), S(), 10, 10);
    EXPECT_EQ(sonidosServidor, (QStringList{"1:Agua.wav", "1:Agua.wav"}));
    EXPECT_EQ(sonidosCliente, (QStringList{"1:Agua.wav", "1:Agua.wav"}));

    // The server sinks the whole fleet, hit after hit.
    sonidosCliente.clear();
    const auto celdas = CeldasFlota();
    for (size_t i = 0; i + 1 < celdas.size(); ++i) Disparo(S(), C(), celdas[i].first, celdas[i].second);
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(1, 1), QStringLiteral("impacto"));
    EXPECT_EQ(Controles(S()).FG1->ColorTextoCelda(1, 1), bar::ColorRojo);
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(2, 6), QStringLiteral("Agua"));  // around the carrier
    EXPECT_EQ(Controles(S()).FG1->ColorTextoCelda(2, 6), bar::ColorAzul);
    EXPECT_EQ(ControlesBAR(C()).FG2->TextoCelda(1, 1), QStringLiteral("*"));
    EXPECT_EQ(sonidosServidor.size(), 2);  // the side that fires hears only water
    EXPECT_EQ(sonidosCliente.mid(0, 6), (QStringList{"1:Impacto.wav", "1:Impacto.wav", "1:Impacto.wav", "1:Impacto.wav",
                                                     "1:Impacto.wav", "2:Hundido.wav"}));
    EXPECT_EQ(sonidosCliente.count(QStringLiteral("2:Hundido.wav")), 6);

    d.dialogosServidor.Agregar(Caja(QStringLiteral("¡Enhorabuena, ha conseguido destruir todos los barcos enemigos!"),
                                    QStringLiteral("Ha ganado")));
    d.dialogosCliente.Agregar(Caja(NombreFijo(QStringLiteral("Ana")) +
                                       QStringLiteral(" ha destruído todos sus barcos.\r\nPulse sobre el tablero para "
                                                      "continuar."),
                                   QStringLiteral("Ha perdido")));
    Pulsar(S(), celdas.back().first, celdas.back().second);
    ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().PartidaTerminada && !d.dialogosCliente.Pendientes(); }));
    EXPECT_TRUE(S()->Partida().PartidaTerminada);
    EXPECT_EQ(LineasLog(*S()).last(), QStringLiteral("Haga click en el tablero para continuar"));
    EXPECT_EQ(S()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(C()->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));

    // Both play again; the winner fires first.
    const QString marcador =
        QStringLiteral("Marcador actual: \r\nAna  1 : Luis 0\r\nComenzará jugando Ana. Coloque sus barcos.");
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("¿Desea jugar otra partida?"), Titulo, Botones::SiNo, Respuesta::Si));
    Pulsar(S(), 5, 5);
    d.dialogosCliente.Agregar(Caja(QStringLiteral("¿Desea jugar otra partida?"), Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosCliente.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    d.dialogosServidor.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
    ASSERT_TRUE(EsperarHasta([&] { return C()->Partida().Seguir[0]; }));
    Pulsar(C(), 5, 5);
    ASSERT_TRUE(EsperarHasta([&] { return !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes(); }));
    for (FormBAR* v : {S(), C()}) {
        EXPECT_TRUE(v->Reglas().Colocando());
        EXPECT_FALSE(v->Partida().PartidaTerminada);
        EXPECT_EQ(v->Partida().TurnoActual, 0);
        EXPECT_EQ(Controles(v).FG1->TextoCelda(1, 1), QString());
        EXPECT_EQ(Controles(v).FG1->TextoCelda(0, 1), QStringLiteral("A"));
        EXPECT_EQ(ControlesBAR(v).FG2->TextoCelda(1, 1), QString());
        EXPECT_EQ(Controles(v).FG1->Fila(), 1);
        EXPECT_EQ(Controles(v).FG1->Columna(), 1);
    }
}

TEST_F(PartidaBAR, SoloConElTecladoYEsperandoSinTurno) {
    Empezar();
    // The client places its fleet with arrows, Enter, Space and Esc, and sends it with T.
    auto tecla = [this](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(Controles(C()).FG1, k, m); };
    auto ir = [&](int c, int r) {
        while (Controles(C()).FG1->Columna() < c) tecla(Qt::Key_Right);
        while (Controles(C()).FG1->Columna() > c) tecla(Qt::Key_Left);
        while (Controles(C()).FG1->Fila() < r) tecla(Qt::Key_Down);
        while (Controles(C()).FG1->Fila() > r) tecla(Qt::Key_Up);
    };
    Controles(C()).FG1->DarFoco();
    tecla(Qt::Key_Up);  // stays off the headers
    EXPECT_EQ(Controles(C()).FG1->Fila(), 1);
    ir(2, 2);
    tecla(Qt::Key_Return);
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("posición inicial fijada"));
    tecla(Qt::Key_Escape);
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("Posición inicial borrada"));
    EXPECT_EQ(C()->Reglas().PosInicio(), (std::array<int, 2>{0, 0}));
    for (size_t i = 0; i < 6; ++i) {
        ir(FlotaNormal[i].c0, FlotaNormal[i].r0);
        tecla(Qt::Key_Space);
        ir(FlotaNormal[i].c1, FlotaNormal[i].r1);
        tecla(Qt::Key_Return);
    }
    tecla(Qt::Key_T);
    EXPECT_EQ(LineasLog(*C()).last(), QStringLiteral("Aún faltan barcos por colocar "));
    EXPECT_TRUE(C()->Reglas().Colocando());
    d.dialogosCliente.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::No));
    ir(1, 9);
    tecla(Qt::Key_Space);
    ir(2, 9);
    tecla(Qt::Key_Space);
    EXPECT_EQ(LineasLog(*C()).last(),
              QStringLiteral("Haga  modificaciones en las posiciones de sus barcos o pulse t cuando haya terminado"));
    d.dialogosCliente.Agregar(Caja(EspereColocar, TituloPrograma));
    tecla(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_FALSE(C()->Reglas().Colocando());
    // The fleet, then "Listo|", which may come in a later text.
    ASSERT_TRUE(EsperarHasta([&] {
        return S()->Reglas().FlotaRecibida() &&
               LineasLog(*S()).contains(
                   QStringLiteral("El otro jugador ha terminado de colocar sus barcos y está esperando."));
    }));

    // Waiting and not on turn: only the status line answers.
    tecla(Qt::Key_Return);
    EXPECT_EQ(Controles(C()).TBEstado->text(), QStringLiteral("No es su turno de jugar."));

    d.dialogosServidor.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(AmbosListos(true), TituloPrograma));
    d.dialogosCliente.Agregar(Caja(AmbosListos(false), TituloPrograma));
    for (const Tramo& t : FlotaNormal) Colocar(S(), t);
    ASSERT_TRUE(EsperarHasta([&] { return C()->Reglas().AmbosListos() && !d.dialogosCliente.Pendientes(); }));
    EXPECT_TRUE(S()->Reglas().AmbosListos());
}

TEST_F(PartidaBAR, QuitarUnBarcoYEnviarLosDosCasiALaVez) {
    Empezar();
    // A click on a ship asks whether to remove it: No keeps it, Yes takes it off.
    Colocar(S(), FlotaNormal[5]);
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("¿Desea quitar ese barco?"), TituloPrograma, Botones::SiNo, Respuesta::No));
    Pulsar(S(), 4, 7);
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(7, 3), QStringLiteral("Destructor"));
    d.dialogosServidor.Agregar(
        Caja(QStringLiteral("¿Desea quitar ese barco?"), TituloPrograma, Botones::SiNo, Respuesta::Si));
    Pulsar(S(), 4, 7);
    EXPECT_EQ(Controles(S()).TBEstado->text(), QStringLiteral("Eliminado Destructor, quedan 7 barcos por colocar."));
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(7, 3), QString());
    EXPECT_EQ(Controles(S()).FG1->TextoCelda(6, 2), QString());
    EXPECT_EQ(ControlesBAR(S()).TBBarcos->toPlainText().count(QStringLiteral("Destructor    (2 Casillas)")), 2);

    // Both fleets placed, the question answered No on both sides.
    for (auto [v, guion] : {std::pair{S(), &d.dialogosServidor}, std::pair{C(), &d.dialogosCliente}}) {
        guion->Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::No));
        for (const Tramo& t : FlotaNormal) Colocar(v, t);
    }
    // The server's T is handled while the client's fleet is still on its way.
    // Which "Listo|" leaves first is not certain: a side whose own went first
    // waits for the other's, the other may find it there already.
    for (auto [guion, mio] : {std::pair{&d.dialogosServidor, true}, std::pair{&d.dialogosCliente, false}}) {
        Paso espera = Caja(EspereColocar, TituloPrograma);
        espera.opcional = true;
        guion->Agregar(espera);
        guion->Agregar(Caja(AmbosListos(mio), TituloPrograma));
    }
    Controles(S()).FG1->DarFoco();
    QCoreApplication::postEvent(Controles(S()).FG1,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t")));
    // A click on the client's carrier while its fleet is being sent is not a placing
    // click: the board sent stays the board placed (no "¿Desea quitar ese barco?").
    const QPointF punto = Controles(C()).FG1->RectanguloCelda(1, 1).center();
    const QPointF global = Controles(C()).FG1->mapToGlobal(punto);
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            Controles(C()).FG1,
            new QMouseEvent(tipo, punto, global, Qt::LeftButton,
                            tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    Controles(C()).FG1->DarFoco();
    QTest::keyClick(Controles(C()).FG1, Qt::Key_T);
    ASSERT_TRUE(EsperarHasta([&] {
        return S()->Reglas().AmbosListos() && C()->Reglas().AmbosListos() && !d.dialogosServidor.Pendientes() &&
               !d.dialogosCliente.Pendientes();
    }));
    EXPECT_TRUE(S()->Reglas().FlotaRecibida());
    EXPECT_TRUE(C()->Reglas().FlotaRecibida());
    QTest::qWait(50);
    EXPECT_EQ(d.dialogosServidor.Vistos().filter(QStringLiteral("Ambos jugadores")).size(), 1);
    EXPECT_EQ(d.dialogosCliente.Vistos().filter(QStringLiteral("Ambos jugadores")).size(), 1);
    // Whichever order, the side that was ready first waited for the other.
    EXPECT_GE(d.dialogosServidor.Vistos().filter(EspereColocar).size() +
                  d.dialogosCliente.Vistos().filter(EspereColocar).size(),
              1);
}

TEST_F(PartidaBAR, ElRivalCierraEnMitadDeLaPartida) {
    Empezar();
    Colocar(S(), FlotaNormal[0]);
    d.dialogosCliente.Agregar(Caja(PreguntaSalir, Titulo, Botones::SiNo, Respuesta::Si));
    d.dialogosServidor.Agregar(Caja(MensajeGuardiaJuego, TituloPrograma));
    C()->close();
    EXPECT_TRUE(EsperarHasta([&] { return d.servidor.isNull(); }));
    EXPECT_EQ(d.cierresServidor, 1);
    EXPECT_EQ(d.cierresCliente, 1);
}

// ---- The client against a bare server that sends what it likes ----

class ClienteBAR : public testing::Test, protected ClienteContraPeer<FormBAR> {
protected:
    // Up to the first turn, the server to start.
    void Empezar() {
        ASSERT_TRUE(Saludar(QStringLiteral("BAR"), {Caja(QStringLiteral("Coloque sus barcos"), TituloPrograma)}));
    }
    // The client's own fleet, sent after the rival's one was stored.
    void ColocarYEnviar() {
        for (size_t i = 0; i < 6; ++i) Colocar(cliente, FlotaNormal[i]);
        dialogos.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
        dialogos.Agregar(Caja(AmbosListos(false), TituloPrograma));
        Colocar(cliente, FlotaNormal[6]);
        ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Listo|")));
        ASSERT_TRUE(cliente->Reglas().AmbosListos());
    }
    void Enviar(const QString& texto) {
        peer.Enviar(texto);
        QTest::qWait(30);
    }
    // Sends a text and waits until the client has handled an arrival after it
    // (a short text sent at once comes in one arrival).
    bool EnviarYAtender(const QString& texto) {
        const int antes = llegadas_;
        peer.Enviar(texto);
        return EsperarHasta([&] { return llegadas_ > antes; });
    }

    ~ClienteBAR() override { QObject::disconnect(contador_); }

private:
    // Counted after the window has handled each arrival: it connected first.
    int llegadas_ = 0;
    QMetaObject::Connection contador_ =
        QObject::connect(&Controles(cliente).Winsock1, &Conexion::DatosLlegados, [this] { ++llegadas_; });
};

const QString FlotaRival =
    QStringLiteral("Datos|") +
    QString::fromStdString(quintaval::bar::pruebas::Grupos(quintaval::bar::pruebas::GruposNormales()));

TEST_F(ClienteBAR, FlotaPartidaPorLaRedYListoEnElMismoTexto) {
    Empezar();
    Enviar(FlotaRival.left(17));
    EXPECT_FALSE(cliente->Reglas().FlotaRecibida());
    Enviar(FlotaRival.mid(17) + QStringLiteral("Listo|"));
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Reglas().FlotaRecibida(); }));
    EXPECT_TRUE(LineasLog(*cliente).contains(OtroEsperando));
    // A second fleet changes nothing.
    auto otra = quintaval::bar::pruebas::GruposNormales();
    otra[6] = {17, 9, 9, 10, 9};
    Enviar(QStringLiteral("Datos|") + QString::fromStdString(quintaval::bar::pruebas::Grupos(otra)));
    EXPECT_EQ(cliente->Reglas().TableroEnemigo()[1][9], 17);
    EXPECT_EQ(cliente->Reglas().TableroEnemigo()[9][9], 0);
    ColocarYEnviar();
    const QString enviado = peer.Recibido();
    EXPECT_TRUE(enviado.contains(FlotaRival + QStringLiteral("Listo|")) ||
                (enviado.contains(FlotaRival) && enviado.endsWith(QStringLiteral("Listo|"))));
}

TEST_F(ClienteBAR, UnaFlotaMalaMuestraElErrorUnaVezYNoGuardaNada) {
    Empezar();
    auto mala = quintaval::bar::pruebas::GruposNormales();
    mala[0] = {11, 1, 1, 4, 1};  // a carrier of four cells
    const QString d = QString::fromStdString(quintaval::bar::pruebas::Grupos(mala));
    dialogos.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::No));
    for (const Tramo& t : FlotaNormal) Colocar(cliente, t);
    Paso error = Caja(QStringLiteral("Error. Datos actuales: ") + d, TituloPrograma);
    error.soloPrincipio = true;
    // T pressed while the box is open: the fleet is still being received.
    error.alAbrir = [this] {
        QCoreApplication::postEvent(Controles(cliente).FG1,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t")));
    };
    dialogos.Agregar(error);
    dialogos.Agregar(Caja(QStringLiteral("Espere un momento, está recibiendo la posición de los barcos enemigos, pulse "
                                         "t cuando desee volver a intentar enviar los barcos."),
                          TituloPrograma));
    Controles(cliente).FG1->DarFoco();
    Enviar(QStringLiteral("Datos|") + d + QStringLiteral("Listo|"));
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    QTest::qWait(30);
    EXPECT_FALSE(cliente->Reglas().FlotaRecibida());
    EXPECT_FALSE(cliente->Reglas().Recibiendo());
    EXPECT_TRUE(cliente->Reglas().Colocando());
    for (const auto& columna : cliente->Reglas().TableroEnemigo())
        for (int v : columna) EXPECT_EQ(v, 0);
    // Afterwards T sends the fleet; the rival's "Listo|" came without a good
    // fleet, so this side waits for one.
    dialogos.Agregar(Caja(EspereColocar, TituloPrograma));
    QTest::keyClick(Controles(cliente).FG1, Qt::Key_T);
    EXPECT_TRUE(peer.EsperarTexto(QStringLiteral("Listo|")));
    EXPECT_FALSE(cliente->Reglas().Colocando());
    EXPECT_FALSE(cliente->Reglas().AmbosListos());
}

// "Listo|" with no fleet does not open the firing against an empty sea: the
// side that sends its own then waits, and the fleet, when it comes, ends the wait.
TEST_F(ClienteBAR, ListoSinFlotaEsperaALaFlota) {
    Empezar();
    ASSERT_TRUE(EnviarYAtender(QStringLiteral("Listo|")));
    EXPECT_FALSE(LineasLog(*cliente).contains(OtroEsperando));
    for (size_t i = 0; i < 6; ++i) Colocar(cliente, FlotaNormal[i]);
    dialogos.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, Respuesta::Si));
    dialogos.Agregar(Caja(EspereColocar, TituloPrograma));
    Colocar(cliente, FlotaNormal[6]);
    ASSERT_TRUE(peer.EsperarTexto(QStringLiteral("Listo|")));
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_EQ(cliente->Reglas().FaseActual(), bar::Fase::Esperando);

    dialogos.Agregar(Caja(AmbosListos(false), TituloPrograma));
    peer.Enviar(FlotaRival);
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Reglas().AmbosListos() && !dialogos.Pendientes(); }));
    EXPECT_EQ(cliente->Reglas().TableroEnemigo()[1][1], 11);
    EXPECT_TRUE(ControlesBAR(cliente).TBBarcos->toPlainText().startsWith(QStringLiteral("Estado de los barcos")));
}

// Bad fleets sent while the error box of the first one is open go to the log,
// while placing and while waiting; T still waits until that box is closed, and
// a good fleet afterwards is taken.
class ClienteBARFlotasMalas : public ClienteBAR, public testing::WithParamInterface<bool> {};

TEST_P(ClienteBARFlotasMalas, UnaSolaCajaYLasDemasEnElRegistro) {
    const bool esperando = GetParam();
    Empezar();
    for (size_t i = 0; i < 6; ++i) Colocar(cliente, FlotaNormal[i]);
    dialogos.Agregar(Caja(PreguntaTerminado, Titulo, Botones::SiNo, esperando ? Respuesta::Si : Respuesta::No));
    if (esperando) dialogos.Agregar(Caja(EspereColocar, TituloPrograma));
    Colocar(cliente, FlotaNormal[6]);
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    ASSERT_EQ(cliente->Reglas().Colocando(), !esperando);

    // Three fleets, each wrong in its own way.
    QStringList malas;
    for (const std::array<int, 5>& grupo :
         {std::array{11, 1, 1, 4, 1}, std::array{11, 1, 1, 1, 5}, std::array{11, 0, 1, 4, 1}}) {
        auto g = quintaval::bar::pruebas::GruposNormales();
        g[0] = grupo;
        malas << QString::fromStdString(quintaval::bar::pruebas::Grupos(g));
    }
    const QString prefijo = QStringLiteral("Error. Datos actuales: ");
    const auto registrada = [&](const QString& d) {
        return !LineasLog(*cliente)
                    .filter(QRegularExpression(u'^' + QRegularExpression::escape(prefijo + d)))
                    .isEmpty();
    };
    bool teclaT = false;
    Paso error = Caja(prefijo + malas[0], TituloPrograma);
    error.soloPrincipio = true;
    error.alAbrir = [&] {
        peer.Enviar(QStringLiteral("Datos|") + malas[1]);
        peer.Enviar(QStringLiteral("Datos|") + malas[2]);
    };
    error.esperarHasta = [&] {
        if (!registrada(malas[1]) || !registrada(malas[2])) return false;
        if (esperando) return true;
        // T while the first box is still open: the fleet is still being received.
        if (!teclaT) {
            teclaT = true;
            QCoreApplication::postEvent(Controles(cliente).FG1, new QKeyEvent(QEvent::KeyPress, Qt::Key_T,
                                                                              Qt::NoModifier, QStringLiteral("t")));
        }
        return !dialogos.Pendientes();
    };
    dialogos.Agregar(error);
    if (!esperando)
        dialogos.Agregar(Caja(QStringLiteral("Espere un momento, está recibiendo la posición de los barcos enemigos, "
                                             "pulse t cuando desee volver a intentar enviar los barcos."),
                              TituloPrograma));
    Controles(cliente).FG1->DarFoco();
    peer.Enviar(QStringLiteral("Datos|") + malas[0]);
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_EQ(dialogos.Vistos().filter(prefijo).size(), 1);
    EXPECT_FALSE(cliente->Reglas().Recibiendo());
    EXPECT_FALSE(cliente->Reglas().FlotaRecibida());
    EXPECT_EQ(cliente->Reglas().Colocando(), !esperando);

    // Once the box is closed a good fleet is taken.
    if (esperando) dialogos.Agregar(Caja(AmbosListos(false), TituloPrograma));
    peer.Enviar(FlotaRival + QStringLiteral("Listo|"));
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Reglas().FlotaRecibida() && !dialogos.Pendientes(); }));
    EXPECT_EQ(cliente->Reglas().AmbosListos(), esperando);
    if (!esperando) {
        EXPECT_TRUE(EsperarHasta([&] { return LineasLog(*cliente).contains(OtroEsperando); }));
    }
}

INSTANTIATE_TEST_SUITE_P(ClienteBAR, ClienteBARFlotasMalas, testing::Bool(), [](const testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "Esperando" : "Colocando");
});

// A fleet cut short and never finished, then a whole one with its readiness:
// the fragment is dropped and the whole fleet counts.
TEST_F(ClienteBAR, UnaFlotaIncompletaNoEstropeaLaFlotaEnteraQueLaSigue) {
    Empezar();
    ASSERT_TRUE(EnviarYAtender(FlotaRival.left(20)));
    EXPECT_FALSE(cliente->Reglas().FlotaRecibida());
    ASSERT_TRUE(EnviarYAtender(FlotaRival + QStringLiteral("Listo|")));
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Reglas().FlotaRecibida(); }));
    EXPECT_EQ(cliente->Reglas().TableroEnemigo()[1][9], 17);
    const QStringList log = LineasLog(*cliente);
    EXPECT_TRUE(log.contains(QStringLiteral("Se ha descartado un mensaje incompleto del otro jugador.")))
        << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(OtroEsperando));
    EXPECT_TRUE(log.filter(QStringLiteral("Error.")).isEmpty());
}

TEST_F(ClienteBAR, LosDisparosDelRivalSoloCuentanEnSuTurnoYElUltimoConHaganado) {
    Empezar();
    Enviar(FlotaRival + QStringLiteral("Listo|"));
    ColocarYEnviar();
    // Malformed or out-of-range reports change nothing.
    for (const char* t : {"Jug|", "Jug|)", "Jug|))", "Jug|))X", "Jug|(*I", "Jug|)3I", "Jug|\xc3\xa9)I"})
        Enviar(QString::fromUtf8(t));
    EXPECT_EQ(cliente->Reglas().CasillasPropiasIntactas(), 22);
    EXPECT_EQ(cliente->Partida().TurnoActual, 0);
    // A hit on a cell with no own ship changes nothing either.
    Enviar(QStringLiteral("Jug|22I"));
    EXPECT_EQ(ControlesBAR(cliente).FG2->TextoCelda(10, 10), QString());
    EXPECT_EQ(cliente->Partida().TurnoActual, 0);

    // Everything but the last cell, some reports joined in one text.
    const auto celdas = CeldasFlota();
    QString junto;
    for (size_t i = 0; i + 1 < celdas.size(); ++i) {
        junto += QString::fromStdString(bar::CodificarDisparo(celdas[i].first, celdas[i].second, true));
        if (i % 3 == 2) {
            Enviar(junto);
            junto.clear();
        }
    }
    Enviar(junto);
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Reglas().CasillasPropiasIntactas() == 1; }));
    EXPECT_EQ(ControlesBAR(cliente).FG2->TextoCelda(1, 1), QStringLiteral("*"));
    EXPECT_TRUE(LineasLog(*cliente).contains(
        QStringLiteral("Disparo enemigo  en D7: Impacto en un Destructor, barco hundido.")));
    // The audio device is missing or the files are: said once, the game goes on.
    EXPECT_EQ(LineasLog(*cliente).count(FormBAR::AvisoSinSonido()), 1);

    // A "Haganado|" with ships still afloat is not believed.
    Enviar(QStringLiteral("Haganado|"));
    EXPECT_FALSE(cliente->Partida().PartidaTerminada);

    Paso perdido = Caja(NombreFijo(QStringLiteral("Rival")) +
                            QStringLiteral(" ha destruído todos sus barcos.\r\nPulse sobre el tablero para continuar."),
                        QStringLiteral("Ha perdido"));
    perdido.alAbrir = [this] { EXPECT_TRUE(cliente->Partida().PartidaTerminada); };
    dialogos.Agregar(perdido);
    const auto ultima = celdas.back();
    Enviar(QString::fromStdString(bar::CodificarDisparo(ultima.first, ultima.second, true)) +
           QStringLiteral("Haganado|"));
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_EQ(cliente->Partida().MediosPuntos, (std::array<int, 2>{2, 0}));
    // The defeat came first: the last hit is not drawn.
    EXPECT_EQ(ControlesBAR(cliente).FG2->TextoCelda(ultima.second, ultima.first), QStringLiteral("D"));
    EXPECT_EQ(Controles(cliente).TBMensajes->toPlainText(), QString());
}
