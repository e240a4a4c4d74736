/*
 * Leads the user from choosing a role to choosing a game and then to the game's window. Form1 and
 * Form2 only emit the choice; Lanzador stores it in programa_, the settings object that servicios_
 * also points to, and opens the next window. An invitation skips both choices by filling in the
 * role, port and address itself. Games are registered before their table is read, because a game
 * is identified by its position there.
 */
#include "launcher/lanzador.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "comun/invitacion.h"
#include "launcher/juegos.h"
#include "platform/botones.h"

namespace quintaval {

namespace {

// Click focus keeps the box out of the Tab order while its text can still be selected with the
// mouse. It has no parent until a layout adopts it.
QPlainTextEdit* CajaTexto(const QString& texto) {
    auto* caja = new QPlainTextEdit(texto);
    caja->setReadOnly(true);
    caja->setFocusPolicy(Qt::ClickFocus);
    return caja;
}

// The link as the box shows it: a peer wrote it, so it is cut short and its
// control characters cannot lay out the box.
QString InvitacionVisible(const QString& invitacion) {
    constexpr qsizetype Largo = 80;
    QString visible = invitacion.left(Largo);
    // Format characters are replaced as well as control ones, since they include the marks that
    // reverse text direction. Replacing one for one keeps the length.
    for (QChar& c : visible)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = QChar::ReplacementCharacter;
    // The ellipsis appears only when something was cut: 80 characters are shown whole, 81 lose the
    // last one.
    return invitacion.size() > Largo ? visible + QStringLiteral("…") : visible;
}

}  // namespace

// ---- Form1 ----

Form1::Form1(const Programa& programa, QWidget* padre) : QWidget(padre), programa_(programa) {
    setWindowTitle(QStringLiteral("QUINTAVAL"));
    // Closing the window also deletes it, so the launcher must not use a pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    QString instruccion = QStringLiteral("Seleccione cómo desea jugar.");
    if (programa_.Puerto != PuertoPorDefecto)
        instruccion += QStringLiteral(" Puerto de conexión: ") + QString::number(programa_.Puerto);
    Text1 = CajaTexto(instruccion);
    Text1->setMaximumHeight(60);
    Command1[0] = new QPushButton(QStringLiteral("Jugar como servidor"));
    Command1[1] = new QPushButton(QStringLiteral("Jugar como cliente"));
    Text2 = CajaTexto(QString());
    auto* d = new QVBoxLayout(this);
    d->addWidget(Text1);
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setMinimumHeight(40);
        Command1[i]->installEventFilter(this);
        d->addWidget(Command1[i]);
        // Button 0 is the server, so the signal carries true for it and false for button 1.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { emit RolElegido(i == 0); });
    }
    d->addWidget(Text2, 1);
    resize(520, 420);
    IntroPulsaBotones(this);
}

// Shows the help for a role as its button gains focus. The filter is installed on the two buttons
// only, so an object other than Command1[0] is the client button. The event is passed on, and the
// button still handles its focus normally.
bool Form1::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        const bool servidor = objeto == Command1[0];
        const QString ayuda =
            servidor
                ? QStringLiteral(
                      "Si elige esta opción,para poder jugar deberá:\n"
                      "· averiguar su IP externa y proporcionársela al otro jugador\n"
                      "· Permitir el paso de información por el puerto seleccionado (puerto %1 de tcp). Para "
                      "ello puede necesitar abrir este puerto en su router, abrirlo en el firewall y si windows le "
                      "muestra un aviso de que este programa se ha bloqueado, elegir la opción de desbloquear o de "
                      "permitir según la qe le aparezca.\n"
                      "Es necesario que uno de los jugadores actúe como servidor y el otro como cliente.")
                      .arg(programa_.Puerto)
                : QStringLiteral(
                      "Si elige esta opción, deberá pedirle al otro jugador que le proporcione su IP externa, e "
                      "introducir este dato cuando se le pida el nombre o dirección del equipo con el que se quiere "
                      "conectar.\n"
                      "Es necesario que uno de los jugadores actúe como servidor y el otro como cliente.");
        Text2->setPlainText(ayuda);
        Text2->selectAll();
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---- Form2 ----

Form2::Form2(QWidget* padre) : QWidget(padre) {
    setWindowTitle(QStringLiteral("QUINTAVAL"));
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = CajaTexto(QStringLiteral("Elija a qué juego desea jugar. Los dos jugadores deben escoger el mismo."));
    Text1->setMaximumHeight(60);
    List1 = new QListWidget;
    // Rows follow the order of the registered games, and the row number is what JuegoElegido
    // sends. The games must be registered before this window is built, or the list stays empty.
    for (const DescriptorJuego* juego : JuegosRegistrados()) List1->addItem(juego->NombreLista);
    // An initial selection lets Enter open a game straight away; an empty list has no row to
    // select.
    if (List1->count() > 0) List1->setCurrentRow(0);
    List1->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("SALIR"));
    auto* d = new QVBoxLayout(this);
    d->addWidget(Text1);
    d->addWidget(List1, 1);
    d->addWidget(Command1);
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit JuegoElegido(List1->row(item)); });
    connect(Command1, &QPushButton::clicked, this, &Form2::Salir);
    resize(420, 320);
    List1->setFocus();
    IntroPulsaBotones(this);
}

