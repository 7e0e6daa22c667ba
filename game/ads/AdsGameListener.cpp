/*
 * Turns leaving mid-game into an interstitial request whose result is ignored.
 */
#include "game/ads/AdsGameListener.h"

#include "game/ads/AdsManager.h"

namespace game {

void AdsGameListener::OnLeftMidGame() {
    AdsManager::I().ShowInterstitial([](bool) {}, "splashAd", false, "LOADING...");
}

}  // namespace game
