// The clocks' box: it changes only when the clocks' text does, and a new time
// copied digit by digit looks as the line edit would draw it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "games/ajedrez/controles_aje.h"
#include "games/ajedrez/form_aje.h"
#include "games/ajedrez/visor_reloj.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

TEST(RelojesAje, UnPasoQueNoCambiaLosRelojesDejaSuCajaComoEstaba) {
    Programa programa{false, PuertoLibre(), {}};
    DialogosGuion dialogos(QStringLiteral("ajedrez"));
    FormAje ventana(ServiciosPrueba(programa, dialogos));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ControlesAje(&ventana).TBReloj->selectAll();
    ASSERT_TRUE(ControlesAje(&ventana).TBReloj->hasSelectedText());
    // The clocks' display comes round with the same text.
    ControlesAje(&ventana).Timer1->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ControlesAje(&ventana).Timer1->isActive(); }));
    EXPECT_EQ(ControlesAje(&ventana).TBReloj->text(), QStringLiteral("00:00 / 00:00"));
    EXPECT_EQ(ControlesAje(&ventana).TBReloj->selectedText(), QStringLiteral("00:00 / 00:00"));
    EXPECT_FALSE(dialogos.Pendientes());
}

namespace {

// What the screen holds where the widget is, as last painted.
QImage EnPantalla(QWidget& w) {
    QCoreApplication::sendPostedEvents(w.window(), QEvent::UpdateRequest);
    const QPoint p = w.mapTo(w.window(), QPoint(0, 0));
    return w.screen()->grabWindow(w.window()->winId(), p.x(), p.y(), w.width(), w.height()).toImage();
}

}  // namespace

TEST(VisorReloj, CadaHoraSeVeComoEnUnaCajaDeTextoYSoloSeCopianLasCifrasQueCambian) {
    QWidget ventana;
    auto* columna = new QVBoxLayout(&ventana);
    auto* visor = new VisorReloj;
    auto* referencia = new QLineEdit;
    for (QLineEdit* caja : {static_cast<QLineEdit*>(visor), referencia}) {
        caja->setReadOnly(true);
        caja->setAlignment(Qt::AlignCenter);
        caja->setFocusPolicy(Qt::ClickFocus);
        caja->setMinimumWidth(220);
        columna->addWidget(caja);
    }
    visor->Mostrar(QStringLiteral("00:00 / 00:00"));
    referencia->setText(QStringLiteral("00:00 / 00:00"));
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ASSERT_EQ(visor->size(), referencia->size());

    // Seconds, minutes, both clocks, times set by hand, and shapes that change.
    const char* const horas[] = {"00:00 / 00:01",  "00:00 / 00:02", "00:00 / 00:09", "00:00 / 00:10",  "00:00 / 00:59",
                                 "00:00 / 01:00",  "00:01 / 01:00", "59:59 / 01:00", "61:00 / 100:00", "61:01 / 100:00",
                                 "61:02 / 100:09", "00:00 / 00:00", "00:00 / 00:01"};
    int copiadas = 0;
    for (const char* hora : horas) {
        visor->Mostrar(QString::fromLatin1(hora));
        referencia->setText(QString::fromLatin1(hora));
        EXPECT_EQ(visor->text(), QString::fromLatin1(hora));
        EXPECT_EQ(EnPantalla(*visor), EnPantalla(*referencia)) << hora;
        copiadas += visor->CopiaCifras();
    }
    // Copying is what most seconds do here; otherwise this shows nothing of it.
    EXPECT_GE(copiadas, 8);

    // Painted whole again, and once used, it is a line edit with the time shown.
    visor->update();
    EXPECT_EQ(EnPantalla(*visor), EnPantalla(*referencia));
    QTest::mouseDClick(visor, Qt::LeftButton);
    EXPECT_FALSE(visor->CopiaCifras());
    EXPECT_EQ(visor->QLineEdit::text(), QStringLiteral("00:00 / 00:01"));
    visor->selectAll();
    EXPECT_EQ(visor->selectedText(), QStringLiteral("00:00 / 00:01"));
}
