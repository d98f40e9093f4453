#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zq {

using HandlerId = std::uint64_t; // 0 is never handed out

// Identifies a member function independently of the object it is bound to, so that a handler
// registered as (owner, &Class::method) can be unregistered the same way.
template <class M> std::string memberKey(M member)
{
    static_assert(std::is_member_function_pointer_v<M>);
    std::string key = typeid(M).name();
    key.push_back('#');
    const auto* bytes = reinterpret_cast<const char*>(&member);
    key.append(bytes, sizeof member);
    return key;
}

// The callbacks of one notification. A handler may have an owning component: once that component
// is destroyed the handler is never called again, whether or not it was unregistered. Handlers may
// add or remove handlers while being called; an added one is first called by the next notification.
template <class... Args> class HandlerList
{
public:
    using Fn = std::function<void(Args...)>;

    HandlerId add(Fn fn, const Component* owner = nullptr, std::string key = {})
    {
        HandlerId id = nextId_++;
        entries_.push_back({id, std::move(fn), owner, owner ? owner->lifeToken() : nullptr, std::move(key)});
        return id;
    }
    bool remove(HandlerId id)
    {
        return removeIf([&](const Entry& e) { return e.id == id; }, true);
    }
    // Removes the handler that owner registered under key (see memberKey).
    bool remove(const Component* owner, const std::string& key)
    {
        return removeIf([&](const Entry& e) { return e.owner == owner && e.key == key; }, true);
    }
    void removeOwner(const Component* owner)
    {
        removeIf([&](const Entry& e) { return e.owner == owner; }, false);
    }
    void clear()
    {
        for (auto& e : entries_)
            e.removed = true;
        compact();
    }
    std::size_t size() const
    {
        std::size_t n = 0;
        for (auto& e : entries_)
            n += live(e) ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    // Calls call(fn, owner) for every live handler registered before this call began.
    template <class Call> void forEach(Call&& call)
    {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!live(entries_[i]))
                continue;
            Fn fn = entries_[i].fn; // the list may grow (and move) while fn runs
            const Component* owner = entries_[i].owner;
            call(fn, owner);
        }
        --depth_;
        compact();
    }

private:
    struct Entry
    {
        HandlerId id;
        Fn fn;
        const Component* owner;
        std::shared_ptr<LifeToken> ownerToken;
        std::string key;
        bool removed = false;
    };

    static bool live(const Entry& e) { return !e.removed && (!e.ownerToken || e.ownerToken->alive); }

    template <class P> bool removeIf(P pred, bool firstOnly)
    {
        bool any = false;
        for (auto& e : entries_)
            if (!e.removed && pred(e)) {
                e.removed = true;
                any = true;
                if (firstOnly)
                    break;
            }
        compact();
        return any;
    }
    void compact()
    {
        if (depth_ > 0)
            return; // erasing now would shift entries under a running forEach
        std::erase_if(entries_, [](const Entry& e) { return !live(e); });
    }

    std::vector<Entry> entries_;
    HandlerId nextId_ = 1;
    int depth_ = 0;
};

} // namespace zq
