/*
 * Tests the SQLite storage through its stores for accounts, sessions, leaderboards, the data tree,
 * messaging, analytics and configuration. Each test makes its own TempDatabase and opens it before
 * asking for Storage(), so no rows pass from one test to another. The first tests follow an
 * account across its deletion, both for rows that must go and for late writes that must be
 * refused. The file tests work on the database's path directly, with small helpers that read modes
 * and bytes, plant unusable content and find files moved aside.
 */
#include "server/storage/sqlite/SqliteStorage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "server/storage/sqlite/SqliteAnalyticsStore.h"
#include "tests/server/storage/sqlite/TempDatabase.h"

namespace server {
namespace {

using testing::TempDatabase;

// Every account made here carries the same secret hash; the uid and the device id tell them apart,
// and a second account for the same device is refused.
Account Anonymous(const std::string& uid, const std::string& deviceId) {
    Account account;
    account.uid = uid;
    account.kind = AccountKind::Anonymous;
    account.deviceId = deviceId;
    account.deviceSecretHash = "hash";
    return account;
}

TEST(SqliteStorageTest, DeleteAccountRemovesEverythingOfThatPlayerOnly) {
    TempDatabase database;
    ASSERT_TRUE(database.Open());
    Storage& storage = database.Storage();
    const Account alice = Anonymous("uidAlice", "aaaa0000aaaa0000");
    const Account bob = Anonymous("uidBob", "bbbb0000bbbb0000");
    // Both players get the same set of rows, told apart by the uid or player id in each key, so a
    // deletion that reaches too far or not far enough shows on one side.
    for (const Account& account : {alice, bob}) {
        ASSERT_TRUE(storage.Accounts().Create(account).IsOk());
        ASSERT_TRUE(storage.Accounts().CreateSession({"s-" + account.uid, account.uid, "h-" + account.uid, 0, 100}).IsOk());
        ASSERT_TRUE(storage.Leaderboards().Post({account.PlayerId(), "n", "", 3, 1, {{0, 1}, {2, 1}}}).IsOk());
        // Update hands the callback the node's text as an optional held by reference; the callback
        // changes it in place and returns Ok to have it written.
        ASSERT_TRUE(storage.DataTree()
                        .Update("UserData/" + account.PlayerId(), account.uid,
                                [](std::optional<std::string>& node) {
                                    node = "{\"Meta\":1}";
                                    return Status::Ok();
                                })
                        .IsOk());
        ASSERT_TRUE(storage.Messaging().RegisterToken("t-" + account.uid, account.uid, 0).IsOk());
        ASSERT_TRUE(storage.Messaging().Enqueue("t-" + account.uid, "ops", "{}", 0).IsOk());
    }

    ASSERT_TRUE(storage.DeleteAccount(alice).IsOk());

    EXPECT_FALSE(storage.Accounts().FindByUid(alice.uid));
    EXPECT_FALSE(storage.Accounts().FindByDevice(alice.deviceId));
    EXPECT_FALSE(storage.Accounts().FindLiveAccount(alice.uid, "s-" + alice.uid, 1));
    // The session has to go with the account, or a refresh token issued earlier would still find
    // it.
    EXPECT_FALSE(storage.Accounts().FindSessionByRefreshHash("h-" + alice.uid));
    EXPECT_FALSE(storage.Leaderboards().Rank({0, 1}, alice.PlayerId()).Value().hasEntry);
    EXPECT_FALSE(storage.DataTree().Read("UserData/" + alice.PlayerId()).Value());
    EXPECT_FALSE(storage.Messaging().HasToken("t-" + alice.uid).Value());
    // Bob ranks first now: the count table forgot Alice too.
    EXPECT_EQ(storage.Leaderboards().Rank({2, 1}, bob.PlayerId()).Value().rank, 0);
    EXPECT_TRUE(storage.Accounts().FindLiveAccount(bob.uid, "s-" + bob.uid, 1));
    EXPECT_TRUE(storage.DataTree().Read("UserData/" + bob.PlayerId()).Value());
    // One message was queued for Bob and up to ten are asked for, so a size of 1 shows that his
    // queue was left alone.
    EXPECT_EQ(storage.Messaging().TakePending("t-" + bob.uid, 10).Value().size(), 1u);
}

// What a request signed in before the deletion still tries to write after it: each is refused and leaves nothing.
TEST(SqliteStorageTest, WritesForADeletedAccountAreRefused) {
    TempDatabase database;
    ASSERT_TRUE(database.Open());
    Storage& storage = database.Storage();
    const Account alice = Anonymous("uidAlice", "aaaa0000aaaa0000");
    ASSERT_TRUE(storage.Accounts().Create(alice).IsOk());
    ASSERT_TRUE(storage.DeleteAccount(alice).IsOk());

    ScorePost post{alice.PlayerId(), "n", "", 3, 1, {{0, 1}}};
    // Names the account that the score is written for. It is gone by now, so Post and PostMany
    // must each refuse the score.
    post.ownerUid = alice.uid;
    EXPECT_EQ(storage.Leaderboards().Post(post).Code(), StatusCode::Unauthenticated);
    EXPECT_EQ(storage.Leaderboards().PostMany({post}).Code(), StatusCode::Unauthenticated);
    // The callback itself returns Ok, so the refusal has to come from the store.
    const Status written =
        storage.DataTree().Update("UserData/" + alice.PlayerId(), alice.uid, [](std::optional<std::string>& node) {
            node = "{\"Meta\":1}";
            return Status::Ok();
        });
    EXPECT_EQ(written.Code(), StatusCode::Unauthenticated);
    EXPECT_EQ(storage.Messaging().RegisterToken("t-alice", alice.uid, 0).Code(), StatusCode::Unauthenticated);
    EXPECT_EQ(storage.Accounts().CreateSession({"s-alice", alice.uid, "h-alice", 0, 100}).Code(),
              StatusCode::Unauthenticated);

    // A status code alone would not show a row written before the refusal, so the stores are read
    // as well.
    EXPECT_FALSE(storage.Leaderboards().Rank({0, 1}, alice.PlayerId()).Value().hasEntry);
    EXPECT_FALSE(storage.DataTree().Read("UserData/" + alice.PlayerId()).Value());
    EXPECT_FALSE(storage.Messaging().HasToken("t-alice").Value());
    EXPECT_FALSE(storage.Accounts().FindSessionByRefreshHash("h-alice"));
    // Messaging before sign-in has no account to check.
    EXPECT_TRUE(storage.Messaging().RegisterToken("t-nobody", "", 0).IsOk());
}

// Returns the permission bits, or -1 when stat fails. No real mode is negative, so -1 also serves
// to check that a file does not exist.
int ModeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

// E-mails and token hashes: nobody but the service's user reads the file or its WAL, whatever the umask and
// whatever mode an older server left the files in.
// More old rows than one pruning transaction takes, beside rows on both sides of the cutoff.
TEST(SqliteStorageTest, PruningRemovesEveryRowBeforeTheCutoffAndNoOther) {
    testing::TempDatabase database;
    ASSERT_TRUE(database.Open());
    AnalyticsStore& analytics = database.Storage().Analytics();
    // One row more than two full chunks needs at least three passes, so a prune that stopped after
    // one transaction would leave rows named "old" behind. The last value is the time that
    // PruneBefore compares, here 999 against a cutoff of 1000.
    std::vector<AnalyticsEvent> events(2 * SqliteAnalyticsStore::kPruneChunkRows + 1, {"old", "{}", "u", 0, 999});
    // Exactly at the cutoff and therefore kept: only smaller times are removed.
    events.push_back({"edge", "{}", "u", 0, 1000});
    events.push_back({"new", "{}", "u", 0, 5000});
    ASSERT_TRUE(analytics.AppendEvents(events).IsOk());
    // One crash of each kind, on either side of the cutoff, so the two counters below also show
    // which one was removed.
    ASSERT_TRUE(analytics.AppendCrashes({{"log", "old", "u", 0, 999}, {"exception", "new", "u", 0, 1000}}).IsOk());

    ASSERT_TRUE(analytics.PruneBefore(1000).IsOk());
    const AnalyticsCounts counts = analytics.Counts().Value();
    // Comparing the whole list also fixes its order, "edge" before "new", and would reveal any
    // "old" row left.
    const std::vector<std::pair<std::string, std::int64_t>> kept = {{"edge", 1}, {"new", 1}};
    EXPECT_EQ(counts.events, kept);
    EXPECT_EQ(counts.crashLogs, 0);
    EXPECT_EQ(counts.crashExceptions, 1);
}

TEST(SqliteStorageTest, DatabaseFilesAreTheOwnersAlone) {
    // With 022 a file created with ordinary permissions ends up as 0644, so the 0600 expected
    // below has to come from the storage code. The umask belongs to the whole process, hence the
    // saved value that is put back at the end.
    const mode_t umaskBefore = ::umask(022);
    for (const bool leftLoose : {false, true}) {
        TempDatabase database;
        if (leftLoose) {
            // Creates the three files empty before Open, so that the storage meets files it did
            // not make and has to narrow their mode. Each temporary stream closes its file at the
            // end of the statement, before chmod runs.
            for (const char* suffix : {"", "-wal", "-shm"}) std::ofstream(database.Path() + suffix).flush();
            for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((database.Path() + suffix).c_str(), 0644);
        }
        ASSERT_TRUE(database.Open()) << leftLoose;
        // A write makes SQLite use its -wal and -shm files, so that there are modes to check.
        ASSERT_TRUE(database.Storage().Accounts().Create(Anonymous("uidAlice", "aaaa0000aaaa0000")).IsOk());
        // Checked while the database is open, because SQLite normally deletes the -wal and -shm
        // files when the last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(ModeOf(database.Path() + suffix), 0600) << suffix << (leftLoose ? " left loose" : " new");
        }
    }
    ::umask(umaskBefore);
}

TEST(SqliteStorageTest, AMissingFileIsRefusedWhenAsked) {
    TempDatabase database;
    const Result<std::unique_ptr<SqliteStorage>> refused =
        SqliteStorage::Open(database.Path(), 1, SqliteDatabase::Missing::Refuse);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.GetStatus().Message().find(database.Path()), std::string::npos) << refused.GetStatus().Message();
    // The refused open must not have created the file that it reported as missing.
    EXPECT_EQ(ModeOf(database.Path()), -1);
    ASSERT_TRUE(database.Open());
    // Closed first, so that the last open starts from a finished file on disk, which Refuse
    // accepts.
    database.Close();
    EXPECT_TRUE(SqliteStorage::Open(database.Path(), 1, SqliteDatabase::Missing::Refuse));
}

