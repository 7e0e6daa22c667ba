/*
 * Converts boards to and from their names and turns a clock reading into the number of the board's
 * current period. FromName compares against Name, so both directions share one spelling.
 */
#include "server/leaderboard/Board.h"

#include "server/base/CivilTime.h"

namespace server {

const char* Boards::Name(Board board) {
    switch (board) {
        case Board::Weekly: return "Weekly";
        case Board::Monthly: return "Monthly";
        case Board::Global: return "Global";
    }
    return "Global";
}

std::optional<Board> Boards::FromName(std::string_view name) {
    for (Board board : kAll) {
        if (name == Name(board)) return board;
    }
    return std::nullopt;
}

std::int64_t Boards::SessionOf(Board board, std::int64_t nowMs) {
    const std::int64_t day = CivilTime::DayOf(nowMs);
    switch (board) {
        case Board::Weekly: {
            // Back to the last Monday: ((7 + weekday - 1) mod 7) days, weekdays Sunday 0..Saturday 6.
            const int daysSinceMonday = (7 + CivilTime::WeekdayOf(day) - 1) % 7;
            // Sunday gives (7 + 0 - 1) % 7 = 6 and so ends the week, while Monday gives 0 and
            // stays put.
            return (day - daysSinceMonday) * CivilTime::kMsPerDay;
        }
        case Board::Monthly: {
            CivilDate date = CivilTime::DateOf(day);
            date.day = 1;
            return CivilTime::DaysOf(date) * CivilTime::kMsPerDay;
        }
        case Board::Global: return 1;
    }
    return 1;
}

}  // namespace server
