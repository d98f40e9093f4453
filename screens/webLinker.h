#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace zq {
template <class T> class TypeInfo;
}

// Opens its link in the browser when a button calls ToSite. The application's opener takes only
// web, mail, phone and map links, and starts no shell.
class webLinker : public zq::Component
{
public:
    std::string site;

    void ToSite();

    static void describe(zq::TypeInfo<webLinker>& t);
};
