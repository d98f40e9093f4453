/*
 * Finds what a touch at a screen pixel meets and, the other way round, where an object is drawn
 * and where to press it. A touch is tried on the screen canvases from the last drawn to the first,
 * then on the canvases in the world from near to far, and only then on colliders; the first hit
 * ends the search. aimAt joins both directions: it takes a pixel from drawnPlace, sends it through
 * hitAt and accepts it only when the touch would arrive at the wanted object or its press target.
 */
#include "platform/touch/ScreenHit.h"

#include "platform/scene/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/SignView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zq {

namespace {

// Null when the object's transform is not a RectTransform, so there is no rectangle to test.
const RectTransform* rectOf(const GameObject& g) { return dynamic_cast<const RectTransform*>(&g.transform()); }

// One suitable graphic is enough. A graphic with alpha 0 does not count, so the touch goes on to
// what lies beneath.
bool takesTouches(const GameObject& g)
{
    for (const auto& c : g.components())
        if (auto* gr = dynamic_cast<const Graphic*>(c.get()))
            if (!gr->destroyPending() && gr->enabled() && gr->raycastTarget() && gr->alpha() > 0)
                return true;
    return false;
}

// The last shown object at and below g, in tree order, whose graphic holds q (a point in the space
// of the canvas object that draws it).
GameObject* topmostIn(const Transform& canvas, GameObject& g, Vec2 q)
{
    // Ends the descent for the whole subtree, not just for this object.
    if (!g.activeInHierarchy() || g.destroyPending())
        return nullptr;
    // A nested canvas that is switched off takes its subtree out as well.
    if (const Canvas* cv = g.getComponent<Canvas>(); cv && !cv->isActiveAndEnabled())
        return nullptr;
    const RectTransform* rt = rectOf(g);
    // q stays in the space of the outer canvas through the whole recursion; each rectangle is
    // brought to that space instead.
    const bool inside = rt && rectInCanvas(canvas, *rt).contains(q);
    // A scroll list shows its content only inside its own rectangle.
    const ScrollRect* s = g.getComponent<ScrollRect>();
    if (!(rt && s && s->isActiveAndEnabled() && !inside)) {
        const auto& children = g.children();
        // Later siblings lie over earlier ones and children over their parent, so the search runs
        // backwards and tries the object itself last.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (GameObject* hit = topmostIn(canvas, **it, q))
                return hit;
    }
    // The children were searched even when q lies outside g, so a child that hangs over the edge
    // can be hit; g itself needs q inside.
    return inside && takesTouches(g) ? &g : nullptr;
}

bool handlesPress(const GameObject& g)
{
    for (const auto& c : g.components()) {
        const Component* k = c.get();
        if (k->destroyPending() || !k->enabled())
            continue;
        // Transforms, graphics and canvases only place or draw. Any other enabled component makes
        // the object a press handler, so a bare image or label leaves the press to its ancestors.
        if (dynamic_cast<const Transform*>(k) || dynamic_cast<const Graphic*>(k) ||
            dynamic_cast<const Canvas*>(k))
            continue;
        return true;
    }
    return false;
}

// Walks up from the graphic that was hit to the nearest object that handles a press: a label
// inside a button gives the button. When none does, the graphic itself is returned, so the result
// is never null and a plain image still blocks what is behind it.
GameObject* pressTarget(GameObject& hit)
{
    for (GameObject* t = &hit; t; t = t->parent())
        if (handlesPress(*t))
            return t;
    return &hit;
}

// A canvas in the world as the renderer draws it: its rectangle's corners in the camera's space.
struct WorldCanvas
{
    GameObject* object;
    ArPlacement placement;
    // Mean z of the four corners in the camera's space; larger is farther away.
    float depth;
};

void collectWorldCanvases(const GameObject& g, const ArPlacement& placement, std::vector<WorldCanvas>& out)
{
    if (!g.activeInHierarchy())
        return;
    if (isWorldCanvas(g)) {
        const RectTransform* rt = rectOf(g);
        if (!g.getComponent<Canvas>()->isActiveAndEnabled() || !rt)
            return;
        Vec3 cam[4];
        if (!canvasCorners(placement, *rt, cam))
            return; // not drawn
        float depth = 0; // summed as the renderer sums it, so that ties fall the same way
        // Corners at z 2, 2, 4 and 4 add up 0.5 + 0.5 + 1 + 1 = 3.
        for (const Vec3& c : cam)
            depth += c.z / 4;
        // The hit test reads rectangles inside this canvas later, so its layout has to be current
        // by then.
        const_cast<RectTransform*>(rt)->refreshLayout();
        out.push_back({const_cast<GameObject*>(&g), placement, depth});
        return; // what is below it is drawn in it
    }
    for (const auto& ch : g.children())
        collectWorldCanvases(*ch, placement, out);
}

std::vector<WorldCanvas> worldCanvases(Engine& e)
{
    const Screen& screen = Screen::of(e);
    std::vector<WorldCanvas> out;
    forEachSeenContent(e.scene(), currentArView(e, screen.width(), screen.height()),
                       [&](const GameObject& g, const ArPlacement& p) { collectWorldCanvases(g, p, out); });
    // Drawn far to near (a stable sort, as the renderer's); touched near to far.
    std::stable_sort(out.begin(), out.end(), [](const WorldCanvas& a, const WorldCanvas& b) { return a.depth > b.depth; });
    // Reversing the list, rather than sorting it the other way, turns ties round too: of two
    // canvases at the same depth, the one drawn later, and so on top, is touched first.
    std::reverse(out.begin(), out.end());
    return out;
}

// The pixel in the space of a screen canvas object: its rectangle is stretched over the screen.
Vec2 screenToCanvas(const Screen& screen, const RectTransform& canvas, Vec2 p)
{
    const Rect r = canvas.rect();
    // For a rectangle from x = -400 to 400 on a screen 1080 pixels wide, pixel 270 gives -400 +
    // 270 * 800 / 1080 = -200.
    return {r.x + p.x * r.width / float(screen.width()), r.y + p.y * r.height / float(screen.height())};
}

// The inverse of screenToCanvas. It divides by the size of the rectangle, so the caller must rule
// out an empty one first, as drawnPlace does.
Vec2 canvasToScreen(const Screen& screen, const RectTransform& canvas, Vec2 q)
{
    const Rect r = canvas.rect();
    return {(q.x - r.x) * float(screen.width()) / r.width, (q.y - r.y) * float(screen.height()) / r.height};
}

// Where the camera's ray through pixel p meets the plane of a canvas in the world, in the canvas
// object's space; none when it runs alongside or away from it.
std::optional<Vec2> onWorldCanvas(const ArView& view, const WorldCanvas& c, Vec2 p)
{
    const Transform& t = c.object->transform();
    // The camera is the origin of its own space. Taking that origin and a point on the ray into
    // the canvas's space and subtracting them gives the ray's direction there.
    const Vec3 o = c.placement.fromCamera(t, {0, 0, 0});
    const Vec3 d = c.placement.fromCamera(t, arRay(view, p)) - o;
    if (std::fabs(d.z) < 1e-9f)
        return std::nullopt;
    // The canvas lies in the plane z = 0 of its own space, so k solves o.z + k * d.z = 0: from z =
    // -2 with d.z = 0.5 it is 4. A k of 0 or less would put the meeting point at or behind the
    // camera.
    const float k = -o.z / d.z;
    if (k <= 0)
        return std::nullopt;
    const Vec3 q = o + d * k;
    return Vec2{q.x, q.y};
}

// Where the ray (origin o, direction d, both in the collider's own space) enters its box; < 0 for
// a miss.
float enterBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi)
{
    // The stretch of the ray from t0 to t1 lies between the faces of each axis handled so far.
    // Starting t0 at 0 leaves out what is behind the origin and makes a ray that begins inside the
    // box enter at 0.
    float t0 = 0, t1 = std::numeric_limits<float>::max();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, l[3] = {lo.x, lo.y, lo.z},
                h[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        // Parallel to this pair of faces, the ray lies between them along its whole length or
        // misses the box; skipping the axis also avoids a division by almost zero.
        if (std::fabs(ds[k]) < 1e-9f) {
            if (os[k] < l[k] || os[k] > h[k])
                return -1;
            continue;
        }
        float a = (l[k] - os[k]) / ds[k], b = (h[k] - os[k]) / ds[k];
        // With a negative direction the ray meets the high face first.
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // Between the x faces from 2 to 5 and between the y faces from 6 to 8 gives t0 = 6 and t1
        // = 5: the ray has left one pair before it reaches the other.
        if (t0 > t1)
            return -1;
    }
    return t0;
}

