/*
 * Passes the link set in the scene to the application service; site is read at each call, so a
 * changed link takes effect with the next press.
 */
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
    t.doc("Opens its link in the browser when a button calls ToSite.");
    t.field("site", &webLinker::site)
        .doc("The link opened in the browser.")
        .method("ToSite", &webLinker::ToSite);
}
