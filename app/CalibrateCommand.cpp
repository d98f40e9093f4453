/*
 * Works out a camera's lens from a folder of chessboard pictures and writes it to a lens file. The
 * board size and the folder are checked before any picture is loaded, and one picture that does
 * not load ends the command. The vision module then measures all pictures together, and the report
 * tells for each one whether the board was found. Failures print one line to err and return 1.
 */
#include "app/CalibrateCommand.h"

#include "platform/assets/Texture.h"
#include "platform/backends/vision/VisionModule.h"
#include "platform/host/Modules.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace zq::app {

int calibrateCamera(const std::filesystem::path& folder, const std::string& board,
                    const std::filesystem::path& output, std::ostream& out, std::ostream& err)
{
    namespace fs = std::filesystem;
    int cols = 0, rows = 0;
    char x = 0, rest = 0;
    // The last %c catches leftovers: "9x6" fills three fields and passes, "9x6a" fills four and
    // "9" fills one, so both are refused. Each side must be from 3 to 100.
    if (std::sscanf(board.c_str(), "%d%c%d%c", &cols, &x, &rows, &rest) != 3 || (x != 'x' && x != 'X') || cols < 3 ||
        rows < 3 || cols > 100 || rows > 100) {
        err << "--board: '" << board << "' is not COLSxROWS of inner corners, such as 9x6\n";
        return 1;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        err << "calibrate: " << folder.string() << " is not a folder of chessboard pictures\n";
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string ext = e.path().extension().string();
        // Makes ".PNG" count as ".png". The unsigned char matters because tolower must not be
        // given a negative value.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (e.is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
            files.push_back(e.path());
    }
    // A directory is listed in no fixed order; sorting gives the same order of pictures and report
    // lines on every run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        err << "calibrate: no PNG or JPEG pictures in " << folder.string() << "\n";
        return 1;
    }
    std::vector<Texture> pictures;
    for (const fs::path& f : files) {
        try {
            pictures.push_back(Texture::load(f));
        } catch (const std::exception& e) {
            err << "calibrate: " << f.filename().string() << ": " << e.what() << "\n";
            return 1;
        }
    }
    try {
        // The pointers are taken after the last picture is loaded, since a growing vector would
        // move its elements and leave them dangling.
        std::vector<const Texture*> views;
        for (const Texture& t : pictures)
            views.push_back(&t);
        std::vector<bool> found;
        const LensCalibration lens =
            module<VisionModule>("zandor calibrate").calibrateLens(views, cols, rows, &found);
        // found is read by the index of files: there is one picture for each file, passed on in
        // the same order.
        for (std::size_t i = 0; i < files.size(); ++i)
            out << files[i].filename().string() << ": " << (found[i] ? "board found" : "no board") << "\n";
        // Written before the summary, so "written to" is not printed when the write throws.
        writeLensFile(lens, output);
        out << "lens of " << lens.width << " x " << lens.height << " pictures: fx " << lens.intrinsics.fx << ", fy "
            << lens.intrinsics.fy << ", centre " << lens.intrinsics.cx << ", " << lens.intrinsics.cy
            << "; reprojection error " << lens.rms << " px\n"
            << "written to " << output.string() << " (use it with --lens)\n";
        return 0;
    } catch (const std::exception& e) {
        err << "calibrate: " << e.what() << "\n";
        return 1;
    }
}

} // namespace zq::app