bool Form2::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == List1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Without a current row, currentRow() is -1 and the key goes on to the list. Otherwise
        // returning true consumes it, so the list does not act on it as well.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && List1->currentRow() >= 0) {
            emit JuegoElegido(List1->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---- Lanzador ----

Lanzador::Lanzador(const Servicios& servicios) : servicios_(servicios), programa_(*servicios.Valores) {}

// Deletes whichever windows are still open; deleting a null pointer does nothing.
Lanzador::~Lanzador() {
    delete form1_;
    delete form2_;
    delete juego_;
}

void Lanzador::Empezar(const QString& invitacion) {
    // A refused invitation falls through to the role window, so the user can still start by hand.
    if (!invitacion.isEmpty() && AbrirInvitacion(invitacion)) return;
    form1_ = new Form1(programa_);
    connect(form1_, &Form1::RolElegido, this, [this](bool esServidor) {
        programa_.EsServidor = esServidor;
        // The list is shown before this window closes, so the program is never left without a
        // window, which by default makes Qt quit. The role is stored first because the game window
        // is created from these settings later.
        MostrarForm2();
        // Qt defers the deletion that follows a close, so the click that led here can finish on a
        // live window.
        form1_->close();
    });
    form1_->show();
    emit VentanaMostrada(form1_);
}

bool Lanzador::AbrirInvitacion(const QString& invitacion) {
    RegistrarJuegosDelPrograma();
    const auto tabla = JuegosRegistrados();
    std::vector<std::string> etiquetas;
    // The labels of the registered games are what the invitation is read against.
    for (const DescriptorJuego* juego : tabla) etiquetas.push_back(juego->Textos.Etiqueta.toStdString());
    // One character more than fits is enough to refuse it as too long.
    const LecturaInvitacion lectura =
        LeerInvitacion(invitacion.left(qsizetype(LargoMaximoInvitacion) + 1).toStdString(), etiquetas);
    if (!lectura.Valor) {
        // One arg() for both: a "%2" in the link stays as written.
        (void)servicios_.Cajas->Mensaje(nullptr,
                                        QStringLiteral("La invitación «%1» no es válida: %2.")
                                            .arg(InvitacionVisible(invitacion), QString::fromStdString(lectura.Motivo)),
                                        Botones::Aceptar, QStringLiteral("Invitación"));
        return false;
    }
    const auto juego = std::find_if(tabla.begin(), tabla.end(), [&](const DescriptorJuego* d) {
        return d->Textos.Etiqueta.toStdString() == lectura.Valor->Etiqueta;
    });
    // Whoever opens an invitation joins as the client. These values must be set before AbrirJuego,
    // which creates the game window with access to them.
    programa_.EsServidor = false;
    programa_.Puerto = lectura.Valor->Puerto;
    programa_.DireccionInvitacion = QString::fromStdString(lectura.Valor->Direccion);
    programa_.ExtensionesInvitacion = lectura.Valor->Extensiones;
    // The distance from the start is the index AbrirJuego expects. If no label matched, it equals
    // the table's size and AbrirJuego refuses it.
    AbrirJuego(int(juego - tabla.begin()));
    // AbrirJuego returns nothing, so juego_ tells whether a window was opened.
    return juego_ != nullptr;
}

void Lanzador::MostrarForm2() {
    // A list window that still exists is reused. After a close it has to be built again, which
    // relies on form2_ being null once the window is deleted.
    if (!form2_) {
        // Not before: building the games' descriptors would bring every game's
        // code into memory for the role window.
        RegistrarJuegosDelPrograma();
        form2_ = new Form2;
        connect(form2_, &Form2::JuegoElegido, this, &Lanzador::AbrirJuego);
        connect(form2_, &Form2::Salir, this, [this] {
            form2_->close();
            QCoreApplication::quit();
        });
    }
    form2_->show();
    form2_->raise();
    emit VentanaMostrada(form2_);
}

void Lanzador::AbrirJuego(int juego) {
    RegistrarJuegosDelPrograma();
    const auto tabla = JuegosRegistrados();
    // One game at a time: a request is ignored while juego_ is set, as is an index outside the
    // table.
    if (juego_ || juego < 0 || size_t(juego) >= tabla.size()) return;
    // Works on a copy, so the closing callback belongs to this game and servicios_ stays
    // unchanged.
    Servicios servicios = servicios_;
    // The game calls this when it closes: true ends the program, false brings back the list, which
    // is built then if the game was opened by invitation.
    servicios.AlCerrar = [this](bool terminar) {
        if (terminar)
            QCoreApplication::quit();
        else
            MostrarForm2();
    };
    juego_ = tabla[size_t(juego)]->Crear(servicios);
    juego_->show();
    // Closed only after the game is on screen, again so that one window remains. There is no list
    // when an invitation led here.
    if (form2_) form2_->close();
    emit VentanaMostrada(juego_);
}

}  // namespace quintaval
