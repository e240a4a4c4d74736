#include "games/batalla_naval/reglas_bar.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "comun/texto_vb.h"

namespace quintaval::bar {

namespace {

constexpr std::array<std::string_view, NumBarcos + 1> Nombres{"",          "Portaaviones", "Acorazado",  "Submarino",
                                                              "Submarino", "Submarino",    "Destructor", "Destructor"};
constexpr std::array<int, NumBarcos + 1> Largos{0, 5, 4, 3, 3, 3, 2, 2};
constexpr int LargoNombre = 13;

std::string Rellenar(std::string_view nombre) {
    std::string s(nombre);
    if (s.size() < LargoNombre) s.append(LargoNombre - s.size(), ' ');
    return s;
}

int Codigo(char caracter) { return static_cast<unsigned char>(caracter) - 40; }

char Caracter(int valor) { return static_cast<char>(valor + 40); }

}  // namespace

std::string_view NombreBarco(int slot) { return slot >= 1 && slot <= NumBarcos ? Nombres[size_t(slot)] : ""; }

int LargoBarco(int slot) { return slot >= 1 && slot <= NumBarcos ? Largos[size_t(slot)] : 0; }

std::string Barco::NombreCorto() const { return std::string(QuitarEspacios(Nombre)); }

void ReglasBAR::Reiniciar() {
    for (int n = 1; n <= 17; ++n) {
        Barco& b = Barcos[size_t(n)];
        const int propio = n > 10 ? n - 10 : (n <= NumBarcos ? n : 0);
        b = Barco{};
        b.Numero = n;
        b.Nombre = Rellenar(NombreBarco(propio));
        b.Largo = LargoBarco(propio);
        for (int p = 1; p <= 5; ++p) b.Intactas[size_t(p)] = p <= b.Largo;
        b.SinTocar = b.Largo;
        b.Estado = b.Largo > 0 ? "Intacto" : "";
        Huecos[size_t(n)] = Hueco{b.Largo, 0};
    }
    Colocando = true;
    PorColocar = NumBarcos;
    for (auto& fila : Tablero) fila.fill(0);
    for (auto& fila : TableroEnemigo) fila.fill(0);
    for (auto& fila : Disparos) fila.fill(0);
    PosInicio = {0, 0};
    BarcosEnemigos = NumBarcos;
    Listo = {false, false};
    ListoPendiente = false;
    flotaRecibida_ = false;
}

Fase ReglasBAR::FaseActual() const {
    if (Colocando) return Fase::Colocando;
    return AmbosListos() ? Fase::Disparando : Fase::Esperando;
}

bool ReglasBAR::CasillasLibres(int c0, int r0, int c1, int r1) const {
    if (c0 != c1 && r0 != r1) return true;  // diagonals are refused before
    const int dc = c1 > c0 ? 1 : (c1 < c0 ? -1 : 0);
    const int dr = r1 > r0 ? 1 : (r1 < r0 ? -1 : 0);
    for (int c = c0, r = r0;; c += dc, r += dr) {
        if (!EnTablero(c, r) || Tablero[size_t(c)][size_t(r)] != 0) return false;
        if (c == c1 && r == r1) return true;
    }
}

bool ReglasBAR::BarcoVecino(int c, int r) const {
    for (int i = c - 1; i <= c + 1; ++i)
        for (int j = r - 1; j <= r + 1; ++j)
            if (EnTablero(i, j) && Tablero[size_t(i)][size_t(j)] > 0 && Tablero[size_t(i)][size_t(j)] < CodigoAgua)
                return true;
    return false;
}

Colocacion ReglasBAR::Colocar(int c, int r) {
    Colocacion res;
    if (!Colocando || !EnTablero(c, r)) return res;
    const int codigo = Tablero[size_t(c)][size_t(r)];
    auto Rechazo = [&](ResultadoColocar resultado, Destino donde, std::string texto) {
        res.Resultado = resultado;
        res.Donde = donde;
        res.Texto = std::move(texto);
        return res;
    };
    if (codigo != 0) {
        if (codigo < CodigoAgua) {
            res.Barco = codigo;
            return Rechazo(ResultadoColocar::PreguntarQuitar, Destino::Ninguno, {});
        }
        return Rechazo(ResultadoColocar::NoLibre, Destino::Estado, "Esa posición no está libre");
    }
    if (PosInicio[0] == 0) {
        PosInicio = {c, r};
        return Rechazo(ResultadoColocar::InicioFijado, Destino::Estado, "posición inicial fijada");
    }
    const int c0 = PosInicio[0];
    const int r0 = PosInicio[1];
    if (c == c0 && r == r0) {
        PosInicio = {0, 0};
        return Rechazo(ResultadoColocar::InicioEliminado, Destino::Estado, "Posición inicial eliminada.");
    }
    if (c != c0 && r != r0)
        return Rechazo(ResultadoColocar::Diagonal, Destino::Caja,
                       "No se pueden colocar los barcos en diagonal. La posición de inicio del barco es " +
                           LetraColumna(c0) + ", " + std::to_string(r0));
    const int largo = std::abs(c - c0) + std::abs(r - r0) + 1;
    if (largo > 5)
        return Rechazo(ResultadoColocar::DemasiadoLargo, Destino::Caja,
                       "No existen barcos de más de 5 casillas de largo");
    if (!CasillasLibres(c0, r0, c, r))
        return Rechazo(ResultadoColocar::CaminoOcupado, Destino::Caja,
                       "Alguna de las casillas necesarias para colocar el barco no está libre.");
    int i = 1;
    while (i <= NumBarcos && !(Huecos[size_t(i)].Largo == largo && Huecos[size_t(i)].Ocupado <= 0)) ++i;
    if (i > NumBarcos)
        return Rechazo(ResultadoColocar::SinHueco, Destino::Registro, "No quedan barcos de ese tamaño por colocar");

    Huecos[size_t(i)].Ocupado = 1;
    Barco& b = Barcos[size_t(i)];
    b.Coor = {0, c0, r0, c, r};
    b.Colocado = true;
    if (b.Coor[3] < b.Coor[1]) std::swap(b.Coor[1], b.Coor[3]);
    if (b.Coor[2] > b.Coor[4]) std::swap(b.Coor[2], b.Coor[4]);
    for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
        for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) {
            Tablero[size_t(x)][size_t(y)] = i;
            res.Cambios.push_back({x, y, b.NombreCorto(), {}});
        }
    for (int x = b.Coor[1] - 1; x <= b.Coor[3] + 1; ++x)
        for (int y = b.Coor[2] - 1; y <= b.Coor[4] + 1; ++y)
            if (EnTablero(x, y) && Tablero[size_t(x)][size_t(y)] == 0) {
                Tablero[size_t(x)][size_t(y)] = CodigoAgua;
                res.Cambios.push_back({x, y, "Agua", {}});
            }
    PosInicio = {0, 0};
    --PorColocar;
    res.Resultado = ResultadoColocar::Colocado;
    res.Donde = Destino::Estado;
    res.Barco = i;
    res.Texto = "Colocado " + b.NombreCorto() + ", quedan " + std::to_string(PorColocar) + " barcos por colocar.";
    res.FlotaCompleta = PorColocar < 1;
    return res;
}

