/*
 * Builds the operator-facing texts that carry run-time values. Functions returning Message pair a
 * text with the icon of its box; those returning std::string give report lines for hostdeck-cli.
 * Each one joins fixed wording with its arguments, printing numbers with std::to_string and
 * durations by their count of whole units.
 */
#include "launcher/core/message.h"

namespace hostdeck {

// The reason goes on its own line after the fixed sentence; an empty reason leaves the text ending
// in a line break.
Message ServerStartFailed(std::string_view reason) {
  return {"Starting the dedicated server failed.\n" + std::string(reason), Icon::kCritical};
}

// The password is spliced into the middle of the sentence unchanged, and the information icon
// marks that nothing was refused.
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

// Prints port as given, so PortInUse(7777) begins "Port 7777 is already in use."
Message PortInUse(int port) {
  return {"Port " + std::to_string(port) +
              " is already in use. Please choose another port, or stop the program that uses it.",
          Icon::kWarning};
}

// Same start as PortInUse, but the platform's reason follows on its own line.
Message PortUnusable(int port, std::string_view reason) {
  return {"Port " + std::to_string(port) + " cannot be used here. Please choose another port.\n" +
              std::string(reason),
          Icon::kWarning};
}

Message NoSuchField(std::string_view key) {
  return {"no field is named " + std::string(key), Icon::kWarning};
}

// For key K and command maps the text ends: choose it with "hostdeck-cli maps".
Message FieldChosenNotTyped(std::string_view key, std::string_view command) {
  return {std::string(key) + " cannot be typed into; choose it with \"hostdeck-cli " +
              std::string(command) + "\"",
          Icon::kWarning};
}

Message CheckBoxTakesOneOrZero(std::string_view key) {
  return {std::string(key) + " is a check box: 1 or 0", Icon::kWarning};
}

// input_limit is printed in decimal, so a limit of 20 reads "takes at most 20 characters".
Message FieldTooLong(std::string_view key, std::size_t input_limit) {
  return {std::string(key) + " takes at most " + std::to_string(input_limit) + " characters",
          Icon::kWarning};
}

Message SettingsNotSaved(std::string_view reason) {
  return {"Saving the settings failed.\n" + std::string(reason), Icon::kCritical};
}

// Critical icon, with the reason on a new line, like the other platform failures here.
Message SettingsUnreadable(std::string_view reason) {
  return {
      "The stored settings cannot be read; they are left as they are and nothing is saved "
      "over them.\n" +
          std::string(reason),
      Icon::kCritical};
}

// Two parts split by a line break: since and pid on the first, the command line after the colon.
std::string RunningReport(std::string_view since, std::int64_t pid, std::string_view command_line) {
  return "running since " + std::string(since) + ", process " + std::to_string(pid) + ":\n" +
         std::string(command_line);
}

// Same layout as RunningReport, with a note that the owning hostdeck-cli is gone and how to end
// the server.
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

// Carries no command line, only when the ended server started and its pid.
std::string EndedReport(std::string_view since, std::int64_t pid) {
  return "not running: the server started on " + std::string(since) + " (process " +
         std::to_string(pid) + ") has ended";
}

// query_port is a uint16_t, so it prints as a number from 0 to 65535.
std::string Answering(std::uint16_t query_port, std::string_view summary) {
  return "answering at query port " + std::to_string(query_port) + ": " + std::string(summary);
}

std::string NotAnswering(std::uint16_t query_port, std::string_view reason) {
  return "not answering at query port " + std::to_string(query_port) + ": " + std::string(reason);
}

// Only grace.count() is printed, so the duration shows in whole seconds; 30 s reads "had not ended
// 30 s after".
std::string StoppedForcibly(std::chrono::seconds grace) {
  return "stopped forcibly: the server had not ended " + std::to_string(grace.count()) +
         " s after it was asked to";
}

std::string EndedOnItsOwn(int exit_status) {
  return "ended: the server ended on its own with exit status " + std::to_string(exit_status);
}

// hang_after here and start_grace below print as whole seconds; the reason closes the sentence in
// parentheses.
std::string ServerSilent(std::chrono::seconds hang_after, std::string_view reason) {
  return "The server has not answered for " + std::to_string(hang_after.count()) +
         " s, so it is taken for hung and stopped (" + std::string(reason) + ").";
}

std::string ServerNeverAnswered(std::chrono::seconds start_grace, std::string_view reason) {
  return "The server did not answer within " + std::to_string(start_grace.count()) +
         " s of its start, so it is taken for hung and stopped (" + std::string(reason) + ").";
}

// An empty reason means the exit status is reported instead; a non-empty reason replaces it, and
// the status is then not shown. For an empty reason and status 2 the middle reads "failed: it
// exited with status 2."
std::string HookFailed(std::string_view event, std::string_view reason, int exit_status) {
  return "The hook of the event " + std::string(event) + " failed: " +
         (reason.empty() ? "it exited with status " + std::to_string(exit_status) + "."
                         : std::string(reason)) +
         " Later failures of hooks are not reported.";
}

std::string HooksNotRun(std::size_t count) {
  return "The hooks of the last " + std::to_string(count) +
         " events did not run: those before them took too long.";
}

// The owner's pid and the wait, in whole seconds, both go into the one line.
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

// path appears twice, the second time with ".damaged" added, naming where the record went.
Message RecordMovedAside(std::string_view path, std::string_view damage) {
  return {std::string(path) + " was damaged (" + std::string(damage) + "); it is moved aside to " +
              std::string(path) + ".damaged.",
          Icon::kWarning};
}

Message ServerNotStopped(std::string_view reason) {
  return {"The server could not be stopped.\n" + std::string(reason), Icon::kCritical};
}

// wait is in milliseconds but shown in whole seconds by integer division: 2500 ms reads "2 s", and
// anything under 1000 ms reads "0 s".
Message OwnerSilent(std::chrono::milliseconds wait, std::string_view reason) {
  return {"The hostdeck-cli that was to start and own the server did not say within " +
              std::to_string(wait.count() / 1000) +
              " s whether it started (\"hostdeck-cli status\" tells whether it runs).\n" +
              std::string(reason),
          Icon::kCritical};
}

// The rule in the text is wording only; name is quoted back unchecked.
Message BadInstanceName(std::string_view name) {
  return {"\"" + std::string(name) +
              "\" cannot name an instance: 1 to 32 letters, digits, \"-\" and \"_\", not beginning "
              "with \"-\".",
          Icon::kWarning};
}

Message InstanceNotGiven() { return {"/instance needs the name of an instance.", Icon::kWarning}; }

// The instance name is spliced in as given; the port prints from its uint16_t value.
Message PortOfInstance(std::string_view instance, std::uint16_t port) {
  return {"Port " + std::to_string(port) + " is used by the server of the instance " +
              std::string(instance) + ". Please choose another port, or stop that server.",
          Icon::kWarning};
}

std::string InstanceRunning(std::string_view since, std::int64_t pid, std::uint16_t game_port,
                            std::string_view answer) {
  std::string line = "running since " + std::string(since) + ", process " + std::to_string(pid);
  // A game_port of 0 leaves the port out entirely.
  if (game_port != 0) line += ", port " + std::to_string(game_port);
  // An empty answer reads ", not answering"; pid 42, port 7777 and no answer end in "process 42,
  // port 7777, not answering".
  line += answer.empty() ? ", not answering" : ", " + std::string(answer);
  return line;
}

std::string InstanceUnknown(std::string_view reason) { return "unknown: " + std::string(reason); }

Message InstanceUnknownName(std::string_view name) {
  return {"There is no instance " + std::string(name) + " to copy the settings of.",
          Icon::kWarning};
}

Message InstanceHasSettings(std::string_view name) {
  return {"The instance " + std::string(name) + " has settings already; they are left as they are.",
          Icon::kWarning};
}

Message InstanceCopiedOntoItself(std::string_view name) {
  return {"The settings of " + std::string(name) + " cannot be copied onto themselves.",
          Icon::kWarning};
}

std::string InstanceCopied(std::string_view from, std::string_view to) {
  return "copied: the settings of " + std::string(from) + " are now those of " + std::string(to);
}

// game_port is text, shown between quotation marks as given; offset prints as a signed decimal
// after "the game port +".
Message NoQueryPort(std::string_view game_port, int offset) {
  return {"The game port \"" + std::string(game_port) + "\" gives no query port (the game port + " +
              std::to_string(offset) + "); give one with --port.",
          Icon::kCritical};
}

}  // namespace hostdeck
