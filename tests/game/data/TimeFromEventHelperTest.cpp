/*
 * Checks when an event may run again, judged from the moment stored at its last run. The tests set
 * mClock, call OnEventExecute to write that moment to the store under the event's name, move the
 * clock and ask again, so storing has to come before moving. Two rules are covered: one waits a
 * number of hours, the other waits for a new calendar day in UTC and calls back when a day was
 * skipped. A name with no usable moment counts as never run, which meets both rules.
 */
#include "game/data/TimeFromEventHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "tests/game/data/DataTestEnvironment.h"

namespace game::test {
namespace {

using engine::LogCapture;
using std::chrono::hours;
using std::chrono::minutes;

class TimeFromEventHelperTest : public DataTest {};

TEST_F(TimeFromEventHelperTest, StoredTextIsTicksSinceYearOnePlusTheUtcKindBit) {
    struct Case {
        engine::UtcTime time;
        const char* text;
    };
    // The first case is tick zero, so its text is the kind bit alone, 2^62. Taking that from the
    // second leaves 638396640000000000 ticks for 2024. The third ends in 914 and not 904 because
    // one microsecond is ten ticks of 100 ns.
    for (const Case& c : {Case{Utc(1, 1, 1), "4611686018427387904"},
                          Case{Utc(2024, 1, 1), "5250082658427387904"},
                          Case{Utc(2024, 3, 15, 12) + std::chrono::microseconds(1), "5250147026427387914"}}) {
        mClock.Set(c.time);
        TimeFromEventHelper::OnEventExecute("FreeCoin");
        EXPECT_EQ(Store().GetString("FreeCoin"), c.text);
        EXPECT_EQ(TimeFromEventHelper::GetDateTimeExecuteEvent("FreeCoin"), c.time);
    }
}

TEST_F(TimeFromEventHelperTest, DecodeAcceptsOnlyStoredTimes) {
    // These are the ticks of the 2024 case above without the kind bit.
    EXPECT_EQ(TimeFromEventHelper::DecodeTime("638396640000000000"), Utc(2024, 1, 1)) << "kind 00 reads as UTC";
    // A lenient number parser would take the leading blank, the plus sign or the digits before
    // "abc", so the whole text has to be plain digits. 9223372036854775808 is 2^63, one more than
    // a signed 64-bit number holds.
    for (const char* bad : {"", "soon", "12abc", " 5250082658427387904", "+5250082658427387904", "-1",
                            "9223372036854775808", "7767064994427387904" /* kind bit + one tick past 9999 */}) {
        EXPECT_FALSE(TimeFromEventHelper::DecodeTime(bad).has_value()) << bad;
    }
}

TEST_F(TimeFromEventHelperTest, KeyNeverStoredMeetsBothRulesAndHasNoSpan) {
    bool skipped = false;
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("stateRating", 6));
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("stateRating", [&] { skipped = true; }));
    EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("stateRating"), engine::TickDuration::zero());
    // With no stored moment there is no day that could have been missed, so the callback stays
    // silent.
    EXPECT_FALSE(skipped);
}

TEST_F(TimeFromEventHelperTest, HoursRule) {
    struct Case {
        engine::TickDuration elapsed;
        bool met;
    };
    // Exactly six hours is enough. A span of zero also meets the rule, while a single tick does
    // not. Negative spans fail whatever their size, so -7 hours is not taken for seven.
    for (const Case& c : {Case{hours(5) + minutes(59), false}, Case{hours(6), true}, Case{hours(30), true},
                          Case{engine::TickDuration::zero(), true}, Case{engine::TickDuration(1), false},
                          Case{-hours(1), false}, Case{-hours(7), false}}) {
        mClock.Set(Utc(2024, 3, 15, 12));
        TimeFromEventHelper::OnEventExecute("FreeCoin");
        // A negative step moves the clock back behind the stored moment.
        mClock.Advance(c.elapsed);
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6), c.met)
            << c.elapsed.count() << " ticks";
        EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("FreeCoin"), c.elapsed);
    }
}

TEST_F(TimeFromEventHelperTest, ClockSetBackStaysFalseUntilItPassesTheStoredMomentByTheWait) {
    mClock.Set(Utc(2024, 3, 15, 12));
    TimeFromEventHelper::OnEventExecute("FreeCoin");
    mClock.Set(Utc(2024, 3, 14, 12));
    EXPECT_LT(TimeFromEventHelper::TimeFromEvent("FreeCoin").count(), 0);
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6));
    // 17:59 is 5 hours 59 minutes after the stored 12:00, so the wait still counts from the stored
    // moment and not from when the clock was set back.
    mClock.Set(Utc(2024, 3, 15, 17, 59));
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6));
    mClock.Set(Utc(2024, 3, 15, 18));
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6));
}

