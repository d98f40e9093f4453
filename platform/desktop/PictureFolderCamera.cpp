/*
 * Lists a folder's pictures once, at construction, and hands them out one per grab() in sorted
 * order. Pictures are loaded when their turn comes, so a long folder is not held in memory here.
 */
#include "platform/desktop/PictureFolderCamera.h"

#include <algorithm>
#include <stdexcept>

namespace zq {

namespace {

bool isPicture(const std::filesystem::path& p)
{
    std::string ext = p.extension().string();
    // Lower-cased so that ".JPG" counts too; the unsigned char matters because tolower() is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

} // namespace

PictureFolderCamera::PictureFolderCamera(std::filesystem::path folder) : folder_(std::move(folder))
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.is_regular_file() && isPicture(e.path()))
            files_.push_back(e.path());
    if (ec)
        throw std::runtime_error("cannot read the picture folder " + folder_.string() + ": " + ec.message());
    if (files_.empty())
        throw std::runtime_error("the folder " + folder_.string() + " holds no PNG or JPEG picture");
    // Directory order is unspecified. Paths compare as text, so "frame10.png" comes before
    // "frame2.png".
    std::sort(files_.begin(), files_.end());
}

std::shared_ptr<const Texture> PictureFolderCamera::grab()
{
    // next_ is not rewound, not even by close() and open(), so the end is final.
    if (next_ >= files_.size())
        return nullptr;
    // Decoded at once: the tracker reads every pixel of it this frame.
    auto picture = std::make_shared<const Texture>(Texture::load(files_[next_++]));
    picture->pixels();
    return picture;
}

std::string PictureFolderCamera::describe() const
{
    return "pictures in " + folder_.filename().string() + " (" + std::to_string(files_.size()) + ")";
}

} // namespace zq
