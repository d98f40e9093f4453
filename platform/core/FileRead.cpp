/*
 * Reads a file whole with POSIX calls: open, check its kind, then append pieces of up to 64 KiB
 * until read returns 0.
 */
#include "platform/core/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zq {

std::string readRegularFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open");
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "not a regular file");
    }
    std::string bytes;
    // The size only saves reallocations; the loop decides where the file ends, even if it grows
    // meanwhile.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close may overwrite errno, so the read's error is saved first.
            int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), "cannot read");
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace zq
