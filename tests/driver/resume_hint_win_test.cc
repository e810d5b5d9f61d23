// The quoting of the hint's command as a Windows program splits its
// command line into arguments.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

#include "driver/resume_hint.h"

namespace pvt {
namespace {

std::string second_argument(const std::string& command_line) {
  std::wstring wide(command_line.begin(), command_line.end());  // ASCII only
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &argc);
  std::string got = "(no split)";
  if (argv != nullptr && argc == 2) {
    std::wstring w = argv[1];
    got.assign(w.begin(), w.end());
  }
  LocalFree(argv);
  return got;
}

TEST(ShellWordWindows, TheArgumentSplitReadsTheWordBackExactly) {
  for (const std::string word : {"plain.replies", "C:\\Users\\A B\\AppData\\Local\\Temp\\pvtdeck-1.replies",
                                 "it's a deck", "a \\b\\", "trail\\\\", "say \"hi\\\"", "", "&|<>^%()"}) {
    const std::string quoted = shell_word(word, platform::CommandShell::kWindows);
    EXPECT_EQ(second_argument("pvtdeck " + quoted), word) << quoted;
  }
}

}  // namespace
}  // namespace pvt
