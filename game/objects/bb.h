#pragma once
// The shelf sound: a bottle (tagged "Bottle") that stops touching the object carrying
// this clinks once. The start of the touch is silent.
#include "engine/core/component.h"

namespace game {

class BB : public engine::Component {
public:
    void onContactBegin(const engine::Contact2D&) override {}
    void onContactEnd(const engine::Contact2D& contact) override;
};

}  // namespace game
