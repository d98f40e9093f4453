/*
 * Keeps one share sheet per engine, held in a small wrapper service, and carries out its two
 * kinds. Both log a share as one line; the recording sheet also stores the request, while the
 * desktop one opens the files one by one.
 */
#include "platform/services/ShareSheet.h"


namespace zq {

namespace {

// The service slot: the sheet is an interface, so it sits in a holder of its own.
struct ShareSheetService
{
    std::shared_ptr<ShareSheet> sheet;
};

} // namespace

std::string describeShare(const ShareRequest& r)
{
    std::string files;
    // The separator comes only once something is there: /tmp/a.png and /tmp/b.png give "a.png,
    // b.png".
    for (const auto& f : r.files)
        files += (files.empty() ? "" : ", ") + f.filename().string();
    return "share: " + files + " (subject \"" + r.subject + "\", text \"" + r.text + "\")";
}

ShareSheet& ShareSheet::of(Engine& e)
{
    if (auto* s = e.findService<ShareSheetService>())
        return *s->sheet;
    return install(e, std::make_shared<RecordingShareSheet>());
}

ShareSheet& ShareSheet::install(Engine& e, std::shared_ptr<ShareSheet> sheet)
{
    auto holder = std::make_shared<ShareSheetService>();
    holder->sheet = std::move(sheet);
    return *e.installService(std::move(holder)).sheet;
}

void RecordingShareSheet::show(Engine& e, const ShareRequest& request)
{
    shared_.push_back(request);
    e.log().info(describeShare(request));
}

void DesktopShareSheet::show(Engine& e, const ShareRequest& request)
{
    e.log().info(describeShare(request));
    for (const auto& f : request.files) {
        std::string whyNot;
        // A file that cannot be opened costs a warning; the rest are still tried.
        if (!opener_.open(f.string(), whyNot))
            e.log().warning("share: " + whyNot);
    }
}

} // namespace zq
