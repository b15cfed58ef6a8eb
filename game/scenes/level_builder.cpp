#include "game/scenes/level_builder.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/art/game_art.h"
#include "game/art/worlds.h"
#include "game/audio/sound_m.h"
#include "game/common/play_area.h"
#include "game/objects/border_breaker.h"
#include "game/objects/cracked_bottles.h"
#include "game/sling/game_controller.h"
#include "game/scenes/level_scenery.h"
#include "game/scenes/piece_shapes.h"
#include "game/sling/last_shot_path.h"
#include "game/sling/skull.h"

namespace game {
namespace {

using engine::BodyType;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// Draw order inside the one sorting layer. The bands' orders (2 and 5) are the ball's
// own, set by Skull: the back band behind the ball, the front one over it.
constexpr int kOrderBackground = -100;
constexpr int kOrderSceneryProps = -20;
constexpr int kOrderGround = -10;
constexpr int kOrderTouchArea = -2;
constexpr int kOrderSlingBack = 1;
constexpr int kOrderLastPath = 2;
constexpr int kOrderBall = 3;
constexpr int kOrderSlingFront = 4;
// Over the ball, the fork and the front band (5): while the player aims, nothing of
// the sling hides the first dots of the path.
constexpr int kOrderAimDots = 6;

// The dots of the path: 0.26 m across (the dot art is 2 m at scale 1), large enough to
// read at a glance; the controller tapers the line from there to half of it.
constexpr float kDotScale = 0.13f;
constexpr float kBandWidth = 0.11f;
// Rolling on flat ground never stops in Box2D without some drag on the spin.
constexpr float kBallAngularDrag = 2.5f;
constexpr float kGroundHalfWidth = 12.f;
constexpr float kBorderThickness = 1.f;  // the side walls' inner faces are the screen's edges
constexpr float kCeiling = 25.f;
// Props stand this deep in the ground, so their feet hide behind its surface.
constexpr float kPropSink = 0.06f;
constexpr float kGroundTileOverlap = 0.03f;

engine::SpritePtr sprite(const std::string& name) { return pieceSprite(name); }

GameObject* object(Scene& s, const std::string& name, Vec2 at, float rotation = 0, const std::string& tag = {}) {
    return placedObject(s, name, at, rotation, tag);
}

// --- world ---------------------------------------------------------------------

// The backdrop: as wide as the widest (16:9) screen, whatever units the art was made in.
void buildBackdrop(Scene& s, const WorldScenery& world) {
    GameObject* sky = object(s, "Background", {0, kCameraY});
    sky->transform().setPosition({0, kCameraY, 50});
    if (engine::SpritePtr bg = sprite(world.backdrop)) {
        Vec2 natural = bg->worldSize();
        const float width = kCameraHeight * 16.f / 9.f;
        sky->transform().setLocalScale({width / natural.x, kCameraHeight / natural.y, 1});
        paint(*sky, world.backdrop, kOrderBackground);
    }
}

// Tiles side by side, each drawn a little wider than its step: where a tile edge falls
// between two screen pixels, the overlap keeps the sky from showing through the seam.
void paintGround(GameObject& ground, const WorldScenery& world) {
    engine::SpritePtr tile = sprite(world.ground);
    if (!tile) return;
    const float w = tile->worldSize().x;
    const float overlap = (w + kGroundTileOverlap) / w;
    int k = 0;
    for (float x = -kGroundHalfWidth + w * 0.5f; x - w * 0.5f < kGroundHalfWidth; x += w, ++k) {
        GameObject* t = ground.scene().createObject("GroundTile" + std::to_string(k), &ground);
        t->transform().setLocalPosition({x, 1, 0});
        t->transform().setLocalScale({overlap, 1, 1});
        paint(*t, world.ground, kOrderGround);
    }
}

// Pictures only: the props have no colliders, so the level plays the same in every world.
void buildSceneryProps(Scene& s, const LevelDef& level, const WorldScenery& world) {
    std::vector<SceneryProp> props;
    for (const std::string& name : world.props)
        if (engine::SpritePtr art = sprite(name)) props.push_back({name, art->worldSize()});
    int k = 0;
    for (const PlacedProp& p : placeSceneryProps(level, props))
        paint(*object(s, "SceneryProp" + std::to_string(k++), {p.x, kFloorY - kPropSink}), p.art, kOrderSceneryProps);
}

void buildWorld(Scene& s, const LevelDef& level) {
    const WorldScenery& world = worldScenery(worldOfLevel(level.number));
    GameObject* cam = object(s, "Main Camera", {0, kCameraY}, 0, "MainCamera");
    cam->transform().setPosition({0, kCameraY, -10});
    auto* camera = cam->addComponent<engine::Camera>();
    camera->setOrthographicSize(kCameraHeight * 0.5f);
    camera->setBackgroundGradient(world.skyTop, world.skyBottom);

    buildBackdrop(s, world);
    GameObject* ground = object(s, "Ground", {0, kFloorY - 1});
    box(*ground, {kGroundHalfWidth * 2, 2});
    paintGround(*ground, world);
    buildSceneryProps(s, level, world);

    // The border: anything the ball touches here sends it back to the slingshot, and a
    // target bottle that reaches it breaks. The side walls stand at the screen's edges,
    // so nothing leaves the screen sideways and stays there.
    static_assert(kPlayAreaHalfWidth == kCameraHeight * 16.f / 9.f * 0.5f && kPlayAreaCentreY == kCameraY);
    const float side = kPlayAreaHalfWidth + kBorderThickness * 0.5f;
    const float bottom = kFloorY - 2.5f;
    const float wallHeight = kCeiling - bottom;
    const float wallMid = (kCeiling + bottom) * 0.5f;
    const auto border = [&](const char* name, Vec2 at, Vec2 size) {
        GameObject* o = object(s, name, at, 0, "OutOfMap");
        box(*o, size);
        o->addComponent<BorderBreaker>();
    };
    border("OutOfMapLeft", {-side, wallMid}, {kBorderThickness, wallHeight});
    border("OutOfMapRight", {side, wallMid}, {kBorderThickness, wallHeight});
    border("OutOfMapBottom", {0, bottom}, {side * 2 + kBorderThickness, 1});
    border("OutOfMapTop", {0, kCeiling}, {side * 2 + kBorderThickness, 1});
}

// --- slingshot, counters and ball --------------------------------------------------

engine::LineRenderer* band(Scene& s, const std::string& name, Vec2 tie) {
    GameObject* o = s.createObject(name);
    auto* line = o->addComponent<engine::LineRenderer>();
    line->setPositions({{tie.x, tie.y, 0}, {tie.x, tie.y, 0}});
    line->setWidth(kBandWidth);
    line->setColor(kBandColor);
    return line;
}

// The last shot's path: the aim's dot, smaller and faint, so it reads as a trace of what
// happened rather than as the aim itself (0.16 m, 11.5 px across).
constexpr float kLastPathDotScale = 0.08f;
constexpr float kLastPathDotAlpha = 0.45f;

engine::ObjectTemplate lastPathDotTemplate() {
    return {"lastShotDot", [](GameObject& dot) {
                paint(dot, "level/trajectory_dot", kOrderLastPath)->setColor(engine::Color::white(kLastPathDotAlpha));
                dot.transform().setLocalScale({kLastPathDotScale, kLastPathDotScale, 0});
            }};
}

engine::ObjectTemplate dotTemplate() {
    return {"trajectoryPoint", [](GameObject& dot) {
                paint(dot, "level/trajectory_dot", kOrderAimDots);
                dot.transform().setLocalScale({kDotScale, kDotScale, 0});
            }};
}

// How big the slingshot is drawn: its post reaches down to the ground when the rest
// point is a little above or below the painted tie height, so the slingshot stands on
// the grass instead of floating over it or sinking into it. Set higher (on a rock or a
// shelf of the level's own), it keeps its painted size.
float slingScale(Vec2 rest) {
    const float reach = (rest.y - kFloorY) / kSlingBackTie.y;
    return reach >= 0.75f && reach <= 1.35f ? reach : 1.f;
}

void buildSling(Scene& s, const LevelDef& level) {
    const Vec2 rest = level.sling.position;
    const float k = slingScale(rest);
    const Vec2 foot{rest.x, rest.y - kSlingBackTie.y * k};

    GameObject* sling = object(s, "Slingshot", foot);
    sling->transform().setLocalScale({k, k, 1});
    GameObject* back = s.createObject("SlingBack", sling);
    paint(*back, "level/sling_back", kOrderSlingBack);
    GameObject* frontArm = s.createObject("SlingFront", sling);
    paint(*frontArm, "level/sling_front", kOrderSlingFront);
    engine::LineRenderer* backBand = band(s, "catapultLineBack", foot + kSlingBackTie * k);
    engine::LineRenderer* frontBand = band(s, "catapultLineFront", foot + kSlingFrontTie * k);

    // The fork: a ball dragged down below the rest height near it is lifted back up.
    object(s, "insideCol", {rest.x, rest.y - 0.9f});

    GameObject* touch = object(s, "areTouchSpr", rest);
    engine::SpriteRenderer* touchSprite = paint(*touch, "level/touch_ring", kOrderTouchArea);
    if (engine::SpritePtr ring = sprite("level/touch_ring")) {
        const float k = level.sling.touchWidth / ring->worldSize().x;
        touch->transform().setLocalScale({k, k, 1});
    }

    GameObject* dots = s.createObject("dotsParent");

    GameObject* counters = s.createObject("GameController");
    auto* gc = counters->addComponent<GameController>();
    gc->lifeTotal = level.lifeTotal;
    gc->BottleTotal = level.BottleTotal;
    gc->dotsParent = &dots->transform();
    gc->trajectoryPointTemplate = dotTemplate();
    gc->numOfTrajectoryPoints = level.numOfTrajectoryPoints;
    gc->groundY = kFloorY;
    gc->areTouchSpr = touchSprite;
    if (const engine::ObjectTemplate* t = engine::Resources::Load("Explosion")) gc->explosionTemplate = *t;
    if (const engine::ObjectTemplate* t = engine::Resources::Load("ExplosionEffect")) gc->explosionEffectTemplate = *t;

    GameObject* ball = object(s, "Skull", rest, 0, "Skull");
    engine::Rigidbody2D* rb = body(*ball, BodyType::Kinematic);
    rb->setMass(level.launch.mass);
    rb->setGravityScale(level.launch.gravityScale);
    rb->setLinearDrag(level.launch.linearDrag);
    rb->setAngularDrag(kBallAngularDrag);
    rb->setContinuous(true);
    auto* collider = ball->addComponent<engine::CircleCollider2D>();
    collider->setRadius(kBallRadius);
    collider->setBounciness(0.25f);
    collider->setTrigger(true);
    paint(*ball, ballArtName(1), kOrderBall);
    auto* skull = ball->addComponent<Skull>();
    skull->cpoint = level.cpoint();
    skull->magMultiplier = level.launch.magMultiplier;
    skull->catapultLineFront = frontBand;
    skull->catapultLineBack = backBand;
    ball->addComponent<LastShotPath>()->dotTemplate = lastPathDotTemplate();
}

// --- the level's objects -------------------------------------------------------

BuiltPieces buildObjects(Scene& s, const LevelDef& level) {
    BuiltPieces built;
    for (const PieceKind* kind : kindsInBuildOrder()) kind->build(s, level, built.listOf(*kind));
    return built;
}

}  // namespace

std::vector<engine::GameObject*> levelPieces(const engine::Scene& scene, std::string_view type) {
    std::vector<std::pair<int, engine::GameObject*>> found;
    for (LevelPiece* p : scene.findObjectsOfType<LevelPiece>())
        if (p->type == type) found.emplace_back(p->index, &p->gameObject());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::GameObject*> out;
    for (auto& [index, o] : found) out.push_back(o);
    return out;
}

void LevelBuilder::addStage(Stage stage) { stages_.push_back(std::move(stage)); }

void LevelBuilder::addStage(LevelStage stage) {
    stages_.push_back([stage = std::move(stage)](Scene& s, const LevelDef& level, const BuiltPieces&) { stage(s, level); });
}

void LevelBuilder::build(engine::Scene& scene, const LevelDef& level) const {
    engine::Scene::BuildScope scope(scene);
    buildWorld(scene, level);
    createSoundM(scene);
    buildSling(scene, level);
    const BuiltPieces built = buildObjects(scene, level);
    for (const Stage& stage : stages_) stage(scene, level, built);
    // Room for what the level's pieces can break into, made by the scene and the world
    // once the level's first frame has run, whatever order its start hooks run in.
    keepRoomForBreaks(scene, breakFigures(level));
}

}  // namespace game
