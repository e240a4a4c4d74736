/*
 * Asks the user through modal Qt dialogs and menus and turns the outcome into a return value. Each
 * call builds its dialog on the heap behind a QPointer, sets a Guardian on the parent window and
 * blocks in exec(). The answer lives inside the dialog, so it is read after exec() and before the
 * delete, and only if the dialog still exists and the Guardian saw no closed parent. The choice
 * list adds a VistaLista, which redraws its rows from a ListaViva while exec() keeps the event
 * loop turning.
 */
#include "platform/dialogos.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quintaval {

namespace {

// Ends a dialog when its parent window is hidden or destroyed, so that nothing
// goes on in a window that has closed. The dialog lives on the heap: a parent
// destroyed during exec() takes it along.
class Guardian : public QObject {
public:
    // Watches the parent through an event filter, so a Guardian must be alive for the whole of
    // exec(). Both pointers are QPointers and turn null by themselves if the parent, and the
    // dialog with it, is destroyed meanwhile.
    Guardian(QWidget* padre, QWidget* dialogo) : padre_(padre), dialogo_(dialogo) {
        if (padre_) padre_->installEventFilter(this);
    }
    ~Guardian() override {
        if (padre_) padre_->removeEventFilter(this);
    }
    // The parent was hidden or destroyed while the dialog was open.
    bool Cerrado() const { return cerrado_ || !dialogo_ || (teniaPadre_ && !padre_); }

    // Closing the dialog makes its exec() return. The flag is set first, because the result of
    // such a close looks just like a cancel by the user. Returning false lets the parent handle
    // its own event as usual.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == padre_ && evento->type() == QEvent::Hide && dialogo_) {
            cerrado_ = true;
            dialogo_->close();
        }
        return false;
    }

private:
    QPointer<QWidget> padre_;
    QPointer<QWidget> dialogo_;
    // Tells a parent that has been destroyed from one that was null from the start, which does not
    // count as closed. It reads padre_, so it must stay declared after it.
    bool teniaPadre_ = padre_ != nullptr;
    bool cerrado_ = false;
};

QString TituloO(const QString& titulo) { return titulo.isEmpty() ? TituloAplicacion : titulo; }

}  // namespace

// The rows are replaced before the signal goes out, so a slot that calls Elementos() already gets
// the new ones. The signal is sent even when the new rows equal the old.
void ListaViva::Cambiar(std::vector<ElementoLista> elementos) {
    elementos_ = std::move(elementos);
    emit Cambiada();
}

Respuesta DialogosQt::Mensaje(QWidget* padre, const QString& texto, Botones botones, const QString& titulo) {
    QPointer<QMessageBox> caja = new QMessageBox(padre);
    Guardian guardian(padre, caja);
    caja->setWindowTitle(TituloO(titulo));
    caja->setTextFormat(Qt::PlainText);
    caja->setText(texto);
    caja->setIcon(botones == Botones::SiNo ? QMessageBox::Question : QMessageBox::Information);
    QPushButton* si = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
    // Each case names an escape button, which Qt reports as clicked when the box is dismissed with
    // Escape or the window's close button: No, Cancelar, or Aceptar when it stands alone.
    switch (botones) {
    case Botones::Aceptar:
        aceptar = caja->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        caja->setEscapeButton(aceptar);
        break;
    case Botones::AceptarCancelar:
        aceptar = caja->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        cancelar = caja->addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        caja->setEscapeButton(cancelar);
        break;
    case Botones::SiNo:
        si = caja->addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        caja->setEscapeButton(caja->addButton(QStringLiteral("No"), QMessageBox::NoRole));
        break;
    }
    caja->setDefaultButton(aceptar ? aceptar : si);
    caja->exec();
    // Must come before clickedButton(): a destroyed parent leaves caja null, and a box closed by
    // the Guardian would report its escape button, so a closed window would pass for a No or a
    // Cancelar. Deleting a null pointer does nothing.
    if (!caja || guardian.Cerrado()) {
        delete caja;
        return Respuesta::Cerrada;
    }
    const auto* pulsado = caja->clickedButton();
    // Stays as it is for a box with the single button, however that box was dismissed. The button
    // pointers are compared before the delete, as the box owns them.
    Respuesta r = Respuesta::Aceptar;
    if (botones == Botones::SiNo) r = pulsado == si ? Respuesta::Si : Respuesta::No;
    if (botones == Botones::AceptarCancelar) r = pulsado == aceptar ? Respuesta::Aceptar : Respuesta::Cancelar;
    delete caja;
    return r;
}

