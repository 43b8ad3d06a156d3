/*
 * Converts a stored text at the moment it is read. The three typed readers share one pattern: an
 * unset value gives the zero value silently, a text that converts in full is returned, and
 * anything else passes through Unreadable first.
 */
#include "platform/analytics/ConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/app/Debug.h"

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

bool ConfigValue::BooleanValue() const {
    if (source_ == ValueSource::Static) return false;
    const std::string t = Lower(text_);
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t.empty() || t == "false" || t == "0" || t == "no" || t == "off") return false;
    Unreadable("true or false");
    return false;
}

std::int64_t ConfigValue::LongValue() const {
    if (source_ == ValueSource::Static || text_.empty()) return 0;
    std::int64_t v = 0;
    const char* end = text_.data() + text_.size();
    // from_chars stops at the first character it cannot use, so r.ptr must reach the end: "250"
    // reads 250, but "2.5" stops at the dot and is refused. A number beyond 64 bits sets r.ec.
    const auto r = std::from_chars(text_.data(), end, v);
    if (r.ec == std::errc() && r.ptr == end) return v;
    Unreadable("a whole number");
    return 0;
}

double ConfigValue::DoubleValue() const {
    if (source_ == ValueSource::Static || text_.empty()) return 0.0;
    char* end = nullptr;
    const double v = std::strtod(text_.c_str(), &end);
    // Besides trailing characters this refuses "nan" and overflow such as "1e999", which strtod
    // turns into infinity.
    if (end == text_.c_str() + text_.size() && std::isfinite(v)) return v;
    Unreadable("a number");
    return 0.0;
}

void ConfigValue::Unreadable(const char* type) const {
    Debug::LogErrorF("remote config: value of ", key_.empty() ? "a key" : key_, " is not ", type,
                     ": ", text_.substr(0, 40));
}
