/*
 * Hands the link to the application's opener; site is read at each call, so a changed link takes
 * effect at once.
 */
#include "screens/webLinker.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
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
