#pragma once
#include <QString>

// Private-profile INI access with the semantics the settings file relies on:
// one key at a time, every other line of the file kept as it was, section and
// key names compared without regard to case, and the default returned when the
// key is missing or its value is not a number. A file that cannot be parsed is
// never rewritten wholesale.

// The value of `key` as an unsigned 32-bit number (decimal, as written by
// WriteIniString with "%u"), else `defaultValue`.
unsigned ReadIniInt(const QString& section, const QString& key, unsigned defaultValue,
                    const QString& path);

// The value of `key` as it stands after '=' (blanks trimmed), else
// `defaultValue`.
QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& path);

// Sets `key` to `value` in `section`, creating the file, the section or the key
// as needed. Returns false (and leaves the file as it was) when it cannot write.
bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& path);
