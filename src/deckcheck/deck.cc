#include "deckcheck/deck.h"

#include "deck/layouts.h"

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

const Format* card_layout(CardKind kind) {
  switch (kind) {
    case CardKind::kFeedHeader: return &kFeedHeaderCard;
    case CardKind::kComponents: return &kComponentCard;
    case CardKind::kFraction: return &kFractionCard;
    case CardKind::kFk: return &kFkCard;
    case CardKind::kTitle: return &kTitleCard;
    case CardKind::kStreamCount: return &kStreamCountCard;
    case CardKind::kStreamTitle: return &kStreamTitleCard;
    case CardKind::kStreamRate: return &kStreamRateCard;
    case CardKind::kStreamComposition: return &kStreamCompositionCard;
    case CardKind::kConditionCount: return &kConditionCountCard;
    case CardKind::kCondition: return &kConditionCard;
    case CardKind::kReservoir: return &kReservoirCard;
    case CardKind::kDepletionLevel: return &kDepletionLevelCard;
    case CardKind::kFlash: return &kFlashCard;
    case CardKind::kFlashCount: return &kFlashCountCard;
    case CardKind::kInitialFlash: return &kInitialFlashCard;
    case CardKind::kExtra:
    case CardKind::kUnread: break;
  }
  return nullptr;
}

}  // namespace pvt::deckcheck
