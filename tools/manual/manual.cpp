/*
 * Builds the whole manual page as one string, section by section in the order a reader sees it.
 * Help texts have their placeholders filled in first and are escaped afterwards, so the port and
 * file name put into them are escaped as well. Request lines are written as raw roff, and only the
 * pieces of text inside them go through Escapar or Argumento.
 */
#include "manual.h"

#include "ayuda.h"

namespace quintaval::manual {

namespace {

void Linea(std::string& pagina, std::string_view texto) {
    pagina += texto;
    pagina += '\n';
}

// A macro argument: quoted, with its own quotes as roff's quote character.
std::string Argumento(std::string_view texto) {
    // A bare quote would end the argument early: a"b comes out as "a\(dqb", outer quotes included.
    std::string resultado = "\"";
    for (const char c : Escapar(texto)) {
        if (c == '"')
            resultado += "\\(dq";
        else
            resultado += c;
    }
    return resultado + '"';
}

// Numbering restarts at 1 in each list, with the text indented by 4. Elements are escaped but not
// passed through Rellenar, so a placeholder in them would be printed as it stands.
void Lista(std::string& pagina, const auto& elementos) {
    int numero = 0;
    for (const char* elemento : elementos) {
        Linea(pagina, ".IP " + std::to_string(++numero) + ". 4");
        Linea(pagina, Escapar(elemento));
    }
}

}  // namespace

std::string Escapar(std::string_view texto) {
    std::string resultado;
    // The text is taken to start a line of its own, so a leading dot or apostrophe gets the
    // zero-width \& as one after a newline does.
    bool principio = true;
    char anterior = ' ';
    bool opcion = false;  // in a word that starts with a dash, every dash is one
    // In "mini-juego --sin-red" the first dash follows a letter and stays a hyphen, while the
    // second word becomes \-\-sin\-red, which can be copied into a terminal as typed.
    for (const char c : texto) {
        if (principio && (c == '.' || c == '\'')) resultado += "\\&";
        if (c == ' ' || c == '\n')
            opcion = false;
        else if (c == '-' && (principio || anterior == ' ' || anterior == '('))
            opcion = true;
        if (c == '\\')
            resultado += "\\e";
        else if (c == '-' && opcion)
            resultado += "\\-";
        else
            resultado += c;
        principio = c == '\n';
        anterior = c;
    }
    return resultado;
}

std::string PaginaManual(std::string_view version, std::string_view fecha, int puerto, std::string_view fichero) {
    const auto Texto = [&](const char* t) { return Escapar(ayuda::Rellenar(t, puerto, fichero)); };
    std::string pagina;
    Linea(pagina, ".\\\" -*- coding: UTF-8 -*-");
    Linea(pagina, ".\\\" Written by tools/manual from the texts of quintaval --help (src/ayuda.h).");
    Linea(pagina, ".TH QUINTAVAL 6 " + Argumento(fecha) + ' ' + Argumento("Quintaval " + std::string(version)) + ' ' +
                      Argumento("Juegos"));
    // No hyphenation: groff's patterns are English ones and cut Spanish words wrongly.
    Linea(pagina, ".nh");
    Linea(pagina, ".SH NOMBRE");
    Linea(pagina, "quintaval \\- " + Escapar(ayuda::Resumen));
    Linea(pagina, ".SH SINOPSIS");
    Linea(pagina, ".B quintaval");
    Linea(pagina, ".RI [ OPCIÓN ]");

    Linea(pagina, ".SH DESCRIPCIÓN");
    Linea(pagina, Texto(ayuda::Descripcion));
    Linea(pagina, ".PP");
    Linea(pagina, Texto(ayuda::Juegos));

    Linea(pagina, ".SH OPCIONES");
    for (const ayuda::Opcion& opcion : ayuda::Opciones) {
        Linea(pagina, ".TP");
        // .BR alternates bold and roman, leaving the comma between both forms in roman: for -x and
        // --xyz the line is .BR \-x ", " \-\-xyz.
        if (opcion.corta)
            Linea(pagina, ".BR " + Escapar(opcion.corta) + " \", \" " + Escapar(opcion.larga));
        else
            Linea(pagina, ".B " + Escapar(opcion.larga));
        Linea(pagina, Texto(opcion.explicacion));
    }
    Linea(pagina, ".PP");
    Linea(pagina, Texto(ayuda::OpcionesQt));

    Linea(pagina, ".SH \"CÓMO SE JUEGA\"");
    Lista(pagina, ayuda::Pasos);
    std::string_view juego;
    // A heading is written whenever the game changes, so the shortcuts of one game must be
    // together in the table or its heading would be repeated.
    for (const ayuda::Atajo& atajo : ayuda::Atajos) {
        if (atajo.juego != juego) {
            juego = atajo.juego;
            Linea(pagina, ".SS " + Argumento(juego));
        }
        // .TP takes the next line as the label and what follows as its text, so the keys must fit
        // on one line.
        Linea(pagina, ".TP");
        Linea(pagina, Texto(atajo.teclas));
        Linea(pagina, Texto(atajo.efecto));
    }

    Linea(pagina, ".SH FICHEROS");
    Linea(pagina, ".SS " + Argumento(fichero));
    Linea(pagina, Texto(ayuda::FrasePuerto));
    Lista(pagina, ayuda::CarpetasPuerto);
    Linea(pagina, ".PP");
    Linea(pagina, Texto(ayuda::NotaPuerto));
    std::string sonidos;
    // The separator goes before every name but the first: "a, b". The heading then needs
    // Argumento, because of the spaces.
    for (const char* nombre : ayuda::FicherosDatos) sonidos += (sonidos.empty() ? "" : ", ") + std::string(nombre);
    Linea(pagina, ".SS " + Argumento(sonidos));
    Linea(pagina, Texto(ayuda::FraseDatos));
    Lista(pagina, ayuda::CarpetasDatos);
    Linea(pagina, ".PP");
    Linea(pagina, Texto(ayuda::NotaDatos));

    Linea(pagina, ".SH RED");
    Linea(pagina, Texto(ayuda::Red));
    return pagina;
}

}  // namespace quintaval::manual
