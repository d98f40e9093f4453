// Anchoring as a scene file writes it: each object of a table of anchors, pivots and anchored
// positions (written, written as (0, 0), or left out) is drawn where its values put it, checked
// against the drawn pixels.

#include "app/QuestRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zq::app {
namespace {

TEST(AnchoringFile, WhatTheFileWritesIsWhereTheObjectIsDrawn)
{
    struct Case
    {
        const char* what;
        const char* rect; // the RectTransform's fields (JSON members), size 40 x 40 unless given
        int r, g, b;
        int x, y;          // a pixel (from the top left) inside the object
        int outX, outY;    // one just outside it, where the background shows
    };
    const Case cases[] = {
        {"lower left corner, position left out", R"("anchorMin": [0, 0], "anchorMax": [0, 0])", 255, 0, 0, 5, 795, 25, 775},
        {"lower right corner, (0, 0) written, pivot there",
         R"("anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [0, 0])", 0, 255, 0, 365, 765,
         355, 755},
        {"top edge stretched, pivot at its top, (0, 0) written",
         R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 60])",
         0, 0, 255, 200, 55, 200, 65},
        {"upper right corner, an offset", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -70])",
         255, 255, 0, 385, 75, 395, 90},
        {"centre, pivot at the lower left, (0, 0) written", R"("pivot": [0, 0], "anchoredPosition": [0, 0])", 0, 255, 255,
         235, 365, 195, 365},
        {"left edge, pivot written, position left out", R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5])",
         255, 0, 255, 5, 400, 45, 400},
        {"bottom edge, pivot and an offset", R"("anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 100])",
         255, 128, 0, 200, 665, 200, 705},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("zq-anchoring-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "quest.json")
        << R"({"name": "Anchors", "id": "anchors", "scenes": ["scenes/Main.json"], "screenWidth": 400, "screenHeight": 800})";
    std::ostringstream scene, script;
    scene << R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)";
    script << "wait 1 frames\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string fields = c.rect;
        if (fields.find("sizeDelta") == std::string::npos)
            fields += R"(, "sizeDelta": [40, 40])";
        scene << (i ? ", " : "") << R"({"name": "Box)" << i << R"(", "components": [{"type": "RectTransform", "fields": {)"
              << fields << R"(}}, {"type": "Image", "fields": {"color": [)" << c.r / 255.0 << ", " << c.g / 255.0 << ", "
              << c.b / 255.0 << ", 1]}}]}";
        script << "# " << c.what << "\nexpect pixel " << c.x << " " << c.y << " " << c.r << " " << c.g << " " << c.b
               << " 2\n";
    }
    scene << "]}]}";
    std::ofstream(dir / "scenes/Main.json") << scene.str();
    std::ofstream(dir / "play.zqs") << script.str();

    RunOptions o;
    o.questDir = dir;
    o.script = dir / "play.zqs";
    std::ostringstream out, err;
    QuestRunner r(o, out, err);
    EXPECT_EQ(r.run(), 0) << out.str() << err.str();
    // Just outside each object the background shows: none is larger or moved past its place.
    std::ostringstream outside;
    outside << "wait 1 frames\n";
    for (const Case& c : cases)
        outside << "# " << c.what << "\nexpect pixel " << c.outX << " " << c.outY << " 112 116 120 2\n";
    std::ofstream(dir / "play.zqs") << outside.str();
    std::ostringstream out2, err2;
    QuestRunner r2(o, out2, err2);
    EXPECT_EQ(r2.run(), 0) << out2.str() << err2.str();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zq::app