Colocacion ReglasBAR::QuitarBarco(int n) {
    Colocacion res;
    if (!Colocando || n < 1 || n > NumBarcos || !Barcos[size_t(n)].Colocado) return res;
    Barco& b = Barcos[size_t(n)];
    for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
        for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) {
            Tablero[size_t(x)][size_t(y)] = 0;
            res.Cambios.push_back({x, y, "", {}});
        }
    for (int x = b.Coor[1] - 1; x <= b.Coor[3] + 1; ++x)
        for (int y = b.Coor[2] - 1; y <= b.Coor[4] + 1; ++y)
            if (EnTablero(x, y) && !BarcoVecino(x, y) && Tablero[size_t(x)][size_t(y)] != 0) {
                Tablero[size_t(x)][size_t(y)] = 0;
                res.Cambios.push_back({x, y, "", {}});
            }
    ++PorColocar;
    b.Colocado = false;
    Huecos[size_t(n)].Ocupado = 0;
    PosInicio = {0, 0};
    b.Coor = {};
    res.Resultado = ResultadoColocar::Quitado;
    res.Donde = Destino::Estado;
    res.Barco = n;
    res.Texto = "Eliminado " + b.NombreCorto() + ", quedan " + std::to_string(PorColocar) + " barcos por colocar.";
    return res;
}

