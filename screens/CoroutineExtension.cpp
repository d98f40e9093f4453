/*
 * Keeps one number per group name: starting a routine adds one, and its normal end or a call of
 * ReduceRunnersCount takes one off. GroupProcessing and count only look a name up, so asking about
 * an unknown group creates no entry.
 */
#include "screens/CoroutineExtension.h"

#include "platform/scene/Component.h"

#include <stdexcept>

using namespace zq;

std::map<std::string, std::int32_t>& CoroutineExtension::Runners()
{
    static std::map<std::string, std::int32_t> runners;
    return runners;
}

RoutineHandle CoroutineExtension::ParallelCoroutinesGroup(Routine routine, Component& parent,
                                                          const std::string& groupName)
{
    // A missing entry is created at 0, so the first start in a group gives 1.
    Runners()[groupName] += 1;
    return parent.startRoutine(DoParallel(std::move(routine), groupName));
}

// Both parameters are taken by value: they have to live as long as the wrapper, which goes on
// after its caller has returned.
Routine CoroutineExtension::DoParallel(Routine routine, std::string groupName)
{
    // Run inside this one: stopping the wrapper stops the routine, and a failure ends both
    // before the count goes down.
    co_await std::move(routine);
    Runners()[groupName] -= 1;
}

std::int32_t CoroutineExtension::ReduceRunnersCount(const std::string& routineName, Component& parent,
                                                    const std::string& groupName)
{
    parent.stopRoutine(routineName);
    auto it = Runners().find(groupName);
    if (it == Runners().end())
        throw std::out_of_range("no routine group named \"" + groupName + "\" was ever started");
    // The decrement comes after the read: a count of 2 is returned as 2 and stored as 1.
    return it->second--;
}

bool CoroutineExtension::GroupProcessing(const std::string& groupName)
{
    auto it = Runners().find(groupName);
    return it != Runners().end() && it->second > 0;
}

std::int32_t CoroutineExtension::count(const std::string& groupName)
{
    auto it = Runners().find(groupName);
    return it == Runners().end() ? 0 : it->second;
}

void CoroutineExtension::resetAll()
{
    Runners().clear();
}
