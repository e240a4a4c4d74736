// Two chess windows over loopback TCP, played through the grid as a user would:
// what the window tests share.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "games/ajedrez/controles_aje.h"
#include "games/ajedrez/form_aje.h"
#include "platform/ficheros.h"
#include "platform/rejilla.h"
#include "platform/texto.h"
#include "support/disco_pequeno.h"
#include "support/dos_ventanas.h"
#include "support/tuberia.h"

using namespace quintaval;
using namespace quintaval::pruebas;
using ajedrez::Casilla;

namespace {

const QString App = TituloAplicacion;
const QString Ganado = QStringLiteral("Ha ganado la partida, pulse en el tablero para continuar.");
const QString Perdido = QStringLiteral("Ha perdido la partida. Pulse sobre el tablero para continuar.");
const QString PreguntaOtra = QStringLiteral("¿Desea jugar otra partida?");
const QString PreguntaTablas =
    QStringLiteral("El otro jugador le propone terminar la partida en tablas. ¿Acepta su propuesta?");
const QString TituloTablas = QStringLiteral("Quintaval - ajedrez");
const QString Filtro = QStringLiteral("Notación FEN (*.fen);;Todos los archivos (*.*)");
const QString PreguntaBandos = QStringLiteral("¿Quién juega con blancas?: 1=Yo, 2=El otro jugador");

inline VentanaJuego* NuevoAje(const Servicios& s) { return new FormAje(s); }

inline FormAje* Aje(const QPointer<VentanaJuego>& v) { return static_cast<FormAje*>(v.data()); }

inline Casilla Sq(const char* nombre) { return {int16_t(nombre[0] - 'a' + 1), int16_t(nombre[1] - '0')}; }

inline ajedrez::Celda CeldaDe(FormAje* v, const char* casilla) {
    return ajedrez::CeldaDeCasilla(Sq(casilla), ControlesAje(v).TableroGirado);
}

inline QString TextoEn(FormAje* v, const char* casilla) {
    const ajedrez::Celda c = CeldaDe(v, casilla);
    return Controles(v).FG1->TextoCelda(c.Fila, c.Columna);
}

inline void Pulsar(FormAje* v, const char* casilla) {
    const ajedrez::Celda c = CeldaDe(v, casilla);
    QTest::mouseClick(Controles(v).FG1, Qt::LeftButton, {},
                      Controles(v).FG1->RectanguloCelda(c.Fila, c.Columna).center());
}

inline QString Jugadas(FormAje* v) { return ControlesAje(v).TBJugadas->toPlainText(); }

// A player's score as the score box shows it.
inline QString Puntos(FormAje* v, int jugador) { return Q(TextoPuntos(v->Partida().MediosPuntos[size_t(jugador)])); }

inline QString Marcador(const QString& s, const QString& ms, const QString& c, const QString& mc,
                        const QString& empieza) {
    return QStringLiteral("Marcador actual: \r\n%1  %2 : %3 %4\r\nComenzará jugando %5").arg(s, ms, c, mc, empieza);
}

// Ana serves, Luis connects; who has White is agreed, the server settling it with
// the client's answer already in.
class PartidaAje : public testing::Test {
protected:
    DosVentanas d{NuevoAje};
    FormAje* S() { return Aje(d.servidor); }
    FormAje* C() { return Aje(d.cliente); }

