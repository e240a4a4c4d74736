// Writes the naval battle's three sound effects as 16-bit PCM mono wave files:
// "Agua.wav" (a splash), "Impacto.wav" (a thud) and "Hundido.wav" (a longer
// sinking sound). Synthesised from a fixed seed, so every build makes the same files.
// Usage: generar_sonidos FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Builds each sound as a vector of unscaled samples, mixing decaying sine tones with low-pass
// filtered noise, then hands it to one writer that normalises, fades and stores it. Every
// generator starts its own noise source and filter, so the sounds do not depend on the order they
// are made in. All timing derives from this sample rate, which also goes into the wave header.
constexpr int Frecuencia = 22050;
constexpr double Pi = std::numbers::pi;

// Small deterministic noise source.
class Ruido {
public:
    // Xorshift step: the state starts non-zero and can never become zero, so the sequence does not
    // get stuck. The result lies strictly between -1 and 1.
    double Siguiente() {
        estado_ ^= estado_ << 13;
        estado_ ^= estado_ >> 17;
        estado_ ^= estado_ << 5;
        return double(estado_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t estado_ = 2463534242u;
};

// One-pole low-pass filter.
class PasoBajo {
public:
    // The coefficient is the share of the gap to the input closed per sample: a 600 Hz cutoff
    // gives about 0.157.
    explicit PasoBajo(double corte) : alfa_(1.0 - std::exp(-2.0 * Pi * corte / Frecuencia)) {}
    // Keeps y_, so the cutoff can move on every sample without a jump in the output.
    void Corte(double corte) { alfa_ = 1.0 - std::exp(-2.0 * Pi * corte / Frecuencia); }
    double Filtrar(double x) { return y_ += alfa_ * (x - y_); }

private:
    double alfa_;
    double y_ = 0.0;
};

std::vector<double> Chapoteo() {
    const int n = int(0.7 * Frecuencia);
    std::vector<double> s(static_cast<size_t>(n));
    Ruido ruido;
    PasoBajo filtro(2500.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Frecuencia;
        const double ataque = std::min(1.0, t / 0.01);
        filtro.Corte(3500.0 * std::exp(-t * 4.0) + 300.0);
        // The phase is quadratic in t, so the pitch heard is its derivative, 900 - 1000t: it falls
        // from 900 Hz to about 200 Hz at 0.7 s.
        const double gota = 0.3 * std::sin(2 * Pi * (900.0 - 500.0 * t) * t) * std::exp(-t * 9.0);
        s[size_t(i)] = ataque * (filtro.Filtrar(ruido.Siguiente()) * 2.2 * std::exp(-t * 6.0) + gota);
    }
    return s;
}

std::vector<double> Golpe() {
    const int n = int(0.45 * Frecuencia);
    std::vector<double> s(static_cast<size_t>(n));
    Ruido ruido;
    PasoBajo filtro(600.0);
    double fase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Frecuencia;
        const double tono = 55.0 + 90.0 * std::exp(-t * 25.0);
        // The phase is accumulated because the tone drops from 145 Hz towards 55 Hz; sin(2 * Pi *
        // tono * t) would give a different pitch.
        fase += 2 * Pi * tono / Frecuencia;
        const double cuerpo = std::sin(fase) * std::exp(-t * 9.0);
        const double chasquido = filtro.Filtrar(ruido.Siguiente()) * 3.0 * std::exp(-t * 40.0);
        s[size_t(i)] = 0.9 * cuerpo + chasquido;
    }
    return s;
}

std::vector<double> Hundimiento() {
    const int n = int(2.4 * Frecuencia);
    std::vector<double> s(static_cast<size_t>(n));
    Ruido ruido;
    PasoBajo filtro(400.0);
    double fase = 0.0;
    double burbuja = 0.0;
    double faseBurbuja = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Frecuencia;
        const double tono = 180.0 * std::exp(-t * 0.8) + 35.0;
        fase += 2 * Pi * tono / Frecuencia;
        const double gemido = 0.5 * std::sin(fase + 0.3 * std::sin(2 * Pi * 3.0 * t));
        // Bubbles: short rising chirps started at random moments.
        if (ruido.Siguiente() > 0.9993) burbuja = 1.0;
        // Halves the bubble's level about every 990 samples, or 45 ms; as it fades, the next line
        // raises its pitch from about 300 Hz towards 800 Hz.
        burbuja *= 0.9993;
        faseBurbuja += 2 * Pi * (300.0 + 500.0 * (1.0 - burbuja)) / Frecuencia;
        const double burbujas = 0.35 * burbuja * std::sin(faseBurbuja);
        // Second draw per sample from the same source: adding or reordering draws changes both the
        // bubble times and this noise.
        const double agua = filtro.Filtrar(ruido.Siguiente()) * 1.5;
        const double envolvente = std::min(1.0, t / 0.05) * std::exp(-t * 1.1);
        s[size_t(i)] = envolvente * (gemido + burbujas + agua);
    }
    return s;
}

void Escribir16(std::ofstream& f, uint16_t v) {
    // Low byte first, as wave files require, whatever the byte order of the host.
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    f.write(b, 2);
}

void Escribir32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        const char b = char((v >> (8 * i)) & 0xFF);
        f.write(&b, 1);
    }
}

bool GuardarWav(const std::string& ruta, const std::vector<double>& muestras) {
    // The tiny floor avoids a division by zero when the samples are empty or silent.
    double pico = 1e-9;
    for (double x : muestras) pico = std::max(pico, std::fabs(x));
    const double escala = 0.85 * 32767.0 / pico;
    // Written aside and renamed once closed without error: a full disk never
    // leaves a cut sound under the name the program looks for.
    const std::string aparte = ruta + ".parcial";
    std::ofstream f(aparte, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const uint32_t datos = uint32_t(muestras.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data.
    Escribir32(f, 36 + datos);
    f.write("WAVEfmt ", 8);
    Escribir32(f, 16);
    Escribir16(f, 1);  // PCM
    Escribir16(f, 1);  // mono
    Escribir32(f, Frecuencia);
    Escribir32(f, Frecuencia * 2);
    Escribir16(f, 2);
    Escribir16(f, 16);
    f.write("data", 4);
    Escribir32(f, datos);
    const size_t total = muestras.size();
    for (size_t i = 0; i < total; ++i) {
        // Short fade-out so no file ends with a click.
        const double cola = std::min(1.0, double(total - i) / (0.01 * Frecuencia));
        // The fade covers the last 220 samples, ending at a factor of about 0.0045. Clamping comes
        // before the narrowing to 16 bits, which would otherwise wrap.
        const long v = std::lround(muestras[i] * escala * cola);
        Escribir16(f, uint16_t(int16_t(std::clamp(v, -32768L, 32767L))));
    }
    f.close();
    // Closing flushes the buffer, so late write errors only show in f after it; the test must stay
    // below close().
    if (!f || std::rename(aparte.c_str(), ruta.c_str()) != 0) {
        std::remove(aparte.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Uso: %s CARPETA\n", argv[0]);
        return 2;
    }
    const std::string carpeta = std::string(argv[1]) + "/";
    // Stops at the first failure; sounds already renamed into place stay there.
    const bool bien = GuardarWav(carpeta + "Agua.wav", Chapoteo()) && GuardarWav(carpeta + "Impacto.wav", Golpe()) &&
                      GuardarWav(carpeta + "Hundido.wav", Hundimiento());
    if (!bien) {
        std::fprintf(stderr, "No se han podido escribir los sonidos en %s\n", argv[1]);
        return 1;
    }
    return 0;
}
