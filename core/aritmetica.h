// Checked 64-bit arithmetic: each returns true when the exact result does not
// fit, and otherwise stores it. GCC and Clang have builtins for this; MSVC,
// which the Windows build may use, does not.
#pragma once

#include <cstdint>
#include <limits>

namespace core {

inline bool _transborda_soma(std::int64_t a, std::int64_t b, std::int64_t* r) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_add_overflow(a, b, r);
#else
    if ((b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) ||
        (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b))
        return true;
    *r = a + b;
    return false;
#endif
}

inline bool _transborda_subtracao(std::int64_t a, std::int64_t b, std::int64_t* r) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_sub_overflow(a, b, r);
#else
    if ((b < 0 && a > std::numeric_limits<std::int64_t>::max() + b) ||
        (b > 0 && a < std::numeric_limits<std::int64_t>::min() + b))
        return true;
    *r = a - b;
    return false;
#endif
}

inline bool _transborda_produto(std::int64_t a, std::int64_t b, std::int64_t* r) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_mul_overflow(a, b, r);
#else
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
    if (a != 0 && b != 0) {
        if (a > 0 ? (b > 0 ? a > MAX / b : b < MIN / a) : (b > 0 ? a < MIN / b : a < MAX / b)) return true;
    }
    *r = a * b;
    return false;
#endif
}

}  // namespace core
