/*
 * Stores settings per user in the registry: one key per application, with instances below its
 * "instances" subkey, sections as subkeys and settings as string values. Reads walk every section
 * into a snapshot, keep the first error and still read the rest. Writes first check that the
 * stored settings read cleanly, then write each run of entries of one section under a single open
 * key and flush it. A locked file under the user's local application data serves as the lock
 * between processes.
 */
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/common/ascii.h"
#include "platform/settings_store.h"
#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

constexpr std::string_view kInstances = "instances";

// The key of an application's settings, or of one instance's.
std::string ApplicationKeyPath(std::string_view application, const std::string& instance) {
  // For example, application "a" and instance "x" give ...\a\instances\x; an empty instance gives
  // the application's own key.
  std::string path = "Software\\VB and VBA Program Settings\\" + std::string(application);
  if (!instance.empty()) path += "\\" + std::string(kInstances) + "\\" + instance;
  return path;
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// A key of the current user's, closed with its owner.
class Key {
 public:
  // The held handle is replaced only on success, and the registry result is passed back for the
  // caller to judge.
  LONG Open(const std::string& path, REGSAM access) {
    HKEY opened = nullptr;
    LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, access, &opened);
    if (result == ERROR_SUCCESS) handle_.Reset(opened);
    return result;
  }
  LONG Create(const std::string& path, REGSAM access) {
    HKEY created = nullptr;
    LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr,
                                  &created, nullptr);
    if (result == ERROR_SUCCESS) handle_.Reset(created);
    return result;
  }
  HKEY get() const { return handle_.Get(); }

 private:
  RegistryKey handle_;
};

// Every value of a section must be a string; one that is not cannot be read,
// and a save would replace it. The strings are read all the same.
Status ReadSection(const std::string& application_key, const std::string& section,
                   SettingsSnapshot* snapshot) {
  std::string path = application_key + "\\" + section;
  Key key;
  LONG result = key.Open(path, KEY_QUERY_VALUE);
  if (result != ERROR_SUCCESS) {
    return WindowsErrorStatus("Cannot read the settings " + path, static_cast<DWORD>(result));
  }
  Status status;
  // The starting sizes grow only when a value does not fit.
  std::string name(256, '\0');
  std::string data(1024, '\0');
  for (DWORD index = 0;;) {
    DWORD name_length = static_cast<DWORD>(name.size());
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    result = RegEnumValueA(key.get(), index, name.data(), &name_length, nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &size);
    if (result == ERROR_NO_MORE_ITEMS) return status;
    // The index is not advanced, so the same value is read again; the name grows to at least 16384
    // characters and the data to at least the size reported.
    if (result == ERROR_MORE_DATA) {  // the same value again, with room for it
      name.resize(std::max<size_t>(name.size() * 2, 16384));
      data.resize(std::max<size_t>(data.size() * 2, size));
      continue;
    }
    if (result != ERROR_SUCCESS) {
      return WindowsErrorStatus("Cannot read the settings " + path, static_cast<DWORD>(result));
    }
    ++index;
    std::string value_name(name.data(), name_length);
    if (!IsString(type)) {
      // Only the first non-text value is reported, and reading goes on with the rest.
      if (status.ok()) {
        status = Status::Error("The setting " + value_name + " in " + path +
                               " is not text (registry type " + std::to_string(type) + ").");
      }
      continue;
    }
    std::string value(data.data(), size);
    // One terminating NUL is dropped; REG_EXPAND_SZ text is kept unexpanded.
    if (!value.empty() && value.back() == '\0') value.pop_back();
    snapshot->Set(section, value_name, value);
  }
}

// The names of the subkeys of `path`; none when it cannot be read.
std::vector<std::string> Subkeys(const std::string& path) {
  std::vector<std::string> names;
  Key key;
  if (key.Open(path, KEY_ENUMERATE_SUB_KEYS) != ERROR_SUCCESS) return names;
  // Any failure, the end of the list included, ends the list with the names found so far.
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD length = sizeof(name);
    if (RegEnumKeyExA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return names;
    }
    names.emplace_back(name, length);
  }
}

class RegistrySettingsStore final : public SettingsStore {
 public:
  explicit RegistrySettingsStore(std::string instance) : instance_(std::move(instance)) {}

  std::vector<std::string> Instances(std::string_view application) const override {
    // Instance names come from the application's own key, whatever instance this store has.
    return Subkeys(ApplicationKeyPath(application, "") + "\\" + std::string(kInstances));
  }

