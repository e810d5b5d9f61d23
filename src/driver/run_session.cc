#include "driver/run_session.h"

#include <exception>
#include <memory>
#include <string_view>

#include "deck/session.h"
#include "driver/menu.h"
#include "driver/resume.h"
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

// What the end of a failed session tells beyond the report, once the input
// file is closed; nothing for a piped session that replays nothing.
class Aftermath {
 public:
  Aftermath(Console& console, Keyboard& keyboard, const ReplyTrail* trail, const ResumeSetup& setup,
            const std::vector<std::string>& names)
      : console_(console), keyboard_(keyboard), trail_(trail), setup_(setup), names_(names) {}

  void after_report() noexcept {
    try {
      tell_after_report(console_, trail_, setup_, names_);
    } catch (...) {
    }
  }
  void after_stop(const InputFile& file) noexcept {
    try {
      tell_after_stop(console_, trail_, setup_, names_, file);
    } catch (...) {
    }
  }
  void hold() noexcept {
    try {
      hold_window(console_, keyboard_, setup_);
    } catch (...) {
    }
  }

 private:
  Console& console_;
  Keyboard& keyboard_;
  const ReplyTrail* trail_;
  const ResumeSetup& setup_;
  const std::vector<std::string>& names_;
};

int end_session(Console& console, InputFile& file, int status, Aftermath& after) noexcept {
  file.close_quietly();
  after.after_report();
  try {
    console.program_end();
  } catch (...) {
  }
  after.hold();
  platform::end_if_stopped();
  return status;
}

// A stop signal: the cards matter, the screen no longer does.
int end_stopped(InputFile& file, Aftermath& after) noexcept {
  file.close_quietly();
  after.after_stop(file);
  platform::end_if_stopped();
  return kExitError;
}

int internal_error(Console& console, InputFile& file, const char* what, Aftermath& after) noexcept {
  write_report(console, "\r\ninternal error: ", what);
  write_report(console, "\r\n- a fault of pvtdeck itself, not of the replies\r\n", "");
  return end_session(console, file, kExitInternal, after);
}

}  // namespace

int run_session(Console& console, Keyboard& keyboard, std::vector<std::string> args, const ResumeSetup& setup) {
  Replies replies(console, keyboard);
  const std::unique_ptr<ReplyTrail> trail = make_trail(console, setup);
  replies.set_trail(trail.get());
  const std::vector<std::string> names = trail ? args : std::vector<std::string>();
  Aftermath after(console, keyboard, trail.get(), setup, names);
  InputFile file(replies, std::move(args));
  Session session(replies, file);
  try {
    run_program(session);
    console.program_end();
    platform::end_if_stopped();
    return kExitDone;
  } catch (const Fatal& e) {
    write_report(console, e.what(), "");
    return end_session(console, file, kExitError, after);
  } catch (const InputStopped&) {
    return end_stopped(file, after);
  } catch (const std::exception& e) {
    return internal_error(console, file, e.what(), after);
  } catch (...) {
    return internal_error(console, file, "an exception of unknown type", after);
  }
}

}  // namespace pvt
