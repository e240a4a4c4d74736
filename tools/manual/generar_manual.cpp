// Writes the manual page quintaval(6) as roff from the texts `--help` prints.
#include <fstream>
#include <iostream>
#include <string>

#include "ayuda.h"
#include "manual.h"
#include "platform/programa.h"
#include "quintaval_version.h"

using namespace quintaval;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "Uso: generar_manual FICHERO\n";
        return 2;
    }
    // Binary mode keeps line endings as plain '\n' on every platform.
    std::ofstream salida(argv[1], std::ios::binary | std::ios::trunc);
    salida << manual::PaginaManual(QUINTAVAL_VERSION, QUINTAVAL_FECHA_VERSION, PuertoPorDefecto,
                                   NombreFicheroPuerto.toStdString());
    salida.close();
    // Checked after closing, since buffered text may fail only when flushed; a file that could not
    // be opened is caught here too. Exit code 2 is kept for wrong usage.
    if (!salida) {
        std::cerr << "generar_manual: no se ha podido escribir " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