TEST_F(TimeFromEventHelperTest, CalendarDayRuleAtMidnightUtcAndAcrossYears) {
    struct Case {
        engine::UtcTime stored;
        engine::UtcTime asked;
        bool met;
        bool skipped;
    };
    // The rule is met when the date asked about is later than the stored one, and the callback
    // runs when it is not the very next day. From 28 February to 1 March is day 59 to day 61 in
    // 2024, so a day was missed, but day 59 to day 60 in 2023.
    const Case cases[] = {
        {Utc(2023, 6, 10, 23, 59), Utc(2023, 6, 11, 0, 1), true, false},   // two minutes, but a new day
        {Utc(2023, 6, 10, 0, 0), Utc(2023, 6, 10, 23, 59), false, false},  // same day
        {Utc(2023, 6, 10), Utc(2023, 6, 12), true, true},                  // a whole day missed
        {Utc(2023, 6, 10), Utc(2023, 6, 9, 23), false, false},             // clock set back a day
        {Utc(2023, 12, 30), Utc(2024, 1, 1), true, true},
        {Utc(2023, 12, 31, 23, 59), Utc(2024, 1, 1, 0, 1), true, false},
        {Utc(2023, 12, 31), Utc(2024, 1, 2), true, true},
        {Utc(2023, 12, 31), Utc(2025, 1, 1), true, false},                 // only days of year compared
        {Utc(2024, 12, 31), Utc(2025, 1, 1), true, false},                 // leap year: day 366 is the last
        {Utc(2024, 12, 30), Utc(2025, 1, 1), true, true},                  // day 365 of a leap year is not
        {Utc(2024, 2, 28), Utc(2024, 3, 1), true, true},                   // 29 February between them
        {Utc(2023, 2, 28), Utc(2023, 3, 1), true, false},
        {Utc(2024, 1, 1), Utc(2023, 12, 31), false, false},                // clock set back a year
        {Utc(2024, 1, 1), Utc(2023, 1, 2), false, false},
    };
    for (const Case& c : cases) {
        mClock.Set(c.stored);
        TimeFromEventHelper::OnEventExecute("SuggestLoginShowed");
        mClock.Set(c.asked);
        bool skipped = false;
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("SuggestLoginShowed", [&] { skipped = true; }),
                  c.met)
            << engine::Clock::ToTicks(c.stored) << " -> " << engine::Clock::ToTicks(c.asked);
        EXPECT_EQ(skipped, c.skipped) << engine::Clock::ToTicks(c.stored) << " -> " << engine::Clock::ToTicks(c.asked);
        // The form without a callback must give the same answer. As it is asked second, this also
        // shows that asking does not replace the stored moment.
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("SuggestLoginShowed"), c.met);
    }
}

TEST_F(TimeFromEventHelperTest, LaterExecutionReplacesTheEarlierMoment) {
    TimeFromEventHelper::OnEventExecute("firstOpen");
    mClock.Advance(hours(3));
    TimeFromEventHelper::OnEventExecute("firstOpen");
    // Had the first moment been kept, the span would be three hours and not zero.
    EXPECT_EQ(TimeFromEventHelper::GetDateTimeExecuteEvent("firstOpen"), mClock.UtcNow());
    EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("firstOpen"), engine::TickDuration::zero());
}

TEST_F(TimeFromEventHelperTest, ValueThatIsNotAStoredTimeCountsAsNeverStoredWithALogLine) {
    GameData::SetGem(75);
    // Covers both ways a value can be unusable: text that is not a time, then an int where text is
    // expected.
    for (bool asInt : {false, true}) {
        asInt ? Store().SetInt("FreeCoin", 5) : Store().SetString("FreeCoin", "tomorrow");
        LogCapture log;
        bool skipped = false;
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6));
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", [&] { skipped = true; }));
        EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("FreeCoin"), engine::TickDuration::zero());
        EXPECT_FALSE(skipped);
        EXPECT_TRUE(log.Contains("[TimeFromEventHelper]>>FreeCoin>>not a stored time"));
    }
    // Running the event overwrites the bad value, so the rule works again: one hour out of six is
    // too early.
    TimeFromEventHelper::OnEventExecute("FreeCoin");
    mClock.Advance(hours(1));
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", 6));
    // Another key in the same store must not suffer from the bad value.
    EXPECT_EQ(GameData::GetGem(), 75);
}

}  // namespace
}  // namespace game::test
