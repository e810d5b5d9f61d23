#include "deck/feed_dialogue.h"

#include <algorithm>
#include <string_view>

#include "deck/questions.h"
#include "deck/sections.h"

namespace pvt {

namespace {

// A list of `count` values read in one statement, one value per line; a
// count of 0 or less still takes one line.
template <class T>
void read_list(Session& s, const Format& reply, std::vector<T>& list, std::int32_t count) {
  list.assign(static_cast<std::size_t>(std::max(count, 0)), T{});
  FixedRead r(s.replies, reply);
  for (T& v : list) r.value(v);
  r.finish();
}

std::string_view text(const Text8& t) { return std::string_view(t.data(), t.size()); }

void feed_header(Session& s, std::int32_t feed) {
  Values& v = s.values;
  if (v.NFEED > 1) s.show<kFeedNumberLine>(feed);
  s.show<kMixQuestion>();
  read_fixed(s.replies, kReplyI4, v.MIX);
  s.show<kMhypQuestion>();
  read_fixed(s.replies, kReplyI4, v.MHYP);
  s.show<kNoutQuestion>();
  read_fixed(s.replies, kReplyI4, v.NOUT);
  v.NSTD = v.MIX - v.MHYP;
  if (v.MHYP != 0) {  // otherwise ICORR keeps the value last read in the run
    s.show<kIcorrQuestion>();
    read_fixed(s.replies, kReplyI4, v.ICORR);
  }
  s.show<kIprQuestion>();
  read_fixed(s.replies, kReplyI4, v.IPR);
  v.ISHORT = 2;
  if (v.IPR == 1) {
    s.show<kIshortQuestion>();
    read_fixed(s.replies, kReplyI4, v.ISHORT);
  }
  s.cards.feed_header(v.MIX, v.MHYP, v.NOUT, v.NFEED, v.ICORR, v.IPR, v.ISHORT);
}

void standard_components(Session& s) {
  Values& v = s.values;
  s.show<kComponentTable>();
  read_list(s, kReplyI4, v.NUMB, v.NSTD);
  s.cards.components(v.NUMB);
}

void fractions(Session& s) {
  Values& v = s.values;
  s.show<kFractionNote>();
  const std::size_t count = static_cast<std::size_t>(std::max(v.MHYP, 0));
  v.TITLE.assign(count, Text8{});
  for (Text8& title : v.TITLE) {
    s.show<kTitleQuestion>();
    read_fixed(s.replies, kReplyA4, title);
  }
  s.show<kAkOptionQuestion>();
  read_fixed(s.replies, kReplyI1, v.ak_option);
  s.show<kAkValueQuestion>();
  v.AK.assign(count, 0.0f);
  if (v.ak_option == 2) {
    for (std::size_t i = 0; i < count; ++i) {
      s.show<kAkFractionQuestion>(text(v.TITLE[i]));
      read_fixed(s.replies, kReplyF10_5, v.AK[i]);
    }
  } else {
    read_fixed(s.replies, kReplyF10_5, v.common_ak);  // read even when no fraction takes it
    std::fill(v.AK.begin(), v.AK.end(), v.common_ak);
  }
  for (std::size_t i = 0; i < count; ++i) s.cards.fraction(text(v.TITLE[i]), v.AK[i]);

  // The FK section runs when a fraction's AK is exactly 1.0.
  if (std::find(v.AK.begin(), v.AK.end(), 1.0f) != v.AK.end()) {
    s.show<kFkQuestion>();
    read_list(s, kReplyF10_5, v.FK, v.MIX);
    s.cards.fk(v.FK);
  }
}

void output_title(Session& s) {
  Values& v = s.values;
  s.show<kReferQuestion>();
  FixedRead r(s.replies, kReply20A4);
  for (Text8& piece : v.REFER) r.value(piece);
  r.finish();
  s.cards.title(v.REFER);
}

void streams(Session& s) {
  Values& v = s.values;
  s.show<kNstreamQuestion>();
  read_fixed(s.replies, kReplyI4, v.NSTREAM);
  s.cards.stream_count(v.NSTREAM);
  const std::int32_t nstream = v.NSTREAM;
  for (std::int32_t stream = 1; stream <= nstream; ++stream) {
    s.show<kHadingQuestion>(stream);
    FixedRead r(s.replies, kReply20A4);
    for (Text16& piece : v.HADING) r.value(piece);
    r.finish();
    s.show<kRateQuestion>();
    read_fixed(s.replies, kReplyF10_5, v.RATE);
    s.show<kFeedQuestion>();
    read_list(s, kReplyF10_5, v.FEED, v.MIX);
    // A stream's cards go out only once all three of its questions are answered.
    s.cards.stream_title(v.HADING);
    s.cards.stream_rate(v.RATE);
    s.cards.stream_composition(v.FEED);
  }
}

}  // namespace

void create_file(Session& s) {
  Values& v = s.values;
  s.show<kFileNameQuestion>();
  read_fixed(s.replies, kReplyA20, v.file_name);
  s.file.connect(std::string_view(v.file_name.data(), v.file_name.size()));
  s.show<kNfeedQuestion>();
  read_fixed(s.replies, kReplyI4, v.NFEED);
  const std::int32_t nfeed = v.NFEED;
  for (std::int32_t feed = 1; feed <= nfeed; ++feed) {
    feed_header(s, feed);
    standard_components(s);
    if (v.MHYP != 0) fractions(s);
    output_title(s);
    streams(s);
    run_section(s);
  }
}

}  // namespace pvt
