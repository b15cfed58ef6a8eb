#pragma once
// Runs the demo scene: the buttons' operations and the HUD's texts and bar. Public so
// tests can press the buttons' operations directly.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::demo {

// Writes the contacts of the body it sits on to the diagnostic log and counts them on
// the director.
class ContactNotes : public Component {
  public:
    void onContactBegin(const Contact2D& c) override;
    void onContactEnd(const Contact2D& c) override;
    void onTriggerEnter(const Contact2D& c) override;
};

class DemoDirector : public Component {
  public:
    static DemoDirector* in(const Scene& scene);

    // DemoLaunch: the kinematic puck becomes dynamic and gets kLaunchVelocity x mass as
    // an impulse; once only.
    void launch();
    // DemoIgnore: the crate stops colliding with the shelf it rests on; once only.
    void ignoreShelf();
    // DemoDrop: one more ball from the top, a little further right each time.
    void drop();
    void showInfo(bool on);

    int contacts() const { return contacts_; }
    int goals() const { return goals_; }
    // Dynamic bodies asleep, of all dynamic bodies.
    struct Rest {
        int resting = 0;
        int bodies = 0;
    };
    Rest rest() const;
    float restShare() const;

    void update() override;

    // Set by the builder.
    Handle<Rigidbody2D> puck;
    Handle<Collider2D> crate, shelf;
    Handle<ui::Text> contactsText, goalsText, restText;
    Handle<ui::Image> restBar;
    Handle<ui::Button> launchButton, ignoreButton;
    Handle<GameObject> infoPopup;

  private:
    friend class ContactNotes;
    int contacts_ = 0;
    int goals_ = 0;
    int drops_ = 0;
};

}  // namespace engine::demo
