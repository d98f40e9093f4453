#pragma once

#include "platform/ar/TrackingStatus.h"
#include "platform/core/Math.h"

#include <optional>

namespace zq {

// Where a sign is, seen from the camera: metres and a rotation in the camera's frame (x to the
// right of the picture, y up, z forward along the view). The sign's own frame has x along its
// width, z up its picture and y out of its face, so content standing on the sign stands along y.
struct TargetPose
{
    Vec3 position;
    Quat rotation;
};

// What the recogniser made of one target in one frame.
struct TargetObservation
{
    TrackingStatus status = TrackingStatus::NoPose;
    // Kept through extended tracking; none when the recogniser knows no place for the sign (the
    // scripted one never does).
    std::optional<TargetPose> pose;
    // Feature matches that agreed with the pose; 0 when not measured.
    int inliers = 0;
};

} // namespace zq
