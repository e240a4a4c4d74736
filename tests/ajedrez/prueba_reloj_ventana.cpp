// The clocks' box changes only when the clocks' text does.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "games/ajedrez/form_aje.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

TEST(RelojesAje, UnPasoQueNoCambiaLosRelojesDejaSuCajaComoEstaba) {
    Programa programa{false, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("ajedrez"));
    FormAje ventana(ServiciosPrueba(programa, dialogos));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.TBReloj->selectAll();
    ASSERT_TRUE(ventana.TBReloj->hasSelectedText());
    // The clocks' display comes round with the same text.
    ventana.Timer1->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ventana.Timer1->isActive(); }));
    EXPECT_EQ(ventana.TBReloj->text(), QStringLiteral("00:00 / 00:00"));
    EXPECT_EQ(ventana.TBReloj->selectedText(), QStringLiteral("00:00 / 00:00"));
    EXPECT_FALSE(dialogos.Pendientes());
}
