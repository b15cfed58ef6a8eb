#pragma once
// How the level builder and the piece kinds make objects: a piece object marked with its
// kind and place in the file (LevelPiece), box colliders, bodies and looks drawn at a
// size in metres. Draw orders are of the one sorting layer every level uses.
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Draw orders of the pieces: scenery behind the bottles and what flies.
inline constexpr int kOrderScenery = 0;
inline constexpr int kOrderProps = 1;

engine::SpritePtr pieceSprite(const std::string& name);
// A sprite on the object itself, drawn at its painted size.
engine::SpriteRenderer* paint(engine::GameObject& o, const std::string& name, int order);
// A sprite on a child "look", stretched to `size` metres, so the object's own scale
// (and with it its colliders) stays 1.
engine::SpriteRenderer* look(engine::GameObject& o, const std::string& name, engine::Vec2 size, int order);
engine::GameObject* placedObject(engine::Scene& s, const std::string& name, engine::Vec2 at, float rotation = 0,
                                 const std::string& tag = {});
// An object of the level's file: named `name`, or type + index when that is empty
// ("shelf3"), and marked with a LevelPiece.
engine::GameObject* pieceObject(engine::Scene& s, const std::string& type, int index, const std::string& name,
                                engine::Vec2 at, float rotation = 0, const std::string& tag = {});
engine::BoxCollider2D* box(engine::GameObject& o, engine::Vec2 size, engine::Vec2 offset = {});
engine::Rigidbody2D* body(engine::GameObject& o, engine::BodyType type);

}  // namespace game
