#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/common/ascii.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"
#include "platform/settings_store.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// One INI file as its lines. Lines that are neither a section header nor a
// key=value pair are kept as they are, and every line a write does not change
// keeps its bytes, line end included. A value is everything after the first
// '=', untrimmed, which is what lets blanks, quotes, '=', ';' and '#' round-trip.
// The lines are views of the content, so that a large file costs no copies.
class IniLines {
 public:
  explicit IniLines(std::string content) : content_(std::move(content)) {
    std::string_view rest = content_;
    while (!rest.empty()) {
      size_t newline = rest.find('\n');
      Line line{rest.substr(0, newline), {}};
      if (newline != std::string_view::npos) {
        // A CR before the LF belongs to the line end; any further CR is part of
        // the text, as it was written.
        bool crlf = line.text.ends_with('\r');
        if (crlf) line.text.remove_suffix(1);
        line.end = rest.substr(line.text.size(), crlf ? 2 : 1);
      }
      rest.remove_prefix(line.text.size() + line.end.size());
      lines_.push_back(line);
    }
  }
  IniLines(const IniLines&) = delete;
  IniLines& operator=(const IniLines&) = delete;

  // Index of the line holding the key within the section, or npos. The last
  // such line wins, as a hand-added line would be meant to.
  size_t Find(std::string_view section, std::string_view key) const {
    size_t found = std::string::npos;
    bool in_section = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      std::string_view name;
      if (IsSection(lines_[i].text, &name)) {
        in_section = EqualsIgnoringCase(name, section);
      } else if (in_section && IsKey(lines_[i].text, key)) {
        found = i;
      }
    }
    return found;
  }

  // Every key=value line of a section, the last line of a key winning as in Find.
  void CopyTo(SettingsSnapshot* snapshot) const {
    std::string_view section;
    bool in_section = false;
    for (const Line& line : lines_) {
      std::string_view name;
      size_t equals = line.text.find('=');
      if (IsSection(line.text, &name)) {
        section = name;
        in_section = true;
      } else if (in_section && equals != std::string_view::npos) {
        snapshot->Set(section, Trim(line.text.substr(0, equals)), line.text.substr(equals + 1));
      }
    }
  }

  void Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view entry = Own(std::string(key) + "=" + std::string(value));
    size_t existing = Find(section, key);
    if (existing != std::string::npos) {
      lines_[existing].text = entry;
      return;
    }
    size_t insert_at = std::string::npos;
    bool in_section = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      std::string_view name;
      if (IsSection(lines_[i].text, &name)) {
        in_section = EqualsIgnoringCase(name, section);
        if (in_section) insert_at = i + 1;
      } else if (in_section && !Trim(lines_[i].text).empty()) {
        insert_at = i + 1;
      }
    }
    if (insert_at == std::string::npos) {
      Insert(lines_.size(), Own("[" + std::string(section) + "]"));
      Insert(lines_.size(), entry);
    } else {
      Insert(insert_at, entry);
    }
  }

  std::string Text() const {
    std::string text;
    text.reserve(content_.size() + 1024);
    for (const Line& line : lines_) {
      text += line.text;
      text += line.end;
    }
    return text;
  }

 private:
  struct Line {
    std::string_view text;
    std::string_view end;  // "\n", "\r\n", or empty for a last line without one
  };

  std::string_view Own(std::string text) { return owned_.emplace_back(std::move(text)); }

  // A new line ends as the line before it does; that line gets an end if it
  // was the last one and had none: CR LF when its text ends in a CR, which a
  // LF alone would turn into part of the line end.
  void Insert(size_t at, std::string_view text) {
    std::string_view end = "\n";
    if (at > 0) {
      Line& before = lines_[at - 1];
      if (before.end.empty()) before.end = before.text.ends_with('\r') ? "\r\n" : "\n";
      end = before.end;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{text, end});
  }

  static bool IsSection(std::string_view line, std::string_view* name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    *name = Trim(line.substr(1, line.size() - 2));
    return true;
  }

  static bool IsKey(std::string_view line, std::string_view key) {
    size_t equals = line.find('=');
    return equals != std::string_view::npos &&
           EqualsIgnoringCase(Trim(line.substr(0, equals)), key);
  }

  std::string content_;
  std::deque<std::string>
      owned_;  // the texts a write changed or added; a deque keeps them in place
  std::vector<Line> lines_;
};

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config";
}

