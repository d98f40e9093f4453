#pragma once

#include "content/ContentRecords.h"

// The content description of one image target.
struct AugmentationParam
{
    std::optional<Arobj> arobj; // required
    std::optional<Pictframe> pictframe;
    ContentArray<Info> info;
    std::optional<A3d> a3d; // excludes txrvideo
    std::optional<Anim> anim; // excludes txrvideo
    std::optional<Txrvideo> txrvideo;
    std::optional<Feedback> feedback;
    std::optional<Callback> callback;
    ContentText link;
    ContentText audio;

    // Throws ContentCheckError with the first rule broken, in this order: the AR object and its
    // four texts present; a default picture frame without a main picture; not both a texture
    // video and a 3D augmentation; not both a texture video and an animation. Only presence is
    // tested: empty texts and arrays pass.
    void Check() const;

    bool operator==(const AugmentationParam&) const = default;
};
