// Signing in against the real backend in-process: nothing before the state is known, an anonymous
// player keyed by the device id, refusals logged and answered false, sign-out.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameManager.h"
#include "game/online/FirebaseAuth.h"
#include "server/api/Server.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

// Starts games with a backend and takes the sign-in through its states: not yet initialized,
// signed out, signed in, and signed out again or failed. Initialization and accepted sign-ins
// finish only while the game is stepped, so each test waits for an answer before it checks the
// state. Callbacks write into optionals, which keeps "no answer yet" apart from "answered false".
// The captured log tells one refusal from another, since they all answer false.
HeadlessGame::Options WithBackend() {
    HeadlessGame::Options options;
    options.backend = true;
    return options;
}

TEST(SignIn, AnAnonymousPlayerIsKeyedByTheDeviceAndSignsOut) {
    HeadlessGame game(WithBackend());
    engine::LogCapture log;
    FirebaseAuth& auth = FirebaseAuth::I();

    // Before the first state report: refused at once, no task.
    std::optional<bool> early;
    // The callback has already run when the call returns: early is read without a single step in
    // between.
    EXPECT_FALSE(auth.SignInAnonymous([&](bool ok) { early = ok; }).IsRunning());
    EXPECT_EQ(early, false);
    EXPECT_TRUE(log.Contains("[FirebaseAuth]>>SignInAnonymous>>Firebase not initialize yet"));
    bool initialized = false;
    // Registered before the game is stepped, so the callback is in place when the first state
    // report arrives.
    auth.RegisterInitialize([&] { initialized = true; });
    ASSERT_TRUE(game.StepUntilAnswered([&] { return auth.IsInitialized(); }));
    EXPECT_TRUE(initialized);
    EXPECT_FALSE(auth.IsLoggedIn()) << "a fresh data directory has no user";
    EXPECT_TRUE(auth.IsAnonymous()) << "not signed in at all counts as anonymous";
    EXPECT_EQ(auth.GetUserId(), "");

    std::optional<bool> signedIn;
    EXPECT_TRUE(auth.SignInAnonymous([&](bool ok) { signedIn = ok; }).IsRunning());
    ASSERT_TRUE(game.StepUntilAnswered([&] { return signedIn.has_value(); }));
    EXPECT_EQ(signedIn, true);
    EXPECT_TRUE(log.Contains("[FirebaseAuth]>>SignInAnonymous>>SignInAnonymouslyAsync-Success"));
    EXPECT_TRUE(auth.IsLoggedIn());
    EXPECT_TRUE(auth.IsAnonymous());
    EXPECT_FALSE(auth.IsGoogle());
    EXPECT_FALSE(auth.IsApple());
    // Two ids are in play: GetUserId gives the device id for an anonymous player, while
    // GetUserIdReal gives the one the backend assigned.
    EXPECT_EQ(auth.GetUserId(), SaveGameManager::GetUDID());
    EXPECT_EQ(auth.GetUserIdReal().size(), 28u) << "the backend's own id";
    EXPECT_FALSE(GameData::DisplayName().empty()) << "the player has a leaderboard name";

    std::optional<bool> again;
    // A second sign-in is refused on the spot like the early one, and only the log message shows
    // the different reason.
    EXPECT_FALSE(auth.SignInAnonymous([&](bool ok) { again = ok; }).IsRunning());
    EXPECT_EQ(again, false);
    EXPECT_TRUE(log.Contains("[FirebaseAuth]>>SignInAnonymous>>Already Login"));

    auth.SignOut();
    EXPECT_FALSE(auth.IsLoggedIn());
    EXPECT_EQ(auth.GetUserIdReal(), "");
    // With nobody signed in, signing out again changes nothing and only leaves a log line.
    auth.SignOut();
    EXPECT_TRUE(log.Contains("[FirebaseAuth]>>SignOut>>Not_Login"));
}

// The backend away: the sequence fails, says so, still gives the player a name, and answers false once.
TEST(SignIn, AFailedAnonymousSignInAnswersFalseOnceAndTheGamePlays) {
    HeadlessGame game(WithBackend());
    engine::LogCapture log;
    FirebaseAuth& auth = FirebaseAuth::I();
    ASSERT_TRUE(game.StepUntilAnswered([&] { return auth.IsInitialized(); }));
    // Stopped only after initialization: earlier, the sign-in would be refused at once and never
    // reach the failing request.
    game.BackendServer()->Stop();

    // The optional would look the same after a second answer, so the calls are counted as well.
    int calls = 0;
    std::optional<bool> signedIn;
    auth.SignInAnonymous([&](bool ok) {
        ++calls;
        signedIn = ok;
    });
    ASSERT_TRUE(game.StepUntilAnswered([&] { return signedIn.has_value(); }));
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("[FirebaseAuth]>>SignInAnonymous>>SignInAnonymouslyAsync-Error"));
    EXPECT_FALSE(auth.IsLoggedIn());
    EXPECT_FALSE(GameData::DisplayName().empty());
    EXPECT_TRUE(game.PressPlay());
}

}  // namespace
}  // namespace game
