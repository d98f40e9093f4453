#pragma once

#include "platform/assets/AudioClip.h"
#include "platform/assets/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace zq {

// Loads the pictures and sounds of one quest folder, each file once, and shares them. Assets
// are keyed by their normalised relative path ("./a//b.png" is "a/b.png") and named after it.
//
// Paths come from content files, so they are confined to the folder: absolute paths, any
// ".." component and links that lead outside are refused with a ContentError. Safe to use
// from several threads; loads are serialised.
class AssetCache
{
public:
    // How much of a picture file is decoded when it is loaded.
    enum class Pictures
    {
        HeaderOnly, // the pixels on first read (see Texture)
        Verified,   // also every pixel once, so damaged data is a load error; then dropped again
    };

    // Throws ContentError when the folder does not exist.
    explicit AssetCache(const std::filesystem::path& questFolder, Pictures pictures = Pictures::HeaderOnly);

    const std::filesystem::path& folder() const { return root_; }

    // The file a relative content path names, resolved through links and checked to lie inside
    // the folder. Throws ContentError when refused or missing.
    std::filesystem::path resolve(std::string_view relativePath) const;
    // " (did you mean 'PATH'?)" for the file of the same kind nearest to a missing one, or empty.
    std::string nearestFile(std::string_view relativePath) const;

    std::shared_ptr<const Texture> texture(std::string_view relativePath);
    std::shared_ptr<const AudioClip> audioClip(std::string_view relativePath);

    std::size_t size() const;
    void clear();

private:
    // Refuses what no content path may be; returns the path lexically normalised, the cache key.
    static std::filesystem::path checkedRelative(std::string_view relativePath);
    template <typename T, typename Decode>
    std::shared_ptr<const T> get(std::map<std::filesystem::path, std::shared_ptr<const T>>& map,
                                 std::string_view relativePath, Decode decode);

    std::filesystem::path root_; // canonical
    Pictures pictures_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<const Texture>> textures_;
    std::map<std::filesystem::path, std::shared_ptr<const AudioClip>> clips_;
};

} // namespace zq