// The smallest upright rectangle around the points. n must be at least 1, since the first point
// seeds both corners.
Rect boundsOf(const Vec2* points, int n)
{
    Vec2 lo = points[0], hi = points[0];
    for (int i = 1; i < n; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::string pixelText(Vec2 p)
{
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

} // namespace

std::optional<Vec2> pointInCanvas(Engine& engine, const GameObject& g, Vec2 screenPoint)
{
    const GameObject* canvas = drawingCanvas(g);
    const RectTransform* rt = canvas ? rectOf(*canvas) : nullptr;
    // Without a drawing canvas that has a rectangle there is no space to give the point in.
    if (!rt || !engine.sceneOrNull())
        return std::nullopt;
    const Screen& screen = Screen::of(engine);
    if (!isWorldCanvas(*canvas))
        return screenToCanvas(screen, *rt, screenPoint);
    const ArView view = currentArView(engine, screen.width(), screen.height());
    // Searching the list of drawn canvases, rather than placing this one directly, means that a
    // canvas which is not drawn gives no point.
    for (const WorldCanvas& c : worldCanvases(engine))
        if (c.object == canvas)
            return onWorldCanvas(view, c, screenPoint);
    return std::nullopt;
}

GameObject* colliderAt(Engine& engine, Vec2 screenPoint)
{
    Scene* scene = engine.sceneOrNull();
    if (!scene)
        return nullptr;
    const Screen& screen = Screen::of(engine);
    // The camera model the picture is drawn through, so that a tap meets what is drawn there.
    const ArView view = currentArView(engine, screen.width(), screen.height());
    const Vec3 dir = arRay(view, screenPoint);
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Collider* c : scene->findObjectsOfType<Collider>()) {
        GameObject& g = c->gameObject();
        // Objects under a canvas are left to the graphic search in hitAt.
        if (!c->touchable() || underCanvas(g))
            continue;
        const auto placement = ArPlacement::of(view, g);
        if (!placement)
            continue;
        const Transform& t = g.transform();
        // In the collider's own space the box is upright however the object is turned, which
        // enterBox relies on.
        const Vec3 o = placement->fromCamera(t, {0, 0, 0});
        const Vec3 d = placement->fromCamera(t, dir) - o;
        const Vec3 half = c->size() * 0.5f;
        const float enter = enterBox(o, d, c->center() - half, c->center() + half);
        // Distances along the camera's ray compare across colliders: d maps dir, so enter is in
        // units of dir whatever the collider's scale.
        if (enter >= 0 && enter < bestDistance) {
            // The comparison is strict, so of two colliders at the same distance the one found
            // first stays.
            bestDistance = enter;
            best = &g;
        }
    }
    return best;
}

ScreenHit hitAt(Engine& engine, Vec2 p)
{
    Scene* scene = engine.sceneOrNull();
    if (!scene)
        return {};
    const Screen& screen = Screen::of(engine);
    // A hit on a graphic leaves the collider null, and the last return of this function fills only
    // the collider, so a caller can tell the two kinds apart.
    auto hit = [](GameObject* graphic) { return ScreenHit{graphic, pressTarget(*graphic), nullptr}; };
    const std::vector<const GameObject*> screens = screenCanvasesInDrawingOrder(*scene);
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        auto& canvas = const_cast<GameObject&>(**it);
        auto* rt = dynamic_cast<RectTransform*>(&canvas.transform());
        if (!rt)
            continue;
        rt->refreshLayout(); // as the painter does before it reads positions through the transforms
        // An empty rectangle would map a whole row or column of pixels to one value.
        if (rt->rect().width <= 0 || rt->rect().height <= 0)
            continue;
        // A canvas in which nothing takes the touch lets it through to the next one.
        if (GameObject* g = topmostIn(*rt, canvas, screenToCanvas(screen, *rt, p)))
            return hit(g);
    }
    const ArView view = currentArView(engine, screen.width(), screen.height());
    for (const WorldCanvas& c : worldCanvases(engine))
        if (auto q = onWorldCanvas(view, c, p))
            if (GameObject* g = topmostIn(c.object->transform(), *c.object, *q))
                return hit(g);
    return {nullptr, nullptr, colliderAt(engine, p)};
}

