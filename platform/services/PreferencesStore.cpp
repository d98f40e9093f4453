#include "platform/services/PreferencesStore.h"

#include "platform/scene/Engine.h"
#include "platform/core/FileRead.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace zq {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// JSON has no literal for these, so a float entry holds them as text.
constexpr const char* nanText = "NaN";
constexpr const char* infText = "Infinity";
constexpr const char* negInfText = "-Infinity";

// Thrown for content that parses as JSON but breaks the layout. Where it is caught decides the
// damage: inside the entry loop of load it costs one entry, outside it the whole file.
struct BadFile : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Keeps errno as the exception's code, which load compares to tell a missing file from an
// unreadable one.
[[noreturn]] void throwErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void writeAll(int fd, const std::string& text)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop
        // writes the remaining 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwErrno("cannot write");
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// A rename changes the folder, not the file's data, so the folder needs its own fsync before the
// new name is sure to survive a power cut.
void fsyncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwErrno("cannot open folder to sync it");
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        throw std::system_error(err, std::generic_category(), "cannot sync folder");
    }
    ::close(fd);
}

fs::path folderOf(const fs::path& file)
{
    // A bare file name has an empty parent path, which open() and the directory iterator would not
    // accept as the current folder.
    fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix)
{
    fs::path p = file;
    // += appends to the name without a separator, so "a/save" with ".lock" gives "a/save.lock";
    // the / operator would give "a/save/.lock".
    p += suffix;
    return p;
}

std::string utcStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &t);
    return buf;
}

json floatToJson(float f)
{
    // The JSON library writes a non-finite number as null, which floatFromJson would refuse on the
    // next load.
    if (std::isnan(f))
        return nanText;
    if (std::isinf(f))
        return f > 0 ? infText : negInfText;
    // Every float is exactly a double, and doubles are written so that they read back exactly.
    return static_cast<double>(f);
}

float floatFromJson(const json& v, const std::string& key)
{
    if (v.is_number()) {
        double d = v.get<double>();
        // Checked before the cast, because converting a double outside float's range is undefined.
        // 1e39 is refused here, while 1e38 passes and is rounded to the nearest float.
        if (std::fabs(d) > std::numeric_limits<float>::max())
            throw BadFile("float value of \"" + key + "\" is out of range");
        return static_cast<float>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == nanText)
            return std::numeric_limits<float>::quiet_NaN();
        if (s == infText)
            return std::numeric_limits<float>::infinity();
        if (s == negInfText)
            return -std::numeric_limits<float>::infinity();
    }
    throw BadFile("value of \"" + key + "\" is not a float");
}

std::int32_t intFromJson(const json& v, const std::string& key)
{
    // The parser stores non-negative integers as unsigned, so they are compared as such:
    // 2147483648 fails here. Negative ones take the second branch, where -2147483648 is just
    // accepted. A number written as 3.0 is a float to the parser and is refused.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        std::int64_t i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(i);
    }
    throw BadFile("value of \"" + key + "\" is not a 32-bit integer");
}

bool sameValue(const std::variant<std::string, std::int32_t, float>& a,
               const std::variant<std::string, std::int32_t, float>& b)
{
    if (a.index() != b.index())
        return false;
    // Bitwise for floats, so that NaN equals itself and 0 differs from -0.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

} // namespace

PreferencesStore::PreferencesStore(fs::path file, Log log, Lock lock)
    : path_(std::move(file)), log_(std::move(log))
{
    std::error_code ec;
    fs::create_directories(folderOf(path_), ec);
    if (ec)
        report("cannot create folder: " + ec.message());
    if (lock == Lock::Exclusive)
        lockFile();
    removeLeftovers();
    load();
}

PreferencesStore::~PreferencesStore()
{
    if (lockFd_ >= 0)
        ::close(lockFd_); // releases the lock
}

void PreferencesStore::lockFile()
{
    const fs::path lockPath = withSuffix(path_, ".lock");
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        report("cannot make the lock file " + lockPath.filename().string() + " (" + std::strerror(errno) +
               "); going on without a lock");
        return;
    }
    // flock, not fcntl: its lock belongs to the open file, so a second store in the same process
    // is refused too.
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw AlreadyOpen("the quest is already open in another copy of the game (its saved progress, " +
                              path_.filename().string() + ", is in use); close that copy first");
        report("cannot lock " + lockPath.filename().string() + " (" + std::strerror(err) +
               "); going on without a lock");
        return;
    }
    lockFd_ = fd;
}

