// Instantiating a 50-object template into the scene and destroying the copy in the same frame,
// per object (the frame's own fixed cost over a scene of 500 other objects included).

#include "platform/core/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zq;

namespace {

// A part of the template with the usual kinds of fields: a plain value, a text and a reference
// into the tree (remapped in each copy).
class Part : public Component
{
public:
    int hits = 0;
    std::string label = "part";
    Ref<GameObject> owner;
    void update() override { ++hits; }
    static void describe(TypeInfo<Part>& t)
    {
        t.field("hits", &Part::hits).field("label", &Part::label).field("owner", &Part::owner);
    }
};

// 1 root, 7 children, 6 grandchildren each: 50 objects.
std::unique_ptr<GameObject> makeTemplate()
{
    auto root = std::make_unique<GameObject>("Enemy");
    GameObject* r = root.get();
    r->addComponent<Part>().owner = r;
    for (int i = 0; i < 7; ++i) {
        GameObject& c = r->adoptChild(std::make_unique<GameObject>("Limb" + std::to_string(i)));
        c.addComponent<Part>().owner = r;
        c.transform().setLocalPosition({float(i), 0, 0});
        for (int j = 0; j < 6; ++j) {
            GameObject& g = c.adoptChild(std::make_unique<GameObject>("Joint" + std::to_string(j)));
            g.addComponent<Part>().owner = r;
        }
    }
    return root;
}

void BM_InstantiateAndDestroy(benchmark::State& state)
{
    Engine engine(std::make_unique<FixedStepClock>(30));
    engine.log().setSink(nullptr);
    engine.registry().component<Part, Component>("Part");
    auto tpl = makeTemplate();
    // A scene that is not empty, so that the copy joins a tree of some size.
    for (int i = 0; i < 500; ++i)
        engine.scene().createObject("Other" + std::to_string(i));
    Scene& scene = engine.scene();
    for (auto _ : state) {
        GameObject& copy = scene.instantiate(*tpl);
        benchmark::DoNotOptimize(&copy);
        copy.destroy();
        engine.frame(); // the copy starts, updates once and goes at the end of the frame
    }
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations() * 50),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_InstantiateAndDestroy);

BENCHMARK_MAIN();
