// Takes the fuzzer's bytes one at a time. Once they run out it goes on with
// bytes from a small generator seeded from the whole input: a step that reads
// past the end still varies (a constant would make every random draw land on
// the same cell), and the same input always plays the same. Shared by every target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quintaval {

class LectorBytes {
public:
    LectorBytes(const uint8_t* datos, size_t tamano) : datos_(datos), tamano_(tamano) {}
    bool Quedan() const { return pos_ < tamano_; }
    uint8_t Byte() { return pos_ < tamano_ ? datos_[pos_++] : Generado(); }
    // The next bytes of the input, at most `largo`: a text read at once.
    std::string_view Trozo(size_t largo) {
        const size_t n = largo < tamano_ - pos_ ? largo : tamano_ - pos_;
        const std::string_view trozo(reinterpret_cast<const char*>(datos_) + pos_, n);
        pos_ += n;
        return trozo;
    }

private:
    uint8_t Generado() {
        if (!sembrado_) {
            // FNV-1a of the input.
            semilla_ = 14695981039346656037ull;
            for (size_t i = 0; i < tamano_; ++i) {
                semilla_ ^= datos_[i];
                semilla_ *= 1099511628211ull;
            }
            sembrado_ = true;
        }
        // splitmix64.
        uint64_t z = semilla_ += 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint8_t>((z ^ (z >> 31)) >> 56);
    }

    const uint8_t* datos_;
    size_t tamano_;
    size_t pos_ = 0;
    uint64_t semilla_ = 0;
    bool sembrado_ = false;
};

}  // namespace quintaval
