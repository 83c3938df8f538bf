// Windows side of the replace (platform/Replace.h): the folder of the file
// by the full path of the file a path leads to, new files held unshared
// while their write lives, renamed by handle, and the old file's hidden,
// system and archive attributes taken over.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/ReplaceSteps.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Writes bytes at offset; the number of bytes it may have changed, all of
// them on success.
size_t WriteAt(HANDLE h, uint64_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD step = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 0x40000000u));
    OVERLAPPED at = At(offset + done);
    DWORD put = 0;
    const BOOL ok = ::WriteFile(h, bytes.data() + done, step, &put, &at);
    done += put;
    if (!ok || put == 0) break;
  }
  return done;
}

// Reads n bytes at offset; false on an error or an early end.
bool ReadAt(HANDLE h, uint64_t offset, char* to, size_t n) {
  size_t done = 0;
  while (done < n) {
    const DWORD step = static_cast<DWORD>(std::min<size_t>(n - done, 0x40000000u));
    OVERLAPPED at = At(offset + done);
    DWORD got = 0;
    if (!::ReadFile(h, to + done, step, &got, &at) || got == 0) return false;
    done += got;
  }
  return true;
}

// An open file as OverwriteInPlace sees it.
struct InPlaceFile {
  UniqueFile file;
  bool Size(uint64_t& size) const {
    LARGE_INTEGER s{};
    if (!::GetFileSizeEx(file.get(), &s)) return false;
    size = static_cast<uint64_t>(s.QuadPart);
    return true;
  }
  bool ReadAt(uint64_t offset, char* to, size_t n) const {
    return platform::ReadAt(file.get(), offset, to, n);
  }
  size_t WriteAt(uint64_t offset, std::string_view bytes) const {
    return platform::WriteAt(file.get(), offset, bytes);
  }
  bool SetSize(uint64_t size) const {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end) != 0;
  }
  bool Flush() const { return ::FlushFileBuffers(file.get()) != 0; }
};

// The attributes a new file takes over from the one it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// How the folder answered a call that makes or moves an entry.
Step StepAfter(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return Step::Taken;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return Step::Refused;
    default:
      return Step::Failed;
  }
}

// What a move into place met: a file that another program holds open is
// not replaced, even when it shares reading, writing and deleting ("access
// denied"), nor when it does not share deleting (a sharing violation).
Step MoveIntoPlaceAfter(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Step::Held;
    default:
      return StepAfter(error);
  }
}

// How a file at the new name fares.
enum class Rename {
  Keep,         // it stays, and the rename fails
  Replace,      // it is replaced, unless another program holds it open
  ReplaceOpen,  // it is replaced even so, where that program shares deleting
};

// FileRenameInfoEx and its flags, spelled out for headers that predate
// Windows 10 1607; an older system refuses the class, and the rename fails.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;
// Their flags share the place of ReplaceIfExists, before the handle.
static_assert(offsetof(FILE_RENAME_INFO, RootDirectory) >= sizeof(DWORD));

// Renames the open file h to the full path to, in one step.
bool RenameByHandle(HANDLE h, const std::u16string& to, Rename how) {
  const size_t nameBytes = to.size() * sizeof(wchar_t);
  std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  FILE_INFO_BY_HANDLE_CLASS kind = FileRenameInfo;
  if (how == Rename::ReplaceOpen) {
    const DWORD flags = kRenameReplaceIfExists | kRenamePosixSemantics;
    std::memcpy(buffer.data(), &flags, sizeof flags);
    kind = kFileRenameInfoEx;
  } else {
    info->ReplaceIfExists = how == Rename::Replace ? TRUE : FALSE;
  }
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(info->FileName, to.data(), nameBytes);
  return ::SetFileInformationByHandle(h, kind, info, static_cast<DWORD>(buffer.size())) != 0;
}

// Marks the open file h to be deleted once it is closed.
bool DeleteOnClose(HANDLE h) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
}

// The final path of an open file (links resolved), as \\?\C:\… or
// \\?\UNC\…, which also lifts the length limit of paths.
std::optional<std::u16string> FinalPath(HANDLE h) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    buffer.resize(n);
  }
}

std::optional<std::u16string> FullPath(const std::u16string& path) {
  const DWORD n = ::GetFullPathNameW(Wide(path), 0, nullptr, nullptr);
  if (n == 0) return std::nullopt;
  std::wstring buffer(n, L'\0');
  const DWORD got = ::GetFullPathNameW(Wide(path), n, buffer.data(), nullptr);
  if (got == 0 || got >= n) return std::nullopt;
  return FromWide(buffer.data(), got);
}

// The folder of a file, by the full path of the file that the path leads to.
class Folder : public TFolderTarget<std::u16string, UniqueFile> {
 public:
  explicit Folder(const std::u16string& path) { Examine(path); }
  ~Folder() { Discard(); }