std::string ReglasBAR::BorrarInicio() {
    PosInicio = {0, 0};
    return "Posición inicial borrada";
}

std::string ReglasBAR::ListaPorColocar() const {
    std::string s = "Faltan por colocar:\r\n";
    for (int i = 1; i <= NumBarcos; ++i)
        if (Huecos[size_t(i)].Ocupado == 0)
            s += Barcos[size_t(i)].Nombre + " (" + std::to_string(Huecos[size_t(i)].Largo) + " Casillas)\r\n";
    return s;
}

std::string ReglasBAR::MostrarEstadoBarcos() const {
    std::string s = "Estado de los barcos\r\nBarcos propios | Barcos enemigos \r\n";
    for (int i = 1; i <= NumBarcos; ++i) {
        const Barco& propio = Barcos[size_t(i)];
        const Barco& enemigo = Barcos[size_t(10 + i)];
        s += propio.Nombre + propio.Estado.substr(0, 1) + " |" + enemigo.Nombre +
             (enemigo.Estado == "Hundido" ? "H" : "?") + "\r\n";
    }
    return s;
}

std::string ReglasBAR::MostrarCasilla(int c, int r) const {
    if (!EnTablero(c, r)) return {};
    std::string s = LetraColumna(c) + std::to_string(r) + " ";
    const int codigo = Colocando ? Tablero[size_t(c)][size_t(r)] : Disparos[size_t(c)][size_t(r)];
    if ((codigo >= 1 && codigo <= NumBarcos) || (codigo >= PrimerEnemigo && codigo <= PrimerEnemigo + NumBarcos - 1))
        s += Barcos[size_t(codigo)].NombreCorto();
    else if (codigo == CodigoAgua)
        s += "Agua";
    else if (codigo == CodigoImpacto)
        s += "Impacto";
    return s;
}

int ReglasBAR::Posicion(int k, int c, int r) const {
    const Barco& b = Barcos[size_t(k)];
    if (c < b.Coor[1] || c > b.Coor[3] || r < b.Coor[2] || r > b.Coor[4]) return 0;
    const int p = std::abs(r - b.Coor[2]) + std::abs(c - b.Coor[1]) + 1;
    return p >= 1 && p <= b.Largo ? p : 0;
}