TEST(SqliteStorageTest, AccountsAreUniquePerDeviceAndProviderSubject) {
    TempDatabase database;
    ASSERT_TRUE(database.Open());
    AccountStore& accounts = database.Storage().Accounts();
    ASSERT_TRUE(accounts.Create(Anonymous("u1", "dddd0000dddd0000")).IsOk());
    // A new uid does not help: the device already has an account.
    EXPECT_EQ(accounts.Create(Anonymous("u2", "dddd0000dddd0000")).Code(), StatusCode::AlreadyExists);
    Account google;
    google.uid = "g1";
    google.kind = AccountKind::Google;
    google.providerSubject = "sub-1";
    ASSERT_TRUE(accounts.Create(google).IsOk());
    google.uid = "g2";
    EXPECT_EQ(accounts.Create(google).Code(), StatusCode::AlreadyExists);
    // Uniqueness covers the pair of kind and subject, so the same subject under another provider
    // is a separate account. The uid g2 is still free because the refused Create stored nothing.
    google.kind = AccountKind::Apple;
    EXPECT_TRUE(accounts.Create(google).IsOk());
}

TEST(SqliteStorageTest, RefreshRotationHasOneWinner) {
    TempDatabase database;
    ASSERT_TRUE(database.Open());
    AccountStore& accounts = database.Storage().Accounts();
    ASSERT_TRUE(accounts.Create(Anonymous("u", "0000aaaa0000aaaa")).IsOk());
    ASSERT_TRUE(accounts.CreateSession({"s", "u", "old", 0, 100}).IsOk());
    // A rotation succeeds only if the hash passed as the old one is still the session's current
    // hash. The first call replaces "old" with "new1"; the second still holds "old" and gets false
    // as its value, not an error.
    EXPECT_TRUE(accounts.RotateRefresh("s", "old", "new1", 200).Value());
    EXPECT_FALSE(accounts.RotateRefresh("s", "old", "new2", 200).Value());
    ASSERT_TRUE(accounts.RevokeSession("s").IsOk());
    // "new1" is the current hash, so only the revocation can make this rotation fail.
    EXPECT_FALSE(accounts.RotateRefresh("s", "new1", "new3", 200).Value());
}

