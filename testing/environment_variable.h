// An environment variable set for as long as the object lives, then put back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace testing_support {

class EnvironmentVariable {
 public:
  EnvironmentVariable(std::string name, const std::string& value) : name_(std::move(name)) {
    // Copied before Set runs, since the environment can change after getenv returns.
    if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
    Set(value);
  }
  ~EnvironmentVariable() {
    if (previous_) {
      Set(*previous_);
    } else {
#ifdef _WIN32
      // An empty value is how _putenv_s removes a variable, so one that was unset ends unset
      // again.
      _putenv_s(name_.c_str(), "");
#else
      unsetenv(name_.c_str());
#endif
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  void Set(const std::string& value) {
#ifdef _WIN32
    _putenv_s(name_.c_str(), value.c_str());
#else
    setenv(name_.c_str(), value.c_str(), 1);
#endif
  }

  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace testing_support
