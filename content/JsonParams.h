#pragma once

#include "content/ContentRecords.h"
#include "platform/scene/Component.h"

#include <string_view>

// Holds a quest's content description, read from its JSON text: arobj (required), timer, pict,
// pict1, pict2, pict3 and artefact.
class JsonParams : public zq::Component, public QuestDescription
{
public:
    // Throws ContentCheckError unless the AR object is present with its cid, tid and arurl
    // (thumburl is not needed here).
    void Check() const;
    // The same rule for an AR object on its own.
    static void checkArobj(const std::optional<Arobj>& arobj);

    // Replaces the description with the one in this JSON text. A text that does not read (see
    // ContentReader) throws ContentReadError and leaves the description as it was.
    void read(std::string_view json);
};
