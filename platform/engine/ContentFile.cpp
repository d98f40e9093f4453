/*
 * Reads whole content files into memory through POSIX calls and turns each failure into a
 * ContentError. Both public readers share readRegular(), which opens the file, checks its kind on
 * the open descriptor and reads to the end, closing the descriptor before it reports a later
 * failure.
 */
#include "platform/engine/ContentFile.h"

#include "platform/engine/ContentError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zq {

void failContent(const std::string& file, const std::string& message)
{
    throw ContentError(ContentProblem{SourcePos{file, 0, 0}, "", "", message});
}

namespace {

template <class Bytes> Bytes readRegular(const std::filesystem::path& path, const std::string& shownName)
{
    const std::string shown = shownName.empty() ? path.string() : shownName;
    // Opened without blocking, so that a FIFO with no writer does not hold the open; whether it
    // is a regular file is then asked of the very file that was opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a directory, so the file is equally
        // absent.
        if (errno == ENOENT || errno == ENOTDIR)
            failContent(shown, "file not found");
        failContent(shown, std::string("cannot open file: ") + std::strerror(errno));
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failContent(shown, "not a regular file");
    }
    Bytes bytes;
    // The size is just a hint to save reallocations; the loop reads until read() returns 0, so a
    // file that has grown since is still taken up to its end.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data arrived, so it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first because close() may overwrite errno.
            int err = errno;
            ::close(fd);
            failContent(shown, std::string("cannot read file: ") + std::strerror(err));
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> readContentFile(const std::filesystem::path& path, const std::string& shown)
{
    return readRegular<std::vector<std::uint8_t>>(path, shown);
}

std::string readContentText(const std::filesystem::path& path, const std::string& shown)
{
    return readRegular<std::string>(path, shown);
}

} // namespace zq
