/*
 * Stands in for the program's dialogs with a queue of scripted steps. Each kind of dialog follows
 * the same path: Siguiente takes the step that applies, the caller compares its contents with what
 * was asked, Esperar lets the event loop run for a while, and then the scripted answer is
 * returned. Differences are reported as non-fatal test failures, so the window still gets an
 * answer and the test goes on. Steps are consumed in order, which means that a test must add them
 * in the order in which the dialogs will open.
 */
#include "support/dialogos_guion.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace quintaval::pruebas {

namespace {
QString NombreBotones(Botones b) {
    switch (b) {
    case Botones::Aceptar: return QStringLiteral("Aceptar");
    case Botones::AceptarCancelar: return QStringLiteral("Aceptar/Cancelar");
    case Botones::SiNo: return QStringLiteral("Sí/No");
    }
    return {};
}
}  // namespace

Paso Caja(const QString& texto, const QString& titulo, Botones botones, Respuesta respuesta) {
    Paso p;
    p.texto = texto;
    p.titulo = titulo;
    p.botones = botones;
    p.respuesta = respuesta;
    return p;
}

Paso Pregunta(const QString& pregunta, const QString& titulo, const QString& porDefecto, const QString& respuesta) {
    Paso p;
    p.tipo = TipoPaso::Entrada;
    p.texto = pregunta;
    p.titulo = titulo;
    p.porDefecto = porDefecto;
    p.textoRespuesta = respuesta;
    return p;
}

Paso MenuEmergente(std::vector<ElementoMenu> elementos, const QString& eleccion) {
    Paso p;
    p.tipo = TipoPaso::Menu;
    p.elementos = std::move(elementos);
    p.textoRespuesta = eleccion;
    return p;
}

Paso DialogoFichero(TipoPaso tipo, OpcionesFichero opciones, const QString& ruta) {
    Paso p;
    p.tipo = tipo;
    p.fichero = std::move(opciones);
    // The title is copied to the common field too, although Fichero compares the one inside the
    // options.
    p.titulo = p.fichero.Titulo;
    p.textoRespuesta = ruta;
    return p;
}

Paso ListaDeEleccion(OpcionesLista opciones, std::vector<QStringList> filas, const QString& eleccion) {
    Paso p;
    p.tipo = TipoPaso::Lista;
    p.lista = std::move(opciones);
    p.titulo = p.lista.Titulo;
    // Siguiente matches optional steps by p.texto, so an optional list needs its text here as well
    // as in the options.
    p.texto = p.lista.Texto;
    p.filas = std::move(filas);
    p.textoRespuesta = eleccion;
    return p;
}

std::vector<QStringList> Filas(const ListaViva& lista) {
    std::vector<QStringList> filas;
    for (const ElementoLista& e : lista.Elementos()) filas.push_back(e.Columnas);
    return filas;
}

namespace {
const char* NombreTipo(TipoPaso t) {
    switch (t) {
    case TipoPaso::Caja: return "un mensaje";
    case TipoPaso::Entrada: return "un cuadro de entrada";
    case TipoPaso::Menu: return "un menú";
    case TipoPaso::Abrir: return "un diálogo de abrir";
    case TipoPaso::Guardar: return "un diálogo de guardar";
    case TipoPaso::Lista: return "una lista";
    }
    return "";
}

// Puts a menu on one line, marking only what departs from a plain item: a disabled "Abrir" and a
// checked "Sonido" give "Abrir (inhabilitado) | Sonido (marcado)". Menu compares two such lines,
// so a failure shows both menus in full.
QString DescribirMenu(const std::vector<ElementoMenu>& elementos) {
    QStringList partes;
    for (const auto& e : elementos)
        partes << QStringLiteral("%1%2%3%4")
                      .arg(e.Texto, e.Habilitado ? QString() : QStringLiteral(" (inhabilitado)"),
                           e.Visible ? QString() : QStringLiteral(" (oculto)"),
                           e.Marcado ? QStringLiteral(" (marcado)") : QString());
    return partes.join(QStringLiteral(" | "));
}

// One line per row, with its columns joined by " | ", so that a failed comparison of two lists can
// be read row by row.
std::string DescribirFilas(const std::vector<QStringList>& filas) {
    QStringList lineas;
    for (const QStringList& f : filas) lineas << f.join(QStringLiteral(" | "));
    return lineas.join(u'\n').toStdString();
}
}  // namespace

// Optional steps left in the queue don't count, as their dialogs need not come.
bool DialogosGuion::Pendientes() const {
    return std::any_of(pasos_.begin(), pasos_.end(), [](const Paso& p) { return !p.opcional; });
}

