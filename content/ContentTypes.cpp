/*
 * Makes the target kinds and the quest description component known to the scene registry.
 */
#include "content/ContentTypes.h"

#include "content/JsonParams.h"
#include "content/TargetType.h"
#include "platform/scene/Registry.h"

using namespace zq;

void registerContentTypes(Registry& r)
{
    // The names are listed by hand beside their integer values, so a new TargetType enumerator
    // needs its own entry here.
    r.enumeration<TargetType>("TargetType", {{"Task", int(TargetType::Task)},
                                             {"Artefact", int(TargetType::Artefact)},
                                             {"FinalArtefact", int(TargetType::FinalArtefact)}});
    // Its description is read from JSON text (JsonParams::read), not from scene fields.
    r.component<JsonParams, Component>("JsonParams").doc =
        "a quest's content description, read from its JSON text and checked with Check";
}
