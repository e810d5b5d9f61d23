// pvtdeck: asks for a deck of input cards and writes it.
#include <string>
#include <vector>

#include "driver/run_session.h"
#include "textio/platform.h"

int main(int argc, char** argv) {
  using namespace pvt;
  platform::init();
  const bool keyboard_is_terminal = platform::is_terminal(platform::Stream::kIn);
  Console console(keyboard_is_terminal && platform::is_terminal(platform::Stream::kOut));
  Keyboard keyboard(keyboard_is_terminal, &console);
  return run_session(console, keyboard, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
