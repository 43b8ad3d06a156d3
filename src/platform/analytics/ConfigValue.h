#pragma once

// One remote-configuration value, kept as text the way the service hands it out, read as
// the type the caller asks for. A key with no value reads false, 0, 0.0 and "".

#include <cstdint>
#include <string>
#include <string_view>

enum class ValueSource { Static, Default, Remote };

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    // "true", "1", "yes", "on" (any case) read true; "false", "0", "no", "off" and "" false;
    // anything else reads false with one error line.
    bool BooleanValue() const;
    // Whole numbers; a text that is not one reads 0 with one error line.
    std::int64_t LongValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    ValueSource source() const { return source_; }

    // Names the key in error lines.
    void SetKey(std::string_view key) { key_ = key; }

private:
    void Unreadable(const char* type) const;

    std::string text_;
    std::string key_;
    ValueSource source_ = ValueSource::Static;
};
