/*
 * Checks the keys that split leaderboard scores into weekly, monthly and endless sessions, and the
 * mapping from names to boards. A weekly or monthly key is the decimal text of the Unix
 * milliseconds at which the period began in UTC, so the table places times on both sides of each
 * kind of boundary.
 */
#include "server/leaderboard/Board.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// Unix milliseconds of a UTC time, spelled out so each row reads as a date.
constexpr std::int64_t Ms(std::int64_t days, int hours = 0, int minutes = 0, int seconds = 0) {
    // The 64-bit day count comes first, so the large product is computed in 64 bits. For example,
    // Ms(19723) is 19723 * 86,400,000 = 1704067200000.
    return ((days * 24 + hours) * 60 + minutes) * 60'000 + seconds * 1000;
}

constexpr std::int64_t k2024Jan01 = 19723;  // days since 1970-01-01; a Monday

struct SessionCase {
    const char* when;
    std::int64_t nowMs;
    const char* weekly;
    const char* monthly;
};

TEST(BoardTest, SessionKeysFollowUtcWeeksAndMonths) {
    const SessionCase cases[] = {
        {"Wed 2024-01-03 12:00", Ms(k2024Jan01 + 2, 12), "1704067200000", "1704067200000"},
        {"Mon 2024-01-01 00:00", Ms(k2024Jan01), "1704067200000", "1704067200000"},
        {"Sun 2024-01-07 23:59:59", Ms(k2024Jan01 + 6, 23, 59, 59), "1704067200000", "1704067200000"},
        {"Mon 2024-01-08 00:00", Ms(k2024Jan01 + 7), "1704672000000", "1704067200000"},
        {"Thu 2024-02-29 23:59:59 (leap day)", Ms(k2024Jan01 + 59, 23, 59, 59), "1708905600000", "1706745600000"},
        {"Fri 2024-03-01 00:00", Ms(k2024Jan01 + 60), "1708905600000", "1709251200000"},
        {"Sun 2024-03-31 23:59:59", Ms(k2024Jan01 + 90, 23, 59, 59), "1711324800000", "1709251200000"},
        {"Mon 2024-04-01 00:00 (week and month)", Ms(k2024Jan01 + 91), "1711929600000", "1711929600000"},
        {"Tue 2024-12-31 23:59:59 (week spans the year)", Ms(k2024Jan01 + 365, 23, 59, 59), "1735516800000",
         "1733011200000"},
        {"Thu 1970-01-01 00:00 (week starts in 1969)", 0, "-259200000", "0"},
    };
    // Weeks start on Monday. Thursday 1970-01-01 therefore belongs to the Monday three days
    // earlier, -3 * 86,400,000 = -259200000, which needs rounding down and not towards zero.
    for (const SessionCase& c : cases) {
        EXPECT_EQ(Boards::SessionKey(Board::Weekly, c.nowMs), c.weekly) << c.when;
        EXPECT_EQ(Boards::SessionKey(Board::Monthly, c.nowMs), c.monthly) << c.when;
        // The global board has no period: its key is the same for every time in the table.
        EXPECT_EQ(Boards::SessionKey(Board::Global, c.nowMs), "1") << c.when;
    }
}

TEST(BoardTest, NamesAreExact) {
    EXPECT_EQ(Boards::FromName("Weekly"), Board::Weekly);
    EXPECT_EQ(Boards::FromName("Monthly"), Board::Monthly);
    EXPECT_EQ(Boards::FromName("Global"), Board::Global);
    // Case and trailing spaces matter, and an unknown name gives no board instead of a default
    // one.
    for (const char* unknown : {"weekly", "Global ", "", "Daily"}) EXPECT_FALSE(Boards::FromName(unknown)) << unknown;
}

}  // namespace
}  // namespace server
