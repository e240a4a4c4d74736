#include "support/dos_ventanas.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>

namespace quintaval::pruebas {

int PuertoLibre() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool EsperarHasta(const std::function<bool()>& condicion, int ms) { return QTest::qWaitFor(condicion, ms); }

Servicios ServiciosPrueba(Programa& programa, Dialogos& dialogos, std::function<void(bool)> alCerrar,
                          Descubrimiento* red) {
    Servicios s;
    s.Valores = &programa;
    s.Cajas = &dialogos;
    s.RedLocal = red;
    s.AlCerrar = std::move(alCerrar);
    return s;
}

QStringList LineasLog(const VentanaJuego& v) {
    QStringList lineas = v.TBMensajes->toPlainText().split(u'\n');
    if (!lineas.isEmpty() && lineas.front().isEmpty()) lineas.pop_front();
    return lineas;
}

DosVentanas::DosVentanas(Fabrica fabricaServidor, Fabrica fabricaCliente, Descubrimiento* red,
                         Descubrimiento* redCliente) {
    if (!redCliente) redCliente = red;
    if (!fabricaCliente) fabricaCliente = fabricaServidor;
    const int puerto = PuertoLibre();
    programaServidor.EsServidor = true;
    programaServidor.Puerto = puerto;
    programaCliente.EsServidor = false;
    programaCliente.Puerto = puerto;
    servidor = fabricaServidor(
        ServiciosPrueba(programaServidor, dialogosServidor, [this](bool) { ++cierresServidor; }, red));
    cliente =
        fabricaCliente(ServiciosPrueba(programaCliente, dialogosCliente, [this](bool) { ++cierresCliente; }, redCliente));
    servidor->show();
    cliente->show();
}

DosVentanas::~DosVentanas() {
    delete servidor;
    delete cliente;
    EXPECT_FALSE(dialogosServidor.Pendientes()) << "el servidor no mostró todos los diálogos previstos";
    EXPECT_FALSE(dialogosCliente.Pendientes()) << "el cliente no mostró todos los diálogos previstos";
}

void DosVentanas::GuionSaludo(const QString& nombreServidor, const QString& turnoServidor,
                              const QString& nombreCliente, const QString& turnoCliente) {
    const QString preguntaTurno = servidor->Textos().PreguntaPrimerTurno;
    dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    dialogosServidor.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), nombreServidor));
    dialogosServidor.Agregar(Pregunta(preguntaTurno, TituloTurno, QStringLiteral("3"), turnoServidor));
    GuionCliente(nombreCliente, turnoCliente);
}

void DosVentanas::GuionCliente(const QString& nombre, const QString& turno) {
    dialogosCliente.Agregar(Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Cliente"), nombre));
    dialogosCliente.Agregar(Pregunta(cliente->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), turno));
}

bool DosVentanas::Conectar() {
    QTest::mouseClick(cliente->CBConLocal, Qt::LeftButton);
    return EsperarHasta([this] {
        return servidor && cliente && servidor->PrimerTurnoResuelto() && cliente->PrimerTurnoResuelto();
    });
}

PeerCrudo::PeerCrudo() { AdoptarSocket(new QTcpSocket); }

void PeerCrudo::AdoptarSocket(QTcpSocket* socket) {
    socket_.reset(socket);
    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                     [this] { recibido_ += QString::fromUtf8(socket_->readAll()); });
}

bool PeerCrudo::Conectar(int puerto) {
    socket_->connectToHost(QHostAddress::LocalHost, quint16(puerto));
    return EsperarHasta([this] { return socket_->state() == QAbstractSocket::ConnectedState; });
}

void PeerCrudo::Enviar(const QString& texto) {
    socket_->write(texto.toUtf8());
    socket_->flush();
}

bool PeerCrudo::EsperarTexto(const QString& texto, int ms) {
    return EsperarHasta([&] { return recibido_.contains(texto); }, ms);
}

}  // namespace quintaval::pruebas