// Each family keeps its newest replaced hashes, a bounded number, apart from every other family's; a lost
// race retires nothing.
TEST(SqliteStorageTest, RotationRemembersTheNewestReplacedTokens) {
    TempDatabase database;
    ASSERT_TRUE(database.Open());
    AccountStore& accounts = database.Storage().Accounts();
    ASSERT_TRUE(accounts.Create(Anonymous("u", "0000aaaa0000aaaa")).IsOk());
    ASSERT_TRUE(accounts.CreateSession({"s", "u", "h0", 0, 100}).IsOk());
    // A second session of the same account, rotated once before the many rotations of "s". Its
    // replaced hash must still be found at the end, which shows that the limit counts per session
    // and not per account.
    ASSERT_TRUE(accounts.CreateSession({"t", "u", "other0", 0, 100}).IsOk());
    ASSERT_TRUE(accounts.RotateRefresh("t", "other0", "other1", 200).Value());
    // With a limit of K, K + 4 rotations replace h0 to h(K+3) and leave h(K+4) current. The four
    // oldest, h0 to h3, are pushed out.
    const int rotations = AccountStore::kRetiredKept + 4;
    for (int i = 1; i <= rotations; ++i) {
        ASSERT_TRUE(accounts.RotateRefresh("s", "h" + std::to_string(i - 1), "h" + std::to_string(i), 200).Value());
    }
    // h0 was replaced long ago, so this rotation loses. The new hash it offered must not turn up
    // among the replaced ones below.
    EXPECT_FALSE(accounts.RotateRefresh("s", "h0", "lost", 200).Value());
    for (int i = 0; i <= rotations; ++i) {
        const std::optional<Session> family = accounts.FindSessionByRetiredHash("h" + std::to_string(i));
        // The upper bound leaves out i == rotations: that hash is the current one and has not been
        // replaced.
        const bool kept = i >= rotations - AccountStore::kRetiredKept && i < rotations;
        EXPECT_EQ(family.has_value(), kept) << i;
        if (family) {
            // A remembered hash leads to the session as it is now, with its newest hash, not as it
            // was when the old one was valid.
            EXPECT_EQ(family->refreshHash, "h" + std::to_string(rotations));
        }
    }
    EXPECT_FALSE(accounts.FindSessionByRetiredHash("lost"));
    EXPECT_EQ(accounts.FindSessionByRetiredHash("other0")->id, "t");
}

