#pragma once

#include "platform/scene/FieldCodec.h"
#include "platform/scene/GameObject.h"
#include "platform/core/JsonValue.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq {

class ResourceStore;

// One load of content: a scene file, or a template, with every template they reach. It runs in
// two passes so that templates may refer to each other in cycles: first every object with its
// components is made (templates as soon as something names them), then every field is filled.
// Problems are collected, not thrown, so that one load reports them all; the caller decides
// (a scene with problems is not loaded). Nothing reaches a scene or the template store until
// the caller takes the roots or commits.
//
// Scene files:     {"objects": [OBJECT, ...]}
// Template files:  OBJECT (its name defaults to the file's)
// OBJECT:          {"name": "Panel", "active": true,
//                   "components": [{"type": "Button", "enabled": true, "fields": {...}}, ...],
//                   "children": [OBJECT, ...]}
// A component entry whose type is Transform or a registered kind of Transform (RectTransform)
// sets up the object's transform instead of adding a component.
class SceneLoader final : public LoadContext
{
public:
    explicit SceneLoader(ResourceStore& store);
    ~SceneLoader() override;

    // Stage 1: reads and parses a scene file (a path relative to the quest folder).
    void parseScene(const std::string& relativePath);
    // True once parseScene has read its file as JSON.
    bool sceneParsed() const { return sceneFile_ != nullptr; }
    // Stage 2: makes the scene's objects (and the templates they name, as fields are filled).
    void buildScene();
    // Stage 3: fills every field, loading templates as they are named, until none is left.
    void resolveAll();
    // The three stages at once; the roots of the scene, free-standing (nothing has run yet).
    std::vector<std::unique_ptr<GameObject>> loadScene(const std::string& relativePath);
    std::vector<std::unique_ptr<GameObject>> takeRoots() { return std::move(roots_); }

    // A template by name: the store's, or one loaded in this session (its fields are filled by
    // resolveAll). Null, with a problem at `at` when given, when there is no such template.
    GameObject* loadTemplate(std::string_view name, const JsonValue* at = nullptr);
    // Hands the templates loaded in this session to the store.
    void commit();

    const std::vector<ContentProblem>& problems() const { return problems_; }
    // What a check reports besides the problems; loading goes on regardless.
    const std::vector<ContentProblem>& warnings() const { return warnings_; }
    // Where each loaded object was written (for checks that point at objects).
    const std::unordered_map<const GameObject*, SourcePos>& objectPositions() const { return objectPos_; }
    // Where each component was written, and each field value set in the file, by component and
    // field name ("" for the component entry itself).
    using FieldPositions = std::map<std::pair<const Component*, std::string>, SourcePos>;
    const FieldPositions& fieldPositions() const { return fieldPos_; }
    // The fields, by component and name, whose value had a problem or named a template that
    // does not read: what a later check finds unset there follows from that problem.
    using FieldSet = std::set<std::pair<const Component*, std::string>>;
    const FieldSet& brokenFields() const { return brokenFields_; }
    // The files this load could not read at all (not found, or not JSON).
    const std::vector<std::string>& unreadFiles() const { return unreadFiles_; }
    // The names of the templates loaded in this session.
    std::vector<std::string> stagedTemplates() const;

    // LoadContext
    Registry& registry() override;
    void problem(const JsonValue& at, const std::string& message) override;
    GameObject* resolveObject(const JsonValue& v) override;
    Component* resolveComponent(const JsonValue& v, const TypeDesc& want) override;
    AssetCache* assets() override;
    void pushField(const std::string& name) override { fieldStack_.push_back(name); }
    void popField() override
    {
        if (!fieldStack_.empty())
            fieldStack_.pop_back();
    }

private:
    struct File
    {
        std::string name;          // relative to the quest folder, as shown in problems
        JsonValue doc;             // kept: pending fields point into it
        GameObject* root = nullptr; // template files: paths are relative to this root
        bool isTemplate = false;
    };
    struct PendingFields
    {
        File* file;
        GameObject* object;
        std::string objectPath;
        Component* component;
        const TypeDesc* type;
        const JsonValue* fields;
    };
    struct Staged
    {
        std::unique_ptr<GameObject> root; // null when the file could not be read
    };

    File* readFile(const std::string& relativePath);
    std::unique_ptr<GameObject> buildObject(File& f, const JsonValue& entry, const std::string& parentPath,
                                            const std::string* defaultName);
    void buildComponent(File& f, GameObject& g, const std::string& path, const JsonValue& entry, bool& haveTransform);
    void fill(const PendingFields& p);
    // Resolves a reference to an object; componentType receives "type" when allowed.
    GameObject* resolve(const JsonValue& v, const JsonValue** componentType);
    GameObject* resolvePath(const JsonValue& at, std::string_view path);
    void problemAt(const SourcePos& pos, const std::string& message);
    static SourcePos withFile(SourcePos pos, const File& f);

    ResourceStore& store_;
    std::deque<std::unique_ptr<File>> files_;
    File* sceneFile_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::string, Staged, std::less<>> staged_;
    std::deque<PendingFields> pending_;
    std::unordered_map<const GameObject*, SourcePos> objectPos_;
    FieldPositions fieldPos_;
    FieldSet brokenFields_;
    std::vector<std::string> unreadFiles_;
    bool brokenReference_ = false; // set by loadTemplate when it hands back a template that did not read
    std::vector<ContentProblem> problems_;
    std::vector<ContentProblem> warnings_;

    // What is being filled, for problems.
    File* currentFile_ = nullptr;
    std::string currentObject_;
    std::vector<std::string> fieldStack_;
};

} // namespace zq
