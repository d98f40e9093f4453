#include "app/Reference.h"

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Registry.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

namespace zq::app {

namespace {

// Defaults hold no references (a fresh value has none), so the context is never asked for one.
class DefaultsDump final : public DumpContext
{
public:
    explicit DefaultsDump(Registry& r) : r_(r) {}
    Registry& registry() override { return r_; }
    nlohmann::json objectRef(const GameObject*) override { return nullptr; }
    nlohmann::json componentRef(const Component*) override { return nullptr; }

private:
    Registry& r_;
};

// A table cell: one line, pipes escaped.
std::string cell(std::string s)
{
    std::string out;
    for (char c : s) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

const char* kindName(TypeKind k)
{
    switch (k) {
    case TypeKind::Component:
        return "Component";
    case TypeKind::Record:
        return "Record";
    case TypeKind::Object:
        return "Scene object";
    }
    return "?";
}

// A default-made value of the type, for reading its fields' defaults; null for abstract classes.
struct Sample
{
    std::unique_ptr<Component> component;
    std::shared_ptr<void> record;
    void* object = nullptr;
};

Sample sampleOf(const TypeDesc& t)
{
    Sample s;
    if (t.kind == TypeKind::Component && t.createComponent) {
        s.component = t.createComponent();
        s.object = t.fromComponent(*s.component);
    } else if (t.kind == TypeKind::Record && t.createRecord) {
        s.record = t.createRecord();
        s.object = s.record.get();
    }
    return s;
}

void writeType(std::ostream& out, Registry& r, const TypeDesc& t)
{
    out << "### `" << t.name << "`\n\n";
    out << kindName(t.kind);
    if (t.base)
        out << ", based on `" << t.base->name << "`";
    out << ". " << (t.doc.empty() ? "(No description yet.)" : t.doc) << "\n\n";
    if (!t.ownFields.empty()) {
        Sample sample = sampleOf(t);
        DefaultsDump cx(r);
        out << "| field | type | default | meaning |\n|---|---|---|---|\n";
        for (const FieldDesc& f : t.ownFields) {
            std::string def = "";
            if (sample.object)
                def = "`" + cell(f.codec->dump(f.address(sample.object), cx).dump()) + "`";
            std::string meaning = f.doc.empty() ? "(No description yet.)" : f.doc;
            if (f.state)
                meaning = "*Run-time state, not content.* " + meaning;
            if (f.secret)
                meaning += " A secret: dumps show it as REDACTED.";
            out << "| `" << f.name << "` | `" << cell(f.codec->typeName()) << "` | " << def << " | "
                << cell(meaning) << " |\n";
        }
        out << "\n";
    }
    if (!t.ownMethods.empty()) {
        out << "Scene events may call:";
        for (const MethodDesc& m : t.ownMethods)
            out << " `" << m.name << "`" << (&m == &t.ownMethods.back() ? "." : ",");
        out << "\n\n";
    }
    if (!t.ownRoutines.empty()) {
        out << "Routines started by name:";
        for (const RoutineDesc& m : t.ownRoutines)
            out << " `" << m.name << "`" << (&m == &t.ownRoutines.back() ? "." : ",");
        out << "\n\n";
    }
}

} // namespace

std::string referenceMarkdown(Registry& registry)
{
    std::ostringstream out;
    out << "# Reference of the scene types\n\n"
           "Made by `zandor reference` from the type registry: do not edit it by hand (the ctest\n"
           "`docs.reference` fails when it differs from what the code registers; run\n"
           "`zandor reference > docs/reference.md` after changing a type). Every component, record and\n"
           "enumeration that a scene file may name, grouped by the feature it belongs to, in the order\n"
           "they are registered. A field's default is the value a new component or record has before the\n"
           "scene file sets it, written as the scene file writes it. Fields marked as run-time state are\n"
           "kept by the running game; the schema marks them read-only.\n\n"
           "Which names come from the game's content format and which are the engine's own is said in\n"
           "docs/architecture.md.\n\n";
    std::vector<std::string> features;
    for (const auto& t : registry.types())
        if (std::find(features.begin(), features.end(), t->feature) == features.end())
            features.push_back(t->feature);
    for (const std::string& feature : features) {
        out << "## " << (feature.empty() ? "other" : feature) << "\n\n";
        for (const auto& t : registry.types())
            if (t->feature == feature)
                writeType(out, registry, *t);
    }
    std::vector<const EnumDesc*> enums;
    for (const auto& [type, e] : registry.enums())
        enums.push_back(&e);
    std::sort(enums.begin(), enums.end(),
              [](const EnumDesc* a, const EnumDesc* b) { return a->name < b->name; });
    out << "## Enumerations\n\nWritten by name in scene files.\n\n| enumeration | values |\n|---|---|\n";
    for (const EnumDesc* e : enums) {
        out << "| `" << e->name << "` |";
        for (const auto& [name, value] : e->values)
            out << " `" << name << "`" << (&name == &e->values.back().first ? "" : ",");
        out << " |\n";
    }
    std::string s = out.str();
    while (s.size() >= 2 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '\n')
        s.pop_back();
    return s;
}

} // namespace zq::app
