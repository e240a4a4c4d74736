#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "comun/interfaz.h"

class QWidget;

namespace quintaval {

// Title of any message box that names none.
inline const QString TituloAplicacion = QStringLiteral("Quintaval13");

// One item of a pop-up menu.
struct ElementoMenu {
    QString Texto;
    bool Habilitado = true;
    bool Visible = true;
    bool Marcado = false;
};

// What a file dialog shows; Filtro as Qt writes it ("Notación FEN (*.fen);;Todos los archivos (*.*)").
struct OpcionesFichero {
    QString Titulo;
    QString Filtro;
    QString Carpeta;
    QString NombrePropuesto;
};

// One row of a choice list: what identifies it, and what each column shows.
struct ElementoLista {
    QString Clave;
    QStringList Columnas;
};

// The rows of a choice list that may change while it is open; the owner keeps
// them in the order they are to be shown.
class ListaViva : public QObject {
    Q_OBJECT
public:
    const std::vector<ElementoLista>& Elementos() const { return elementos_; }
    void Cambiar(std::vector<ElementoLista> elementos);

signals:
    void Cambiada();

private:
    std::vector<ElementoLista> elementos_;
};

// What a choice list shows around its rows.
struct OpcionesLista {
    QString Titulo;
    QString Texto;
    QStringList Cabeceras;
    QString Elegir;  // the button that takes the selected row
    QString Otra;    // the button that leaves the list for something else
};

// A row chosen (its Clave), or the other way out.
struct EleccionLista {
    bool Otra = false;
    QString Clave;
};

// Every question the program asks goes through here, so that tests can answer
// them. All calls block until answered and keep the event loop running. When
// the parent window is hidden or destroyed meanwhile, the question ends as
// closed: Respuesta::Cerrada, or nullopt.
class Dialogos {
public:
    virtual ~Dialogos() = default;
    virtual Respuesta Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) = 0;
    // A cancelled box gives the empty text; nullopt only when closed.
    virtual std::optional<QString> Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                                           const QString& porDefecto) = 0;
    // The index of the chosen item in `elementos`; nullopt when none was chosen.
    virtual std::optional<int> Menu(QWidget* padre, const std::vector<ElementoMenu>& elementos,
                                    QPoint posicionGlobal) = 0;
    // The chosen path; nullopt when cancelled.
    virtual std::optional<QString> AbrirFichero(QWidget* padre, const OpcionesFichero& opciones) = 0;
    virtual std::optional<QString> GuardarFichero(QWidget* padre, const OpcionesFichero& opciones) = 0;
    // A row of a list that stays up to date while it is open; nullopt when
    // cancelled (or closed).
    virtual std::optional<EleccionLista> ElegirEnLista(QWidget* padre, const OpcionesLista& opciones,
                                                       const ListaViva& lista) = 0;
};

// Modal Qt boxes and menus; every text is shown as plain text.
class DialogosQt : public Dialogos {
public:
    Respuesta Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) override;
    std::optional<QString> Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<int> Menu(QWidget* padre, const std::vector<ElementoMenu>& elementos, QPoint posicionGlobal) override;
    std::optional<QString> AbrirFichero(QWidget* padre, const OpcionesFichero& opciones) override;
    std::optional<QString> GuardarFichero(QWidget* padre, const OpcionesFichero& opciones) override;
    std::optional<EleccionLista> ElegirEnLista(QWidget* padre, const OpcionesLista& opciones,
                                               const ListaViva& lista) override;
};

}  // namespace quintaval
