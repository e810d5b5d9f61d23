// What every fuzz target asserts beyond the sanitizers: a failed reply is
// one of the documented read errors of the keyboard, and nothing else.
#ifndef PVTDECK_FUZZ_CHECKS_H_
#define PVTDECK_FUZZ_CHECKS_H_

#include <cstdio>
#include <cstdlib>

#include "textio/fatal.h"

namespace pvt::fuzz {

[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void check_read_error(const Fatal& e) {
  if (e.statement() != Statement::kRead || e.unit() != "CON")
    broken("a reply failed with a report that is not READ(CON)");
  switch (e.code()) {
    case ErrorCode::kEndOfFile:
    case ErrorCode::kInvalidInteger:
    case ErrorCode::kIntegerOverflow:
    case ErrorCode::kIllegalRadix:
    case ErrorCode::kMultipleRadix:
    case ErrorCode::kInvalidListNumber:
    case ErrorCode::kRepeatNotPositive:
    case ErrorCode::kMultipleRepeat:
    case ErrorCode::kInvalidReal:
    case ErrorCode::kRealIndefinite:
    case ErrorCode::kRealOverflow:
    case ErrorCode::kTerminalOverflow:
    case ErrorCode::kReadRefused: return;
    default: broken("a reply failed with an error code that no reply can give");
  }
}

}  // namespace pvt::fuzz

#endif  // PVTDECK_FUZZ_CHECKS_H_
