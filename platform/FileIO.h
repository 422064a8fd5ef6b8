#pragma once
// Whole-file reads and writes. A save changes a file's content and nothing else: it puts a
// new file, written whole, in the old one's place when the new one can be the old in all but
// content, and otherwise rewrites the old file where it stands.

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

/// Writes bytes as the whole content of the file at path, creating it when missing; symbolic
/// links are followed to the file they name, which a dangling link creates. In a sticky
/// folder that every user may write (as /tmp), a link, file or named pipe that belongs to
/// neither the user nor the folder's owner is refused, whatever the system's own settings.
/// The folder that holds the file is opened once, so a folder moved meanwhile misdirects
/// nothing.
/// A new file, or a regular file with one name whose owner, group, ACL, extended attributes
/// and file flags the save can give a new file, is replaced: the bytes go to a file in the
/// same folder, unnamed until complete where the file system allows, flushed to disk and
/// linked or renamed into place, so that a failed save leaves the old file whole and no other
/// file behind. A save killed in the instant between naming the complete new file and
/// renaming it over the old one leaves it beside the old one as ".NAME.<hex>.tmp"; where the
/// file system makes no unnamed files, a killed save may leave that name, holding part of the
/// new file, at any time during the write. A new file gets the rights any create gives
/// (umask, the folder's default ACL); a replaced one keeps its mode, set-ID bits too. Any
/// other target (hard-linked, another user's, a named pipe or device, a file mounted on, a
/// file in a folder that takes no new file) is emptied and written where it stands, so a
/// failure half-way leaves it short; its owner's save keeps its set-ID bits.
/// EFCreateError "Cannot create file "%s". %s" (full path, system reason) when the file
/// cannot be created, opened or replaced (a link loop among the reasons, a named pipe that
/// no program reads, a name another user planted), EWriteError "Stream write error" when the
/// write stops short.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
