/*
 * Serves screen readers in two directions: interfaces they query and events sent to them. Qt asks
 * the factory for an interface, which goes to grids and to boxes entered in a shared map. That
 * same map supplies the text of a box and tells the event filter which boxes to keep quiet. Events
 * pass the filter, where a grid's focus becomes that of its current cell, then go to an earlier
 * handler or to the platform. A box must be in the map before its interface is made.
 */
#include "platform/accesibilidad.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVariant>

#include "platform/rejilla.h"

namespace quintaval {

namespace {

// ---- The boxes marked for screen readers ----

struct Caja {
    // Tested before each call, since an entry made just to silence or hold a box leaves it empty.
    std::function<QString()> texto;
    bool silenciosa = false;
    int retenida = 0;  // how many RetenerAvisos hold it
};

// Keys serve as addresses to compare and are not dereferenced here, so a lookup is harmless even
// while the object is being destroyed.
QHash<const QObject*, Caja>& Cajas() {
    static QHash<const QObject*, Caja> cajas;
    return cajas;
}

// Finds or creates the entry. Any entry, even one made just to silence or hold, makes Fabrica give
// the read-only interface from then on. Use the reference at once: a later insertion may move it.
Caja& Marcar(QWidget* caja) {
    QHash<const QObject*, Caja>& cajas = Cajas();
    // Connected on the first marking only, so a box has one such connection. Without the removal,
    // a new widget at the same address would inherit the old mark.
    if (!cajas.contains(caja)) QObject::connect(caja, &QObject::destroyed, [](QObject* o) { Cajas().remove(o); });
    return cajas[caja];
}

// The box's own reader wins over the widget's text. A widget of another class with no reader
// yields an empty string.
QString TextoDe(const QWidget* w) {
    const auto c = Cajas().constFind(w);
    if (c != Cajas().constEnd() && c->texto) return c->texto();
    if (const auto* linea = qobject_cast<const QLineEdit*>(w)) return linea->text();
    if (const auto* caja = qobject_cast<const QPlainTextEdit*>(w)) return caja->toPlainText();
    return QString();
}

// A read-only text box: its name, its whole text, and no editing, so that a
// screen reader does not offer to type into it.
class CajaLecturaAccesible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CajaLecturaAccesible(QWidget* w) : QAccessibleWidget(w, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType tipo) override {
        // The cast matters: with two bases, the text interface lies at another address than the
        // object, and a void pointer cannot be adjusted later.
        if (tipo == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = qobject_cast<const QPlainTextEdit*>(widget()) != nullptr;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // The name is the box's; what it holds is read through the text interface.
        if (t == QAccessible::Value) return TextoDe(widget());
        return QAccessibleWidget::text(t);
    }

