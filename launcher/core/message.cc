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

Message NoSuchField(std::string_view key) {
  return {"no field is named " + std::string(key), Icon::kWarning};
}

Message FieldChosenNotTyped(std::string_view key, std::string_view command) {
  return {std::string(key) + " cannot be typed into; choose it with \"hostdeck-cli " +
              std::string(command) + "\"",
          Icon::kWarning};
}

Message CheckBoxTakesOneOrZero(std::string_view key) {
  return {std::string(key) + " is a check box: 1 or 0", Icon::kWarning};
}

Message FieldTooLong(std::string_view key, std::size_t input_limit) {
  return {std::string(key) + " takes at most " + std::to_string(input_limit) + " characters",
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

std::string RunningReport(std::string_view since, std::int64_t pid, std::string_view command_line) {
  return "running since " + std::string(since) + ", process " + std::to_string(pid) + ":\n" +
         std::string(command_line);
}

std::string OwnerlessReport(std::string_view since, std::int64_t pid,
                            std::string_view command_line) {
  return "running since " + std::string(since) + ", process " + std::to_string(pid) +
         ", without the hostdeck-cli that owned it (\"hostdeck-cli stop\" ends it):\n" +
         std::string(command_line);
}

std::string StartingReport(std::int64_t owner_pid, std::string_view command_line) {
  return "starting: hostdeck-cli (process " + std::to_string(owner_pid) +
         ") is starting the server:\n" + std::string(command_line);
}

std::string EndedReport(std::string_view since, std::int64_t pid) {
  return "not running: the server started on " + std::string(since) + " (process " +
         std::to_string(pid) + ") has ended";
}

std::string StoppedForcibly(std::chrono::seconds grace) {
  return "stopped forcibly: the server had not ended " + std::to_string(grace.count()) +
         " s after it was asked to";
}

std::string EndedOnItsOwn(int exit_status) {
  return "ended: the server ended on its own with exit status " + std::to_string(exit_status);
}

std::string OwnerKilled(std::int64_t owner_pid, std::chrono::seconds wait) {
  return "stopped forcibly: hostdeck-cli (process " + std::to_string(owner_pid) +
         "), which owned the server, had not ended it " + std::to_string(wait.count()) +
         " s after it was asked to, so both were killed";
}

Message ServerStillRunning(std::string_view since, std::int64_t pid) {
  return {"The server that hostdeck-cli started on " + std::string(since) + " (process " +
              std::to_string(pid) + ") is still running. Stop it with \"hostdeck-cli stop\" first.",
          Icon::kCritical};
}

Message ServerBeingStarted(std::int64_t owner_pid) {
  return {"hostdeck-cli (process " + std::to_string(owner_pid) +
              ") is starting a server for these settings. Stop it with \"hostdeck-cli stop\" "
              "first.",
          Icon::kCritical};
}

Message RecordDamaged(std::string_view path, std::string_view damage) {
  return {std::string(path) + " is damaged (" + std::string(damage) +
              ") and names no process. \"hostdeck-cli launch\" moves it aside.",
          Icon::kWarning};
}

Message RecordMovedAside(std::string_view path, std::string_view damage) {
  return {std::string(path) + " was damaged (" + std::string(damage) + "); it is moved aside to " +
              std::string(path) + ".damaged.",
          Icon::kWarning};
}

Message ServerNotStopped(std::string_view reason) {
  return {"The server could not be stopped.\n" + std::string(reason), Icon::kCritical};
}

Message OwnerSilent(std::chrono::milliseconds wait, std::string_view reason) {
  return {"The hostdeck-cli that was to start and own the server did not say within " +
              std::to_string(wait.count() / 1000) +
              " s whether it started (\"hostdeck-cli status\" tells whether it runs).\n" +
              std::string(reason),
          Icon::kCritical};
}

Message NoQueryPort(std::string_view game_port, int offset) {
  return {"The game port \"" + std::string(game_port) + "\" gives no query port (the game port + " +
              std::to_string(offset) + "); give one with --port.",
          Icon::kCritical};
}

}  // namespace hostdeck
