/*
 * Checks that a game outside the usual set works from its descriptor alone. The first test
 * registers it and opens it from the launcher's list; the second skips registration and links two
 * windows made by the descriptor's factory.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "juego_eco.h"
#include "launcher/lanzador.h"
#include "marco/controles.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

TEST(SextoJuego, SeRegistraYApareceUltimoEnLaListaDeJuegos) {
    // Done before the launcher is built, so that its list can include the game.
    RegistrarJuego(DescriptorEco());
    Programa p{true, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("lanzador"));
    Lanzador l(ServiciosPrueba(p, dialogos));
    l.MostrarForm2();
    QListWidget* lista = l.VentanaJuegos()->List1;
    // At least one other game must be listed, or being last would prove nothing.
    ASSERT_GE(lista->count(), 2);
    EXPECT_EQ(lista->item(lista->count() - 1)->text(), QStringLiteral("Eco"));

    // Chosen from the list, it opens its own window.
    lista->setCurrentRow(lista->count() - 1);
    QTest::keyClick(lista, Qt::Key_Return);
    ASSERT_TRUE(l.JuegoAbierto());
    EXPECT_EQ(l.JuegoAbierto()->windowTitle(), QStringLiteral("QUINTAVAL - Eco"));
    EXPECT_TRUE(qobject_cast<VentanaEco*>(l.JuegoAbierto()));
}

TEST(SextoJuego, SaludoYUnMensajeEntreDosVentanas) {
    DosVentanas d{DescriptorEco().Crear};
    d.GuionSaludo(QStringLiteral("Ana"), QStringLiteral("1"), QStringLiteral("Luis"), QStringLiteral("2"));
    ASSERT_TRUE(d.Conectar());
    EXPECT_EQ(d.servidor->Partida().TurnoActual, 0);
    EXPECT_EQ(d.cliente->windowTitle(), QStringLiteral("Luis - Eco"));

    // Split by TCP or not, the message reaches the other game once and whole.
    Controles(d.cliente).EnviarMensaje(QStringLiteral("Eco|hola"));
    // DosVentanas is not specific to this game, so the cast is needed to reach Recibidos.
    auto* servidor = qobject_cast<VentanaEco*>(d.servidor.data());
    ASSERT_TRUE(servidor);
    ASSERT_TRUE(EsperarHasta([&] { return !servidor->Recibidos.isEmpty(); }));
    EXPECT_EQ(servidor->Recibidos, QStringList{QStringLiteral("hola")});
    EXPECT_TRUE(LineasLog(*servidor).contains(QStringLiteral("Eco: hola")));
}
