// The cinematic controller's command text, run from the built package through
// the engine's host as the game runs it: the tokeniser, CmpStrStart, the
// interpreter and the script natives GetFirstWord and CharIsNum, over any
// text. Each answers what its rule, written out again below, says; the
// interpreter writes a NUL over exactly the spaces that end the words it
// takes, and counts every line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "host/exported_members.h"
#include "host/package_host.h"
#include "host/script_call.h"
#include "testing/fuzz_property.h"
#include "zadcine/cinematics.h"

namespace {

using testing_support::FuzzProperty;

// A word as the tokeniser takes it: where it begins in the text and its length.
struct Word {
  size_t start;
  size_t length;
};

// The words of a text: runs of anything but spaces (tabs belong to words).
std::vector<Word> Words(std::string_view text) {
  std::vector<Word> words;
  for (size_t at = text.find_first_not_of(' '); at != std::string_view::npos;
       at = text.find_first_not_of(' ', at)) {
    size_t end = std::min(text.find(' ', at), text.size());
    words.push_back({at, end - at});
    at = end;
  }
  return words;
}

// CmpStrStart's rule: the word begins with the keyword, letters a-z of the
// word taken as A-Z.
bool Matches(std::string_view word, std::string_view keyword) {
  if (word.size() < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    char letter = word[i];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter != keyword[i]) return false;
  }
  return true;
}

constexpr const char* kKeywords[] = {"ANIM", "ONCE", "ONCENB", "FPL", "FREEZEPLAYERLOCATION",
                                     "ON",   "WAIT"};

using CmpStrStartFn = int32_t (*)(const char*, const char*);
using GetFirstWordFn = char* (*)(char**);
using InterpreterFn = void (ACineController2::*)(char*);

// ZADCine loaded as the game loads it, a controller in a level, and a player
// controller that the freeze command can send to "NoMove".
struct Cinematic {
  Cinematic() {
    using engine_host::ScriptClass;
    Require(host.Declare(
        ScriptClass("CineController2", "Controller").Native("GetFirstWord").Native("CharIsNum")));
    Require(host.Declare(
        ScriptClass("CinePlayerController", "Controller").ScriptOnly().State("NoMove")));
    Require(host.Load(ZADCINE_LIBRARY_PATH, {"Core", "Engine", "ZADPawn"}));
    auto* level = static_cast<ULevel*>(host.Create(ULevel::StaticClass()));
    controller = static_cast<ACineController2*>(
        level->SpawnActor(host.FindClass("CineController2"), NAME_None, FVector()));
    player = level->SpawnActor(host.FindClass("CinePlayerController"), NAME_None, FVector());
    controller->PlayerCtrl = player;
    cmp_str_start = reinterpret_cast<CmpStrStartFn>(Member("11CmpStrStartEPKcS1_"));
    get_first_word = reinterpret_cast<GetFirstWordFn>(Member("12GetFirstWordEPPc"));
    interpreter = engine_host::MemberAt<InterpreterFn>(Member("11InterpreterEPc"));
    FuzzProperty(cmp_str_start && get_first_word && interpreter,
                 "the package exports its tokeniser");
  }

  static void Require(const engine_host::Status& status) {
    FuzzProperty(status.ok(), status.message());
  }

  void* Member(const char* member) const {
    return host.Symbol("ZADCine", *engine_host::MemberSymbol("ACineController2", member));
  }

  engine_host::PackageHost host;
  ACineController2* controller = nullptr;
  AActor* player = nullptr;
  CmpStrStartFn cmp_str_start = nullptr;
  GetFirstWordFn get_first_word = nullptr;
  InterpreterFn interpreter = nullptr;
};

