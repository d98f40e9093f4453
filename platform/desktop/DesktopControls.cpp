/*
 * Routes each window event to its receiver: the engine, the pointer, the tray's camera or the text
 * being typed. While the help shows, presses, keys and typed text stop here, but focus and close
 * events still go through. The text being typed lives in typed_, a copy taken from the focused
 * field, because the field itself changes only at the next frame. typedText() renews that copy
 * when the focus is on another field or a press has dropped typedField_, so edits must go through
 * it.
 */
#include "platform/desktop/DesktopControls.h"

#include "platform/desktop/SignTray.h"
#include "platform/desktop/SimulatedCamera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"

namespace zq {

namespace {

// The text without its last UTF-8 character.
std::string withoutLast(std::string s)
{
    // UTF-8 continuation bytes (10xxxxxx) are popped until the lead byte has gone too: for C3 A9,
    // A9 masks to 80 and the loop goes on, C3 masks to C0 and ends it. An empty text stays empty.
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80)
            break;
    }
    return s;
}

} // namespace

DesktopControls::DesktopControls(Engine& engine, SignTray& tray, SimulatedCamera* camera)
    : engine_(engine), tray_(tray), camera_(camera), pointer_(TouchScreen::of(engine))
{
}

bool DesktopControls::held(size_t i) const
{
    return camera_ && i < tray_.signs().size() && camera_->holding(tray_.signs()[i].name);
}

void DesktopControls::handle(const WindowEvent& e, const WindowLayout& layout)
{
    using K = WindowEvent::Kind;
    switch (e.kind) {
    case K::Close:
        engine_.quit();
        return;
    case K::FocusLost:
    case K::FocusGained:
        // Repeated focus events are dropped, so the engine hears only of changes; appFocused_
        // starts true, so a first FocusGained does nothing.
        if (appFocused_ != (e.kind == K::FocusGained)) {
            appFocused_ = e.kind == K::FocusGained;
            engine_.setFocus(appFocused_);
        }
        return;
    case K::MouseDown:
        // The click is used up here and never becomes a press, so its later MouseUp finds the
        // pointer not down and is ignored.
        if (help_) {
            help_ = false;
            return;
        }
        if (layout.tray().contains(e.x, e.y)) {
            clickTray(e, layout);
            return;
        }
        if (auto p = layout.toScreen(e.x, e.y)) {
            typedField_ = nullptr; // a new press starts from what the field shows
            pointer_.press(*p);
        }
        return;
    case K::MouseMove:
        if (pointer_.down())
            pointer_.move(layout.toScreenClamped(e.x, e.y));
        return;
    case K::MouseUp:
        if (pointer_.down())
            pointer_.release(layout.toScreenClamped(e.x, e.y));
        return;
    case K::Key:
        key(e.key);
        return;
    case K::Exposed:
        return; // the window shows its picture again; nothing for the game
    case K::Text:
        // typedText() is non-null only when a field has the focus, which the dereference below
        // relies on. The whole text is sent, not just the new part.
        if (std::string* t = typedText(); t && !help_) {
            *t += e.text;
            Input::of(engine_).typeText(*pointer_.focusedField(), *t);
        }
        return;
    }
}

void DesktopControls::clickTray(const WindowEvent& e, const WindowLayout& layout)
{
    if (!camera_)
        return;
    const WindowRect& r = layout.tray();
    if (auto i = tray_.signAt(r.width, r.height, e.x - r.x, e.y - r.y)) {
        const SignTray::Sign& s = tray_.signs()[*i];
        camera_->toggle(s.name, s.picture);
    }
}

void DesktopControls::key(WindowKey k)
{
    if (k == WindowKey::Help) {
        help_ = !help_;
        return;
    }
    if (help_) {
        help_ = false;
        return;
    }
    if (typing() && (k == WindowKey::Back || k == WindowKey::Enter || k == WindowKey::Escape)) {
        typeInto(k);
        return;
    }
    // Indexed by the WindowKey's value, so the order here must follow that enum; a key past the
    // end is ignored.
    static constexpr Key keys[] = {Key::F1,     Key::F2,   Key::F3,    Key::F4,   Key::F5,  Key::F6,
                                   Key::F7,     Key::F8,   Key::F9,    Key::F10,  Key::F11, Key::F12,
                                   Key::Escape, Key::Back, Key::Enter, Key::Space};
    const auto i = static_cast<size_t>(k);
    if (i < std::size(keys))
        engine_.pressKey(keys[i]);
}

std::string* DesktopControls::typedText()
{
    GameObject* f = pointer_.focusedField();
    auto* field = f ? f->getComponent<InputField>() : nullptr;
    if (!field)
        return nullptr;
    // Copying only for a new field lets several keystrokes in one frame add up: "a" then "b" sends
    // "ab", though the field still shows neither.
    if (typedField_.get() != f) {
        typedField_ = Ref<GameObject>(f);
        typed_ = field->text();
    }
    return &typed_;
}

void DesktopControls::typeInto(WindowKey k)
{
    std::string* t = typedText();
    if (!t)
        return;
    GameObject* f = pointer_.focusedField();
    Input& in = Input::of(engine_);
    if (k == WindowKey::Back) {
        *t = withoutLast(*t);
        in.typeText(*f, *t);
    } else if (k == WindowKey::Enter) {
        // The text needs no sending here, as each edit already sent it. Escape below likewise
        // keeps what was typed.
        in.submit(*f);
        pointer_.clearFocus();
        typedField_ = nullptr;
    } else {
        pointer_.clearFocus();
        typedField_ = nullptr;
    }
}

} // namespace zq
