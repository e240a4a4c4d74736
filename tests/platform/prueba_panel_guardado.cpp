// A box whose panel is drawn once and copied looks exactly like one the style
// draws every time, whatever changes: its text, size, state or colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "platform/panel_guardado.h"

using namespace quintaval;

namespace {

// The change is a function applied to both boxes alike, so any difference afterwards comes from
// the kept panel.
struct CasoPanel {
    const char* nombre;
    std::function<void(QLineEdit&)> cambio;
};

class PanelGuardado : public testing::TestWithParam<CasoPanel> {};

QImage Imagen(QLineEdit& caja) { return caja.grab().toImage(); }

}  // namespace

TEST_P(PanelGuardado, SeVeIgualQueElQueDibujaElEstilo) {
    // Twins with the same settings; only the first gets GuardarPanel, and the second shows what
    // the style draws.
    QLineEdit guardada, referencia;
    for (QLineEdit* caja : {&guardada, &referencia}) {
        caja->setReadOnly(true);
        caja->setAlignment(Qt::AlignCenter);
        caja->setFocusPolicy(Qt::ClickFocus);
        caja->setText(QStringLiteral("00:00 / 00:00"));
        caja->resize(220, 26);
        caja->show();
        // The images are taken once both are on screen, so that size and state have settled.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(caja));
    }
    GuardarPanel(&guardada);
    // This first grab matters: it makes the copy exist before the change, so a copy that is not
    // renewed would show up in the last comparison.
    EXPECT_EQ(Imagen(guardada), Imagen(referencia));  // the panel kept now
    for (QLineEdit* caja : {&guardada, &referencia}) {
        GetParam().cambio(*caja);
        // Two null images compare equal, which would hide a failed grab.
        EXPECT_FALSE(Imagen(*caja).isNull());
    }
    EXPECT_EQ(Imagen(guardada), Imagen(referencia));
}

// Size, enabled state and palette alter the panel itself; new text and a selection alter only what
// is drawn over it, and must not leave traces in the copy.
INSTANTIATE_TEST_SUITE_P(Plataforma, PanelGuardado,
                         testing::Values(CasoPanel{"OtroTexto",
                                                   [](QLineEdit& c) { c.setText(QStringLiteral("61:00 / 100:00")); }},
                                         CasoPanel{"OtroTamano", [](QLineEdit& c) { c.resize(301, 40); }},
                                         CasoPanel{"Deshabilitada", [](QLineEdit& c) { c.setEnabled(false); }},
                                         CasoPanel{"OtraPaleta",
                                                   [](QLineEdit& c) {
                                                       QPalette p = c.palette();
                                                       p.setColor(QPalette::Base, QColor(255, 255, 200));
                                                       p.setColor(QPalette::Window, QColor(40, 80, 120));
                                                       // The edits above touch a copy of the palette and
                                                       // have no effect until it is set.
                                                       c.setPalette(p);
                                                   }},
                                         CasoPanel{"ConTextoSeleccionado", [](QLineEdit& c) { c.selectAll(); }}),
                         [](const testing::TestParamInfo<CasoPanel>& i) { return std::string(i.param.nombre); });