// Takes the step for the dialog that has just opened. Optional steps at the front that don't match
// are dropped for good: with an optional "A" before a required "B", a dialog "B" discards A and
// takes B, while a dialog "A" takes A and leaves B waiting. A required step is taken whatever its
// text, and the caller reports the difference.
bool DialogosGuion::Siguiente(Paso* paso, TipoPaso tipo, const QString& texto, const QString& descripcion) {
    // Recorded before any check, so that Vistos() also lists unexpected dialogs.
    vistos_ << descripcion;
    // Menus and file dialogs pass an empty text, which equals the unset text of their steps, so
    // for them the kind alone decides.
    const auto tomado = [&](const Paso& p) {
        return (p.entrada ? TipoPaso::Entrada : p.tipo) == tipo &&
               (p.soloPrincipio ? texto.startsWith(p.texto) : texto == p.texto);
    };
    while (!pasos_.empty() && pasos_.front().opcional && !tomado(pasos_.front())) pasos_.pop_front();
    if (pasos_.empty()) {
        ADD_FAILURE() << quien_.toStdString() << ": diálogo inesperado: " << descripcion.toStdString();
        return false;
    }
    *paso = std::move(pasos_.front());
    // The step is gone even when its kind turns out wrong below, so one mismatch can shift the
    // steps that follow.
    pasos_.pop_front();
    // The older flag and the kind Entrada mean the same; from here on only the kind is looked at.
    if (paso->entrada) paso->tipo = TipoPaso::Entrada;
    if (paso->tipo != tipo) {
        ADD_FAILURE() << quien_.toStdString() << ": se esperaba " << NombreTipo(paso->tipo) << ", llegó "
                      << descripcion.toStdString();
        return false;
    }
    return true;
}

// Holds the dialog open as long as the step asks and tells whether its answer still counts. It
// runs the event loop, so anything may happen meanwhile, including the destruction of the asking
// window.
bool DialogosGuion::Esperar(QWidget* padre, const Paso& paso) {
    // Becomes null if the window is destroyed during the wait, when the raw pointer could no
    // longer be used.
    QPointer<QWidget> ventana = padre;
    // Noted before waiting: a window that was already hidden is not taken for one closed
    // meanwhile.
    const bool visible = padre && padre->isVisible();
    // Runs before the wait so that what it sets off, such as a message from the peer, is processed
    // with the dialog still open.
    if (paso.alAbrir) paso.alAbrir();
    QTest::qWait(LatenciaMs);
    if (paso.esperarHasta && !QTest::qWaitFor(paso.esperarHasta, 5000))
        ADD_FAILURE() << quien_.toStdString() << ": la condición de espera no se cumplió en «"
                      << paso.texto.toStdString() << "»";
    // As the real dialogs do: a window that went away while asking gets no answer.
    return !padre || (ventana && (!visible || ventana->isVisible()));
}

// Without a usable step it gives the most negative answer the buttons allow: No, Cancelar, or
// Aceptar when that is the only one.
Respuesta DialogosGuion::Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) {
    Paso p;
    if (!Siguiente(&p, TipoPaso::Caja, texto,
                   QStringLiteral("[%1] %2 (%3)").arg(titulo, texto, NombreBotones(botones))))
        return botones == Botones::SiNo              ? Respuesta::No
               : botones == Botones::AceptarCancelar ? Respuesta::Cancelar
                                                     : Respuesta::Aceptar;
    if (p.soloPrincipio)
        EXPECT_TRUE(texto.startsWith(p.texto)) << quien_.toStdString() << ": «" << texto.toStdString() << "»";
    else
        EXPECT_EQ(p.texto, texto) << quien_.toStdString();
    EXPECT_EQ(p.titulo, titulo) << quien_.toStdString() << " en «" << texto.toStdString() << "»";
    EXPECT_EQ(NombreBotones(p.botones), NombreBotones(botones)) << quien_.toStdString();
    // Cerrada is kept apart from the scripted answers: it means that the window went away while
    // asking.
    if (!Esperar(padre, p)) return Respuesta::Cerrada;
    return p.respuesta;
}

// An empty text is returned when no step applies, and nullopt only when the asking window has
// gone.
std::optional<QString> DialogosGuion::Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                                              const QString& porDefecto) {
    Paso p;
    if (!Siguiente(&p, TipoPaso::Entrada, pregunta, QStringLiteral("[%1] %2 <%3>").arg(titulo, pregunta, porDefecto)))
        return QString();
    EXPECT_EQ(p.texto, pregunta) << quien_.toStdString();
    EXPECT_EQ(p.titulo, titulo) << quien_.toStdString();
    EXPECT_EQ(p.porDefecto, porDefecto) << quien_.toStdString();
    if (!Esperar(padre, p)) return std::nullopt;
    return p.textoRespuesta;
}

