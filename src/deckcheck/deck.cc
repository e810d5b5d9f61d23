#include "deckcheck/deck.h"

namespace pvt::deckcheck {

namespace {

// None for a number that no kind has.
constexpr std::string_view name_of(CardKind kind) {
  switch (kind) {
    case CardKind::kFeedHeader: return "feed header";
    case CardKind::kComponents: return "components";
    case CardKind::kFraction: return "fraction";
    case CardKind::kFk: return "FK";
    case CardKind::kTitle: return "title";
    case CardKind::kStreamCount: return "stream count";
    case CardKind::kStreamTitle: return "stream title";
    case CardKind::kStreamRate: return "stream rate";
    case CardKind::kStreamComposition: return "composition";
    case CardKind::kConditionCount: return "conditions";
    case CardKind::kCondition: return "condition";
    case CardKind::kReservoir: return "reservoir";
    case CardKind::kDepletionLevel: return "depletion";
    case CardKind::kFlash: return "flash";
    case CardKind::kFlashCount: return "flash count";
    case CardKind::kInitialFlash: return "initial flash";
    case CardKind::kExtra: return "extra";
    case CardKind::kUnread: return "not read";
  }
  return {};
}

// A kind the dialogue's card table gains, or one it moves, has no name
// here until it is given one.
static_assert([] {
  for (std::size_t k = 0; k < dialogue::kCardKinds; ++k)
    if (name_of(static_cast<CardKind>(k)).empty()) return false;
  return true;
}());

}  // namespace

std::string_view card_kind_name(CardKind kind) { return name_of(kind); }

std::string Field::label() const {
  std::string s(name);
  if (index > 0) s += '(' + std::to_string(index) + ')';
  return s;
}

const Format* card_layout(CardKind kind) {
  if (!is_placed(kind)) return nullptr;
  return &dialogue::card_layout(static_cast<dialogue::CardKind>(kind));
}

}  // namespace pvt::deckcheck
