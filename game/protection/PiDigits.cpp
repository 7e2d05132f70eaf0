/*
 * Computes the binary fraction of pi with integer arithmetic from Machin's formula, pi = 16
 * arctan(1/5) - 4 arctan(1/239). The helpers work in place on numbers of equal length, and
 * piFractionWords keeps the finished words for later calls.
 */
#include "game/protection/PiDigits.h"

namespace {

// Fixed-point numbers: word 0 is the integer part, words 1.. the binary fraction, most
// significant first.
using Fixed = std::vector<uint32_t>;

// Truncation in each step costs at most a few units of the last word; these words absorb it.
constexpr size_t kGuardWords = 4;

// Long division in base 2^32. The remainder stays below the divisor, so each quotient fits one
// word; words before `firstNonZero` must be zero.
void divideBy(Fixed& number, uint32_t divisor, size_t firstNonZero) {
    uint64_t remainder = 0;
    for (size_t i = firstNonZero; i < number.size(); ++i) {
        const uint64_t current = (remainder << 32) | number[i];
        number[i] = static_cast<uint32_t>(current / divisor);
        remainder = current % divisor;
    }
}

void add(Fixed& sum, const Fixed& term) {
    uint64_t carry = 0;
    // Runs from the last word up, as carries do; testing before the decrement ends the loop
    // without wrapping the unsigned index.
    for (size_t i = sum.size(); i-- > 0;) {
        const uint64_t total = static_cast<uint64_t>(sum[i]) + term[i] + carry;
        sum[i] = static_cast<uint32_t>(total);
        carry = total >> 32;
    }
}

void subtract(Fixed& difference, const Fixed& term) {
    int64_t borrow = 0;
    for (size_t i = difference.size(); i-- > 0;) {
        int64_t value = static_cast<int64_t>(difference[i]) - term[i] - borrow;
        borrow = value < 0 ? 1 : 0;
        // A borrow adds 2^32 back: 0 - 1 becomes 0xFFFFFFFF and takes 1 from the next higher word.
        difference[i] = static_cast<uint32_t>(value + (borrow << 32));
    }
}

void multiplyBy(Fixed& number, uint32_t factor) {
    uint64_t carry = 0;
    for (size_t i = number.size(); i-- > 0;) {
        const uint64_t product = static_cast<uint64_t>(number[i]) * factor + carry;
        number[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
}

size_t firstNonZeroWord(const Fixed& number, size_t from) {
    while (from < number.size() && number[from] == 0) ++from;
    return from;
}

// arctan(1/x) = 1/x - 1/(3x^3) + 1/(5x^5) - ...
Fixed arctanOfInverse(uint32_t x, size_t words) {
    Fixed power(words, 0);  // 1 / x^(2k+1)
    power[0] = 1;
    divideBy(power, x, 0);
    Fixed sum = power;
    Fixed term(words, 0);
    size_t leading = 0;
    for (uint32_t k = 1;; ++k) {
        // Two divisions by x lead from one odd power to the next, from 1/x to 1/x^3 for k = 1.
        divideBy(power, x, leading);
        divideBy(power, x, leading);
        leading = firstNonZeroWord(power, leading);
        // Once every word of the power is zero, further terms add nothing at this precision.
        if (leading == words) break;
        // The division by 2k + 1 is done on a copy, because the next round needs the plain power.
        term = power;
        divideBy(term, 2 * k + 1, leading);
        if (k % 2 == 1) {
            subtract(sum, term);
        } else {
            add(sum, term);
        }
    }
    return sum;
}

Fixed computePi(size_t fractionWords) {
    const size_t words = 1 + fractionWords + kGuardWords;
    Fixed pi = arctanOfInverse(5, words);
    multiplyBy(pi, 16);
    Fixed small = arctanOfInverse(239, words);
    multiplyBy(small, 4);
    subtract(pi, small);
    return pi;
}

}  // namespace

const std::vector<uint32_t>& piFractionWords() {
    // A static local is initialised once, on the first call, so the returned reference stays valid
    // for the rest of the program.
    static const std::vector<uint32_t> fraction = [] {
        const Fixed pi = computePi(PI_FRACTION_WORDS);
        // Skips word 0, the integer part 3, and leaves off the guard words, where the rounding
        // errors gather.
        return std::vector<uint32_t>(pi.begin() + 1,
                                     pi.begin() + 1 + static_cast<std::ptrdiff_t>(PI_FRACTION_WORDS));
    }();
    return fraction;
}
