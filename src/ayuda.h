// What `quintaval --help` and the manual page quintaval(6) say, in one place so
// that the two cannot disagree: main.cpp lays it out for the console and
// tools/manual writes it as roff. Plain UTF-8 text, no Qt.
//
// "{puerto}" and "{fichero}" stand for the default port and the port file's
// name, which both layouts fill in from platform/programa.h.
#pragma once

#include <string>
#include <string_view>

namespace quintaval::ayuda {

// One row of the option list. Code that lays out a row must test corta before making a string of
// it, since two of the four rows have nullptr there; larga and explicacion are set in every row.
// The members are bare pointers to string literals, which last as long as the program.
struct Opcion {
    const char* corta;  // nullptr when there is none
    const char* larga;
    const char* explicacion;
};

// One row of the keyboard and mouse table. A group is a run of equal juego values, so a row added
// away from its game's other rows would open a second group under the same name.
struct Atajo {
    const char* juego;  // consecutive rows of one game form its group
    const char* teclas;
    const char* efecto;
};

inline constexpr const char* Uso = "quintaval [OPCIÓN]";
// The manual's one-line summary, as the package describes itself.
inline constexpr const char* Resumen = "juegos de tablero para dos personas unidas por la red";
// The compiler joins the adjacent pieces with nothing between them, so a piece that ends in
// mid-sentence has to keep its final blank: "TCP " and "directa." would otherwise read
// "TCPdirecta.".
inline constexpr const char* Descripcion =
    "Juegos de tablero para dos personas en dos equipos, o en dos ventanas de uno, unidos por una conexión TCP "
    "directa.";
// The number is written out in the text, so a new game changes the word, the list of names, the
// codes in the link row of Opciones and the rows of Atajos. Atajos has four groups for the five
// games because both Estratega editions share one.
inline constexpr const char* Juegos =
    "Cinco juegos: tres en raya, batalla naval, Mini-Estratega, Estratega y ajedrez. No hay servidor central ni "
    "jugador artificial: una copia del programa espera la conexión, la otra se conecta a ella y cada una comprueba "
    "las jugadas de su jugador.";

// The array's bound comes from its rows, so a new option needs no count changed here.
inline constexpr Opcion Opciones[] = {
    {"-h", "--help", "muestra esta ayuda y termina"},
    {"-v", "--version", "muestra la versión y termina"},
    {nullptr, "--comprobar-inicio",
     "abre la primera ventana, escribe su título, el tiempo de arranque, el puerto, las carpetas de datos y "
     "las del módulo de sonidos, y termina"},
    // Not an option but the one argument: what the desktop passes for a link.
    {nullptr, "quintaval://DIRECCIÓN:PUERTO/JUEGO",
     "abre como cliente la ventana de ese juego (TER, BAR, MES, EST o AJE) con ese puerto, y propone esa dirección "
     "al conectar; una dirección IPv6 va entre corchetes. Es lo que abre un enlace de invitación"},
};
inline constexpr const char* OpcionesQt = "Admite también las opciones de Qt, como -platform offscreen.";

// Each sentence is followed by its folders in search order: the real ones in
// --help, these descriptions of them in the manual.
inline constexpr const char* FrasePuerto =
    "El puerto es el {puerto} salvo que lo cambie la primera línea del primer «{fichero}» que se encuentre en "
    "estas carpetas, por este orden:";
// The order carries meaning: FrasePuerto says that the first file found counts, so swapping the
// rows would document the wrong precedence. With that phrase the rows form one sentence, hence a
// semicolon on the first and a full stop on the last.
inline constexpr const char* CarpetasPuerto[] = {
    "la carpeta del ejecutable (/usr/games cuando se instala el paquete);",
    "quintaval/ en la carpeta de configuración del usuario, $XDG_CONFIG_HOME (normalmente ~/.config).",
};
// The first file found ends the search even when its content is bad: with 70000 beside the
// executable and a valid number in the user's folder, the error is shown and the second file is
// not used. The text holds "{fichero}", so it has to pass through Rellenar before anyone reads it.
inline constexpr const char* NotaPuerto =
    "Un «{fichero}» junto al ejecutable manda aunque su primera línea no sea un puerto válido: ese error se "
    "muestra en lugar de buscar otro fichero. Si la línea no es un número entre 1 y 65535, la ventana de papeles "
    "lo muestra y las ventanas de juego avisan de que el puerto no es válido en lugar de escuchar o conectar.";
inline constexpr const char* FraseDatos =
    "Los ficheros de datos (los sonidos de la batalla naval) se buscan en estas carpetas, por este orden:";
// Listed in search order, as FraseDatos announces, and punctuated as the rest of its sentence; a
// row added at the end takes over the full stop.
inline constexpr const char* CarpetasDatos[] = {
    "la carpeta del ejecutable;",
    "../share/quintaval junto a ella (/usr/share/quintaval cuando se instala el paquete);",
    "quintaval/ en la carpeta de datos del usuario, $XDG_DATA_HOME (normalmente ~/.local/share);",
    "quintaval/ en cada carpeta de $XDG_DATA_DIRS, en su orden (normalmente /usr/local/share y /usr/share).",
};
inline constexpr const char* FicherosDatos[] = {"Agua.wav", "Impacto.wav", "Hundido.wav"};
inline constexpr const char* NotaDatos = "Sin esos ficheros, o sin salida de sonido, la partida sigue en silencio.";

inline constexpr const char* Red =
    "El servidor escucha en el puerto TCP {puerto}. Para jugar entre dos equipos ese puerto debe estar abierto "
    "en el cortafuegos del servidor, y redirigido en su router si se juega por Internet. Los dos jugadores deben "
    "usar el mismo puerto.";

// The rows carry no numbers, so their order alone tells the player what comes first: both choose a
// role and the same game before the client connects, and the server accepts before names are
// exchanged.
inline constexpr const char* Pasos[] = {
    "Cada jugador abre Quintaval y elige su papel: uno «Jugar como servidor», el otro «Jugar como cliente».",
    "Los dos eligen el mismo juego en la lista (doble clic o Intro).",
    "El cliente pulsa «CONECTAR» y escribe la dirección del servidor o, para dos ventanas en un equipo, pulsa "
    "«CONEXIÓN LOCAL».",
    "El servidor acepta la petición; los dos escriben su nombre y dicen quién empieza (1 = yo, 2 = el otro, "
    "3 = a suertes). En el ajedrez eso dice quién lleva las blancas.",
};

// Rows of one game stay together and spell juego identically. Compare it by its text, not by
// pointer: whether equal literals share an address is up to the compiler.
inline constexpr Atajo Atajos[] = {
    {"Tres en raya", "clic, o flechas e Intro o Espacio", "pone o mueve una ficha"},
    {"Tres en raya", "F1", "lleva el teclado al tablero"},
    {"Batalla naval", "dos clics",
     "colocan un barco por su primera y su última celda; un clic en un barco ofrece quitarlo"},
    {"Batalla naval", "T", "termina de colocar los barcos"},
    {"Batalla naval", "clic en el tablero grande", "dispara, en su turno"},
    {"Batalla naval", "flechas, e Intro o Espacio", "mueven el cursor y hacen clic"},
    {"Batalla naval", "Esc", "suelta la celda inicial de un barco"},
    {"Mini-Estratega y Estratega", "F1", "lleva el teclado al tablero"},
    {"Mini-Estratega y Estratega", "flechas, e Intro o Espacio",
     "mueven el cursor y hacen clic; en el despliegue abren el menú de rangos de la celda"},
    {"Mini-Estratega y Estratega", "F2", "lista los rangos"},
    {"Mini-Estratega y Estratega", "F3", "despliega el ejército al azar"},
    {"Mini-Estratega y Estratega", "Esc",
     "termina un despliegue completo; en juego muestra una pieza que puede moverse, o pasa si ninguna puede"},
    {"Ajedrez", "clic en una pieza y luego en su destino, o flechas e Intro o Espacio", "mueve"},
    {"Ajedrez", "Esc", "suelta la pieza elegida"},
    {"Ajedrez", "F1", "dice a quién le toca"},
    {"Ajedrez", "F2", "gira el tablero"},
    {"Ajedrez", "T", "dice si la casilla del cursor está atacada"},
    {"Ajedrez", ". y ]", "en el modo libre (Opciones, Modo Libre) vacían la casilla del cursor o ponen una pieza"},
    {"Ajedrez", "Opciones, Aceptar Jaque Mate",
     "lo elige el jugador que recibe mate; ahí también se abandona o se ofrecen tablas"},
    {"Ajedrez", "Archivo", "guarda la posición (.fen) u ofrece una guardada al otro jugador, que debe aceptarla"},
};

// `texto` with its "{puerto}" and "{fichero}" filled in.
inline std::string Rellenar(std::string_view texto, int puerto, std::string_view fichero) {
    // A single pass from left to right that copies into a new string: "puerto {puerto}." with 5000
    // gives "puerto 5000.". Inserted text is not scanned again, so a file name that itself
    // contained "{puerto}" would come out unchanged.
    std::string resultado;
    for (std::size_t i = 0; i < texto.size();) {
        // The substr makes a view, not a copy, and cannot throw because the loop keeps i below the
        // size.
        if (texto.substr(i).starts_with("{puerto}")) {
            resultado += std::to_string(puerto);
            // The length in bytes of "{puerto}", braces included, as 9 is that of "{fichero}"
            // below. Each must change with its literal: a smaller step would leave part of the
            // placeholder in the result, a larger one would swallow the text after it.
            i += 8;
        } else if (texto.substr(i).starts_with("{fichero}")) {
            resultado += fichero;
            i += 9;
        } else {
            // Everything else goes through byte by byte, unknown braces included. Accented letters
            // survive because their UTF-8 bytes are copied in order, and none of those bytes can
            // be mistaken for an ASCII brace.
            resultado += texto[i++];
        }
    }
    return resultado;
}

}  // namespace quintaval::ayuda