void PreferencesStore::removeLeftovers() const
{
    const std::string name = path_.filename().string();
    const std::string prefix = name + ".tmp-";
    std::error_code ec;
    // The name of earlier versions, shared by every process.
    fs::remove(withSuffix(path_, ".tmp"), ec);
    for (auto it = fs::directory_iterator(folderOf(path_), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (!file.starts_with(prefix))
            continue;
        const std::string digits = file.substr(prefix.size());
        long pid = 0;
        const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The whole suffix must be a positive number: "12x" stops before its end and is skipped.
        // Zero and negative values must not reach kill(), where they stand for groups of
        // processes.
        if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0)
            continue;
        // Signal 0 delivers nothing and just tests whether the process exists. A refusal for lack
        // of rights means that it does, so only ESRCH counts as gone.
        const bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        // No commit is under way during construction on the one thread, so a file with this
        // process's own number comes from an earlier process that had the same number.
        if (pid == ::getpid() || gone) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

namespace {

// One entry of the file's "values"; BadFile when it cannot be read.
std::variant<std::string, std::int32_t, float> entryValue(const std::string& key, const json& entry)
{
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
        !entry.contains("value"))
        throw BadFile("entry \"" + key + "\" is not {\"type\", \"value\"}");
    const auto& type = entry["type"].get_ref<const std::string&>();
    const json& v = entry["value"];
    if (type == "string") {
        if (!v.is_string())
            throw BadFile("value of \"" + key + "\" is not a string");
        return v.get<std::string>();
    }
    if (type == "int")
        return intFromJson(v, key);
    if (type == "float")
        return floatFromJson(v, key);
    throw BadFile("entry \"" + key + "\" has unknown type \"" + type + "\"");
}

} // namespace

void PreferencesStore::load()
{
    std::string text;
    try {
        text = readRegularFile(path_);
    } catch (const std::system_error& e) {
        // Not a folder where the folder should be: no file either, and the commit will report it.
        if (e.code() != std::errc::no_such_file_or_directory && e.code() != std::errc::not_a_directory)
            report("unreadable (" + std::string(e.what()) + "); " + setAside() + ", starting empty");
        return;
    }

    std::map<std::string, Value> loaded;
    // Entries that cannot be read are left out one by one: the others are still the player's.
    std::vector<std::string> badEntries;
    try {
        json doc = json::parse(text);
        if (!doc.is_object())
            throw BadFile("top level is not an object");
        auto format = doc.find("format");
        if (format == doc.end() || !format->is_number_integer())
            throw BadFile("no format version");
        if (*format != formatVersion)
            throw BadFile("unsupported format version " + format->dump());
        auto values = doc.find("values");
        if (values == doc.end() || !values->is_object())
            throw BadFile("no \"values\" object");
        for (const auto& [key, entry] : values->items()) {
            try {
                loaded.emplace(key, entryValue(key, entry));
            } catch (const BadFile& e) {
                badEntries.push_back(e.what());
            }
        }
    } catch (const json::exception& e) {
        report("unreadable (" + std::string(e.what()) + "); " + setAside() + ", starting empty");
        return;
    } catch (const BadFile& e) {
        report("unreadable (" + std::string(e.what()) + "); " + setAside() + ", starting empty");
        return;
    }
    values_ = std::move(loaded);
    if (badEntries.empty())
        return;
    std::string why;
    for (const std::string& b : badEntries)
        why += (why.empty() ? "" : "; ") + b;
    // The original stays whole beside the file; the next commit writes what could be read.
    report("unreadable entries left out (" + why + "); " + setAside() + ", kept the " +
           std::to_string(values_.size()) + " readable " + (values_.size() == 1 ? "entry" : "entries"));
    changed_ = !values_.empty();
}

std::string PreferencesStore::setAside()
{
    // The stamp counts whole seconds, so two files set aside within one second would get the same
    // name.
    const fs::path base = withSuffix(path_, ".corrupt-" + utcStamp());
    fs::path target = base;
    std::error_code ec;
    // rename() would replace an existing file, so the names base, base-1, base-2 and so on are
    // tried until one is free. symlink_status does not follow links, so a dangling link also
    // counts as taken.
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = withSuffix(base, "-" + std::to_string(n));
    fs::rename(path_, target, ec);
    if (ec)
        return "could not be moved aside (" + ec.message() + "), the next commit will replace it";
    return "moved to " + target.filename().string();
}

std::optional<PreferencesStore::Kind> PreferencesStore::kindOf(const std::string& key) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    // The cast relies on Kind listing its members in the order of Value's alternatives: text 0,
    // integer 1, float 2. Change both together.
    return static_cast<Kind>(it->second.index());
}

std::string PreferencesStore::validText(const std::string& text, const char* what) const
{
    // The dump serves purely as a UTF-8 check: by default it throws type_error on an invalid byte.
    try {
        (void)json(text).dump();
        return text;
    } catch (const json::type_error&) {
    }
    report(std::string(what) + " is not valid UTF-8; invalid bytes stored as U+FFFD");
    // Writing with the replace handler and parsing the result back yields the repaired text.
    return json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
}

