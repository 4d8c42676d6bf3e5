#pragma once
// Multicast event of the UI widgets (onClick, onValueChanged): a small list of listeners
// called in the order they were added. Listeners may add or remove listeners (even
// themselves) while the event runs: additions wait for the next Invoke, removals take effect
// at once. A listener added with an owner is skipped once the owner is destroyed.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace gw::ui {

using ListenerId = std::uint32_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener fn) { return Add(std::move(fn), nullptr); }
    ListenerId AddListener(Object* owner, Listener fn) { return Add(std::move(fn), owner); }

    void RemoveListener(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.fn = nullptr;
        Compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& e : entries_)
            if (e.fn) ++n;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (!entries_[i].fn) continue;
            if (entries_[i].hasOwner && !entries_[i].owner) continue;
            // Copy: the listener may remove itself (and so clear its own slot) while running.
            Listener fn = entries_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool hasOwner;
        Ref<Object> owner;
    };
    ListenerId Add(Listener fn, Object* owner) {
        ListenerId id = ++nextId_;
        entries_.push_back({id, std::move(fn), owner != nullptr, Ref<Object>(owner)});
        return id;
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
};

}  // namespace gw::ui