std::optional<QString> DialogosQt::Entrada(QWidget* padre, const QString& pregunta, const QString& titulo,
                                           const QString& porDefecto) {
    QPointer<QInputDialog> caja = new QInputDialog(padre);
    Guardian guardian(padre, caja);
    caja->setWindowTitle(TituloO(titulo));
    caja->setInputMode(QInputDialog::TextInput);
    caja->setLabelText(pregunta);
    caja->setTextValue(porDefecto);
    caja->setOkButtonText(QStringLiteral("Aceptar"));
    caja->setCancelButtonText(QStringLiteral("Cancelar"));
    // QInputDialog renders its label as rich text unless told otherwise.
    for (auto* etiqueta : caja->findChildren<QLabel*>()) etiqueta->setTextFormat(Qt::PlainText);
    const int resultado = caja->exec();
    std::optional<QString> respuesta;
    // Three outcomes: the text when accepted, an empty text when cancelled, and no value when the
    // parent closed. A caller that tests only isEmpty() cannot tell a cancel from an accepted
    // empty box.
    if (caja && !guardian.Cerrado()) respuesta = resultado == QDialog::Accepted ? caja->textValue() : QString();
    delete caja;
    return respuesta;
}

std::optional<int> DialogosQt::Menu(QWidget* padre, const std::vector<ElementoMenu>& elementos, QPoint posicionGlobal) {
    QPointer<QMenu> menu = new QMenu(padre);
    Guardian guardian(padre, menu);
    // Holds one action for each element, hidden ones included, so that a position here is also the
    // index in elementos. With three elements and the second hidden, choosing the third gives 2,
    // not 1.
    std::vector<QAction*> acciones;
    for (const ElementoMenu& e : elementos) {
        // Menu captions are never rich text; '&' marks the accelerator as on the desktop.
        QAction* a = menu->addAction(e.Texto);
        a->setEnabled(e.Habilitado);
        a->setVisible(e.Visible);
        a->setCheckable(e.Marcado);
        a->setChecked(e.Marcado);
        acciones.push_back(a);
    }
    // Null when the menu is dismissed without a choice; it then matches no entry below and the
    // result stays nullopt.
    QAction* elegida = menu->exec(posicionGlobal);
    std::optional<int> indice;
    if (menu && !guardian.Cerrado())
        for (size_t i = 0; i < acciones.size(); ++i)
            if (acciones[i] == elegida) indice = int(i);
    delete menu;
    return indice;
}

namespace {
// Shared by opening and saving: opening takes only a file that exists, saving takes any name. A
// cancel, a closed parent and an empty selection all come back as nullopt.
std::optional<QString> Fichero(QWidget* padre, const OpcionesFichero& o, QFileDialog::AcceptMode modo) {
    QPointer<QFileDialog> caja = new QFileDialog(padre, TituloO(o.Titulo), o.Carpeta, o.Filtro);
    Guardian guardian(padre, caja);
    caja->setAcceptMode(modo);
    caja->setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!o.NombrePropuesto.isEmpty()) caja->selectFile(o.NombrePropuesto);
    const int resultado = caja->exec();
    std::optional<QString> ruta;
    if (caja && !guardian.Cerrado() && resultado == QDialog::Accepted && !caja->selectedFiles().isEmpty())
        ruta = caja->selectedFiles().constFirst();
    delete caja;
    return ruta;
}
}  // namespace