// The folder of an application's settings, or of one instance's.
std::string FolderPath(std::string_view application, const std::string& instance) {
  std::string folder = ConfigHome() + "/" + std::string(application);
  if (!instance.empty()) folder += "/instances/" + instance;
  return ResolvePath(folder);
}

// An absent file reads as empty. One that exists but cannot be read, or holds
// a NUL (no settings text has one: a UTF-16 file, say, read as bytes would show
// no keys), is an error, so that no save ever replaces settings it could not see.
Status Load(const std::string& path, std::string* content) {
  content->clear();
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return Status::Ok();
    return ErrnoStatus("Cannot read the settings file " + path, errno);
  }
  Status status;
  std::unique_ptr<FileReader> reader = FileReader::Open(path, &status);
  if (reader == nullptr) return status;
  std::array<char, 64 * 1024> piece;
  for (;;) {
    size_t count = 0;
    status = reader->Read(piece, &count);
    if (!status.ok()) return status;
    if (count == 0) break;
    content->append(piece.data(), count);
  }
  if (content->find('\0') != std::string::npos) {
    return Status::Error("The settings file " + path +
                         " is not a text file: it holds NUL characters.");
  }
  return Status::Ok();
}

Status CreateFolder(const std::string& folder) {
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string prefix = folder.substr(0, end);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      return ErrnoStatus("Cannot create the settings folder " + prefix, errno);
    }
    if (end == std::string::npos) return Status::Ok();
  }
}

class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(std::string instance) : instance_(std::move(instance)) {}

  std::vector<std::string> Instances(std::string_view application) const override {
    std::vector<std::string> instances;
    FolderStream folder(opendir((FolderPath(application, "") + "/instances").c_str()));
    if (!folder) return instances;
    while (dirent* entry = readdir(folder.Get())) {
      std::string name = entry->d_name;
      struct stat info;
      if (name != "." && name != ".." &&
          stat((FolderPath(application, name) + "/settings.ini").c_str(), &info) == 0) {
        instances.push_back(name);
      }
    }
    return instances;
  }

 private:
  std::string FilePath(std::string_view application) const {
    return FolderPath(application, instance_) + "/settings.ini";
  }

  Status ReadAllChecked(std::string_view application, SettingsSnapshot* snapshot) const override {
    std::string content;
    Status status = Load(FilePath(application), &content);
    if (status.ok()) IniLines(std::move(content)).CopyTo(snapshot);
    return status;
  }

  Status WriteAllChecked(std::string_view application, std::span<const Entry> entries) override {
    std::string path = FilePath(application);
    std::string content;
    Status status = Load(path, &content);
    if (!status.ok()) return status;
    IniLines ini(std::move(content));
    for (const Entry& entry : entries) ini.Set(entry.section, entry.key, entry.value);

    auto writer = AtomicFileWriter::Open(path, AtomicFileWriter::Permissions::kOwnerOnly, &status);
    if (writer == nullptr) return status;
    status = writer->Append(ini.Text());
    if (!status.ok()) return status;
    return writer->Commit();
  }

  // The settings folder itself is what is locked, so the lock leaves no file.
  class FolderLock final : public SystemLock {
   public:
    explicit FolderLock(FileDescriptor fd) : fd_(std::move(fd)) {}

   private:
    FileDescriptor fd_;
  };

  std::unique_ptr<SystemLock> TryLockChecked(std::string_view application,
                                             Status* status) override {
    std::string folder = FolderPath(application, instance_);
    *status = CreateFolder(folder);
    if (!status->ok()) return nullptr;
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
      *status = ErrnoStatus("Cannot open the settings folder " + folder, errno);
      return nullptr;
    }
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) return std::make_unique<FolderLock>(std::move(fd));
    int error = errno;
    if (error != EWOULDBLOCK && error != EINTR) {
      *status = ErrnoStatus("Cannot lock the settings folder " + folder, error);
    }
    return nullptr;
  }

  std::string instance_;
};

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::ForCurrentUser(std::string_view instance) {
  return std::make_unique<IniSettingsStore>(std::string(instance));
}

}  // namespace platform
