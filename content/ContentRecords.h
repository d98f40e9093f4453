#pragma once

// The parts of augmentation content descriptions. A text or an array that a description leaves
// out is absent (no value), which is not the same as an empty one; flags and numbers left out are
// false and zero.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using ContentText = std::optional<std::string>;
template <class T> using ContentArray = std::optional<std::vector<T>>;

// The AR object a target shows.
struct Arobj
{
    ContentText cid;
    ContentText tid;
    ContentText arurl;
    ContentText thumburl;
    bool operator==(const Arobj&) const = default;
};

// One title in one language.
struct Label
{
    ContentText lang;
    ContentText title;
    bool operator==(const Label&) const = default;
};

// One message in one language.
struct Info
{
    ContentText lang;
    ContentText title;
    ContentText message;
    bool operator==(const Info&) const = default;
};

// A picture frame; a default frame must not name a main picture.
struct Pictframe
{
    bool deft = false;
    ContentText mainurl;
    ContentText logourl;
    ContentText titleurl;
    ContentArray<Label> label;
    bool operator==(const Pictframe&) const = default;
};

// A 3D augmentation: model, sound, and position and rotation values.
struct A3d
{
    ContentText a3durl;
    ContentText audiourl;
    ContentArray<float> pos;
    ContentArray<float> rot;
    bool operator==(const A3d&) const = default;
};

struct Anim
{
    ContentText animurl;
    ContentArray<float> pos;
    ContentArray<float> rot;
    bool operator==(const Anim&) const = default;
};

// A video shown on a texture.
struct Txrvideo
{
    ContentText videourl;
    ContentText bgtxrurl;
    bool operator==(const Txrvideo&) const = default;
};

struct Feedback
{
    bool gallery = false;
    ContentText email;
    bool operator==(const Feedback&) const = default;
};

struct Callback
{
    ContentText cb_email;
    bool operator==(const Callback&) const = default;
};

struct Timer
{
    ContentText minutes;
    ContentText seconds;
    bool operator==(const Timer&) const = default;
};

// A count of 3D augmentations, as text.
struct A3dCount
{
    ContentText count;
    bool operator==(const A3dCount&) const = default;
};

// A quest picture frame.
struct QuestPictframe
{
    bool deft = false;
    ContentText mainurl_upper;
    ContentText mainurl_lower;
    ContentText logourl;
    ContentText titleurl;
    ContentText map;
    ContentArray<Label> label;
    ContentArray<Info> info;
    bool operator==(const QuestPictframe&) const = default;
};

class QuestTimer
{
public:
    std::int32_t minutes() const { return minutees; }
    std::int32_t secondsCount() const { return seconds; }
    void set(std::int32_t m, std::int32_t s) { minutees = m, seconds = s; }
    bool operator==(const QuestTimer&) const = default;

private:
    std::int32_t minutees = 0;
    std::int32_t seconds = 0;
};

struct Artefact
{
    ContentText art2D;
    std::optional<A3d> art3D;
    ContentText map;
    bool operator==(const Artefact&) const = default;
};