    // The box reports no selection and a cursor fixed at 0, and requests to change either are
    // ignored.
    void selection(int, int* inicio, int* fin) const override { *inicio = *fin = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive, and a negative end means the end of the text. Offsets are clamped: on
    // "12:30", (3, 9) becomes (3, 5) and gives "30", while (7, -1) becomes (5, 5) and gives
    // nothing.
    QString text(int inicio, int fin) const override {
        const QString t = TextoDe(widget());
        inicio = std::clamp(inicio, 0, int(t.size()));
        fin = fin < 0 ? int(t.size()) : std::clamp(fin, inicio, int(t.size()));
        return t.mid(inicio, fin - inicio);
    }
    int characterCount() const override { return int(TextoDe(widget()).size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // An empty run at the offset, with no attributes: formatting is not reported.
    QString attributes(int offset, int* inicio, int* fin) const override {
        *inicio = *fin = offset;
        return QString();
    }
};

// ---- The board grid as a table ----

class RejillaAccesible;

// One cell, made when first asked for and kept by its table until the table goes.
class CeldaAccesible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CeldaAccesible(Rejilla* rejilla, int fila, int columna) : rejilla_(rejilla), fila_(fila), columna_(columna) {}

    // Checked against the grid's present size. After a shrink to 5 rows a cell of row 5 is
    // invalid, and it becomes valid again if the grid grows back.
    bool isValid() const override { return rejilla_ && fila_ < rejilla_->Filas() && columna_ < rejilla_->Columnas(); }
    // A cell has no QObject of its own, so events about it name the grid and carry the cell's
    // index as child.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return rejilla_ ? rejilla_->window()->windowHandle() : nullptr; }
    // Asking Qt returns the table already registered for the grid, which is why indexOfChild can
    // compare parents by pointer.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(rejilla_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return QString();
        if (t == QAccessible::Name) return rejilla_->DescripcionCelda(fila_, columna_);
        if (t == QAccessible::Value) return rejilla_->TextoCelda(fila_, columna_);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The grid gives the rectangle in its own coordinates, while accessibility works in screen
    // coordinates.
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = rejilla_->RectanguloCelda(fila_, columna_);
        return QRect(rejilla_->mapToGlobal(r.topLeft()), r.size());
    }
    // Fixed rows are tested first, so the corner counts as a column header. With one fixed row and
    // one fixed column, (0,0) is ColumnHeader, (1,0) RowHeader and (1,1) Cell.
    QAccessible::Role role() const override {
        if (rejilla_ && fila_ < rejilla_->FilasFijas()) return QAccessible::ColumnHeader;
        if (rejilla_ && columna_ < rejilla_->ColumnasFijas()) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool visible = rejilla_->isVisible();
        s.invisible = !visible;
        s.offscreen = !visible;
        // Headers stop here, so they are not reported as focusable, selectable or selected.
        if (role() != QAccessible::Cell) return s;
        s.focusable = true;
        s.selectable = true;
        // Being current is enough to be selected; being focused also needs the keyboard focus on
        // the grid.
        if (EsActual()) {
            s.selected = true;
            s.focused = rejilla_->hasFocus();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return EsActual(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QList<QAccessibleInterface*> celdas;
        if (!rejilla_) return celdas;
        // The lower of the two bounds keeps a header from listing itself. With two fixed rows, a
        // cell in row 5 gets rows 0 and 1, the header in row 1 gets row 0, and row 0 gets none.
        for (int f = 0; f < std::min(rejilla_->FilasFijas(), fila_); ++f) celdas.append(Hermana(f, columna_));
        return celdas;
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        QList<QAccessibleInterface*> celdas;
        if (!rejilla_) return celdas;
        for (int c = 0; c < std::min(rejilla_->ColumnasFijas(), columna_); ++c) celdas.append(Hermana(fila_, c));
        return celdas;
    }
    int columnIndex() const override { return columna_; }
    int rowIndex() const override { return fila_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool EsActual() const { return rejilla_ && rejilla_->Fila() == fila_ && rejilla_->Columna() == columna_; }
    QAccessibleInterface* Hermana(int fila, int columna) const;

    // Turns null when the grid is destroyed, which is what the tests of it in this class detect.
    QPointer<Rejilla> rejilla_;
    int fila_;
    int columna_;
};

// Children are numbered row by row, headers included. Each cell object is created on demand and
// then reused, so a reader meets the same object for the same place.
class RejillaAccesible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit RejillaAccesible(Rejilla* r) : QAccessibleWidget(r, QAccessible::Table) {}
    ~RejillaAccesible() override {
        // No QObject stands behind a cell, so its removal from Qt's registry is up to the table.
        for (const QAccessible::Id id : std::as_const(celdas_)) QAccessible::deleteAccessibleInterface(id);
    }

    Rejilla* R() const { return static_cast<Rejilla*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }
    int childCount() const override { return R()->Filas() * R()->Columnas(); }
    // The inverse of indexOfChild: with 4 columns, index 9 is row 2, column 1. An empty grid has
    // no children, so the range test also prevents a division by zero.
    QAccessibleInterface* child(int indice) const override {
        if (indice < 0 || indice >= childCount()) return nullptr;
        return cellAt(indice / R()->Columnas(), indice % R()->Columnas());
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        if (!hijo || hijo->parent() != this) return -1;
        // The cast is needed because tableCellInterface is not a const method; nothing is
        // modified.
        const QAccessibleTableCellInterface* celda = const_cast<QAccessibleInterface*>(hijo)->tableCellInterface();
        if (!celda) return -1;
        return celda->rowIndex() * R()->Columnas() + celda->columnIndex();
    }
    // Takes screen coordinates and searches row by row for the first cell that contains the point;
    // outside them all the answer is null.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint punto = R()->mapFromGlobal(QPoint(x, y));
        for (int f = 0; f < R()->Filas(); ++f)
            for (int c = 0; c < R()->Columnas(); ++c)
                if (R()->RectanguloCelda(f, c).contains(punto)) return cellAt(f, c);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!R()->hasFocus()) return nullptr;
        return cellAt(R()->Fila(), R()->Columna());
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int fila, int columna) const override {
        if (fila < 0 || fila >= R()->Filas() || columna < 0 || columna >= R()->Columnas()) return nullptr;
        // Row in the high half, column in the low: (2, 1) gives 8589934593. Unlike a child index,
        // the key does not depend on the number of columns.
        const quint64 clave = (quint64(quint32(fila)) << 32) | quint32(columna);
        const auto hallada = celdas_.constFind(clave);
        if (hallada != celdas_.constEnd()) return QAccessible::accessibleInterface(*hallada);
        auto* celda = new CeldaAccesible(R(), fila, columna);
        // Registering hands the cell to Qt and gives back an id, by which later calls find it and
        // the destructor deletes it.
        celdas_.insert(clave, QAccessible::registerAccessibleInterface(celda));
        return celda;
    }
    // The current cell counts as the selection, so there is one whenever the grid has cells.
    int selectedCellCount() const override { return R()->Filas() > 0 && R()->Columnas() > 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> celdas;
        if (QAccessibleInterface* actual = cellAt(R()->Fila(), R()->Columna())) celdas.append(actual);
        return celdas;
    }
    // With several fixed rows, only the topmost describes the column.
    QString columnDescription(int columna) const override {
        return R()->FilasFijas() > 0 ? R()->TextoCelda(0, columna) : QString();
    }
    QString rowDescription(int fila) const override {
        return R()->ColumnasFijas() > 0 ? R()->TextoCelda(fila, 0) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return R()->Columnas(); }
    int rowCount() const override { return R()->Filas(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // False tells the caller that nothing was selected; whole rows and columns cannot be.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Cells are kept by their place, so a new size leaves nothing stale.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Mutable because cells are created inside const queries.
    mutable QHash<quint64, QAccessible::Id> celdas_;
};

// Goes through the table so that headers are the same registered objects that a reader gets from
// it.
QAccessibleInterface* CeldaAccesible::Hermana(int fila, int columna) const {
    QAccessibleInterface* tabla = parent();
    return tabla && tabla->tableInterface() ? tabla->tableInterface()->cellAt(fila, columna) : nullptr;
}

// Returning null leaves the object to Qt's own interfaces, so an unmarked text box stays an
// ordinary editable one.
QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("quintaval::Rejilla")) return new RejillaAccesible(static_cast<Rejilla*>(objeto));
    if ((clase == QLatin1String("QLineEdit") || clase == QLatin1String("QPlainTextEdit")) && Cajas().contains(objeto))
        return new CajaLecturaAccesible(static_cast<QWidget*>(objeto));
    return nullptr;
}

// ---- Events ----

QAccessible::UpdateHandler siguiente = nullptr;

// On a grid: the index of the cell last told focused, and whether a telling is queued.
constexpr const char* CeldaDicha = "quintaval_celda_dicha";
constexpr const char* AvisoPendiente = "quintaval_aviso_pendiente";

void Filtrar(QAccessibleEvent* evento);

void Pasar(QAccessibleEvent* evento) {
    if (siguiente) {
        siguiente(evento);
        return;
    }
    // On to the platform's bridge: it is what runs when no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    // Were Filtrar still installed, this call would come back to it and recurse without end.
    QAccessible::updateAccessibility(evento);
    QAccessible::installUpdateHandler(Filtrar);
}

// The kinds of event that silencing or holding a box stops; others, such as focus, still pass.
bool EsDeTexto(QAccessible::Event tipo) {
    switch (tipo) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged: return true;
    default: return false;
    }
}

// A dropped event is lost, not kept for later. A focus event that already names a child is passed
// on as it is, as is that of a grid without cells.
void Filtrar(QAccessibleEvent* evento) {
    QObject* objeto = evento->object();
    if (objeto && EsDeTexto(evento->type())) {
        const auto c = Cajas().constFind(objeto);
        if (c != Cajas().constEnd() && (c->silenciosa || c->retenida > 0)) return;
    }
    // The grid taking the focus is its current cell taking it.
    if (evento->type() == QAccessible::Focus && evento->child() < 0)
        if (auto* rejilla = qobject_cast<Rejilla*>(objeto);
            rejilla && rejilla->Filas() > 0 && rejilla->Columnas() > 0) {
            const int indice = rejilla->Fila() * rejilla->Columnas() + rejilla->Columna();
            // Remembered so that AvisarCeldaActual does not announce this same cell again.
            rejilla->setProperty(CeldaDicha, indice);
            QAccessibleEvent celda(rejilla, QAccessible::Focus);
            celda.setChild(indice);
            Pasar(&celda);
            return;
        }
    Pasar(evento);
}

// Our own events go through the filter straight away: Qt hands an event to an
// installed handler only while a screen reader is there, and a test's recorder
// must see them without one.
void Avisar(QAccessibleEvent* evento) {
    // With neither a handler behind the filter nor a reader, the event would reach nobody.
    if (!siguiente && !QAccessible::isActive()) return;
    Filtrar(evento);
}

}  // namespace

// The factory goes in once, but the filter is put back on every call, in front of whatever handler
// was installed in between.
void InstalarAccesibilidad() {
    static bool instalada = false;
    if (!instalada) {
        instalada = true;
        QAccessible::installFactory(Fabrica);
    }
    // A handler installed since (a test's recorder) gets the events once filtered.
    const QAccessible::UpdateHandler anterior = QAccessible::installUpdateHandler(Filtrar);
    // Keeping Filtrar as its own successor would make it and Pasar call each other forever. A null
    // predecessor leaves events to the platform.
    if (anterior != Filtrar) siguiente = anterior;
}

void NombrarCajaLectura(QWidget* caja, const QString& nombre, std::function<QString()> texto) {
    InstalarAccesibilidad();
    caja->setAccessibleName(nombre);
    // Must come before the query below, which creates an interface if there is none and would
    // otherwise get the ordinary one. An ordinary one made earlier is deleted, and the next query
    // builds its replacement.
    Marcar(caja).texto = std::move(texto);
    // An interface made before the mark is not the read-only one.
    if (QAccessibleInterface* hecha = QAccessible::queryAccessibleInterface(caja);
        hecha && !dynamic_cast<CajaLecturaAccesible*>(hecha))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(hecha));
}

