/*
 * Drives one ball entry of a paged shop: awake paints its marks from the saved ownership and
 * choice, and a tap either chooses an owned ball, opens a notice when coins are short, or buys.
 * Choosing and buying both end in markChosen, which goes over the entries of all pages and saves
 * the choice. The saved prefs are state the entries share, along with HomeManager's ballvalues,
 * which gains a price for an unowned entry in awake and loses it on purchase. onSelection sets
 * thisName first, since markChosen finds the chosen entry by it.
 */
#include "game/menus/ball_selection.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/sound_m.h"
#include "game/common/pref_keys.h"
#include "game/menus/home_manager.h"
#include "game/menus/store_manager.h"

namespace game {
namespace {

// Positions of the children under an entry; the lookups go by this order, so it must match the
// scene.
enum Child { kSelected = 0, kUnselected = 1, kPriceTag = 2 };

SoundM* soundPlayer() { return engine::ActiveScene().findObjectOfType<SoundM>(); }
HomeManager* home() { return engine::ActiveScene().findObjectOfType<HomeManager>(); }

engine::GameObject* child(const engine::GameObject& o, int index) { return o.transform().child(index); }

void setChildActive(const engine::GameObject& o, int index, bool on) {
    if (engine::GameObject* c = child(o, index)) c->setActive(on);
}

bool childShown(const engine::GameObject& o, int index) {
    engine::GameObject* c = child(o, index);
    return c && c->activeSelf();
}

engine::ui::Text* priceText(const engine::GameObject& o) {
    engine::GameObject* tag = child(o, kPriceTag);
    engine::GameObject* label = tag ? tag->transform().child(0) : nullptr;
    return label ? label->getComponent<engine::ui::Text>() : nullptr;
}

// The text must be a whole number from end to end: "12" gives 12, while "12a", an empty text or a
// number too big for int gives the fallback.
int parseWhole(const std::string& text, int fallback) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

// Every entry of every page: entry -> page -> container.
std::vector<engine::GameObject*> allEntries(const engine::GameObject& entry) {
    std::vector<engine::GameObject*> out;
    engine::GameObject* page = entry.transform().parent();
    engine::GameObject* container = page ? page->transform().parent() : nullptr;
    if (!container) return {const_cast<engine::GameObject*>(&entry)};
    for (engine::GameObject* p : container->transform().children())
        for (engine::GameObject* e : p->transform().children())
            if (e->getComponent<ballSelection>()) out.push_back(e);
    return out;
}

// "ball" followed by the entry's own name: the key the saves hold, so a ball bought
// stays owned.
std::string ownedKey(const std::string& entryName) { return keys::ball(entryName); }

bool isOwned(const std::string& entryName) { return engine::Prefs::GetString(ownedKey(entryName)) == keys::kOwned; }

}  // namespace

bool ballSelection::owned() const { return isOwned(gameObject().name()); }

int ballSelection::ballNumber() const { return parseWhole(gameObject().name(), 0); }

int ballSelection::shownPrice() const {
    engine::ui::Text* t = priceText(gameObject());
    return t ? parseWhole(t->text(), Value) : Value;
}

void ballSelection::awake() {
    const engine::GameObject& self = gameObject();
    // The fallback of -1 tells a bad name apart from a ball named 0.
    if (parseWhole(self.name(), -1) < 0)
        engine::LogError("ball entry \"" + self.name() + "\": its name is not a ball number");
    setChildActive(self, kSelected, false);
    // Ball 1 comes free. It is granted before owned() is first asked, so on a first run entry 1
    // already finds itself owned, whichever entry wakes first.
    engine::Prefs::SetString(keys::ball(1), keys::kOwned);
    if (owned()) {
        isAvailable = true;
        setChildActive(self, kPriceTag, false);
    } else {
        isAvailable = false;
        setChildActive(self, kPriceTag, true);
        setChildActive(self, kUnselected, false);
    }
    if (engine::Prefs::GetInt(keys::kBallNo, 1) == ballNumber()) setChildActive(self, kSelected, true);
    // Written before shownPrice() is read below, so the price added to ballvalues is Value and not
    // whatever the scene's label held.
    if (engine::ui::Text* t = priceText(self)) t->setText(std::to_string(Value));
    if (auto* button = self.getComponent<engine::ui::Button>()) button->addListener([this] { onSelection(); });
    if (owned()) {
        setChildActive(self, kUnselected, !childShown(self, kSelected));
    } else if (HomeManager* h = home()) {
        h->ballvalues.push_back(shownPrice());
    }
}

void ballSelection::onSelection() {
    thisName = gameObject().name();
    if (owned()) {
        if (SoundM* s = soundPlayer()) s->onButtonTap();
        markChosen(false);
        return;
    }
    // A balance equal to the price is enough: 200 coins buy a ball with a Value of 200.
    if (engine::Prefs::GetInt(keys::kCoins, 0) < Value) {
        engine::Platform* platform = engine::Platform::current();
        StoreManager* store = engine::ActiveScene().findObjectOfType<StoreManager>();
        // No platform counts as online here, so the coins notice opens rather than the no-internet
        // one.
        if (!platform || platform->internetReachable()) {
            if (SoundM* s = soundPlayer()) s->onButtonTap();
            if (store && store->Notcoins) store->Notcoins->setActive(true);
        } else {
            if (SoundM* s = soundPlayer()) s->onError();
            if (store && store->Nointernet) store->Nointernet->setActive(true);
        }
        engine::Log("Not Enough Coins..");
        return;
    }
    purchase();
}

void ballSelection::purchase() {
    if (SoundM* s = soundPlayer()) s->onButtonBuy();
    // onSelection has already checked the balance against Value, so it does not go below zero
    // here; a new caller must check first.
    engine::Prefs::SetInt(keys::kCoins, engine::Prefs::GetInt(keys::kCoins, 0) - Value);
    isAvailable = true;
    engine::Prefs::SetString(ownedKey(gameObject().name()), keys::kOwned);
    setChildActive(gameObject(), kPriceTag, false);
    markChosen(true);
}

void ballSelection::markChosen(bool bought) {
    for (engine::GameObject* e : allEntries(gameObject())) {
        const bool chosen = e->name() == thisName;
        if (chosen && bought) {
            if (HomeManager* h = home()) {
                // Takes out one matching price only, as balls may cost the same: buying at 200
                // turns 200, 200, 500 into 200, 500.
                auto it = std::find(h->ballvalues.begin(), h->ballvalues.end(), shownPrice());
                if (it != h->ballvalues.end()) h->ballvalues.erase(it);
                h->CheckAlert();
            }
        }
        if (chosen) engine::Prefs::SetInt(keys::kBallNo, parseWhole(thisName, 0));
        setChildActive(*e, kSelected, chosen);
        setChildActive(*e, kUnselected, !chosen);
    }
}

}  // namespace game
