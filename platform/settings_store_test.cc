/*
 * Exercises SettingsStore on the current user's store for kApp, with a SettingsSandbox alive
 * around each test: defaults, byte-for-byte round trips, case-blind names, saves refused whole,
 * unsafe application names, unreadable settings, snapshots, locks and instances. A second store
 * from ForCurrentUser plays another program, since the header lets a store pass its own lock and
 * update its own held snapshot but not another's.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "testing/settings_sandbox.h"

namespace platform {
namespace {

// Mixed case matters: NamesCompareWithoutRegardToCase reaches the same settings as
// "zarnsettingsstoretest".
constexpr const char* kApp = "ZarnSettingsStoreTest";

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Declared before store_, so it is made before the store and destroyed after it.
  testing_support::SettingsSandbox sandbox_{kApp};
  std::unique_ptr<SettingsStore> store_ = SettingsStore::ForCurrentUser();
};

TEST_F(SettingsStoreTest, AbsentKeyGivesTheReadersDefault) {
  EXPECT_EQ(store_->Read(kApp, "Section", "txtPort", "7777"), "7777");
  // Storing another key leaves txtPort absent, and txtMap stored in "Section" is still absent in
  // "Other".
  ASSERT_TRUE(store_->Write(kApp, "Section", "txtMap", "DM_Base2.unr").ok());
  EXPECT_EQ(store_->Read(kApp, "Section", "txtPort", "7777"), "7777");
  EXPECT_EQ(store_->Read(kApp, "Other", "txtMap", "none"), "none");
}

TEST_F(SettingsStoreTest, EveryAwkwardValueRoundTripsByteForByte) {
  // Each value is one an INI reader could trim, split at "=", take as a comment or section, or
  // mangle as non-UTF-8 or long; none holds a line break or NUL.
  const std::string values[] = {
      "",
      "  leading and trailing blanks  ",
      "a=b==c",
      "; not a comment",
      "# not a comment either",
      "[not a section]",
      "\"quoted\" 'single'",
      "\t tab \t",
      "caf\xe9 \x80\x81\x9d\xff",
      "back\\slash\\",
      std::string(300, 'x'),
  };
  int n = 0;
  for (const std::string& value : values) {
    std::string key = "key" + std::to_string(n++);
    ASSERT_TRUE(store_->Write(kApp, "Section", key, value).ok()) << key;
  }
  // A store that made none of the writes reads them back from what was stored.
  auto fresh = SettingsStore::ForCurrentUser();
  n = 0;
  for (const std::string& value : values) {
    EXPECT_EQ(fresh->Read(kApp, "Section", "key" + std::to_string(n++), "<absent>"), value);
  }
}

TEST_F(SettingsStoreTest, NamesCompareWithoutRegardToCase) {
  ASSERT_TRUE(store_->Write(kApp, "LaunchdeckByKestrin", "PathOfZarn", "C:\\Games\\ZARN").ok());
  EXPECT_EQ(store_->Read(kApp, "LaunchdeckbyKestrin", "pathofzarn", ""), "C:\\Games\\ZARN");
  // Upper-case names replace the mixed-case value rather than add a key; the application name
  // folds too.
  ASSERT_TRUE(store_->Write(kApp, "LAUNCHDECKBYKESTRIN", "PATHOFZARN", "D:\\ZARN").ok());
  EXPECT_EQ(store_->Read(kApp, "LaunchdeckByKestrin", "PathOfZarn", ""), "D:\\ZARN");
  EXPECT_EQ(store_->Read("zarnsettingsstoretest", "launchdeckbykestrin", "PathOfZarn", ""),
            "D:\\ZARN");
}

TEST_F(SettingsStoreTest, ASaveWithAnythingItCannotHoldWritesNoneOfItsValues) {
  ASSERT_TRUE(store_->Write(kApp, "Section", "txtServerPassword", "secret").ok());
  struct Case {
    std::string section, key, value;
    std::string reason;
  };
  // reason is text the failure message must hold: "line break" for \n and \r, "NUL", or the bad
  // name quoted; the NUL value takes length 8, as a C string would end there.
  for (const Case& c : std::vector<Case>{
           {"Section", "txtServerPassword", "two\nlines", "line break"},
           {"Section", "txtServerPassword", "carriage\rreturn", "line break"},
           {"Section", "txtServerPassword", std::string("nul\0byte", 8), "NUL"},
           {"Section", "bad=key", "v", "\"bad=key\""},
           {"Section", "a/b", "v", "\"a/b\""},
           {"Section", "a\\b", "v", "\"a\\b\""},
           {"Section", ".", "v", "\".\""},
           {"..", "key", "v", "\"..\""},
           {"", "key", "v", "\"\""},
           {" Section", "key", "v", "\" Section\""},
           {"[Section]", "key", "v", "\"[Section]\""},
           {"Sec\ttion", "key", "v", "\"Sec\ttion\""},
       }) {
    // The bad entry sits between two good ones, so writing in order would already have stored
    // txtPort before it.
    const SettingsStore::Entry entries[] = {{"Section", "txtPort", "1234"},
                                            {c.section, c.key, c.value},
                                            {"Section", "txtMap", "DM_Amos.unr"}};
    Status status = store_->WriteAll(kApp, entries);
    EXPECT_FALSE(status.ok()) << c.section << "/" << c.key;
    EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
  }
  // No good entry of any case was written; the password keeps "secret".
  EXPECT_EQ(store_->Read(kApp, "Section", "txtPort", "<absent>"), "<absent>");
  EXPECT_EQ(store_->Read(kApp, "Section", "txtMap", "<absent>"), "<absent>");
  EXPECT_EQ(store_->Read(kApp, "Section", "txtServerPassword", ""), "secret");
}

TEST_F(SettingsStoreTest, AnApplicationNameThatWouldLeaveItsPlaceIsRefused) {
  // Each name is empty or would leave its place as a path; Write fails, Read gives the default,
  // CheckReadable fails and LockForUpdate gives null with a failed status.
  for (std::string_view application : {"..", ".", "../escape", "a/b", "a\\b", ""}) {
    EXPECT_FALSE(store_->Write(application, "Section", "key", "v").ok()) << application;
    EXPECT_EQ(store_->Read(application, "Section", "key", "default"), "default");
    EXPECT_FALSE(store_->CheckReadable(application).ok()) << application;
    Status status;
    EXPECT_EQ(store_->LockForUpdate(application, std::chrono::milliseconds(0), &status), nullptr);
    EXPECT_FALSE(status.ok());
  }
}

TEST_F(SettingsStoreTest, SettingsThatCannotBeReadAreReportedAndNeverWrittenOver) {
  EXPECT_TRUE(store_->CheckReadable(kApp).ok()) << "nothing stored yet is no failure";
  ASSERT_TRUE(store_->Write(kApp, kApp, "txtMap", "DM_Amos.unr").ok());
  EXPECT_TRUE(store_->CheckReadable(kApp).ok());
  sandbox_.MakeUnreadable();
  Status readable = store_->CheckReadable(kApp);
  EXPECT_FALSE(readable.ok());
  EXPECT_FALSE(readable.message().empty());
  // The refused Write answers with the very reason CheckReadable gives.
  Status written = store_->Write(kApp, kApp, "txtMap", "DM_Other.unr");
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.message(), readable.message());
}

TEST_F(SettingsStoreTest, AHeldSnapshotServesEveryReadFromOneReadAndFollowsItsOwnSaves) {
  ASSERT_TRUE(store_->Write(kApp, "Section", "txtPort", "1").ok());
  std::unique_ptr<SettingsStore> other = SettingsStore::ForCurrentUser();
  {
    std::unique_ptr<SettingsStore::SnapshotHold> held = store_->HoldSnapshot(kApp);
    ASSERT_TRUE(other->Write(kApp, "Section", "txtPort", "2").ok());
    // other's "2" is not seen: reads with any case, and through ReadAll, come from the snapshot
    // taken at HoldSnapshot.
    EXPECT_EQ(store_->Read(kApp, "SECTION", "TxtPort", ""), "1");
    EXPECT_EQ(store_->ReadAll(kApp).Read("section", "txtport", ""), "1");
    ASSERT_TRUE(store_->Write(kApp, "Section", "txtMap", "x.unr").ok());
    // store_'s own save updates its snapshot; other, holding none, reads its own "2".
    EXPECT_EQ(store_->Read(kApp, "Section", "txtMap", ""), "x.unr");
    EXPECT_EQ(other->Read(kApp, "Section", "txtPort", ""), "2");
  }
  // With the hold gone, reads reach the store: other's "2" shows, and "x.unr" stayed because that
  // save was stored too.
  EXPECT_EQ(store_->Read(kApp, "Section", "txtPort", ""), "2");
  EXPECT_EQ(store_->Read(kApp, "Section", "txtMap", ""), "x.unr");
}

TEST_F(SettingsStoreTest, ALockKeepsOtherProgramsWaitingButNotItsOwnStore) {
  std::unique_ptr<SettingsStore> other = SettingsStore::ForCurrentUser();
  Status status;
  auto lock = store_->LockForUpdate(kApp, std::chrono::milliseconds(0), &status);
  ASSERT_NE(lock, nullptr) << status.message();
  ASSERT_TRUE(store_->Write(kApp, "Section", "txtPort", "1").ok()) << "its own save goes ahead";
  {
    // The same store's second lock is granted at once; dropping it leaves the outer lock held, as
    // below shows.
    auto nested = store_->LockForUpdate(kApp, std::chrono::milliseconds(0), &status);
    EXPECT_NE(nested, nullptr);
  }

  // other waits 50 ms for null; the message names the holder as another program and gives the
  // wait.
  EXPECT_EQ(other->LockForUpdate(kApp, std::chrono::milliseconds(50), &status), nullptr);
  EXPECT_NE(status.message().find("in use by another program"), std::string::npos)
      << status.message();
  EXPECT_NE(status.message().find("50 ms"), std::string::npos) << status.message();

  // Another store's save waits for the lock, then goes ahead.
  std::thread release([&lock] {
    // Released after 200 ms; the Write below waits for it, within WriteAll's 10 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    lock.reset();
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(other->Write(kApp, "Section", "txtPort", "2").ok());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  release.join();
  // store_ holds no snapshot, so it reads other's "2"; with the lock gone, other locks at once.
  EXPECT_EQ(store_->Read(kApp, "Section", "txtPort", ""), "2");
  EXPECT_NE(other->LockForUpdate(kApp, std::chrono::milliseconds(0), &status), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// An instance keeps settings of its own beside the default ones, with a lock
// of its own: neither sees the other's values, nor waits for the other.
TEST(InstanceSettingsTest, AnInstanceHasSettingsAndALockOfItsOwn) {
  // Instance names use only letters, digits and "-", as ForCurrentUser allows; main names none.
  testing_support::SettingsSandbox sandbox(kApp);
  std::unique_ptr<SettingsStore> main = SettingsStore::ForCurrentUser();
  std::unique_ptr<SettingsStore> ctf = SettingsStore::ForCurrentUser("ctf");
  std::unique_ptr<SettingsStore> dm = SettingsStore::ForCurrentUser("dm-2");
  EXPECT_TRUE(main->Instances(kApp).empty());
  ASSERT_TRUE(main->Write(kApp, "Section", "txtPort", "7777").ok());
  ASSERT_TRUE(ctf->Write(kApp, "Section", "txtPort", "7800").ok());
  ASSERT_TRUE(dm->Write(kApp, "Section", "txtMap", "DM_Amos.unr").ok());
  EXPECT_EQ(main->Read(kApp, "Section", "txtPort", ""), "7777");
  EXPECT_EQ(ctf->Read(kApp, "Section", "txtPort", ""), "7800");
  // Each store sees only its own values: dm-2 no txtPort, main no txtMap.
  EXPECT_EQ(dm->Read(kApp, "Section", "txtPort", "<absent>"), "<absent>");
  EXPECT_EQ(main->Read(kApp, "Section", "txtMap", "<absent>"), "<absent>");
  // A fresh ctf store finds 7800, so ctf's value was stored.
  EXPECT_EQ(SettingsStore::ForCurrentUser("ctf")->Read(kApp, "Section", "txtPort", ""), "7800");
  std::vector<std::string> instances = main->Instances(kApp);
  // Sorted: Instances gives no order.
  std::sort(instances.begin(), instances.end());
  EXPECT_EQ(instances, (std::vector<std::string>{"ctf", "dm-2"}));
  // The default settings read whole hold no instance's.
  EXPECT_TRUE(main->CheckReadable(kApp).ok());

  Status status;
  auto ctf_held = ctf->LockForUpdate(kApp, std::chrono::milliseconds(0), &status);
  ASSERT_NE(ctf_held, nullptr) << status.message();
  std::unique_ptr<SettingsStore> other_ctf = SettingsStore::ForCurrentUser("ctf");
  // ctf's lock keeps another ctf store out, but not the default settings or dm-2, each locked on
  // its own.
  EXPECT_EQ(other_ctf->LockForUpdate(kApp, std::chrono::milliseconds(0), &status), nullptr);
  EXPECT_NE(main->LockForUpdate(kApp, std::chrono::milliseconds(0), &status), nullptr)
      << status.message();
  EXPECT_NE(dm->LockForUpdate(kApp, std::chrono::milliseconds(0), &status), nullptr)
      << status.message();
}

}  // namespace
}  // namespace platform
