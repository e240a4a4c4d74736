// The live choice list as Qt shows it: rows as plain text, kept up to date
// while open without losing the row chosen, its three ways out, and a flood of
// changes that leaves it bounded and answering.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "platform/descubrimiento.h"
#include "platform/dialogos.h"
#include "support/descubrimiento_guion.h"
#include "support/dos_ventanas.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// With tags in the prompt, a label that took it for rich text would not pass for one that shows it
// as written.
const OpcionesLista Opciones{QStringLiteral("Conectar"),
                             QStringLiteral("<b>Elija</b> uno:"),
                             {QStringLiteral("Nombre"), QStringLiteral("Equipo"), QStringLiteral("Dirección")},
                             QStringLiteral("Conectar"),
                             QStringLiteral("Otra dirección…")};

// The key is not a column of its own, though the machine name is built from it ("a" gives
// "a.local"). It is what ElegirEnLista hands back as Clave, so tests can tell rows apart whatever
// their names.
ElementoLista Fila(const QString& clave, const QString& nombre) {
    return {clave, {nombre, clave + QStringLiteral(".local"), QStringLiteral("192.0.2.1")}};
}

// Runs `paso` once the list is up, with the dialog, its tree and its buttons.
struct Abierta {
    QDialog* caja = nullptr;
    QTreeWidget* arbol = nullptr;
    QPushButton* Boton(const QString& texto) const {
        for (auto* b : caja->findChildren<QPushButton*>())
            if (b->text() == texto) return b;
        ADD_FAILURE() << "no hay botón " << texto.toStdString();
        return nullptr;
    }
    QStringList Primeras() const {
        QStringList t;
        for (int i = 0; i < arbol->topLevelItemCount(); ++i) t << arbol->topLevelItem(i)->text(0);
        return t;
    }
};

// ElegirEnLista does not return while its dialog is open, so the step has to be queued before that
// call and runs from the dialog's own event loop. The step is copied into the timer, but what it
// captures by reference must live until ElegirEnLista returns. It must also bring the dialog to an
// end, or the test hangs there. A failed ASSERT in here leaves only the lambda, not the test.
void AlAbrirse(std::function<void(Abierta&)> paso) {
    QTimer::singleShot(0, [paso] {
        Abierta a;
        ASSERT_TRUE(EsperarHasta([&] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }));
        a.caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        a.arbol = a.caja->findChild<QTreeWidget*>();
        ASSERT_TRUE(a.arbol);
        paso(a);
    });
}

}  // namespace

// No row is clicked before "Conectar" is pressed, so getting "b" back proves that the first row is
// chosen from the start. The rows keep the order given to Cambiar, not that of their names.
TEST(ListaQt, MuestraLasFilasComoTextoLlanoConLaPrimeraElegida) {
    ListaViva lista;
    lista.Cambiar(
        {Fila(QStringLiteral("b"), QStringLiteral("<i>Beto</i>")), Fila(QStringLiteral("a"), QStringLiteral("Ana"))});
    AlAbrirse([](Abierta& a) {
        EXPECT_EQ(a.caja->windowTitle(), QStringLiteral("Conectar"));
        auto* texto = a.caja->findChild<QLabel*>();
        ASSERT_TRUE(texto);
        EXPECT_EQ(texto->textFormat(), Qt::PlainText);
        EXPECT_EQ(texto->text(), QStringLiteral("<b>Elija</b> uno:"));
        const QTreeWidgetItem* cabecera = a.arbol->headerItem();
        EXPECT_EQ((QStringList{cabecera->text(0), cabecera->text(1), cabecera->text(2)}),
                  (QStringList{QStringLiteral("Nombre"), QStringLiteral("Equipo"), QStringLiteral("Dirección")}));
        EXPECT_EQ(a.Primeras(), (QStringList{QStringLiteral("<i>Beto</i>"), QStringLiteral("Ana")}));
        EXPECT_EQ(a.arbol->topLevelItem(0)->text(2), QStringLiteral("192.0.2.1"));
        EXPECT_TRUE(a.Boton(QStringLiteral("Conectar"))->isEnabled());
        a.Boton(QStringLiteral("Conectar"))->click();
    });
    DialogosQt d;
    const auto r = d.ElegirEnLista(nullptr, Opciones, lista);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Otra);
    EXPECT_EQ(r->Clave, QStringLiteral("b"));
}

struct CasoSalida {
    const char* boton;  // nullptr: a double click on the second row
    // False when the list ends with no result at all, as "Cancelar" does; `otra` and `clave` are
    // then not looked at.
    bool elegida;
    bool otra;
    // Empty when the other address was asked for, since that way out names no row.
    const char* clave;
};

class SalidaDeLista : public testing::TestWithParam<CasoSalida> {};

