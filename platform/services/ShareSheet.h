#pragma once

#include "platform/scene/Engine.h"
#include "platform/services/SystemLinkOpener.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// One hand-over to the system's share sheet: the files to share (no MIME type given: the
// receiving app decides), a subject line and a message text.
struct ShareRequest
{
    std::vector<std::filesystem::path> files;
    std::string subject;
    std::string text;
};

// The debug-log line of a share: "share: NAME, ... (subject "...", text "...")".
std::string describeShare(const ShareRequest& r);

// The system's share sheet. Showing it is all the app does: what the user picks there does not
// come back.
class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    virtual void show(Engine& e, const ShareRequest& request) = 0;

    // The engine's share sheet; a recording one is installed on first use when the host gave none.
    static ShareSheet& of(Engine& e);
    static ShareSheet& install(Engine& e, std::shared_ptr<ShareSheet> sheet);
};

// Headless: keeps every request (for `expect shared`) and writes one debug-log line each.
class RecordingShareSheet : public ShareSheet
{
public:
    void show(Engine& e, const ShareRequest& request) override;
    const std::vector<ShareRequest>& shared() const { return shared_; }

private:
    std::vector<ShareRequest> shared_;
};

// The desktop: each file is opened with the desktop's default program (the link opener's
// command, started without a shell); subject and text go to the debug log, since a desktop has
// no sheet to put them in.
class DesktopShareSheet : public ShareSheet
{
public:
    // Another program than the desktop's opener is for tests; it gets the file as its one argument.
    explicit DesktopShareSheet(std::string program = "xdg-open") : opener_(std::move(program)) {}
    void show(Engine& e, const ShareRequest& request) override;

private:
    SystemLinkOpener opener_;
};

} // namespace zq
