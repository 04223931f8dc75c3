#include "launcher/core/message.h"

namespace hostdeck {

Message ServerStartFailed(std::string_view reason) {
  return {"Starting the dedicated server failed.\n" + std::string(reason), Icon::kCritical};
}

Message AdministratorPasswordMade(std::string_view password) {
  return {
      "The administrator password box is empty, so the server's administrator password is "
      "now " +
          std::string(password) +
          ", made at random for this installation. It is kept with the settings and used "
          "whenever the box is empty; type a password into the box to use your own instead.",
      Icon::kInformation};
}

Message AdministratorPasswordNotMade(std::string_view reason) {
  return {
      "No administrator password could be made for the empty administrator password box. "
      "Please type one.\n" +
          std::string(reason),
      Icon::kCritical};
}

Message PortInUse(int port) {
  return {"Port " + std::to_string(port) +
              " is already in use. Please choose another port, or stop the program that uses it.",
          Icon::kWarning};
}

Message PortUnusable(int port, std::string_view reason) {
  return {"Port " + std::to_string(port) + " cannot be used here. Please choose another port.\n" +
              std::string(reason),
          Icon::kWarning};
}

Message SettingsNotSaved(std::string_view reason) {
  return {"Saving the settings failed.\n" + std::string(reason), Icon::kCritical};
}

Message SettingsUnreadable(std::string_view reason) {
  return {
      "The stored settings cannot be read; they are left as they are and nothing is saved "
      "over them.\n" +
          std::string(reason),
      Icon::kCritical};
}

}  // namespace hostdeck