void CheckTokeniser(const Cinematic& cine, const std::string& line,
                    const std::vector<Word>& words) {
  std::string text = line;
  char* cursor = text.data();
  for (const Word& word : words) {
    char* taken = cine.get_first_word(&cursor);
    FuzzProperty(taken == text.data() + word.start && std::strlen(taken) == word.length,
                 "the tokeniser takes the words the spaces separate");
  }
  FuzzProperty(cine.get_first_word(&cursor) == nullptr && *cursor == '\0',
               "after the last word the tokeniser answers null at the terminator");
  for (const Word& word : words) {
    std::string_view taken(line.data() + word.start, word.length);
    for (const char* keyword : kKeywords) {
      FuzzProperty(cine.cmp_str_start(std::string(taken).c_str(), keyword) ==
                       (Matches(taken, keyword) ? 1 : 0),
                   "CmpStrStart matches a keyword at the start of a word, ignoring lower case");
    }
  }
}

void CheckInterpreter(const Cinematic& cine, const std::string& line,
                      const std::vector<Word>& words) {
  auto word = [&](size_t i) {
    return i < words.size() ? std::string_view(line).substr(words[i].start, words[i].length)
                            : std::string_view();
  };
  // The rule: the first word's first letter chooses; ANIM reads an option,
  // ON one word more, WAIT two; every other line takes one word.
  const std::string_view command = word(0);
  char first = command.empty() ? '\0' : command.front();
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 32);
  size_t taken = 1;
  bool once = false;
  bool freeze = false;
  if (first == 'A' && Matches(command, "ANIM")) {
    taken = 2;
    once = !Matches(word(1), "ONCENB") && Matches(word(1), "ONCE");
  } else if (first == 'F') {
    freeze = Matches(command, "FPL") || Matches(command, "FREEZEPLAYERLOCATION");
  } else if (first == 'O' && Matches(command, "ON")) {
    taken = 2;
  } else if (first == 'W' && Matches(command, "WAIT")) {
    taken = 3;
  }
  std::string expected_text = line;
  for (size_t i = 0; i < std::min(taken, words.size()); ++i) {
    size_t end = words[i].start + words[i].length;
    if (end < line.size()) expected_text[end] = '\0';
  }

  ACineController2& controller = *cine.controller;
  controller.CommandFlags = 0;
  cine.player->GotoState(NAME_None);
  const int32_t lines_before = controller.LineCounter;
  std::string text = line;
  (controller.*cine.interpreter)(text.data());
  FuzzProperty(controller.LineCounter == lines_before + 1, "every line counts once");
  FuzzProperty(controller.CommandFlags == (once ? ACineController2::kAnimOnce : 0u),
               "ANIM ONCE, and only it, sets the once bit");
  FuzzProperty((cine.player->GetStateNode() != nullptr) == freeze,
               "FPL and FREEZEPLAYERLOCATION, and only they, freeze the player");
  FuzzProperty(text == expected_text, "the interpreter ends with a NUL exactly the words it takes");
}

void CheckScriptNatives(const Cinematic& cine, const std::string& line,
                        const std::vector<Word>& words) {
  engine_host::ScriptCall call;
  FString& variable = call.LocalString(line.c_str());
  FString result;
  call.Call(cine.controller, "GetFirstWord", &result);
  std::string expected_word;
  std::string expected_rest;
  if (!words.empty()) {
    size_t end = words[0].start + words[0].length;
    expected_word = line.substr(words[0].start, words[0].length);
    expected_rest = line.substr(std::min(end + 1, line.size()));
  }
  FuzzProperty(std::string(*result) == expected_word && std::string(*variable) == expected_rest,
               "GetFirstWord gives the first word and leaves what follows its one separator");

  engine_host::ScriptCall is_num;
  is_num.LocalString(line.c_str());
  uint32_t digit = 7;
  is_num.Call(cine.controller, "CharIsNum", &digit);
  FuzzProperty(digit == (!line.empty() && line[0] >= '0' && line[0] <= '9' ? 1u : 0u),
               "CharIsNum is 1 exactly for a text that begins with a digit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Cinematic cine;
  // Command texts end at a NUL, so the input is lines of command text
  // separated by NULs.
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (;;) {
    const size_t nul = rest.find('\0');
    const std::string line(rest.substr(0, nul));
    const std::vector<Word> words = Words(line);
    CheckTokeniser(cine, line, words);
    CheckInterpreter(cine, line, words);
    CheckScriptNatives(cine, line, words);
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }
  return 0;
}
