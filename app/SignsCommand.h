#pragma once

#include <filesystem>
#include <iosfwd>

namespace zq {
class Engine;
}

namespace zq::app {

// `zandor signs QUEST_DIR`: rates the recognition picture of every step template (features, how
// evenly they cover it, whether it is found, the closest other sign) and lists the pairs the
// recogniser could confuse. Returns the number of unusable signs. Throws ContentError when a
// template cannot be loaded.
int rateQuestSigns(Engine& engine, const std::filesystem::path& questDir, std::ostream& out);

// The same, as warnings after `zandor check`'s report: one line per sign that is not good and per
// confusable pair; nothing when all is well. Templates that do not load are check's to report.
void warnAboutSigns(Engine& engine, const std::filesystem::path& questDir, std::ostream& out);

} // namespace zq::app
