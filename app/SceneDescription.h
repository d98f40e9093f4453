#pragma once

#include <set>
#include <string>
#include <vector>

namespace zq {
class ArSession;
class Engine;
class GameObject;
class Scene;
} // namespace zq

namespace zq::app {

// What is on the screen now, in words, for a person playing at the prompt (`look`). Read from the
// live scene through the engine's UI types, so it needs to know nothing of the game's classes:
//
//   the panels: each shown child of a root canvas, with its shown labels, pictures, buttons (with
//     the path for `click`), input fields (the path for `type`) and sliders; a panel with nothing
//     to read is left out, and one that is a single label or button reads as that one line. A
//     canvas on a sign is one panel, described while the sign is tracked.
//   the message log, the countdown labels and the goals strip, each in its own section
//   what can be tapped: shown objects with an enabled collider outside the canvases
//   the camera (running or stopped, the torch) and the signs that can be shown to it now
//
// Hidden objects, disabled components, faded-out graphics and pictures without one (plain
// rectangles) are not mentioned. The game's own texts are quoted as they are.
//
// The buttons and input fields are numbered in the order they are listed ("[2] Button ..."), so
// that a person can click, type or long-press by number or by the label shown. A panel whose
// rectangle is still being moved by a tween (sliding in or out) is marked "(moving)": a click on
// it may do nothing yet.
class SceneDescription
{
public:
    explicit SceneDescription(Engine& engine);

    // One item a line; multi-line texts continue under their opening quote.
    const std::string& text() const { return text_; }

    // A numbered button or input field, as listed.
    struct Control
    {
        const GameObject* object;
        std::string kind;                // "Button" or "Input field"
        std::vector<std::string> labels; // the shown labels inside it (caption, placeholder)
        bool offScreen;                  // in a panel outside the screen
    };
    // Number N is controls()[N - 1].
    const std::vector<Control>& controls() const { return controls_; }

private:
    struct Item
    {
        const GameObject* object;
        std::string kind; // "Text", "Picture", "Button", ...
        std::string body;
        bool namesItsPath; // the body already says where it is (the path for click or type)
        std::vector<std::string> labels = {};
        bool numbered = false;
    };
    // What an object and the shown objects below it have to say, in the tree's order.
    struct Group
    {
        const GameObject* object;
        std::vector<Item> items;  // the object's own
        std::vector<Group> parts; // its children's, those with something to say
        size_t size() const
        {
            size_t n = items.size();
            for (const Group& p : parts)
                n += p.size();
            return n;
        }
    };

    void describePanels();
    // where: what to say of the panel's place (" (over sign X)"), or empty.
    void describePanel(const GameObject& panel, const std::string& where);
    Group collect(const GameObject& g) const;
    void emitGroup(int indent, const Group& group, bool offScreen);
    // The item's head: its number first when it is a control.
    std::string head(const Item& it, bool offScreen);
    // What to say of a panel's place and motion: " (outside the screen, moving)", or empty.
    std::string marks(const GameObject& panel) const;
    void describeMessageLog();
    void describeCountdowns();
    void describeGoals();
    void describeTouchables();
    void describeCamera();
    void describeRecognition(ArSession& session);
    void emit(int indent, const std::string& head, const std::string& body, bool wrap = false);

    Engine& engine_;
    Scene* scene_;
    // Described in a section of their own, so left out of the panels.
    std::set<const GameObject*> elsewhere_;
    std::vector<const GameObject*> countdowns_;
    std::string text_;
    std::vector<Control> controls_;
};

} // namespace zq::app
