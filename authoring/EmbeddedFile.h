#pragma once

#include <cstddef>

namespace zq {

// A file built into the program (cmake/EmbedFiles.cmake writes the tables).
struct EmbeddedFile
{
    const char* path; // relative, with '/'
    const unsigned char* bytes;
    std::size_t size;
};

} // namespace zq
