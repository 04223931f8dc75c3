#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/windows/handles.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"

namespace testing_support {
namespace {

// Where the settings store keeps an application's settings.
std::string ApplicationKey(const std::string& application) {
  return "Software\\VB and VBA Program Settings\\" + application;
}

// Where the operator's own settings of an application wait while tests run,
// as a key named after it, and a value of that name that says they are there
// whole.
constexpr const char* kKeptKey = "Software\\ZARN patch tests, settings kept during a test";
std::string KeptKey(const std::string& application) {
  return std::string(kKeptKey) + "\\" + application;
}

bool KeyExists(const std::string& path) {
  HKEY opened;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  platform::RegistryKey key(opened);
  return true;
}

void DeleteKey(const std::string& path) {
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
}

bool CopyKey(const std::string& from, const std::string& to) {
  HKEY opened, created;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, from.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  platform::RegistryKey source(opened);
  if (RegCreateKeyExA(HKEY_CURRENT_USER, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &created, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  platform::RegistryKey target(created);
  return RegCopyTreeA(source.Get(), nullptr, target.Get()) == ERROR_SUCCESS;
}

// The mark, set once a copy of the operator's settings is complete.
bool Kept(const std::string& application) {
  return RegGetValueA(HKEY_CURRENT_USER, kKeptKey, application.c_str(), RRF_RT_ANY, nullptr,
                      nullptr, nullptr) == ERROR_SUCCESS;
}

void MarkKept(const std::string& application, bool kept) {
  if (kept) {
    RegSetKeyValueA(HKEY_CURRENT_USER, kKeptKey, application.c_str(), REG_SZ, "", 1);
  } else {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kKeptKey, application.c_str());
  }
}

// The first sandbox of an application moves the operator's settings aside,
// copied whole and marked before the original goes, so that a run that
// crashes at any point leaves them kept: a later run finds the mark, takes
// what stands in their place for a test's leftovers and puts them back in
// the end. Sandboxes within it only clear the key.
void MoveAside(const std::string& application) {
  std::string key = ApplicationKey(application);
  if (!Kept(application)) {
    DeleteKey(KeptKey(application));  // a copy that a crash cut short
    if (KeyExists(key)) {
      if (!CopyKey(key, KeptKey(application))) {
        std::fprintf(stderr, "Cannot keep HKCU\\%s aside; no test may run over it.\n", key.c_str());
        std::abort();
      }
      MarkKept(application, true);
    }
  }
  DeleteKey(key);
}

void PutBack(const std::string& application) {
  std::string key = ApplicationKey(application);
  DeleteKey(key);
  if (!Kept(application)) return;
  if (!CopyKey(KeptKey(application), key)) {
    std::fprintf(stderr, "Cannot put HKCU\\%s back; the next test run tries again.\n", key.c_str());
    return;
  }
  MarkKept(application, false);
  DeleteKey(KeptKey(application));
  // Only while no other application's settings are kept.
  RegDeleteKeyA(HKEY_CURRENT_USER, kKeptKey);
}

std::map<std::string, int>& Depths() {
  static std::map<std::string, int> depths;
  return depths;
}

}  // namespace

// The state folder is read from LOCALAPPDATA; the programs a test starts
// inherit the variable.
struct SettingsSandbox::State {
  TempDir local_app_data;
  std::optional<std::string> previous;
};

SettingsSandbox::SettingsSandbox(std::string application)
    : application_(std::move(application)), state_(std::make_unique<State>()) {
  if (Depths()[application_]++ == 0) {
    MoveAside(application_);
  } else {
    DeleteKey(ApplicationKey(application_));
  }
  char previous[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", previous, MAX_PATH);
  if (length > 0 && length < MAX_PATH) state_->previous = previous;
  SetEnvironmentVariableA("LOCALAPPDATA", state_->local_app_data.str().c_str());
}

SettingsSandbox::~SettingsSandbox() {
  if (--Depths()[application_] == 0) {
    PutBack(application_);
  } else {
    DeleteKey(ApplicationKey(application_));
  }
  SetEnvironmentVariableA("LOCALAPPDATA", state_->previous ? state_->previous->c_str() : nullptr);
}

std::string SettingsSandbox::config_home() const { return {}; }

void SettingsSandbox::MakeUnreadable() const {
  std::string path = ApplicationKey(application_) + "\\" + application_;
  HKEY created;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &created, nullptr) != ERROR_SUCCESS) {
    return;
  }
  platform::RegistryKey key(created);
  DWORD number = 7777;
  RegSetValueExA(key.Get(), "txtPort", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                 sizeof(number));
}

}  // namespace testing_support
