/*
 * Turns a quest folder's manifest into a QuestFolder and gathers what is wrong with it in a list,
 * so the problems can be shown together instead of one at a time. Loading gives up early only when
 * there is no readable JSON object to work on; after that a bad member is noted and the rest still
 * gets read. Strict and lenient loading share this one pass, the strict one throwing when the list
 * is not empty. The remaining functions are path and name rules, and lookups over the loaded scene
 * list and settings.
 */
#include "platform/scenefiles/QuestFolder.h"

#include "platform/core/ContentFile.h"
#include "platform/core/JsonValue.h"

#include <limits>

namespace zq {

namespace {

void add(std::vector<ContentProblem>& out, const SourcePos& pos, std::string field, std::string message)
{
    out.push_back(ContentProblem{pos, "", std::move(field), std::move(message)});
}

int readSide(const JsonValue& v, const char* key, std::vector<ContentProblem>& problems, int fallback)
{
    // The tests run left to right, so asInt64() is reached only for a number that fits, and the
    // upper bound keeps the cast to int exact. 0 and 100001 both give a problem and the fallback.
    if (!v.isNumber() || !v.fitsInt64() || v.asInt64() < 1 || v.asInt64() > 100000) {
        add(problems, v.pos, key, "expected a whole number of pixels from 1 to 100000, found " + toJsonText(v, 0));
        return fallback;
    }
    return static_cast<int>(v.asInt64());
}

} // namespace

bool QuestFolder::isContentPath(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos || path.front() == '/' || path.front() == '\\')
        return false;
    if (path.size() > 1 && path[1] == ':')
        return false; // a drive letter
    size_t start = 0;
    // The <= lets one more round run after a trailing separator: "scenes/" has size 7, the second
    // round starts at 7 and finds an empty part, so the path is refused.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string QuestFolder::textSetting(std::string_view key, std::string fallback) const
{
    auto it = settings_.find(key);
    if (it != settings_.end() && it->is_string() && !it->get<std::string>().empty())
        return it->get<std::string>();
    return fallback;
}

bool QuestFolder::isPlainName(std::string_view name)
{
    // Refuses ".." anywhere, so "a..b" fails here though isContentPath takes it as a folder name.
    if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos)
        return false;
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up don't turn negative and get
    // caught by the < 0x20 test.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

QuestFolder QuestFolder::open(const std::filesystem::path& folder)
{
    std::vector<ContentProblem> problems;
    QuestFolder q = read(folder, problems);
    if (!problems.empty())
        throw ContentError(std::move(problems));
    return q;
}

QuestFolder QuestFolder::read(const std::filesystem::path& folder, std::vector<ContentProblem>& problems)
{
    QuestFolder q;
    q.folder_ = folder;
    const SourcePos filePos{kManifest, 0, 0};
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        add(problems, SourcePos{folder.filename().string(), 0, 0}, "", "quest folder not found");
        return q;
    }
    const std::filesystem::path manifest = folder / kManifest;
    // symlink_status looks at the link itself, so a link with a missing target isn't reported as
    // an absent manifest but goes on to the read below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(manifest, ec))) {
        add(problems, filePos, "", "the quest folder has no quest.json");
        return q;
    }
    JsonValue doc;
    try {
        doc = parseJson(readContentText(manifest, kManifest), kManifest);
    } catch (const ContentError& e) {
        problems.insert(problems.end(), e.problems().begin(), e.problems().end());
        return q;
    }
    if (!doc.isObject()) {
        add(problems, doc.pos, "", std::string("expected the quest object, found ") + doc.typeName());
        return q;
    }
    // These record that a member was present, not that it was valid: "name": "" gives one problem,
    // not a second one saying the name is missing.
    bool haveName = false, haveId = false, haveScenes = false;
    for (const auto& m : doc.members()) {
        const JsonValue& v = m.value;
        if (m.key == "name" || m.key == "id") {
            if (!v.isString() || v.asString().empty())
                add(problems, v.pos, m.key, "expected a non-empty string");
            else if (m.key == "id" && !isPlainName(v.asString()))
                // The id names the preferences file in the data folder.
                add(problems, v.pos, m.key,
                    "the id '" + v.asString() +
                        "' must be a plain name: no path separator, no '..', no leading '.', no control "
                        "character");
            else
                (m.key == "name" ? q.name_ : q.id_) = v.asString();
            (m.key == "name" ? haveName : haveId) = true;
        } else if (m.key == "scenes") {
            haveScenes = true;
            if (!v.isArray() || v.items().empty()) {
                add(problems, v.pos, m.key, "expected a non-empty array of scene file paths");
                continue;
            }
            // Problems name the position in the manifest, while scenes_ takes only entries that
            // pass the first two tests below. If entry 0 is a number, entry 1 gets build index 0.
            for (size_t i = 0; i < v.items().size(); ++i) {
                const JsonValue& s = v.items()[i];
                const std::string field = "scenes[" + std::to_string(i) + "]";
                if (!s.isString()) {
                    add(problems, s.pos, field, std::string("expected a scene file path, found ") + s.typeName());
                    continue;
                }
                // Must come before the disk checks: joining an absolute path with / would drop the
                // folder and look elsewhere.
                if (!isContentPath(s.asString())) {
                    add(problems, s.pos, field, "scene path '" + s.asString() + "' must be relative to the quest folder, without '..'");
                    continue;
                }
                if (!std::filesystem::exists(folder / s.asString(), ec))
                    add(problems, s.pos, field, "scene file '" + s.asString() + "' not found");
                else if (!std::filesystem::is_regular_file(folder / s.asString(), ec))
                    add(problems, s.pos, field, "scene file '" + s.asString() + "' is not a regular file");
                // A scene whose file is missing is still listed, so the scenes after it keep their
                // build index.
                q.scenes_.push_back(s.asString());
            }
        } else if (m.key == "screenWidth") {
            // The current value is the fallback, so a bad width leaves the default of 1080.
            q.screenWidth_ = readSide(v, "screenWidth", problems, q.screenWidth_);
        } else if (m.key == "screenHeight") {
            q.screenHeight_ = readSide(v, "screenHeight", problems, q.screenHeight_);
        } else if (m.key == "settings") {
            if (!v.isObject())
                add(problems, v.pos, m.key, std::string("expected an object, found ") + v.typeName());
            else
                q.settings_ = toNlohmann(v);
        } else if (m.key != "$schema") {
            add(problems, m.keyPos, "",
                "unknown quest member '" + m.key + "'; expected name, id, scenes, screenWidth, screenHeight, settings");
        }
    }
    if (!haveName)
        add(problems, doc.pos, "", "quest.json needs \"name\"");
    if (!haveId)
        add(problems, doc.pos, "", "quest.json needs \"id\"");
    if (!haveScenes)
        add(problems, doc.pos, "", "quest.json needs \"scenes\" (the scene files in build order)");
    return q;
}

std::string QuestFolder::sceneName(int buildIndex) const
{
    if (buildIndex < 0 || buildIndex >= sceneCount())
        return {};
    // Only the last extension is cut: "scenes/Main.v2.json" gives "Main.v2".
    return std::filesystem::path(scenes_[static_cast<size_t>(buildIndex)]).stem().string();
}

int QuestFolder::sceneIndex(std::string_view n) const
{
    // With scenes/a/Main.json and scenes/b/Main.json both named "Main", the first in build order
    // is found.
    for (int i = 0; i < sceneCount(); ++i)
        if (sceneName(i) == n)
            return i;
    return -1;
}

} // namespace zq
