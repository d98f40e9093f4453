#include "content/JsonParams.h"

#include "content/ContentCheckError.h"
#include "content/ContentReader.h"

void JsonParams::Check() const
{
    checkArobj(arobj);
}

void JsonParams::checkArobj(const std::optional<Arobj>& arobj)
{
    if (!arobj || !arobj->cid || !arobj->tid || !arobj->arurl)
        throw ContentCheckError("JSON error: ArObj param missing.");
}

void JsonParams::read(std::string_view json)
{
    // Read whole first: a description that fails leaves this one as it was.
    static_cast<QuestDescription&>(*this) = readQuestDescription(json);
}
