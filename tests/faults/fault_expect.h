// What a failed call may leave, the same whether it failed at the platform
// seam or at the system call: the error report's bytes, the input a cut
// session reads, and the decks a failure may leave on disk.
#ifndef PVTDECK_TESTS_FAULTS_FAULT_EXPECT_H_
#define PVTDECK_TESTS_FAULTS_FAULT_EXPECT_H_

#include <algorithm>
#include <cstddef>
#include <string>

namespace pvt::faults {

constexpr std::size_t kBlock = 1024;

inline std::string report(const char* code, const char* statement, const std::string& unit, const char* message) {
  return std::string("\r\nrun-time error F") + code + ": " + statement + "(" + unit + ")\r\n- " + message + "\r\n";
}

// The input up to the last line end among its first `bytes`.
inline std::string whole_lines(const std::string& answers, std::size_t bytes) {
  const std::size_t lf = bytes == 0 ? std::string::npos : answers.rfind('\n', std::min(bytes, answers.size()) - 1);
  return lf == std::string::npos ? std::string() : answers.substr(0, lf + 1);
}

// The whole deck, or a prefix of it that ends at a card or at a block.
inline bool sound(const std::string& whole, const std::string& deck) {
  if (!whole.starts_with(deck)) return false;
  return deck.size() == whole.size() || deck.size() % kBlock == 0 || deck.ends_with("\r\n");
}

}  // namespace pvt::faults

#endif  // PVTDECK_TESTS_FAULTS_FAULT_EXPECT_H_
