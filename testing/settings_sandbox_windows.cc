#include <windows.h>

#include <optional>

#include "platform/windows/handles.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"

namespace testing_support {
namespace {

void DeleteApplicationKey(const std::string& application) {
  std::string path = "Software\\VB and VBA Program Settings\\" + application;
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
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
  DeleteApplicationKey(application_);
  char previous[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", previous, MAX_PATH);
  if (length > 0 && length < MAX_PATH) state_->previous = previous;
  SetEnvironmentVariableA("LOCALAPPDATA", state_->local_app_data.str().c_str());
}

SettingsSandbox::~SettingsSandbox() {
  DeleteApplicationKey(application_);
  SetEnvironmentVariableA("LOCALAPPDATA", state_->previous ? state_->previous->c_str() : nullptr);
}

std::string SettingsSandbox::config_home() const { return {}; }

void SettingsSandbox::MakeUnreadable() const {
  std::string path = "Software\\VB and VBA Program Settings\\" + application_ + "\\" + application_;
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
