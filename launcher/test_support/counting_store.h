// CountingStore: the real settings store as tests see it, counting how often
// it is read whole (ReadAll, on which every read rests) and written (WriteAll).
// Its lock is its own and keeps nobody out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace hostdeck {

class CountingStore : public platform::SettingsStore {
 public:
  explicit CountingStore(platform::SettingsStore& real) : real_(real) {}

  int reads() const { return reads_; }
  int writes() const { return writes_; }

  std::vector<std::string> Instances(std::string_view application) const override {
    return real_.Instances(application);
  }

 protected:
  platform::SettingsStore& real_;

 private:
  platform::Status ReadAllChecked(std::string_view application,
                                  platform::SettingsSnapshot* snapshot) const override {
    ++reads_;
    *snapshot = real_.ReadAll(application);
    return snapshot->readable();
  }
  platform::Status WriteAllChecked(std::string_view application,
                                   std::span<const Entry> entries) override {
    ++writes_;
    return real_.WriteAll(application, entries);
  }
  std::unique_ptr<SystemLock> TryLockChecked(std::string_view, platform::Status* status) override {
    *status = platform::Status::Ok();
    return std::make_unique<SystemLock>();
  }

  mutable int reads_ = 0;
  int writes_ = 0;
};

}  // namespace hostdeck
