/*
 * Checks the reading of JSON descriptions and the rules applied to them afterwards. Reading turns
 * the text into optional members or throws ContentReadError with the path of the offending member.
 * Check() then works on the result and throws ContentCheckError when required members are missing
 * or parts conflict. checkDescription joins both steps: it picks the kind of description, returns
 * a failed check as a result and lets a read error through.
 */
#include "content/AugmentationParam.h"
#include "content/ContentCheckError.h"
#include "content/ContentReader.h"
#include "content/JsonParams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Holds all four members the augmentation check asks for, so cases built on it get past its first
// test. The outer braces are left to withArobj.
const char* const kArobj = R"("arobj": {"cid": "c", "tid": "t", "arurl": "u", "thumburl": "th"})";

std::string withArobj(const std::string& rest)
{
    return "{" + std::string(kArobj) + (rest.empty() ? "" : ", " + rest) + "}";
}

// The message the augmentation check fails with, or "" when it passes.
std::string augmentationCheck(const std::string& json)
{
    try {
        readAugmentationParam(json).Check();
        return "";
    } catch (const ContentCheckError& e) {
        return e.what();
    }
}

// The same text serves whether arobj as a whole or one of its required members is missing.
const std::string kArObjMissing = "JSON error: ArObj param missing.";
const std::string kPictframe = "JSON error: Pictframe param error.";
const std::string k3d = "JSON error: Texture video and 3D augmentation are present simultaneously.";
const std::string kAnim = "JSON error: Texture video and Animation are present simultaneously.";

} // namespace

TEST(ContentChecks, AugmentationCheckAppliesItsTestsInOrderAndTestsPresenceOnly)
{
    struct Case
    {
        const char* what;
        std::string json;
        std::string message;
    };
    // The order is arobj, then frame, then 3D with video, then animation with video. Cases with
    // several faults pin it: frame and 3D faults without arobj give the arobj message, and with a
    // good arobj they give the frame message. An empty text or object counts as present, null as
    // absent.
    const Case cases[] = {
        {"all parts well", withArobj(R"("pictframe": {"deft": true}, "a3d": {}, "anim": {})"), ""},
        {"four empty texts", R"({"arobj": {"cid": "", "tid": "", "arurl": "", "thumburl": ""}})", ""},
        {"no arobj", "{}", kArObjMissing},
        {"no arobj, with conflicts",
         R"({"pictframe": {"deft": true, "mainurl": "m"}, "a3d": {}, "txrvideo": {}})", kArObjMissing},
        {"no thumburl", R"({"arobj": {"cid": "c", "tid": "t", "arurl": "u"}})", kArObjMissing},
        {"null cid", R"({"arobj": {"cid": null, "tid": "t", "arurl": "u", "thumburl": "th"}})",
         kArObjMissing},
        {"default frame with a main picture", withArobj(R"("pictframe": {"deft": true, "mainurl": "m"})"),
         kPictframe},
        {"default frame with an empty main picture",
         withArobj(R"("pictframe": {"deft": true, "mainurl": ""})"), kPictframe},
        {"other frame with a main picture", withArobj(R"("pictframe": {"deft": false, "mainurl": "m"})"), ""},
        {"other frame without one", withArobj(R"("pictframe": {"deft": false})"), ""},
        {"frame error before the video conflict",
         withArobj(R"("pictframe": {"deft": true, "mainurl": "m"}, "a3d": {}, "txrvideo": {})"), kPictframe},
        {"3d and video", withArobj(R"("a3d": {}, "txrvideo": {})"), k3d},
        {"3d, animation and video", withArobj(R"("a3d": {}, "anim": {}, "txrvideo": {})"), k3d},
        {"animation and video", withArobj(R"("anim": {"animurl": ""}, "txrvideo": {"videourl": ""})"), kAnim},
        {"null parts are absent", withArobj(R"("a3d": null, "anim": null, "txrvideo": {})"), ""},
        {"empty arrays and texts",
         withArobj(R"("info": [], "link": "", "audio": "", "feedback": {"gallery": false})"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(augmentationCheck(c.json), c.message);
    }
}

TEST(ContentChecks, QuestCheckNeedsNoThumbnailAndNothingElse)
{
    JsonParams params;
    EXPECT_THROW(params.Check(), ContentCheckError);
    const char* noThumb = R"({"arobj": {"cid": "c", "tid": "t", "arurl": "u"}})";
    params.read(noThumb);
    EXPECT_NO_THROW(params.Check());
    EXPECT_EQ(augmentationCheck(noThumb), kArObjMissing) << "the same arobj fails the augmentation check";

    // This read replaces what the first one left: tid must be missing now although it was there
    // before. A timer does not make up for it.
    params.read(R"({"arobj": {"cid": "c", "arurl": "u"}, "timer": {"minutees": 5}})");
    try {
        params.Check();
        ADD_FAILURE() << "a quest without tid passed";
    } catch (const ContentCheckError& e) {
        EXPECT_EQ(e.what(), kArObjMissing);
    }
}

TEST(ContentReading, AbsentIsKeptApartFromEmpty)
{
    // Mixes members that are empty, null, left out and unknown. Empty ones must be kept as values,
    // null and missing ones must both read as absent, and an unknown member must not be an error.
    AugmentationParam p = readAugmentationParam(
        R"({"arobj": {"cid": "", "tid": "t"}, "info": [], "pictframe": {"label": [{"lang": "ru"}]},
            "a3d": {"pos": [1, 2.5, -3], "rot": null}, "link": "", "audio": null, "unknown": {"x": 1}})");
    ASSERT_TRUE(p.arobj);
    // Comparing with an optional checks presence and value at once, without a dereference that
    // would be undefined when the member is absent.
    EXPECT_EQ(p.arobj->cid, std::optional<std::string>(""));
    EXPECT_EQ(p.arobj->tid, std::optional<std::string>("t"));
    EXPECT_FALSE(p.arobj->arurl.has_value());
    ASSERT_TRUE(p.info);
    EXPECT_TRUE(p.info->empty());
    ASSERT_TRUE(p.pictframe && p.pictframe->label && p.pictframe->label->size() == 1);
    EXPECT_EQ((*p.pictframe->label)[0].lang, std::optional<std::string>("ru"));
    EXPECT_FALSE((*p.pictframe->label)[0].title.has_value());
    // A deft that is left out tests false, while an explicit null is a read error.
    EXPECT_FALSE(p.pictframe->deft);
    EXPECT_FALSE(p.pictframe->mainurl.has_value());
    ASSERT_TRUE(p.a3d);
    EXPECT_EQ(p.a3d->pos, (std::optional<std::vector<float>>({1, 2.5f, -3})));
    EXPECT_FALSE(p.a3d->rot.has_value());
    EXPECT_EQ(p.link, std::optional<std::string>(""));
    EXPECT_FALSE(p.audio.has_value());
    EXPECT_FALSE(p.anim || p.txrvideo || p.feedback || p.callback);

    QuestDescription q = readQuestDescription(
        R"({"timer": {"minutees": 90, "seconds": -5}, "pict2": {"info": [{"message": "m"}]},
            "artefact": {"art3D": {"a3durl": ""}}})");
    ASSERT_TRUE(q.timer);
    EXPECT_EQ(q.timer->minutes(), 90);
    EXPECT_EQ(q.timer->secondsCount(), -5);
    EXPECT_FALSE(q.pict || q.pict1 || q.pict3 || q.arobj);
    ASSERT_TRUE(q.pict2 && q.pict2->info);
    EXPECT_EQ((*q.pict2->info)[0].message, std::optional<std::string>("m"));
    ASSERT_TRUE(q.artefact && q.artefact->art3D);
    EXPECT_EQ(q.artefact->art3D->a3durl, std::optional<std::string>(""));
}

