#include "app/PrefCommands.h"

#include "app/ScriptCommands.h"
#include "platform/scene/Engine.h"
#include "platform/services/PreferencesStore.h"

#include <charconv>
#include <climits>
#include <optional>

namespace zq::app {

namespace {

// The stored value in the form a script writes it: a text as it is, a number in decimal. The store
// has no call that names a key's kind, but reading a key as another kind gives the default, so
// two different defaults tell whether the key holds that kind.
std::optional<std::string> storedText(const PreferencesStore& prefs, const std::string& key)
{
    if (!prefs.hasKey(key))
        return std::nullopt;
    if (std::string a = prefs.getString(key, "a"); a != "a" || prefs.getString(key, "b") != "b")
        return a;
    if (std::int32_t i = prefs.getInt(key, INT_MIN); i != INT_MIN || prefs.getInt(key, INT_MAX) != INT_MAX)
        return std::to_string(i);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, prefs.getFloat(key));
    return std::string(buf, ec == std::errc() ? end : buf);
}

void expectPref(RunnerContext& cx, const ScriptLine& l)
{
    requireArgs(l, 2, 2, "expect pref KEY \"VALUE\"");
    auto* prefs = cx.engine().findService<PreferencesStore>();
    if (!prefs)
        throw scriptError(l, "this run has no preferences store");
    const std::string& key = arg(l, 0);
    std::optional<std::string> have = storedText(*prefs, key);
    if (!have)
        throw expectationFailed(l, "the preferences hold no " + inQuotes(key));
    if (*have != arg(l, 1))
        throw expectationFailed(l, "the preferences hold " + inQuotes(key) + " = " + inQuotes(*have) +
                                       ", expected " + inQuotes(arg(l, 1)));
}

} // namespace

void addPrefCommands(ScriptCommands& c)
{
    c.add("expect pref", {"expect pref KEY \"VALUE\"",
                          "the preferences store holds VALUE under KEY (a number in decimal)", expectPref});
}

} // namespace zq::app
