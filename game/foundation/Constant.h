#pragma once
// Fixed numbers of the game's rules.

namespace game {

class Constant {
public:
    // The spawn window at the start of every game: indices 0..6, values 2 to 64 (value of index i
    // is 2^(i+1)); the window first moves when the highest cube reaches index 14 (value 32768).
    static constexpr int DEFAULT_BOT_LIMIT = 0;
    static constexpr int DEFAULT_TOP_LIMIT = 6;
    static constexpr int INDEX_TO_REMOVE_SMALLEST_NUM = 14;
};

}  // namespace game
