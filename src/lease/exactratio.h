#pragma once

// Exact fractions for the money rules, inside the lease module only. Products of a rent, a rate,
// a base share, a discount and a day count reach 10^24, past 64 bits, so they are kept in 128
// bits and divided once at the end, rounding half up as the law does.

#include "lease/leasetypes.h"

namespace tavoredo::lease {

__extension__ typedef __int128 WideInt;

// A non-negative fraction num/den (den > 0), not reduced: only its value is ever used.
struct ExactRatio {
    WideInt num = 0;
    WideInt den = 1;

    ExactRatio times(WideInt factor) const { return {num * factor, den}; }
    ExactRatio over(WideInt divisor) const { return {num, den * divisor}; }
    ExactRatio plus(const ExactRatio& other) const {
        if (den == other.den) // the usual case, and it keeps a long sum's denominator small
            return {num + other.num, den};
        return {num * other.den + other.num * den, den * other.den};
    }
    bool below(const ExactRatio& other) const { return num * other.den < other.num * den; }
};

// The ratio rounded half up to a whole number.
inline qint64 RoundHalfUp(const ExactRatio& value) {
    return static_cast<qint64>((value.num + value.den / 2) / value.den);
}

// An amount in cents rounded half up to the whole euro, still in cents (180,50 -> 18100).
inline Cents RoundToEuro(const ExactRatio& cents) {
    return RoundHalfUp(cents.over(100)) * 100;
}

} // namespace tavoredo::lease
