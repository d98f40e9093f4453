/*
 * Builds a quest folder from its route file, starts a new quest folder and lists a route's
 * problems without building. A new quest gets its signs, route, schema and play script on disk
 * first and then goes through the same build as any later one, since that build is given just the
 * folder. Known content errors arrive as exceptions and leave as printed lines with an exit
 * status, or as a list of problems; other exceptions pass on to the caller.
 */
#include "app/AuthoringCommands.h"

#include "authoring/QuestBuilder.h"
#include "platform/backends/vision/VisionModule.h"
#include "platform/host/Modules.h"
#include "platform/scenefiles/QuestFolder.h"
#include "tools/demo_assets/Signs.h"

#include <algorithm>
#include <fstream>
#include <ostream>

namespace zq::app {

namespace {

// An empty list prints nothing, so a build that removed no files has no "removed" line.
void listFiles(std::ostream& out, const char* what, const std::vector<std::string>& files)
{
    if (files.empty())
        return;
    out << what << ":";
    for (const auto& f : files)
        out << " " << f;
    out << "\n";
}

// Prints one line for each problem and then a summary whose wording follows the count: 1 gives "1
// problem" and "mend it", 3 gives "3 problems" and "mend them".
void printProblems(std::ostream& err, const ContentError& e)
{
    for (const ContentProblem& p : e.problems())
        err << p.str() << "\n";
    err << "not built, nothing written: " << e.problems().size()
        << (e.problems().size() == 1 ? " problem" : " problems") << " in the route; mend "
        << (e.problems().size() == 1 ? "it" : "them") << " and build again\n";
}

// The route of a new quest: one question and the final find, in the theme's language.
nlohmann::ordered_json newRoute(const std::string& name)
{
    using J = nlohmann::ordered_json;
    // The step names tie the parts together: "right" leads to F_Final, "wrong" leads back to this
    // same question, and the play script finds the answer by Q1_Question. The sign paths must
    // match the names under which newQuest saves its pictures, and the play script expects the
    // second card to be the right one.
    J question = {
        {"name", "Q1_Question"},
        {"kind", "question"},
        {"sign", "pictures/signs/sign_1.png"},
        {"question", "Шаг 1 из 2\n\nСколько углов у квадрата?\n\nЗакройте это окно и листайте ответы над знаком."},
        {"lead",
         {{"title", "Вопрос о квадрате"},
          {"text", "Листайте карточки стрелками и выберите ответ кнопкой «Выбрать»."},
          {"down", "Эту карточку выбрать нельзя: она только подсказка."}}},
        {"cards",
         J::array({{{"title", "Ответ А"}, {"text", "Три угла"}},
                   {{"title", "Ответ Б"}, {"text", "Четыре угла"}, {"right", true}},
                   {{"title", "Ответ В"}, {"text", "Пять углов"}}})},
        {"right", "F_Final"},
        {"wrong", "Q1_Question"},
        {"rightReaction", "Верно!"},
        {"wrongReaction", "Неверно: попробуйте ещё раз."},
        {"map", {{"lat", 55.7558}, {"lon", 37.6173}}}};
    J final = {{"name", "F_Final"},
               {"kind", "final"},
               {"sign", "pictures/signs/sign_2.png"},
               {"text", "Вы дошли до конца маршрута! Нажмите «Дальше»."},
               {"map", {{"lat", 55.7539}, {"lon", 37.6208}}}};
    // The ordered JSON type keeps the keys in the order given here, which is the order the
    // organiser reads in the file. "$schema" names the file that newQuest writes beside the route.
    // J::array() stands for an empty list of goals, since empty braces would become null.
    return {{"$schema", "route.schema.json"},
            {"name", name},
            {"timeLimit", 30},
            {"intro",
             J::array({{{"text", name + "\n\nДва шага: найдите знак, ответьте на вопрос и найдите второй знак."},
                        {"extra", "TapToStart"}}})},
            {"closing", J::array({{{"text", "Квест пройден!\n\nСпасибо за игру."}}})},
            {"farewell", "До новых встреч!"},
            {"goals", J::array()},
            {"steps", J::array({question, final})}};
}

// Plays the new quest to the end with the right answer, checking what the player should see.
const char* kNewPlayScript = R"(# Plays the new quest to the end: zandor run . --script play.zqs
wait 3 frames
expect scene Quest
wait 1
click "/MainCanvas/InfoScreens/panel_Start Quest Screen/NextButton"
expect hidden /MainCanvas/InfoScreens

# Step 1: find the first sign, read the question, choose the second card.
wait 1.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_1
wait 4.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
click /MainCanvas/AnswerQuestPanel/Paging/NextButton
click /MainCanvas/AnswerQuestPanel/Paging/NextButton
expect text "/sign_1/Q1_Question(Clone)/Answer2/Text" "Четыре угла"
click /MainCanvas/AnswerQuestPanel/Paging/SelectButton
hide sign_1

# Step 2: the final find.
wait 2.5
click /MainCanvas/StartQuestPanel/CloseButton
wait 1.5
show sign_2
wait 1.5
click /MainCanvas/ContinueButton

# The closing screen and the last panel.
wait 1
click "/MainCanvas/InfoScreens/panel_End Quest/NextButton"
expect text /MainCanvas/LastPanel/Text "До новых встреч!"
click /MainCanvas/LastPanel/CloseButton
expect quit
)";

// Binary mode keeps line ends as they are in the text on every platform. The flush is tested
// because buffered output may fail only then, and the destructor would swallow that error; a file
// that did not open is caught by the same test.
void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

int buildFromRoute(const std::filesystem::path& questDir, bool force, std::ostream& out, std::ostream& err)
{
    try {
        // When this throws, none of the report lines below are printed. The two kinds of failure
        // caught here give status 1.
        const authoring::BuildReport r = authoring::buildQuest(questDir, force);
        listFiles(out, "wrote", r.written);
        listFiles(out, "removed", r.removed);
        listFiles(out, "copied from the theme", r.copied);
        // Unchanged files appear just as a number, while written, removed and copied ones are also
        // listed by name above.
        out << questDir.string() << ": built from " << authoring::kRouteFile << " (" << r.written.size()
            << " written, " << r.unchanged.size() << " unchanged)\n";
        return 0;
    } catch (const ContentError& e) {
        printProblems(err, e);
    } catch (const authoring::HandChanged& e) {
        err << "not built: " << e.what() << "\n";
    }
    return 1;
}

int newQuest(const std::filesystem::path& dir, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    // A missing folder and an empty one both pass. Anything inside stops the command before it
    // writes, with status 2 to keep this apart from a failed build, which gives 1. If the folder
    // cannot be read, is_empty returns false and the folder is refused as well.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
        err << dir.string() << ": the folder exists and is not empty; zandor new makes a quest in a new folder\n";
        return 2;
    }
    std::filesystem::create_directories(dir / "pictures/signs");
    const std::string folderName = std::filesystem::absolute(dir).lexically_normal().filename().string();
    // Signs of the quest's own: drawn from its folder's name, so two new quests differ.
    std::uint64_t seed = 1469598103934665603ull;
    // Each byte is mixed in by xor and multiplication with unsigned wrap-around, so the order of
    // the letters counts and the same name gives the same starting seed on every run. The unsigned
    // char keeps bytes above 127, as in Cyrillic names, from turning negative.
    for (unsigned char c : folderName)
        seed = (seed ^ c) * 1099511628211ull;
    // Two signs for the two steps and spares for the steps the organiser adds, drawn again from
    // the next seed until the sign linter rates them all good and tells every pair apart (else
    // the best set drawn is kept: the check tells of any sign that is not good).
    constexpr int kSigns = 5;
    std::vector<Texture> signs;
    const VisionModule& vision = module<VisionModule>("zandor new (rating its signs)");
    // Set far below what a poor set scores, so that the first set drawn is kept and signs is not
    // left empty.
    int bestScore = -1000;
    for (int attempt = 0; attempt < 20; ++attempt, ++seed) {
        std::vector<Texture> drawn = demo_assets::makeSignSet(kSigns, seed, "sign_");
        // The list points into drawn, which must therefore stay as it is until rateSigns has
        // returned; the move into signs comes after that.
        std::vector<std::pair<std::string, const Texture*>> list;
        for (const Texture& t : drawn)
            list.emplace_back(t.name(), &t);
        const cvb::SignSetRating r = vision.rateSigns(list);
        // The two the route uses count most.
        int score = -10 * static_cast<int>(r.confusable.size());
        // The first two signs add 100 each when good, the three spares 1 each, and every
        // confusable entry takes off 10. With sign 2 not good, the others good and one confusable
        // entry, the score is 100 + 3 - 10 = 93.
        for (std::size_t i = 0; i < r.signs.size(); ++i)
            score += r.signs[i].rating == "good" ? (i < 2 ? 100 : 1) : 0;
        // A tie keeps the earlier set, so the result does not depend on how many equal sets
        // follow.
        if (score > bestScore) {
            bestScore = score;
            signs = std::move(drawn);
        }
        // 200 + 5 - 2 = 203 is the highest possible score. It needs five good signs and no
        // confusable entry, so further drawing could not improve on it.
        if (score == 200 + kSigns - 2)
            break;
    }
    for (const Texture& sign : signs)
        sign.savePng(dir / "pictures/signs" / (sign.name() + ".png"));

