#include "games/ajedrez/visor_reloj.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace quintaval {

namespace {

bool EsCifra(QChar c) { return c >= u'0' && c <= u'9'; }

// Both texts have the same characters but for digits, in the same places.
bool MismaForma(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(EsCifra(a[i]) && EsCifra(b[i]))) return false;
    return true;
}

// `forma` with every digit `cifra`, but those of `[desde, desde + cuantas)`, which are `otra`.
QString ConCifras(const QString& forma, QChar cifra, qsizetype desde = 0, qsizetype cuantas = 0, QChar otra = {}) {
    QString texto = forma;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (EsCifra(texto[i])) texto[i] = i >= desde && i < desde + cuantas ? otra : cifra;
    return texto;
}

// Columns where two pictures differ, and the rows they differ in, as one rectangle each run.
std::vector<QRect> Diferencias(const QImage& a, const QImage& b) {
    std::vector<QRect> zonas;
    if (a.size() != b.size() || a.format() != b.format()) return zonas;
    std::vector<int> arriba(std::size_t(a.width()), -1), abajo(std::size_t(a.width()), -1);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* fa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* fb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (fa[x] == fb[x]) continue;
            if (arriba[std::size_t(x)] < 0) arriba[std::size_t(x)] = y;
            abajo[std::size_t(x)] = y;
        }
    }
    for (int x = 0; x < a.width();) {
        if (arriba[std::size_t(x)] < 0) {
            ++x;
            continue;
        }
        QRect zona(x, arriba[std::size_t(x)], 1, 1);
        for (; x < a.width() && arriba[std::size_t(x)] >= 0; ++x)
            zona |= QRect(x, arriba[std::size_t(x)], 1, abajo[std::size_t(x)] - arriba[std::size_t(x)] + 1);
        zonas.push_back(zona);
    }
    return zonas;
}

}  // namespace

VisorReloj::VisorReloj(QWidget* padre) : QLineEdit(padre) {}

bool VisorReloj::EnReposo() const {
    return isVisible() && !hasFocus() && !hasSelectedText() && !underMouse() && !QAccessible::isActive();
}

void VisorReloj::Mostrar(const QString& texto) {
    if (texto == texto_) return;
    const QString antes = texto_;
    texto_ = texto;
    if (!EnReposo() || sinCopia_ || !(MismaForma(texto_, forma_) || Preparar())) {
        Sincronizar();
        return;
    }
    // Every group that changed must have its picture; a new one is taken from the line edit showing the time.
    std::vector<const Grupo*> cambiados;
    for (const Grupo& g : grupos_) {
        const QString cifras = texto_.mid(g.desde, g.cuantas);
        if (antes.size() == texto_.size() && antes.mid(g.desde, g.cuantas) == cifras) continue;
        if (!g.fotos.contains(cifras)) {
            Guardar(Foto(texto_), texto_);
            copiando_ = false;
            return;
        }
        cambiados.push_back(&g);
    }
    copiando_ = QLineEdit::text() != texto_;
    for (const Grupo* g : cambiados) update(ZonaLogica(*g));
}

void VisorReloj::Sincronizar() {
    copiando_ = false;
    if (QLineEdit::text() != texto_) QLineEdit::setText(texto_);
}

void VisorReloj::Olvidar() {
    Sincronizar();
    grupos_.clear();
    forma_.clear();
    sinCopia_ = false;
}

bool VisorReloj::event(QEvent* evento) {
    switch (evento->type()) {
    // The pictures may no longer be what the line edit draws.
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::LocaleChange:
    case QEvent::ParentChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::Show:
    case QEvent::Hide: Olvidar(); break;
    case QEvent::ActivationChange:
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive)) Olvidar();
        break;
    // Used: whatever it does works on the line edit's own text.
    case QEvent::FocusIn:
    case QEvent::Enter:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::DragEnter: Sincronizar(); break;
    default: break;
    }
    return QLineEdit::event(evento);
}

