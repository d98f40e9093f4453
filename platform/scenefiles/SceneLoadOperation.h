#pragma once

#include "platform/core/ContentError.h"

#include <vector>

namespace zq {

// The progress of a scene loaded in the background (SceneManager::loadSceneAsync). Routines wait
// on it with waitUntil([op] { return op->isDone(); }).
class SceneLoadOperation
{
public:
    explicit SceneLoadOperation(int buildIndex) : buildIndex_(buildIndex) {}

    int buildIndex() const { return buildIndex_; }
    // 0 when requested, 1 once the scene is the current one (or the load failed).
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Done without a scene change: the content had problems (also written to the debug log).
    bool failed() const { return !problems_.empty(); }
    const std::vector<ContentProblem>& problems() const { return problems_; }

private:
    friend class SceneManager;
    int buildIndex_;
    float progress_ = 0;
    bool done_ = false;
    std::vector<ContentProblem> problems_;
};

} // namespace zq
