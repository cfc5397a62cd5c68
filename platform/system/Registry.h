// The Windows registry as the components read it: keys and values kept in one
// text file that an installation, or a test, writes.
//
//   PELLAMOR_REGISTRY_FILE   The file. Default: <data home>/pellamor/registry.txt,
//                            beside the other defaults of Paths.h.
//
// The file lists keys in brackets, each followed by its values, in the manner
// of a registry export but in UTF-8:
//
//   ; a comment
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders]
//   "Common AppData"="C:\\ProgramData"
//   "Retries"=dword:0000000a
//   "Template"=hex(2):25,54,4d,50,25,00
//
// A quoted text is a REG_SZ value, stored with its terminating NUL as Windows
// stores one; inside quotes \\ stands for a backslash and \" for a quote.
// dword: takes up to eight hexadecimal digits. hex(t): gives the bytes of a
// value of type t (hexadecimal), hex: those of a REG_BINARY value; this is how
// a text without its NUL, or with one inside it, is written. A key implies its
// parent keys. Key and value names compare without regard to case. A missing
// file is an empty registry; a line in none of these forms is skipped, with a
// note on standard error, and so are the values of a key line skipped.
//
// The components only read the registry. The file is read whenever a key is
// opened, so a change shows in every key opened after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

// A key handle, as Win32's HKEY: one of the predefined roots, or a key opened
// with RegOpenKeyEx.
using RegistryKey = uint32_t;

inline constexpr RegistryKey HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr RegistryKey HKEY_CURRENT_USER = 0x80000001;
inline constexpr RegistryKey HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr RegistryKey HKEY_USERS = 0x80000003;
inline constexpr RegistryKey HKEY_PERFORMANCE_DATA = 0x80000004;
inline constexpr RegistryKey HKEY_CURRENT_CONFIG = 0x80000005;
inline constexpr RegistryKey HKEY_DYN_DATA = 0x80000006;

// Value types.
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// Results, with their Win32 numbers.
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;  // no such key or value
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr int32_t ERROR_MORE_DATA = 234;  // the buffer is too small
inline constexpr int32_t ERROR_BADDB = 1009;     // the registry file cannot be read

// The registry file (see PELLAMOR_REGISTRY_FILE above); error 76 (Path not
// found) when the default is asked for and the user has no home folder.
PELLAMOR_API std::filesystem::path RegistryFile();

// Opens subKey (a path of key names separated by backslashes; empty for root
// itself) under root, a predefined root or an open key, for reading. On
// ERROR_SUCCESS `opened` holds the new key, which RegCloseKey releases.
// ERROR_FILE_NOT_FOUND when there is no such key, ERROR_BADDB when the file
// is not in the form above or cannot be read.
PELLAMOR_API int32_t RegOpenKeyEx(RegistryKey root, std::string_view subKey, RegistryKey& opened);

// A value of a key opened with RegOpenKeyEx, as RegQueryValueExA gives it:
// ERROR_FILE_NOT_FOUND when the key has no such value. `type`, when given,
// receives the value's type. With `data` null only `*size` is set, to the
// value's size in bytes. Otherwise `*size` holds the buffer's size: the bytes
// are copied and `*size` becomes their count, or, when they do not fit,
// nothing is copied, `*size` becomes the size needed and the result is
// ERROR_MORE_DATA. A text value's bytes include whatever NUL it was stored with.
PELLAMOR_API int32_t RegQueryValueEx(RegistryKey key, std::string_view valueName, uint32_t* type, char* data,
                                     uint32_t* size);

// Releases a key that RegOpenKeyEx opened; closing a predefined root does nothing.
PELLAMOR_API int32_t RegCloseKey(RegistryKey key);

}  // namespace pellamor::winsys
