/*
 * Collects the characters a quest may show and cuts a font down to them with HarfBuzz.
 * questCharacters builds the set from fixed blocks plus the decoded text files, and subsetFont
 * takes such a set with the font's bytes. The HarfBuzz objects sit in owning pointers, so the
 * early returns release what was already made.
 */
#include "app/FontSubset.h"

#include <hb-subset.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace zq::app {

namespace {

// The C release function is a template argument, so the deleter has no state to set up or pass
// along.
template <class T, void (*Free)(T*)> struct HbDeleter
{
    void operator()(T* p) const { Free(p); }
};
using Blob = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using Input = std::unique_ptr<hb_subset_input_t, HbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;

// Decodes UTF-8, skipping what is not (a picture's bytes read as text give nothing but noise).
void addCharacters(const std::string& text, std::set<char32_t>& out)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, and 0 marks a byte that cannot start one. For
        // the euro sign E2 82 AC the length is 3, the mask 0x7F >> 3 keeps 2, and the two
        // following bytes bring it to 0x82 and then 0x20AC.
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) {
            ++i;
            continue;
        }
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            ok = ok && (t >> 6) == 2;
            c = (c << 6) | (t & 0x3F);
        }
        if (ok && c >= 0x20)
            out.insert(c);
        // After a broken sequence only one byte is skipped, so a valid character that starts
        // inside it is still found.
        i += ok ? n : 1;
    }
}

} // namespace

std::vector<char> subsetFont(const std::vector<char>& font, const std::set<char32_t>& characters)
{
    // Read-only mode makes the blob point into font without a copy, so font must stay unchanged
    // until the cut is done.
    Blob blob(hb_blob_create_or_fail(font.data(), static_cast<unsigned int>(font.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr));
    if (!blob)
        return {};
    Face face(hb_face_create(blob.get(), 0));
    Input input(hb_subset_input_create_or_fail());
    if (!face || !input)
        return {};
    // The set belongs to the input and is not released here.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (char32_t c : characters)
        hb_set_add(unicodes, c);
    Face cut(hb_subset_or_fail(face.get(), input.get()));
    if (!cut)
        return {};
    Blob bytes(hb_face_reference_blob(cut.get()));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    // The data pointer lives only as long as the blob, hence the copy.
    return std::vector<char>(data, data + length);
}

std::set<char32_t> questCharacters(const std::filesystem::path& questDir)
{
    std::set<char32_t> out;
    const std::pair<char32_t, char32_t> blocks[] = {
        {0x20, 0x7E},     {0xA0, 0x17F},    {0x400, 0x52F},   {0x2000, 0x206F},
        {0x20A0, 0x20CF}, {0x2100, 0x214F}, {0x2190, 0x21FF}, {0xFFFD, 0xFFFD}};
    for (auto [from, to] : blocks)
        for (char32_t c = from; c <= to; ++c)
            out.insert(c);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(questDir)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".json" && ext != ".txt" && ext != ".md"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        addCharacters(std::string(std::istreambuf_iterator<char>(in), {}), out);
    }
    return out;
}

} // namespace zq::app
