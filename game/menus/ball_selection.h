#pragma once
// One ball of the store: a button object named by its ball number ("1", "2", ...), on a
// page object under the store's page container (entry -> page -> container), with three
// children in this order:
//   0  the selected mark, shown on the chosen ball
//   1  the unselected mark
//   2  the price tag, shown while the ball is not owned; its child 0 carries the price text
//
// Ownership ("ball" + number = "isAvailable") and the chosen ball ("Ballno") live only in
// the preference store; each entry rebuilds its look from them when the home scene
// loads and puts the price of a ball not yet owned on the home screen's list, which the
// store alert reads. Ball 1 is always owned.
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class ballSelection : public engine::Component {
public:
    int Value = 0;  // price in coins
    bool isAvailable = false;
    static inline std::string thisName;  // the entry tapped last

    void awake() override;
    void onSelection();

private:
    bool owned() const;
    int ballNumber() const;
    int shownPrice() const;
    void purchase();
    // Marks `chosen` (the entry named thisName) and unmarks every other entry of every page.
    void markChosen(bool bought);
};

}  // namespace game
