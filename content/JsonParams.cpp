/*
 * Fills the quest description component from JSON text through ContentReader, and checks its AR
 * object as a separate step that read does not run.
 */
#include "content/JsonParams.h"

#include "content/ContentCheckError.h"
#include "content/ContentReader.h"

void JsonParams::Check() const
{
    checkArobj(arobj);
}

void JsonParams::checkArobj(const std::optional<Arobj>& arobj)
{
    // Tests presence, not content: an empty cid passes, an absent or null one does not.
    if (!arobj || !arobj->cid || !arobj->tid || !arobj->arurl)
        throw ContentCheckError("JSON error: ArObj param missing.");
}

void JsonParams::read(std::string_view json)
{
    QuestDescription d = readQuestDescription(json);
    arobj = std::move(d.arobj);
    timer = std::move(d.timer);
    pict = std::move(d.pict);
    pict1 = std::move(d.pict1);
    pict2 = std::move(d.pict2);
    pict3 = std::move(d.pict3);
    artefact = std::move(d.artefact);
}