Disparo ReglasBAR::Disparar(int c, int r, EstadoPartida& partida) {
    Disparo res;
    if (Colocando || partida.PartidaTerminada || partida.TurnoActual != partida.MiIndice || !EnTablero(c, r))
        return res;
    if (!AmbosListos()) {
        if (Esperando) res.Resultado = ResultadoDisparo::Espere;
        return res;
    }
    const int k = TableroEnemigo[size_t(c)][size_t(r)];
    if (k < PrimerEnemigo || k > PrimerEnemigo + NumBarcos - 1) {
        res.Resultado = ResultadoDisparo::Agua;
        res.Sonidos.push_back(Sonido::Agua);
        Disparos[size_t(c)][size_t(r)] = CodigoAgua;
        res.Cambios.push_back({c, r, "Agua", ColorAzul});
        res.Informe = CodificarDisparo(c, r, false);
        partida.PasarTurno();
        res.Estado = std::string("¡Agua!") +
                     (partida.TurnoActual == partida.MiIndice ? " es su turno." : " le toca disparar al otro jugador.");
        return res;
    }
    Disparos[size_t(c)][size_t(r)] = CodigoImpacto;
    res.Cambios.push_back({c, r, "impacto", ColorRojo});
    res.Informe = CodificarDisparo(c, r, true);
    Barco& b = Barcos[size_t(k)];
    const int p = Posicion(k, c, r);
    if (p == 0 || !b.Intactas[size_t(p)]) {
        res.Resultado = ResultadoDisparo::Repetido;
        return res;
    }
    b.Intactas[size_t(p)] = false;
    --b.SinTocar;
    if (b.SinTocar > 0) {
        res.Resultado = ResultadoDisparo::Tocado;
        res.Estado = "¡Impacto!, Barco tocado. Siga disparando.";
        b.Estado = "Tocado";
        return res;
    }
    res.Estado = std::string("¡Impacto!, Barco hundido.") + (BarcosEnemigos > 1 ? " Siga disparando." : "");
    b.Estado = "Hundido";
    for (int x = b.Coor[1] - 1; x <= b.Coor[3] + 1; ++x)
        for (int y = b.Coor[2] - 1; y <= b.Coor[4] + 1; ++y)
            if (EnTablero(x, y) && Disparos[size_t(x)][size_t(y)] == 0) {
                Disparos[size_t(x)][size_t(y)] = CodigoAgua;
                res.Cambios.push_back({x, y, "Agua", ColorAzul});
            }
    --BarcosEnemigos;
    res.EstadoBarcos = true;
    if (BarcosEnemigos > 0) {
        res.Resultado = ResultadoDisparo::Hundido;
        return res;
    }
    res.Resultado = ResultadoDisparo::Victoria;
    partida.Terminar(partida.MiIndice);
    return res;
}

std::optional<Recepcion> ReglasBAR::RecibirDisparo(const InformeDisparo& informe, EstadoPartida& partida) {
    if (partida.PartidaTerminada || Colocando || !AmbosListos() || partida.TurnoActual == partida.MiIndice) return {};
    const int c = informe.Col;
    const int r = informe.Fila;
    if (!EnTablero(c, r)) return {};
    Recepcion res;
    std::string texto = "Disparo enemigo  en " + LetraColumna(c) + std::to_string(r);
    if (!informe.Impacto) {
        texto += ": Agua.";
        res.Sonidos.push_back(Sonido::Agua);
        partida.PasarTurno();
        if (partida.TurnoActual == partida.MiIndice) texto += " Le toca disparar.";
        res.Registro = std::move(texto);
        return res;
    }
    const int k = Tablero[size_t(c)][size_t(r)];
    if (k < 1 || k > NumBarcos) return {};  // no own ship there: the report cannot be right
    Barco& b = Barcos[size_t(k)];
    texto += ": Impacto en un " + b.NombreCorto();
    res.Sonidos.push_back(Sonido::Impacto);
    res.Cambios.push_back({c, r, "*", ColorRojo});
    const int q = Posicion(k, c, r);
    if (q != 0 && b.Intactas[size_t(q)]) {
        b.Intactas[size_t(q)] = false;
        --b.SinTocar;
        if (b.SinTocar < 1) {
            texto += ", barco hundido.";
            b.Estado = "Hundido";
            res.Sonidos.push_back(Sonido::Hundido);
        } else {
            texto += ", barco tocado.";
            b.Estado = "Tocado";
        }
    }
    res.EstadoBarcos = true;
    res.Registro = std::move(texto);
    return res;
}

std::string ReglasBAR::CodificarFlota() const {
    std::string s = "Datos|";
    for (int i = 1; i <= NumBarcos; ++i) {
        s += Caracter(10 + i);
        for (int j = 1; j <= 4; ++j) s += Caracter(Barcos[size_t(i)].Coor[size_t(j)]);
    }
    return s;
}

bool ReglasBAR::GuardarFlota(const FlotaRival& flota) {
    if (flotaRecibida_) return false;
    for (int i = 1; i <= NumBarcos; ++i) {
        Barco& b = Barcos[size_t(10 + i)];
        b.Coor = flota.Coor[size_t(i)];
        for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
            for (int y = b.Coor[2]; y <= b.Coor[4]; ++y)
                if (EnTablero(x, y)) TableroEnemigo[size_t(x)][size_t(y)] = 10 + i;
    }
    BarcosEnemigos = NumBarcos;
    flotaRecibida_ = true;
    return true;
}

