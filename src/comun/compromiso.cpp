/*
 * Turns a context, a value and a salt into a SHA-256 digest in hex, and checks openings by
 * computing it again. Compromiso feeds the hash through AgregarCampo, and Abre compares its result
 * with the received text once EsCompromiso has accepted the shape. Salts travel as hex through
 * TextoSal and LeerSal. Both sides must hash the same bytes in the same order, so a change to the
 * tag, the prefixes or the order makes earlier commitments fail to open.
 */
#include "comun/compromiso.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace quintaval {

namespace {

constexpr char Hex[] = "0123456789abcdef";

int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool SoloHex(std::string_view texto) {
    for (const char c : texto)
        if (ValorHex(c) < 0) return false;
    return true;
}

// Length first: "ab"+"c" and "a"+"bc" must not hash alike.
void AgregarCampo(QCryptographicHash& h, std::string_view campo) {
    // Shifts write the length highest byte first whatever the machine's byte order: a field of 3
    // bytes is preceded by 0, 0, 0, 3.
    const auto n = static_cast<std::uint32_t>(campo.size());
    const char largo[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    h.addData(QByteArrayView(largo, 4));
    h.addData(QByteArrayView(campo.data(), qsizetype(campo.size())));
}

}  // namespace

Sal NuevaSal() {
    Sal sal{};
    QRandomGenerator* azar = QRandomGenerator::system();
    // Four draws of 4 bytes fill the 16; a salt size that is not a multiple of 4 would make the
    // inner loop write past the end.
    for (std::size_t i = 0; i < sal.size(); i += 4) {
        const quint32 v = azar->generate();
        for (std::size_t j = 0; j < 4; ++j) sal[i + j] = std::uint8_t(v >> (8 * j));
    }
    return sal;
}

std::string Compromiso(std::string_view contexto, std::string_view valor, const Sal& sal) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    AgregarCampo(h, "quintaval-compromiso-1");
    AgregarCampo(h, contexto);
    AgregarCampo(h, valor);
    // The salt needs no length before it, as its size is fixed by its type.
    h.addData(QByteArrayView(reinterpret_cast<const char*>(sal.data()), qsizetype(sal.size())));
    const QByteArray resumen = h.result();
    std::string texto;
    texto.reserve(LargoTextoCompromiso);
    for (const char b : resumen) {
        texto.push_back(Hex[(std::uint8_t(b) >> 4) & 0xF]);
        texto.push_back(Hex[std::uint8_t(b) & 0xF]);
    }
    return texto;
}

bool Abre(std::string_view compromiso, std::string_view contexto, std::string_view valor, const Sal& sal) {
    if (!EsCompromiso(compromiso)) return false;
    return Compromiso(contexto, valor, sal) == compromiso;
}

std::string TextoSal(const Sal& sal) {
    std::string texto;
    texto.reserve(LargoTextoSal);
    for (const std::uint8_t b : sal) {
        texto.push_back(Hex[b >> 4]);
        texto.push_back(Hex[b & 0xF]);
    }
    return texto;
}

std::optional<Sal> LeerSal(std::string_view texto) {
    // Checked before decoding, because the loop reads 32 characters and would mix ValorHex's -1
    // into a byte. "a7" becomes 10 * 16 + 7 = 167.
    if (texto.size() != LargoTextoSal || !SoloHex(texto)) return std::nullopt;
    Sal sal{};
    for (std::size_t i = 0; i < sal.size(); ++i)
        sal[i] = std::uint8_t(ValorHex(texto[2 * i]) << 4 | ValorHex(texto[2 * i + 1]));
    return sal;
}

bool EsCompromiso(std::string_view texto) { return texto.size() == LargoTextoCompromiso && SoloHex(texto); }

}  // namespace quintaval
