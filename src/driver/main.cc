// pvtdeck: asks for a deck of input cards and writes it.
#include <string>
#include <vector>

#include "deck/session.h"
#include "driver/menu.h"
#include "textio/fatal.h"
#include "textio/platform.h"

int main(int argc, char** argv) {
  using namespace pvt;
  platform::init();
  const bool keyboard_is_terminal = platform::is_terminal(platform::Stream::kIn);
  Console console(keyboard_is_terminal && platform::is_terminal(platform::Stream::kOut));
  Keyboard keyboard(keyboard_is_terminal, &console);
  Replies replies(console, keyboard);
  InputFile file(replies, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  Session session(replies, file);
  // A stop signal caught on the way ends the process by that signal, but
  // only once the input file has been closed with every card.
  try {
    run_program(session);
    console.program_end();
    platform::end_if_stopped();
    return 0;
  } catch (const Fatal& e) {
    console.flush();
    console.err().write(e.report());
    console.err().flush();
    // Every card written so far reaches the file; a second failure is not reported.
    file.close_quietly();
    console.program_end();
    platform::end_if_stopped();
    return 1;
  } catch (const InputStopped&) {
    file.close_quietly();
    platform::end_if_stopped();
    return 1;
  }
}
