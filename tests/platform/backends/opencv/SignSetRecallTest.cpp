// Recognition on the generated test set: strong recall where a person sees the sign easily,
// (almost) no wrong reports anywhere. The normal run measures every condition on half the signs
// with two rivals each; ZQ_SIGNSET_FULL=1 measures all signs, three frames each, against all
// others (the figures in docs/recognition.md).

#include "tools/signset/SignSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace zq::signset {
namespace {

TEST(SignSetRecall, EasyConditionsAreFoundAndNothingWrongIsReported)
{
    const bool full = std::getenv("ZQ_SIGNSET_FULL") != nullptr;
    auto signs = loadSigns(std::string(ZQ_SOURCE_DIR) + "/demo/pictures/signs");
    std::vector<Row> rows =
        full ? measure(signs, conditions(), 3, 1, -1) : measure(signs, conditions(), 1, 2, 2);
    std::cout << table(rows);
    int frames = 0, wrong = 0;
    for (const Row& r : rows) {
        frames += r.frames;
        wrong += r.wrong;
        if (r.condition.noSign)
            continue;
        if (r.condition.easy)
            EXPECT_GE(r.recall(), 0.9) << r.condition.name;
        else
            EXPECT_GE(r.recall(), 0.25) << r.condition.name;
    }
    EXPECT_LE(wrong, frames / 100) << "wrong reports in " << frames << " frames";
}

} // namespace
} // namespace zq::signset
