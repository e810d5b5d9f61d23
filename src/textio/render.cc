// Value field rendering. Reals are rendered from the exact binary value
// m * 2^k of the float with integer arithmetic only, so the digits never
// depend on a C library's printf rounding.
#include "textio/render.h"

#include <bit>
#include <cstring>

namespace pvt {
namespace {

__extension__ typedef unsigned __int128 u128;

// 5^n for n = 0..55 (5^55 < 2^128).
struct Pow5Table {
  u128 v[56];
  constexpr Pow5Table() : v() {
    v[0] = 1;
    for (int i = 1; i < 56; ++i) v[i] = v[i - 1] * 5;
  }
};
constexpr Pow5Table kPow5;

void fill_stars(int w, char* out) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// Right-aligns the `len` characters ending at `end` in a field of w.
void place(const char* end, int len, int w, char* out) {
  if (len > w) {
    fill_stars(w, out);
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(w - len));
  std::memcpy(out + (w - len), end - len, static_cast<std::size_t>(len));
}

// Whether m * 2^k >= 10^j, exactly. Needs j >= -22 and a j close to the
// true decimal exponent (the caller's estimate), so products stay in range.
bool at_least_pow10(std::uint32_t m, int k, int j) {
  if (j >= 0) {
    // m * 2^(k-j) >= 5^j
    const u128 p5 = kPow5.v[j];
    const int sh = k - j;
    if (sh >= 0) {
      if (sh >= 100) return true;
      return (static_cast<u128>(m) << sh) >= p5;
    }
    if (-sh >= 100) return false;
    // m >= 5^j * 2^-sh; 5^j < 2^91, so a shift past 36 bits exceeds m.
    if (-sh > 36) return false;
    return static_cast<u128>(m) >= (p5 << -sh);
  }
  // m * 5^t * 2^(k-j) >= 1 with t = -j <= 22: m * 5^t < 2^76.
  const u128 a = static_cast<u128>(m) * kPow5.v[-j];
  const int sh = k - j;
  if (sh >= 0) return true;
  if (-sh >= 127) return false;
  return a >= (static_cast<u128>(1) << -sh);
}

}  // namespace

void render_text(std::string_view text, int w, char* out) {
  const auto width = static_cast<std::size_t>(w);
  const std::size_t len = text.size() < width ? text.size() : width;
  std::memset(out, ' ', width - len);
  std::memcpy(out + (width - len), text.data(), len);
}

void render_int(std::int32_t value, int w, char* out) {
  char buf[12];
  char* end = buf + sizeof buf;
  char* p = end;
  std::uint32_t u = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (value < 0) *--p = '-';
  place(end, static_cast<int>(end - p), w, out);
}

void render_real(float value, int w, int d, char* out) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  std::uint32_t m = bits & 0x7FFFFF;
  int k;
  if (biased == 0xFF) {  // infinity or NaN: no digits to show
    fill_stars(w, out);
    return;
  }
  if (biased == 0) {
    k = -149;
  } else {
    m |= 0x800000;
    k = static_cast<int>(biased) - 150;
  }

  // Longest text: sign, 40 integer digits (39 + carry), point, 20 decimals.
  char buf[72];
  char* const end = buf + sizeof buf;
  char* p = end;

  auto zero_text = [&] {
    for (int i = 0; i < d; ++i) *--p = '0';
    *--p = '.';
    if (d == 0) *--p = '0';
  };

  // Zero, or below 10^-(d+1): m * 5^(d+1) * 2^(k+d+1) < 1.
  bool tiny = m == 0;
  if (!tiny && k + d + 1 < 0) {
    const u128 a = static_cast<u128>(m) * kPow5.v[d + 1];
    const int sh = -(k + d + 1);
    tiny = sh >= 128 || a < (static_cast<u128>(1) << sh);
  }
  if (tiny) {
    zero_text();
    place(end, static_cast<int>(end - p), w, out);
    return;
  }

  // Decimal exponent E with 10^(E-1) <= |x| < 10^E. With 2^L <= |x| < 2^(L+1),
  // floor(L * log10 2) + 1 is E or E - 1; one exact comparison settles it.
  const int L = (31 - std::countl_zero(m)) + k;
  int e = ((L * 78913) >> 18) + 1;
  if (at_least_pow10(m, k, e)) ++e;

  // Keep n significant digits: q = round-half-up(|x| * 10^s), s = n - E.
  const int n = d + e < 7 ? d + e : 7;
  const int s = n - e;
  std::uint64_t q;
  if (s >= 0) {
    const u128 num = static_cast<u128>(m) * kPow5.v[s];  // < 2^71
    const int sh = k + s;
    if (sh >= 0) {
      q = static_cast<std::uint64_t>(num << sh);
    } else {
      // |x| * 10^s >= 0.1 here, so the shift stays below 75 bits.
      const int r = -sh;
      q = static_cast<std::uint64_t>((num + (static_cast<u128>(1) << (r - 1))) >> r);
    }
  } else {
    // Large values: |x| * 10^s = m * 2^(k+s) / 5^-s, with 5^-s <= 5^32.
    const u128 p5 = kPow5.v[-s];
    const int sh = k + s;
    u128 num = m;
    u128 den = p5;
    if (sh >= 0)
      num <<= sh;  // m * 2^sh = q * 5^-s < 10^7 * 5^32 < 2^98
    else
      den <<= -sh;
    q = static_cast<std::uint64_t>((2 * num + den) / (2 * den));
  }

  // Digits: q then d - s zeros, the last d of them after the point.
  if (q == 0) {
    zero_text();
  } else {
    int zeros = d - s;
    int written = 0;
    auto put = [&](char c) {
      if (written == d) *--p = '.';
      *--p = c;
      ++written;
    };
    for (; zeros > 0; --zeros) put('0');
    for (; q != 0; q /= 10) put(static_cast<char>('0' + q % 10));
    while (written < d) put('0');
    if (written == d) *--p = '.';
  }
  if (negative) *--p = '-';
  place(end, static_cast<int>(end - p), w, out);
}

}  // namespace pvt