 private:
  Status ReadAllChecked(std::string_view application, SettingsSnapshot* snapshot) const override {
    std::string application_key = ApplicationKeyPath(application, instance_);
    Key key;
    LONG result = key.Open(application_key, KEY_ENUMERATE_SUB_KEYS);
    // A missing application key means no settings yet, not an error.
    if (result == ERROR_FILE_NOT_FOUND) return Status::Ok();
    if (result != ERROR_SUCCESS) {
      return WindowsErrorStatus("Cannot read the settings " + application_key,
                                static_cast<DWORD>(result));
    }
    Status status;
    for (DWORD index = 0;; ++index) {
      char section[256];
      DWORD length = sizeof(section);
      result =
          RegEnumKeyExA(key.get(), index, section, &length, nullptr, nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) return status;
      if (result != ERROR_SUCCESS) {
        return WindowsErrorStatus("Cannot read the settings " + application_key,
                                  static_cast<DWORD>(result));
      }
      // The instances' keys are no section of the default settings.
      if (instance_.empty() && EqualsIgnoringCase(section, kInstances)) continue;
      Status read = ReadSection(application_key, section, snapshot);
      // Later sections are still read after a failed one; the first error is kept.
      if (status.ok()) status = read;
    }
  }

  // The registry writes each value whole but has no replace of several at
  // once (its transactions are deprecated and Wine lacks them): the values are
  // written in one run under one open key per section and flushed together.
  Status WriteAllChecked(std::string_view application, std::span<const Entry> entries) override {
    SettingsSnapshot stored;
    // An unreadable store, such as one with a non-text value that the write would replace, is not
    // written to.
    Status readable = ReadAllChecked(application, &stored);
    if (!readable.ok()) return readable;
    // Only adjacent entries share a key; for example, sections A, a, B open two keys, while A, B,
    // A open three.
    for (size_t first = 0; first < entries.size();) {
      size_t end = first + 1;
      while (end < entries.size() &&
             EqualsIgnoringCase(entries[end].section, entries[first].section)) {
        ++end;
      }
      Key key;
      // Creates the section's key if missing, or opens it.
      LONG result = key.Create(
          ApplicationKeyPath(application, instance_) + "\\" + std::string(entries[first].section),
          KEY_SET_VALUE);
      if (result != ERROR_SUCCESS) {
        return WindowsErrorStatus("Cannot open the settings of " + std::string(application),
                                  static_cast<DWORD>(result));
      }
      for (size_t i = first; i < end; ++i) {
        std::string data(entries[i].value);
        result = RegSetValueExA(key.get(), std::string(entries[i].key).c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(data.c_str()),
                                static_cast<DWORD>(data.size() + 1));
        if (result != ERROR_SUCCESS) {
          return WindowsErrorStatus("Cannot store " + std::string(entries[i].key),
                                    static_cast<DWORD>(result));
        }
      }
      // Each section's values are flushed together once all are written.
      result = RegFlushKey(key.get());
      if (result != ERROR_SUCCESS) {
        return WindowsErrorStatus("Cannot store the settings of " + std::string(application),
                                  static_cast<DWORD>(result));
      }
      first = end;
    }
    return Status::Ok();
  }

  // The registry has no lock of its own: a file in the user's local
  // application data, <LocalAppData>\<application>\settings.lock, stands for it.
  class FileLock final : public SystemLock {
   public:
    explicit FileLock(KernelHandle file) : file_(std::move(file)) {}

   private:
    KernelHandle file_;
  };

  // Returns nullptr with Ok when another holder has the lock, and nullptr with an error when it
  // cannot be tried.
  std::unique_ptr<SystemLock> TryLockChecked(std::string_view application,
                                             Status* status) override {
    char local[MAX_PATH];
    HRESULT found =
        SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, local);
    if (FAILED(found)) {
      *status = Status::Error(
          "Cannot find the local application data folder to lock the "
          "settings of " +
          std::string(application) + ".");
      return nullptr;
    }
    std::string folder = std::string(local) + "\\" + std::string(application);
    std::vector<std::string> folders = {folder};
    if (!instance_.empty()) {
      // Each push also extends `folder`, so it ends as the instance's folder and the list runs
      // from the outer folder to the inner.
      folders.push_back(folder += "\\" + std::string(kInstances));
      folders.push_back(folder += "\\" + instance_);
    }
    for (const std::string& made : folders) {
      // Folders are made outer first; an existing one is fine.
      if (!CreateDirectoryA(made.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        *status = WindowsErrorStatus("Cannot create " + made, GetLastError());
        return nullptr;
      }
    }
    std::string path = folder + "\\settings.lock";
    // Full sharing lets every contender open the file, so they compete only on the lock below.
    KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      *status = WindowsErrorStatus("Cannot open " + path, GetLastError());
      return nullptr;
    }
    OVERLAPPED whole = {};
    // An exclusive lock on the first byte, failing at once if held elsewhere.
    if (LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &whole)) {
      *status = Status::Ok();
      // The lock lasts while FileLock keeps its handle open and ends when that handle closes.
      return std::make_unique<FileLock>(std::move(file));
    }
    DWORD error = GetLastError();
    *status = error == ERROR_LOCK_VIOLATION ? Status::Ok()
                                            : WindowsErrorStatus("Cannot lock " + path, error);
    return nullptr;
  }

  std::string instance_;
};

}  // namespace

// An empty instance gives the application's default settings.
std::unique_ptr<SettingsStore> SettingsStore::ForCurrentUser(std::string_view instance) {
  return std::make_unique<RegistrySettingsStore>(std::string(instance));
}

}  // namespace platform
