/*
 * A sandbox's State holds two RedirectedFolders, each a TempDir with an environment variable set
 * to its path for as long as the sandbox lives.
 */
#include "testing/environment_variable.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"

namespace testing_support {

namespace {

// An environment variable pointed at a folder of its own while it lives.
class RedirectedFolder {
 public:
  // folder_ is declared before variable_, so the folder exists when the variable is set, and the
  // variable is restored before the folder goes.
  explicit RedirectedFolder(const char* variable) : variable_(variable, folder_.str()) {}
  const TempDir& folder() const { return folder_; }

 private:
  TempDir folder_;
  EnvironmentVariable variable_;
};

}  // namespace

struct SettingsSandbox::State {
  RedirectedFolder config_home{"XDG_CONFIG_HOME"};
  RedirectedFolder state_home{"XDG_STATE_HOME"};
};

SettingsSandbox::SettingsSandbox(std::string application)
    : application_(std::move(application)), state_(std::make_unique<State>()) {}

SettingsSandbox::~SettingsSandbox() = default;

std::string SettingsSandbox::config_home() const { return state_->config_home.folder().str(); }

void SettingsSandbox::MakeUnreadable() const {
  // Removing the file and making a folder of the same name leaves a folder where the settings file
  // would be read.
  std::filesystem::path file = state_->config_home.folder().path() / application_ / "settings.ini";
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
}

}  // namespace testing_support