std::vector<Celda> ReglasBAR::InicialesPropias() const {
    std::vector<Celda> celdas;
    for (int i = 1; i <= NumBarcos; ++i) {
        const Barco& b = Barcos[size_t(i)];
        if (!b.Colocado) continue;
        for (int x = b.Coor[1]; x <= b.Coor[3]; ++x)
            for (int y = b.Coor[2]; y <= b.Coor[4]; ++y) celdas.push_back({x, y, b.Nombre.substr(0, 1), {}});
    }
    return celdas;
}

int ReglasBAR::CasillasPropiasIntactas() const {
    int n = 0;
    for (int i = 1; i <= NumBarcos; ++i)
        for (int p = 1; p <= 5; ++p) n += Barcos[size_t(i)].Intactas[size_t(p)] ? 1 : 0;
    return n;
}

std::string CodificarDisparo(int c, int r, bool impacto) {
    std::string s = "Jug|";
    s += Caracter(c);
    s += Caracter(r);
    s += impacto ? 'I' : 'A';
    return s;
}

std::optional<InformeDisparo> DecodificarDisparo(std::string_view p) {
    if (p.size() < LargoInforme) return {};
    const InformeDisparo informe{Codigo(p[0]), Codigo(p[1]), p[2] == 'I'};
    if (!ReglasBAR::EnTablero(informe.Col, informe.Fila) || (p[2] != 'A' && p[2] != 'I')) return {};
    return informe;
}

std::variant<FlotaRival, std::string> DecodificarFlota(std::string_view d) {
    FlotaRival flota;
    std::array<bool, NumBarcos + 1> visto{};
    std::array<std::array<int, Lado + 1>, Lado + 1> ocupada{};
    int numbarco = 0;
    int k = 0;
    int j = 0;
    std::array<int, 5> coor{};
    auto Error = [&]() {
        const std::string_view mostrado = d.substr(0, std::min<size_t>(d.size(), LargoFlota));
        return "Error. Datos actuales: " + std::string(mostrado) + " numbarco = " + std::to_string(numbarco) +
               " recibidos: 0, colocando = Falso, Limpiando = Falso Contadores: " + std::to_string(k) + "; " +
               std::to_string(j) + "; " + std::to_string(k * 5 + j) + ". Coor: " + std::to_string(coor[1]) + "; " +
               std::to_string(coor[2]) + "; " + std::to_string(coor[3]) + "; " + std::to_string(coor[4]);
    };
    if (d.size() < size_t(LargoFlota)) return Error();
    for (k = 0; k < NumBarcos; ++k) {
        const size_t base = size_t(5 * k);
        j = 0;
        numbarco = Codigo(d[base]);
        coor = {};
        for (j = 1; j <= 4; ++j) coor[size_t(j)] = Codigo(d[base + size_t(j)]);
        j = 4;
        const int propio = numbarco - 10;
        if (propio < 1 || propio > NumBarcos || visto[size_t(propio)]) return Error();
        for (int n = 1; n <= 4; ++n)
            if (coor[size_t(n)] < 1 || coor[size_t(n)] > Lado) return Error();
        const bool recto = coor[1] == coor[3] || coor[2] == coor[4];
        const bool ordenado = coor[1] <= coor[3] && coor[2] <= coor[4];
        if (!recto || !ordenado || (coor[3] - coor[1]) + (coor[4] - coor[2]) + 1 != LargoBarco(propio)) return Error();
        // Ships sharing a cell could never all be sunk.
        for (int x = coor[1]; x <= coor[3]; ++x)
            for (int y = coor[2]; y <= coor[4]; ++y)
                if (ocupada[size_t(x)][size_t(y)]++ != 0) return Error();
        visto[size_t(propio)] = true;
        flota.Coor[size_t(propio)] = coor;
    }
    return flota;
}

}  // namespace quintaval::bar
