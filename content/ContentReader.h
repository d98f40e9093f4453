#pragma once

#include "content/AugmentationParam.h"
#include "content/ContentRecords.h"

#include <stdexcept>
#include <string>
#include <string_view>

// A description that cannot be read into its records: not JSON, not an object at the top, or a
// member of the wrong type. Names the member ("pictframe.label[1].title"; empty for the whole
// description). Nothing is filled when reading fails.
class ContentReadError : public std::runtime_error
{
public:
    ContentReadError(std::string memberPath, const std::string& message);
    const std::string& memberPath() const { return path_; }

private:
    std::string path_;
};

// The members of a quest's content description (what JsonParams holds).
struct QuestDescription
{
    std::optional<Arobj> arobj;
    std::optional<QuestTimer> timer;
    std::optional<QuestPictframe> pict;
    std::optional<QuestPictframe> pict1;
    std::optional<QuestPictframe> pict2;
    std::optional<QuestPictframe> pict3;
    std::optional<Artefact> artefact;
    bool operator==(const QuestDescription&) const = default;
};

// Reading JSON descriptions. Members are matched by name; a member left out, or null, is absent;
// members the records do not know are passed over. Texts must be JSON strings, flags true or
// false, position and rotation values numbers within the range of a 32-bit float, the quest
// timer's values whole numbers within 32 bits, parts objects and lists arrays.
AugmentationParam readAugmentationParam(std::string_view json);
QuestDescription readQuestDescription(std::string_view json);

// Reads a description of either kind and runs its check. It is a quest description when it has
// any member of a quest's own (timer, pict, pict1, pict2, pict3, artefact), otherwise a target's
// augmentation description. Throws ContentReadError when it does not read.
struct DescriptionCheck
{
    bool quest = false;
    bool passed = false;
    std::string message; // the check's message when it failed
};
DescriptionCheck checkDescription(std::string_view json);
