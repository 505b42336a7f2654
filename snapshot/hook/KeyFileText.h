#pragma once
// A key file ("[group]" lines, then key=value lines) split into groups with
// every line kept as it stood, so a file can be changed in a few keys and
// written back otherwise untouched.
#include <optional>
#include <string>
#include <vector>

namespace deskhook {

struct KeyFileGroup {
    std::string header;  // "[...]" as it stood; empty for the lines before any group
    std::string name;    // the text between the brackets, as it stood
    std::vector<std::string> lines;
};

std::vector<KeyFileGroup> SplitKeyFile(const std::string& text);
std::string JoinKeyFile(const std::vector<KeyFileGroup>& groups);
// The integer value of `key`; nothing when missing or not a whole number.
std::optional<int> KeyFileInt(const KeyFileGroup& group, const char* key);
// Replaces the two keys with the given values (placed before the group's
// trailing blank lines), keeping every other line.
void SetKeyFileInts(KeyFileGroup& group, const char* key1, int value1, const char* key2,
                    int value2);
// Appends a group `[name]` (a blank line before it when needed).
KeyFileGroup& AddKeyFileGroup(std::vector<KeyFileGroup>& groups, const std::string& name);

}  // namespace deskhook
