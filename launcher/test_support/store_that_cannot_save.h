// StoreThatCannotSave: the real settings store as tests see it, except that
// every save fails as on a full disk, so a test can reach what follows a failed
// save. Its lock is its own and keeps nobody out.
#pragma once

#include "launcher/test_support/counting_store.h"

namespace hostdeck {

class StoreThatCannotSave final : public CountingStore {
 public:
  using CountingStore::CountingStore;

 private:
  platform::Status WriteAllChecked(std::string_view, std::span<const Entry>) override {
    return platform::Status::Error("Cannot write settings.ini: No space left on device");
  }
};

}  // namespace hostdeck