TEST(ContentReading, ErrorsNameTheMemberPath)
{
    // The cases keep bare pointers into these strings, which therefore have to outlive the table.
    // A number of 400 digits exceeds the largest double, about 1.8e308, so the parser itself gives
    // up and there is no member path to report.
    static const std::string hugeNumber(400, '2');
    static const std::string hugeTimer = R"({"timer": {"seconds": )" + hugeNumber + "}}";
    struct Case
    {
        const char* json;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {R"({"arobj": {"cid": 5}})", "arobj.cid", "at arobj.cid: expected a text, found a number"},
        {R"({"arobj": []})", "arobj", "at arobj: expected an object, found an array"},
        {R"({"pictframe": {"label": [{"lang": "ru"}, {"title": true}]}})", "pictframe.label[1].title",
         "at pictframe.label[1].title: expected a text, found true"},
        {R"({"pictframe": {"deft": "yes"}})", "pictframe.deft",
         "at pictframe.deft: expected true or false, found a text"},
        {R"({"pictframe": {"deft": null}})", "pictframe.deft",
         "at pictframe.deft: expected true or false, found null"},
        {R"({"a3d": {"pos": [1, "2"]}})", "a3d.pos[1]", "at a3d.pos[1]: expected a number, found a text"},
        {R"({"a3d": {"rot": [1e39]}})", "a3d.rot[0]",
         "at a3d.rot[0]: the number is out of the range of a 32-bit float"},
        {R"({"info": {"lang": "ru"}})", "info", "at info: expected an array, found an object"},
        {R"({"info": [null]})", "info[0]", "at info[0]: expected an object, found null"},
        {R"({"timer": {"minutees": 1.5}})", "timer.minutees",
         "at timer.minutees: expected a whole number, found a number"},
        {R"({"timer": {"seconds": 3000000000}})", "timer.seconds",
         "at timer.seconds: the number is out of the range of a 32-bit whole number"},
        {R"({"artefact": {"art3D": {"pos": {}}}})", "artefact.art3D.pos",
         "at artefact.art3D.pos: expected an array, found an object"},
        {"[1, 2]", "", "a description is a JSON object, found an array"},
        {"{\"arobj\": {\n  \"cid\": \"c\",,\n}}", "", "not valid JSON at line 2, column 14"},
        {"", "", "not valid JSON at line 1, column 1"},
        // A number literal past every number type of the parser, a double included (found by the
        // fuzzer).
        {hugeTimer.c_str(), "", "not valid JSON: a number is too large to read"},
        {hugeNumber.c_str(), "", "not valid JSON: a number is too large to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The reader is picked by words in the text: timer or artefact means a quest, anything
        // else an augmentation. A new case for another quest member needs one of those words or a
        // change here.
        bool quest = std::string(c.json).find("timer") != std::string::npos ||
                     std::string(c.json).find("artefact") != std::string::npos;
        try {
            if (quest)
                readQuestDescription(c.json);
            else
                readAugmentationParam(c.json);
            ADD_FAILURE() << "read without an error";
        } catch (const ContentReadError& e) {
            EXPECT_EQ(e.memberPath(), c.path);
            // Only the start of the message is compared, so text after it may vary.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message) << e.what();
        }
    }
}

TEST(ContentReading, AFailedReadLeavesTheQuestDescriptionAsItWas)
{
    JsonParams params;
    params.read(
        R"({"arobj": {"cid": "c", "tid": "t", "arurl": "u"}, "timer": {"minutees": 10, "seconds": 30}})");
    // Valid members first, a wrong one last: nothing of it may be taken.
    EXPECT_THROW(params.read(R"({"arobj": {"cid": "new"}, "timer": {"minutees": 1}, "pict": {"map": 7}})"),
                 ContentReadError);
    // Reading straight into params would show up here: arobj would hold "new" and the timer 1
    // minute, as both come before the faulty pict.
    ASSERT_TRUE(params.arobj && params.timer);
    EXPECT_EQ(params.arobj->cid, std::optional<std::string>("c"));
    EXPECT_EQ(params.timer->minutes(), 10);
    EXPECT_EQ(params.timer->secondsCount(), 30);
    EXPECT_FALSE(params.pict);
}

TEST(ContentReading, DescriptionKindFollowsTheQuestsOwnMembers)
{
    const char* noThumb = R"("arobj": {"cid": "c", "tid": "t", "arurl": "u"})";
    // The missing thumburl matters only to an augmentation. Without a quest member this text is
    // taken for one and fails; adding an empty pict3 makes it a quest, which passes.
    DescriptionCheck target = checkDescription(std::string("{") + noThumb + "}");
    EXPECT_FALSE(target.quest);
    EXPECT_FALSE(target.passed);
    EXPECT_EQ(target.message, kArObjMissing);
    DescriptionCheck quest = checkDescription(std::string("{") + noThumb + R"(, "pict3": {}})");
    EXPECT_TRUE(quest.quest);
    EXPECT_TRUE(quest.passed);
    // A read error is thrown, not returned as a check that failed.
    EXPECT_THROW(checkDescription(R"({"timer": {"minutees": "5"}})"), ContentReadError);
}

TEST(ContentReading, DamagedDescriptionsReadOrFailCleanly)
{
    // Every cut of a sample description and every byte of it changed either reads or is a read
    // error: no other failure, no crash.
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/samples/content/tower.json", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 500u);
    // True when the text reads; any failure other than a read error fails the test.
    auto reads = [](const std::string& text) {
        try {
            checkDescription(text);
            return true;
        } catch (const ContentReadError&) {
            return false;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a read error: " << e.what() << " for " << text.substr(0, 80);
            return false;
        }
    };
    int cutsThatRead = 0;
    for (size_t n = 0; n <= whole.size(); ++n)
        cutsThatRead += reads(whole.substr(0, n));
    // A cut reads only if it keeps the last closing brace. With 603 bytes and that brace at index
    // 600, the cuts of 601, 602 and 603 bytes read: 1 + (603 - 600 - 1) = 3.
    EXPECT_EQ(cutsThatRead, 1 + int(whole.size() - whole.find_last_of('}') - 1))
        << "only the whole description, with or without its trailing blanks";
    // Tries every third byte with six replacements each, among them a NUL and a lone continuation
    // byte that is not valid UTF-8. The result of reads() is ignored because either outcome is
    // fine; it reports other exceptions itself.
    for (size_t i = 0; i < whole.size(); i += 3)
        for (char c : {'"', '{', ']', '0', '\0', '\x80'}) {
            std::string damaged = whole;
            damaged[i] = c;
            reads(damaged);
        }
    // Nesting 100000 deep must end in a read error, not exhaust the stack.
    EXPECT_FALSE(reads("{\"info\": " + std::string(100000, '[') + std::string(100000, ']') + "}"));
}
