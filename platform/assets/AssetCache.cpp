/*
 * Turns relative paths from content into shared, decoded assets. A request is first checked as
 * text and normalised into a key; on a miss the real file is resolved through links, checked
 * against the canonical root, read and decoded. Pictures and sounds have separate maps under one
 * mutex. Refused and missing paths end in a ContentError, a missing one with a suggestion where a
 * similar name exists.
 */
#include "platform/assets/AssetCache.h"

#include "platform/core/ContentError.h"
#include "platform/core/ContentFile.h"
#include "platform/core/NearestName.h"

#include <algorithm>
#include <fstream>

namespace zq {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& message)
{
    throw ContentError(ContentProblem{SourcePos{file, 0, 0}, "", "", message});
}

// Content written on another system may use backslashes, so both separators count when
// looking for "..".
bool hasParentComponent(std::string_view path)
{
    // Compares whole components, so "a/.." is caught at its second part while "a..b" passes.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// Compares component by component, because a text prefix would accept /q/quest2/a as inside
// /q/quest. Both paths must be canonical. The root itself does not count as inside.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& p)
{
    auto r = root.begin();
    auto q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (q == p.end() || *r != *q)
            return false;
    }
    return q != p.end();
}

} // namespace

std::string AssetCache::nearestFile(std::string_view relativePath) const
{
    // Only files of the same kind, so that a misspelt picture is not offered a sound.
    const std::filesystem::path wanted{std::string(relativePath)};
    // The extension must match exactly, including case.
    const std::string ext = wanted.extension().string();
    std::vector<std::string> files;
    std::error_code ec;
    // The error code overloads keep a failing directory walk from throwing; the suggestion then
    // draws on the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ext && it->is_regular_file(ec))
            files.push_back(it->path().lexically_relative(root_).generic_string());
    // As many edits as a misspelt file name would take, not the whole path's share.
    return didYouMean(relativePath, files, std::max<std::size_t>(1, wanted.stem().string().size() / 3));
}

AssetCache::AssetCache(const std::filesystem::path& questFolder, Pictures pictures) : pictures_(pictures)
{
    std::error_code ec;
    // isInside() compares against this path, so links in the folder's own path must be resolved
    // here, as resolve() does for files.
    root_ = std::filesystem::canonical(questFolder, ec);
    if (ec || !std::filesystem::is_directory(root_, ec))
        fail(questFolder.string(), "quest folder not found");
}

std::filesystem::path AssetCache::checkedRelative(std::string_view relativePath)
{
    const std::string shown(relativePath);
    if (relativePath.empty())
        fail(shown, "empty asset path");
    // System calls end a path at the first NUL, so the file opened would differ from the path
    // checked.
    if (relativePath.find('\0') != std::string_view::npos)
        fail(shown, "asset path contains a NUL character");
    const std::filesystem::path rel(shown);
    // Three tests, because on Windows "C:x" and "\x" are not absolute and yet leave the folder
    // when joined to it.
    if (rel.is_absolute() || rel.has_root_directory() || rel.has_root_name())
        fail(shown, "asset path must be relative to the quest folder");
    // Tested on the raw text, since normalising would fold "a/../b.png" into "b.png" and hide the
    // component.
    if (hasParentComponent(relativePath))
        fail(shown, "asset path must not contain '..'");
    return rel.lexically_normal();
}

std::filesystem::path AssetCache::resolve(std::string_view relativePath) const
{
    const std::filesystem::path joined = root_ / checkedRelative(relativePath);
    std::error_code ec;
    // canonical() needs an existing file and follows links, so the check after it sees where the
    // path really ends up, which the text checks cannot.
    const std::filesystem::path real = std::filesystem::canonical(joined, ec);
    if (ec)
        fail(joined.string(), "file not found" + nearestFile(relativePath));
    if (!isInside(root_, real))
        fail(joined.string(), "asset path leads outside the quest folder through a link");
    return real;
}

template <typename T, typename Decode>
std::shared_ptr<const T> AssetCache::get(std::map<std::filesystem::path, std::shared_ptr<const T>>& map,
                                         std::string_view relativePath, Decode decode)
{
    // Checked before the lookup: "a/../b.png" would otherwise find "b.png" in the cache.
    const std::filesystem::path key = checkedRelative(relativePath);
    // Held through reading and decoding, so two threads asking for the same file load it once. The
    // mutex is not recursive: decode must not call back into a method that locks it.
    std::lock_guard lock(mutex_);
    if (auto it = map.find(key); it != map.end())
        return it->second;
    // Read through the resolved file, but named and reported after the path the content gave.
    const std::string shown = (root_ / key).string();
    const std::vector<std::uint8_t> bytes = readContentFile(resolve(relativePath), shown);
    auto asset = std::make_shared<const T>(decode(bytes, shown));
    // Reached only when reading and decoding succeeded; after a failure nothing is cached and the
    // next request tries again. A cached asset is returned without looking at the disk, so a
    // changed file shows only after clear().
    map.emplace(key, asset);
    return asset;
}

std::shared_ptr<const Texture> AssetCache::texture(std::string_view relativePath)
{
    return get(textures_, relativePath, [this](std::span<const std::uint8_t> bytes, const std::string& file) {
        Texture t = Texture::decode(bytes, file);
        if (pictures_ == Pictures::Verified)
            t.verify();
        return t;
    });
}

std::shared_ptr<const AudioClip> AssetCache::audioClip(std::string_view relativePath)
{
    return get(clips_, relativePath, [](std::span<const std::uint8_t> bytes, const std::string& file) {
        return AudioClip::decodeWav(bytes, file);
    });
}

std::size_t AssetCache::size() const
{
    std::lock_guard lock(mutex_);
    return textures_.size() + clips_.size();
}

// Assets already handed out live on with their holders; a later request for the same path loads a
// second copy.
void AssetCache::clear()
{
    std::lock_guard lock(mutex_);
    textures_.clear();
    clips_.clear();
}

} // namespace zq
