#pragma once

#include <filesystem>
#include <ostream>

namespace zq::app {

// zandor calibrate: the camera's lens from pictures of a chessboard (every PNG and JPEG of the
// folder, in name order), written as a lens file (see platform/ar/LensFile.h) for --lens. board is
// "COLSxROWS" of inner corners. Prints what it found; 0 when the file was written, 1 otherwise.
int calibrateCamera(const std::filesystem::path& folder, const std::string& board,
                    const std::filesystem::path& output, std::ostream& out, std::ostream& err);

} // namespace zq::app
