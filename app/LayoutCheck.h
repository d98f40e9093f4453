#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zq {
class Engine;
} // namespace zq

namespace zq::app {

struct ScriptLine;

// The layout check of the screens a play script reaches (zandor check --screens): each screen is
// drawn and read as a player would see it, and these are reported, with the object's path and a
// cropped picture of it:
//   - text that runs out of its rectangle or is cut off (by a scroll view or the screen's edge),
//     and text wrapped a single word a line;
//   - text drawn smaller than 28 pixels on a 1080 x 1920 screen (other screens in proportion to
//     their width), and touch targets smaller than 120 x 120 pixels there (about 9 mm on a phone);
//   - text whose contrast with the pixels drawn behind it is below 4.5:1 (WCAG 2.1 AA), measured
//     under its letters;
//   - interactive objects that overlap, and see-through panels drawn over text.
struct LayoutProblem
{
    std::string path;    // the object's path
    std::string what;    // what is wrong, in words
    std::string picture; // the cropped picture, when one was written
};

class LayoutCheck
{
public:
    static constexpr float kMinTextPixels = 28;
    static constexpr float kMinTargetPixels = 120;
    static constexpr float kMinContrast = 4.5f;

    // Pictures of the problems go to picturesDir (made when needed); none when it is empty.
    explicit LayoutCheck(std::filesystem::path picturesDir) : pictures_(std::move(picturesDir)) {}

    // Draws the screen as it stands and checks it; `where` names it in the report.
    std::vector<LayoutProblem> checkScreen(Engine& engine, const std::string& where);

    // Where each control that a finger can press was drawn on the screens checked: one line a
    // control, "SCREEN PATH X Y WIDTH HEIGHT" separated by tabs (screen pixels from the top left), for a player
    // driven from outside (the window's playthrough test). A puzzle board's tiles are points (WIDTH and
    // HEIGHT 0): "BOARD cell C,R" where the tile in cell C,R is pressed, and "BOARD tile C,R" at
    // the same place for the tile whose home cell is C,R.
    const std::string& positions() const { return positions_; }

    // Pictures of every screen checked go to dir as screen-NNNN.png, NNNN its number in positions().
    void writeScreensTo(std::filesystem::path dir) { screens_dir_ = std::move(dir); }

    int screensChecked() const { return screens_; }
    int problemsFound() const { return problems_; }

private:
    std::filesystem::path pictures_;
    std::filesystem::path screens_dir_;
    int screens_ = 0;
    int problems_ = 0;
    std::string positions_;
};

// zandor check --screens QUEST_DIR [--script FILE]: plays the script headless (without one, the
// first screen after the quest has loaded), checks the screen at every `look` and before every
// touch on a screen not checked yet, prints what it
// found screen by screen, and returns the exit status: 0 clean, 1 when any problem was found, 2
// for a script that does not run through.
// With positionsFile, the positions of the controls are written there; with screensDir, a picture
// of each screen checked.
int checkScreens(const std::filesystem::path& questDir, const std::optional<std::filesystem::path>& script,
                 const std::optional<std::filesystem::path>& dataDir, const std::filesystem::path& picturesDir,
                 std::ostream& out, std::ostream& err,
                 const std::optional<std::filesystem::path>& positionsFile = std::nullopt,
                 const std::optional<std::filesystem::path>& screensDir = std::nullopt);

} // namespace zq::app