  // Every name that may be one of ours (those that start with the file's).
  template <class Visit>
  void ForEachName(Visit&& visit) const {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(Wide(Full(name_ + u".*")), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      visit(FromWide(found.cFileName, wcslen(found.cFileName)));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }

  bool RemoveIfLeft(const Name& name) const {
    const UniqueFile left = HoldLeft(name);
    return left.valid() && DeleteOnClose(left.get());
  }

  // Held while this write lives: it shares the file with nobody.
  Step Create(const Name& name) {
    UniqueFile h(::CreateFileW(Wide(Full(name)), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
      const DWORD error = ::GetLastError();
      // A file being deleted, or one this process may not open, also
      // answers "access denied": only where nothing is there has the folder
      // refused.
      if (error == ERROR_ACCESS_DENIED &&
          ::GetFileAttributesW(Wide(Full(name))) != INVALID_FILE_ATTRIBUTES) {
        return Step::Taken;
      }
      return StepAfter(error);
    }
    if (!OnDisk(h)) return Step::Failed;
    return Took(std::move(h), name);
  }

  bool Write(std::string_view bytes) { return WriteNext(bytes, WriteAt); }

  bool Flush() const { return ::FlushFileBuffers(file_.get()) != 0; }

  bool TakeOver() const {
    if ((attributes_ & kKeptAttributes) == 0) return true;
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    basic.FileAttributes = attributes_ & kKeptAttributes;
    return ::SetFileInformationByHandle(file_.get(), FileBasicInfo, &basic, sizeof basic) != 0;
  }

  Step Move(const Name& to, bool replacing) {
    if (!RenameByHandle(file_.get(), Full(to), replacing ? Rename::Replace : Rename::Keep)) {
      const DWORD error = ::GetLastError();
      return replacing ? MoveIntoPlaceAfter(error) : StepAfter(error);
    }
    fileName_ = replacing ? Name() : to;  // once in place, no longer ours
    return Step::Done;
  }

  // With POSIX semantics (Windows 10 1607 and later, NTFS) the file is
  // replaced although others hold it open, where they share deleting:
  // they keep the old file, and whoever opens the name next gets the new.
  Step MoveOverHeld() {
    if (!RenameByHandle(file_.get(), Full(name_), Rename::ReplaceOpen)) {
      return MoveIntoPlaceAfter(::GetLastError());
    }
    fileName_.clear();
    return Step::Done;
  }

  void Settle() {
    ::FlushFileBuffers(file_.get());
    file_.close();
  }

  void Discard() {
    if (!fileName_.empty() && file_.valid()) DeleteOnClose(file_.get());
    Forget();
  }

  std::optional<InPlaceFile> OpenTarget() const {
    // No second writer meanwhile; a reader that shares writing (an indexer,
    // a virus scanner) does not make the save fail.
    UniqueFile h(::CreateFileW(Wide(Full(name_)), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!OnDisk(h)) return std::nullopt;
    return InPlaceFile{std::move(h)};
  }

  void RemoveTarget() const { ::DeleteFileW(Wide(Full(name_))); }

 private:
  // Only a file on disk that may be written is replaced: a read-only file
  // keeps the host's selection, a device would swallow the answer.
  void Examine(const std::u16string& path) {
    if (!UsablePath(path)) return;
    std::optional<std::u16string> full;
    const DWORD attr = ::GetFileAttributesW(Wide(path));
    if (attr == INVALID_FILE_ATTRIBUTES) {
      if (!NotFound(::GetLastError())) return;
      full = FullPath(path);
      target_ = Target::Missing;
    } else {
      // No other writer may hold the file; one that only reads, and lets
      // others write, does not make the save fail. (Only asked: a handle
      // kept open would stand in the way of the move.)
      if (!UniqueFile(::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
               .valid()) {
        return;
      }
      const UniqueFile h(
          ::CreateFileW(Wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
      BY_HANDLE_FILE_INFORMATION info{};
      if (!OnDisk(h) || NamesADevice(path) || !::GetFileInformationByHandle(h.get(), &info) ||
          (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return;
      }
      attributes_ = info.dwFileAttributes;
      full = FinalPath(h.get());
      target_ = Target::File;
    }
    const size_t cut = full ? full->find_last_of(u"\\/") : std::u16string::npos;
    if (cut == std::u16string::npos || cut + 1 == full->size()) {
      target_ = Target::Untouchable;
      return;
    }
    dir_ = full->substr(0, cut + 1);
    name_ = full->substr(cut + 1);
  }

  std::u16string Full(const Name& name) const { return dir_ + name; }

  // A new file of ours that no live write holds (a live one shares it with
  // nobody), held now by this process; invalid otherwise.
  UniqueFile HoldLeft(const Name& name) const {
    UniqueFile h(::CreateFileW(Wide(Full(name)), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!OnDisk(h) || !::GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      return UniqueFile();
    }
    return h;
  }

  std::u16string dir_;    // with its final separator
  DWORD attributes_ = 0;  // of the old file
};

// Windows needs nothing held around a write.
struct NoGuard {};

}  // namespace

WriteResult WriteFileBytes(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileAt<Folder, NoGuard>(path, bytes);
}

std::unique_ptr<TFileReplace> BeginFileReplace(const std::u16string& path) {
  return BeginReplaceAt<Folder, NoGuard>(path);
}

}  // namespace platform
