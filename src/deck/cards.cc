#include "deck/cards.h"

#include "deck/layouts.h"
#include "textio/record.h"

namespace pvt {

namespace {

template <class List>
void write_list(Sink& file, const Format& layout, const List& values) {
  RecordWrite w(file, layout);
  for (const auto& v : values) w.value(v);
  w.finish();
}

template <std::size_t N>
std::string_view text(const std::array<char, N>& t) {
  return std::string_view(t.data(), N);
}

}  // namespace

void CardWriter::feed_header(std::int32_t mix, std::int32_t mhyp, std::int32_t nout, std::int32_t nfeed,
                             std::int32_t icorr, std::int32_t ipr, std::int32_t ishort) {
  write_record(file_, kFeedHeaderCard, mix, mhyp, nout, nfeed, icorr, ipr, ishort);
}

void CardWriter::components(std::span<const std::int32_t> numb) { write_list(file_, kComponentCard, numb); }

void CardWriter::fraction(std::string_view title, float ak) { write_record(file_, kFractionCard, title, ak); }

void CardWriter::fk(std::span<const float> fk) { write_list(file_, kFkCard, fk); }

void CardWriter::title(std::span<const Text8, 16> refer) {
  RecordWrite w(file_, kTitleCard);
  for (const Text8& piece : refer) w.value(text(piece));
  w.finish();
}

void CardWriter::stream_count(std::int32_t nstream) { write_record(file_, kStreamCountCard, nstream); }

void CardWriter::stream_title(std::span<const Text16, 16> hading) {
  RecordWrite w(file_, kStreamTitleCard);
  for (const Text16& piece : hading) w.value(text(piece));
  w.finish();
}

void CardWriter::stream_rate(float rate) { write_record(file_, kStreamRateCard, rate); }

void CardWriter::stream_composition(std::span<const float> feed) {
  write_list(file_, kStreamCompositionCard, feed);
}

void CardWriter::condition_count(std::int32_t npt) { write_record(file_, kConditionCountCard, npt); }

void CardWriter::condition(float psi, float tfar, std::int32_t iprocs) {
  write_record(file_, kConditionCard, psi, tfar, iprocs);
}

void CardWriter::reservoir(float pres, float tres, std::int32_t npr, std::string_view ibegin) {
  write_record(file_, kReservoirCard, pres, tres, npr, ibegin);
}

void CardWriter::depletion_level(float prun, float tfar, std::int32_t ncalc) {
  write_record(file_, kDepletionLevelCard, prun, tfar, ncalc);
}

void CardWriter::flash(float psig, float tfar, std::string_view iphase) {
  write_record(file_, kFlashCard, psig, tfar, iphase);
}

void CardWriter::flash_count(std::int32_t npt) { write_record(file_, kFlashCountCard, npt); }

void CardWriter::initial_flash(float prun, float tfar) { write_record(file_, kInitialFlashCard, prun, tfar); }

}  // namespace pvt
