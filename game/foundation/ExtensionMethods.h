#pragma once
// The game's everyday helpers that do not touch the UI: the number formatter, list and piece-array
// operations, angle folding, camera scale, and the clipboard.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/foundation/IListExtensions.h"

namespace engine {
class Camera;
}

namespace game {

class ExtensionMethods {
public:
    // Suffixes of the short number form, one per power of 1000: "", "K", "M", "B", "T", then the
    // letters "a" to "z", then the pairs "aa" to "dz" in alphabetical order.
    static const std::array<const char*, 135> sDisplayPostfix;

    // The one number formatter of the game (cube labels pass offset 4; score and best texts 10).
    // With e the decimal exponent of `value`:
    //   value below 1, NaN or infinite   "0"
    //   e < offset                       the whole part: "8192"; above 999999 grouped with commas:
    //                                    "1,234,567" (the separator of the game's English texts)
    //   e / 3 within sDisplayPostfix     the whole part of value / 1000^(e / 3), then
    //                                    sDisplayPostfix[e / 3]: "16K", "131K", "1M", "12B"
    //   past the table (e >= 405)        the mantissa with two decimals, "E" and e: "1.50E405"
    // Every finite double has e <= 308 and so stays inside the table; the last form guards its end.
    static std::string ConvertToSmallText(double value, int offset);

    // a + (b - a) * t with t clamped to 0..1.
    static double Lerp(double a, double b, float t);

    // The element at `index` modulo the count; null when the list is absent (null) or empty, or the
    // index is negative.
    template <class T>
    static const T* GetMod(const std::vector<T>* list, int index) {
        if (list == nullptr || list->empty() || index < 0) return nullptr;
        return &(*list)[static_cast<std::size_t>(index) % list->size()];
    }
    template <class T>
    static T* GetMod(std::vector<T>* list, int index) {
        const std::vector<T>* constList = list;
        return const_cast<T*>(GetMod(constList, index));
    }

    // In place, from the back, with the engine's random source (see IListExtensions::Shuffle).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        IListExtensions::Shuffle(list);
    }

    // Piece arrays: one int per slot, 1 where the slot is taken.
    // True when no element is 0.
    static bool CheckComplete(const std::vector<int>& data);
    // True unless some slot holds 1 in both (slots past the shorter array are not compared).
    static bool CanAdd(const std::vector<int>& data, const std::vector<int>& data01);
    // A copy of `data`, with every slot where `data01` holds 1 set to 1 when CanAdd. Arrays of
    // different lengths log the warning "2 arrays must have same lenght" and merge over the shorter.
    static std::vector<int> Add(const std::vector<int>& data, const std::vector<int>& data01);
    // Six slots; from slot y on, x consecutive slots (at least one, at most all six) set to 1,
    // wrapping modulo 6 (a negative y counts back from the end).
    static std::vector<int> V2ToPieceData(int x, int y);

    // Each component modulo 90 (the remainder keeps the angle's sign), then a value above 45 is
    // lowered by 90: degrees folded towards the nearest right angle.
    static engine::Vector3 ConvertToRightAngle(engine::Vector3 angles);

    // The world distance between the screen points (0, 0, 0) and (1, 0, 0) as the camera maps them
    // back, and its inverse. The engine's camera is a perspective one: at screen depth 0 both points
    // fall on the camera itself, so UnitsPerPixel is 0, and PixelsPerUnit then answers 0 as well.
    static float UnitsPerPixel(const engine::Camera& camera);
    static float PixelsPerUnit(const engine::Camera& camera);

    // The system clipboard is reached through a hook that the platform wiring installs at start-up.
    // Without one (headless runs, tests) the text is kept in memory and ClipboardText reads it.
    using ClipboardHook = std::function<void(const std::string& text)>;
    static void CopyToClipboard(const std::string& s);
    // An empty hook restores the in-memory clipboard.
    static void SetClipboardHook(ClipboardHook hook);
    // The last text copied while no hook was installed.
    static const std::string& ClipboardText();

    // `s` from its eighth character on (the first 7 are dropped); empty when it is shorter.
    static std::string GetNameOfLevel(std::string_view s);
};

}  // namespace game
