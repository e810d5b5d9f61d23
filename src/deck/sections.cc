#include "deck/sections.h"

#include <string_view>

#include "deck/questions.h"

namespace pvt {

namespace {

std::string_view text(const Text8& t) { return std::string_view(t.data(), t.size()); }

void independent_equilibrium(Session& s) {
  Values& v = s.values;
  s.show<kNptQuestion>();
  read_fixed(s.replies, kReplyI4, v.NPT);
  s.cards.condition_count(v.NPT);
  s.show<kOperationsTable>();
  const std::int32_t npt = v.NPT;
  for (std::int32_t i = 1; i <= npt; ++i) {
    s.show<kIprocsQuestion>(i);
    read_fixed(s.replies, kReplyI4, v.IPROCS);
    s.show<kPsiQuestion>();
    read_fixed(s.replies, kReplyF10_5, v.PSI);
    s.show<kTfarQuestion>();
    read_fixed(s.replies, kReplyF10_5, v.TFAR);
    s.cards.condition(v.PSI, v.TFAR, v.IPROCS);
  }
}

// The three flash questions of a depletion level or a later flash stage.
void flash_stage(Session& s, float& tfar) {
  Values& v = s.values;
  s.show<kPsigQuestion>();
  read_fixed(s.replies, kReplyF10_5, v.PSIG);
  s.show<kFlashTfarQuestion>();
  read_fixed(s.replies, kReplyF10_5, tfar);
  s.show<kIphaseQuestion>();
  read_fixed(s.replies, kReplyA1, v.IPHASE);
  s.cards.flash(v.PSIG, tfar, text(v.IPHASE));
}

void depletion(Session& s) {
  Values& v = s.values;
  s.show<kNprQuestion>();
  read_fixed(s.replies, kReplyI4, v.NPR);
  s.show<kPresQuestion>();
  read_fixed(s.replies, kReplyF10_5, v.PRES);
  s.show<kTresQuestion>();
  read_fixed(s.replies, kReplyF10_5, v.TRES);
  s.show<kIbeginQuestion>();
  read_fixed(s.replies, kReplyA4, v.IBEGIN);
  s.cards.reservoir(v.PRES, v.TRES, v.NPR, text(v.IBEGIN));
  s.show<kNcalcQuestion>();
  read_fixed(s.replies, kReplyI4, v.NCALC);  // asked even when no level follows
  const std::int32_t npr = v.NPR;
  for (std::int32_t j = 1; j <= npr; ++j) {
    s.show<kPrunQuestion>(j);
    read_fixed(s.replies, kReplyF10_5, v.PRUN);
    s.show<kLevelTfarQuestion>(j);
    read_fixed(s.replies, kReplyF10_5, v.TFAR);
    s.cards.depletion_level(v.PRUN, v.TFAR, v.NCALC);
    flash_stage(s, v.flash_TFAR);
  }
}

void successive_flash(Session& s) {
  Values& v = s.values;
  s.show<kFlashNptQuestion>();
  read_fixed(s.replies, kReplyI4, v.NPT);
  s.cards.flash_count(v.NPT);
  s.show<kInitialPrunQuestion>();
  read_fixed(s.replies, kReplyF10_5, v.PRUN);
  s.show<kInitialTfarQuestion>();
  read_fixed(s.replies, kReplyF10_5, v.TFAR);
  s.cards.initial_flash(v.PRUN, v.TFAR);
  const std::int32_t stages = v.NPT - 1;
  for (std::int32_t k = 1; k <= stages; ++k) flash_stage(s, v.TFAR);
}

}  // namespace

void run_section(Session& s) {
  switch (s.values.IPR) {
    case 1:
    case 2: depletion(s); break;
    case 3: successive_flash(s); break;
    default: independent_equilibrium(s); break;
  }
}

}  // namespace pvt
