// Whole games played through two chess windows, saved as PGN and read back by
// chess.js, a reader that is not ours: every move replayed by the rules, the final
// position and each move's clock compared with what the window showed. Standard
// FEN both ways, copied and pasted through the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include "ayudas.h"
#include "games/ajedrez/fen_estandar.h"
#include "ventanas_aje.h"

namespace {

// The build defines this macro as a string literal. The folder must hold node_modules/chess.js,
// because SinChessJs looks there and the reading script receives the same folder as its first
// argument.
const QString CarpetaChessJs = QStringLiteral(QUINTAVAL_CHESSJS);
const QString FiltroPgn = QStringLiteral("Partida PGN (*.pgn);;Todos los archivos (*.*)");

// Why chess.js cannot be run here; empty when it can.
QString SinChessJs() {
    // Without node nothing else matters, so it is looked for first; the text returned becomes the
    // reason shown for the skipped test.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        return QStringLiteral("node no está instalado (paquete nodejs): no hay con qué leer los PGN con chess.js");
    }
    // Only the presence of the package's own package.json is checked. A package that is there but
    // does not load shows up later, as a non-zero exit code in ChessJs.
    if (!QFileInfo::exists(CarpetaChessJs + QStringLiteral("/node_modules/chess.js/package.json"))) {
        return QStringLiteral("chess.js no está en ") + CarpetaChessJs +
               QStringLiteral(": lo instala la prueba instalar_chessjs con npm, que no lo ha conseguido");
    }
    return {};
}

// What leer_pgn.js prints for the order and the file; a failure fails the test.
QJsonObject ChessJs(const QString& orden, const QString& fichero) {
    QProcess node;
    // After the script's path come its three arguments, in this order: the chess.js folder, the
    // order ("fen" or "pgn") and the file to read.
    node.start(QStringLiteral("node"), {QStringLiteral(QUINTAVAL_LEER_PGN), CarpetaChessJs, orden, fichero});
    // Also false when the process could not be started, not just after the 60 seconds. The check
    // is not fatal, so the function still returns an object.
    EXPECT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    // Output that is not JSON gives an empty object. Its fields then read as empty lists and
    // strings, so the caller's comparisons fail instead of crashing.
    return QJsonDocument::fromJson(node.readAllStandardOutput()).object();
}

// A position as far as a game goes. chess.js gives the en-passant square only when a
// capture is possible and keeps castling rights only with king and rook at home; the
// program keeps both as they came, where its rules ignore them.
std::string Comparable(ajedrez::PosicionAjedrez p) {
    // The position is a copy, so the window's own board is untouched. Example: after e2-e4 from
    // the start the program keeps e3 although no black pawn can capture there; here the square is
    // dropped, as chess.js does.
    if (p.AlPasoBlancas.Ninguna() && p.AlPasoNegras.Ninguna()) p.CasillaAlPaso = {};
    // Columns and rows count from 1, column first: e1 is (5, 1) and h8 is (8, 8).
    const auto en = [&](int col, int fila, int codigo) { return p.Tablero[col][fila] == codigo; };
    // A right survives only with both pieces at home. With the white king on e1 and no rook on h1,
    // the short right is cleared and the long one still depends on a1.
    p.EnroqueCortoBlancas = p.EnroqueCortoBlancas && en(5, 1, ajedrez::ReyBlanco) && en(8, 1, ajedrez::TorreBlanca);
    p.EnroqueLargoBlancas = p.EnroqueLargoBlancas && en(5, 1, ajedrez::ReyBlanco) && en(1, 1, ajedrez::TorreBlanca);
    p.EnroqueCortoNegras = p.EnroqueCortoNegras && en(5, 8, ajedrez::ReyNegro) && en(8, 8, ajedrez::TorreNegra);
    p.EnroqueLargoNegras = p.EnroqueLargoNegras && en(5, 8, ajedrez::ReyNegro) && en(1, 8, ajedrez::TorreNegra);
    return ajedrez::EscribirFenEstandar(p);
}

