#pragma once
// The three boards, by the index and the name the game uses: 0 "Weekly", 1 "Monthly", 2 "Global".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

enum class Board { Weekly = 0, Monthly = 1, Global = 2 };

class Boards {
public:
    static constexpr std::array<Board, 3> kAll = {Board::Weekly, Board::Monthly, Board::Global};

    static const char* Name(Board board);
    // Exact, case-sensitive names only.
    static std::optional<Board> FromName(std::string_view name);

    // The board's current period at `nowMs` (Unix ms, UTC), as the number its key text spells:
    //   Weekly  - Unix ms of Monday 00:00:00 UTC of the current week;
    //   Monthly - Unix ms of the 1st of the current month, 00:00:00 UTC;
    //   Global  - 1.
    static std::int64_t SessionOf(Board board, std::int64_t nowMs);
    // The session as the document path spells it: decimal text.
    static std::string SessionKey(Board board, std::int64_t nowMs) { return std::to_string(SessionOf(board, nowMs)); }
};

}  // namespace server
