#include "platform/panel_guardado.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionFrame>

namespace quintaval {

namespace {

// The application's style for one box, with the box's panel kept as a picture.
class EstiloPanelGuardado : public QProxyStyle {
public:
    explicit EstiloPanelGuardado(const QString& estilo) : QProxyStyle(estilo) {}

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                       const QWidget* control) const override {
        const auto* marco = qstyleoption_cast<const QStyleOptionFrame*>(opcion);
        // Anything but a plain copy onto the device is drawn as the style draws it.
        if (elemento != PE_PanelLineEdit || !marco || marco->rect.isEmpty() || !pintor->device() ||
            pintor->worldTransform().type() > QTransform::TxTranslate || pintor->opacity() != 1.0 ||
            pintor->compositionMode() != QPainter::CompositionMode_SourceOver) {
            QProxyStyle::drawPrimitive(elemento, opcion, pintor, control);
            return;
        }
        const qreal escala = pintor->device()->devicePixelRatio();
        const Clave clave{marco->rect.size(),        marco->state,      marco->direction,
                          marco->palette.cacheKey(), marco->lineWidth,  marco->midLineWidth,
                          marco->features,           marco->frameShape, escala};
        if (!(clave == clave_)) {
            panel_ = QPixmap(marco->rect.size() * escala);
            panel_.setDevicePixelRatio(escala);
            panel_.fill(Qt::transparent);
            QStyleOptionFrame enElOrigen = *marco;
            enElOrigen.rect.moveTo(0, 0);
            QPainter enPanel(&panel_);
            QProxyStyle::drawPrimitive(elemento, &enElOrigen, &enPanel, control);
            clave_ = clave;
        }
        pintor->drawPixmap(marco->rect.topLeft(), panel_);
    }

private:
    // Everything of the option the panel's picture depends on.
    struct Clave {
        QSize tamano;
        State estado;
        Qt::LayoutDirection direccion = Qt::LeftToRight;
        qint64 paleta = 0;
        int linea = -1, lineaMedia = -1;
        QStyleOptionFrame::FrameFeatures rasgos;
        QFrame::Shape forma = QFrame::NoFrame;
        qreal escala = 0;
        bool operator==(const Clave&) const = default;
    };
    mutable Clave clave_;
    mutable QPixmap panel_;
};

}  // namespace

void GuardarPanel(QLineEdit* caja) {
    // A style of the application's kind of its own, deleted with the box.
    auto* estilo = new EstiloPanelGuardado(caja->style()->name());
    estilo->setParent(caja);
    caja->setStyle(estilo);
}

}  // namespace quintaval
