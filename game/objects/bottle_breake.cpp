#include "game/objects/bottle_breake.h"

#include <random>

#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/tags.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Handle;

std::mt19937& pushes() {
    static std::mt19937 generator;
    return generator;
}

// Uniform over [lo, hi], both ends included.
float drawBetween(float lo, float hi) {
    std::mt19937& g = pushes();
    const double u = static_cast<double>(g() - std::mt19937::min()) /
                     static_cast<double>(std::mt19937::max() - std::mt19937::min());
    return lo + static_cast<float>((hi - lo) * u);
}

engine::Collider2D* colliderOf(const GameObject* o) { return o ? o->getComponent<engine::Collider2D>() : nullptr; }

// The objects with the tag, as findGameObjectsWithTag gives them, in one allocation.
std::vector<Handle<GameObject>> tagged(const engine::Scene& s, engine::Tag tag) {
    size_t n = 0;
    s.forEachWithTag(tag, [&n](GameObject*) { return ++n, true; });
    std::vector<Handle<GameObject>> out;
    out.reserve(n);
    s.forEachWithTag(tag, [&out](GameObject* o) { return out.emplace_back(o), true; });
    return out;
}

// The cracked bottle's root: the shard's parent's parent, or as high as it goes in a
// copy laid out flatter than that.
GameObject* crackedRoot(GameObject& shard) {
    GameObject* parent = shard.transform().parent();
    if (!parent) return &shard;
    GameObject* grand = parent->transform().parent();
    return grand ? grand : parent;
}

}  // namespace

void BottleBreake::seedPushes(uint32_t seed) { pushes().seed(seed); }

void BottleBreake::awake() {
    engine::Scene& s = scene();
    engine::Collider2D* own = colliderOf(&gameObject());

    // This shard passes through the rolling stones, the standing bottles and the other
    // shards, and the ball passes through every shard: a breaking bottle's pieces fly
    // apart without knocking anything over.
    allbottles = tagged(s, tags::bottle());
    allBreake = tagged(s, tags::shard());
    if (s.findWithTag(tags::rollerStone())) allStone = tagged(s, tags::rollerStone());
    for (const auto& stone : allStone) engine::Physics2D::IgnoreCollision(colliderOf(stone.get()), own);
    for (const auto& bottle : allbottles) engine::Physics2D::IgnoreCollision(colliderOf(bottle.get()), own);
    engine::Collider2D* ball = colliderOf(s.findWithTag(tags::ball()));
    for (const auto& shard : allBreake) {
        engine::Physics2D::IgnoreCollision(colliderOf(shard.get()), own);
        engine::Physics2D::IgnoreCollision(colliderOf(shard.get()), ball);
    }

    // A push of its own, x drawn first, then y, so a seeded run repeats exactly.
    const float x = drawBetween(-1.1f, 1.1f);
    const float y = drawBetween(0.1f, 1.1f);
    push_ = {kPush * x, kPush * y};
    if (auto* body = gameObject().getComponent<engine::Rigidbody2D>()) body->addForce(push_, engine::ForceMode::Force);
}

// What getComponent would give: components are only ever added after it, so the first
// one stays first until it goes.
engine::SpriteRenderer* BottleBreake::sprite() {
    engine::SpriteRenderer* s = sprite_.get();
    if (!s || s->isBeingDestroyed()) {
        s = gameObject().getComponent<engine::SpriteRenderer>();
        sprite_ = s;
    }
    return s;
}

void BottleBreake::update() {
    if (!isalpha) return;
    alphavalue -= kFadeStep;
    if (auto* s = sprite()) s->setColor({1, 1, 1, alphavalue});
    if (alphavalue <= 0) scene().destroy(crackedRoot(gameObject()));
}

}  // namespace game
