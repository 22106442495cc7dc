#pragma once

#include <cmath>
#include <cstdint>

// The renderer's own transcendental functions. The committed sounds must be
// reproduced bit for bit by any build (checked or optimised, any libm), so
// nothing here calls libm's sin/exp/log: only +, -, *, / and the exactly
// rounded floor, sqrt and ldexp, whose results IEEE 754 fixes.
namespace Sfx::Math
{

constexpr double cPi = 3.14159265358979323846;
constexpr double cLn2 = 0.69314718055994530942;

// sin(2*pi*cycles).
inline double SinCycles(double cycles)
{
    double x = cycles - std::floor(cycles); // [0, 1)
    // Fold onto a quarter period, [-1/4, 1/4], where the series converges fast.
    if (x > 0.75)
        x -= 1.0;
    else if (x > 0.25)
        x = 0.5 - x;
    const double r = 2.0 * cPi * x; // [-pi/2, pi/2]
    const double r2 = r * r;
    // Taylor series to r^15: error below 1e-9 on the interval.
    double p = -1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    p = p * r2 + 1.0;
    return r * p;
}

inline double CosCycles(double cycles)
{
    return SinCycles(cycles + 0.25);
}

inline double Exp(double x)
{
    if (x < -700.0)
        return 0.0;
    if (x > 700.0)
        x = 700.0;
    // x = k*ln2 + r with |r| <= ln2/2; e^x = 2^k * e^r.
    const double k = std::floor(x / cLn2 + 0.5);
    const double r = x - k * cLn2;
    double p = 1.0 / 479001600.0; // 1/12!
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    return std::ldexp(p, static_cast<int>(k));
}

// Natural logarithm of x > 0.
inline double Log(double x)
{
    if (x <= 0.0)
        return -745.0;
    int exponent = 0;
    double m = std::frexp(x, &exponent); // [0.5, 1)
    if (m < 0.70710678118654752440)
    {
        m *= 2.0;
        --exponent;
    }
    // log(m) = 2 atanh(s), s = (m-1)/(m+1), |s| < 0.172.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double p = 1.0 / 21.0;
    p = p * s2 + 1.0 / 19.0;
    p = p * s2 + 1.0 / 17.0;
    p = p * s2 + 1.0 / 15.0;
    p = p * s2 + 1.0 / 13.0;
    p = p * s2 + 1.0 / 11.0;
    p = p * s2 + 1.0 / 9.0;
    p = p * s2 + 1.0 / 7.0;
    p = p * s2 + 1.0 / 5.0;
    p = p * s2 + 1.0 / 3.0;
    p = p * s2 + 1.0;
    return 2.0 * s * p + exponent * cLn2;
}

inline double Pow(double base, double exponent)
{
    return Exp(exponent * Log(base));
}

inline double Tanh(double x)
{
    if (x > 20.0)
        return 1.0;
    if (x < -20.0)
        return -1.0;
    const double e = Exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteFrequency(double midi)
{
    return 440.0 * Exp((midi - 69.0) / 12.0 * cLn2);
}

// xorshift64*: the same noise everywhere, seeded per layer.
class Random
{
public:
    explicit Random(std::uint64_t seed) : mState(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    // Uniform in [-1, 1).
    double Bipolar()
    {
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        const std::uint64_t r = mState * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(r >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    std::uint64_t mState;
};

} // namespace Sfx::Math
