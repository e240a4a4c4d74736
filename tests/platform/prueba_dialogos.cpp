// The real Qt boxes: Spanish buttons and peer text shown literally.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/dialogos.h"

using namespace quintaval;

namespace {

// Inspects the modal box once it is up, then presses the button reading `pulsar`.
void AlAbrirse(std::function<void(QDialog*)> revisar, QString pulsar) {
    // The call that opens the box blocks in its own event loop, so the check has to be queued
    // before that call and runs inside the loop. Both arguments are captured by value because this
    // function returns long before the timer fires.
    QTimer::singleShot(50, [revisar, pulsar] {
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(caja, nullptr);
        revisar(caja);
        for (auto* b : caja->findChildren<QAbstractButton*>())
            if (b->text() == pulsar) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no hay botón " << pulsar.toStdString();
        // Without this the modal loop would go on waiting for an answer and the test would hang
        // instead of failing.
        caja->reject();
    });
}

QStringList TextosBotones(QDialog* caja) {
    QStringList t;
    // Buttons without text are left out, so that only those a user can read are compared.
    for (auto* b : caja->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) t << b->text();
    // The order of buttons in a box depends on the platform's style. Sorting removes that, and the
    // expected lists must be written sorted too: "No" before "Sí".
    t.sort();
    return t;
}

// Qt's automatic text format would take this for rich text and show a link and bold letters. The
// tests therefore check the format as well as the string.
const QString Peligroso = QStringLiteral("<a href=\"http://x\">clic</a> <b>Ana</b>");

}  // namespace

struct CasoCaja {
    Botones botones;
    QStringList textos;
    const char* pulsar;
    Respuesta respuesta;
};

class CajaQt : public testing::TestWithParam<CasoCaja> {};

TEST_P(CajaQt, BotonesEnEspanolYTextoLiteral) {
    const CasoCaja& c = GetParam();
    // Capturing the case by reference works because the check runs while Mensaje is still blocking
    // further down, with the case alive.
    AlAbrirse(
        [&](QDialog* caja) {
            EXPECT_EQ(TextosBotones(caja), c.textos);
            EXPECT_EQ(caja->windowTitle(), QStringLiteral("Quintaval13"));
            auto* mb = qobject_cast<QMessageBox*>(caja);
            ASSERT_TRUE(mb);
            EXPECT_EQ(mb->textFormat(), Qt::PlainText);
            EXPECT_EQ(mb->text(), Peligroso);
        },
        QString::fromUtf8(c.pulsar));
    DialogosQt d;
    EXPECT_EQ(d.Mensaje(nullptr, Peligroso, c.botones, QString()), c.respuesta);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogos, CajaQt,
    testing::Values(CasoCaja{Botones::Aceptar, {QStringLiteral("Aceptar")}, "Aceptar", Respuesta::Aceptar},
                    CasoCaja{Botones::AceptarCancelar,
                             {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")},
                             "Cancelar",
                             Respuesta::Cancelar},
                    CasoCaja{Botones::SiNo, {QStringLiteral("No"), QStringLiteral("Sí")}, "Sí", Respuesta::Si},
                    CasoCaja{Botones::SiNo, {QStringLiteral("No"), QStringLiteral("Sí")}, "No", Respuesta::No}));

TEST(EntradaQt, PreguntaLiteralYCancelarDaVacio) {
    AlAbrirse(
        [](QDialog* caja) {
            // Without this flag, a box with no label holding the question would pass, since the
            // loop would check nothing.
            bool vista = false;
            for (auto* l : caja->findChildren<QLabel*>())
                if (l->text() == Peligroso) {
                    vista = true;
                    EXPECT_EQ(l->textFormat(), Qt::PlainText);
                }
            EXPECT_TRUE(vista);
            EXPECT_EQ(TextosBotones(caja), (QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}));
            EXPECT_EQ(caja->findChild<QLineEdit*>()->text(), QStringLiteral("Servidor"));
        },
        QStringLiteral("Cancelar"));
    DialogosQt d;
    // Cancelling gives an empty text even though the field held "Servidor". The result is an
    // optional that holds a value here; an empty optional is kept for a question that was closed.
    EXPECT_EQ(d.Entrada(nullptr, Peligroso, QStringLiteral("Introducir nombre"), QStringLiteral("Servidor")),
              QString());

    // The field is filled before Aceptar is pressed, because the helper runs the check first and
    // clicks afterwards.
    AlAbrirse([](QDialog* caja) { caja->findChild<QLineEdit*>()->setText(QStringLiteral("Ana")); },
              QStringLiteral("Aceptar"));
    EXPECT_EQ(d.Entrada(nullptr, QStringLiteral("Nombre"), QStringLiteral("Introducir nombre"), QString()),
              QStringLiteral("Ana"));
}

TEST(MenuQt, DevuelveElElementoElegidoEntreLosVisiblesYHabilitados) {
    QWidget ventana;
    ventana.show();
    // The window is the timer's context object, so the check is cancelled if the window is
    // destroyed first.
    QTimer::singleShot(50, &ventana, [&ventana] {
        auto* menu = ventana.findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        QStringList vistos;
        // A disabled entry is marked with a trailing "-", so one list checks text, visibility and
        // state together. Hidden entries are skipped.
        for (QAction* a : menu->actions())
            if (a->isVisible()) vistos << a->text() + (a->isEnabled() ? QString() : QStringLiteral("-"));
        EXPECT_EQ(vistos,
                  (QStringList{QStringLiteral("&Peón"), QStringLiteral("Torre-"), QStringLiteral("<b>Rey</b>")}));
        // The menu's actions include the hidden Sargento at 2, so Rey is at 3 although it is the
        // third one seen. The index returned below counts in the same way, over the list that was
        // passed in.
        QAction* rey = menu->actions().at(3);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(rey).center());
    });
    DialogosQt d;
    // The first flag set to false disables Torre; the second hides Sargento.
    const std::vector<ElementoMenu> elementos = {{QStringLiteral("&Peón")},
                                                 {QStringLiteral("Torre"), false},
                                                 {QStringLiteral("Sargento"), true, false},
                                                 {QStringLiteral("<b>Rey</b>")}};
    EXPECT_EQ(d.Menu(&ventana, elementos, ventana.mapToGlobal(QPoint(5, 5))), 3);
}

// A window that goes away while it asks gets no answer to act on.
TEST(DialogosQtCerrados, OcultarLaVentanaTerminaLaPreguntaComoCerrada) {
    QWidget ventana;
    ventana.show();
    DialogosQt d;
    // Hiding the window must end the question from outside, with no button pressed, and the answer
    // must differ from No.
    QTimer::singleShot(50, &ventana, [&ventana] { ventana.hide(); });
    EXPECT_EQ(d.Mensaje(&ventana, QStringLiteral("¿Desea jugar otra partida?"), Botones::SiNo, QString()),
              Respuesta::Cerrada);
    // Each step leaves the window hidden, so it is shown again before the next question.
    ventana.show();
    QTimer::singleShot(50, &ventana, [&ventana] { ventana.hide(); });
    EXPECT_EQ(d.Entrada(&ventana, QStringLiteral("Nombre"), QString(), QString()), std::nullopt);
    ventana.show();
    QTimer::singleShot(50, &ventana, [&ventana] { ventana.hide(); });
    EXPECT_EQ(d.Menu(&ventana, {{QStringLiteral("Uno")}}, ventana.mapToGlobal(QPoint(5, 5))), std::nullopt);
}