    auto route = newRoute("Новый квест");
    // The key is added only when the folder's name fails the plain-name test. It comes last, so it
    // stands after the steps in the file.
    if (!QuestFolder::isPlainName(folderName))
        route["id"] = "new-quest";
    writeText(dir / authoring::kRouteFile, route.dump(2) + "\n");
    writeText(dir / "route.schema.json", authoring::routeSchema().dump(2) + "\n");
    writeText(dir / "play.zqs", kNewPlayScript);
    // The files written above stay when the build fails. The folder is then no longer empty, so
    // the way on is to mend the route and build it, as a second newQuest there would be refused.
    if (int status = buildFromRoute(dir, false, out, err); status != 0)
        return status;
    out << "A new quest of two steps is in " << dir.string() << " (pictures/signs/sign_3.png to sign_" << kSigns
        << ".png are spare signs for more steps). Next:\n"
        << "  zandor play " << dir.string() << "                       plays it in a window\n"
        << "  zandor run " << dir.string() << " --script " << (dir / "play.zqs").string()
        << "   plays it to the end headless\n"
        << "  edit " << (dir / authoring::kRouteFile).string() << ", then: zandor build " << dir.string()
        << " && zandor check " << dir.string() << "\n";
    return 0;
}

std::vector<ContentProblem> routeProblems(const std::filesystem::path& questDir)
{
    std::error_code ec;
    // A folder without a route file gives the same empty list as a route without problems, so the
    // caller cannot tell the two apart from the result.
    if (!std::filesystem::is_regular_file(questDir / authoring::kRouteFile, ec))
        return {};
    try {
        // The route that was read is dropped; the call is made for the problems it throws.
        authoring::readRoute(questDir / authoring::kRouteFile, questDir, authoring::themes());
    } catch (const ContentError& e) {
        return e.problems();
    }
    return {};
}

} // namespace zq::app
