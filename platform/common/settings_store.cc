/*
 * Checks settings names and values, then layers per-application bookkeeping over the
 * ReadAllChecked, WriteAllChecked and TryLockChecked operations. Names are folded to ASCII lower
 * case, so application, section and key match whatever their case. HoldSnapshot pins one snapshot
 * per application, which ReadAll and Read serve instead of reading again, and WriteAll updates it
 * after a successful write. LockForUpdate takes the underlying lock once per application and
 * counts nested holders, retrying with growing pauses until a deadline. Release and Unlock drop
 * their entries when the count reaches zero.
 */
#include "platform/settings_store.h"

#include <algorithm>
#include <string>
#include <thread>

#include "platform/common/ascii.h"

namespace platform {
namespace {

// How long a save waits for another program's lock on the settings.
constexpr std::chrono::seconds kWriteWait{10};

// Names become a folder on POSIX and a registry path on Windows, so none may
// climb out of its place or carry what neither could hold.
bool IsAddressableName(std::string_view name) {
  // Names such as "", "..", " app" or "app " are refused before any character is looked at.
  if (name.empty() || name == "." || name == ".." || name.front() == ' ' || name.back() == ' ') {
    return false;
  }
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == '[' || c == ']' ||
           c == '=';
  });
}

Status CheckName(std::string_view name) {
  if (IsAddressableName(name)) return Status::Ok();
  return Status::Error("The settings name \"" + std::string(name) +
                       "\" cannot be stored: it must not be empty, \".\" or \"..\", start or end "
                       "with a blank, or contain control characters, /, \\, [, ] or =.");
}

// Folding "MyApp" gives "myapp", so "MYAPP" finds the same held snapshot, lock and values.
std::string Folded(std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), AsciiLower);
  return folded;
}

std::string Duration(std::chrono::milliseconds time) {
  // 10000 ms prints as "10 s"; 1500 ms prints as "1500 ms".
  if (time.count() % 1000 == 0) return std::to_string(time.count() / 1000) + " s";
  return std::to_string(time.count()) + " ms";
}

}  // namespace

std::string SettingsSnapshot::Read(std::string_view section, std::string_view key,
                                   std::string_view default_value) const {
  // A name that could never be stored can match nothing, so the default is returned.
  if (!IsAddressableName(section) || !IsAddressableName(key)) return std::string(default_value);
  auto found = values_.find({Folded(section), Folded(key)});
  return found == values_.end() ? std::string(default_value) : found->second;
}

void SettingsSnapshot::Set(std::string_view section, std::string_view key, std::string_view value) {
  values_[{Folded(section), Folded(key)}] = value;
}

SettingsStore::~SettingsStore() = default;

Status SettingsStore::CheckValue(std::string_view key, std::string_view value) {
  // The view has length 3, so it includes the NUL; the literal alone would end before the NUL.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos) {
    return Status::Ok();
  }
  return Status::Error("The value of " + std::string(key) +
                       " cannot be stored: it contains a line break or a NUL character.");
}

SettingsSnapshot SettingsStore::ReadAll(std::string_view application) const {
  SettingsSnapshot snapshot;
  // The name check is the snapshot's readability. An invalid application yields an empty snapshot
  // that carries the error.
  snapshot.readable_ = CheckName(application);
  if (!snapshot.readable_.ok()) return snapshot;
  auto held = held_snapshots_.find(Folded(application));
  // A held snapshot is returned as it is, without reading the store again.
  if (held != held_snapshots_.end()) return held->second.snapshot;
  snapshot.readable_ = ReadAllChecked(application, &snapshot);
  return snapshot;
}

Status SettingsStore::CheckReadable(std::string_view application) const {
  return ReadAll(application).readable();
}

