#pragma once

#include "platform/ar/CameraBackend.h"

#include <filesystem>
#include <vector>

namespace zq {

// A folder of pictures (PNG or JPEG) played as the camera, one picture per engine frame in file
// name order; after the last one the camera shows nothing. Focus and torch are not there to be set.
class PictureFolderCamera : public CameraBackend
{
public:
    // Throws std::runtime_error when the folder cannot be read or holds no picture.
    explicit PictureFolderCamera(std::filesystem::path folder);

    bool open() override { return true; }
    void close() override {}
    bool setFocusMode(FocusMode) override { return false; }
    bool setTorch(bool) override { return false; }
    std::shared_ptr<const Texture> grab() override;
    std::string describe() const override;

    std::size_t pictureCount() const { return files_.size(); }

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
    std::size_t next_ = 0;
};

} // namespace zq
