#pragma once

#include "platform/scene/Routine.h"

#include <cstdint>
#include <map>
#include <string>

namespace zq {
class Component;
}

// Named groups of routines: how many routines started through a group are still running, so that
// other code can wait until a group is idle. One table for the whole process; it outlives every
// scene, and a group name once used keeps its entry.
class CoroutineExtension
{
public:
    CoroutineExtension() = delete;

    // Counts the routine into the group at once, then runs it on parent inside a wrapper that
    // counts it out when it has run to its end. A routine stopped before its end (its object
    // hidden or destroyed, its component's routines stopped) or ending with a failure is never
    // counted out, and its group stays busy.
    static zq::RoutineHandle ParallelCoroutinesGroup(zq::Routine routine, zq::Component& parent,
                                                     const std::string& groupName);
    // Stops the routine started by that name on parent and counts one out of the group; returns
    // the count before. A group name never used is a failure (std::out_of_range); a count
    // already at 0 goes negative, which reads as idle.
    static std::int32_t ReduceRunnersCount(const std::string& routineName, zq::Component& parent,
                                           const std::string& groupName);
    // True when the group has an entry and its count is above 0.
    static bool GroupProcessing(const std::string& groupName);

    // The count of a group, 0 for a name never used; for look-ups and tests.
    static std::int32_t count(const std::string& groupName);
    // Forgets every group. Only for a host that starts a new game in the same process (tests).
    static void resetAll();

private:
    static zq::Routine DoParallel(zq::Routine routine, std::string groupName);
    static std::map<std::string, std::int32_t>& Runners();
};
