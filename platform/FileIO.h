#pragma once
// Whole-file reads and writes. Every file the program writes is written whole to a
// temporary file beside the target first and replaces the target only once it is complete,
// so a failed or killed save leaves the old file whole; only a folder that refuses the
// temporary file makes it rewrite a file where it stands.

#include <cstddef>
#include <string>
#include <string_view>

/// The largest file ReadWholeFile reads: one byte under 2 GiB.
inline constexpr size_t MaxReadFileSize = (size_t{1} << 31) - 1;

/// The full path of a file as error messages name it: absolute, and converted from the file
/// system's bytes to ANSI text, so that a message box shows it readably.
std::string MessagePath(const std::string& path);

/// Reads a regular file whole into bytes, with its size taken once at opening. False (bytes
/// empty) when it cannot be opened: missing, a folder or other non-regular file, no access,
/// an invalid name. EReadError "Cannot read file "%s". %s" when it opened but could not be
/// read whole (a read error, a file that shrank meanwhile, a file of 2 GiB or more); bytes
/// is then empty too.
bool ReadWholeFile(const std::string& path, std::string& bytes);

/// ReadWholeFile for a file that must be there: EFOpenError "Cannot open file "%s". %s" (full
/// path, the system's reason) when it cannot be opened.
void ReadExistingFile(const std::string& path, std::string& bytes);

/// Replaces the file at path by bytes (creating it when missing) with a temporary file in
/// the same folder, written whole, flushed to disk and renamed over the target; the
/// temporary file has no name until then (where the file system allows), so that not even
/// a killed save leaves it behind. An existing target keeps its permissions, and a symbolic
/// link keeps pointing at the file it names. A writable file in a folder that refuses the
/// temporary file or its rename is emptied and written where it stands instead.
/// EFCreateError "Cannot create file "%s". %s" (full path, system reason) when the file
/// cannot be created or replaced, EWriteError "Stream write error" when the write stops
/// short; the temporary file is removed on every failure.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