void SilenciarCaja(QWidget* caja) {
    InstalarAccesibilidad();
    Marcar(caja).silenciosa = true;
}

RetenerAvisos::RetenerAvisos(std::initializer_list<QWidget*> cajas) {
    for (QWidget* caja : cajas) {
        if (!caja) continue;
        // A count, not a flag, so that holders may overlap: with two on one box, the first to go
        // leaves it at 1, still held. It takes effect only where the filter is installed.
        ++Marcar(caja).retenida;
        cajas_.push_back(caja);
    }
}

RetenerAvisos::~RetenerAvisos() {
    for (const QPointer<QWidget>& caja : cajas_) {
        if (!caja) continue;
        // Looks the entry up without creating it, so a box that has lost its mark does not regain
        // one here.
        const auto c = Cajas().find(caja.data());
        if (c != Cajas().end() && c->retenida > 0) --c->retenida;
    }
}

// Goes through the filter like any text event, so it is dropped if the box is silenced or still
// held: let the RetenerAvisos end first. A negative position becomes 0.
void AvisarTexto(QWidget* caja, int posicion, const QString& quitado, const QString& insertado) {
    if (!caja || (quitado.isEmpty() && insertado.isEmpty())) return;
    QAccessibleTextUpdateEvent evento(caja, std::max(posicion, 0), quitado, insertado);
    Avisar(&evento);
}