// A FEN text goes through the loader used for pasted positions, so chess.js's output tests that
// loader too. A text it refuses fails the test with the loader's reason, and the comparison still
// runs.
std::string Comparable(const QString& fen) {
    ajedrez::PosicionAjedrez p;
    const ajedrez::ResultadoCarga carga = ajedrez::CargarTextoPegado(p, S(fen));
    EXPECT_TRUE(carga.Cargada) << fen.toStdString() << ": " << carga.Motivo;
    return Comparable(p);
}

// The clock comment of the mover's time in a shown "mm:ss / mm:ss".
QString Comentario(const QString& relojes, int color) {
    // Colour 0 takes the left half and colour 1 the right. From "61:05 / 100:00", White gives 61 *
    // 60 + 5 = 3665 seconds and Black 6000. value() returns an empty string for a missing part,
    // which counts as 0.
    const QStringList partes = relojes.split(QStringLiteral(" / ")).value(color).split(u':');
    const int segundos = partes.value(0).toInt() * 60 + partes.value(1).toInt();
    return QStringLiteral("[%clk ") + Q(ajedrez::RelojPgn(segundos)) + u']';
}

// A field that is missing or is no array gives an empty list, which then differs from the expected
// one.
QStringList Textos(const QJsonValue& lista) {
    QStringList textos;
    for (const QJsonValue& v : lista.toArray()) textos << v.toString();
    return textos;
}

