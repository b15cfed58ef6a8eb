/*
 * Both start() and a tap go through showNext, which hides every card, then searches forward for a
 * page whose preference is still empty.
 */
#include "game/objects/piece_tip.h"

#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "game/audio/sound_m.h"
#include "game/common/pref_keys.h"

namespace game {

using engine::Prefs;

void PieceTip::start() {
    if (!Tip) return;
    Tip->setActive(showNext(0));
}

bool PieceTip::showNext(size_t from) {
    for (Page& p : pages)
        if (p.card) p.card->setActive(false);
    for (size_t k = from; k < pages.size(); ++k) {
        if (!Prefs::GetString(pages[k].key, "").empty()) continue;
        // Marked when shown, not when closed, so leaving the level with the tip open still counts
        // as seen.
        Prefs::SetString(pages[k].key, keys::kFirstRunMarker);
        if (pages[k].card) pages[k].card->setActive(true);
        current_ = k;
        return true;
    }
    return false;
}

void PieceTip::OnPieceTip() {
    if (SoundM* player = scene().findObjectOfType<SoundM>()) player->onButtonTap();
    if (Tip && !showNext(current_ + 1)) Tip->setActive(false);
}

}  // namespace game