void PreferencesStore::set(const std::string& key, Value value)
{
    auto it = values_.find(key);
    // Keys already present are valid UTF-8; only a new one needs the check.
    if (it == values_.end()) {
        std::string k = validText(key, "key");
        // The repaired key may equal one already stored, for example when two different bad bytes
        // both became U+FFFD. That entry is then updated below like any other.
        it = values_.find(k);
        if (it == values_.end()) {
            values_.emplace(std::move(k), std::move(value));
            changed_ = true;
            return;
        }
    }
    // Setting the same value again leaves changed_ alone, so game code may set values on every
    // frame without causing a commit each time.
    if (sameValue(it->second, value))
        return;
    it->second = std::move(value);
    changed_ = true;
}

void PreferencesStore::setString(const std::string& key, const std::string& value)
{
    // An equal stored text is already valid, so this shortcut saves the check in validText. A text
    // that had to be repaired differs from its stored form and goes through the check again on
    // each call.
    auto it = values_.find(key);
    if (it != values_.end()) {
        const auto* s = std::get_if<std::string>(&it->second);
        if (s && *s == value)
            return;
    }
    set(key, validText(value, "text value"));
}

std::string PreferencesStore::getString(const std::string& key, const std::string& defaultValue) const
{
    auto it = values_.find(key);
    // get_if gives null when the key holds another kind, so a wrong kind and a missing key both
    // end in the default.
    const auto* s = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return s ? *s : defaultValue;
}

void PreferencesStore::setInt(const std::string& key, std::int32_t value)
{
    set(key, value);
}

std::int32_t PreferencesStore::getInt(const std::string& key, std::int32_t defaultValue) const
{
    auto it = values_.find(key);
    const auto* i = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return i ? *i : defaultValue;
}

void PreferencesStore::setFloat(const std::string& key, float value)
{
    set(key, value);
}

float PreferencesStore::getFloat(const std::string& key, float defaultValue) const
{
    auto it = values_.find(key);
    const auto* f = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return f ? *f : defaultValue;
}

bool PreferencesStore::hasKey(const std::string& key) const
{
    return values_.count(key) != 0;
}

void PreferencesStore::deleteKey(const std::string& key)
{
    if (values_.erase(key) != 0)
        changed_ = true;
}

void PreferencesStore::deleteAll()
{
    if (!values_.empty()) {
        values_.clear();
        changed_ = true;
    }
}

void PreferencesStore::commitIfChanged()
{
    if (changed_)
        save();
}

void PreferencesStore::save()
{
    try {
        json values = json::object();
        // The map iterates in key order, so equal contents give the same file text at each commit.
        for (const auto& [key, value] : values_) {
            json entry;
            if (const auto* s = std::get_if<std::string>(&value))
                entry = {{"type", "string"}, {"value", *s}};
            else if (const auto* i = std::get_if<std::int32_t>(&value))
                entry = {{"type", "int"}, {"value", *i}};
            else
                entry = {{"type", "float"}, {"value", floatToJson(std::get<float>(value))}};
            values[key] = std::move(entry);
        }
        json doc = {{"format", formatVersion}, {"values", std::move(values)}};
        writeFile(doc.dump(2) + "\n");
        // Reached only when writeFile has returned, that is, after the rename and the folder sync.
        changed_ = false;
    } catch (const std::exception& e) {
        // Set here too because save() can be called with nothing changed; without this,
        // commitIfChanged would not retry that failed commit.
        changed_ = true;
        report(std::string("commit failed (") + e.what() + "); will retry");
    }
}

// Write a temporary file beside the real one, sync it, rename it over the real one and sync the
// folder, so that the real file is at every moment either the old state or the new one.
void PreferencesStore::writeFile(const std::string& text)
{
    const fs::path folder = folderOf(path_);
    fs::create_directories(folder);

    // The temporary file sits in the same folder because a rename is atomic only within one file
    // system.
    const fs::path tmp = withSuffix(path_, ".tmp-" + std::to_string(::getpid()));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throwErrno("cannot create " + tmp.filename().string());
    try {
        writeAll(fd, text);
        // The data must be on disk before the rename; otherwise a crash could leave the real name
        // pointing at an incomplete file.
        if (::fsync(fd) != 0)
            throwErrno("cannot sync " + tmp.filename().string());
        int rc = ::close(fd);
        // Cleared before the result is checked, since the handler below would otherwise close the
        // same descriptor number a second time.
        fd = -1;
        if (rc != 0)
            throwErrno("cannot close " + tmp.filename().string());
        if (::rename(tmp.c_str(), path_.c_str()) != 0)
            throwErrno("cannot rename " + tmp.filename().string());
    } catch (...) {
        // Any failure up to the rename leaves the real file untouched; the partial temporary file
        // is removed and save reports the cause.
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    // A failure here comes after the rename, so the new content is already in place; the store
    // still counts as changed and the commit is repeated.
    fsyncFolder(folder);
}

void PreferencesStore::report(const std::string& message) const
{
    const std::string line = "preferences " + path_.string() + ": " + message;
    // A given callback replaces standard error rather than adding to it.
    if (log_)
        log_(line);
    else
        std::cerr << line << '\n';
}

PreferencesStore& PreferencesStore::of(Engine& e) { return e.service<PreferencesStore>(); }

} // namespace zq
