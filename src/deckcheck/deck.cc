#include "deckcheck/deck.h"

namespace pvt::deckcheck {

std::string_view card_kind_name(CardKind kind) {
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
    case CardKind::kUnread: break;
  }
  return "not read";
}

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
