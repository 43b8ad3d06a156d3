#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A multicast event. Add returns a token for Remove. Handlers added or removed while the
// event fires take effect from the next Invoke.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Add(Handler h) {
        handlers_.push_back({++nextToken_, std::move(h)});
        return nextToken_;
    }
    void Remove(std::uint64_t token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    std::uint64_t operator+=(Handler h) { return Add(std::move(h)); }

    void Invoke(Args... args) const {
        const auto copy = handlers_;
        for (const auto& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        std::uint64_t token;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    std::uint64_t nextToken_ = 0;
};