std::optional<QString> DialogosQt::AbrirFichero(QWidget* padre, const OpcionesFichero& opciones) {
    return Fichero(padre, opciones, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogosQt::GuardarFichero(QWidget* padre, const OpcionesFichero& opciones) {
    return Fichero(padre, opciones, QFileDialog::AcceptSave);
}

namespace {

// The rows of a live list in a tree view, rebuilt at most once per turn of the
// event loop however often the list changes, keeping the selected row.
class VistaLista : public QObject {
public:
    // Being a child of the tree, it is deleted with it, which also drops its connections and any
    // rebuild still waiting in the timer.
    VistaLista(QTreeWidget* arbol, const ListaViva& lista, QPushButton* elegir)
        : QObject(arbol), arbol_(arbol), lista_(&lista), elegir_(elegir) {
        connect(&lista, &ListaViva::Cambiada, this, [this] {
            // Three changes in one turn of the loop queue a single rebuild, which reads the list
            // as the last of them left it.
            if (pendiente_) return;
            pendiente_ = true;
            QTimer::singleShot(0, this, [this] { Rehacer(); });
        });
        connect(arbol_, &QTreeWidget::itemSelectionChanged, this,
                [this] { elegir_->setEnabled(!arbol_->selectedItems().isEmpty()); });
        Rehacer();
        // Only on opening is the first row picked for the user. Later rebuilds bring back an
        // earlier selection or leave none.
        if (arbol_->topLevelItemCount() > 0) arbol_->setCurrentItem(arbol_->topLevelItem(0));
        elegir_->setEnabled(!arbol_->selectedItems().isEmpty());
    }

    QString Elegida() const {
        const auto elegidos = arbol_->selectedItems();
        return elegidos.isEmpty() ? QString() : elegidos.front()->data(0, Qt::UserRole).toString();
    }

private:
    // Carries the selection over by Clave, not by position: with b selected in a, b, c, a new list
    // b, d selects b again, now in the first row. If the key is gone nothing is selected, and if
    // several rows share it the last one wins.
    void Rehacer() {
        pendiente_ = false;
        // Read before clear(), which deletes the items that hold the keys.
        const QString elegida = Elegida();
        // Keeps clear() and setCurrentItem() from announcing passing selections. The handler that
        // updates the button is silent too, which is why the button is set by hand at the end.
        const QSignalBlocker bloqueo(arbol_);
        arbol_->clear();
        QTreeWidgetItem* marcada = nullptr;
        if (lista_) {
            QList<QTreeWidgetItem*> filas;
            for (const ElementoLista& e : lista_->Elementos()) {
                // Item views show their text as it is, never as markup.
                auto* fila = new QTreeWidgetItem(e.Columnas);
                fila->setData(0, Qt::UserRole, e.Clave);
                if (!elegida.isEmpty() && e.Clave == elegida) marcada = fila;
                filas << fila;
            }
            arbol_->addTopLevelItems(filas);
        }
        if (marcada) arbol_->setCurrentItem(marcada);
        elegir_->setEnabled(marcada != nullptr);
    }

    QTreeWidget* arbol_;
    // The list belongs to the caller; if it is destroyed first this turns null, and a rebuild then
    // shows no rows.
    QPointer<const ListaViva> lista_;
    QPushButton* elegir_;
    bool pendiente_ = false;
};

}  // namespace

std::optional<EleccionLista> DialogosQt::ElegirEnLista(QWidget* padre, const OpcionesLista& opciones,
                                                       const ListaViva& lista) {
    QPointer<QDialog> caja = new QDialog(padre);
    Guardian guardian(padre, caja);
    caja->setWindowTitle(TituloO(opciones.Titulo));
    auto* texto = new QLabel(opciones.Texto);
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    auto* arbol = new QTreeWidget;
    arbol->setColumnCount(int(opciones.Cabeceras.size()));
    arbol->setHeaderLabels(opciones.Cabeceras);
    arbol->setRootIsDecorated(false);
    arbol->setUniformRowHeights(true);
    arbol->setAllColumnsShowFocus(true);
    arbol->setSelectionMode(QAbstractItemView::SingleSelection);
    arbol->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* botones = new QDialogButtonBox;
    QPushButton* elegir = botones->addButton(opciones.Elegir, QDialogButtonBox::AcceptRole);
    QPushButton* otra = botones->addButton(opciones.Otra, QDialogButtonBox::ActionRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    elegir->setDefault(true);
    // The layout makes the label, the tree and the buttons children of the dialog, so the single
    // delete at the end frees them all, and the VistaLista with them.
    auto* disposicion = new QVBoxLayout(caja);
    disposicion->addWidget(texto);
    disposicion->addWidget(arbol, 1);
    disposicion->addWidget(botones);
    caja->resize(560, 320);

    auto* vista = new VistaLista(arbol, lista, elegir);
    bool pulsadaOtra = false;
    QObject::connect(botones, &QDialogButtonBox::accepted, caja, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, caja, &QDialog::reject);
    // An ActionRole button does not end the dialog by itself. It ends it as accepted, like a
    // chosen row, and the flag tells the two apart. The flag is a local captured by reference,
    // which holds because the dialog is deleted before this function returns.
    QObject::connect(otra, &QPushButton::clicked, caja, [&pulsadaOtra, c = caja.data()] {
        pulsadaOtra = true;
        c->accept();
    });
    QObject::connect(arbol, &QTreeWidget::itemActivated, caja, [c = caja.data()] { c->accept(); });
    const int resultado = caja->exec();
    std::optional<EleccionLista> eleccion;
    if (caja && !guardian.Cerrado() && resultado == QDialog::Accepted) {
        // The other way out is checked first, as it needs no selected row. Otherwise an empty key
        // counts as no choice, so a row with an empty Clave can never be returned.
        if (pulsadaOtra)
            eleccion = EleccionLista{true, {}};
        else if (const QString clave = vista->Elegida(); !clave.isEmpty())
            eleccion = EleccionLista{false, clave};
    }
    delete caja;
    return eleccion;
}

}  // namespace quintaval
