#include "deckcheck/reply_text.h"

#include <cstdint>

#include "deckcheck/checks.h"
#include "deckcheck/text.h"
#include "textio/format.h"
#include "textio/numbers.h"
#include "textio/render.h"

namespace pvt::deckcheck {

namespace {

constexpr int kReplyWidth = 10;
constexpr int kReplyDecimals = 5;

}  // namespace

std::optional<float> reply_value(std::string_view reply) {
  if (reply.size() > static_cast<std::size_t>(kReplyWidth)) reply = reply.substr(0, kReplyWidth);
  std::string digits;
  for (char c : reply) {
    if (c == ',') break;
    if (c != ' ' && c != '\t') digits += c;
  }
  float v = 0.0f;
  if (parse_real(digits, kReplyDecimals, &v) != ErrorCode::kNone) return std::nullopt;
  return v;
}

std::optional<float> value_of_rendered(std::string_view field, int w, int d) {
  if (field.size() != static_cast<std::size_t>(w) || d > 10 || w < d + 1) return std::nullopt;
  const char* p = field.data();
  const char* const point = p + (w - d - 1);
  const char* const end = p + w;
  while (p < point && *p == ' ') ++p;
  const bool negative = p < point && *p == '-';
  if (negative) ++p;
  if (*point != '.' || (p < point && *p == '0')) return std::nullopt;
  const int before = static_cast<int>(point - p);  // the decimal exponent when not 0
  if (before + d > 19) return std::nullopt;
  // The zeros that end the digits (the point passed over), then the digits
  // before them as one number.
  const char* last = end;  // one past the last digit that is not 0
  int zeros = 0;
  while (last > p) {
    const char c = last[-1];
    if (c == '.' && last - 1 == point) {
      --last;
      continue;
    }
    if (c != '0') break;
    --last;
    ++zeros;
  }
  if (last == p) return std::nullopt;  // zero, and a minus sign before zero digits, render otherwise
  std::uint64_t digits = 0;
  for (const char* q = p; q < last; ++q) {
    if (q == point) continue;
    const unsigned c = static_cast<unsigned char>(*q) - static_cast<unsigned>('0');
    if (c > 9) return std::nullopt;
    digits = digits * 10 + c;
  }
  // 7 significant digits only where a float tells every such decimal apart.
  if (!(digits < 1000000 || (digits < 10000000 && before >= 2 && before <= 9))) return std::nullopt;
  // The field's decimal is those digits times a power of ten, both exact
  // in a float, so one operation rounds it correctly to the nearest float.
  static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const int places = d - zeros;
  if (places < -10 || places > 10) return std::nullopt;
  const float m = static_cast<float>(digits);
  const float v = places >= 0 ? m / kPow10[places] : m * kPow10[-places];
  return negative ? -v : v;
}

bool renders_as_itself(std::string_view field, int w, int d) { return value_of_rendered(field, w, d).has_value(); }

bool reads_back(std::string_view reply, std::string_view field, int w, int d) {
  if (reply.size() > static_cast<std::size_t>(kReplyWidth) || field.size() != static_cast<std::size_t>(w))
    return false;
  const std::optional<float> v = reply_value(reply);
  if (!v) return false;
  char buf[Format::kMaxWidth];
  render_real(*v, w, d, buf);
  return std::string_view(buf, static_cast<std::size_t>(w)) == field;
}

std::optional<std::string> real_reply(std::string_view field, int w, int d) {
  if (renders_as_itself(field, w, d)) return plain_decimal(field);
  std::string t(trimmed(field));
  if (t.empty() || t.find_first_not_of('*') == std::string::npos) return std::nullopt;
  if (t[0] == '-' && t.find_first_not_of("0.", 1) == std::string::npos)
    t = "-." + std::string(static_cast<std::size_t>(d), '0') + '2';  // -2 units of the first digit cut off
  for (const std::string& reply : {plain_decimal(t), t})
    if (reads_back(reply, field, w, d)) return reply;
  return std::nullopt;
}

std::optional<std::string> int_reply(std::int32_t value) {
  if (value < kReplyIntMin || value > kReplyIntMax) return std::nullopt;
  return std::to_string(value);
}

std::string text_reply(std::string_view columns) {
  const std::size_t last = columns.find_last_not_of(' ');
  std::string s = last == std::string_view::npos ? std::string() : std::string(columns.substr(0, last + 1));
  constexpr char kCtrlZ = 26;
  if (!s.empty() && (s.back() == '\r' || s.back() == kCtrlZ)) s += ' ';
  return s;
}

}  // namespace pvt::deckcheck
