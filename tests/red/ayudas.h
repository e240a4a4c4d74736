#pragma once

#include <QSysInfo>

#include "games/tres_en_raya/form_ter.h"
#include "support/dos_ventanas.h"

namespace quintaval::pruebas {

inline VentanaJuego* NuevoTER(const Servicios& s) { return new FormTER(s); }

inline const QString PreguntaDireccion = QStringLiteral("¿Con qué ordenador desea conectar? Introduzca su IP: ");
inline const QString TituloConectar = QStringLiteral("Conectar");
inline const QString OtraDireccion = QStringLiteral("Otra dirección…");
// What a listening window of this machine calls itself on the network.
inline const QString NombreAnunciado = QStringLiteral("Quintaval en ") + QSysInfo::machineHostName();

// The list "CONECTAR" shows around the servers found.
inline const OpcionesLista OpcionesServidores{
    TituloConectar,
    QStringLiteral("Se han encontrado en la red local estos ordenadores esperando a otro jugador. Elija con cuál "
                   "desea conectar:"),
    {QStringLiteral("Nombre"), QStringLiteral("Equipo"), QStringLiteral("Dirección")},
    QStringLiteral("Conectar"),
    OtraDireccion};

// The list with these rows when it opens, answered with `eleccion`.
inline Paso ListaServidores(std::vector<QStringList> filas, const QString& eleccion) {
    return ListaDeEleccion(OpcionesServidores, std::move(filas), eleccion);
}

// The server's side of the handshake: accepts, is "Ana" and says it starts.
inline void GuionServidor(DosVentanas& d) {
    d.dialogosServidor.Agregar(Caja(PreguntaSolicitud, TituloSolicitud, Botones::AceptarCancelar));
    d.dialogosServidor.Agregar(
        Pregunta(PreguntaNombre, TituloNombre, QStringLiteral("Servidor"), QStringLiteral("Ana")));
    d.dialogosServidor.Agregar(
        Pregunta(d.servidor->Textos().PreguntaPrimerTurno, TituloTurno, QStringLiteral("3"), QStringLiteral("1")));
}

// Both windows know who starts.
inline bool Saludados(DosVentanas& d, int ms = 5000) {
    return EsperarHasta(
        [&d] {
            return d.servidor && d.cliente && d.servidor->Partida().PrimerTurnoResuelto &&
                   d.cliente->Partida().PrimerTurnoResuelto;
        },
        ms);
}

}  // namespace quintaval::pruebas
