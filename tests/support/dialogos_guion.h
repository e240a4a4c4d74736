#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/dialogos.h"

#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& texto, std::ostream* salida) { *salida << '"' << texto.toStdString() << '"'; }

namespace quintaval::pruebas {

enum class TipoPaso { Caja, Entrada, Menu, Abrir, Guardar, Lista };

// One expected dialog and how it is answered.
struct Paso {
    TipoPaso tipo = TipoPaso::Caja;
    bool entrada = false;  // input box rather than message box (same as tipo Entrada)
    QString texto;         // message, or the input box's prompt
    QString titulo;
    Botones botones = Botones::Aceptar;
    QString porDefecto;  // input boxes
    Respuesta respuesta = Respuesta::Aceptar;
    QString textoRespuesta;
    bool soloPrincipio = false;  // the text need only start with `texto`
    // May not come at all, where the order of two events is not certain: passed
    // over when another dialog comes first, and not counted as pending.
    bool opcional = false;
    // Menus: the items expected, exactly; the answer is the item captioned
    // textoRespuesta, or none when it is empty.
    std::vector<ElementoMenu> elementos;
    // File dialogs: what they show; the answer is textoRespuesta, or none when empty.
    OpcionesFichero fichero;
    // Live lists: what they show around the rows, and the rows (their columns)
    // as they stand when the list opens. The answer is the row whose first
    // column is textoRespuesta when it is answered (or, gone by then, when it
    // opened), the other way out when textoRespuesta is opciones.Otra, none when empty.
    OpcionesLista lista;
    std::vector<QStringList> filas;
    // Runs when the dialog opens, before waiting (a peer message to send, say).
    std::function<void()> alAbrir;
    // Keeps the dialog open, with the event loop running, until this holds.
    std::function<bool()> esperarHasta;
};

Paso Caja(const QString& texto, const QString& titulo, Botones botones = Botones::Aceptar,
          Respuesta respuesta = Respuesta::Aceptar);
Paso Pregunta(const QString& pregunta, const QString& titulo, const QString& porDefecto, const QString& respuesta);
// A pop-up menu with exactly these items, answered with the item captioned `eleccion` (none when empty).
Paso MenuEmergente(std::vector<ElementoMenu> elementos, const QString& eleccion);
// An open or save dialog showing exactly `opciones`, answered with `ruta` (cancelled when empty).
Paso DialogoFichero(TipoPaso tipo, OpcionesFichero opciones, const QString& ruta);
// A live list showing exactly `opciones` and, when it opens, `filas`; answered as Paso::lista says.
Paso ListaDeEleccion(OpcionesLista opciones, std::vector<QStringList> filas, const QString& eleccion);

// Answers each dialog with the next scripted step after checking its exact text,
// title and buttons. Like a person, it takes a moment before answering, during
// which the peer's messages are processed.
class DialogosGuion : public Dialogos {
public:
    explicit DialogosGuion(QString quien) : quien_(std::move(quien)) {}

    void Agregar(Paso paso) { pasos_.push_back(std::move(paso)); }
    bool Pendientes() const;
    const QStringList& Vistos() const { return vistos_; }
    int LatenciaMs = 25;

    Respuesta Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) override;
    std::optional<QString> Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<int> Menu(QWidget* padre, const std::vector<ElementoMenu>& elementos, QPoint posicionGlobal) override;
    std::optional<QString> AbrirFichero(QWidget* padre, const OpcionesFichero& opciones) override;
    std::optional<QString> GuardarFichero(QWidget* padre, const OpcionesFichero& opciones) override;
    std::optional<EleccionLista> ElegirEnLista(QWidget* padre, const OpcionesLista& opciones,
                                               const ListaViva& lista) override;

    // The live list on screen, while one is.
    const ListaViva* ListaAbierta() const { return listaAbierta_; }

private:
    // `texto`: the message or prompt shown, which an optional step must match to be taken.
    bool Siguiente(Paso* paso, TipoPaso tipo, const QString& texto, const QString& descripcion);
    // False when the asking window closed meanwhile.
    bool Esperar(QWidget* padre, const Paso& paso);
    std::optional<QString> Fichero(QWidget* padre, TipoPaso tipo, const OpcionesFichero& opciones);

    QString quien_;
    std::deque<Paso> pasos_;
    QStringList vistos_;
    const ListaViva* listaAbierta_ = nullptr;
};

// The rows of a live list, as their columns.
std::vector<QStringList> Filas(const ListaViva& lista);

}  // namespace quintaval::pruebas