TEST(SqliteStorageTest, ConfigVersionGrowsOnlyWithChanges) {
    TempDatabase database;
    ASSERT_TRUE(database.Open());
    ConfigStore& config = database.Storage().Config();
    ASSERT_TRUE(config.SeedIfNew({{"A", "1"}}).IsOk());
    EXPECT_EQ(config.Snapshot().Value().version, 1);
    // The store is no longer new, so the second seed is ignored, and setting A to the value it
    // already has changes nothing. The version therefore stays at 1.
    ASSERT_TRUE(config.SeedIfNew({{"B", "2"}}).IsOk());
    ASSERT_TRUE(config.Set("A", "1").IsOk());
    EXPECT_EQ(config.Snapshot().Value().version, 1);
    ASSERT_TRUE(config.Set("A", "2").IsOk());
    EXPECT_TRUE(config.Remove("A").Value());
    // The second removal finds nothing, returns false and does not count: setting A to 2 gave
    // version 2, and the first removal gave version 3.
    EXPECT_FALSE(config.Remove("A").Value());
    const ConfigSnapshot snapshot = config.Snapshot().Value();
    EXPECT_EQ(snapshot.version, 3);
    // B is absent too, which confirms that the second seed added nothing.
    EXPECT_TRUE(snapshot.values.empty());
}

