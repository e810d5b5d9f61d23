// The lines that tell, after a failed session typed at a terminal, what was
// kept and the command that goes on with it. They follow the error report
// on standard error; their texts are the program's own.
#ifndef PVTDECK_DRIVER_RESUME_HINT_H_
#define PVTDECK_DRIVER_RESUME_HINT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/platform.h"

namespace pvt {

// `word` as the given shell reads it back as one argument: unchanged when
// it holds only characters that no shell treats specially, else quoted
// (POSIX: in apostrophes, an apostrophe as '\''; Windows: in double quotes,
// by the rules of the C run-time's argument split).
std::string shell_word(std::string_view word, platform::CommandShell shell);

// "pvtdeck --resume FILE NAME...", each word for the shell; "--" in front of
// the names when one of them begins with '-'.
std::string resume_command(std::string_view file, const std::vector<std::string>& names,
                           platform::CommandShell shell);

// What a failed session kept.
struct Kept {
  std::size_t replies = 0;         // reply lines kept
  bool saved = false;              // written and synced to `file`
  std::string file;                // where
  std::vector<std::string> names;  // the command line's file names
  platform::CommandShell shell = platform::CommandShell::kPosix;
};

// After an error report: "pvtdeck: the 41 replies before this one are
// saved; go on with: pvtdeck --resume pvtdeck.replies", CR LF.
std::string failure_hint(const Kept& kept);

// After an error report at a replayed line: "pvtdeck: pvtdeck.replies:12 is
// the reply that failed; mend it, then go on with: ...", CR LF.
std::string replayed_line_hint(std::string_view file, std::size_t line, const Kept& kept);

// The deck as the stop line names it.
struct DeckState {
  bool begun = false;  // a file was connected in this run
  std::string name;
  std::int64_t cards = 0;
  bool whole = true;  // every card reached the file
};

// After a stop signal: "pvtdeck: stopped; DECK.DAT holds 9 cards; the 41
// replies so far are saved; go on with: ...", CR LF.
std::string stop_line(const DeckState& deck, const Kept& kept);

}  // namespace pvt

#endif  // PVTDECK_DRIVER_RESUME_HINT_H_
