/*
 * Condenses what a frame's picture depends on into 64-bit numbers, so that frames can be compared
 * without drawing them. frameSignatureParts takes the screen and the camera, then walks the
 * scene's roots: layouts are refreshed, then addObject goes down the tree, feeding addOwn and
 * addLook into a Digest. A root with an image target gets its own Digest; the rest share one.
 * Addresses are hashed as identities, so the numbers hold only within one run.
 */
#include "platform/render/FrameSignature.h"

#include "platform/ar/CameraDevice.h"
#include "platform/assets/Texture.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/media/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"


#include <string_view>

namespace zq {

namespace {

// FNV-1a over the bytes of each value.
class Digest
{
public:
    void bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    // Hashes the value's raw bytes, so a type with padding must not come here: equal values could
    // give different digests. Colours and vectors have overloads that go field by field.
    template <class T> void add(const T& v) { bytes(&v, sizeof v); }
    void add(std::string_view s)
    {
        // The length goes first so that neighbouring texts cannot run together: "ab" then "c"
        // would otherwise hash the same bytes as "a" then "bc".
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(const void* p) { add(reinterpret_cast<std::uintptr_t>(p)); }
    void add(Color c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(Vec3 v) { add(v.x), add(v.y), add(v.z); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// Adds what one enabled component shows; the first matching type decides. A type not listed adds
// nothing, so a new kind of drawn component needs a branch here.
void addLook(Digest& d, const Component& c, const Input* input)
{
    if (auto* img = dynamic_cast<const Image*>(&c)) {
        d.add(img->color());
        d.add(img->sprite().get());
        if (const auto& s = img->sprite()) {
            d.add(s->texture().get());
            d.add(s->rect().x), d.add(s->rect().y), d.add(s->rect().width), d.add(s->rect().height);
        }
    } else if (auto* raw = dynamic_cast<const RawImage*>(&c)) {
        d.add(raw->color());
        d.add(raw->texture().get());
    } else if (auto* t = dynamic_cast<const Text*>(&c)) {
        d.add(std::string_view(t->text())), d.add(t->fontSize()), d.add(t->color()), d.add(t->alignment());
    } else if (auto* r = dynamic_cast<const RichText*>(&c)) {
        d.add(std::string_view(r->text())), d.add(r->fontSize()), d.add(r->color()), d.add(r->alignment());
    } else if (auto* s = dynamic_cast<const Slider*>(&c)) {
        d.add(s->value());
    } else if (auto* f = dynamic_cast<const InputField*>(&c)) {
        d.add(std::string_view(f->text()));
    } else if (auto* b = dynamic_cast<const Button*>(&c)) {
        d.add(b->interactable());
        d.add(input && input->pressedObject() != nullptr);
    } else if (auto* cv = dynamic_cast<const Canvas*>(&c)) {
        d.add(cv->sortingOrder());
    } else if (auto* m = dynamic_cast<const MeshRenderer*>(&c)) {
        d.add(m->mesh());
        // The address alone would miss a change made inside the same material, such as a scrolled
        // texture offset.
        if (const auto& mat = m->material()) {
            d.add(mat.get()), d.add(mat->mainTexture.get()), d.add(mat->color);
            d.add(mat->mainTextureOffset.x), d.add(mat->mainTextureOffset.y);
            d.add(mat->mainTextureScale.x), d.add(mat->mainTextureScale.y);
        }
    } else if (auto* it = dynamic_cast<const ImageTargetBehaviour*>(&c)) {
        d.add(it->status()), d.add(it->width()), d.add(it->description().picture.get());
        // Content on the sign is drawn at its pose.
        d.add(it->pose().has_value());
        if (const auto& pose = it->pose()) {
            d.add(pose->position);
            d.add(pose->rotation.x), d.add(pose->rotation.y), d.add(pose->rotation.z), d.add(pose->rotation.w);
        }
    }
}

// The object's own place and look, without its children.
void addOwn(Digest& d, const GameObject& g, const Input* input)
{
    d.add(&g);
    const Transform& t = g.transform();
    // A rectangle can change size while its local transform stays the same, so the laid-out rect
    // is added too. It is read as it stands: layouts must be refreshed beforehand, which
    // objectSignature leaves to its caller.
    if (auto* rt = dynamic_cast<const RectTransform*>(&t)) {
        const Rect r = rt->rect();
        d.add(r.x), d.add(r.y), d.add(r.width), d.add(r.height);
    }
    d.add(t.localPosition());
    const Quat q = t.localRotation();
    d.add(q.x), d.add(q.y), d.add(q.z), d.add(q.w);
    d.add(t.localScale());
    for (const auto& c : g.components()) {
        // The flag is added even when off, so switching a component changes the digest, while
        // edits to a disabled one do not.
        const bool on = c->isActiveAndEnabled();
        d.add(on);
        if (on)
            addLook(d, *c, input);
    }
    // Which button is pressed is drawn as a tint on it and its children.
    if (input && input->pressedObject() == &g)
        d.add(std::uint8_t{1});
}

// The layout of every rectangle in the tree, from the topmost ones down (canvases on a sign lie
// under its plain transform).
void refreshLayouts(GameObject& g)
{
    if (!g.activeInHierarchy())
        return;
    if (auto* rt = dynamic_cast<RectTransform*>(&g.transform())) {
        rt->refreshLayout();
        return;
    }
    for (const auto& ch : g.children())
        refreshLayouts(*ch);
}

// An inactive object adds nothing, not even the end mark. With the mark, A holding B and C gives A
// B FF C FF FF, while C inside B gives A B C FF FF FF.
void addObject(Digest& d, const GameObject& g, const Input* input)
{
    if (!g.activeInHierarchy())
        return;
    addOwn(d, g, input);
    for (const auto& ch : g.children())
        addObject(d, *ch, input);
    d.add(std::uint8_t{0xFF}); // the end of the children: moving an object changes the digest
}

} // namespace

std::uint64_t objectSignature(const GameObject& g, const Input* input)
{
    Digest d;
    addObject(d, g, input);
    return d.value();
}

// Signs go in by address and value, in order, so one added, removed or reordered counts as a
// change even when rest is equal.
std::uint64_t FrameSignatureParts::whole() const
{
    Digest d;
    d.add(rest);
    for (const auto& [sign, value] : signs)
        d.add(static_cast<const void*>(sign)), d.add(value);
    return d.value();
}

std::uint64_t frameSignature(Engine& engine, FrameRenderer& renderer)
{
    return frameSignatureParts(engine, renderer).whole();
}

FrameSignatureParts frameSignatureParts(Engine& engine, FrameRenderer& renderer)
{
    FrameSignatureParts parts;
    Digest d;
    Screen& screen = Screen::of(engine);
    d.add(screen.width()), d.add(screen.height());
    auto* camera = engine.findService<CameraDevice>();
    const bool running = camera && camera->isRunning();
    d.add(running);
    // A new camera picture is a new texture (the backends give the same one while nothing moves).
    // Shown under the frame by the host, only the picture's size counts (the view's crop).
    const std::shared_ptr<const Texture> picture = renderer.cameraPicture();
    // A 640 by 480 picture followed by another non-empty one of that size adds the same bytes
    // here. Otherwise the address is added, null when there is no picture.
    if (renderer.cameraShownBelow() && picture)
        d.add(!picture->empty()), d.add(picture->width()), d.add(picture->height());
    else
        d.add(picture.get());
    Scene* scene = engine.sceneOrNull();
    if (scene) {
        const Input* input = engine.findService<Input>();
        for (const auto& root : scene->roots()) {
            // Layout is applied lazily, as the painter does first.
            refreshLayouts(*root);
            // Only a root is taken as a sign; an image target deeper in the tree counts in rest.
            // An inactive sign still gets an entry, with the value of an empty digest.
            if (root->getComponent<ImageTargetBehaviour>()) {
                Digest sign;
                addObject(sign, *root, input);
                parts.signs.emplace_back(root.get(), sign.value());
            } else {
                addObject(d, *root, input);
            }
        }
    }
    parts.rest = d.value();
    return parts;
}

} // namespace zq