TEST_P(SalidaDeLista, CadaBotonDaLoSuyo) {
    const CasoSalida& c = GetParam();
    ListaViva lista;
    lista.Cambiar(
        {Fila(QStringLiteral("b"), QStringLiteral("Beto")), Fila(QStringLiteral("a"), QStringLiteral("Ana"))});
    AlAbrirse([&c](Abierta& a) {
        if (!c.boton) {
            QTreeWidgetItem* fila = a.arbol->topLevelItem(1);
            // visualItemRect gives coordinates of the viewport, so the clicks go there and not to
            // the tree. The plain click first makes the second row the pressed and current one,
            // and the double click then falls on that same row.
            const QPoint punto = a.arbol->visualItemRect(fila).center();
            QTest::mouseClick(a.arbol->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(a.arbol->viewport(), Qt::LeftButton, {}, punto);
            return;
        }
        a.Boton(QString::fromUtf8(c.boton))->click();
    });
    DialogosQt d;
    const auto r = d.ElegirEnLista(nullptr, Opciones, lista);
    ASSERT_EQ(bool(r), c.elegida);
    if (!r) return;
    EXPECT_EQ(r->Otra, c.otra);
    EXPECT_EQ(r->Clave, QString::fromUtf8(c.clave));
}

INSTANTIATE_TEST_SUITE_P(ListaQt, SalidaDeLista,
                         testing::Values(CasoSalida{"Conectar", true, false, "b"},
                                         CasoSalida{"Otra dirección…", true, true, ""},
                                         CasoSalida{"Cancelar", false, false, ""},
                                         CasoSalida{nullptr, true, false, "a"}));

TEST(ListaQt, SeActualizaAbiertaSinPerderLaFilaElegida) {
    ListaViva lista;
    lista.Cambiar(
        {Fila(QStringLiteral("b"), QStringLiteral("Beto")), Fila(QStringLiteral("a"), QStringLiteral("Ana"))});
    AlAbrirse([&lista](Abierta& a) {
        // The first row is the one chosen on opening. Starting from the second, a list that fell
        // back to its first row on a change would show "Carla" chosen instead of "Ana".
        a.arbol->setCurrentItem(a.arbol->topLevelItem(1));
        // A newcomer on top, one gone: "Ana" stays chosen.
        lista.Cambiar(
            {Fila(QStringLiteral("c"), QStringLiteral("Carla")), Fila(QStringLiteral("a"), QStringLiteral("Ana"))});
        // The tree is given time to follow the change; the selection is read only once the new
        // rows are in place.
        ASSERT_TRUE(EsperarHasta([&] {
            return a.Primeras() == QStringList{QStringLiteral("Carla"), QStringLiteral("Ana")};
        }));
        ASSERT_EQ(a.arbol->selectedItems().size(), 1);
        EXPECT_EQ(a.arbol->selectedItems().front()->text(0), QStringLiteral("Ana"));

        // The chosen one gone: nothing is chosen, and "Conectar" cannot be pressed.
        lista.Cambiar({Fila(QStringLiteral("c"), QStringLiteral("Carla"))});
        // "Carla" is still there, yet the choice must not slide over to her: the player would
        // connect to a server they never picked. The way to another address needs no row, so it
        // stays open and ends the dialog here.
        ASSERT_TRUE(EsperarHasta([&] { return a.Primeras() == QStringList{QStringLiteral("Carla")}; }));
        EXPECT_TRUE(a.arbol->selectedItems().isEmpty());
        EXPECT_FALSE(a.Boton(QStringLiteral("Conectar"))->isEnabled());
        a.Boton(QStringLiteral("Otra dirección…"))->click();
    });
    DialogosQt d;
    const auto r = d.ElegirEnLista(nullptr, Opciones, lista);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Otra);
}

TEST(ListaQt, UnaInundacionDeAnunciosLaDejaAcotadaYRespondiendo) {
    DescubrimientoGuion red;
    ServidoresEncontrados vistos(red, QStringLiteral("TER"), 1);
    AlAbrirse([&red](Abierta& a) {
        for (int i = 1; i <= 500; ++i)
            red.Aparecer(ServidorDePrueba(QStringLiteral("falso %1").arg(i), QStringLiteral("192.0.2.1")));
        // The 500 servers appear in one go, with no wait between them. The first time the tree has
        // rows it must already hold exactly the maximum, with the last arrival on top, so rows
        // coming in bit by bit would fail the next check.
        ASSERT_TRUE(EsperarHasta([&] { return a.arbol->topLevelItemCount() > 0; }));
        EXPECT_EQ(std::size_t(a.arbol->topLevelItemCount()), ServidoresEncontrados::MaximoServidores);
        EXPECT_EQ(a.arbol->topLevelItem(0)->text(0), QStringLiteral("falso 500"));
        a.Boton(QStringLiteral("Cancelar"))->click();
    });
    DialogosQt d;
    EXPECT_FALSE(d.ElegirEnLista(nullptr, Opciones, vistos.Lista()));
}

// Nobody presses a button here: hiding the parent window is the only thing that can end the
// dialog. The result must be empty, the same as after "Cancelar", so the caller has one case to
// handle for both.
TEST(ListaQt, SiSuVentanaSeCierraLaListaTerminaSinEleccion) {
    QWidget ventana;
    ventana.show();
    ListaViva lista;
    lista.Cambiar({Fila(QStringLiteral("a"), QStringLiteral("Ana"))});
    AlAbrirse([&ventana](Abierta&) { ventana.hide(); });
    DialogosQt d;
    EXPECT_FALSE(d.ElegirEnLista(&ventana, Opciones, lista));
}
