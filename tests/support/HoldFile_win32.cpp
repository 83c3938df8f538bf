// Another program that holds a file open, as a virus scanner, an indexer or
// a backup tool does, for the end-to-end tests:
//   hold_file PATH all|read
// opens PATH to read, sharing reading, writing and deleting (all) or only
// reading (read), writes "held" on its standard output and keeps the file
// open until its standard input ends. Exit code 1 when it cannot open it.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const DWORD share = std::wcscmp(argv[2], L"all") == 0
                          ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                          : FILE_SHARE_READ;
  const HANDLE file =
      ::CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD n = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &n, nullptr);
  char c = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n > 0) {
  }
  ::CloseHandle(file);
  return 0;
}
