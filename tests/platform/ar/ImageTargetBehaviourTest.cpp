/*
 * Checks how a target's status handlers are registered, called and removed: by owner and member
 * function, by id, or as a lambda with an owner. The fixture holds one target, and toggle() shows
 * and hides its sign, which gives a registered handler two reports. The counts therefore tell how
 * many toggles a handler was present for.
 */
#include "ArFixture.h"

#include "platform/ar/DataSet.h"
#include "platform/ar/ObjectTracker.h"

namespace zq::test {
namespace {

using S = TrackingStatus;

// Listens the way a quest step does: through a member function, unregistered in its destroy hook.
class Listener : public Component
{
public:
    // Must be set before listen() or stop(), which use it unchecked.
    ImageTargetBehaviour* target = nullptr;
    std::vector<StatusChangeResult> got;
    // False leaves the handler registered when the object dies, true removes it in the destroy
    // hook; the target has to cope with both.
    bool unregisterOnDestroy = false;

    // Object and member function together identify the registration, so stop() needs no id.
    void listen() { target->registerOnStatusChanged(*this, &Listener::onStatus); }
    bool stop() { return target->unregisterOnStatusChanged(*this, &Listener::onStatus); }
    void onDestroy() override
    {
        if (unregisterOnDestroy)
            stop();
    }

private:
    void onStatus(const StatusChangeResult& r) { got.push_back(r); }
};

class ImageTargetBehaviourTest : public ArFixture
{
protected:
    void SetUp() override
    {
        engine.frame();
        target = dataSetWith({"Sign"}).trackables().at(0);
    }
    Listener& listener(const std::string& name)
    {
        auto& l = engine.scene().createObject(name).addComponent<Listener>();
        l.target = target;
        l.listen();
        return l;
    }
    void toggle()
    {
        ar.recogniser.showSign("Sign");
        // Each half needs a frame of its own: a sign shown and hidden between two frames would
        // cause no report.
        engine.frame();
        ar.recogniser.hideSign("Sign");
        engine.frame();
    }

    ImageTargetBehaviour* target = nullptr;
};

TEST_F(ImageTargetBehaviourTest, MemberHandlersUnregisterPerOwner)
{
    Listener& a = listener("A");
    Listener& b = listener("B");
    toggle();
    EXPECT_TRUE(a.stop());
    EXPECT_FALSE(a.stop()) << "already gone";
    toggle();
    // Both come from the first toggle; b stays registered for the second and ends with four.
    EXPECT_EQ(a.got.size(), 2u);
    EXPECT_EQ(b.got, (std::vector<StatusChangeResult>{{S::NoPose, S::Tracked},
                                                      {S::Tracked, S::NoPose},
                                                      {S::NoPose, S::Tracked},
                                                      {S::Tracked, S::NoPose}}));
}

TEST_F(ImageTargetBehaviourTest, IdHandlersUnregisterById)
{
    int calls = 0;
    HandlerId id = target->registerOnStatusChanged([&](const StatusChangeResult&) { ++calls; });
    toggle();
    EXPECT_TRUE(target->unregisterOnStatusChanged(id));
    toggle();
    EXPECT_EQ(calls, 2);
}

TEST_F(ImageTargetBehaviourTest, DestroyedOwnersAreNeverCalled)
{
    // Neither a member handler nor an owned lambda may run once the owner is gone, unregistered or
    // not (run under the address sanitizer, a call would be a use after free).
    Listener& forgetful = listener("Forgetful");
    int ownedCalls = 0;
    // The first argument ties the lambda to its owner; the lambda itself captures nothing of the
    // listener.
    target->registerOnStatusChanged(forgetful, [&](const StatusChangeResult&) { ++ownedCalls; });
    Listener& tidy = listener("Tidy");
    tidy.unregisterOnDestroy = true;
    Listener& survivor = listener("Survivor");

    forgetful.gameObject().destroy();
    tidy.gameObject().destroy();
    engine.frame();
    toggle();

    EXPECT_EQ(ownedCalls, 0);
    EXPECT_EQ(survivor.got.size(), 2u);
    // Only the survivor's handler is left: forgetful's two went with their owner, and tidy's was
    // removed in its destroy hook.
    EXPECT_EQ(target->handlerCount(), 1u);
}

TEST_F(ImageTargetBehaviourTest, HandlersMayChangeTheListWhileCalled)
{
    std::vector<std::string> calls;
    HandlerId first = 0;
    // Captured by reference, first holds the real id by the time a report arrives, since
    // registering calls nothing.
    first = target->registerOnStatusChanged([&](const StatusChangeResult&) {
        calls.push_back("first");
        // The handler goes on running after removing itself, so its closure has to outlive the
        // call.
        target->unregisterOnStatusChanged(first);
        target->registerOnStatusChanged([&](const StatusChangeResult&) { calls.push_back("added"); });
    });
    target->registerOnStatusChanged([&](const StatusChangeResult&) {
        calls.push_back("second");
        throw std::runtime_error("handler broke");
    });
    toggle();
    // Showing the sign calls first and second, while the newly added handler waits for the next
    // report. Hiding it calls second and added: the exception from second is logged and does not
    // keep the handler after it from running.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "added"}));
    EXPECT_TRUE(logContains("handler broke"));
}

} // namespace
} // namespace zq::test
