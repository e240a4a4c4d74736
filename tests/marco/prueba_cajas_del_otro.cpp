// Boxes and questions that the other player's messages cause never stack.
#include <gtest/gtest.h>

#include <QTest>

#include "marco/ventana_juego.h"
#include "platform/texto.h"
#include "support/cliente_contra_peer.h"

using namespace quintaval;
using namespace quintaval::pruebas;

namespace {

// "Mal|" makes the game show an error box; "Duda|" asks the player a question.
class VentanaCajas : public VentanaJuego {
public:
    // Juego() is static, so it can be called here, before any part of the object exists.
    explicit VentanaCajas(const Servicios& s) : VentanaJuego(Juego(), s) {}
    // The answers in the order they were given: "a+" for a yes to question a, "b-" for a no to b.
    QStringList Respuestas;

    static const DescriptorJuego& Juego() {
        // Built once, on the first call, and it lasts until the program ends, so windows can share
        // it. Each message carries one character of data, which lets "Mal|2Mal|3" be cut into two
        // messages without a separator. Duda| alone is marked as a question.
        static const DescriptorJuego juego{
            70,
            QStringLiteral("Cajas"),
            TextosBase(QStringLiteral("CAJ"), QStringLiteral("Cajas"), QStringLiteral(" - Cajas"),
                       QStringLiteral("Cajas"), QStringLiteral("Comienza jugando {N}.")),
            {{"Mal|", FormaMensaje::Fija, 1},
             {.Clave = "Duda|", .Forma = FormaMensaje::Fija, .Largo = 1, .Pregunta = true},
             {"Fin|", FormaMensaje::Fija, 1}},
            {},
        };
        return juego;
    }

protected:
    void ReiniciarTablero() override {}
    void RecibirMensaje(const Mensaje& m) override {
        // For Fin| the second text depends on what Avisar returns for the first. That must also be
        // true when the first went to the log, since a test below waits for "Pulse para seguir d"
        // there.
        Interfaz& ui = InterfazJuego();
        if (m.Es("Mal|")) {
            (void)ui.Avisar("Datos erróneos " + m.Datos, "Error");
        } else if (m.Es("Fin|")) {
            // One message, two boxes one after the other, as a lost game shows them.
            if (ui.Avisar("Fin " + m.Datos, "Fin")) (void)ui.Avisar("Pulse para seguir " + m.Datos, "Fin");
        } else if (m.Es("Duda|")) {
            // The handler stops here until the player answers, so the entry in Respuestas appears
            // after the box has closed.
            const Respuesta r = ui.Preguntar("¿Acepta " + m.Datos + "?", Botones::SiNo, "Pregunta");
            Respuestas << QString::fromStdString(m.Datos) +
                              (r == Respuesta::Si ? QStringLiteral("+") : QStringLiteral("-"));
        }
    }
};

class CajasDelOtro : public testing::Test, protected ClienteContraPeer<VentanaCajas> {
protected:
    // A failed greeting is fatal, so gtest does not run the test's body without a connection.
    void SetUp() override { ASSERT_TRUE(Saludar(QStringLiteral("CAJ"))); }
};

TEST_F(CajasDelOtro, UnaCajaDeErrorNoSeApilaSobreOtraDelMismoTipo) {
    Paso error = Caja(QStringLiteral("Datos erróneos 1"), QStringLiteral("Error"));
    // Both messages leave while box 1 is open, and the step below keeps it open until the text of
    // 3 is in the log. So 2 and 3 surely arrived with a box of their kind on screen.
    error.alAbrir = [this] { peer.Enviar(QStringLiteral("Mal|2Mal|3")); };
    error.esperarHasta = [this] { return LineasLog(*cliente).contains(QStringLiteral("Datos erróneos 3")); };
    dialogos.Agregar(error);
    peer.Enviar(QStringLiteral("Mal|1"));
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
    EXPECT_TRUE(LineasLog(*cliente).contains(QStringLiteral("Datos erróneos 2")));

    // Once it is closed, the next one shows again.
    dialogos.Agregar(Caja(QStringLiteral("Datos erróneos 4"), QStringLiteral("Error")));
    peer.Enviar(QStringLiteral("Mal|4"));
    ASSERT_TRUE(EsperarHasta([&] { return !dialogos.Pendientes(); }));
}

// A text carrying the same message many times gives one box of its kind; the
// rest, and what comes while that box is open, goes to the log.
TEST_F(CajasDelOtro, UnaLlegadaDaUnaSolaCajaDeCadaTipo) {
    Paso error = Caja(QStringLiteral("Datos erróneos 1"), QStringLiteral("Error"));
    error.alAbrir = [this] { peer.Enviar(QStringLiteral("Mal|5")); };
    error.esperarHasta = [this] { return LineasLog(*cliente).contains(QStringLiteral("Datos erróneos 5")); };
    dialogos.Agregar(error);
    // Fin has a title of its own, so its boxes are not held back by the Error one. The two boxes
    // of Fin|a are both expected, because they belong to one message.
    dialogos.Agregar(Caja(QStringLiteral("Fin a"), QStringLiteral("Fin")));
    dialogos.Agregar(Caja(QStringLiteral("Pulse para seguir a"), QStringLiteral("Fin")));
    QString muchos;
    // Builds "Mal|1Fin|aMal|2Fin|b" and so on up to "Mal|4Fin|d", eight messages in one text.
    for (int i = 1; i <= 4; ++i) muchos += QStringLiteral("Mal|%1Fin|%2").arg(i).arg(QChar(u'a' + i - 1));
    peer.Enviar(muchos);
    // This is the last text of the last message, so once it is logged all eight have been handled.
    ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*cliente).contains(QStringLiteral("Pulse para seguir d")); }));
    EXPECT_FALSE(dialogos.Pendientes());
    const QStringList log = LineasLog(*cliente);
    for (const char* linea : {"Datos erróneos 2", "Datos erróneos 3", "Datos erróneos 4", "Fin b", "Fin d"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea;

    // The next arrival shows its box again.
    dialogos.Agregar(Caja(QStringLiteral("Datos erróneos 6"), QStringLiteral("Error")));
    // Both go in one text: 6 gets the box and 7 the log, so the limit starts afresh with each
    // arrival.
    peer.Enviar(QStringLiteral("Mal|6Mal|7"));
    ASSERT_TRUE(EsperarHasta([&] { return LineasLog(*cliente).contains(QStringLiteral("Datos erróneos 7")); }));
    EXPECT_FALSE(dialogos.Pendientes());
}

TEST_F(CajasDelOtro, UnaPreguntaEsperaAQueSeRespondaLaAnterior) {
    QStringList orden;
    Paso primera = Caja(QStringLiteral("¿Acepta a?"), QStringLiteral("Pregunta"), Botones::SiNo, Respuesta::Si);
    primera.alAbrir = [&] {
        orden << QStringLiteral("abre a");
        peer.Enviar(QStringLiteral("Duda|b"));
    };
    primera.esperarHasta = [&] {
        // Long enough for the second question to arrive while this one is open.
        QTest::qWait(100);
        orden << QStringLiteral("responde a");
        return true;
    };
    // Answered differently from the first, so that a mixed-up answer would show in the list.
    Paso segunda = Caja(QStringLiteral("¿Acepta b?"), QStringLiteral("Pregunta"), Botones::SiNo, Respuesta::No);
    segunda.alAbrir = [&] { orden << QStringLiteral("abre b"); };
    dialogos.Agregar(primera);
    dialogos.Agregar(segunda);
    peer.Enviar(QStringLiteral("Duda|a"));
    // Waits for the recorded answers and not for the script, which may be used up before the
    // second answer has been written down.
    ASSERT_TRUE(EsperarHasta([&] { return cliente->Respuestas.size() == 2; }));
    EXPECT_EQ(orden, (QStringList{QStringLiteral("abre a"), QStringLiteral("responde a"), QStringLiteral("abre b")}));
    EXPECT_EQ(cliente->Respuestas, (QStringList{QStringLiteral("a+"), QStringLiteral("b-")}));
}

}  // namespace