// Each known position is written by the program, read and written again by chess.js, and loaded
// back here. The results are matched by index, so the file has one FEN per line in the order of
// the vector.
TEST(FenEstandarChessJs, LaFenDeChessJsDeCadaPosicionSeCargaIgual) {
    if (const QString motivo = SinChessJs(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    std::vector<ajedrez::PosicionAjedrez> posiciones;
    QByteArray lineas;
    for (const std::string& texto : ajedrez::pruebas::PosicionesConocidas()) {
        posiciones.push_back(ajedrez::pruebas::Posicion(texto));
        lineas += QByteArray::fromStdString(ajedrez::EscribirFenEstandar(posiciones.back())) + '\n';
    }
    QTemporaryDir carpeta;
    QFile fichero(carpeta.filePath(QStringLiteral("posiciones.fen")));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.write(lineas);
    // Closed before node starts, so that the buffered lines are on disk when the script reads
    // them.
    fichero.close();
    const QStringList fens = Textos(ChessJs(QStringLiteral("fen"), fichero.fileName())[QStringLiteral("fens")]);
    // Fatal, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(fens.size(), qsizetype(posiciones.size()));
    for (std::size_t i = 0; i < posiciones.size(); ++i) {
        EXPECT_EQ(Comparable(fens[qsizetype(i)]), Comparable(posiciones[i])) << fens[qsizetype(i)].toStdString();
    }
}

// Ana serves and has White unless told otherwise; Luis connects.
class PgnAje : public PartidaAje {
protected:
    // Skipping inside SetUp keeps the test body from running, so no window is connected when the
    // PGN could not be read afterwards.
    void SetUp() override {
        if (const QString motivo = SinChessJs(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    }

    // A move, then the clocks each window shows after it.
    void Jugada(FormAje* quien, FormAje* otro, const char* desde, const char* hasta) {
        Mover(quien, otro, desde, hasta);
        // Both lists grow by one entry per move, which lets ComprobarPgn pair entry i with comment
        // i. A move made with Mover alone would leave them one short. The two windows keep their
        // own clocks, hence two lists.
        relojesS_ << ControlesAje(S()).TBReloj->text();
        relojesC_ << ControlesAje(C()).TBReloj->text();
    }

    // The window's game saved through its menu, proposed under the players' names.
    QString GuardarPgn(FormAje* v, DialogosGuion& dialogos) {
        const QDate hoy = QDate::currentDate();
        const int blancas = v->Reglas().JugadorBlancas();
        // White's name comes first, whoever owns the window, and day and month carry no leading
        // zero: a game of 3 January 2027 with Ana as White is proposed as "Ana-Luis _
        // 3-1-2027.pgn".
        const QString propuesto = QStringLiteral("%1-%2 _ %3-%4-%5.pgn")
                                      .arg(v->NombreVisible(blancas), v->NombreVisible(1 - blancas))
                                      .arg(hoy.day())
                                      .arg(hoy.month())
                                      .arg(hoy.year());
        // The path is answered without an extension, while the one returned ends in ".pgn":
        // reading it back works only if the program has added it.
        const QString ruta = carpeta_.filePath(v == S() ? QStringLiteral("ana") : QStringLiteral("luis"));
        dialogos.Agregar(DialogoFichero(
            TipoPaso::Guardar, {QStringLiteral("Guardar como PGN"), FiltroPgn, FormAje::CarpetaPorDefecto(), propuesto},
            ruta));
        // The dialog's answer has to be queued before this, since triggering the menu opens the
        // dialog.
        ControlesAje(v).MnuArcPgn->trigger();
        EXPECT_FALSE(dialogos.Pendientes());
        return ruta + QStringLiteral(".pgn");
    }

    // Both windows' files as chess.js reads them: the moves, the result, the names, the
    // final position the window shows and the clocks it showed after each move.
    void ComprobarPgn(const QStringList& jugadas, const QString& resultado, int primerColor = 0) {
        // Each window saves its own file, and each is compared with that window's own names,
        // position and clocks.
        for (FormAje* v : {S(), C()}) {
            SCOPED_TRACE(v == S() ? "Ana" : "Luis");
            const QJsonObject leido =
                ChessJs(QStringLiteral("pgn"), GuardarPgn(v, v == S() ? d.dialogosServidor : d.dialogosCliente));
            EXPECT_EQ(Textos(leido[QStringLiteral("jugadas")]), jugadas);
            const QJsonObject cabeceras = leido[QStringLiteral("cabeceras")].toObject();
            EXPECT_EQ(cabeceras[QStringLiteral("Event")].toString(), QStringLiteral("Partida Quintaval"));
            EXPECT_EQ(cabeceras[QStringLiteral("Result")].toString(), resultado);
            const int blancas = v->Reglas().JugadorBlancas();
            EXPECT_EQ(cabeceras[QStringLiteral("White")].toString(), v->NombreVisible(blancas));
            EXPECT_EQ(cabeceras[QStringLiteral("Black")].toString(), v->NombreVisible(1 - blancas));
            EXPECT_EQ(Comparable(leido[QStringLiteral("fen")].toString()), Comparable(v->Reglas().Posicion()));
            const QStringList& relojes = v == S() ? relojesS_ : relojesC_;
            QStringList esperados;
            for (qsizetype i = 0; i < relojes.size(); ++i) {
                // The mover alternates from primerColor. With 1, for a game that Black begins,
                // entry 0 takes Black's clock, entry 1 White's and entry 2 Black's again.
                esperados << Comentario(relojes[i], int((primerColor + i) % 2));
            }
            EXPECT_EQ(Textos(leido[QStringLiteral("comentarios")]), esperados);
        }
    }

    // Holds ana.pgn and luis.pgn once ComprobarPgn has run; two tests open those files again
    // afterwards. The folder goes away with the fixture.
    QTemporaryDir carpeta_;
    QStringList relojesS_;
    QStringList relojesC_;
};

TEST_F(PgnAje, UnMateCortoConRelojesPuestosAMano) {
    Empezar(true);
    // Ana's clocks are set by hand in free mode, so that they read more than zero.
    Paso libre = Caja(QStringLiteral("¿Seguro que desea activar el modo libre? "), QStringLiteral("Activar modo libre"),
                      Botones::SiNo, Respuesta::Si);
    // The question is matched by its beginning only, as the text queued here is just its first
    // sentence.
    libre.soloPrincipio = true;
    d.dialogosServidor.Agregar(libre);
    // The answers are queued in the order the questions come: the free mode question, White's
    // time, then Black's. The "61:5" typed here is shown as "61:05".
    d.dialogosServidor.Agregar(Pregunta(QStringLiteral("Establezca el tiempo de las blancas(minutos:segundos)"),
                                        QStringLiteral("Establecer tiempos"), QStringLiteral("0:0"),
                                        QStringLiteral("61:5")));
    d.dialogosServidor.Agregar(Pregunta(QStringLiteral("Establezca el tiempo de las negras(minutos:segundos)"),
                                        QStringLiteral("Establecer tiempos"), QStringLiteral("0:0"),
                                        QStringLiteral("100:0")));
    d.dialogosCliente.Agregar(
        Caja(NombreFijo(QStringLiteral("Ana")) + QStringLiteral(" ha activado el modo libre."), App));
    ControlesAje(S()).MnuOpcLib->trigger();
    ControlesAje(S()).MnuOpcEti->trigger();
    // Free mode is switched off again before play. That asks nothing and tells the other side
    // nothing, so no step is queued for it.
    ControlesAje(S()).MnuOpcLib->trigger();
    ASSERT_TRUE(EsperarHasta([this] { return !d.dialogosCliente.Pendientes() && !d.dialogosServidor.Pendientes(); }));
    ASSERT_EQ(ControlesAje(S()).TBReloj->text(), QStringLiteral("61:05 / 100:00"));

    Jugada(S(), C(), "e2", "e4");
    Jugada(C(), S(), "e7", "e5");
    Jugada(S(), C(), "f1", "c4");
    Jugada(C(), S(), "b8", "c6");
    Jugada(S(), C(), "d1", "h5");
    Jugada(C(), S(), "g8", "f6");
    Jugada(S(), C(), "h5", "f7");
    MateAceptado();
    ComprobarPgn({"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"}, QStringLiteral("1-0"));
    // White's clock still reads what was typed after the first move, because the clocks only start
    // running with that move.
    EXPECT_TRUE(relojesS_[0].startsWith(QStringLiteral("61:05")));
}

TEST_F(PgnAje, EnroquesAlPasoPromocionMenorYTablasAcordadas) {
    Empezar(true);
    Jugada(S(), C(), "e2", "e4");
    Jugada(C(), S(), "d7", "d5");
    Jugada(S(), C(), "e4", "e5");
    Jugada(C(), S(), "f7", "f5");
    // En passant: the pawn on e5 takes the one that has just gone from f7 to f5, and lands on f6.
    // It must be the very next move.
    Jugada(S(), C(), "e5", "f6");
    Jugada(C(), S(), "b8", "c6");
    Jugada(S(), C(), "f6", "g7");
    Jugada(C(), S(), "c8", "e6");
    // Queued before the move, because the menu opens while the move to h8 is being made. A knight
    // is chosen, so the PGN must say "=N" and not assume a queen.
    d.dialogosServidor.Agregar(MenuEmergente({{QStringLiteral("&Torre")},
                                              {QStringLiteral("&Caballo")},
                                              {QStringLiteral("&Alfil")},
                                              {QStringLiteral("&Dama")}},
                                             QStringLiteral("&Caballo")));
    Jugada(S(), C(), "g7", "h8");
    Jugada(C(), S(), "d8", "d7");
    Jugada(S(), C(), "g1", "f3");
    // Black castles long by moving the king two squares. The knight, bishop and queen left b8, c8
    // and d8 in the moves before for this; the short side is out of the question with the rook on
    // h8 captured.
    Jugada(C(), S(), "e8", "c8");
    Jugada(S(), C(), "f1", "e2");
    Jugada(C(), S(), "c8", "b8");
    Jugada(S(), C(), "e1", "g1");
    TablasAceptadas();
    ComprobarPgn(
        {"e4", "d5", "e5", "f5", "exf6", "Nc6", "fxg7", "Be6", "gxh8=N", "Qd7", "Nf3", "O-O-O", "Be2", "Kb8", "O-O"},
        QStringLiteral("1/2-1/2"));
}

TEST_F(PgnAje, UnaPartidaAbandonadaYUnGuardadoQueFallaSinTocarElFichero) {
    Empezar(true);
    Jugada(S(), C(), "e2", "e4");
    Jugada(C(), S(), "e7", "e5");
    d.dialogosServidor.Agregar(Caja(Perdido, App));
    d.dialogosCliente.Agregar(Caja(NombreFijo(QStringLiteral("Ana")) + QStringLiteral(" abandona la partida."), App));
    d.dialogosCliente.Agregar(Caja(Ganado, App));
    ControlesAje(S()).MnuOpcAba->trigger();
    Terminadas();
    // Ana has White and resigns, so Black wins. This also writes ana.pgn, the file the rest of the
    // test saves over.
    ComprobarPgn({"e4", "e5"}, QStringLiteral("0-1"));

    // Saved again where it was, through the safe writer: a failed rename leaves the file as it was.
    const QString ruta = carpeta_.filePath(QStringLiteral("ana.pgn"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    EXPECT_TRUE(antes.contains("[Result \"0-1\"]"));
    SimularFalloEscritura(FalloEscritura::Confirmar);
    // The dialog now proposes the folder and name of the earlier save, no longer the default
    // folder and the players' names.
    d.dialogosServidor.Agregar(DialogoFichero(
        TipoPaso::Guardar, {QStringLiteral("Guardar como PGN"), FiltroPgn, carpeta_.path(), QStringLiteral("ana.pgn")},
        ruta));
    Paso aviso = Caja(QStringLiteral("No se ha podido guardar la partida en ") + ruta + QStringLiteral(": "), App);
    // Only the beginning is compared; whatever follows the colon is left open.
    aviso.soloPrincipio = true;
    d.dialogosServidor.Agregar(aviso);
    ControlesAje(S()).MnuArcPgn->trigger();
    // Reset before the assertions below, so that one that returns early cannot leave the simulated
    // failure on for later tests.
    SimularFalloEscritura(FalloEscritura::Ninguno);
    EXPECT_FALSE(d.dialogosServidor.Pendientes());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // The pattern also matches names that merely begin with ana.pgn, so a temporary file left
    // beside it under such a name would fail here.
    EXPECT_EQ(QDir(carpeta_.path()).entryList(QStringList{QStringLiteral("ana.pgn*")}, QDir::AllEntries),
              QStringList{QStringLiteral("ana.pgn")});
}

TEST_F(PgnAje, UnaPartidaDesdeUnaPosicionCargada) {
    Empezar(true);
    // The board is in the program's own letters, where "r" and "R" are kings and the final "N"
    // means Black to move. The answer "1" gives White to Ana, so Luis makes the first move.
    ReanudarFichero(carpeta_.filePath(QStringLiteral("final.fen")), "4r3/8/8/8/3p4/8/4P3/4R3/N - - 0 12\r\n",
                    QStringLiteral("1"));
    EXPECT_TRUE(LineasLog(*C()).contains(QStringLiteral("Posición cargada. Usted juega con  negras. Mueven  negras.")));
    Jugada(C(), S(), "e8", "d7");
    Jugada(S(), C(), "e2", "e4");
    Jugada(C(), S(), "d4", "e3");
    Jugada(S(), C(), "e1", "e2");
    // The game is not over, hence "*". Black moved first, so the clocks are paired starting from
    // colour 1.
    ComprobarPgn({"Kd7", "e4", "dxe3", "Ke2"}, QStringLiteral("*"), 1);
    for (FormAje* v : {S(), C()}) {
        QFile pgn(carpeta_.filePath(v == S() ? QStringLiteral("ana.pgn") : QStringLiteral("luis.pgn")));
        ASSERT_TRUE(pgn.open(QIODevice::ReadOnly));
        const QByteArray texto = pgn.readAll();
        // A game that does not start from the usual position carries its start in the SetUp and
        // FEN headers, now in standard letters. Its numbering goes on from the loaded move, with
        // "12..." because Black moves first.
        EXPECT_TRUE(texto.contains("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/3p4/8/4P3/4K3 b - - 0 12\"]\n\n12... Kd7 "))
            << texto.toStdString();
    }
}

// The clipboard of this platform keeps what is set; empty when it does, else why not.
QString SinPortapapeles() {
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->setText(QStringLiteral("prueba"));
    // Reading the text back is the real check, since setText reports no failure.
    if (portapapeles->text() != QStringLiteral("prueba")) {
        return QStringLiteral("el portapapeles de la plataforma ") + QGuiApplication::platformName() +
               QStringLiteral(" no guarda el texto");
    }
    return {};
}

TEST_F(PgnAje, LaPosicionSeCopiaYSePegaComoFen) {
    if (const QString motivo = SinPortapapeles(); !motivo.isEmpty()) GTEST_SKIP() << motivo.toStdString();
    Empezar(true);
    QClipboard* portapapeles = QGuiApplication::clipboard();
    ControlesAje(S()).MnuArcCop->trigger();
    EXPECT_EQ(portapapeles->text(), QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 1 1"));

    // Neither kind of position, then a standard text that is wrong: refused, nothing offered.
    portapapeles->setText(QStringLiteral("hola"));
    d.dialogosServidor.Agregar(Caja(QStringLiteral("La posición no describe un tablero completo: el texto termina en "
                                                   "la fila 8. Continúa la partida actual."),
                                    App));
    ControlesAje(S()).MnuArcPeg->trigger();
    // The move number is missing: board, side, castling, en passant and half moves make five
    // fields.
    portapapeles->setText(QStringLiteral("r3k2r/8/8/8/4pP2/8/8/R3K2R b KQkq f3 0"));
    d.dialogosServidor.Agregar(Caja(
        QStringLiteral("La posición FEN no es válida: tiene 5 campos y deben ser seis. Continúa la partida actual."),
        App));
    ControlesAje(S()).MnuArcPeg->trigger();
    EXPECT_FALSE(d.dialogosServidor.Pendientes());

    // The line break at the end must be tolerated, as copied text often brings one. The answer "2"
    // that follows gives White to Luis, which leaves Ana with Black and on move.
    portapapeles->setText(QStringLiteral("r3k2r/8/8/8/4pP2/8/8/R3K2R b Kq f3 0 30\n"));
    GuionReanudar(FormAje::NombrePegada(), QStringLiteral("2"));
    ControlesAje(S()).MnuArcPeg->trigger();
    ASSERT_TRUE(EsperarHasta([this] {
        return LineasLog(*C()).contains(QStringLiteral("Posición cargada. Usted juega con  blancas. Mueven  negras."));
    }));
    // The same position in the program's own letters: rooks are "t", kings "r", the side to move
    // is "N", and the rights "Kq" become "Rd".
    EXPECT_EQ(C()->Reglas().Posicion().GuardarPosicion(), "t3r2t/8/8/8/4pP2/8/8/T3R2T/N Rd f3 0 30");
    EXPECT_EQ(S()->Reglas().Posicion().GuardarPosicion(), C()->Reglas().Posicion().GuardarPosicion());
    // Ana has Black and takes en passant at once.
    Jugada(S(), C(), "e4", "f3");
    // The captured pawn stood on f4, not on the target square f3, so an empty f4 shows that the
    // capture was played as en passant.
    EXPECT_EQ(TextoEn(C(), "f4"), QString());
    ComprobarPgn({"exf3"}, QStringLiteral("*"), 1);
}

}  // namespace