std::string SettingsStore::Read(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view default_value) const {
  // An invalid application name gives the default without an error, as SettingsSnapshot::Read does
  // for section and key.
  if (!IsAddressableName(application)) return std::string(default_value);
  auto held = held_snapshots_.find(Folded(application));
  if (held != held_snapshots_.end()) return held->second.snapshot.Read(section, key, default_value);
  return ReadAll(application).Read(section, key, default_value);
}

std::unique_ptr<SettingsStore::SnapshotHold> SettingsStore::HoldSnapshot(
    std::string_view application) {
  std::string folded = Folded(application);
  // The store is read only for the first hold; later holds share the snapshot taken then.
  if (!held_snapshots_.contains(folded)) {
    SettingsSnapshot snapshot = ReadAll(application);
    held_snapshots_[folded].snapshot = std::move(snapshot);
  }
  // Every hold raises the count, and each needs one matching Release before the snapshot is
  // dropped.
  ++held_snapshots_[folded].count;
  return std::unique_ptr<SnapshotHold>(new SnapshotHold(*this, std::move(folded)));
}

void SettingsStore::Release(const std::string& folded_application) {
  auto held = held_snapshots_.find(folded_application);
  if (--held->second.count == 0) held_snapshots_.erase(held);
}

Status SettingsStore::WriteAll(std::string_view application, std::span<const Entry> entries) {
  // Checks stop at the first failing name or value. Nothing is locked or written unless the
  // application and every entry pass.
  Status status = CheckName(application);
  for (const Entry& entry : entries) {
    if (!status.ok()) break;
    status = CheckName(entry.section);
    if (status.ok()) status = CheckName(entry.key);
    if (status.ok()) status = CheckValue(entry.key, entry.value);
  }
  if (!status.ok()) return status;
  std::unique_ptr<UpdateLock> lock = LockForUpdate(application, kWriteWait, &status);
  if (lock == nullptr) return status;
  status = WriteAllChecked(application, entries);
  // A held snapshot is changed only after the write succeeded, so its readers see what the store
  // now holds.
  auto held = held_snapshots_.find(Folded(application));
  if (status.ok() && held != held_snapshots_.end()) {
    for (const Entry& entry : entries)
      held->second.snapshot.Set(entry.section, entry.key, entry.value);
  }
  return status;
}

Status SettingsStore::Write(std::string_view application, std::string_view section,
                            std::string_view key, std::string_view value) {
  Entry entry{section, key, value};
  // A single entry goes through WriteAll as a span of one, so checking, locking and snapshot
  // updates work the same way.
  return WriteAll(application, {&entry, 1});
}

std::unique_ptr<SettingsStore::UpdateLock> SettingsStore::LockForUpdate(
    std::string_view application, std::chrono::milliseconds wait, Status* status) {
  *status = CheckName(application);
  if (!status->ok()) return nullptr;
  std::string folded = Folded(application);
  Held& held = held_[folded];
  // Only the first holder in this process takes the underlying lock; nested holders just raise the
  // count.
  if (held.count == 0) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    // A null lock with an ok status means the lock is busy, and the loop retries. A non-ok status
    // is an error and ends the loop. Pauses grow 1, 2, 4, 8, 16 ms and then stay at 16.
    while ((held.lock = TryLockChecked(application, status)) == nullptr) {
      if (status->ok() && std::chrono::steady_clock::now() >= deadline) {
        *status = Status::Error("The settings of " + std::string(application) +
                                " are in use by another program, which did not finish within " +
                                Duration(wait) + ".");
      }
      if (!status->ok()) {
        // Erasing removes the entry that held_[folded] created with a count of zero.
        held_.erase(folded);
        return nullptr;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
  }
  ++held.count;
  return std::unique_ptr<UpdateLock>(new UpdateLock(*this, std::move(folded)));
}

void SettingsStore::Unlock(const std::string& folded_application) {
  auto held = held_.find(folded_application);
  // The underlying lock is released with its entry when the last holder unlocks.
  if (--held->second.count == 0) held_.erase(held);
}

}  // namespace platform
