#pragma once

#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <vector>

namespace quintaval {

// The chess clocks' box: a read-only line edit whose text changes every
// second. While nobody uses it (no focus, no selection, no pointer over it,
// no accessibility client), a new time of the same shape ("05:07 / 61:00")
// is shown by copying only the groups of digits that changed, from pictures
// the line edit drew of itself showing them, instead of laying the whole
// text out and repainting the box. It first checks that each group's
// pixels depend on that group alone; where they do not, and on any other
// change, it is a plain line edit.
class VisorReloj : public QLineEdit {
public:
    explicit VisorReloj(QWidget* padre = nullptr);

    void Mostrar(const QString& texto);
    // The text shown. QLineEdit::text() lags behind while digits are copied,
    // until the box is used or changes.
    QString text() const { return texto_; }
    // Whether the last time shown was copied.
    bool CopiaCifras() const { return copiando_; }

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    // A run of digits ("05") and where its pixels are.
    struct Grupo {
        qsizetype desde = 0, cuantas = 0;
        QRect zona;                    // device pixels
        QHash<QString, QImage> fotos;  // what the zone shows for each run of digits
    };

    bool EnReposo() const;
    bool Preparar();
    QImage Foto(const QString& texto);
    void Guardar(const QImage& foto, const QString& texto);
    QRect ZonaLogica(const Grupo& grupo) const;
    void Sincronizar();
    void Olvidar();

    QString texto_;
    bool copiando_ = false;
    bool dibujandoFoto_ = false;
    QString forma_;  // the shape the groups were found for; empty: none
    std::vector<Grupo> grupos_;
    qreal escala_ = 1;
    bool sinCopia_ = false;  // this shape failed its checks: a plain line edit until something changes
};

}  // namespace quintaval