// Gives the centre and the upright bounds of g in pixels, or nothing and the reason in why, which
// may be null. An object with a rectangle in a canvas is placed by that rectangle, others by the
// box of their collider. Being covered or off the screen is no failure here; aimAt checks that.
std::optional<DrawnPlace> drawnPlace(Engine& engine, const GameObject& g, std::string* why)
{
    auto fail = [&](const std::string& reason) -> std::optional<DrawnPlace> {
        if (why)
            *why = g.path() + " " + reason;
        return std::nullopt;
    };
    if (!g.activeInHierarchy() || g.destroyPending())
        return fail("is not shown");
    const Screen& screen = Screen::of(engine);
    const ArView view = currentArView(engine, screen.width(), screen.height());
    const GameObject* canvas = drawingCanvas(g);
    const RectTransform* rt = rectOf(g);
    if (canvas && rt) {
        // A canvas nested between g and the drawing canvas can be switched off by itself, so each
        // one on the way up is checked, the drawing canvas last.
        for (const GameObject* p = &g; p; p = p->parent()) {
            if (const Canvas* cv = p->getComponent<Canvas>(); cv && !cv->isActiveAndEnabled())
                return fail("is in a canvas that is switched off (" + p->path() + ")");
            if (p == canvas)
                break;
        }
        auto* crt = dynamic_cast<RectTransform*>(&const_cast<GameObject*>(canvas)->transform());
        // The layout must be current before the size and the rectangles are read; the size test
        // then keeps canvasToScreen from dividing by zero.
        if (crt)
            crt->refreshLayout();
        if (!crt || crt->rect().width <= 0 || crt->rect().height <= 0)
            return fail("is in a canvas of no size (" + canvas->path() + ")");
        const Rect r = rectInCanvas(*crt, *rt);
        const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
        Vec2 onScreen[4];
        Vec2 centre;
        // A canvas without a parent is taken as stretched over the screen, one with a parent as
        // placed in the world and seen through the camera.
        if (!canvas->parent()) {
            for (int i = 0; i < 4; ++i)
                onScreen[i] = canvasToScreen(screen, *crt, corners[i]);
            centre = canvasToScreen(screen, *crt, r.center());
        } else {
            const auto placement = ArPlacement::of(view, *canvas);
            if (!placement)
                return fail("is on a sign that the camera does not see");
            for (int i = 0; i < 4; ++i) {
                const Vec3 c = placement->toCamera(*crt, {corners[i].x, corners[i].y, 0});
                // One corner this near to the camera or behind it is enough to refuse the whole
                // object.
                if (c.z <= 0.01f)
                    return fail("is behind the camera");
                onScreen[i] = arProject(view, c);
            }
            // The centre is projected separately because in perspective it is not the middle of
            // the projected corners.
            centre = arProject(view, placement->toCamera(*crt, {r.center().x, r.center().y, 0}));
        }
        return DrawnPlace{centre, boundsOf(onScreen, 4)};
    }
    const Collider* col = g.getComponent<Collider>();
    if (!col)
        return fail(canvas ? "has no rectangle" : "is neither UI nor an object with a collider");
    if (!col->touchable())
        return fail("has its collider switched off");
    const auto placement = ArPlacement::of(view, g);
    if (!placement)
        return fail("is on a sign that the camera does not see");
    const Vec3 half = col->size() * 0.5f, mid = col->center();
    Vec2 onScreen[8];
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the side on each axis: i = 5 is binary 101 and gives +x, -y,
        // +z, so 0 to 7 cover all the corners.
        const Vec3 corner{mid.x + (i & 1 ? half.x : -half.x), mid.y + (i & 2 ? half.y : -half.y),
                          mid.z + (i & 4 ? half.z : -half.z)};
        const Vec3 c = placement->toCamera(g.transform(), corner);
        if (c.z <= 0.01f)
            return fail("is behind the camera");
        onScreen[i] = arProject(view, c);
    }
    return DrawnPlace{arProject(view, placement->toCamera(g.transform(), mid)), boundsOf(onScreen, 8)};
}

