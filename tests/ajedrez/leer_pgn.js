// Reads the program's files with chess.js, a reader that is not the program's.
//   node leer_pgn.js CARPETA pgn FICHERO   replays every move of the PGN by the rules
//                                          (strict notation) and prints the final FEN,
//                                          the moves, the comments and the tags as JSON
//   node leer_pgn.js CARPETA fen FICHERO   loads each line as FEN and prints chess.js's
//                                          own FEN of it, one a line, as JSON
// CARPETA is where chess.js was installed (npm install --prefix).
'use strict';
const fs = require('fs');
const path = require('path');
const [carpeta, orden, fichero] = process.argv.slice(2);
const { Chess } = require(path.join(carpeta, 'node_modules', 'chess.js'));
const texto = fs.readFileSync(fichero, 'utf8');
if (orden === 'pgn') {
  const partida = new Chess();
  partida.loadPgn(texto, { strict: true });
  console.log(JSON.stringify({
    fen: partida.fen(),
    jugadas: partida.history(),
    comentarios: partida.getComments().map((c) => c.comment),
    cabeceras: partida.header(),
  }));
} else if (orden === 'fen') {
  const fens = texto.split('\n').filter((l) => l.length > 0).map((l) => new Chess(l).fen());
  console.log(JSON.stringify({ fens }));
} else {
  console.error('orden desconocida: ' + orden);
  process.exit(2);
}
