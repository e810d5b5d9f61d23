#include "textio/fatal.h"

namespace pvt {

namespace {

std::string_view statement_text(Statement s) {
  switch (s) {
    case Statement::kRead: return ": READ(";
    case Statement::kWrite: return ": WRITE(";
    case Statement::kOpen: return ": OPEN(";
    case Statement::kClose: return ": CLOSE(";
  }
  return ": READ(";
}

}  // namespace

Fatal::Fatal(ErrorCode code, Statement statement, std::string unit)
    : code_(code), statement_(statement), unit_(std::move(unit)) {
  what_ = report();
}

std::string Fatal::report() const {
  std::string r = "\r\nrun-time error F";
  r += std::to_string(static_cast<int>(code_));
  r += statement_text(statement_);
  r += unit_;
  r += ")\r\n- ";
  r += message();
  r += "\r\n";
  return r;
}

const char* Fatal::what() const noexcept { return what_.c_str(); }

void fail_read(ErrorCode code) { throw Fatal(code, Statement::kRead, "CON"); }

}  // namespace pvt
