#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TemplateRef.h"

namespace zq {
template <class T> class TypeInfo;
}

// A question answered by solving a sliding puzzle: placed below a question step, it makes the
// board, hangs it below itself and reports the right answer once the board is complete.
class PuzzleQuest : public zq::Component
{
public:
    zq::TemplateRef<zq::GameObject> puzzlePref; // the board template, carrying an ST_PuzzleDisplay
    zq::Ref<zq::GameObject> puzzle;             // the board made from it

    void start() override;
    void update() override;

    // Reports the right answer while the board is complete. No latch: the step, and this with
    // it, goes at the end of the frame in which the answer is judged.
    void CheckPuzzleComplete();

    static void describe(zq::TypeInfo<PuzzleQuest>& t);

private:
    zq::Routine puzzleInit();
    bool boardReady() const;
};
