/*
 * Checks that the descriptions attached to registered types reach the people who write scene
 * files, through both the generated Markdown and the JSON schema. Two tests register the game's
 * types in a host and compare its registry with those outputs. The last one needs no host: it
 * fills a type description by hand to pin down what each doc() call applies to.
 */
#include "app/Reference.h"

#include "game/GameTypes.h"
#include "platform/host/Host.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scenefiles/SceneFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zq;

namespace {

std::unique_ptr<Host> gameHost()
{
    HostDef def;
    def.engineOnly = true;
    def.logSink = Log::Sink{};
    def.registerTypes = registerGameTypes;
    return std::make_unique<Host>(std::move(def));
}

} // namespace

// Whoever writes a scene file reads what a type and its fields mean in the reference; a type or a
// content field registered without a meaning would show there as "(No description yet.)".
TEST(Reference, EveryTypeAndContentFieldSaysWhatItMeans)
{
    auto host = gameHost();
    std::vector<std::string> missing;
    // Gathers every gap before failing, so one run lists them all. Fields marked as run-time state
    // are not skipped and need a text too.
    for (const auto& t : host->engine().registry().types()) {
        if (t->doc.empty())
            missing.push_back(t->name);
        for (const FieldDesc& f : t->ownFields)
            if (f.doc.empty())
                missing.push_back(t->name + "." + f.name);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_EQ(app::referenceMarkdown(host->engine().registry()).find("No description yet"), std::string::npos);
}

TEST(Reference, RunTimeStateIsReadOnlyInTheSchemaAndMarkedInTheReference)
{
    auto host = gameHost();
    Registry& r = host->engine().registry();
    const TypeDesc* step = r.find("iQuest");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->feature, "quest flow");
    const FieldDesc* status = step->field("m_PreviousStatus");
    const FieldDesc* picture = step->field("recognitionImage");
    // Stops the test here if either field is gone, since both pointers are dereferenced below.
    ASSERT_TRUE(status && picture);
    EXPECT_TRUE(status->state);
    EXPECT_FALSE(picture->state);

    // Held as a copy, so it does not depend on the schema object it was taken from.
    const nlohmann::json fields = sceneSchema(r)["$defs"]["component.iQuest"]["properties"]["fields"]["properties"];
    EXPECT_EQ(fields["m_PreviousStatus"].value("readOnly", false), true);
    // A content field must lack the key altogether; `readOnly: false` would fail too.
    EXPECT_FALSE(fields["recognitionImage"].contains("readOnly"));
    EXPECT_NE(fields["recognitionImage"]["description"].get<std::string>().find(picture->doc), std::string::npos);

    const std::string md = app::referenceMarkdown(r);
    EXPECT_NE(md.find("| `m_PreviousStatus` | `TrackingStatus` | `\"NO_POSE\"` | *Run-time state, not content.*"),
              std::string::npos);
}

// .doc() after a field describes the field; first, or after a method, it describes the type.
TEST(Reference, DocDescribesTheFieldBeforeItOrElseTheType)
{
    struct Sample : Component
    {
        int a = 3;
        int b = 0;
        void poke() {}
    };
    Registry r;
    TypeDesc d;
    TypeInfo<Sample> info(d, r);
    // state() does not end the field: the doc() after it still goes to `b`.
    info.doc("the type").field("a", &Sample::a).doc("field a").field("b", &Sample::b).state().doc("field b");
    // The method closes the field, so this text goes to the type and replaces "the type".
    info.method("Poke", &Sample::poke).doc("the type again");
    EXPECT_EQ(d.doc, "the type again");
    ASSERT_EQ(d.ownFields.size(), 2u);
    EXPECT_EQ(d.ownFields[0].doc, "field a");
    EXPECT_EQ(d.ownFields[1].doc, "field b");
    EXPECT_TRUE(d.ownFields[1].state);
    EXPECT_FALSE(d.ownFields[0].state);
}
