/*
 * Wraps a std::vector so that a bad index raises an exception instead of touching memory outside
 * the storage. Indexing and removal share one bounds check, while insertion has its own because it
 * accepts one more position. Iterators and vec() reach the vector directly and bypass both.
 */
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {

// Thrown by List on a bad index; the frame dispatcher logs it and goes on.
class IndexOutOfRange : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// The game's list: a vector whose indexing is always checked.
template <class T> class List
{
public:
    List() = default;
    List(std::initializer_list<T> xs) : v_(xs) {}
    explicit List(std::vector<T> v) : v_(std::move(v)) {}

    T& operator[](long i) { return v_[check(i)]; }
    const T& operator[](long i) const { return v_[check(i)]; }
    int count() const { return static_cast<int>(v_.size()); }
    int size() const { return count(); }
    bool empty() const { return v_.empty(); }
    void add(T x) { v_.push_back(std::move(x)); }
    void clear() { v_.clear(); }
    void insert(long i, T x)
    {
        // An index equal to count() is valid here and appends: with 3 items, 0 to 3 pass and 4
        // throws.
        if (i < 0 || i > count())
            throw IndexOutOfRange("index " + std::to_string(i) + " is out of range for insert into a list of " +
                                  std::to_string(count()));
        v_.insert(v_.begin() + i, std::move(x));
    }
    // Later items move down one place, so a loop removing by index must not advance after a
    // removal.
    void removeAt(long i) { v_.erase(v_.begin() + check(i)); }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    std::vector<T>& vec() { return v_; }
    const std::vector<T>& vec() const { return v_; }
    bool operator==(const List&) const = default;

private:
    // The index stays signed until it has passed the test, so -1 is rejected rather than wrapping
    // to a huge size_t. On an empty list every index throws.
    size_t check(long i) const
    {
        if (i < 0 || i >= count())
            throw IndexOutOfRange("index " + std::to_string(i) + " is out of range for a list of " +
                                  std::to_string(count()));
        return static_cast<size_t>(i);
    }
    std::vector<T> v_;
};

} // namespace zq
