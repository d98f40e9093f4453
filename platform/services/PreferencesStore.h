#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace zq {

class Engine;

// Small key/value store for one quest's saved settings and progress, kept in one file.
//
// Each key holds one value of one kind: text, 32-bit integer or 32-bit float. Setting a key with
// another kind replaces the old value. Reading a key as a kind other than the one it holds returns
// the default, exactly as for a missing key: there is no conversion between kinds.
//
// Keys and texts may be any UTF-8, including line breaks, quotes and NUL characters. Bytes that are
// not valid UTF-8 cannot be stored; they are replaced by U+FFFD and the replacement is reported.
//
// Changes live in memory until committed. The engine calls commitIfChanged() at the end of every
// frame in which something changed, on pause and on quit; save() commits at once. Nothing is
// committed on destruction. A commit replaces the file atomically, so after a crash at any moment
// the file holds either the last committed state or the one before it.
//
// Problems never throw: a file that cannot be read or understood is moved aside to
// "<name>.corrupt-<UTC time>" and the store starts empty. When only some entries cannot be read
// (an unknown kind, a value that does not fit its kind), the file is moved aside all the same,
// but the readable entries are kept and written back by the next commit. A commit that fails
// leaves the store changed so that the next commit retries. Each is reported through the log
// callback (standard error when none is given).
//
// Two copies of the game on one data folder: each commit writes a temporary file of its own
// process ("<name>.tmp-<pid>"), so commits never take each other's file away. A store opened with
// Lock::Exclusive also holds an OS lock on "<name>.lock" for as long as it lives (the OS releases it
// when the process ends, also by a crash); opening a second one on the same file fails with
// AlreadyOpen instead of letting two copies overwrite each other's progress.
//
// Not thread-safe: use it from the frame loop's thread.
class PreferencesStore
{
public:
    using Log = std::function<void(const std::string&)>;

    // Bumped when the file layout changes; files of a newer format are set aside, not misread.
    static constexpr int formatVersion = 1;

    // The engine's store; throws when none is installed (the host installs it).
    static PreferencesStore& of(Engine& e);

    enum class Lock
    {
        None,
        Exclusive
    };

    // Another store holds the lock on the file (in this process or another).
    struct AlreadyOpen : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // Loads the file if present. Its folder is created when missing. With Lock::Exclusive, throws
    // AlreadyOpen when the file is locked; a lock that cannot be taken for another reason (no lock
    // file can be made) is reported and the store goes on without it.
    explicit PreferencesStore(std::filesystem::path file, Log log = {}, Lock lock = Lock::None);
    ~PreferencesStore();

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    void setString(const std::string& key, const std::string& value);
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    void setInt(const std::string& key, std::int32_t value);
    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;

    void setFloat(const std::string& key, float value);
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;

    bool hasKey(const std::string& key) const;
    enum class Kind
    {
        Text,
        Int,
        Float
    };
    // What a key holds; empty when it is missing.
    std::optional<Kind> kindOf(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Commits now, even when nothing changed.
    void save();

    // True while the memory holds something the file does not (also after a failed commit).
    bool changed() const { return changed_; }
    void commitIfChanged();

    const std::filesystem::path& path() const { return path_; }

private:
    using Value = std::variant<std::string, std::int32_t, float>;

    void set(const std::string& key, Value value);
    void load();
    void lockFile();
    // Temporary files of commits cut short: this process's, and those of processes that are gone.
    void removeLeftovers() const;
    // Moves the file aside; says where to (or why it could not) for the report.
    std::string setAside();
    void writeFile(const std::string& text);
    std::string validText(const std::string& text, const char* what) const;
    void report(const std::string& message) const;

    std::filesystem::path path_;
    Log log_;
    std::map<std::string, Value> values_;
    bool changed_ = false;
    int lockFd_ = -1;
};

} // namespace zq
