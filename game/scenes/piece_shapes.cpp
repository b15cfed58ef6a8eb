/*
 * Small helpers that create a level piece and attach its sprite, collider and body, each returning
 * what it made for further setup. A kind usually starts from an object placed by pieceObject, then
 * adds parts to it. Sprites meant to be stretched go on a child, so scaling the picture leaves the
 * parent's colliders alone.
 */
#include "game/scenes/piece_shapes.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenes/level_builder.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

engine::SpritePtr pieceSprite(const std::string& name) { return engine::SpriteLibrary::get(name); }

engine::SpriteRenderer* paint(GameObject& o, const std::string& name, int order) {
    auto* r = o.addComponent<engine::SpriteRenderer>(name);
    r->setSortingOrder(order);
    return r;
}

engine::SpriteRenderer* look(GameObject& o, const std::string& name, Vec2 size, int order) {
    GameObject* child = o.scene().createObject(o.name() + "Look", &o);
    engine::SpriteRenderer* r = paint(*child, name, order);
    // The scale is the wanted size over the sprite's own: a 2 by 1 sprite asked to be 3 by 0.5
    // gets 1.5 by 0.5. When no sprite is found the child keeps its default scale.
    if (engine::SpritePtr s = pieceSprite(name)) {
        Vec2 natural = s->worldSize();
        child->transform().setLocalScale({size.x / natural.x, size.y / natural.y, 1});
    }
    return r;
}

GameObject* placedObject(engine::Scene& s, const std::string& name, Vec2 at, float rotation, const std::string& tag) {
    GameObject* o = s.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    o->transform().setRotation(rotation);
    if (!tag.empty()) o->setTag(tag);
    return o;
}

GameObject* pieceObject(engine::Scene& s, const std::string& type, int index, const std::string& name, Vec2 at,
                        float rotation, const std::string& tag) {
    // The fallback name uses the index passed in, which LevelPiece also receives, so the two
    // agree.
    GameObject* o = placedObject(s, name.empty() ? type + std::to_string(index) : name, at, rotation, tag);
    o->addComponent<LevelPiece>(type, index);
    return o;
}

engine::BoxCollider2D* box(GameObject& o, Vec2 size, Vec2 offset) {
    auto* c = o.addComponent<engine::BoxCollider2D>();
    c->setSize(size);
    c->setOffset(offset);
    return c;
}

engine::Rigidbody2D* body(GameObject& o, engine::BodyType type) {
    auto* rb = o.addComponent<engine::Rigidbody2D>();
    rb->setBodyType(type);
    return rb;
}

}  // namespace game
