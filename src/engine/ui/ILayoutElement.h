#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A running 64-bit hash of the values a layout depends on: the canvases compare it from
// frame to frame to see whether a tree must be laid out again. Values go in a machine word at
// a time (the tail of one shorter than a word padded with zeros and its length); each word is
// folded in by steps that are one-to-one in the running value, so a change in any one value
// always changes the hash, and the shift carries a change in a word's high bits down into the
// low ones, where the next words meet it.
struct LayoutInputHash {
    std::uint64_t value = 1469598103934665603ull;
    LayoutInputHash& Word(std::uint64_t w) {
        value = (value ^ w) * 0x9e3779b97f4a7c15ull;
        value ^= value >> 29;
        return *this;
    }
    LayoutInputHash& Bytes(const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (; n >= sizeof(std::uint64_t); n -= sizeof(std::uint64_t), b += sizeof(std::uint64_t)) {
            std::uint64_t w;
            std::memcpy(&w, b, sizeof w);
            Word(w);
        }
        if (n > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, b, n);
            Word(w ^ (static_cast<std::uint64_t>(n) << 56));
        }
        return *this;
    }
    template <class T>
    LayoutInputHash& operator()(const T& v) { return Bytes(&v, sizeof v); }
    LayoutInputHash& operator()(std::string_view s) { return Bytes(s.data(), s.size())(s.size()); }
};

// What a component tells layout groups about the size it would like. A negative value means
// "no opinion"; among several components on one object the highest layoutPriority that has
// an opinion wins. The Calculate calls run children first, horizontal before vertical, so a
// text can wrap to the width its group just gave it before saying how tall it is.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.f; }
    virtual float preferredWidth() const { return -1.f; }
    virtual float flexibleWidth() const { return -1.f; }
    virtual float minHeight() const { return -1.f; }
    virtual float preferredHeight() const { return -1.f; }
    virtual float flexibleHeight() const { return -1.f; }
    virtual int layoutPriority() const { return 0; }
    // Adds every value the numbers above are worked out from (fields game code may write
    // directly): a change there lays the tree out again.
    virtual void AddLayoutInputs(LayoutInputHash& /*h*/) const {}
};

// Sets rectangles: layout groups place their children, size fitters size their own object.
// Called parents first, horizontal for the whole tree before vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Size fitters run before groups on the same object.
    virtual bool controlsOwnSize() const { return false; }
    // As ILayoutElement::AddLayoutInputs, for the settings of the controller.
    virtual void AddLayoutInputs(LayoutInputHash& /*h*/) const {}
};
