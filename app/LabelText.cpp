#include "app/LabelText.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/FieldCodec.h"

namespace zq::app {

namespace {

// A text field dumps as a JSON string; the context is only asked for references, which a text
// field never holds.
class PlainDump : public DumpContext
{
public:
    explicit PlainDump(Registry& r) : r_(r) {}
    Registry& registry() override { return r_; }
    nlohmann::json objectRef(const GameObject*) override { return nullptr; }
    nlohmann::json componentRef(const Component*) override { return nullptr; }

private:
    Registry& r_;
};

} // namespace

std::optional<std::string> labelText(Registry& registry, const GameObject& object)
{
    PlainDump cx(registry);
    for (const auto& c : object.components()) {
        if (c->destroyPending())
            continue;
        // The field's address is taken through the class that declares it.
        for (const TypeDesc* t = registry.typeOf(*c); t; t = t->base) {
            const FieldDesc* f = nullptr;
            for (const FieldDesc& own : t->ownFields)
                if (own.name == "text")
                    f = &own;
            if (!f || !t->fromComponent)
                continue;
            nlohmann::json v = f->codec->dump(f->address(t->fromComponent(*c)), cx);
            if (v.is_string())
                return v.get<std::string>();
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> messageLogText(Engine& engine)
{
    if (GameObject* info = engine.scene().find("info"))
        return labelText(engine.registry(), *info);
    return std::nullopt;
}

} // namespace zq::app
