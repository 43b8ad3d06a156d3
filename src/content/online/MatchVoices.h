#pragma once

// The voice-line words of the match: every word's text and spoken take, in id order, for
// the cross-scene QuoteList.

#include <vector>

#include "online/interface/QuoteList.h"

namespace MatchVoices {

std::vector<QuoteWord> Words();

}  // namespace MatchVoices
