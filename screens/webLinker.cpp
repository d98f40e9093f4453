#include "screens/webLinker.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/services/Application.h"

using namespace zq;

void webLinker::ToSite()
{
    Application::of(engine()).openURL(site);
}

void webLinker::describe(TypeInfo<webLinker>& t)
{
    t.field("site", &webLinker::site).method("ToSite", &webLinker::ToSite);
}
