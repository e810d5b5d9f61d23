// What every fuzz target asserts beyond the sanitizers: a failed reply is
// one of the documented read errors of the keyboard, and nothing else.
#ifndef PVTDECK_FUZZ_CHECKS_H_
#define PVTDECK_FUZZ_CHECKS_H_

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "textio/fatal.h"

namespace pvt::fuzz {

[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// The codes a reply can fail with.
inline constexpr ErrorCode kReadErrors[] = {
    ErrorCode::kEndOfFile,         ErrorCode::kInvalidInteger, ErrorCode::kIntegerOverflow,
    ErrorCode::kIllegalRadix,      ErrorCode::kMultipleRadix,  ErrorCode::kInvalidListNumber,
    ErrorCode::kRepeatNotPositive, ErrorCode::kMultipleRepeat, ErrorCode::kInvalidReal,
    ErrorCode::kRealIndefinite,    ErrorCode::kRealOverflow,   ErrorCode::kTerminalOverflow,
    ErrorCode::kReadRefused,
};

inline void check_read_error(const Fatal& e) {
  if (e.statement() != Statement::kRead || e.unit() != "CON")
    broken("a reply failed with a report that is not READ(CON)");
  for (ErrorCode code : kReadErrors)
    if (e.code() == code) return;
  broken("a reply failed with an error code that no reply can give");
}

// The standard error of a session that ended with an error report: one
// report, of a reply (a documented READ(CON) error) or of the input file.
inline void check_error_report(std::string_view err) {
  for (ErrorCode code : kReadErrors)
    if (err == Fatal(code, Statement::kRead, "CON").report()) return;
  const bool file_report =
      err.starts_with("\r\nrun-time error F64") && err.find(": READ(") == std::string_view::npos;
  if (!file_report) broken("a session ended with status 1 but not with one error report");
}

}  // namespace pvt::fuzz

#endif  // PVTDECK_FUZZ_CHECKS_H_