// Looks for a pixel where a touch would reach g and tests it by sending that touch through hitAt.
// On failure the result holds the reason and, when another object covers g, that object.
Aim aimAt(Engine& engine, const GameObject& g)
{
    std::string why;
    const auto place = drawnPlace(engine, g, &why);
    if (!place)
        return {std::nullopt, why};
    const Rect& b = place->bounds;
    if (b.width < 1 || b.height < 1)
        return {std::nullopt, g.path() + " has no size on the screen (" + std::to_string(std::lround(b.width)) +
                                  " x " + std::to_string(std::lround(b.height)) + " px)"};
    const Screen& screen = Screen::of(engine);
    const float w = float(screen.width()), h = float(screen.height());
    Vec2 c = place->centre;
    // Of an object partly off the screen a person presses the part that shows.
    const float left = std::max(b.x, 0.0f), right = std::min(b.x + b.width, w);
    // These four values are the overlap of the bounds with the screen; less than a pixel of it
    // either way counts as off the screen.
    const float bottom = std::max(b.y, 0.0f), top = std::min(b.y + b.height, h);
    if (right - left < 1 || top - bottom < 1)
        return {std::nullopt, g.path() + " is off the screen: its centre " + pixelText(c) + " is outside the " +
                                  std::to_string(screen.width()) + " x " + std::to_string(screen.height()) +
                                  " screen"};
    // The centre is kept while it is on the screen. Bounds from x = -150 to 50 have their centre
    // at -50 and show 0 to 50, so the press goes to x = 25.
    if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h)
        c = {(left + right) / 2, (bottom + top) / 2};
    const ScreenHit hit = hitAt(engine, c);
    // The same split as in drawnPlace: UI is compared by its press target, the rest by collider.
    const bool ui = drawingCanvas(g) && rectOf(g);
    if (ui) {
        // A touch on a label inside a button arrives at the button, so press targets are compared,
        // not graphics; another graphic of the same button over this pixel does not matter.
        GameObject* expected = pressTarget(const_cast<GameObject&>(g));
        if (hit.target == expected)
            return {c, {}};
        if (hit.target)
            return {std::nullopt,
                    g.path() + " is covered by " + hit.target->path() + ", which would take a touch at " + pixelText(c),
                    hit.target};
        return {std::nullopt, "nothing of " + g.path() + " takes a touch at its centre " + pixelText(c) +
                                  (hit.collider ? " (the touch goes to " + hit.collider->path() + ")" : "")};
    }
    // hitAt sets the collider only when no canvas took the touch, so a match also shows that no UI
    // covers g.
    if (hit.collider == &g)
        return {c, {}};
    if (hit.target)
        return {std::nullopt,
                g.path() + " is covered by " + hit.target->path() + ", which would take a touch at " + pixelText(c),
                hit.target};
    if (hit.collider)
        return {std::nullopt,
                g.path() + " is behind " + hit.collider->path() + ", which would take a touch at " + pixelText(c),
                hit.collider};
    // Possible because the bounds are an upright rectangle around the projected box: the middle of
    // their visible part can lie beside the box itself.
    return {std::nullopt, "the camera's ray through " + pixelText(c) + " misses " + g.path()};
}

} // namespace zq