QRect VisorReloj::ZonaLogica(const Grupo& grupo) const {
    const QRect& z = grupo.zona;
    const int x0 = int(std::floor(z.left() / escala_)), y0 = int(std::floor(z.top() / escala_));
    const int x1 = int(std::ceil((z.right() + 1) / escala_)), y1 = int(std::ceil((z.bottom() + 1) / escala_));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QImage VisorReloj::Foto(const QString& texto) {
    dibujandoFoto_ = true;
    QLineEdit::setText(texto);
    // The box as the window draws it, over what lies beneath it.
    QImage foto = window()->grab(QRect(mapTo(window(), QPoint(0, 0)), size())).toImage();
    dibujandoFoto_ = false;
    return foto.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void VisorReloj::Guardar(const QImage& foto, const QString& texto) {
    for (Grupo& g : grupos_) {
        // Whole device pixels of the logical zone: what lies around the digits there is the same in every picture.
        const QRect zona = ZonaLogica(g);
        g.fotos.insert(texto.mid(g.desde, g.cuantas),
                       foto.copy(QRect(zona.topLeft() * int(escala_), zona.size() * int(escala_))));
    }
}

bool VisorReloj::Preparar() {
    grupos_.clear();
    forma_.clear();
    escala_ = devicePixelRatioF();
    // Only if every digit takes the same room does a new time leave the other characters where they were.
    const QFontMetricsF medidas(font());
    for (char16_t c = u'1'; c <= u'9'; ++c)
        if (medidas.horizontalAdvance(QChar(c)) != medidas.horizontalAdvance(QChar(u'0'))) sinCopia_ = true;
    if (escala_ != std::round(escala_)) sinCopia_ = true;
    for (qsizetype i = 0; i < texto_.size(); ++i) {
        if (!EsCifra(texto_[i])) continue;
        if (grupos_.empty() || grupos_.back().desde + grupos_.back().cuantas != i) grupos_.push_back({i, 0, {}, {}});
        ++grupos_.back().cuantas;
    }
    if (sinCopia_ || grupos_.empty()) {
        grupos_.clear();
        sinCopia_ = true;
        return false;
    }

    // Where each group's digits draw: the pictures with only that group changed from 0 to 8.
    const QImage ceros = Foto(ConCifras(texto_, u'0'));
    const QImage ochos = Foto(ConCifras(texto_, u'8'));
    bool bien = !ceros.isNull();
    for (Grupo& g : grupos_) {
        const std::vector<QRect> zonas = Diferencias(ceros, Foto(ConCifras(texto_, u'0', g.desde, g.cuantas, u'8')));
        bien = bien && !zonas.empty();
        for (const QRect& z : zonas) g.zona |= z;
    }
    // The groups lie apart, and all of them changed at once change just as much: each group's
    // pixels depend on its own digits only, and nothing else moves.
    for (std::size_t i = 0; bien && i < grupos_.size(); ++i) {
        const QRect zona = ZonaLogica(grupos_[i]);
        if (i + 1 < grupos_.size()) bien = zona.right() + 1 < ZonaLogica(grupos_[i + 1]).left();
    }
    if (bien) {
        QImage copia = ceros;
        QPainter p(&copia);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Grupo& g : grupos_) p.drawImage(g.zona.topLeft(), ochos, g.zona);
        p.end();
        bien = copia == ochos;
    }
    QLineEdit::setText(texto_);
    if (!bien) {
        grupos_.clear();
        sinCopia_ = true;
        return false;
    }
    forma_ = texto_;
    // Every second and minute of the hour at once, for all the two-digit groups: from then
    // on a new time needs a picture only past the hour.
    for (int n = 0; n < 60; ++n) {
        QString texto = texto_;
        for (const Grupo& g : grupos_) {
            if (g.cuantas != 2) continue;
            texto[g.desde] = QChar(u'0' + n / 10);
            texto[g.desde + 1] = QChar(u'0' + n % 10);
        }
        Guardar(Foto(texto), texto);
    }
    Guardar(ochos, ConCifras(texto_, u'8'));
    QLineEdit::setText(texto_);
    return true;
}

void VisorReloj::paintEvent(QPaintEvent* evento) {
    if (copiando_ && !dibujandoFoto_) {
        QRegion zonas;
        for (const Grupo& g : grupos_) zonas += ZonaLogica(g);
        if ((evento->region() - zonas).isEmpty()) {
            QPainter p(this);
            for (const Grupo& g : grupos_) {
                const QRect zona = ZonaLogica(g);
                if (evento->region().intersects(zona)) p.drawImage(zona, g.fotos.value(texto_.mid(g.desde, g.cuantas)));
            }
            return;
        }
        // Anything wider is the line edit's to draw, with its own text.
        Sincronizar();
    }
    QLineEdit::paintEvent(evento);
}

}  // namespace quintaval
