#pragma once

#include "platform/services/LinkOpener.h"

namespace zq {

// Opens links in a new browser tab (window.open, without access back to this page).
class BrowserLinkOpener : public LinkOpener
{
public:
    bool open(const std::string& link, std::string& whyNot) override;
};

} // namespace zq
