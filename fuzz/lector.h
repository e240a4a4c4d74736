// Takes the fuzzer's bytes one at a time; zeros once they run out. Shared by every target.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quintaval {

class LectorBytes {
public:
    LectorBytes(const uint8_t* datos, size_t tamano) : datos_(datos), tamano_(tamano) {}
    bool Quedan() const { return pos_ < tamano_; }
    uint8_t Byte() { return pos_ < tamano_ ? datos_[pos_++] : 0; }

private:
    const uint8_t* datos_;
    size_t tamano_;
    size_t pos_ = 0;
};

}  // namespace quintaval
