/*
 * Calls the listeners of an event and converts its persistent listeners to and from JSON. A
 * persistent listener is a target, a method name and one fixed argument; loading checks the name
 * against the registered class of the target, and invoke() looks it up again by name at each call.
 * Runtime listeners are plain callables and take no part in dumping or remapping. Loading reports
 * problems through its context and goes on, while failures during a call end up in the engine's
 * log.
 */
#include "platform/scene/Event.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/ValueOps.h"

namespace zq {

// This specialization has to be declared before the codec below uses ValueCodec<Event>, or the
// general template could be instantiated instead.
template <> struct ValueOps<Event>
{
    static std::string typeName() { return "Event"; }
    static void load(Event& f, const JsonValue& v, LoadContext& cx);
    static nlohmann::json dump(const Event& f, DumpContext& cx);
    static void remap(Event& f, const RemapContext& cx);
    static nlohmann::json schema(SchemaContext& cx);
};

std::shared_ptr<const FieldCodec> FieldTraits<Event>::codec()
{
    static const std::shared_ptr<const FieldCodec> c = std::make_shared<const ValueCodec<Event>>();
    return c;
}

namespace {

// The words are chosen to fit load()'s message "method X takes ... argument", as in "takes an int
// argument".
const char* argKindName(ArgKind k)
{
    switch (k) {
    case ArgKind::None: return "no";
    case ArgKind::Object: return "an object";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Text: return "a text";
    }
    return "?";
}

// The registered class whose methods a listener target offers.
const TypeDesc* targetType(Registry& reg, Object* target)
{
    // A component is looked up by its actual class, so methods registered on a derived class are
    // found too. Null means that no method can be called on the target.
    if (auto* c = dynamic_cast<Component*>(target))
        return reg.typeOf(*c);
    if (dynamic_cast<GameObject*>(target))
        return reg.find<GameObject>();
    return nullptr;
}

// Walks from the class itself up through its bases, so inherited methods are listed after its own.
std::string methodList(const TypeDesc& d)
{
    std::string s;
    for (const TypeDesc* t = &d; t; t = t->base)
        for (auto& m : t->ownMethods)
            s += (s.empty() ? "" : ", ") + m.name;
    return s.empty() ? "none" : s;
}


// An object that is neither a GameObject nor a Component, and also null, comes back unchanged.
Object* remapObject(Object* o, const RemapContext& cx)
{
    if (auto* g = dynamic_cast<GameObject*>(o))
        return cx.map(g);
    if (auto* c = dynamic_cast<Component*>(o))
        return cx.map(c);
    return o;
}

} // namespace

// Persistent listeners run first, then runtime ones, each in its own dispatch, so one that throws
// does not stop those after it.
void Event::invoke()
{
    Engine& engine = Engine::current();
    // Listeners may add or remove listeners, or destroy this event's owner: work on copies.
    const auto persistent = persistent_;
    const auto runtime = runtime_;
    for (const Listener& l : persistent) {
        // Resolved just before the call, so a target destroyed by an earlier listener is noticed
        // here.
        Object* target = l.target.get();
        auto* comp = dynamic_cast<Component*>(target);
        std::string what = "event listener " + l.method;
        // The dispatcher can only describe a component, so for a GameObject the path is put into
        // the text by hand. A target that is not a component is taken to be a GameObject.
        if (!comp && target)
            what += " on " + static_cast<GameObject*>(target)->path();
        engine.dispatch(what.c_str(), comp, [&] {
            // Thrown inside the dispatched call, so a missing target costs one log line and the
            // remaining listeners still run.
            if (!target)
                throw MissingReference("the target of " + l.method + " is " +
                                       (l.target.destroyed() ? "destroyed" : "not set"));
            const TypeDesc* d = targetType(engine.registry(), target);
            const MethodDesc* m = d ? d->method(l.method) : nullptr;
            if (!m)
                throw std::invalid_argument("no method '" + l.method + "' on the target");
            // The method takes an untyped pointer. A component goes through its class description
            // for that, because the address of a derived object can differ from that of its
            // Component base.
            void* self = comp ? d->fromComponent(*comp) : static_cast<void*>(target);
            m->invoke(self, l.arg);
        });
    }
    for (const auto& f : runtime)
        engine.dispatch("event listener", nullptr, f);
}

void ValueOps<Event>::load(Event& f, const JsonValue& v, LoadContext& cx)
{
    // A value of the wrong kind leaves f as it was.
    if (!v.isArray()) {
        cx.problem(v, std::string("expected an array of listeners, found ") + v.typeName());
        return;
    }
    Registry& reg = cx.registry();
    // Listeners are gathered here and f is replaced only at the end, so loading does not append to
    // what f held. A listener skipped with continue is dropped, and the others keep their order.
    Event out;
    for (size_t i = 0; i < v.items().size(); ++i) {
        valueops::FieldScope scope(cx, "[" + std::to_string(i) + "]");
        const JsonValue& item = v.items()[i];
        if (!item.isObject()) {
            cx.problem(item, std::string("expected a listener {\"target\", \"method\"}, found ") + item.typeName());
            continue;
        }
        // An unknown member is reported, but the listener is still loaded.
        for (const auto& m : item.members())
            if (m.key != "target" && m.key != "component" && m.key != "method" && m.key != "arg")
                cx.problem(m.keyPos, "unknown listener member '" + m.key + "'; expected target, component, method, arg");
        const JsonValue* target = item.find("target");
        const JsonValue* component = item.find("component");
        const JsonValue* method = item.find("method");
        const JsonValue* arg = item.find("arg");
        // A missing target does not drop the listener: its method is still checked, and it is
        // added with a null target. {"method": "Show"} therefore gives one problem and one
        // listener, whose call fails with MissingReference.
        if (!target)
            cx.problem(item, "a listener needs \"target\" (the object whose method is called)");
        if (!method || !method->isString()) {
            cx.problem(method ? *method : item, "a listener needs \"method\" (a method name)");
            continue;
        }
        Event::Listener l;
        l.method = method->asString();

        GameObject* obj = target ? cx.resolveObject(*target) : nullptr;
        // Without "component" the method is looked up on GameObject itself.
        const TypeDesc* type = reg.find<GameObject>();
        Object* resolved = obj;
        if (component) {
            const TypeDesc* want = component->isString() ? reg.find(component->asString()) : nullptr;
            if (!want || want->kind != TypeKind::Component) {
                cx.problem(*component, component->isString()
                                           ? "unknown component type '" + component->asString() + "'"
                                           : std::string("expected a component type name"));
                continue;
            }
            type = want;
            resolved = nullptr;
            if (obj) {
                // The first matching component in the object's order is taken. Its own class then
                // replaces the named one, so a listener that names a base class may use a method
                // of the derived class. An unregistered class falls back to the named type.
                for (auto& c : obj->components())
                    if (want->isInstance(*c)) {
                        resolved = c.get();
                        type = reg.typeOf(*c) ? reg.typeOf(*c) : want;
                        break;
                    }
                if (!resolved) {
                    cx.problem(*component, "no " + want->name + " on " + obj->path());
                    continue;
                }
            }
        }
        // Checking the name at load time reports a misspelt method with its place in the file and
        // the methods that exist, rather than at the first call.
        const MethodDesc* md = type ? type->method(l.method) : nullptr;
        if (!md) {
            cx.problem(*method, "no method '" + l.method + "' on " + (type ? type->name : std::string("the target")) +
                                    " (methods: " + (type ? methodList(*type) : std::string("none")) + ")");
            continue;
        }
        // The kind comes from the method's declaration and not from the JSON value, so the loaders
        // below check the value against what the method expects.
        l.arg.kind = md->arg;
        if (md->arg == ArgKind::None) {
            if (arg)
                cx.problem(*arg, "method " + l.method + " takes no argument");
        } else if (!arg) {
            // The listener is kept even so, and calls its method with the default value of that
            // kind.
            cx.problem(item, std::string("method ") + l.method + " takes " + argKindName(md->arg) + " argument: add \"arg\"");
        } else {
            switch (md->arg) {
            case ArgKind::Bool: ValueOps<bool>::load(l.arg.b, *arg, cx); break;
            case ArgKind::Int: ValueOps<int>::load(l.arg.i, *arg, cx); break;
            case ArgKind::Float: ValueOps<float>::load(l.arg.f, *arg, cx); break;
            case ArgKind::Text: ValueOps<std::string>::load(l.arg.text, *arg, cx); break;
            case ArgKind::Object: l.arg.object = Ref<Object>(cx.resolveObject(*arg)); break;
            case ArgKind::None: break;
            }
        }
        l.target = Ref<Object>(resolved);
        out.addPersistentListener(std::move(l));
    }
    f = std::move(out);
}

// Writes the form that load() reads. A listener whose target is gone gets a null target and no
// "component", so the class it was bound to is not kept.
nlohmann::json ValueOps<Event>::dump(const Event& f, DumpContext& cx)
{
    nlohmann::json out = nlohmann::json::array();
    for (const auto& l : f.persistentListeners()) {
        nlohmann::json j;
        Object* t = l.target.get();
        if (auto* c = dynamic_cast<Component*>(t)) {
            j["target"] = cx.objectRef(&c->gameObject());
            // The actual class is written, which may be more derived than the name the listener
            // was loaded with.
            const TypeDesc* d = cx.registry().typeOf(*c);
            j["component"] = d ? d->name : c->typeName();
        } else {
            j["target"] = t ? cx.objectRef(static_cast<GameObject*>(t)) : nlohmann::json(nullptr);
        }
        j["method"] = l.method;
        switch (l.arg.kind) {
        case ArgKind::None: break;
        case ArgKind::Bool: j["arg"] = l.arg.b; break;
        case ArgKind::Int: j["arg"] = l.arg.i; break;
        case ArgKind::Float: j["arg"] = ValueOps<float>::dump(l.arg.f, cx); break;
        case ArgKind::Text: j["arg"] = l.arg.text; break;
        case ArgKind::Object: {
            // Only GameObjects can be written as object arguments; any other object, or none,
            // becomes null.
            auto* g = dynamic_cast<GameObject*>(l.arg.object.get());
            j["arg"] = g ? cx.objectRef(g) : nlohmann::json(nullptr);
            break;
        }
        }
        out.push_back(std::move(j));
    }
    return out;
}

// Redirects targets and object arguments in place through the context's mapping. Null references
// are skipped and stay as they are.
void ValueOps<Event>::remap(Event& f, const RemapContext& cx)
{
    for (auto& l : f.persistentListeners()) {
        if (Object* t = l.target.get())
            l.target = Ref<Object>(remapObject(t, cx));
        if (Object* o = l.arg.object.get())
            l.arg.object = Ref<Object>(remapObject(o, cx));
    }
}

// Mirrors load(): the same four members, with target and method required. "arg" has no fixed type
// because that depends on the method, which only load() can check.
nlohmann::json ValueOps<Event>::schema(SchemaContext&)
{
    nlohmann::json listener = {
        {"type", "object"},
        {"properties",
         {{"target", {{"$ref", "#/$defs/ObjectRef"}}},
          {"component", {{"type", "string"}, {"description", "the registered type of the component on the target"}}},
          {"method", {{"type", "string"}}},
          {"arg", {{"description", "the fixed argument: boolean, integer, number, string or an object reference"}}}}},
        {"required", {"target", "method"}},
        {"additionalProperties", false}};
    return {{"type", "array"}, {"items", listener}};
}

} // namespace zq
