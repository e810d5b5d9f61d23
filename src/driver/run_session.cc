#include "driver/run_session.h"

#include <exception>
#include <string_view>

#include "deck/session.h"
#include "driver/menu.h"
#include "textio/fatal.h"
#include "textio/input_file.h"
#include "textio/platform.h"
#include "textio/reply.h"

namespace pvt {

namespace {

// The report goes out before the close, so that it follows the screen text
// it belongs to; nothing that fails here may keep the file from closing.
void write_report(Console& console, std::string_view first, std::string_view second) noexcept {
  try {
    console.flush();
    console.err().write(first);
    console.err().write(second);
    console.err().flush();
  } catch (...) {
  }
}

int end_session(Console& console, InputFile& file, int status) noexcept {
  file.close_quietly();
  try {
    console.program_end();
  } catch (...) {
  }
  platform::end_if_stopped();
  return status;
}

// A stop signal: the cards matter, the screen no longer does.
int end_stopped(InputFile& file) noexcept {
  file.close_quietly();
  platform::end_if_stopped();
  return kExitError;
}

int internal_error(Console& console, InputFile& file, const char* what) noexcept {
  write_report(console, "\r\ninternal error: ", what);
  write_report(console, "\r\n- a fault of pvtdeck itself, not of the replies\r\n", "");
  return end_session(console, file, kExitInternal);
}

}  // namespace

int run_session(Console& console, Keyboard& keyboard, std::vector<std::string> args) {
  Replies replies(console, keyboard);
  InputFile file(replies, std::move(args));
  Session session(replies, file);
  try {
    run_program(session);
    console.program_end();
    platform::end_if_stopped();
    return kExitDone;
  } catch (const Fatal& e) {
    write_report(console, e.what(), "");
    return end_session(console, file, kExitError);
  } catch (const InputStopped&) {
    return end_stopped(file);
  } catch (const std::exception& e) {
    return internal_error(console, file, e.what());
  } catch (...) {
    return internal_error(console, file, "an exception of unknown type");
  }
}

}  // namespace pvt
