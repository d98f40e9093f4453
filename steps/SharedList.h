#pragma once

#include "platform/core/List.h"
#include "platform/scene/FieldTraits.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// A list that several components can hold as one list object: a question step hands its cards
// list to the answer controller this way, so that the cards it creates later are seen there too.
//
// Sharing is asked for explicitly (shareWith). Copying makes a separate list with the same
// entries, which is what copying a template needs: a step instance must not fill its template's
// list.
template <class T> class SharedList
{
public:
    SharedList() = default;
    SharedList(std::initializer_list<T> xs) : items_(std::make_shared<zq::List<T>>(xs)) {}
    SharedList(zq::List<T> xs) : items_(std::make_shared<zq::List<T>>(std::move(xs))) {}
    SharedList(const SharedList& o) : items_(std::make_shared<zq::List<T>>(*o.items_)) {}
    SharedList& operator=(const SharedList& o)
    {
        if (this != &o)
            items_ = std::make_shared<zq::List<T>>(*o.items_);
        return *this;
    }

    // From now on this holds the same list object as other.
    void shareWith(const SharedList& other) { items_ = other.items_; }
    bool sameListAs(const SharedList& other) const { return items_ == other.items_; }

    T& operator[](long i) { return (*items_)[i]; }
    const T& operator[](long i) const { return (*items_)[i]; }
    int count() const { return items_->count(); }
    int size() const { return items_->count(); }
    bool empty() const { return items_->empty(); }
    void add(T x) { items_->add(std::move(x)); }
    void clear() { items_->clear(); }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return std::as_const(*items_).begin(); }
    auto end() const { return std::as_const(*items_).end(); }
    zq::List<T>& list() { return *items_; }
    const zq::List<T>& list() const { return *items_; }

private:
    std::shared_ptr<zq::List<T>> items_ = std::make_shared<zq::List<T>>();
};

namespace zq {

// In scene files, dumps and the schema a shared list reads and writes as a plain list.
template <class T> struct FieldTraits<SharedList<T>>
{
    static std::shared_ptr<const FieldCodec> codec()
    {
        static const auto c = fieldcodecs::list(FieldTraits<T>::codec(),
                                                fieldcodecs::listAccess<SharedList<T>, T, &listOf>());
        return c;
    }

private:
    static List<T>& listOf(SharedList<T>& s) { return s.list(); }
};

} // namespace zq
