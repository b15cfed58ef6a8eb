#include "game/objects/cracked_bottles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/art/game_art.h"
#include "game/common/tags.h"
#include "game/objects/bottle_breake.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// One line per bottle name the levels use; cracked_bottles.h lists them for the level designers.
const std::vector<CrackedBottleName> kCrackedBottles = {
    {"B1", "B1"},
    {"B2", "B2"},
    {"B3", "B3"},
    {"B4", "B4"},
    {"B5", "B5"},
    {"B6", "B6"},
    {"NB4", "B4"},
};

// One line per balloon tag the levels use.
const std::vector<BalloonBurst> kBalloonBursts = {
    {"BurstRed", "red"},
    {"BurstBlue", "blue"},
    {"BurstYellow", "yellow"},
};

// Shards draw over the bottles and props they fly past.
constexpr int kShardOrder = 2;
constexpr int kBurstOrder = 6;
// The traced outline is drawn in a little, so a piece lying against another does not
// snag on the antialiased rim of its picture.
constexpr float kOutlineInset = 0.88f;
constexpr size_t kMaxOutlinePoints = 8;

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Monotone chain, counter-clockwise, without collinear points.
std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (Vec2 p : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Drops the corner that adds least area until the outline fits one Box2D polygon;
// removing a corner of a convex outline keeps it convex.
void simplify(std::vector<Vec2>& hull) {
    while (hull.size() > kMaxOutlinePoints) {
        size_t n = hull.size(), best = 0;
        float least = -1;
        for (size_t i = 0; i < n; ++i) {
            float area = cross(hull[(i + n - 1) % n], hull[i], hull[(i + 1) % n]);
            if (least < 0 || area < least) least = area, best = i;
        }
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

// The outline of a shard picture in metres about its pivot, y up: the convex hull of the
// corners of its opaque pixels. Only the outermost opaque pixel at each end of a row can
// give a hull corner (every pixel between lies on the segment joining them), so those
// are the only ones taken.
std::vector<Vec2> traceOutline(const CatalogueArt& art) {
    const engine::Image& img = art.image();
    std::vector<Vec2> corners;
    auto opaque = [&img](int x, int y) { return img.pixel(x, y).a >= 128; };
    for (int y = 0; y < img.h; ++y) {
        int left = 0;
        while (left < img.w && !opaque(left, y)) ++left;
        if (left == img.w) continue;
        int right = img.w - 1;
        while (!opaque(right, y)) --right;
        for (float x : {float(left), float(right + 1)}) {
            corners.push_back({x, float(y)});
            corners.push_back({x, float(y + 1)});
        }
    }
    std::vector<Vec2> hull = convexHull(std::move(corners));
    simplify(hull);
    const Vec2 pivot{art.pivot.x * float(img.w), art.pivot.y * float(img.h)};
    const float perPixel = art.size.x / float(img.w);
    for (Vec2& p : hull) p = Vec2{p.x - pivot.x, pivot.y - p.y} * (perPixel * kOutlineInset);
    return hull;
}

struct ShardShape {
    std::string sprite;
    Vec2 offset;  // where it sat in the whole bottle
    // Shared by every shard of the look; the small square when the picture gave none.
    std::shared_ptr<const std::vector<Vec2>> outline;
};

const std::shared_ptr<const std::vector<Vec2>>& fallbackOutline() {
    static const auto square = std::make_shared<const std::vector<Vec2>>(
        std::vector<Vec2>{{-0.04f, -0.04f}, {0.04f, -0.04f}, {0.04f, 0.04f}, {-0.04f, 0.04f}});
    return square;
}

// Traced once per look and kept for the run: every break of a look shares the same.
// registerObjectResources traces every look up front, so no break pays for it (and a
// process forked after it, as the level checker's trials are, inherits the outlines).
const std::vector<ShardShape>& shardShapes(const std::string& look) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<ShardShape>> byLook;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = byLook.find(look);
    if (it != byLook.end()) return it->second;
    std::vector<ShardShape> shapes;
    for (const std::string& name : shardArtNames(look)) {
        const CatalogueArt& a = art(name);
        std::vector<Vec2> outline = traceOutline(a);
        shapes.push_back({name, a.offset,
                          engine::PolygonCollider2D::checkOutline(outline).empty()
                              ? std::make_shared<const std::vector<Vec2>>(std::move(outline))
                              : fallbackOutline()});
    }
    return byLook.emplace(look, std::move(shapes)).first->second;
}

void buildShard(GameObject& group, const ShardShape& shape, int index) {
    GameObject* shard = group.scene().createObject("Shard" + std::to_string(index), &group);
    shard->setTag(tags::shard());
    shard->transform().setLocalPosition({shape.offset.x, shape.offset.y, 0});
    shard->addComponent<engine::SpriteRenderer>(shape.sprite)->setSortingOrder(kShardOrder);
    auto* body = shard->addComponent<engine::Rigidbody2D>();
    body->setBodyType(engine::BodyType::Dynamic);
    body->setMass(kShardMass);
    body->setAngularDrag(0.5f);
    auto* collider = shard->addComponent<engine::PolygonCollider2D>();
    collider->sharePoints(shape.outline);
    collider->setFriction(0.6f);
    collider->setBounciness(0.1f);
    shard->addComponent<BottleBreake>();
}

template <class Entry>
const Entry* findEntry(const std::vector<Entry>& table, const std::string& key, std::string Entry::*field) {
    for (const Entry& e : table)
        if (e.*field == key) return &e;
    return nullptr;
}

}  // namespace

const std::vector<CrackedBottleName>& crackedBottleNames() { return kCrackedBottles; }

std::optional<std::string> crackedBottleLook(const std::string& bottleName) {
    if (const CrackedBottleName* e = findEntry(kCrackedBottles, bottleName, &CrackedBottleName::name)) return e->look;
    return std::nullopt;
}

std::string crackedBottleResource(const std::string& bottleName) { return "Cracke/" + bottleName + "C"; }

size_t crackedBottleShardCount(const std::string& look) { return shardShapes(look).size(); }

engine::ObjectTemplate crackedBottleTemplate(const std::string& bottleName, const std::string& look) {
    return {crackedBottleResource(bottleName), [&shapes = shardShapes(look)](GameObject& root) {
                root.transform().reserveChildren(1);
                GameObject* group = root.scene().createObject("Pieces", &root);
                group->transform().reserveChildren(shapes.size());
                for (size_t i = 0; i < shapes.size(); ++i) buildShard(*group, shapes[i], static_cast<int>(i));
            }};
}

const std::vector<BalloonBurst>& balloonBursts() { return kBalloonBursts; }

std::optional<std::string> balloonBurstColour(const std::string& tag) {
    if (const BalloonBurst* e = findEntry(kBalloonBursts, tag, &BalloonBurst::tag)) return e->colour;
    return std::nullopt;
}

engine::ObjectTemplate balloonBurstTemplate(const std::string& tag, const std::string& colour) {
    return {tag, [sprite = "level/balloon_pop_" + colour](GameObject& root) {
                root.addComponent<engine::SpriteRenderer>(sprite)->setSortingOrder(kBurstOrder);
            }};
}

void keepRoomForBreaks(engine::Scene& s, const BreakFigures& figures) {
    // The margin covers the few other objects play makes at once (explosions).
    constexpr size_t kMarginObjects = 32, kMarginComponents = 128;
    const size_t objects = kMarginObjects + figures.objects, components = kMarginComponents + figures.components;
    const size_t bodies = kMarginObjects + figures.bodies, shards = figures.shards;
    const size_t partners = 1 + figures.partners;  // the ball and the pieces the shards ignore
    s.keepRoom(objects, components);
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current()) world->keepRoom(bodies, partners + shards);
}

void registerObjectResources(engine::Resources& resources) {
    for (const CrackedBottleName& b : kCrackedBottles) {
        shardShapes(b.look);
        resources.add(crackedBottleTemplate(b.name, b.look));
    }
    for (const BalloonBurst& b : kBalloonBursts) resources.add(balloonBurstTemplate(b.tag, b.colour));
}

}  // namespace game