    void Empezar(bool blancasServidor) {
        d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
        d.dialogosServidor.Agregar(
            Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
        Paso turno = Pregunta(S()->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"),
                              blancasServidor ? QStringLiteral("1") : QStringLiteral("2"));
        turno.esperarHasta = [this] { return S()->Eleccion()[1] != -1; };
        d.dialogosServidor.Agregar(turno);
        d.GuionCliente(QStringLiteral("Luis"), blancasServidor ? QStringLiteral("2") : QStringLiteral("1"));
        if (!blancasServidor) {
            d.dialogosCliente.Agregar(
                Caja(NombreFijo(QStringLiteral("Luis")) + QStringLiteral(",  realice su primer movimiento."), App));
        }
        ASSERT_TRUE(d.Conectar());
        ASSERT_TRUE(
            EsperarHasta([this] { return !d.dialogosCliente.Pendientes() && !d.dialogosServidor.Pendientes(); }));
    }

    // A move by clicks; waits until the other board shows the piece on its target.
    void Mover(FormAje* quien, FormAje* otro, const char* desde, const char* hasta) {
        Pulsar(quien, desde);
        Pulsar(quien, hasta);
        const QString pieza = TextoEn(quien, hasta);
        ASSERT_FALSE(pieza.isEmpty()) << desde << "-" << hasta << ": "
                                      << Controles(quien).TBEstado->text().toStdString();
        ASSERT_TRUE(EsperarHasta([&] { return TextoEn(otro, hasta) == pieza && TextoEn(otro, desde).isEmpty(); }))
            << desde << "-" << hasta;
    }

    // Ana offers the position under that name, Luis agrees, and Ana answers who has White.
    void GuionReanudar(const QString& fichero, const QString& blancas) {
        d.dialogosServidor.Agregar(Caja(QStringLiteral("Se ha enviado a ") + NombreFijo(QStringLiteral("Luis")) +
                                            QStringLiteral(" un mensaje preguntándole si desea continuar jugando "
                                                           "contra usted la partida ") +
                                            fichero +
                                            QStringLiteral(". Si responde que sí, se cargará automáticamente la "
                                                           "partida."),
                                        App));
        d.dialogosCliente.Agregar(Caja(NombreFijo(QStringLiteral("Ana")) +
                                           QStringLiteral(" desea reanudar la partida ") + fichero +
                                           QStringLiteral(" . ¿Quiere usted también continuar jugando esa partida?"),
                                       QStringLiteral("Reanudar partida"), Botones::SiNo, Respuesta::Si));
        d.dialogosServidor.Agregar(
            Pregunta(PreguntaBandos, QStringLiteral("Asignación de bandos"), QString(), blancas));
    }

    // Ana opens a position file holding `linea` and both boards take it; Ana answers who has White.
    void ReanudarFichero(const QString& ruta, const QByteArray& linea, const QString& blancas) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linea);
        f.close();
        d.dialogosServidor.Agregar(
            DialogoFichero(TipoPaso::Abrir,
                           {QStringLiteral("Abrir partida "), Filtro, FormAje::CarpetaPorDefecto(), QString()}, ruta));
        GuionReanudar(QFileInfo(ruta).fileName(), blancas);
        ControlesAje(S()).MnuArcAbr->trigger();
        ASSERT_TRUE(EsperarHasta([this] {
            return !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes() &&
                   LineasLog(*C()).filter(QStringLiteral("Posición cargada.")).size() == 1;
        }));
    }

    // Luis, on turn, accepts mate.
    void MateAceptado() {
        d.dialogosCliente.Agregar(Caja(Perdido, App));
        d.dialogosServidor.Agregar(
            Caja(NombreFijo(QStringLiteral("Luis")) + QStringLiteral(" se ha declarado en jaque mate."), App));
        d.dialogosServidor.Agregar(Caja(Ganado, App));
        ControlesAje(C()).MnuOpcJaq->trigger();
        Terminadas();
    }

    // Luis offers a draw on his turn and Ana takes it.
    void TablasAceptadas() {
        d.dialogosServidor.Agregar(Caja(PreguntaTablas, TituloTablas, Botones::SiNo, Respuesta::Si));
        d.dialogosServidor.Agregar(
            Caja(QStringLiteral("La partida termina en tablas, pulse en el tablero para continuar."), App));
        d.dialogosCliente.Agregar(Caja(QStringLiteral("El otro jugador ha aceptado su propuesta. La partida termina "
                                                      "en tablas, pulse en el tablero para continuar."),
                                       App));
        ControlesAje(C()).MnuOpcSol->trigger();
        Terminadas();
    }

    void Terminadas() {
        ASSERT_TRUE(EsperarHasta([this] {
            return S()->Partida().PartidaTerminada && C()->Partida().PartidaTerminada &&
                   !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes();
        }));
    }

    // Both ask for another game; the server's click first.
    void OtraPartida(const QString& marcador) {
        d.dialogosServidor.Agregar(Caja(PreguntaOtra, QStringLiteral("Ajedrez"), Botones::SiNo, Respuesta::Si));
        Pulsar(S(), "e4");
        ASSERT_TRUE(EsperarHasta([this] { return C()->Partida().Seguir[0]; }));
        d.dialogosCliente.Agregar(Caja(PreguntaOtra, QStringLiteral("Ajedrez"), Botones::SiNo, Respuesta::Si));
        d.dialogosCliente.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
        d.dialogosServidor.Agregar(Caja(marcador, QStringLiteral("Nueva partida")));
        Pulsar(C(), "e4");
        ASSERT_TRUE(EsperarHasta([this] {
            return !S()->Partida().PartidaTerminada && !C()->Partida().PartidaTerminada &&
                   !d.dialogosServidor.Pendientes() && !d.dialogosCliente.Pendientes();
        }));
    }
};

}  // namespace