// Binary mode keeps the bytes as they are, which the exact comparisons below need. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Truncating means that no tail of a longer old file remains. The stream closes on return,
    // before the storage opens the path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The files beside `path` whose names begin with its own followed by ".corrupt-".
std::vector<std::string> MovedAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    const std::string prefix = fs::path(path).filename().string() + ".corrupt-";
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        // With a start position of 0, rfind can match only at the beginning, so this tests for the
        // prefix without searching the whole name.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

// A real database whose first page past the header is overwritten: the header still reads, the schema not.
std::string DamagedDatabase(const std::string& path) {
    {
        TempDatabase scratch;
        EXPECT_TRUE(scratch.Open(1));
        std::filesystem::copy_file(scratch.Path(), path, std::filesystem::copy_options::overwrite_existing);
    }
    std::string bytes = ReadFile(path);
    EXPECT_GE(bytes.size(), 4096u);
    // SQLite's file header takes bytes 0 to 99 and is kept. The loop ends at index 4095, which is
    // why the size is checked first.
    for (std::size_t i = 100; i < 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFile(path, bytes);
    // Handed back so that the caller can later compare the file byte for byte.
    return bytes;
}

TEST(SqliteStorageTest, AnUnusableFileIsRefusedOrMovedAsideForAFreshDatabase) {
    // Crosses two kinds of damage with the two policies. Text already fails at the header, while
    // the damaged database gets past it and fails only once the schema is read; both must be
    // treated alike.
    const struct {
        const char* name;
        bool damagedDatabase;  // else a file of text
        SqliteStorage::UnusableFile unusable;
    } cases[] = {
        {"text, refused", false, SqliteStorage::UnusableFile::Refuse},
        {"text, moved aside", false, SqliteStorage::UnusableFile::MoveAside},
        {"damaged database, refused", true, SqliteStorage::UnusableFile::Refuse},
        {"damaged database, moved aside", true, SqliteStorage::UnusableFile::MoveAside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase database;
        std::string garbage = std::string(8192, 'x') + " this is a note, not a database";
        if (c.damagedDatabase) {
            garbage = DamagedDatabase(database.Path());
        } else {
            WriteFile(database.Path(), garbage);
        }
        // Has to be in place before Open, where the move is logged.
        engine::LogCapture log;
        Result<std::unique_ptr<SqliteStorage>> opened =
            SqliteStorage::Open(database.Path(), 2, SqliteDatabase::Missing::Create, c.unusable);

        if (c.unusable == SqliteStorage::UnusableFile::Refuse) {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.GetStatus().Code(), StatusCode::DataLoss) << opened.GetStatus().Message();
            EXPECT_EQ(ReadFile(database.Path()), garbage) << "a refused file is left as it was";
            EXPECT_TRUE(MovedAside(database.Path()).empty());
            continue;
        }
        ASSERT_TRUE(opened) << opened.GetStatus().Message();
        const std::vector<std::string> moved = MovedAside(database.Path());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadFile(moved[0]), garbage) << "the unusable file is kept for inspection";
        EXPECT_TRUE(log.Contains("storage.corrupt_moved_aside")) << "the move is logged";
        EXPECT_TRUE(log.Contains(moved[0]));
        Storage& fresh = *opened.Value();
        // The database opened in place of the bad file must have a working schema, so an account
        // is written and found again.
        EXPECT_TRUE(fresh.Accounts().Create(Anonymous("uidFresh", "cccc0000cccc0000")).IsOk());
        EXPECT_TRUE(fresh.Accounts().FindByUid("uidFresh"));
    }
}

}  // namespace
}  // namespace server