void AvisarCeldaActual(Rejilla& rejilla) {
    // A game redrawing its board walks the current cell over many cells; the
    // reader is told once, of the cell where the walk ends, after it.
    if ((!siguiente && !QAccessible::isActive()) || !rejilla.hasFocus() || rejilla.property(AvisoPendiente).toBool())
        return;
    // Set before queueing, so further moves in the same walk return early and one call is waiting
    // at most.
    rejilla.setProperty(AvisoPendiente, true);
    // The grid is the context of the queued call, so Qt discards the call if the grid is destroyed
    // first and the raw pointer is not used.
    QMetaObject::invokeMethod(
        &rejilla,
        [r = &rejilla] {
            r->setProperty(AvisoPendiente, false);
            // Checked again because the focus or the size may have changed while the call was
            // queued.
            if (!r->hasFocus() || r->Filas() == 0 || r->Columnas() == 0) return;
            const int indice = r->Fila() * r->Columnas() + r->Columna();
            // A walk that ends where it began says nothing. Before the first telling the property
            // is unset and equals no index.
            if (r->property(CeldaDicha) == QVariant(indice)) return;
            r->setProperty(CeldaDicha, indice);
            QAccessibleEvent evento(r, QAccessible::Focus);
            evento.setChild(indice);
            Avisar(&evento);
        },
        Qt::QueuedConnection);
}

// The cell must lie within the grid, as only the index travels: with 4 columns, (2, 5) would
// become 13, which reads back as (3, 1).
void AvisarCeldaCambiada(Rejilla& rejilla, int fila, int columna) {
    QAccessibleEvent evento(&rejilla, QAccessible::NameChanged);
    evento.setChild(fila * rejilla.Columnas() + columna);
    Avisar(&evento);
}

}  // namespace quintaval
