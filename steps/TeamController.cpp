/*
 * Colours the image of one referenced object red or blue, and describes that reference and the
 * method to the registry.
 */
#include "steps/TeamController.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/ui/Image.h"

using namespace zq;

void TeamController::SetTeamRed(bool red)
{
    // team must refer to an object with an Image by now; both colours are fully opaque.
    requireComponent<Image>(*team, "the image").setColor(red ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
}

void TeamController::describe(TypeInfo<TeamController>& t)
{
    t.doc("Shows a players' team colour on the image of `team`.");
    t.field("team", &TeamController::team)
        .doc("The object whose image shows the team colour.")
        .method("SetTeamRed", &TeamController::SetTeamRed);
}
