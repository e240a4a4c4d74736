#pragma once

#include <type_traits>
#include <utility>

namespace quintaval {

// A value set for the length of a scope, whatever leaves it.
template <typename T>
class Temporal {
public:
    Temporal(T& variable, std::type_identity_t<T> valor)
        : variable_(variable), antes_(std::exchange(variable, std::move(valor))) {}
    ~Temporal() { variable_ = std::move(antes_); }
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;

private:
    T& variable_;
    T antes_;
};

}  // namespace quintaval