// Returns the index of the chosen item in the menu as received. None means no usable step, a
// window that went away or an empty choice.
std::optional<int> DialogosGuion::Menu(QWidget* padre, const std::vector<ElementoMenu>& elementos, QPoint) {
    Paso p;
    const QString visto = DescribirMenu(elementos);
    if (!Siguiente(&p, TipoPaso::Menu, QString(), QStringLiteral("[menú] ") + visto)) return std::nullopt;
    EXPECT_EQ(DescribirMenu(p.elementos).toStdString(), visto.toStdString()) << quien_.toStdString();
    if (!Esperar(padre, p) || p.textoRespuesta.isEmpty()) return std::nullopt;
    for (size_t i = 0; i < elementos.size(); ++i)
        if (elementos[i].Texto == p.textoRespuesta) {
            // Choosing a disabled or hidden item fails the test, but its index is returned all the
            // same.
            EXPECT_TRUE(elementos[i].Habilitado && elementos[i].Visible)
                << quien_.toStdString() << ": se elige «" << p.textoRespuesta.toStdString()
                << "», que no se puede elegir";
            return int(i);
        }
    ADD_FAILURE() << quien_.toStdString() << ": el menú no tiene «" << p.textoRespuesta.toStdString() << "»";
    return std::nullopt;
}

// Shared by opening and saving, which differ only in the kind of step they accept. An empty path
// in the step means that the dialog was cancelled.
std::optional<QString> DialogosGuion::Fichero(QWidget* padre, TipoPaso tipo, const OpcionesFichero& o) {
    Paso p;
    if (!Siguiente(&p, tipo, QString(),
                   QStringLiteral("[%1] %2 en %3 <%4>").arg(o.Titulo, o.Filtro, o.Carpeta, o.NombrePropuesto)))
        return std::nullopt;
    EXPECT_EQ(p.fichero.Titulo, o.Titulo) << quien_.toStdString();
    EXPECT_EQ(p.fichero.Filtro, o.Filtro) << quien_.toStdString();
    EXPECT_EQ(p.fichero.Carpeta, o.Carpeta) << quien_.toStdString();
    EXPECT_EQ(p.fichero.NombrePropuesto, o.NombrePropuesto) << quien_.toStdString();
    if (!Esperar(padre, p) || p.textoRespuesta.isEmpty()) return std::nullopt;
    return p.textoRespuesta;
}

std::optional<QString> DialogosGuion::AbrirFichero(QWidget* padre, const OpcionesFichero& opciones) {
    return Fichero(padre, TipoPaso::Abrir, opciones);
}

std::optional<QString> DialogosGuion::GuardarFichero(QWidget* padre, const OpcionesFichero& opciones) {
    return Fichero(padre, TipoPaso::Guardar, opciones);
}

// Checks the list as it opens, then looks for the answer after the wait, when rows may have come
// or gone.
std::optional<EleccionLista> DialogosGuion::ElegirEnLista(QWidget* padre, const OpcionesLista& o,
                                                          const ListaViva& lista) {
    Paso p;
    if (!Siguiente(
            &p, TipoPaso::Lista, o.Texto,
            QStringLiteral("[%1] %2 {%3} <%4|%5>").arg(o.Titulo, o.Texto, o.Cabeceras.join(u','), o.Elegir, o.Otra)))
        return std::nullopt;
    EXPECT_EQ(p.lista.Titulo, o.Titulo) << quien_.toStdString();
    EXPECT_EQ(p.lista.Texto, o.Texto) << quien_.toStdString();
    EXPECT_EQ(p.lista.Cabeceras, o.Cabeceras) << quien_.toStdString();
    EXPECT_EQ(p.lista.Elegir, o.Elegir) << quien_.toStdString();
    EXPECT_EQ(p.lista.Otra, o.Otra) << quien_.toStdString();
    // A copy, because the live rows can change during the wait and a row that has left must still
    // be found.
    const std::vector<ElementoLista> alAbrir = lista.Elementos();
    EXPECT_EQ(DescribirFilas(p.filas), DescribirFilas(Filas(lista))) << quien_.toStdString();
    // The list itself may be destroyed during the wait; the search then uses the copy alone.
    QPointer<const ListaViva> viva(&lista);
    // Set only during the wait, so that the step's own functions can look at the open list through
    // ListaAbierta().
    listaAbierta_ = &lista;
    const bool abierta = Esperar(padre, p);
    listaAbierta_ = nullptr;
    if (!abierta || p.textoRespuesta.isEmpty()) return std::nullopt;
    // Compared before the rows, so a row whose first column equals this caption could not be
    // chosen.
    if (p.textoRespuesta == o.Otra) return EleccionLista{true, {}};
    // As a person would: the row clicked, even if it went just as it was clicked.
    for (const auto* filas : {viva ? &viva->Elementos() : nullptr, &alAbrir})
        if (filas)
            for (const ElementoLista& e : *filas)
                if (!e.Columnas.isEmpty() && e.Columnas.front() == p.textoRespuesta)
                    return EleccionLista{false, e.Clave};
    ADD_FAILURE() << quien_.toStdString() << ": la lista no tiene «" << p.textoRespuesta.toStdString() << "»";
    return std::nullopt;
}

}  // namespace quintaval::pruebas
